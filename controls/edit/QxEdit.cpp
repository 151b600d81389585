/*
 * Adds state colours, a drawn frame with hot tracking, tab-on-Enter and mouse enter/leave events
 * to a mask edit and a memo through the shared template TQxFramedEdit. The colours flow one way:
 * UpdateColors sets Color to the colour for the current state while FColorGuard is raised, so
 * ColorChanged records only colours set from outside as FNormalColor. TQxCustomEdit adds
 * alignment, a cue-banner text hint and an optional drop button. That button lives in the
 * non-client area, which WM_NCCALCSIZE reserves and WM_NCHITTEST maps back to client clicks; a
 * mouse press or Alt+Down/F4 presses it. TQxMemo reports its caret line and column and the
 * clipboard state after changes, clicks and keys, and it scrolls itself by wheel deltas summed
 * into notches. The ClassInfo builders at the end publish the streamed properties, and
 * RegisterQxEditClasses registers the classes.
 */
#include "controls/edit/QxEdit.h"

#include "platform/gui/controls/Clipboard.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/controls/SystemMetrics.h"
#include "platform/gui/controls/SystemParameters.h"
#include "platform/gui/controls/Themes.h"
#include "platform/gui/gdi/FrameControl.h"
#include "platform/rtl/OSVersion.h"
#include "platform/rtl/Guards.h"

namespace {

// Function-key codes run in sequence, so F1 plus 3 is F4.
constexpr Word VK_F4 = VK_F1 + 3;

bool ThemesOn() {
    return ThemeServices()->ThemesEnabled();
}

// The first Windows with a 4.0 version number, whose edits behaved apart.
bool IsWindows40() {
    return Win32MajorVersion == 4 && Win32MinorVersion == 0;
}

} // namespace

// ================================================================ shared: TQxFramedEdit

template <class TBase>
TQxFramedEdit<TBase>::TQxFramedEdit(TComponent* AOwner)
    : TBase(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
    this->FControlStyle >> csSetCaption;
}

template <class TBase> TQxFramedEdit<TBase>::~TQxFramedEdit() {
    FLinks.Leave();
}

// Each state colour setter only stores the colour unless that state holds now; otherwise
// UpdateColors picks it up later, when the state is entered.
template <class TBase> void TQxFramedEdit<TBase>::SetDisabledColor(TColor Value) {
    FFrame.DisabledColor = Value;
    if (!this->Enabled()) UpdateColors();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFocusColor(TColor Value) {
    FFrame.FocusColor = Value;
    if (FocusedForColors()) UpdateColors();
}

template <class TBase> void TQxFramedEdit<TBase>::SetReadOnlyColor(TColor Value) {
    FFrame.ReadOnlyColor = Value;
    if (this->ReadOnly()) UpdateColors();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameColor(TColor Value) {
    // StoreChanged reports whether the value differed, so an unchanged setting costs no redraw.
    if (StoreChanged(this, FFrame.FrameColor, Value)) InvalidateFrame();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameHotColor(TColor Value) {
    if (StoreChanged(this, FFrame.FrameHotColor, Value)) InvalidateFrame();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameHotStyle(TFrameStyle Value) {
    if (StoreChanged(this, FFrame.FrameHotStyle, Value)) InvalidateFrame();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameSides(TSides Value) {
    if (StoreChanged(this, FFrame.FrameSides, Value)) InvalidateFrame();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameStyle(TFrameStyle Value) {
    if (StoreChanged(this, FFrame.FrameStyle, Value)) InvalidateFrame();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameHotTrack(bool Value) {
    // Hot tracking affects both the frame and the client drawing, so both are repainted.
    if (!StoreFrameHotTrack(this, FFrame, Value)) return;
    InvalidateFrame();
    this->Invalidate();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFrameVisible(bool Value) {
    if (FFrame.FrameVisible == Value) return;
    FFrame.FrameVisible = Value;
    // A visible frame forces Ctl3D on; the window is then rebuilt so the new setting takes effect
    // when the window is created.
    if (Value) this->SetCtl3D(true);
    this->RecreateWnd();
}

template <class TBase> void TQxFramedEdit<TBase>::SetFramingPreference(TFramingPreference Value) {
    // Only a switch to custom framing repaints here; other preferences are left to their own
    // drawing.
    if (StoreChanged(this, FFrame.FramingPreference, Value) && Value == fpCustomFraming) InvalidateFrame();
}

template <class TBase> bool TQxFramedEdit<TBase>::UseThemedFrame() const {
    // When this is false, PaintLibraryFrame draws the frame itself.
    return FFrame.FramingPreference == fpXPThemes && ThemesOn();
}

template <class TBase> void TQxFramedEdit<TBase>::InvalidateFrame() {
    // Without a window handle there is nothing to redraw; the frame is painted when the window
    // appears.
    if (this->HandleAllocated()) RedrawWindowFrame(this->Handle(), this->ClientRect());
}

template <class TBase> void TQxFramedEdit<TBase>::RepaintNonClient() {
    // A wParam of 1 asks for the whole window frame to be repainted, which reruns the frame and
    // drop-button drawing.
    if (this->HandleAllocated()) this->Perform(WM_NCPAINT, 1);
}

// Priority is disabled, then focused, then read-only, then normal. For example, a focused
// read-only edit gives FocusColor unless ReadOnlyColorOnFocus is set, in which case it gives
// ReadOnlyColor.
template <class TBase> TColor TQxFramedEdit<TBase>::StateColor() const {
    if (!this->Enabled()) return FFrame.DisabledColor;
    if (FocusedForColors())
        return this->ReadOnly() && FFrame.ReadOnlyColorOnFocus ? FFrame.ReadOnlyColor : FFrame.FocusColor;
    if (this->ReadOnly()) return FFrame.ReadOnlyColor;
    return FNormalColor;
}

template <class TBase> void TQxFramedEdit<TBase>::UpdateColors() {
    // Setters run while streaming skip this; Loaded applies the colours once everything is read.
    if (this->HasState(csLoading)) return;
    // The guard is up during SetColor, so the CM_COLORCHANGED it causes reaches
    // ColorChanged(false) and is not taken as a new normal colour.
    TRestoreOnExit<bool> guard(FColorGuard, true);
    this->SetColor(StateColor());
}

// Always bypasses the guard. FocusColor follows the normal colour only while the two were equal:
// with both at clWindow, setting clYellow moves both; a FocusColor of clAqua stays.
template <class TBase> void TQxFramedEdit<TBase>::ColorChanged(bool Always) {
    if (Always || !FColorGuard) {
        if (FFrame.FocusColor == FNormalColor) FFrame.FocusColor = this->Color();
        FNormalColor = this->Color();
    }
}

template <class TBase> bool TQxFramedEdit<TBase>::PaintLibraryFrame(bool Hot) {
    // Returns false when nothing was drawn, so callers keep the default WM_NCPAINT result.
    if (!FFrame.FrameVisible || UseThemedFrame() || !this->HandleAllocated()) return false;
    // The window DC covers the non-client area as well, so the frame is drawn from 0,0 to
    // Width,Height.
    HDC dc = GetWindowDC(this->Handle());
    if (!dc) return false;
    // The canvas is detached before the DC is released, on every exit path, so it never holds a
    // released DC.
    TScopeExit release([&] {
        FCanvas->SetHandle(nullptr);
        ReleaseDC(this->Handle(), dc);
    });
    FCanvas->SetHandle(dc);
    PaintControlFrame(FCanvas.get(), this->Width(), this->Height(), false, FFrame.FrameSides,
                      Hot ? FFrame.FrameHotColor : FFrame.FrameColor, this->Color(),
                      Hot ? FFrame.FrameHotStyle : FFrame.FrameStyle);
    return true;
}

template <class TBase> void TQxFramedEdit<TBase>::KeyPress(char32_t& Key) {
    // TabOnEnterKey returns true when it consumed the key; the base then never sees it.
    if (FTabOnEnter && TabOnEnterKey(this, Key)) return;
    TBase::KeyPress(Key);
}

template <class TBase> void TQxFramedEdit<TBase>::Notification(TComponent* AComponent, TOperation Operation) {
    TBase::Notification(AComponent, Operation);
    FLinks.Notification(AComponent, Operation);
}

template <class TBase> void TQxFramedEdit<TBase>::Loaded() {
    TBase::Loaded();
    // The colour and frame state are applied once after streaming, starting out unfocused, because
    // the setters skipped them during loading.
    UpdateColors();
    UpdateFrameState(false, false);
}

template <class TBase> void TQxFramedEdit<TBase>::DefineProperties(TFiler* Filer) {
    TBase::DefineProperties(Filer);
    // Old stored frame properties are read into FFrame; hot tracking goes through its setter so
    // the frame is invalidated.
    DefineObsoleteFrameProperties(Filer, FFrame, [this](bool Value) { SetFrameHotTrack(Value); });
}

template <class TBase> void TQxFramedEdit<TBase>::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_COLORCHANGED:
        TBase::Dispatch(Message);
        ColorChanged(false);
        // The drawn frame takes its fill from Color, so it is redrawn; themed frames are left
        // alone.
        if (FFrame.FrameVisible && !UseThemedFrame()) InvalidateFrame();
        return;
    case CM_PARENTCOLORCHANGED:
        TBase::Dispatch(Message);
        // A parent colour reaches this control only with ParentColor set, and it is recorded even
        // when the guard is up.
        if (this->ParentColor()) ColorChanged(true);
        if (FFrame.FrameVisible && !UseThemedFrame()) InvalidateFrame();
        return;
    case WM_SIZE:
        TBase::Dispatch(Message);
        if (FFrame.FrameVisible && !UseThemedFrame()) InvalidateFrame();
        return;
    case CM_ENABLEDCHANGED:
        TBase::Dispatch(Message);
        UpdateColors();
        return;
    case CM_ENTER:
        // The focus state is updated before the base handles entering and after the base handles
        // leaving.
        UpdateFrameState(false, true);
        TBase::Dispatch(Message);
        return;
    case CM_EXIT:
        TBase::Dispatch(Message);
        UpdateFrameState(false, false);
        return;
    // The handlers run from copies; either may free the edit.
    case CM_MOUSEENTER:
        // Hover effects are ignored in the designer.
        if (this->HasState(csDesigning)) return;
        TBase::Dispatch(Message);
        if (TNotifyEvent handler = OnMouseEnter; handler && !this->Outlives([&] { handler(this); })) return;
        // The hot state changes only after the handler has returned, and only if the edit still
        // exists.
        UpdateFrameState(true, true);
        return;
    case CM_MOUSELEAVE:
        TBase::Dispatch(Message);
        if (TNotifyEvent handler = OnMouseLeave; handler && !this->Outlives([&] { handler(this); })) return;
        UpdateFrameState(true, false);
        return;
    default:
        TBase::Dispatch(Message);
        return;
    }
}

// Explicit instantiation for the two bases, so the template members defined in this file exist for
// both.
template class TQxFramedEdit<TCustomMaskEdit>;
template class TQxFramedEdit<TMemo>;

// ================================================================ TQxCustomEdit

TQxCustomEdit::TQxCustomEdit(TComponent* AOwner) : TQxFramedEdit<TCustomMaskEdit>(AOwner) {
    // The control captures the mouse while a button is held.
    FControlStyle << csCaptureMouse;
}

void TQxCustomEdit::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    // Alignment becomes an edit style in CreateParams, so the window must be rebuilt.
    RecreateWnd();
}

void TQxCustomEdit::SetReadOnly(bool Value) {
    if (Value == ReadOnly()) return;
    TCustomMaskEdit::SetReadOnly(Value);
    // ReadOnlyChanged then hides or restores the drop button and refreshes the colours and
    // non-client area.
    ReadOnlyChanged();
}

void TQxCustomEdit::ReadOnlyChanged() {
    // Read-only hides the button but keeps FDropButtonRequested, so the button returns once the
    // edit is writable again.
    if (IsReadOnly())
        HideDropButton();
    else if (FDropButtonRequested)
        RestoreDropButton();
    UpdateColors();
    RepaintNonClient();
}

void TQxCustomEdit::SetTextHint(const String& Value) {
    if (Value == FTextHint) return;
    FTextHint = Value;
    // While loading, the hint waits for CreateWnd, which applies it when the window is made.
    if (!HasState(csLoading)) ApplyTextHint(FTextHint);
}

void TQxCustomEdit::SetTextHintVisibleOnFocus(bool Value) {
    if (Value == FTextHintVisibleOnFocus) return;
    FTextHintVisibleOnFocus = Value;
    if (!HasState(csLoading)) ApplyTextHint(FTextHint);
}

void TQxCustomEdit::ApplyTextHint(const String& Text) {
    // The cue banner belongs to the themed edits of newer systems.
    if (!IsWindowsAtLeast(5) || !ThemesOn() || !HandleAllocated()) return;
    // wParam tells the edit whether the hint stays visible while it has focus.
    Perform(EM_SETCUEBANNER, FTextHintVisibleOnFocus, reinterpret_cast<LPARAM>(&Text));
}

void TQxCustomEdit::SetFlatButtonColor(TColor Value) {
    if (Value == FFrame.FlatButtonColor) return;
    FFrame.FlatButtonColor = Value;
    RepaintNonClient();
}

void TQxCustomEdit::SetFlatButtons(bool Value) {
    if (Value == FFrame.FlatButtons) return;
    FFrame.FlatButtons = Value;
    RepaintNonClient();
}

// FDropButtonRequested is the wish and FDropButtonShown is the actual state; they differ while the
// edit is read-only.
void TQxCustomEdit::SetDropButtonRequested(bool Value) {
    if (Value == FDropButtonRequested) return;
    FDropButtonRequested = Value;
    SetDropButtonShown(Value);
}

void TQxCustomEdit::SetDropButtonShown(bool Value) {
    if (Value == FDropButtonShown) return;
    FDropButtonShown = Value;
    // The client area changes size: the window is made anew.
    RecreateWnd();
}

void TQxCustomEdit::HideDropButton() {
    if (FDropButtonRequested) SetDropButtonShown(false);
}

void TQxCustomEdit::RestoreDropButton() {
    if (FDropButtonRequested) SetDropButtonShown(true);
}

void TQxCustomEdit::SetButtonState(TQxDropButtonState Value) {
    // Button states are ignored while no button is shown.
    if (!FDropButtonShown || Value == FButtonState) return;
    FButtonState = Value;
    RepaintNonClient();
}

// The handlers run from copies: each may free the edit.
void TQxCustomEdit::DoDropButtonPress() {
    if (TNotifyEvent handler = OnDropButtonPress) handler(this);
}

void TQxCustomEdit::DoDropButtonRelease() {
    if (TNotifyEvent handler = OnDropButtonRelease) handler(this);
}

// FDroppedDown is raised for the length of the press and put back to wasDropped afterwards.
// ReleaseStep then leaves the button down while the handlers run, even if they pump a button-up
// message.
void TQxCustomEdit::PressSequence(bool ByMouse) {
    if (!FDropButtonShown) return;
    const bool wasDropped = std::exchange(FDroppedDown, true);
    TResetOnExit dropped(this, FDroppedDown, wasDropped);
    // Capture makes the button-up message arrive even if the mouse is released outside the edit.
    if (ByMouse) SetMouseCapture(true);
    SetButtonState(dbsDown);
    // If either handler frees the edit, the method returns without touching the button state.
    if (!Outlives([&] { DoDropButtonPress(); }) || !Outlives([&] { DoDropButtonRelease(); })) return;
    SetButtonState(dbsUp);
}

void TQxCustomEdit::ReleaseStep() {
    // The button pops up only when no press sequence is running.
    if (!FDroppedDown) SetButtonState(dbsUp);
    if (MouseCapture()) SetMouseCapture(false);
}

void TQxCustomEdit::UpdateFrameState(bool MouseNotFocus, bool Value) {
    (MouseNotFocus ? FMouseOver : FFocused) = Value;
    if (FDropButtonShown) {
        // The repaint is skipped while the button is held down, so a pressed button is not
        // repainted as hot.
        if ((FFrame.FlatButtons || FFrame.FrameHotTrack || ThemesOn()) && FButtonState != dbsDown &&
            HandleAllocated()) {
            TRect r = ClientRect();
            // Without hot tracking, only the button's strip is invalidated: the scroll-bar width
            // plus 2 pixels at the right edge, or the left edge for right-to-left. For example,
            // with a width of 17 and a client width of 100, Left becomes 81.
            if (!FFrame.FrameHotTrack) {
                // Only the strip of the button changes.
                const Integer w = GetSystemMetrics(SM_CXVSCROLL);
                if (UseRightToLeftAlignment())
                    r.Right = r.Left + w + 2;
                else
                    r.Left = r.Right - w - 2;
            }
            InvalidateRect(&r, false);
        }
    } else if (FFrame.FrameHotTrack) {
        InvalidateFrame();
    }
    UpdateColors();
}

void TQxCustomEdit::ValidateError() {
    // A handler can supply its own message; a non-empty one is thrown as EDBEditError. An empty
    // message falls through to the base error.
    if (TValidationMessageEvent handler = OnValidationMessage) {
        String message;
        handler(this, message);
        if (!message.empty()) throw EDBEditError(message);
    }
    TCustomMaskEdit::ValidateError();
}

void TQxCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style |= WS_CLIPCHILDREN;
    // Multi-line is stripped to keep a single line. Left justification adds no style.
    Params.Style &= ~ES_MULTILINE;
    if (FAlignment == taRightJustify) Params.Style |= ES_RIGHT;
    if (FAlignment == taCenter) Params.Style |= ES_CENTER;
}

void TQxCustomEdit::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    // A rebuilt window loses its cue banner, so the hint is set again after each creation.
    ApplyTextHint(FTextHint);
}

void TQxCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (!FDropButtonShown) return;
    // Runs after the base. Alt+Down with Alt alone, or F4, presses the drop button, and Key is
    // zeroed so later handlers ignore it.
    if ((Key == VK_DOWN && Shift == TShiftState{ssAlt}) || Key == VK_F4) {
        PressSequence(false);
        Key = 0;
    }
}

void TQxCustomEdit::KeyPress(char32_t& Key) {
    // On version 4.0 a right-justified edit swallows Enter, unless TabOnEnter will turn it into a
    // tab.
    if (!TabOnEnter() && Key == '\r' && FAlignment == taRightJustify && IsWindows40()) {
        Key = 0;
        return;
    }
    TQxFramedEdit<TCustomMaskEdit>::KeyPress(Key);
}

Integer TQxCustomEdit::DropButtonReserve() const {
    // Themed edits reserve one pixel less; for example, a scroll-bar width of 17 reserves 16.
    return GetSystemMetrics(SM_CXVSCROLL) - (ThemesOn() ? 1 : 0);
}

void TQxCustomEdit::PaintDropButton(TRect& R) {
    TCanvas* c = NonClientCanvas();
    const bool down = FButtonState == dbsDown;
    const bool active = FFocused || FMouseOver;
    if (ThemesOn()) {
        // A flat themed button is drawn fully only while focused or hovered; otherwise it is the
        // edit's colour with a bare arrow.
        if (!FFrame.FlatButtons || active) {
            TThemedElementDetails d{teComboBox, CP_DROPDOWNBUTTON,
                                    !Enabled() ? CBXS_DISABLED : down ? CBXS_PRESSED : active ? CBXS_HOT : CBXS_NORMAL};
            ThemeServices()->DrawElement(c->Handle(), d, R);
        } else {
            c->Brush()->SetColor(Color());
            c->FillRect(R);
            PaintDropDownArrow(c, R, tlThemed, Enabled());
        }
        return;
    }
    c->Brush()->SetColor(clBtnFace);
    // A non-flat classic button is the system combo-box button, pushed while down and inactive
    // when disabled.
    if (!FFrame.FlatButtons) {
        TRect r = R;
        DrawFrameControl(c->Handle(), &r, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (down ? DFCS_PUSHED | DFCS_FLAT : 0) | (!Enabled() ? DFCS_INACTIVE : 0));
        return;
    }
    TRect inner = R;
    if (active) {
        c->Brush()->SetColor(FFrame.FlatButtonColor);
        // With the button-face colour, bevel lines are drawn with highlight and shadow swapped
        // when down; any other colour gets a status frame when down and a popup frame when up.
        // inner is the area inside that border.
        if (FFrame.FlatButtonColor == clBtnFace)
            inner = PaintBevelLines(c, R, down ? clBtnShadow : clBtnHighlight, AllSides, 1,
                                    down ? clBtnHighlight : clBtnShadow);
        else
            inner = PaintColorStyleFrame(c, R, FFrame.FlatButtonColor, down ? fsStatus : fsPopup);
        c->Brush()->SetColor(FFrame.FlatButtonColor);
    } else {
        // An idle flat button blends into the edit by taking the current state colour.
        c->Brush()->SetColor(StateColor());
    }
    c->FillRect(inner);
    PaintDropDownArrow(c, inner, tlClassic, Enabled());
}

void TQxCustomEdit::WMNCPaint(TMessage& Message) {
    // The base paints the standard border first; the drawn frame then goes over it.
    TQxFramedEdit<TCustomMaskEdit>::Dispatch(Message);
    if (PaintLibraryFrame(FFrame.FrameHotTrack && (FFocused || FMouseOver))) Message.Result = 0;
    if (!FDropButtonShown || !HandleAllocated()) return;
    HDC dc = GetWindowDC(Handle());
    if (!dc) return;
    TControlCanvas* c = NonClientCanvas();
    TScopeExit release([&] {
        c->SetHandle(nullptr);
        ReleaseDC(Handle(), dc);
    });
    c->SetHandle(dc);
    TSavedDC saved(dc);
    TRect r{0, 0, Width(), Height()};
    // A single border is clipped off (1 pixel when themed, 2 in classic) so the button does not
    // cover it.
    if (BorderStyle() == bsSingle) {
        const Integer inset = ThemesOn() ? 1 : 2;
        InflateRect(r, -inset, -inset);
        IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
    }
    // The button strip is one scroll-bar width at the right edge, or the left for right-to-left.
    // For example, a width of 120, a classic inset of 2 and a scroll-bar width of 17 give Left 101
    // and Right 118.
    const Integer w = GetSystemMetrics(SM_CXVSCROLL);
    if (UseRightToLeftAlignment())
        r.Right = r.Left + w;
    else
        r.Left = r.Right - w;
    TRect painted = r;
    PaintDropButton(painted);
    // What the button left uncovered takes the canvas's brush.
    ExcludeClipRect(dc, painted.Left, painted.Top, painted.Right, painted.Bottom);
    c->FillRect(r);
    Message.Result = 0;
}

void TQxCustomEdit::Dispatch(TMessage& Message) {
    using Base = TQxFramedEdit<TCustomMaskEdit>;
    switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
        Base::Dispatch(Message);
        // The non-client area is repainted so the button shows its enabled or disabled look.
        RepaintNonClient();
        return;
    case CM_ENTER:
        // On version 4.0 AutoSelect selects all on entry, except when focus came from a
        // left-button press (a negative key state means the button is down), which keeps the
        // clicked caret.
        if (IsWindows40() && AutoSelect() && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
        Base::Dispatch(Message);
        return;
    case WM_NCPAINT:
        WMNCPaint(Message);
        return;
    case WM_NCCALCSIZE:
        // With wParam TRUE, lParam points to NCCALCSIZE_PARAMS, whose first member is this
        // rectangle, so one cast serves both forms. Shrinking it leaves the button strip outside
        // the client area.
        if (FDropButtonShown) {
            auto* r = reinterpret_cast<TRect*>(Message.LParam);
            if (UseRightToLeftAlignment())
                r->Left += DropButtonReserve();
            else
                r->Right -= DropButtonReserve();
        }
        Base::Dispatch(Message);
        return;
    case WM_NCHITTEST:
        Base::Dispatch(Message);
        // The button strip is neither client nor border, so the default hit test gives HTNOWHERE
        // there. Reporting HTCLIENT makes clicks arrive as client mouse messages.
        FOverButton = Message.Result == HTNOWHERE;
        if (FOverButton) Message.Result = HTCLIENT;
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Each click or double-click on the button focuses the edit and runs a full press.
        if (FOverButton) {
            if (!Focused()) SetFocus();
            PressSequence(true);
            Message.Result = 0;
            return;
        }
        // A double-click away from the button goes to the base through the final Dispatch.
        if (Message.Msg == WM_LBUTTONDBLCLK) break;
        Base::Dispatch(Message);
        // If focus did not arrive, the button and capture are released at once, since no
        // kill-focus message will do it.
        if (!Focused()) ReleaseStep();
        return;
    case WM_LBUTTONUP:
        ReleaseStep();
        break;
    case WM_RBUTTONDOWN:
        // Right presses over the button are not passed on.
        if (FOverButton) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_SETCURSOR:
        // The low word of lParam is the hit-test code. Replacing HTCLIENT with HTNOWHERE stops the
        // cursor being chosen as for the text area.
        if (FOverButton)
            Message.LParam = MakeLParam(static_cast<Word>(HTNOWHERE), HiWord(static_cast<std::uintptr_t>(Message.LParam)));
        break;
    case WM_KILLFOCUS:
        Base::Dispatch(Message);
        // Losing focus pops the button up and releases capture.
        ReleaseStep();
        return;
    default:
        break;
    }
    Base::Dispatch(Message);
}

// ================================================================ TQxMemo

TQxMemo::TQxMemo(TComponent* AOwner) : TQxFramedEdit<TMemo>(AOwner) {}

void TQxMemo::SetReadOnly(bool Value) {
    TMemo::SetReadOnly(Value);
    // Colours are reapplied even when the value is unchanged.
    UpdateColors();
}

void TQxMemo::UpdateFrameState(bool MouseNotFocus, bool Value) {
    // Only hover is stored; the frame reads focus from Focused() when painting.
    if (MouseNotFocus) FMouseOver = Value;
    if (FFrame.FrameHotTrack) InvalidateFrame();
    UpdateColors();
}

// Line and Column name the caret, wherever a selection left it.
Integer TQxMemo::Line() const {
    return CaretPos().Y + 1;
}

Integer TQxMemo::Column() const {
    return CaretPos().X + 1;
}

void TQxMemo::SetColumn(Integer Value) {
    // Column may reach one past the line end. For a line "abc" starting at character 10, Column 4
    // puts the caret at 13, after the c, and Column 5 is ignored.
    if (!HandleAllocated() || Value < 1) return;
    const LRESULT start = Perform(EM_LINEINDEX, static_cast<WPARAM>(Line() - 1));
    const LRESULT length = Perform(EM_LINELENGTH, static_cast<WPARAM>(start));
    if (Value > length + 1) return;
    Perform(EM_SETSEL, static_cast<WPARAM>(start + Value - 1), start + Value - 1);
    LineColChanged();
}

void TQxMemo::SetLine(Integer Value) {
    // Out-of-range lines are ignored. The caret moves to the line's start, and if it lands
    // elsewhere the method stops.
    if (!HandleAllocated() || Value < 1 || Value > Perform(EM_GETLINECOUNT)) return;
    const LRESULT start = Perform(EM_LINEINDEX, static_cast<WPARAM>(Value - 1));
    Perform(EM_SETSEL, static_cast<WPARAM>(start), start);
    if (Line() != Value) return;
    const LRESULT first = Perform(EM_GETFIRSTVISIBLELINE);
    // Scrolls so the line becomes the top visible one. For example, with the first visible line at
    // 0 and Value 10, it scrolls 9 lines.
    Perform(EM_LINESCROLL, 0, Value - first - 1);
    LineColChanged();
}

// The handlers run from copies, and what follows a handler (the memo's own
// events after the inherited ones) only while the memo lives.
void TQxMemo::LineColChanged() {
    if (TLineColChangeEvent handler = OnLineColChange;
        handler && !Outlives([&] { handler(this, Line(), Column()); }))
        return;
    ClipboardChanged();
}

void TQxMemo::ClipboardChanged() {
    // Reports whether text is selected, so copy and cut are possible, and whether the clipboard
    // holds text, so paste is possible.
    if (TClipboardChangeEvent handler = OnClipboardChange)
        handler(this, SelLength() != 0, IsClipboardFormatAvailable(CF_TEXT));
}

void TQxMemo::CreateWnd() {
    TMemo::CreateWnd();
    // The new window reports its caret and clipboard state once.
    if (Outlives([&] { LineColChanged(); })) ClipboardChanged();
}

void TQxMemo::Change() {
    // Each override runs the inherited event first and reports only if the memo survived it.
    if (Outlives([&] { TMemo::Change(); })) LineColChanged();
}

void TQxMemo::Click() {
    if (Outlives([&] { TMemo::Click(); })) LineColChanged();
}

void TQxMemo::KeyDown(Word& Key, TShiftState Shift) {
    if (Outlives([&] { TMemo::KeyDown(Key, Shift); })) LineColChanged();
}

void TQxMemo::KeyUp(Word& Key, TShiftState Shift) {
    if (Outlives([&] { TMemo::KeyUp(Key, Shift); })) LineColChanged();
}

void TQxMemo::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Outlives([&] { TMemo::MouseUp(Button, Shift, X, Y); })) ClipboardChanged();
}

bool TQxMemo::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    // An OnMouseWheel handler gives the whole job back to the base.
    if (OnMouseWheel) return TMemo::DoMouseWheel(Shift, WheelDelta, MousePos);
    // The notch events come first; what they leave, the memo scrolls itself.
    if ((OnMouseWheelUp || OnMouseWheelDown) && TControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // Small deltas (touchpads, fine wheels) add up to whole notches; a
    // turn the other way starts afresh.
    if ((FWheelRest > 0 && WheelDelta < 0) || (FWheelRest < 0 && WheelDelta > 0)) FWheelRest = 0;
    // Integer division truncates toward zero, so a remainder below one notch carries over in
    // either sign. For example, 40 three times makes 120, which is one notch with 0 left.
    FWheelRest += WheelDelta;
    Integer notches = FWheelRest / WHEEL_DELTA;
    FWheelRest -= notches * WHEEL_DELTA;
    if (notches == 0) return true;
    // Three lines stand if the system query does not fill the value.
    UINT lines = 3;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const bool pages = lines == WHEEL_PAGESCROLL;
    Integer count = pages ? notches : notches * static_cast<Integer>(lines);
    // A positive delta (wheel turned away from the user) scrolls up. For example, one notch at 3
    // lines sends SB_LINEUP three times, and a page setting sends one SB_PAGEUP per notch.
    const WPARAM code = count > 0 ? (pages ? SB_PAGEUP : SB_LINEUP) : (pages ? SB_PAGEDOWN : SB_LINEDOWN);
    for (Integer i = std::abs(count); i > 0; --i)
        if (HiWord(static_cast<std::uintptr_t>(Perform(EM_SCROLL, code))) == 0) break;
    // true marks the wheel as handled, so it goes no further.
    return true;
}

void TQxMemo::Dispatch(TMessage& Message) {
    using Base = TQxFramedEdit<TMemo>;
    switch (Message.Msg) {
    case WM_NCPAINT:
        Base::Dispatch(Message);
        // The memo keeps no focus flag, so Focused() decides the hot frame.
        if (PaintLibraryFrame(FFrame.FrameHotTrack && (Focused() || FMouseOver))) Message.Result = 0;
        return;
    default:
        Base::Dispatch(Message);
        return;
    }
}

// ================================================================ published

namespace {

// The framed controls' own Color: stored only while enabled and not governed
// by a controller; FocusColor only when it differs from Color.
template <class T> void PublishFramedColors(TClassBuilder<T>& B) {
    B.Property("Color", &T::Color, [](T* c, TColor v) { c->SetColor(v); }, ColorTypeInfo())
        .Default(clWindow)
        .Stored([](const T* c) { return c->Enabled() && !FrameControllerGoverns(c, fcpColor); });
    B.Property("FocusColor", &T::FocusColor, &T::SetFocusColor, ColorTypeInfo())
        .Default(clWindow)
        .Stored([](const T* c) {
            // The colours are compared as RGB, so two colour names that resolve to the same value
            // count as equal.
            return !FrameControllerGoverns(c, fcpFocusColor) &&
                   ColorToRGB(c->FocusColor()) != ColorToRGB(c->Color());
        });
    PublishFrameSettings<fcpDisabledColor, fcpReadOnlyColor, fcpReadOnlyColorOnFocus, fcpFrameColor,
                         fcpFrameHotColor, fcpFrameHotTrack, fcpFrameHotStyle, fcpFrameSides, fcpFrameStyle,
                         fcpFrameVisible, fcpFramingPreference>(B);
    PublishFrameController(B);
    B.Property("TabOnEnter", &T::TabOnEnter, &T::SetTabOnEnter).Default(false);
    B.Event("OnMouseEnter", &T::OnMouseEnter);
    B.Event("OnMouseLeave", &T::OnMouseLeave);
}

} // namespace

const TClassInfo& TQxCustomEdit::ClassInfo() {
    // Registered once on first call, with no published properties of its own.
    static const TClassInfo& info =
        TClassBuilder<TQxCustomEdit>("TQxCustomEdit", &TCustomMaskEdit::ClassInfo()).Register();
    return info;
}

const TClassInfo& TQxEdit::ClassInfo() {
    static const TClassInfo& info = []() -> const TClassInfo& {
        using T = TQxEdit;
        TClassBuilder<T> b("TQxEdit", &TQxCustomEdit::ClassInfo());
        PublishControlProperties(b, {"Align", "Anchors", "BiDiMode", "Constraints", "Ctl3D", "DragCursor",
                                     "DragKind", "DragMode", "Enabled", "Font", "ImeMode", "ImeName",
                                     "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentFont",
                                     "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop",
                                     "Visible", "OnClick", "OnContextPopup", "OnDblClick", "OnDragDrop",
                                     "OnDragOver", "OnEndDock", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                                     "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                                     "OnStartDock", "OnStartDrag"});
        // Overrides the defaults for these two inherited properties.
        b.Qualify("ParentColor").Default(false).Qualify("TabStop").Default(true);
        PublishEditProperties(b, {"AutoSelect", "AutoSize", "CharCase", "HideSelection", "MaxLength", "OEMConvert",
                                  "PasswordChar", "OnChange"});
        b.Property("Text", &T::Text, &T::SetText);
        b.Property("ReadOnly", &T::ReadOnly, [](T* c, bool v) { c->SetReadOnly(v); }).Default(false);
        b.Property("Alignment", &T::Alignment, &T::SetAlignment, AlignmentTypeInfo()).Default(taLeftJustify);
        b.Property("TextHint", &T::TextHint, &T::SetTextHint);
        b.Property("TextHintVisibleOnFocus", &T::TextHintVisibleOnFocus, &T::SetTextHintVisibleOnFocus).Default(false);
        PublishFramedColors(b);
        return b.Register();
    }();
    return info;
}

const TClassInfo& TQxMemo::ClassInfo() {
    static const TClassInfo& info = []() -> const TClassInfo& {
        using T = TQxMemo;
        TClassBuilder<T> b("TQxMemo", &TMemo::ClassInfo());
        PublishFramedColors(b);
        return b.Register();
    }();
    return info;
}

void RegisterQxEditClasses() {
    // The shared setup runs before the classes are registered.
    InitQxCommon();
    RegisterClasses({&TMemo::ClassInfo(), &TQxEdit::ClassInfo(), &TQxMemo::ClassInfo()});
}
