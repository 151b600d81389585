/*
 * Implements the base control: bounds with size constraints and anchors, inherited colour, font,
 * hint and bidi mode, text, mouse and wheel input, context menus and actions. Setters store a
 * value and announce it as a CM_ message through Perform, which goes through WindowProc (WndProc
 * by default) to Dispatch, so a subclass overrides Dispatch to react. Mouse capture is a single
 * file-wide pointer, changed only through SetCaptureControl, which sends WM_CAPTURECHANGED to the
 * control losing it. Where a handler might free the control, the call runs under Outlives and the
 * method stops if the control is gone. Painting always goes through the parent: a control
 * invalidates its rectangle in the parent.
 */
#include "platform/gui/controls/Control.h"
#include "platform/gui/controls/ActnList.h"
#include "platform/gui/controls/CustomForm.h"
#include "platform/gui/controls/Menus.h"
#include "platform/gui/controls/SystemParameters.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/controls/WindowInput.h"
#include "platform/rtl/Guards.h"

namespace {
// The one control that holds the mouse capture, or nullptr.
TControl* gCaptureControl = nullptr;
} // namespace

// ================================================================ TSizeConstraints

void TSizeConstraints::SetMinWidth(Integer Value) {
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    // A maximum below the new minimum is raised to it; a maximum of 0 means no limit and is left
    // alone. Setting MinWidth 200 while MaxWidth is 150 makes MaxWidth 200.
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    Changed();
}

void TSizeConstraints::SetMinHeight(Integer Value) {
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
    Changed();
}

void TSizeConstraints::SetMaxWidth(Integer Value) {
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    // A new maximum pulls a larger minimum down to it. Setting it to 0 removes the limit and
    // leaves the minimum as it is.
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Changed();
}

void TSizeConstraints::SetMaxHeight(Integer Value) {
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Changed();
}

void TSizeConstraints::Apply(Integer& Width, Integer& Height) const {
    // Zero limits are skipped. Width 50 with a minimum of 100 and a maximum of 300 becomes 100.
    if (FMinWidth > 0 && Width < FMinWidth) Width = FMinWidth;
    if (FMaxWidth > 0 && Width > FMaxWidth) Width = FMaxWidth;
    if (FMinHeight > 0 && Height < FMinHeight) Height = FMinHeight;
    if (FMaxHeight > 0 && Height > FMaxHeight) Height = FMaxHeight;
}

void TSizeConstraints::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TSizeConstraints*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Copies all four limits at once, without the setters' adjustment of one limit against
    // another, and reports a single change.
    FMinWidth = s->FMinWidth;
    FMinHeight = s->FMinHeight;
    FMaxWidth = s->FMaxWidth;
    FMaxHeight = s->FMaxHeight;
    Changed();
}

void TSizeConstraints::Changed() {
    if (OnChange) OnChange(this);
}

// ================================================================ anchors

TAnchors AnchorAlign(TAlign Align) {
    // Aligned controls keep to the sides they are aligned along: alTop keeps left, top and right.
    // Unaligned controls keep left and top.
    switch (Align) {
    case alTop:
        return {akLeft, akTop, akRight};
    case alBottom:
        return {akLeft, akRight, akBottom};
    case alLeft:
        return {akLeft, akTop, akBottom};
    case alRight:
        return {akRight, akTop, akBottom};
    case alClient:
        return {akLeft, akTop, akRight, akBottom};
    default:
        return {akLeft, akTop};
    }
}

const TTypeInfo* AnchorsTypeInfo() {
    // Registers the anchor kinds once, on first use, and builds the set type from them.
    static const TTypeInfo* type = MakeSetType(
        "TAnchors", RegisterEnumType<TAnchorKind>("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"}));
    return type;
}

// ================================================================ TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks},
      FFont(std::make_unique<TFont>()), FConstraints(std::make_unique<TSizeConstraints>()) {
    // Messages go through WindowProc, which can be replaced to intercept them; by default it calls
    // WndProc.
    WindowProc = [this](TMessage& M) { WndProc(M); };
    // Edits to the font become CM_FONTCHANGED through FontChanged.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FConstraints->OnChange = [this](TObject*) {
        // Changed constraints are applied to the current bounds through SetBounds, except while
        // the control is loading.
        if (!HasState(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
    };
}

TControl::~TControl() {
    EndWeakReferences();
    // Normally done in BeforeDestruction while the control was whole.
    if (gCaptureControl == this) gCaptureControl = nullptr;
    // Forgets the control as the mouse and drag target, so those pointers do not outlive it.
    ForgetMouseControl(this);
    ForgetDragControl(this);
    if (FParent) FParent->RemoveControl(this);
}

void TControl::BeforeDestruction() {
    // csDestroying is set first so that later steps can tell the control is going; WMButtonUp, for
    // one, sends no context menu then.
    SetComponentStateFlag(csDestroying, true);
    if (gCaptureControl == this) SetCaptureControl(nullptr);
    ForgetMouseControl(this);
    // Leaves the parent while the control is still whole.
    SetParent(nullptr);
    TComponent::BeforeDestruction();
}

// ---------------------------------------------------------------- tree

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    // Leaving a dock site runs its handlers, which may free this control or
    // the new parent.
    if (FParent && !Outlives([&] { FParent->RemoveControl(this); }, AParent)) return;
    // Reached only if the removal left both this control and the new parent alive. With AParent
    // null, the control simply stays without a parent.
    if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
    // Values that are not windowed controls are ignored.
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

// ---------------------------------------------------------------- bounds

void TControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    // Constraints and the non-negative clamp are applied first, so a request that equals the
    // current bounds after clamping does nothing.
    ConstrainedResize(AWidth, AHeight);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    const TRect old = BoundsRect();
    const bool sized = AWidth != FWidth || AHeight != FHeight;
    // The old area is invalidated before the move, so the parent repaints where the control used
    // to be.
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // Anchor moves keep the rule recorded before the parent resized. Any other move records the
    // new bounds as the rule.
    if (!FAnchorMove) UpdateAnchorRules();
    BoundsChanged(old);
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED);
    // Windowed controls get WM_SIZE with the client size packed into two 16-bit words. Other
    // controls get Resize, except while loading.
    if (sized) {
        if (auto* w = dynamic_cast<TWinControl*>(this)) {
            const TRect client = w->WindowClientRect();
            Perform(WM_SIZE, SIZE_RESTORED,
                    MakeLParam(static_cast<Word>(client.Width()), static_cast<Word>(client.Height())));
        } else if (!HasState(csLoading))
            Resize();
    }
    // Every geometry change asks the parent to realign.
    RequestAlign();
}

void TControl::ConstrainedResize(Integer& NewWidth, Integer& NewHeight) {
    FConstraints->Apply(NewWidth, NewHeight);
    // After the constraints, negative sizes become 0.
    if (NewWidth < 0) NewWidth = 0;
    if (NewHeight < 0) NewHeight = 0;
}

TRect TControl::ClientRect() const {
    return {0, 0, FWidth, FHeight};
}

void TControl::SetClientWidth(Integer Value) {
    SetClientSize(Value, ClientHeight());
}
void TControl::SetClientHeight(Integer Value) {
    SetClientSize(ClientWidth(), Value);
}

void TControl::SetClientSize(Integer AWidth, Integer AHeight) {
    TRect c = ClientRect();
    // Keeps the border around the client area: with width 100 and client width 96, asking for
    // client width 200 gives width 204.
    SetBounds(FLeft, FTop, FWidth - c.Width() + AWidth, FHeight - c.Height() + AHeight);
}

TPoint TControl::ClientOrigin() const {
    // Adds up the offsets along the parent chain. A control without a parent treats its own
    // position as its screen position.
    if (!FParent) return {FLeft, FTop};
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint P) const {
    TPoint o = ClientOrigin();
    return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
    TPoint o = ClientOrigin();
    return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    FAlign = Value;
    // The anchors follow the sides of the alignment.
    FAnchors = AnchorAlign(Value);
    // A control left where its alignment put it keeps to that place.
    if (Value == alNone) UpdateAnchorRules();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors) return;
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    // Records the bounds and the parent's client size that AnchorTo later measures changes
    // against. Without a parent, the size is 0, 0.
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = FParent ? TPoint{FParent->ClientWidth(), FParent->ClientHeight()} : TPoint{};
}

void TControl::AnchorTo(Integer ParentWidth, Integer ParentHeight) {
    // Aligned controls are placed by their alignment, and the default left and top anchors never
    // move a control on resize.
    if (FAlign != alNone || FAnchors == TAnchors{akLeft, akTop}) return;
    // One direction: near side, far side or both kept; neither keeps the
    // centre at its share of the parent's size.
    auto place = [](bool Near, bool Far, Integer Pos, Integer Size, Integer OldParent, Integer NewParent,
                    Integer& NewPos, Integer& NewSize) {
        NewPos = Pos;
        NewSize = Size;
        const Integer delta = NewParent - OldParent;
        // With both sides anchored, the size grows by the change. With only the far side, the
        // position moves by it. With neither, the centre scales: left 40, width 20, parent 200 to
        // 300 moves the centre from 50 to 75, so left becomes 65.
        if (Near && Far)
            NewSize = std::max(0, Size + delta);
        else if (Far)
            NewPos = Pos + delta;
        else if (!Near && OldParent > 0)
            NewPos = MulDiv(Pos + Size / 2, NewParent, OldParent) - Size / 2;
    };
    Integer l, w, t, h;
    place(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), FAnchorBounds.Left, FAnchorBounds.Width(),
          FAnchorParentSize.X, ParentWidth, l, w);
    place(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), FAnchorBounds.Top, FAnchorBounds.Height(),
          FAnchorParentSize.Y, ParentHeight, t, h);
    // FAnchorMove keeps SetBounds from recording new rules, so repeated resizes measure from the
    // same start and do not drift.
    TRestoreOnExit<bool> moving(FAnchorMove, true);
    SetBounds(l, t, w, h);
}

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() {
    if (auto handler = OnResize) handler(this);
}

// ---------------------------------------------------------------- state

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    // The change of showing fires handlers (a page's OnShow, a form's),
    // which may free this control.
    if (!Outlives([&] { Perform(CM_VISIBLECHANGED, Value ? 1 : 0); })) return;
    RequestAlign();
    // A dock site hosting the control is told of the change.
    if (FHostDockSite)
        FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), CM_VISIBLECHANGED);
}

void TControl::Show() {
    // A page control shows the page that holds the control, firing the
    // page change's handlers, which may free the control.
    if (FParent && !Outlives([&] { FParent->ShowControl(this); })) return;
    // At design time, only controls styled csNoDesignVisible become visible here.
    if (!HasState(csDesigning) || FControlStyle.Contains(csNoDesignVisible)) SetVisible(true);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    // An explicit mode stops following the parent, even when the mode is unchanged.
    FParentBiDiMode = false;
    if (Value == FBiDiMode) return;
    FBiDiMode = Value;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (Value == FParentBiDiMode) return;
    FParentBiDiMode = Value;
    // Skipped while reading from a stream; Loaded settles the inherited values then.
    if (FParent && !HasState(csReading)) Perform(CM_PARENTBIDIMODECHANGED);
}

void TControl::CMParentBiDiModeChanged(TMessage& Message) {
    if (!FParentBiDiMode || !FParent) return;
    SetBiDiMode(FParent->BiDiMode());
    // SetBiDiMode cleared the flag, so it is set again, because the mode came from the parent.
    FParentBiDiMode = true;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    // Asks to be told when the menu is freed, so that Notification can clear FPopupMenu.
    if (Value) Value->FreeNotification(this);
}

bool TControl::IsVisibleOnScreen() const {
    // Visible only if the control and every ancestor are visible; a visible control without a
    // parent counts.
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // A colour of its own ends following the parent's colour.
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    if (FParent && !HasState(csReading)) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::FontChanged() {
    // While the parent's font is being taken, the change is not the control's own, so FParentFont
    // stays set.
    if (FFontChanging) return;
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::ParentFontChanged() {
    // Taking the parent's font is not a font of one's own.
    {
        TRestoreOnExit<bool> changing(FFontChanging, true);
        FFont->Assign(FParent->Font());
    }
    // The message is sent after the guard is gone, so that subclasses still repaint.
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (FParent && !HasState(csReading)) Perform(CM_PARENTFONTCHANGED);
}

void TControl::SetText(const String& Value) {
    // Equal text sends nothing, so no CM_TEXTCHANGED follows.
    if (GetText() == Value) return;
    // The message carries the address of this local copy, which stays valid for the whole call
    // even if a handler frees whatever Value refers to.
    String copy = Value;
    // An edit's OnChange may free the control.
    if (!Outlives([&] { Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&copy)); })) return;
    if (FHostDockSite)
        FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), WM_SETTEXT);
}

String TControl::GetText() const {
    String s;
    // Reads through WM_GETTEXT, so a subclass that handles the message supplies the text. Perform
    // is not const, hence the cast.
    const_cast<TControl*>(this)->Perform(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&s));
    return s;
}

void TControl::SetShowHint(bool Value) {
    if (Value == FShowHint) return;
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
    if (Value == FParentShowHint) return;
    FParentShowHint = Value;
    if (FParent && !HasState(csReading)) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED);
}

bool TControl::MouseCapture() const {
    return gCaptureControl == this;
}

void TControl::SetMouseCapture(bool Value) {
    if (MouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::SetName(const String& NewName) {
    // A caption that still shows the name follows a new name.
    const bool changeText = FControlStyle.Contains(csSetCaption) && !HasState(csLoading) &&
                            Name() == GetText() && !(Owner() && Owner()->HasState(csLoading));
    TComponent::SetName(NewName);
    // The new name is in place before the caption takes it.
    if (changeText) SetText(NewName);
}

// ---------------------------------------------------------------- painting

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    // Controls paint through their parent, so an invisible control or one without a parent
    // invalidates nothing.
    if (!IsVisible || !FParent) return;
    TRect r = BoundsRect();
    // The background is erased unless the control or its parent is opaque.
    FParent->InvalidateRect(&r, !(IsOpaque || FParent->ControlStyle().Contains(csOpaque)));
}

void TControl::Invalidate() {
    InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    if (FControlStyle.Contains(csOpaque)) {
        // Paints over itself: no need to erase what lies behind.
        FParent->PaintControlsNow(this);
    } else {
        Invalidate();
        Update();
    }
}

void TControl::SetZOrder(bool TopMost) {
    if (FParent) FParent->SetChildZOrder(this, TopMost);
}

// ---------------------------------------------------------------- messages

LRESULT TControl::Perform(Cardinal Msg, WPARAM WParam, LPARAM LParam) {
    // Delivered at once, not queued. The handler's Result is returned, from WindowProc if one is
    // set and from WndProc otherwise.
    TMessage m = MakeMessage(Msg, WParam, LParam);
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Without double clicks a second press is a press.
        if (Message.Msg == WM_LBUTTONDBLCLK && !FControlStyle.Contains(csDoubleClicks))
            Message.Msg = WM_LBUTTONDOWN;
        // csLButtonDown marks the left button as held from press to release.
        FControlState << csLButtonDown;
        break;
    case WM_LBUTTONUP:
        FControlState >> csLButtonDown;
        break;
    case WM_RBUTTONDBLCLK:
        // Double clicks of the other buttons become plain presses too when double clicks are not
        // wanted.
        if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg = WM_RBUTTONDOWN;
        break;
    case WM_MBUTTONDBLCLK:
        if (!FControlStyle.Contains(csDoubleClicks)) Message.Msg = WM_MBUTTONDOWN;
        break;
    default:
        break;
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        WMLButtonDown(Message);
        break;
    case WM_LBUTTONDBLCLK:
        WMLButtonDblClk(Message);
        break;
    case WM_LBUTTONUP:
        WMLButtonUp(Message);
        break;
    case WM_RBUTTONDOWN:
        WMButtonDown(Message, mbRight);
        break;
    // Double clicks that reach this point are treated as presses, which WMButtonDown marks with
    // ssDouble.
    case WM_RBUTTONDBLCLK:
        WMButtonDown(Message, mbRight);
        break;
    case WM_RBUTTONUP:
        WMButtonUp(Message, mbRight);
        break;
    case WM_MBUTTONDOWN:
        WMButtonDown(Message, mbMiddle);
        break;
    case WM_MBUTTONDBLCLK:
        WMButtonDown(Message, mbMiddle);
        break;
    case WM_MBUTTONUP:
        WMButtonUp(Message, mbMiddle);
        break;
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        break;
    case CM_MOUSEWHEEL:
        CMMouseWheel(Message);
        break;
    case WM_SETTEXT:
        WMSetText(Message);
        break;
    case WM_GETTEXT:
        WMGetText(Message);
        break;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        break;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(Message);
        break;
    case CM_PARENTBIDIMODECHANGED:
        CMParentBiDiModeChanged(Message);
        break;
    case CM_BIDIMODECHANGED:
        Invalidate();
        break;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        break;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        break;
    case CM_HITTEST:
        Message.Result = HTCLIENT;
        break;
    default:
        // Messages not listed go to DefaultHandler, which does nothing at this level.
        DefaultHandler(Message);
        break;
    }
}

void TControl::DefaultHandler(TMessage& Message) {}

void TControl::WMLButtonDown(TMessage& Message) {
    // An automatic drag takes over the press, so there is no capture, click or OnMouseDown.
    if (FDragMode == dmAutomatic) {
        BeginDrag(false);
        return;
    }
    // The capture keeps the release coming to this control even when it happens off the control.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    // csClicked marks the press, so that a release inside the control counts as a click.
    if (FControlStyle.Contains(csClickEvents)) FControlState << csClicked;
    DoMouseDown(Message, mbLeft, {});
}

// OnClick and OnDblClick may free the control: the press or release ends
// there.
void TControl::WMLButtonDblClk(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents) && !Outlives([&] { DblClick(); })) return;
    // The second press is also reported as a press, with ssDouble. csClicked is not set, so its
    // release fires no Click.
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (FControlState.Contains(csClicked)) {
        FControlState >> csClicked;
        // Click fires only when a press marked by csClicked is released inside the client
        // rectangle.
        if (PtInRect(ClientRect(), LParamToPoint(Message.LParam)) && !Outlives([&] { Click(); })) return;
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMButtonDown(TMessage& Message, TMouseButton Button) {
    DoMouseDown(Message, Button,
                Message.Msg == WM_RBUTTONDBLCLK || Message.Msg == WM_MBUTTONDBLCLK ? TShiftState{ssDouble}
                                                                                   : TShiftState{});
}

void TControl::WMButtonUp(TMessage& Message, TMouseButton Button) {
    if (!Outlives([&] { DoMouseUp(Message, Button); })) return; // OnMouseUp freed the control
    // The released right button asks for the context menu, as the window
    // system's default handling of the release does.
    if (Button == mbRight && !HasState(csDestroying))
        Perform(WM_CONTEXTMENU, 0, PointToLParam(ClientToScreen(LParamToPoint(Message.LParam))));
}

void TControl::WMContextMenu(TMessage& Message) {
    // A nonzero Result means the request was already answered.
    if (Message.Result != 0) return;
    const TPoint screen = LParamToPoint(Message.LParam);
    // (-1, -1) means the menu key with no pointer. The handler gets the point as it is, and the
    // menu pops up at the control's top-left corner.
    const bool byKey = screen.X == -1 && screen.Y == -1;
    bool handled = false;
    DoContextPopup(byKey ? screen : ScreenToClient(screen), handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    if (FPopupMenu && FPopupMenu->AutoPopup()) {
        const TPoint at = byKey ? ClientToScreen({0, 0}) : screen;
        FPopupMenu->SetPopupComponent(this);
        FPopupMenu->Popup(at.X, at.Y);
        Message.Result = 1;
        return;
    }
    // The control's own menu (an edit's), else the parent's turn.
    DefaultHandler(Message);
    // Unanswered requests pass up the parent chain until one of them answers.
    if (Message.Result == 0 && FParent) Message.Result = FParent->Perform(WM_CONTEXTMENU, 0, Message.LParam);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    if (auto handler = OnContextPopup) handler(this, MousePos, Handled);
}

void TControl::WMMouseMove(TMessage& Message) {
    // csNoStdEvents suppresses OnMouseMove, and also OnMouseDown and OnMouseUp below.
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TPoint p = LParamToPoint(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TPoint p = LParamToPoint(Message.LParam);
    // The message's key flags plus the extra ssDouble passed in.
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    if (FControlStyle.Contains(csNoStdEvents)) return;
    TPoint p = LParamToPoint(Message.LParam);
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::CMMouseWheel(TMessage& Message) {
    // WParam: shift state (MK_) in the low word, delta in the high word;
    // LParam: the pointer in screen coordinates.
    TShiftState shift = KeysToShiftState(LoWord(Message.WParam));
    // The delta is signed: 0xFF88 in the high word is -120.
    Integer delta = static_cast<SmallInt>(HiWord(Message.WParam));
    // Turns that are not handled go to the parent.
    if (DoMouseWheel(shift, delta, LParamToPoint(Message.LParam)))
        Message.Result = 1;
    else if (FParent)
        Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    bool handled = false;
    // An OnMouseWheel handler that freed the control ends the turn, reported as handled so nothing
    // more touches the control.
    if (auto handler = OnMouseWheel;
        handler && !Outlives([&] { handler(this, Shift, WheelDelta, MousePos, handled); }))
        return true;
    if (handled) return true;
    // A turn the other way starts afresh.
    if ((FWheelAccumulator > 0 && WheelDelta < 0) || (FWheelAccumulator < 0 && WheelDelta > 0))
        FWheelAccumulator = 0;
    FWheelAccumulator += WheelDelta;
    // Each full WHEEL_DELTA fires one up or down event, and the remainder waits for the next turn.
    // Deltas of 60 and then 90 add up to 150: one up event, with 30 kept.
    while (std::abs(FWheelAccumulator) >= WHEEL_DELTA) {
        const bool down = FWheelAccumulator < 0;
        FWheelAccumulator += down ? WHEEL_DELTA : -WHEEL_DELTA;
        if (!Outlives([&] {
                handled = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
            }))
            return true;
    }
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (auto handler = OnMouseWheelUp) handler(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    if (auto handler = OnMouseWheelDown) handler(this, Shift, MousePos, handled);
    return handled;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (auto handler = OnMouseDown) handler(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (auto handler = OnMouseMove) handler(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (auto handler = OnMouseUp) handler(this, Button, Shift, X, Y);
}

void TControl::Click() {
    // The handler runs from a copy: it may free the control, and with it
    // OnClick and what the handler holds.
    if (TNotifyEvent handler = OnClick)
        handler(this);
    else if (FActionLink)
        FActionLink->Execute(this);
}

void TControl::DblClick() {
    if (auto handler = OnDblClick) handler(this);
}

void TControl::WMSetText(TMessage& Message) {
    const auto* text = reinterpret_cast<const String*>(Message.LParam);
    // A null LParam sets empty text.
    String value = text ? *text : String();
    if (value == FText) return;
    FText = value;
    // CM_TEXTCHANGED is sent only when the text really changed.
    Perform(CM_TEXTCHANGED);
}

void TControl::WMGetText(TMessage& Message) {
    if (auto* out = reinterpret_cast<String*>(Message.LParam)) *out = FText;
    // Result is the length in String elements, also when no buffer is passed.
    Message.Result = static_cast<LRESULT>(FText.size());
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor || !FParent) return;
    SetColor(Message.WParam ? static_cast<TColor>(Message.LParam) : FParent->Color());
    FParentColor = true;
}

void TControl::CMParentFontChanged(TMessage& Message) {
    if (FParentFont && FParent) ParentFontChanged();
}

void TControl::CMParentShowHintChanged(TMessage& Message) {
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->ShowHint());
    FParentShowHint = true;
}

void TControl::CMVisibleChanged(TMessage& Message) {
    InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage& Message) {
    Invalidate();
}

void TControl::Loaded() {
    TComponent::Loaded();
    // Settle what the parent passes on now that the own properties are read.
    if (FParent) {
        Perform(CM_PARENTCOLORCHANGED);
        Perform(CM_PARENTFONTCHANGED);
        Perform(CM_PARENTSHOWHINTCHANGED);
        Perform(CM_PARENTBIDIMODECHANGED);
    }
}

// ================================================================ free functions

TControl* GetCaptureControl() {
    return gCaptureControl;
}

void SetCaptureControl(TControl* Control) {
    TControl* old = gCaptureControl;
    // The capture is switched before the old holder is told, so its WM_CAPTURECHANGED handling
    // already sees that it lost the capture.
    gCaptureControl = Control;
    if (old && old != Control) old->Perform(WM_CAPTURECHANGED, 0, 0);
}

TCustomForm* GetParentForm(const TControl* Control) {
    const TControl* c = Control;
    // Climbs to the top of the chain and returns it only if it is a form, so a control inside a
    // panel without a parent gives nullptr.
    while (c && c->Parent())
        c = c->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TCustomForm* ValidParentForm(const TControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    if (!form) throw EInvalidOperation("Control '" + Control->Name() + "' has no parent window");
    return form;
}

bool IsAccel(Word Key, const String& Text) {
    // The character after the last single "&" is the accelerator.
    int hotkey = -1;
    // "&&" is a literal ampersand and is skipped, and an ampersand in the last position has no
    // character after it. In "Save && E&xit" the accelerator is x.
    for (size_t i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != '&') continue;
        ++i;
        if (Text[i] != '&') hotkey = static_cast<unsigned char>(Text[i]);
    }
    // Only ASCII letters are folded to one case.
    auto upper = [](int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    return hotkey >= 0 && upper(hotkey) == upper(Key);
}

// ================================================================ published

const TClassInfo& TSizeConstraints::ClassInfo() {
    // Each limit defaults to 0, which means no limit.
    static const TClassInfo& info =
        TClassBuilder<TSizeConstraints>("TSizeConstraints", &PersistentClassInfo())
            .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight)
            .Default(0)
            .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth)
            .Default(0)
            .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight)
            .Default(0)
            .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth)
            .Default(0)
            .Register();
    return info;
}

const TClassInfo& TControl::ClassInfo() {
    static const TClassInfo& info =
        TClassBuilder<TControl>("TControl", &ComponentClassInfo())
            .Property("Left", &TControl::Left, &TControl::SetLeft)
            .Property("Top", &TControl::Top, &TControl::SetTop)
            .Property("Width", &TControl::Width, &TControl::SetWidth)
            .Property("Height", &TControl::Height, &TControl::SetHeight)
            .Property("Cursor", &TControl::Cursor, &TControl::SetCursor, CursorTypeInfo())
            .Default(crDefault)
            .Property("Hint", &TControl::Hint, &TControl::SetHint)
            .Register();
    return info;
}

// ---------------------------------------------------------------- action

TBasicAction* TControl::Action() const {
    return FActionLink ? FActionLink->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value) {
    if (Value == Action()) return;
    // Null removes the link.
    if (!Value) {
        FActionLink.reset();
        return;
    }
    // The link is made on first use through CreateActionLink, which subclasses can override.
    if (!FActionLink) FActionLink.reset(CreateActionLink());
    FActionLink->SetAction(Value);
    FActionLink->OnChange = [this](TObject* Sender) { ActionChange(Sender, false); };
    // While loading, only properties still at their defaults take the action's values.
    ActionChange(Value, HasState(csLoading));
    // Asks to be told when the action is freed, so that Notification can drop the link.
    Value->FreeNotification(this);
}

TControlActionLink* TControl::CreateActionLink() {
    return new TControlActionLink(this);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action) return;
    // Each change may run handlers (an edit's OnChange, OnExit as the focus
    // leaves) that free the control or the action: the rest is left then.
    const auto step = [&](auto&& Change) { return Outlives(Change, action); };
    // With CheckDefaults, the action may replace only an empty caption, an enabled state, an empty
    // hint and a visible state.
    if ((!CheckDefaults || Caption().empty()) && !step([&] { SetCaption(action->Caption()); })) return;
    if ((!CheckDefaults || Enabled()) && !step([&] { SetEnabled(action->Enabled()); })) return;
    if ((!CheckDefaults || Hint().empty()) && !step([&] { SetHint(action->Hint()); })) return;
    if (!CheckDefaults || Visible()) SetVisible(action->Visible());
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // A freed action or popup menu is dropped so that no pointer to it is left.
    if (Operation == opRemove && FActionLink && AComponent == FActionLink->Action()) SetAction(nullptr);
    if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

// ---------------------------------------------------------------- scaling

void TControl::ChangeScale(Integer M, Integer D) {
    // Equal factors or a zero divisor leave the control as it is.
    if (M == D || D == 0) return;
    // Scales both edges and takes the difference as the size, so controls that touched still touch
    // after rounding. Left 10 and width 20 at 3/2 become left 15 and right 45, so width 30.
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FLeft + FWidth, M, D) - MulDiv(FLeft, M, D),
              MulDiv(FTop + FHeight, M, D) - MulDiv(FTop, M, D));
    // A font of its own is scaled too; an inherited font follows the parent.
    if (!FParentFont) FFont->SetSize(MulDiv(FFont->Size(), M, D));
}
