/*
 * Drives the global application object. Initialize needs a QApplication; it sets up the event
 * loop, a message window whose WndProc performs deferred releases and hint timers, the exception
 * handler, and a Qt post routine that frees owned components. Run shows the main form and loops on
 * HandleMessage until Terminate. When the pointer reaches a control, its long hint goes to OnHint
 * or, failing that, to a THintAction sent to a form. A show timer and then a hide timer drive a
 * tooltip with the short hint, and FHintControl is weak so a freed control is noticed.
 */
#include "platform/gui/controls/Application.h"
#include "platform/gui/controls/ActnList.h"
#include "platform/gui/controls/Control.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/Timers.h"
#include "platform/gui/controls/WindowSurface.h"
#include "platform/rtl/EventLoop.h"

#include <QApplication>
#include <QToolTip>

TApplication* Application = new TApplication;

namespace {
// The timer ids let WndProc tell the two hint timers apart in WM_TIMER.
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;

// Frees what the application still owns while the window system exists.
void FreeWhatIsLeft() {
    // Registered with qAddPostRoutine, so this runs as Qt tears down its application object.
    if (Application) Application->DestroyComponents();
}
} // namespace

String GetShortHint(const String& Hint) {
    // Only the first bar splits: "Open|Open a file|x" gives short "Open", long "Open a file|x".
    // Without a bar both parts are the whole hint, and "|x" has an empty short part.
    size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(0, bar);
}

String GetLongHint(const String& Hint) {
    size_t bar = Hint.find('|');
    return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
    if (FHandle) DeallocateHWnd(FHandle);
}

void TApplication::Initialize() {
    // Repeat calls return at once, which lets Run and ReleaseObject call this unconditionally.
    if (FInitialized) return;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation("The GUI application must be created before Application->Initialize");
    InitEventLoop();
    FHandle = AllocateHWnd([this](TMessage& M) { WndProc(M); });
    SetExceptionHandler([](const std::exception& E) { Application->HandleException(E); });
    qAddPostRoutine(FreeWhatIsLeft);
    // The flag is set last, so if an earlier step throws, a later call tries again.
    FInitialized = true;
}

void TApplication::Run() {
    Initialize();
    // Without a main form there is no loop, and the components are freed at once.
    if (FMainForm) {
        FMainForm->Show();
        while (!FTerminated)
            HandleMessage();
    }
    DestroyComponents();
    // The main form was among the destroyed components, so the pointer is cleared.
    FMainForm = nullptr;
}

void TApplication::Terminate() {
    FTerminated = true;
    // Wakes a loop that waits for messages.
    if (FHandle) PostMessage(FHandle, WM_NULL, 0, 0);
}

void TApplication::ProcessMessages() {
    ::ProcessMessages();
}

void TApplication::HandleMessage() {
    ::ProcessMessages();
    // No wait once terminated, so Run's loop sees the flag straight away.
    if (!FTerminated) WaitMessage(1000);
}

void TApplication::HandleException(const std::exception& E) {
    // EAbort is dropped without a box or OnException.
    if (dynamic_cast<const EAbort*>(&E)) return;
    // A box cannot be shown from another thread: the event loop hands the
    // exception to the GUI thread, which brings it back here.
    if (FInitialized && !IsGuiThread()) {
        ::HandleException(E);
        return;
    }
    // A copy runs: the handler may replace itself.
    if (TExceptionEvent handler = OnException)
        handler(this, E);
    else
        ShowException(E);
}

void TApplication::HandleCurrentException() {
    try {
        // Rethrowing needs an exception in flight, so this is only for use inside a catch block.
        throw;
    } catch (const std::exception& E) {
        HandleException(E);
    } catch (...) {
        HandleException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& E) {
    String msg = E.what();
    if (!msg.empty()) {
        unsigned char last = static_cast<unsigned char>(msg.back());
        // The cast makes bytes of non-ASCII characters count above '.'. Example: "File not found"
        // ends in 'd' and becomes "File not found.", while "Done!" and "(x)" end below '.' and
        // stay unchanged.
        if (last > '.') msg += '.';
    }
    MessageBox(msg, Title(), MB_OK | MB_ICONSTOP);
}

Integer TApplication::MessageBox(const String& Text, const String& Caption, Cardinal Flags) {
    TCustomForm* owner = ActiveCustomForm();
    // With no active form, or one whose window is not yet created, the box gets owner 0.
    return ::MessageBox(owner && owner->HandleAllocated() ? owner->Handle() : 0, Text, Caption, Flags);
}

String TApplication::ExeName() const {
    return ParamStr(0);
}

String TApplication::Title() const {
    if (!FTitle.empty()) return FTitle;
    // Example: ExeName "/opt/app/editor.bin" gives the title "editor".
    return ChangeFileExt(ExtractFileName(ExeName()), "");
}

void TApplication::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_RELEASE:
        // What is released while these go waits for the message it posts.
        for (const TWeak<TObject>& released : std::exchange(FReleased, {}))
            if (TObject* object = released.Get()) object->Free();
        break;
    case WM_TIMER:
        if (Message.WParam == kHintShowTimer) {
            // The show timer is killed first so it fires once; the hide timer is killed inside
            // HideHintNow.
            KillTimer(FHandle, kHintShowTimer);
            ShowHintNow();
        } else if (Message.WParam == kHintHideTimer) {
            HideHintNow();
        }
        break;
    default:
        break;
    }
}

void TApplication::ReleaseObject(TObject* Object) {
    Initialize();
    // Only the first object of a batch posts CM_RELEASE; later ones join the same batch.
    if (FReleased.empty()) PostMessage(FHandle, CM_RELEASE, 0, 0);
    FReleased.emplace_back(Object);
}

void TApplication::FormDestroyed(TCustomForm* Form) {
    if (FMainForm == Form) FMainForm = nullptr;
    // The hint is cancelled only when the control it waits for sits on the dying form.
    if (TControl* hinted = FHintControl.Get(); hinted && GetParentForm(hinted) == Form) CancelHint();
}

// ================================================================ hints

void TApplication::SetHint(const String& Value) {
    // An unchanged hint fires neither OnHint nor the hint action.
    if (Value == FHint) return;
    FHint = Value;
    if (TNotifyEvent handler = OnHint) {
        handler(this);
        return;
    }
    // Without a handler the hint goes out as a hint action: the active form
    // (else the main form) offers it to its controls.
    THintAction action(nullptr);
    action.SetHint(Value);
    TCustomForm* form = Screen ? Screen->ActiveCustomForm() : nullptr;
    if (!form) form = FMainForm;
    if (form) form->Perform(CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(&action));
}

void TApplication::SetShowHint(bool Value) {
    if (Value == FShowHint) return;
    FShowHint = Value;
    // Turning hints on starts nothing until the pointer next changes control.
    if (!Value) CancelHint();
}

void TApplication::HintControlChanged(TControl* Control) {
    // CancelHint clears FHintControl, so the new control is stored only afterwards.
    CancelHint();
    FHintControl = Control;
    SetHint(Control ? GetLongHint(Control->Hint()) : String());
    // OnHint, or what the hint action runs, may free the control or move
    // the hint on: the hint waits only for the control it was set for.
    if (!Control || FHintControl.Get() != Control) return;
    // The show timer starts only when the application and the control both show hints, the short
    // part is not empty and the window exists, with FHintPause as its delay (500 by default).
    if (FShowHint && Control->ShowHint() && !GetShortHint(Control->Hint()).empty() && FHandle)
        SetTimer(FHandle, kHintShowTimer, FHintPause);
}

void TApplication::ShowHintNow() {
    TControl* hinted = FHintControl.Get();
    if (!hinted) return;
    FActiveHint = GetShortHint(hinted->Hint());
    if (FActiveHint.empty()) return;
    TWindowAccess::ShowToolTip(hinted, FActiveHint);
    // With FHintHidePause at 0 no hide timer starts, and the tooltip stays until CancelHint.
    if (FHintHidePause > 0) SetTimer(FHandle, kHintHideTimer, FHintHidePause);
}

void TApplication::HideHintNow() {
    if (FHandle) KillTimer(FHandle, kHintHideTimer);
    // The tooltip is cleared only when one was shown.
    if (!FActiveHint.empty()) TWindowAccess::ShowToolTip(nullptr, String());
    FActiveHint.clear();
}

void TApplication::CancelHint() {
    if (FHandle) KillTimer(FHandle, kHintShowTimer);
    HideHintNow();
    FHintControl = nullptr;
}

void MouseControlChanged(TControl* Control) {
    Application->HintControlChanged(Control);
}

void HintMouseMoved(TControl* Control) {
    // After CancelHint FHintControl is null, so moving over the same control again passes this
    // test and restarts the hint.
    if (Control != Application->FHintControl.Get()) Application->HintControlChanged(Control);
}
