/*
 * Paints the shared face of the tab strip buttons and implements their common hover and press
 * handling once, in a template built for a windowed base and a graphic base. On top of that it
 * adds the scroller, the two close buttons and the menu button. A press runs MouseDown, then
 * Presses, then PressStarted. Moves track InPressedArea while the button is pressed. A release
 * runs Released, then Action, then PressEnded. Each base call and each action goes through
 * Outlives, so a handler that frees the control ends the path before any field is touched.
 */
#include "controls/tabs/QxTabButtons.h"
#include "platform/gui/controls/Menus.h"

#include "platform/rtl/Guards.h"

#include <type_traits>

// ================================================================ face

void PaintTabButtonFace(TCanvas* Canvas, const TRect& R, TQxCustomTabControl* TabControl, bool Enabled,
                        TColor FrameColor, bool Hot, bool Down) {
    const TColor base = TabControl->ButtonColor();
    // A disabled face ignores ButtonColor, Hot and Down.
    if (!Enabled) {
        Canvas->Pen()->SetColor(FrameColor);
        Canvas->Brush()->SetColor(LightenColor(clBtnShadow, 30));
        Canvas->Rectangle(R);
        return;
    }
    // With gradients on, the ends start 20 either side of the base colour and then move a further
    // 30. For example, a hot face is base+20+30 at the light end and base-20+30 at the dark end.
    if (TabControl->UseGradients()) {
        TColor light = LightenColor(base, 20);
        TColor dark = DarkenColor(base, 20);
        if (Down) {
            light = DarkenColor(light, 30);
            dark = DarkenColor(dark, 30);
        } else if (Hot) {
            light = LightenColor(light, 30);
            dark = LightenColor(dark, 30);
        }
        TRect inner = R;
        // Shrinking by one keeps the gradient inside the one-pixel frame drawn next.
        InflateRect(inner, -1, -1);
        GradientFillRect(Canvas, inner, gdHorizontalEnd, 1, dark, light);
        Canvas->Pen()->SetColor(FrameColor);
        // A clear brush makes Rectangle draw only the outline over the gradient. The solid style
        // is restored after it so that later fills on this canvas still paint.
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Rectangle(R);
        Canvas->Brush()->SetStyle(bsSolid);
        return;
    }
    TColor face = base;
    if (Down)
        face = DarkenColor(base, 30);
    else if (Hot)
        face = LightenColor(base, 30);
    Canvas->Brush()->SetColor(face);
    Canvas->Pen()->SetColor(FrameColor);
    Canvas->Rectangle(R);
}

// ================================================================ hover and press

template <class Base>
TQxStripButton<Base>::TQxStripButton(TQxCustomTabControl* ATabControl) : Base(ATabControl), FTabControl(ATabControl) {
    // The button is parented to the tab control and is hidden at design time through
    // csNoDesignVisible.
    this->SetParent(ATabControl);
    this->FControlStyle << csNoDesignVisible;
}

template <class Base> void TQxStripButton<Base>::SetFrameColor(TColor Value) {
    // An unchanged value returns early, so there is no redundant invalidate.
    if (Value == FFrameColor) return;
    FFrameColor = Value;
    this->Invalidate();
}

template <class Base> void TQxStripButton<Base>::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // Windowed bases report the background as erased. Graphic bases fall through to the base
        // dispatch.
        if constexpr (std::is_base_of_v<TWinControl, Base>) {
            Message.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        // At design time the enter message goes straight to the base, so FHot never turns on
        // there.
        if (this->HasState(csDesigning)) break;
        FHot = true;
        Base::Dispatch(Message);
        // Refresh runs after the base handling, so the hot look shows at once.
        this->Refresh();
        return;
    case CM_MOUSELEAVE:
        FHot = false;
        Base::Dispatch(Message);
        this->Refresh();
        return;
    default:
        break;
    }
    Base::Dispatch(Message);
}

template <class Base> void TQxStripButton<Base>::CheckHover() {
    // A disabled button never turns hot. Otherwise the control under the cursor decides between
    // enter and leave, and both go through Dispatch to set FHot.
    if (!this->Enabled()) return;
    TControl* under = FindDragTarget(GetCursorPos(), false);
    this->Perform(under == this ? CM_MOUSEENTER : CM_MOUSELEAVE);
}

template <class Base> bool TQxStripButton<Base>::InPressedArea(Integer X, Integer Y) const {
    return PtInRect(this->ClientRect(), TPoint{X, Y});
}

template <class Base>
void TQxStripButton<Base>::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The press is given up if the base handler freed the button or if Presses refuses this mouse
    // button.
    if (!this->Outlives([&] { Base::MouseDown(Button, Shift, X, Y); }) || !Presses(Button)) return;
    FTracking = true;
    FDown = true;
    PressStarted(X, Y);
    this->Repaint();
    // Capture is taken only for windowed bases, so that moves and the release outside the button
    // still arrive.
    if constexpr (std::is_base_of_v<TWinControl, Base>) this->SetMouseCapture(true);
}

template <class Base> void TQxStripButton<Base>::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    Base::MouseMove(Shift, X, Y);
    // While the button is pressed, FDown follows the pointer: leaving the pressed area shows it
    // up, and coming back shows it down. It repaints only on a change.
    if (FTracking) {
        const bool down = InPressedArea(X, Y);
        if (down != FDown) {
            FDown = down;
            this->Repaint();
        }
    } else if (!FHot) {
        CheckHover();
    }
}

template <class Base>
void TQxStripButton<Base>::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // A release without a press started here does nothing beyond the base handling.
    if (!this->Outlives([&] { Base::MouseUp(Button, Shift, X, Y); }) || !FTracking) return;
    if constexpr (std::is_base_of_v<TWinControl, Base>) this->SetMouseCapture(false);
    FTracking = false;
    // Released runs before Action, so the scroller's timer stops before the final step.
    Released();
    const bool wasDown = FDown;
    if (wasDown) {
        FDown = false;
        // If Action freed the button, the function returns without the repaint or PressEnded.
        if (!this->Outlives([&] { Action(); })) return;
        this->Repaint();
    }
    // PressEnded also runs for a release outside the pressed area, with WasDown false and no
    // action.
    PressEnded(wasDown);
}

// The template is instantiated for the two bases the button classes derive from.
template class TQxStripButton<TCustomControl>;
template class TQxStripButton<TGraphicControl>;

// ================================================================ scroller

TQxTabScroller::TQxTabScroller(TQxCustomTabControl* ATabControl) : TQxStripButton(ATabControl) {}

TQxTabScroller::~TQxTabScroller() {
    // The repeat timer is created lazily, so it may still be null here.
    delete FRepeatTimer;
}

void TQxTabScroller::SetArrowLayout(TOrientation Value) {
    if (Value == FArrowLayout) return;
    FArrowLayout = Value;
    Invalidate();
}

void TQxTabScroller::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DESIGNHITTEST) {
        Message.Result = 1;
        return;
    }
    TQxStripButton::Dispatch(Message);
}

// Each arrow takes half the side plus one pixel, so the two frames share a line. For example,
// width 31 gives arrow 0 columns 0 to 15 and arrow 1 columns 15 to 30. In the vertical layout
// arrow 0 is the bottom half.
TRect TQxTabScroller::ArrowRect(Integer Arrow) const {
    const TRect c = ClientRect();
    const Integer w = c.Width(), h = c.Height();
    TRect r = c;
    if (FArrowLayout == orHorizontal) {
        if (Arrow == 0)
            r.Right = c.Left + w / 2 + 1;
        else
            r.Left = c.Right - w / 2 - 1;
    } else {
        if (Arrow == 0)
            r.Top = c.Bottom - h / 2 - 1;
        else
            r.Bottom = c.Top + h / 2 + 1;
    }
    return r;
}

Integer TQxTabScroller::ArrowAt(Integer X, Integer Y) const {
    const TRect c = ClientRect();
    // The split matches ArrowRect. For example, width 31 puts X=15 on arrow 1. In the vertical
    // layout, Y up to half the height is arrow 1, the top one.
    if (FArrowLayout == orHorizontal) return X >= c.Width() / 2 ? 1 : 0;
    return Y <= c.Height() / 2 ? 1 : 0;
}

bool TQxTabScroller::ArrowEnabled(Integer Arrow) const {
    const TQxCustomTabControl* t = FTabControl;
    // Arrow 0 points towards the first tab when the sequence is standard and the side is not
    // right, or when the sequence is reversed and the side is right. For example, standard on top
    // makes the left arrow go towards the first tab.
    const bool firstTowardsFirstTab = (t->TabSequence() == tsStandard) == (t->TabOrientation() != toRight);
    const bool towardsFirstTab = (Arrow == 0) == firstTowardsFirstTab;
    // Towards the first tab is possible once the strip has scrolled. Towards the last tab is
    // possible while the last visible tab is cut off.
    if (towardsFirstTab) return t->FirstVisibleTab() > 0;
    const Integer last = t->LastVisibleIndex();
    return last >= 0 && !t->TabFullyShown(last);
}

void TQxTabScroller::Paint() {
    const TColor frame = LightenColor(FFrameColor, 30);
    static const TQxArrowDirection horizontal[2] = {adLeft, adRight};
    static const TQxArrowDirection vertical[2] = {adDown, adUp};
    for (Integer a = 0; a < 2; ++a) {
        const TRect r = ArrowRect(a);
        const bool enabled = ArrowEnabled(a);
        // Only the hot arrow shows the hot face and only the pressed arrow shows the down face.
        // Both arrows use the frame colour lightened by 30.
        PaintTabButtonFace(Canvas(), r, FTabControl, enabled, frame, FHot && FHotArrow == a,
                           FDown && FPressedArrow == a);
        PaintArrowButton(Canvas(), r, tlClassic, enabled, FArrowLayout == orHorizontal ? horizontal[a] : vertical[a]);
    }
}

void TQxTabScroller::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    // The hot arrow stops updating during a press, so it stays on the pressed arrow.
    if (!FTracking) {
        const Integer a = ArrowAt(X, Y);
        if (a != FHotArrow) {
            FHotArrow = a;
            Invalidate();
        }
    }
    TQxStripButton::MouseMove(Shift, X, Y);
}

void TQxTabScroller::PressStarted(Integer X, Integer Y) {
    FPressedArrow = ArrowAt(X, Y);
    // The timer has no owner and is freed by the destructor. Disabling and re-enabling it restarts
    // the countdown from FirstDelay, 400 ms by default.
    if (!FRepeatTimer) {
        FRepeatTimer = new TTimer(nullptr);
        FRepeatTimer->OnTimer = [this](TObject* Sender) { RepeatStep(Sender); };
    }
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(FirstDelay);
    FRepeatTimer->SetEnabled(true);
}

bool TQxTabScroller::InPressedArea(Integer X, Integer Y) const {
    // Moving onto the other arrow shows the press as up, and releasing there runs no action.
    return ArrowAt(X, Y) == FPressedArrow;
}

// The actions run from a copy: the step may free the control, and the
// button with it.
void TQxTabScroller::Action() {
    // Arrow 0 runs OnFirstArrow and arrow 1 runs OnSecondArrow. An empty handler does nothing.
    if (TNotifyEvent handler = FPressedArrow == 0 ? OnFirstArrow : OnSecondArrow) handler(this);
}

// The repeat stops before the release's own step, which may raise.
void TQxTabScroller::Released() {
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TQxTabScroller::RepeatStep(TObject* Sender) {
    // After the first delay, ticks come every RepeatInterval. While the pointer is off the pressed
    // arrow or capture is lost, the ticks skip the step but the timer keeps running, so returning
    // resumes the repeat.
    FRepeatTimer->SetInterval(RepeatInterval);
    if (!FDown || !MouseCapture()) return;
    // A failing step stops the repeat before the error goes on (unless the
    // step freed the scroller, and the timer with it).
    TScopeExit stopOnError([this, self = TWeak<TQxTabScroller>(this)] {
        if (self.Get()) FRepeatTimer->SetEnabled(false);
    });
    Action();
    // A step that completes cancels the guard, and the repeat goes on.
    stopOnError.Release();
}

// ================================================================ close buttons

TQxTabControlCloseButton::TQxTabControlCloseButton(TQxCustomTabControl* ATabControl) : TQxStripButton(ATabControl) {
    // By default, the action asks the tab control to close its current tab.
    OnAction = [ATabControl](TObject*) { ATabControl->CloseRequest(); };
}

void TQxTabControlCloseButton::Paint() {
    const TRect r = ClientRect();
    PaintTabButtonFace(Canvas(), r, FTabControl, Enabled(), LightenColor(FFrameColor, 30), FHot, FDown);
    PaintCloseButton(Canvas(), r, tlClassic, Enabled());
}

void TQxTabControlCloseButton::Action() {
    if (TNotifyEvent handler = OnAction) handler(this);
}

TQxActiveTabCloseButton::TQxActiveTabCloseButton(TQxCustomTabControl* ATabControl) : TQxStripButton(ATabControl) {
    OnAction = [ATabControl](TObject*) { ATabControl->CloseRequest(); };
}

void TQxActiveTabCloseButton::Paint() {
    const TRect r = ClientRect();
    // The face, and with it any pressed look, shows only while the cross is hot. Otherwise only
    // the glyph is drawn over the tab, in the frame colour.
    if (FHot) {
        PaintTabButtonFace(Canvas(), r, FTabControl, true, FFrameColor, FHot, FDown);
        PaintCloseGlyph(Canvas(), r, FTabControl->TabColors()->HighlightBar());
    } else {
        PaintCloseGlyph(Canvas(), r, FFrameColor);
    }
}

void TQxActiveTabCloseButton::Action() {
    if (TNotifyEvent handler = OnAction) handler(this);
}

// ================================================================ menu button

TQxTabMenuButton::TQxTabMenuButton(TQxCustomTabControl* ATabControl)
    : TQxStripButton(ATabControl), FPopupMenu(new TPopupMenu(this)) {}

// The popup menu was created with the button as its owner.
TQxTabMenuButton::~TQxTabMenuButton() = default;

void TQxTabMenuButton::Paint() {
    const TRect r = ClientRect();
    PaintTabButtonFace(Canvas(), r, FTabControl, true, LightenColor(FFrameColor, 30), FHot, FDown);
    // The arrow is indexed by TabOrientation in declaration order. For example, toLeft (1) gives
    // adRight.
    static const TQxArrowDirection towardsCard[4] = {adDown, adRight, adUp, adLeft};
    PaintArrowButton(Canvas(), r, tlClassic, true, towardsCard[FTabControl->TabOrientation()]);
}

// The menu is made anew for every press: one item per visible tab, the
// current one checked, each selecting its tab.
void TQxTabMenuButton::ShowTabMenu() {
    TMenuItem* root = FPopupMenu->Items();
    root->Clear();
    FPopupMenu->SetImages(FTabControl->Images());
    std::vector<Integer> order;
    // Order holds the visible tabs' indexes. Each item keeps its tab index in Tag, which the click
    // handler reads back to select that tab.
    FTabControl->BuildTabMenuItems(order);
    TQxCustomTabControl* tabs = FTabControl;
    for (Integer i : order) {
        const TQxTabData* t = tabs->Tabs()->GetItem(i);
        // The items are owned by the tab control's owner.
        auto* item = new TMenuItem(tabs->Owner());
        item->SetCaption(t->Caption);
        item->SetEnabled(t->Enabled);
        item->SetChecked(i == tabs->TabIndex());
        // A disabled tab shows its DisabledIndex image when one is set, and its ImageIndex
        // otherwise.
        item->SetImageIndex(!t->Enabled && t->DisabledIndex != -1 ? t->DisabledIndex : t->ImageIndex);
        item->Tag = i;
        item->OnClick = [tabs](TObject* Sender) {
            tabs->SetTabIndex(static_cast<Integer>(static_cast<TMenuItem*>(Sender)->Tag));
        };
        // A menu controller of the form hooks new items to draw them itself.
        if (item->OnMeasureItem) FPopupMenu->SetOwnerDraw(true);
        root->Add(item);
    }
    const Integer w = Width(), h = Height();
    const bool rev = tabs->TabSequence() == tsReverse;
    TPoint at;
    TPopupAlignment alignment = paLeft;
    // The point and the alignment depend on the side and the sequence. For example, top and
    // standard anchor at (w-1, h) with paRight. The right side, handled by the default, uses (0,
    // 0) with paRight.
    switch (tabs->TabOrientation()) {
    case toTop:
        at = rev ? TPoint{0, h} : TPoint{w - 1, h};
        alignment = rev ? paLeft : paRight;
        break;
    case toLeft: at = {w, 0}; break;
    case toBottom:
        at = rev ? TPoint{0, 0} : TPoint{w, 0};
        alignment = rev ? paLeft : paRight;
        break;
    default:
        at = {0, 0};
        alignment = paRight;
        break;
    }
    FPopupMenu->SetAlignment(alignment);
    // The popup takes screen coordinates, so the client point is converted first.
    const TPoint screen = ClientToScreen(at);
    FPopupMenu->Popup(screen.X, screen.Y);
}
