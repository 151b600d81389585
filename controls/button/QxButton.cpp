/*
 * Implements a custom-drawn push button. TQxCustomButton turns mouse, focus, hover, capture and
 * enable messages into two flags, FTracking and FPressedLook, and draws the caption with optional
 * raised, recessed or shadowed copies. TQxButton adds default and cancel keys, Space clicks,
 * grouped toggling through Down and GroupIndex, and three ways to paint: themed, flat (HotTrack)
 * and classic. Messages enter through Dispatch, which routes them to handlers and otherwise falls
 * back to the base control. Calls into the framework or into user events are wrapped in Outlives,
 * and a false result makes the method return at once without touching any field. Grouped buttons
 * keep one another consistent by broadcasting QM_BUTTONPRESSED through their parent.
 */
#include "controls/button/QxButton.h"

#include "controls/common/QxControlLinks.h"
#include "controls/common/QxOldPropReader.h"
#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/Input.h"
#include "platform/gui/controls/Published.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/controls/Themes.h"

namespace {

// GetKeyState's result is negative while a key is held, so this is true only when none of Shift,
// Ctrl and Alt is down.
bool NoShiftKeys() {
    return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

} // namespace

// ================================================================ TQxCustomButton

TQxCustomButton::TQxCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle({csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector});
    // Keeps the current position and gives the control a default size of 115 by 17.
    SetBounds(Left(), Top(), 115, 17);
    SetTabStop(true);
}

TQxCustomButton::~TQxCustomButton() = default;

void TQxCustomButton::SetAlignmentVertical(TAlignmentVertical Value) {
    // Like the setters below, this repaints only when StoreChanged returns true, so storing the
    // value it already holds again does not invalidate.
    if (StoreChanged(this, FAlignmentVertical, Value)) Invalidate();
}
void TQxCustomButton::SetHotTrack(bool Value) {
    if (StoreChanged(this, FHotTrack, Value)) Invalidate();
}
void TQxCustomButton::SetHighlightColor(TColor Value) {
    if (StoreChanged(this, FHighlightColor, Value)) Invalidate();
}
void TQxCustomButton::SetLightTextStyle(bool Value) {
    if (StoreChanged(this, FLightTextStyle, Value)) Invalidate();
}
void TQxCustomButton::SetTextStyle(TTextStyle Value) {
    if (StoreChanged(this, FTextStyle, Value)) Invalidate();
}
void TQxCustomButton::SetTextHighlightColor(TColor Value) {
    if (StoreChanged(this, FTextHighlightColor, Value)) Invalidate();
}
void TQxCustomButton::SetTextShadowColor(TColor Value) {
    if (StoreChanged(this, FTextShadowColor, Value)) Invalidate();
}
void TQxCustomButton::SetTextShadowDepth(Integer Value) {
    if (StoreChanged(this, FTextShadowDepth, Value)) Invalidate();
}
void TQxCustomButton::SetThemeAware(bool Value) {
    if (StoreChanged(this, FThemeAware, Value)) Invalidate();
}
void TQxCustomButton::SetTransparent(bool Value) {
    if (StoreChanged(this, FTransparent, Value)) Invalidate();
}

// Both the ThemeAware flag and the theme services must agree; every painting path tests this
// first.
bool TQxCustomButton::UseThemes() const {
    return FThemeAware && ThemeServices()->ThemesEnabled();
}

// The text styles, as copies of the caption drawn before it:
//
//   tsRaised    shadow at (+1,+1) (not with LightTextStyle), highlight at (-1,-1)
//   tsRecessed  highlight at (+1,+1), shadow at (-1,-1) (not with LightTextStyle)
//   tsShadow    shadow at (+depth,+depth); right-aligned text moves left by
//               the depth and its shadow only down
void TQxCustomButton::DrawCaption(TCanvas* Canvas, TRect R, UINT Flags) {
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->Font()->SetName("System");
    Canvas->Font()->Assign(Font());
    const String text = Caption();

    // Measures on a copy so that R keeps its full bounds; only the returned height h is used.
    TRect measure = R;
    const Integer h = DrawTextOnCanvas(Canvas, text, measure, 0x455);
    if (UseRightToLeftAlignment()) Flags |= DT_RTLREADING;
    // With R from 5 to 45 and h = 14: avTop makes R 5..19, avCenter makes it (5+45-14)/2 = 18..32,
    // and avBottom makes it 30..45.
    switch (FAlignmentVertical) {
    case avTop:
        R.Bottom = R.Top + h;
        break;
    case avCenter:
        R.Top = (R.Top + R.Bottom - h) / 2;
        R.Bottom = R.Top + h;
        break;
    case avBottom:
        R.Top = R.Bottom - h - 1;
        break;
    }

    // Draws one displaced copy of the caption in the given colour; the real colour is set again
    // before the final draw.
    auto copyAt = [&](Integer DX, Integer DY, TColor Color) {
        TRect c = R;
        OffsetRect(c, DX, DY);
        Canvas->Font()->SetColor(Color);
        DrawTextOnCanvas(Canvas, text, c, Flags);
    };
    TColor textColor = Font()->Color();
    if (Enabled()) {
        switch (FTextStyle) {
        case tsRaised:
            if (!FLightTextStyle) copyAt(1, 1, FTextShadowColor);
            copyAt(-1, -1, FTextHighlightColor);
            break;
        case tsRecessed:
            copyAt(1, 1, FTextHighlightColor);
            if (!FLightTextStyle) copyAt(-1, -1, FTextShadowColor);
            break;
        case tsShadow:
            // For right-aligned text the shadow only moves down, and the caption itself moves
            // left. With depth 2 the shadow sits 2 pixels below the caption and 2 pixels to its
            // right.
            if (Flags & DT_RIGHT) {
                copyAt(0, FTextShadowDepth, FTextShadowColor);
                OffsetRect(R, -FTextShadowDepth, 0);
            } else {
                copyAt(FTextShadowDepth, FTextShadowDepth, FTextShadowColor);
            }
            break;
        case tsNormal:
            break;
        }
    } else {
        // A disabled caption draws no extra copies; it falls back to dark shadow when the
        // background is already close to gray text, so it stays readable.
        textColor = ColorsAreSimilar(Color(), clGrayText) ? cl3DDkShadow : clGrayText;
    }
    Canvas->Font()->SetColor(textColor);
    DrawTextOnCanvas(Canvas, text, R, Flags);
    // Restores the solid brush, since bsClear was set only for the text.
    Canvas->Brush()->SetStyle(bsSolid);
}

void TQxCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The base handler runs first. Only a left press on an enabled control can start a press.
    if (!Outlives([&] { TCustomControl::MouseDown(Button, Shift, X, Y); }) || Button != mbLeft || !Enabled()) return;
    // The control takes focus before showing a press; if it is still not focused afterwards, the
    // press is ignored.
    if (!Focused() && !Outlives([&] { ::SetFocus(Handle()); })) return;
    if (!Focused()) return;
    FPressedLook = true;
    UpdateDisplay();
    FTracking = true;
}

void TQxCustomButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (!Outlives([&] { TCustomControl::MouseMove(Shift, X, Y); }) || !FTracking) return;
    // The pressed look follows the pointer in and out of the client area while the button is held,
    // and the control repaints only when it crosses the edge.
    const bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    if (inside == FPressedLook) return;
    FPressedLook = inside;
    UpdateDisplay();
}

void TQxCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (!Outlives([&] { TCustomControl::MouseUp(Button, Shift, X, Y); }) || !FTracking) return;
    // Any button's release ends the tracking; only the left one's clicks.
    FTracking = false;
    FPressedLook = false;
    // A click needs the release to be inside the client rectangle. If ChangeState destroys the
    // control, nothing after it may run.
    if (Button == mbLeft && PtInRect(TRect(0, 0, ClientWidth(), ClientHeight()), TPoint(X, Y)) &&
        !Outlives([&] { ChangeState(); }))
        return;
    UpdateDisplay();
}

void TQxCustomButton::CancelTracking() {
    // Does nothing when there is no press to cancel, which avoids a needless repaint.
    if (!FTracking && !FPressedLook) return;
    FTracking = false;
    FPressedLook = false;
    UpdateDisplay();
}

void TQxCustomButton::CMMouseEnterLeave(TMessage& Message, bool Enter) {
    // At design time entering is ignored, but leaving still clears the hover flag.
    if (Enter && HasState(csDesigning)) return;
    FMouseOver = Enter;
    // Order matters: set the hover flag, let the base handle the message, run the user's event,
    // and only then repaint the hot-track area, stopping if any step destroyed the control.
    if (!Outlives([&] { TCustomControl::Dispatch(Message); })) return;
    if (TNotifyEvent event = Enter ? OnMouseEnter : OnMouseLeave; event && !Outlives([&] { event(this); })) return;
    if ((FHotTrack || UseThemes()) && HandleAllocated()) {
        TRect r = GetHotTrackRect();
        InvalidateRect(&r, false);
    }
}

void TQxCustomButton::CMEnabledChanged(TMessage& Message) {
    // Disabling drops any press under way and asks the form to move focus off this button before
    // the base processes the change.
    if (!Enabled()) {
        CancelTracking();
        if (Parent())
            if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, false);
    }
    TCustomControl::Dispatch(Message);
    Invalidate();
}

void TQxCustomButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // An opaque button leaves erasing to the base control.
        if (!FTransparent) break;
        EraseTransparentBackground(reinterpret_cast<HDC>(Message.WParam));
        // A nonzero result tells the system the background has already been erased.
        Message.Result = 1;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        if (!Outlives([&] { TCustomControl::Dispatch(Message); })) return;
        // Only losing focus cancels a press; both gaining and losing it update the focus display.
        if (Message.Msg == WM_KILLFOCUS) CancelTracking();
        UpdateFocusDisplay();
        return;
    }
    case WM_LBUTTONUP: {
        // The release gives up the mouse capture before it reaches MouseUp;
        // that loss is not one that cancels.
        FReleasing = true;
        // FReleasing stays true just for the base dispatch and is reset to false when this scope
        // ends. A WM_CAPTURECHANGED sent during it therefore does not cancel the press that
        // MouseUp is about to complete.
        TResetOnExit released(this, FReleasing, false);
        TCustomControl::Dispatch(Message);
        return;
    }
    case WM_CAPTURECHANGED:
        // Any other loss of capture abandons the press; the base still sees the message.
        if (!FReleasing) CancelTracking();
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        CMMouseEnterLeave(Message, Message.Msg == CM_MOUSEENTER);
        return;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        return;
    case CM_TEXTCHANGED: {
        // Repaints at once rather than invalidating, so the new caption shows immediately.
        if (Outlives([&] { TCustomControl::Dispatch(Message); })) Repaint();
        return;
    }
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}

// ================================================================ TQxButton

TQxButton::TQxButton(TComponent* AOwner) : TQxCustomButton(AOwner) {
    // TQxButton's default size is 75 by 25, with the button face colour.
    SetBounds(Left(), Top(), 75, 25);
    SetColor(clBtnFace);
}

void TQxButton::SetAlignment(TAlignment Value) {
    if (StoreChanged(this, FAlignment, Value)) Invalidate();
}

void TQxButton::SetDefault(bool Value) {
    // The flag is always stored, but without a window handle there is nothing to refresh yet.
    FDefault = Value;
    if (!HandleAllocated()) return;
    // Asks the parent form to re-run focus-change handling for its active control; CMFocusChanged
    // is where FActive is derived from FDefault.
    if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TQxButton::SetAllowAllUp(bool Value) {
    // Changing AllowAllUp or GroupIndex tells the other buttons in the group, which then take over
    // the sender's AllowAllUp.
    if (StoreChanged(this, FAllowAllUp, Value)) NotifyGroup();
}

void TQxButton::SetGroupIndex(Integer Value) {
    if (StoreChanged(this, FGroupIndex, Value)) NotifyGroup();
}

void TQxButton::SetDown(bool Value) {
    // While loading, GroupIndex may not be set yet, so the value is only stored.
    if (HasState(csLoading)) {
        // Settled in Loaded, once the group index is known whatever the order.
        FDown = Value;
        return;
    }
    // Only a grouped button can stay down. With GroupIndex 0, SetDown(true) becomes false and
    // changes nothing.
    if (FGroupIndex == 0) Value = false;
    // A grouped down button with AllowAllUp false cannot be released directly; only another button
    // in its group going down releases it.
    if (Value == FDown || (FDown && !FAllowAllUp && FGroupIndex != 0)) return;
    FDown = Value;
    Invalidate();
    // Going down tells the group, so that any sibling that is down goes up.
    if (Value) NotifyGroup();
}

void TQxButton::SetShowDownPattern(bool Value) {
    if (StoreChanged(this, FShowDownPattern, Value)) Invalidate();
}
void TQxButton::SetShowFocusRect(bool Value) {
    if (StoreChanged(this, FShowFocusRect, Value)) Invalidate();
}
void TQxButton::SetFrameColor(TColor Value) {
    if (StoreChanged(this, FFrameColor, Value)) Invalidate();
}

void TQxButton::SetHotTrack(bool Value) {
    // The flat look is always transparent, and the whole client area is invalidated with erasing
    // so that the corners take the parent's background again.
    TQxCustomButton::SetHotTrack(Value);
    SetTransparent(FHotTrack);
    if (HandleAllocated()) InvalidateRect(nullptr, true);
}

void TQxButton::NotifyGroup() {
    // Ungrouped or parentless buttons have no group to tell.
    if (FGroupIndex == 0 || !Parent()) return;
    // WParam carries the group index and LParam the sending button.
    TMessage m = MakeMessage(QM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this));
    Parent()->Broadcast(m);
}

void TQxButton::QMButtonPressed(TMessage& Message) {
    auto* sender = reinterpret_cast<TQxButton*>(Message.LParam);
    // Messages from other groups, with no sender, or sent back by this button itself are ignored.
    if (static_cast<Integer>(Message.WParam) != FGroupIndex || !sender || sender == this) return;
    // Both cannot stay down: this one goes up in favour of the sender.
    if (sender->FDown && FDown) {
        FDown = false;
        Invalidate();
    }
    // The whole group ends up with the AllowAllUp value of the button that last notified it.
    FAllowAllUp = sender->FAllowAllUp;
}

void TQxButton::Loaded() {
    TQxCustomButton::Loaded();
    // Applies SetDown's rules to the value stored while loading: an ungrouped button cannot stay
    // down, and a down one releases its siblings.
    if (FGroupIndex == 0) FDown = false;
    if (FDown) NotifyGroup();
}

void TQxButton::CreateWnd() {
    TQxCustomButton::CreateWnd();
    // Until focus first changes, the button is active exactly when it is the default button.
    FActive = FDefault;
}

void TQxButton::ChangeState() {
    // A grouped button toggles its Down state; an ungrouped one just repaints as released.
    if (FGroupIndex != 0)
        SetDown(!FDown);
    else
        UpdateDisplay();
    // FClicking is true only during Click, so PaintClassic draws the black frame for the click;
    // the guard resets it even if Click returns early.
    FClicking = true;
    TResetOnExit clicked(this, FClicking, false);
    Click();
}

void TQxButton::Click() {
    // The form's modal result is set before the base Click runs the user's handler.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TQxCustomButton::Click();
}

void TQxButton::KeyDown(Word& Key, TShiftState Shift) {
    // Space without Alt shows the press at once; FKeyToggle records that this button saw the
    // press.
    if (Key == VK_SPACE && !Shift.Contains(ssAlt)) {
        FKeyToggle = true;
        FPressedLook = true;
        UpdateDisplay();
    }
    TQxCustomButton::KeyDown(Key, Shift);
}

// The Space release is handled before the framework's key-up handling and
// its OnKeyUp: a click that frees the button then leaves nothing to run.
bool TQxButton::SpaceReleased() {
    FPressedLook = false;
    // Only a Space press this button saw clicks it, once.
    if (FKeyToggle) {
        FKeyToggle = false;
        // False tells Dispatch that the control is gone and no key-up processing may follow.
        if (!Outlives([&] { ChangeState(); })) return false;
    }
    UpdateDisplay();
    return true;
}

void TQxButton::CMFocusChanged(TMessage& Message) {
    auto* focused = reinterpret_cast<TWinControl*>(Message.LParam);
    bool active;
    // When focus moves to another button, this one is active only if it is the focused one. Focus
    // on any other control hands the active state back to the default button.
    if (dynamic_cast<TQxButton*>(focused) || dynamic_cast<TButton*>(focused))
        active = focused == this;
    else
        active = FDefault;
    // Repaints only when the active state really changes.
    if (active != FActive) {
        FActive = active;
        Repaint();
    }
}

void TQxButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KILLFOCUS: {
        if (!Outlives([&] { TQxCustomButton::Dispatch(Message); })) return;
        // A Space press is abandoned when focus leaves mid-press.
        FKeyToggle = false;
        FPressedLook = false;
        UpdateDisplay();
        return;
    }
    case CM_DIALOGKEY:
        // Enter clicks an active button and Escape a Cancel button, but only with no modifier keys
        // held and if the button could take focus. Result 1 claims the key.
        if (((Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && FCancel)) &&
            NoShiftKeys() && CanFocus()) {
            Message.Result = 1;
            Click();
            return;
        }
        break;
    case CM_DIALOGCHAR:
        // The accelerator character of the caption clicks the button under the same focus
        // condition.
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            Message.Result = 1;
            Click();
            return;
        }
        break;
    case CM_FOCUSCHANGED: {
        if (!Outlives([&] { CMFocusChanged(Message); })) return;
        break;
    }
    case QM_BUTTONPRESSED:
        QMButtonPressed(Message);
        return;
    case WM_KEYUP:
        // Stops if the click destroyed the control; otherwise the framework's key-up handling
        // still runs.
        if (Message.WParam == VK_SPACE && !SpaceReleased()) return;
        break;
    default:
        break;
    }
    TQxCustomButton::Dispatch(Message);
}

void TQxButton::DefineProperties(TFiler* Filer) {
    TQxCustomButton::DefineProperties(Filer);
    // A stored FrameFlat value is read into HotTrack. With no writer, it is never written back.
    Filer->DefineProperty("FrameFlat", [this](TReader* Reader) { SetHotTrack(Reader->ReadBoolean()); }, nullptr,
                          false);
}

TRect TQxButton::GetCaptionRect() {
    TRect r = ClientRect();
    // The caption sits 5 pixels inside the client edge; only the classic look shifts it by 1,1
    // when pressed or down.
    InflateRect(r, -5, -5);
    if (!FHotTrack && !UseThemes() && ((FGroupIndex != 0 && FDown) || FPressedLook)) OffsetRect(r, 1, 1);
    return r;
}

void TQxButton::DrawButtonContent() {
    UINT flags = DT_WORDBREAK | DT_EXPANDTABS;
    // Right to left, a caption on one side moves to the other.
    TAlignment alignment = FAlignment;
    // Under right-to-left reading, left and right alignment swap, while centred stays centred.
    if (UseRightToLeftAlignment() && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    switch (alignment) {
    case taLeftJustify:
        flags |= DT_LEFT;
        break;
    case taRightJustify:
        flags |= DT_RIGHT;
        break;
    case taCenter:
        flags |= DT_CENTER;
        break;
    }
    DrawCaption(Canvas(), GetCaptionRect(), flags);
}

// The down pattern, tiled from the control's top left: the second colour
// where x + y is even.
//
//   g.g.g.g.     g clGray on a clSilver button, clSilver on any other
//   .g.g.g.g     . the button's Color
//   g.g.g.g.
void TQxButton::CreateDownPattern(TBitmap* Bitmap) {
    Bitmap->SetSize(8, 8);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(TRect(0, 0, 8, 8));
    // Dots in clSilver would vanish on a silver button, so clGray is used there.
    const TColor dot = ColorToRGB(Color()) == static_cast<COLORREF>(clSilver) ? clGray : clSilver;
    for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x)
            if ((x + y) % 2 == 0) c->SetPixels(x, y, dot);
}

// The background behind the rounded corners: only these pixels take the
// parent's image (enabled, left; disabled, right; top-left corner shown):
//
//   PP......       PPPPPPPP
//   P.......       PPP.....
//   ........       PP......
//                  P.......
void TQxButton::EraseTransparentBackground(HDC DC) {
    TRect r = ClientRect();
    const Integer inset = Enabled() ? 1 : 2;
    // For a 20 by 20 enabled button the three exclusions are (1,1,19,19), (0,2,20,18) and
    // (2,0,18,20). Only the three corner pixels in each corner stay drawable, as in the diagram.
    InflateRect(r, -inset, -inset);
    // The exclusions last only for the copy.
    TSavedDC saved(DC);
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    InflateRect(r, 1, -1);
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    InflateRect(r, -2, 2);
    ExcludeClipRect(DC, r.Left, r.Top, r.Right, r.Bottom);
    CopyParentBackground(this, DC, true);
}

// The flat look's outer ring and frame line (the corners stay the
// parent's; d the parent colour darkened by 20, l lightened by 20, F the
// frame colour):
//
//   ..dddddd..
//   .dFFFFFFd.
//   dF......Fl
//   dF......Fl
//   .dFFFFFFl.
//   ..llllll..
void TQxButton::PaintFlat(TRect& R) {
    TCanvas* c = Canvas();
    // Without a parent, the ring is shaded from the button face colour.
    const TColor parent = Parent() ? Parent()->Color() : clBtnFace;
    // Draws the outline of R without its four corner pixels, giving the rounded corner.
    auto frameLine = [&](TColor Color) {
        c->Pen()->SetColor(Color);
        c->MoveTo(R.Left + 1, R.Top);
        c->LineTo(R.Right - 1, R.Top);
        c->MoveTo(R.Left + 1, R.Bottom - 1);
        c->LineTo(R.Right - 1, R.Bottom - 1);
        c->MoveTo(R.Left, R.Top + 1);
        c->LineTo(R.Left, R.Bottom - 1);
        c->MoveTo(R.Right - 1, R.Top + 1);
        c->LineTo(R.Right - 1, R.Bottom - 1);
    };
    // A disabled flat button has no shading ring: it gets a border in the parent colour, then the
    // frame line, then a plain fill.
    if (!Enabled()) {
        c->Brush()->SetColor(parent);
        c->FrameRect(R);
        InflateRect(R, -1, -1);
        frameLine(Color() == clBtnFace ? LightenColor(clBtnShadow, 30) : DarkenColor(Color(), 80));
        InflateRect(R, -1, -1);
        c->Brush()->SetColor(Color());
        c->FillRect(R);
        return;
    }
    // The top and left edges are darker than the parent and the bottom and right edges lighter,
    // with single pixels rounding the corners.
    const TColor dark = DarkenColor(parent, 20), light = LightenColor(parent, 20);
    c->Pen()->SetColor(dark);
    c->MoveTo(R.Left + 2, R.Top);
    c->LineTo(R.Right - 2, R.Top);
    c->MoveTo(R.Left, R.Top + 2);
    c->LineTo(R.Left, R.Bottom - 2);
    c->Pen()->SetColor(light);
    c->MoveTo(R.Left + 2, R.Bottom - 1);
    c->LineTo(R.Right - 2, R.Bottom - 1);
    c->MoveTo(R.Right - 1, R.Top + 2);
    c->LineTo(R.Right - 1, R.Bottom - 2);
    c->SetPixels(R.Left + 1, R.Top + 1, dark);
    c->SetPixels(R.Right - 2, R.Top + 1, dark);
    c->SetPixels(R.Left + 1, R.Bottom - 2, dark);
    c->SetPixels(R.Right - 2, R.Bottom - 2, light);
    InflateRect(R, -1, -1);
    frameLine(FFrameColor);
    InflateRect(R, -1, -1);

    // The bottom two rows of the face are progressively darker. The rest is a gradient only on a
    // full-colour display, and a plain fill otherwise.
    auto face = [&] {
        c->Brush()->SetColor(DarkenColor(Color(), 20));
        c->FillRect(TRect(R.Left, R.Bottom - 2, R.Right, R.Bottom - 1));
        c->Brush()->SetColor(DarkenColor(Color(), 30));
        c->FillRect(TRect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
        const TRect rest(R.Left, R.Top, R.Right, R.Bottom - 2);
        if (FullColorDisplay) {
            GradientFillRect(c, rest, gdHorizontalEnd, 1, DarkenColor(Color(), 10), LightenColor(Color(), 30));
        } else {
            c->Brush()->SetColor(Color());
            c->FillRect(rest);
        }
    };
    // Precedence for the face: pressed or down, then hover, then grouped, then active or focused,
    // then plain.
    if ((FGroupIndex != 0 && FDown) || FPressedLook) {
        c->Brush()->SetColor(DarkenColor(Color(), 10));
        c->FillRect(R);
    } else if (FMouseOver) {
        face();
        TColor hotDark, hotLight;
        // htctActual uses the hot-track colour itself for the dark edge. The other kind derives
        // both edges from its complement.
        if (FHotTrackColorType == htctActual) {
            hotDark = FHotTrackColor;
            hotLight = BlendColors(clWhite, FHotTrackColor, 190);
        } else {
            hotLight = ComplementColor(FHotTrackColor, 180);
            hotDark = DarkenColor(hotLight, 30);
        }
        PaintHighlightFrame(c, R, gdHorizontalEnd, hotDark, hotLight);
    } else if (FGroupIndex != 0) {
        face();
    } else if (FActive || Focused()) {
        face();
        // A highlight too close to the button face colour is darkened by 30 so that the frame
        // stays visible.
        const TColor h = ColorsAreSimilar(FHighlightColor, clBtnFace) ? DarkenColor(FHighlightColor, 30)
                                                                       : FHighlightColor;
        const TColor e = LightenColor(Color(), 30);
        PaintHighlightFrame(c, R, gdHorizontalEnd, BlendColors(h, e, 160), BlendColors(h, e, 60));
    } else {
        face();
    }
}

void TQxButton::PaintClassic(TRect& R) {
    TCanvas* c = Canvas();
    const bool grouped = FGroupIndex != 0;
    // The classic black outer frame marks an ungrouped default or focused button not being
    // pressed, and every button while it is clicking.
    if ((!grouped && (FActive || Focused()) && !FPressedLook) || FClicking)
        R = PaintFrameSides(c, R, clWindowFrame, AllSides, clWindowFrame);
    // Only grouped buttons use the lowered style frame; ungrouped ones pass FPressedLook to the
    // button frame.
    const bool lowered = grouped && (FDown || FPressedLook);
    if (Color() == clBtnFace) {
        if (!grouped)
            R = PaintButtonFrame(c, R, FPressedLook);
        else
            R = PaintStyleFrame(c, R, lowered ? fsLowered : fsButtonUp);
    } else {
        if (!grouped)
            R = PaintColorButtonFrame(c, R, Color(), FPressedLook);
        else if (lowered)
            R = PaintColorStyleFrame(c, R, Color(), fsLowered);
        else
            R = PaintColorButtonFrame(c, R, Color(), false);
    }
    c->Brush()->SetColor(Color());
    c->FillRect(R);
}

void TQxButton::Paint() {
    TCanvas* c = Canvas();
    const bool grouped = FGroupIndex != 0;
    TRect focus = ClientRect();
    // The focus rectangle sits 3 pixels in for the flat and themed looks and 4 for classic, and it
    // moves with a grouped button that is down.
    const Integer focusInset = FHotTrack || UseThemes() ? 3 : 4;
    InflateRect(focus, -focusInset, -focusInset);
    if (grouped && (FDown || FPressedLook)) OffsetRect(focus, 1, 1);
    TRect r = ClientRect();

    if (UseThemes()) {
        // Theme state precedence: disabled, then pressed or down, then hot, then defaulted for an
        // ungrouped active or focused button.
        Integer state = PBS_NORMAL;
        if (!Enabled())
            state = PBS_DISABLED;
        else if (FDown || FPressedLook)
            state = PBS_PRESSED;
        else if (FMouseOver)
            state = PBS_HOT;
        else if (!grouped && (FActive || Focused()))
            state = PBS_DEFAULTED;
        const TThemedElementDetails details{teButton, BP_PUSHBUTTON, state};
        ThemeServices()->DrawParentBackground(Handle(), c->Handle(), &r);
        ThemeServices()->DrawElement(c->Handle(), details, r);
        // The down pattern covers the face, not the themed frame.
        r = ThemeServices()->ContentRect(c->Handle(), details, r);
    } else if (FHotTrack) {
        PaintFlat(r);
    } else {
        PaintClassic(r);
    }

    // The dotted pattern fills the face rectangle that the chosen look left in r, then the bitmap
    // brush is cleared again.
    if (grouped && FDown && FShowDownPattern) {
        TBitmap pattern;
        CreateDownPattern(&pattern);
        c->Brush()->SetBitmap(&pattern);
        c->FillRect(r);
        c->Brush()->SetBitmap(nullptr);
    }
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    DrawButtonContent();
    if (Focused() && FShowFocusRect) PaintDottedFocusRect(c, focus);
}

// ================================================================ published

void RegisterButtonTypes() {
    // The function-local static runs these registrations once, however often ClassInfo calls this.
    static const bool done = [] {
        RegisterControlTypes();
        AlignmentVerticalTypeInfo();
        TextStyleTypeInfo();
        HotTrackColorTypeTypeInfo();
        RegisterEnumType<TButtonLayout>("TButtonLayout",
                                        {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
        RegisterEnumType<TBitBtnKind>("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo",
                                                      "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
        return true;
    }();
    (void)done;
}

const TClassInfo& TQxCustomButton::ClassInfo() {
    static const TClassInfo& info =
        TClassBuilder<TQxCustomButton>("TQxCustomButton", &TCustomControl::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxButton::ClassInfo() {
    using T = TQxButton;
    // The button's enum types must be registered before the property table below refers to them.
    RegisterButtonTypes();
    static const TClassInfo& info = []() -> const TClassInfo& {
        TClassBuilder<T> b("TQxButton", &TQxCustomButton::ClassInfo());
        b.Property("Alignment", &T::Alignment, &T::SetAlignment)
            .Default(taCenter)
            .Property("AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp)
            .Default(false)
            .Property("Cancel", &T::Cancel, &T::SetCancel)
            .Default(false)
            .Property("Default", &T::Default, &T::SetDefault)
            .Default(false)
            .Property("DropDownOnEnter", &T::DropDownOnEnter, &T::SetDropDownOnEnter)
            .Default(true)
            .Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex)
            .Default(0)
            .Property("Down", &T::Down, &T::SetDown)
            .Default(false)
            .Property("FrameColor", &T::FrameColor, &T::SetFrameColor, ColorTypeInfo())
            .Default(cl3DDkShadow)
            .Property("ModalResult", &T::ModalResult, &T::SetModalResult)
            .Default(0)
            .Property("ShowDownPattern", &T::ShowDownPattern, &T::SetShowDownPattern)
            .Default(true)
            .Property("ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect)
            .Default(true)
            .Property("AlignmentVertical", &T::AlignmentVertical, &T::SetAlignmentVertical, AlignmentVerticalTypeInfo())
            .Default(avCenter)
            .Property("ThemeAware", &T::ThemeAware, &T::SetThemeAware)
            .Default(true)
            .Event("OnMouseEnter", &T::OnMouseEnter)
            .Event("OnMouseLeave", &T::OnMouseLeave);
        PublishButtonHotTrack(b);
        PublishTextStyle(b);
        PublishControlProperties(b, {"Action", "Align", "Anchors", "BiDiMode", "Caption", "Color",
                                     "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled", "Font",
                                     "HelpContext", "ParentBiDiMode", "ParentColor", "ParentFont",
                                     "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
                                     "Visible", "OnClick", "OnContextPopup", "OnDragDrop", "OnDragOver",
                                     "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress",
                                     "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDock",
                                     "OnStartDrag"});
        // Overrides inherited defaults: Color is clBtnFace, ParentColor false and TabStop true.
        b.Qualify("Color").Default(clBtnFace).Qualify("ParentColor").Default(false).Qualify("TabStop").Default(true);
        return b.Register();
    }();
    return info;
}
