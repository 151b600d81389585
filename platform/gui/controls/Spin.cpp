/*
 * Draws a button of two stacked halves and turns clicks, a held button and the arrow keys into
 * OnUpClick and OnDownClick. FPressed records the half under the press, 1 for up, 2 for down, 0
 * for none. FInside records whether the pointer is still over that half; Paint draws the half
 * sunken only while both hold. MouseDown starts a repeat timer that keeps clicking the pressed
 * half. MouseUp stops it and clicks once more if released over the same half.
 */
#include "platform/gui/controls/Spin.h"
#include "platform/gui/controls/Published.h"
#include "platform/gui/gdi/Edges.h"

TSpinButton::TSpinButton(TComponent* AOwner) : TCustomControl(AOwner) {
    // Paint fills every pixel, so the control is marked opaque; it takes neither child controls
    // nor a caption.
    FControlStyle = FControlStyle - TControlStyle{csAcceptsControls, csSetCaption} + TControlStyle{csOpaque};
    // With the default height of 18, each half is 9 pixels tall.
    SetBounds(0, 0, 20, 18);
}

TSpinButton::~TSpinButton() = default;

void TSpinButton::SetFocusControl(TWinControl* Value) {
    if (Value == FFocusControl) return;
    FFocusControl = Value;
    // Registering for free notification lets Notification clear the pointer when the focus control
    // is freed.
    if (Value) Value->FreeNotification(this);
}

void TSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

TRect TSpinButton::UpRect() const {
    return {0, 0, Width(), Height() / 2};
}

TRect TSpinButton::DownRect() const {
    // The split is at Height / 2. Example: with a height of 19, UpRect spans 0 to 9 and DownRect
    // spans 9 to 19.
    return {0, Height() / 2, Width(), Height()};
}

// Answers 1 for the up half, 2 for the down half and 0 outside both, matching FPressed.
Integer TSpinButton::HalfAt(Integer X, Integer Y) const {
    const TPoint p{X, Y};
    if (PtInRect(UpRect(), p)) return 1;
    if (PtInRect(DownRect(), p)) return 2;
    return 0;
}

void TSpinButton::HalfClick(Integer Half) {
    // A copy runs: the handler may free the button.
    if (TNotifyEvent handler = Half == 1 ? OnUpClick : Half == 2 ? OnDownClick : nullptr) handler(this);
}

// ================================================================ painting

void TSpinButton::PaintHalf(const TRect& R, bool Up, bool Down) {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(R);
    TRect edge = R;
    DrawEdge(c->Handle(), &edge, Down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    // The arrow: rows of 1, 3 and 5 pixels, centred.
    const Integer shift = Down ? 1 : 0;
    // Example: a 20 by 9 half at the top gives cx = 9 and top = 3. An up arrow covers 1 pixel in
    // row 3, 3 in row 4 and 5 (x 7 to 11) in row 5.
    const Integer cx = R.Left + (R.Width() - 1) / 2 + shift;
    const Integer top = R.Top + (R.Height() - 3) / 2 + shift;
    const TColor color = Enabled() ? clBtnText : clGrayText;
    for (Integer row = 0; row < 3; ++row) {
        const Integer half = Up ? row : 2 - row;
        for (Integer x = cx - half; x <= cx + half; ++x)
            c->SetPixels(x, top + row, color);
    }
}

void TSpinButton::Paint() {
    PaintHalf(UpRect(), true, FPressed == 1 && FInside);
    PaintHalf(DownRect(), false, FPressed == 2 && FInside);
}

// ================================================================ input

// OnMouseDown, OnMouseUp, OnKeyDown and the focus change's OnEnter and
// OnExit may free the button: it is not touched after one that did.
void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (!Outlives([&] { TCustomControl::MouseDown(Button, Shift, X, Y); })) return;
    if (Button != mbLeft || !Enabled()) return;
    // Focus goes to the linked focus control when it can take it; otherwise the button itself
    // takes focus if it is a tab stop.
    if (FFocusControl && FFocusControl->TabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused()) {
        if (!Outlives([&] { FFocusControl->SetFocus(); })) return;
    } else if (TabStop() && CanFocus() && !Focused() && !Outlives([&] { SetFocus(); })) {
        return;
    }
    FPressed = HalfAt(X, Y);
    FInside = FPressed != 0;
    if (!FPressed) return;
    // Capture keeps MouseMove and MouseUp arriving while the pointer is outside the button.
    SetMouseCapture(true);
    if (!FRepeat) {
        // Created once, on the first press, with no owner component; the unique_ptr owns it.
        FRepeat = std::make_unique<TTimer>(nullptr);
        FRepeat->OnTimer = [this](TObject* Sender) { RepeatTimer(Sender); };
    }
    FRepeat->SetEnabled(false);
    // The press itself fires no click. The first click comes at the mouse-up or at the first tick
    // after InitRepeatPause, and RepeatTimer then shortens the interval to RepeatPause.
    FRepeat->SetInterval(InitRepeatPause);
    FRepeat->SetEnabled(true);
    Invalidate();
}

void TSpinButton::RepeatTimer(TObject*) {
    FRepeat->SetInterval(RepeatPause);
    // While the pointer is off the pressed half, ticks keep coming but click nothing.
    if (FPressed && FInside) HalfClick(FPressed);
}

void TSpinButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!FPressed) return;
    const bool inside = HalfAt(X, Y) == FPressed;
    if (inside != FInside) {
        FInside = inside;
        Invalidate();
    }
}

void TSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (!Outlives([&] { TCustomControl::MouseUp(Button, Shift, X, Y); })) return;
    if (Button != mbLeft || !FPressed) return;
    const Integer half = FPressed;
    const bool inside = HalfAt(X, Y) == half;
    // The state is reset and the timer stopped before HalfClick, because the handler may free the
    // button.
    FPressed = 0;
    FInside = false;
    if (FRepeat) FRepeat->SetEnabled(false);
    SetMouseCapture(false);
    Invalidate();
    // A click comes only when the button is released over the same half it was pressed on.
    if (inside) HalfClick(half);
}

void TSpinButton::KeyDown(Word& Key, TShiftState Shift) {
    if (!Outlives([&] { TCustomControl::KeyDown(Key, Shift); })) return;
    if (Key == VK_UP)
        HalfClick(1);
    else if (Key == VK_DOWN)
        HalfClick(2);
}

void TSpinButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Asking for the arrow keys keeps dialog navigation from taking them, so KeyDown receives
        // VK_UP and VK_DOWN.
        Message.Result = DLGC_WANTARROWS;
        break;
    case CM_ENABLEDCHANGED:
        // Disabling the button during a press stops the repeat, so no further clicks fire.
        FPressed = 0;
        if (FRepeat) FRepeat->SetEnabled(false);
        TCustomControl::Dispatch(Message);
        break;
    default:
        TCustomControl::Dispatch(Message);
        break;
    }
}

const TClassInfo& TSpinButton::ClassInfo() {
    using T = TSpinButton;
    // The class description is built and registered once, on the first call.
    static const TClassInfo& info = []() -> const TClassInfo& {
        TClassBuilder<T> b("TSpinButton", &TCustomControl::ClassInfo());
        b.Property("FocusControl", &T::FocusControl, &T::SetFocusControl)
            .Event("OnUpClick", &T::OnUpClick)
            .Event("OnDownClick", &T::OnDownClick);
        PublishControlProperties(b,
                                 {"Align", "Enabled", "Visible", "TabOrder", "TabStop", "OnEnter", "OnExit"});
        return b.Register();
    }();
    return info;
}
