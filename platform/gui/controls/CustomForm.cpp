/*
 * Implements the top-level form window: building it from component text, frame and menu geometry,
 * showing and hiding, modal loops, closing, and keyboard focus among the form's controls. A single
 * module-level pointer records the active form, and ActivateForm is where it changes: the old form
 * is deactivated before the new one is activated, and then Screen is told. Many steps run event
 * handlers through Outlives, and a false result ends the method at once without touching the form
 * again, since handlers may free it. Window size is the client size plus the frame and the menu
 * bar height, so setters that change the frame or the bar re-apply the client size.
 */
#include "platform/gui/controls/CustomForm.h"
#include "platform/forms/Reader.h"
#include "platform/gui/controls/Application.h"
#include "platform/gui/controls/MenuLoop.h"
#include "platform/gui/controls/Published.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/WindowInput.h"
#include "platform/gui/controls/WindowSurface.h"
#include "platform/rtl/Guards.h"

#include <algorithm>

namespace {

// The active form, or null. ActivateForm sets it, and it is cleared when that form is destroyed or
// when hiding it passes activation on.
TCustomForm* gActiveForm = nullptr;
// Optional callback run after a modal form is shown and activated and before its message loop
// starts; it is replaced through SetModalFormHook.
TModalFormHook gModalHook;

// The size of the window frame around the client area, by border style
// (classic metrics: sizing frame 4, fixed frame 3, caption 19, tool caption 15).
TRect Frame(TFormBorderStyle Style) {
    // The rect holds a thickness per edge, not a position, with the caption folded into Top. For
    // example, bsSizeable adds 4+4 to the width and 23+4 to the height.
    switch (Style) {
    case bsNone:
        return {0, 0, 0, 0};
    case bsSingle:
    case bsDialog:
        return {3, 3 + 19, 3, 3};
    case bsSizeable:
        return {4, 4 + 19, 4, 4};
    case bsToolWindow:
        return {3, 3 + 15, 3, 3};
    case bsSizeToolWin:
        return {4, 4 + 15, 4, 4};
    }
    // Reached only for a value outside the enumeration, which gives no frame.
    return {};
}

} // namespace

// ================================================================ construction

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
    // A form starts hidden at 320x240, in the button face colour and with its own font. These
    // match the defaults published in TForm::ClassInfo.
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FVisible = false;
    SetParentColor(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    // Undone by RemoveForm on destruction.
    Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // Clears the active-form pointer if BeforeDestruction did not, so it is not left pointing at a
    // destroyed form.
    if (gActiveForm == this) gActiveForm = nullptr;
    Screen->RemoveForm(this);
}

// Runs OnDestroy once, with FDestroyed guarding repeats and exceptions routed to the application.
// Then, before the base class tears down, it drops active status and the window focus when that
// focus lies inside this form.
void TCustomForm::BeforeDestruction() {
    if (!FDestroyed) {
        FDestroyed = true;
        Application->HandleExceptionsOf([&] { DoDestroy(); });
    }
    if (gActiveForm == this) {
        gActiveForm = nullptr;
        FActive = false;
        // GetParentForm of the focused window tells whether focus sits in one of this form's
        // controls; only then is focus cleared.
        if (FocusedWindow() && GetParentForm(FocusedWindow()) == this) FocusWindow(nullptr);
    }
    Screen->RemoveForm(this);
    Application->FormDestroyed(this);
    TWinControl::BeforeDestruction();
}

void TCustomForm::InitializeForm(const String& FormText, const String& FileName,
                                 const TClassInfo* FormClass) {
    {
        // The guard's scope limits fsCreating to the read, so a Visible value in the text is
        // recorded by SetVisible rather than acted on.
        TFlagGuard creating(FFormState, fsCreating);
        ReadComponentText(this, FormText, FileName, FormClass);
    }
    DoCreate();
    // A Visible=True read from the text left fsVisible set. It is cleared before Show, so the
    // normal showing path runs after OnCreate.
    if (FFormState.Contains(fsVisible)) {
        FFormState >> fsVisible;
        Show();
    }
}

void TCustomForm::InitializeFormFile(const String& FileName, const TClassInfo* FormClass) {
    InitializeForm(ReadFileText(FileName), FileName, FormClass);
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    // A stored ActiveControl that is not inside this form is dropped.
    if (FActiveControl && !ContainsControl(FActiveControl)) FActiveControl = nullptr;
    // MenuChanged skips sizing while csLoading is set, so a menu assigned during loading is sized
    // now.
    if (FMenu) MenuChanged();
}

// ================================================================ window

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    // The client area keeps its size; the frame around it changes.
    const Integer cw = ClientWidth(), ch = ClientHeight();
    FBorderStyle = Value;
    SetClientSize(cw, ch);
    // Style bits come from CreateParams, so a new border needs a new window.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (Value == FWindowState) return;
    FWindowState = Value;
    // Without a window surface only the field changes.
    if (Surface()) TWindowAccess::ApplyWindowState(this);
}

TRect TCustomForm::FrameMetrics() const {
    TRect f = Frame(FBorderStyle);
    // The menu bar sits under the caption, so its height counts as top frame.
    f.Top += FMenuHeight;
    return f;
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (Value == FMenu) return;
    // An open menu loop on this form's bar refers to the old menu, so it is closed first.
    if (TMenuLoop::Get().BarForm() == this) CloseMenus();
    if (FMenu && FMenu->FWindowForm == this) FMenu->FWindowForm = nullptr;
    FMenu = Value;
    if (Value) {
        // A menu serves one form at a time, so its previous form is detached by giving that form
        // no menu.
        if (Value->FWindowForm && Value->FWindowForm != this) Value->FWindowForm->SetMenu(nullptr);
        Value->FWindowForm = this;
        // This lets Notification drop FMenu when the menu is destroyed.
        Value->FreeNotification(this);
    }
    MenuChanged();
}

void TCustomForm::MenuChanged() {
    // While destroying, the bar height drops to zero and nothing is resized.
    if (HasState(csDestroying)) FMenuHeight = 0;
    if (HasState(csLoading) || HasState(csDestroying)) return;
    const Integer height = MenuBarHeight(this);
    // A height change re-applies the old client size, so the window grows or shrinks by the bar
    // and the client area stays the same. For example, a new 20-pixel bar adds 20 to Height.
    if (height != FMenuHeight) {
        const Integer cw = ClientWidth(), ch = ClientHeight();
        FMenuHeight = height;
        SetClientSize(cw, ch);
    }
    // The bar itself is updated only once a window handle exists.
    if (HandleAllocated()) TMenuWindows::UpdateBar(this);
}

TRect TCustomForm::WindowClientRect() const {
    TRect f = FrameMetrics();
    // Clamped at zero, so a window smaller than its frame reports an empty client area rather than
    // a negative one.
    return {0, 0, std::max(0, Width() - f.Left - f.Right), std::max(0, Height() - f.Top - f.Bottom)};
}

TPoint TCustomForm::ClientOrigin() const {
    TRect f = FrameMetrics();
    // The window position plus the left frame and the top frame, menu bar included.
    return {Left() + f.Left, Top() + f.Top};
}

void TCustomForm::SetClientSize(Integer AWidth, Integer AHeight) {
    TRect f = FrameMetrics();
    SetBounds(Left(), Top(), AWidth + f.Left + f.Right, AHeight + f.Top + f.Bottom);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // Forms have no parent window.
    Params.WndParent = 0;
    switch (FBorderStyle) {
    case bsNone:
        Params.Style = WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        Params.Style = WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        Params.Style = WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Params.Style = WS_POPUP | WS_CAPTION;
        // The dialog frame comes from the extended style, and the checks below keep minimize and
        // maximize boxes off dialogs.
        Params.ExStyle = WS_EX_DLGMODALFRAME;
        break;
    }
    // Applied after the switch so it is added to the style chosen there.
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FBorderIcons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (FBorderIcons.Contains(biMinimize) && FBorderStyle != bsDialog) Params.Style |= WS_MINIMIZEBOX;
    if (FBorderIcons.Contains(biMaximize) && FBorderStyle != bsDialog) Params.Style |= WS_MAXIMIZEBOX;
}

void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
    TWinControl::CreateWindowHandle(Params);
    // A menu set before the handle existed is attached to the bar here.
    if (FMenu) MenuChanged();
}

void TCustomForm::BoundsChanged(const TRect& OldBounds) {
    TWinControl::BoundsChanged(OldBounds);
}

void TCustomForm::PaintWindow(HDC DC) {
    // Paint runs inside the canvas bound to DC, so OnPaint draws through FCanvas onto this device
    // context.
    FCanvas->PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::Paint() {
    if (TNotifyEvent handler = OnPaint) handler(this);
}

// ================================================================ showing

void TCustomForm::SetVisible(bool Value) {
    // Both flags count: fsCreating during InitializeForm and csLoading during streaming.
    // InitializeForm later turns a recorded fsVisible into Show.
    if (FFormState.Contains(fsCreating) || HasState(csLoading)) {
        // Shown once the form is made.
        if (Value)
            FFormState << fsVisible;
        else
            FFormState >> fsVisible;
        return;
    }
    TWinControl::SetVisible(Value);
}

void TCustomForm::PlaceOnScreen() {
    // Only centring positions move the form; any other position keeps its bounds.
    TRect area{0, 0, Screen->Width(), Screen->Height()};
    TPosition pos = FPosition;
    // Centring on another form needs that form to be visible and not this form; otherwise the
    // screen is used.
    if (pos == poMainFormCenter || pos == poOwnerFormCenter) {
        TCustomForm* center =
            pos == poMainFormCenter ? Application->MainForm() : dynamic_cast<TCustomForm*>(Owner());
        if (center && center != this && center->Visible())
            area = center->BoundsRect();
        else
            pos = poScreenCenter;
    }
    // For example, a 400x300 form centred on a 1920x1080 screen lands at 760,390.
    if (pos == poScreenCenter || pos == poDesktopCenter || pos == poMainFormCenter ||
        pos == poOwnerFormCenter)
        SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2,
                  Width(), Height());
}

void TCustomForm::CMShowingChanged(TMessage& Message) {
    // OnShow and OnHide, and the activation that follows them (OnActivate
    // and OnDeactivate, which the window system tells its own way), answer
    // to the application, not to whoever showed or hid the form: the form's
    // window is on screen exactly while it is showing. Any of them may free
    // the form.
    if (Showing()) {
        // fsShowing is held only while OnShow runs.
        FFormState << fsShowing;
        if (!Outlives([&] { Application->HandleExceptionsOf([&] { DoShow(); }); })) return;
        FFormState >> fsShowing;
        // Placement comes after OnShow, so a size set in the handler is centred.
        PlaceOnScreen();
        TWindowAccess::ShowSurface(this, true);
        // A form that Screen marks disabled is shown without being activated.
        if (!Screen->IsFormDisabled(this)) Application->HandleExceptionsOf([&] { ActivateForm(this); });
    } else {
        if (!Outlives([&] { Application->HandleExceptionsOf([&] { DoHide(); }); })) return;
        TWindowAccess::ShowSurface(this, false);
        // Hiding the active form passes activation to the form Screen picks next, which may be
        // null.
        if (gActiveForm == this)
            Application->HandleExceptionsOf([&] { ActivateForm(Screen->NextActiveForm(this)); });
    }
}

TModalResult TCustomForm::ShowModal() {
    // A modal form must start hidden, enabled and not already modal.
    if (Visible() || !Enabled() || FFormState.Contains(fsModal))
        throw EInvalidOperation("Cannot make a visible window modal");
    // Mouse capture held by another control is released before the modal loop starts.
    if (GetCaptureControl()) SetCaptureControl(nullptr);
    // Held weakly, so reactivating it after the loop is skipped if it was freed meanwhile.
    const TWeak<TCustomForm> before = ActiveCustomForm();
    // Every other form takes no input while this one is up.
    const std::vector<TWeak<TCustomForm>> disabled = Screen->DisableOtherForms(this);
    FFormState << fsModal;
    // mrNone means keep looping; any other value, set by a handler or by Close, ends the loop.
    FModalResult = mrNone;
    // Any handler on the way, the form's own OnShow included, may free the
    // form: the loop ends there, as cancelled.
    const TWeak<TCustomForm> self = this;
    TModalResult result = mrCancel;
    {
        // Runs on every exit from this block, exceptions included. Other forms are re-enabled even
        // if this form is gone, but only a live form drops fsModal and hides.
        TScopeExit endModal([&] {
            Screen->EnableForms(disabled);
            if (!self.Get()) return;
            FFormState >> fsModal;
            Hide();
        });
        // The && chain stops at the first step that frees the form.
        bool lives = Outlives([&] { Show(); }) && Outlives([&] { ActivateForm(this); });
        if (lives && gModalHook) lives = Outlives([&] { gModalHook(this); });
        while (lives) {
            // Messages are pumped only while no result is set, so a result set during Show or the
            // hook skips waiting.
            if (FModalResult == mrNone && !Outlives([&] { Application->HandleMessage(); })) break;
            // Application termination forces mrCancel, which ends the loop without asking
            // CloseModal.
            if (Application->Terminated())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone && !Outlives([&] { CloseModal(); }))
                break;
            // CloseModal resets the result to mrNone when the close is refused, so the loop keeps
            // pumping.
            if (FModalResult != mrNone) {
                result = FModalResult;
                break;
            }
        }
    }
    // The previously active form is reactivated only if it still exists, is another form and is
    // visible.
    TCustomForm* back = before.Get();
    if (back && back != this && back->Visible()) ActivateForm(back);
    return result;
}

void TCustomForm::CloseModal() {
    // OnCloseQuery and OnClose may free the form.
    bool allowed = false;
    if (!Outlives([&] { allowed = CloseQuery(); })) return;
    // caHide is the action offered to OnClose. A refused query makes the action caNone without
    // calling OnClose.
    TCloseAction action = allowed ? caHide : caNone;
    if (allowed && !Outlives([&] { DoClose(action); })) return;
    // caNone cancels the result so the modal loop continues, and caFree releases the form while
    // the loop still returns the result. Other actions leave the result alone, and the endModal
    // guard in ShowModal hides the form.
    switch (action) {
    case caNone:
        FModalResult = mrNone;
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::Close() {
    // A modal form is closed by its loop: mrCancel makes ShowModal run CloseModal.
    if (FFormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    // OnCloseQuery and OnClose may free the form.
    bool allowed = false;
    if (!Outlives([&] { allowed = CloseQuery(); }) || !allowed) return;
    TCloseAction action = caHide;
    if (!Outlives([&] { DoClose(action); }) || action == caNone) return;
    // Closing the main form ends the application, whatever action other than caNone OnClose chose.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

bool TCustomForm::CloseQuery() {
    // Closing is allowed unless the handler clears the flag.
    bool canClose = true;
    // From a copy: the handler may free the form.
    if (TCloseQueryEvent handler = OnCloseQuery) handler(this, canClose);
    return canClose;
}

void TCustomForm::Release() {
    Application->ReleaseObject(this);
}

// The handlers below run from a copy: each may free the form.
void TCustomForm::DoCreate() {
    if (TNotifyEvent handler = OnCreate) handler(this);
}
void TCustomForm::DoDestroy() {
    if (TNotifyEvent handler = OnDestroy) handler(this);
}
void TCustomForm::DoShow() {
    if (TNotifyEvent handler = OnShow) handler(this);
}
void TCustomForm::DoHide() {
    if (TNotifyEvent handler = OnHide) handler(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
    if (TCloseEvent handler = OnClose) handler(this, Action);
}
void TCustomForm::Activate() {
    if (TNotifyEvent handler = OnActivate) handler(this);
}
void TCustomForm::Deactivate() {
    if (TNotifyEvent handler = OnDeactivate) handler(this);
}

// ================================================================ focus

void TCustomForm::SetActive(bool Value) {
    // Repeating the current state does nothing, so OnActivate and OnDeactivate fire only on a
    // change.
    if (Value == FActive) return;
    FActive = Value;
    if (Value) {
        // With no active control, the form takes the first control FindNextControl yields from the
        // start.
        if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
        if (!Outlives([&] { Activate(); })) return;
        // Focus moves only after OnActivate, and not at all if the form was freed.
        SetWindowFocus();
    } else {
        Deactivate();
    }
}

void TCustomForm::SetWindowFocus() {
    TWinControl* target = FActiveControl ? FActiveControl : this;
    if (FocusedWindow() == target) {
        // Focus came back to the same window: only the form needs telling.
        SetFocusedControl(target);
        return;
    }
    FocusWindow(target);
}

bool TCustomForm::CanFocus() const {
    // Only the form's own flags are checked.
    return Visible() && Enabled();
}

void TCustomForm::SetFocus() {
    // An active form is left as it is.
    if (!FActive) {
        if (!Visible() || !Enabled()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
        // The activation's handlers may free the form.
        if (!Outlives([&] { ActivateForm(this); })) return;
        SetWindowFocus();
    }
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    // The control must lie inside this form and must not be the form itself. Focusability is
    // checked only outside loading.
    if (Control &&
        (Control == this || GetParentForm(Control) != this || (!HasState(csLoading) && !Control->CanFocus())))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    // During loading, or while the form is inactive, the choice is only stored; SetActive applies
    // it later.
    if (!HasState(csLoading) && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    // Read before SetActiveControl, which already moves focus when the form is active.
    const bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    // When Control is being removed, the focus chain is cut back to its parent, so FFocusedControl
    // does not point into the removed subtree.
    if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->Parent();
    if (Control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    // Counts rounds. A nested call started by a handler bumps the count, and send sees that and
    // abandons this older round.
    ++FFocusCount;
    FActiveControl = Control != this ? Control : nullptr;
    // A handler on the way (OnActiveControlChange, OnExit, OnEnter) that
    // frees the form or Control, or moves the focus elsewhere, ends this
    // round.
    if (!Outlives([&] { Screen->SetActiveControlState(Control, this); }, Control)) return false;
    // csFocusing blocks re-entry for the same control while its exit and enter messages are out.
    if (Control->FControlState.Contains(csFocusing)) return false;
    Control->FControlState << csFocusing;
    // The flag is cleared only after a weak check, because a handler may free Control.
    TScopeExit focused([Control, focusing = TWeak<TWinControl>(Control)] {
        if (focusing.Get()) Control->FControlState >> csFocusing;
    });
    auto send = [this, Control](TWinControl* W, Cardinal Msg) {
        const Integer count = FFocusCount;
        return Outlives([&] { W->Perform(Msg); }, Control) && FFocusCount == count;
    };
    if (!FFocusedControl) FFocusedControl = this;
    if (FFocusedControl == Control) return true;
    // Walks up from the old focus, sending CM_EXIT to each control that does not contain the new
    // one. FFocusedControl is advanced before each message, so handlers see the updated chain.
    while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
        TWinControl* leaving = FFocusedControl;
        FFocusedControl = FFocusedControl->Parent();
        if (!send(leaving, CM_EXIT)) return false;
    }
    // Then walks down: each step finds the child of the current focus that leads to Control and
    // sends it CM_ENTER. For example, moving from Panel1.Edit1 to Panel2.Edit2 exits Edit1 and
    // Panel1, then enters Panel2 and Edit2.
    while (FFocusedControl != Control) {
        TWinControl* entering = Control;
        while (entering->Parent() != FFocusedControl)
            entering = entering->Parent();
        FFocusedControl = entering;
        if (!send(entering, CM_ENTER)) return false;
    }
    // Reached only when the round got to Control without interruption.
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    return true;
}

void TCustomForm::CMDialogKey(TMessage& Message) {
    // Alt combinations skip navigation and go straight to the base class.
    const bool alt = KeyDataToShiftState(Message.LParam).Contains(ssAlt) || GetKeyState(VK_MENU) < 0;
    if (!alt) {
        switch (Message.WParam) {
        case VK_TAB:
            // Tab without Ctrl moves through the tab order, forwards unless Shift is down;
            // Ctrl+Tab falls through to the base class.
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // Arrow keys move among the siblings in the active control's parent, with right and
            // down going forward. Result is set only when such a parent exists, and the base class
            // is not called either way.
            if (FActiveControl && FActiveControl->Parent()) {
                FActiveControl->Parent()->SelectNext(
                    FActiveControl, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
                Message.Result = 1;
            }
            return;
        default:
            break;
        }
    }
    TWinControl::Dispatch(Message);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    // Only removals matter: each reference to the departing component is cleared, and dropping the
    // menu also resizes the form.
    if (Operation != opRemove) return;
    if (AComponent == FActiveControl) FActiveControl = nullptr;
    if (AComponent == FFocusedControl) FFocusedControl = nullptr;
    if (AComponent == FMenu) SetMenu(nullptr);
    ClearFieldsReferring(this, AComponent);
}

namespace {
// Offers Action to every visible control inside Container until one takes it.
bool ExecuteInControls(TWinControl* Container, TBasicAction* Action) {
    // Searches depth-first in child order; a hidden control is skipped together with everything
    // inside it.
    for (Integer i = 0; i < Container->ControlCount(); ++i) {
        TControl* c = Container->Controls(i);
        if (!c->Visible()) continue;
        if (c->ExecuteAction(Action)) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && ExecuteInControls(w, Action)) return true;
    }
    return false;
}
} // namespace

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ACTIONEXECUTE: {
        // The focused control first, then the form, then its controls.
        auto* action = reinterpret_cast<TBasicAction*>(Message.LParam);
        Message.Result = action && ((FActiveControl && FActiveControl->ExecuteAction(action)) ||
                                    ExecuteAction(action) || ExecuteInControls(this, action))
                             ? 1
                             : 0;
        break;
    }
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        break;
    case CM_DIALOGKEY:
        CMDialogKey(Message);
        break;
    // The window's close request goes through Close, so OnCloseQuery can refuse it.
    case WM_CLOSE:
        Close();
        break;
    case WM_SYSCOMMAND:
        WMSysCommand(Message);
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}

// ================================================================ active form

TCustomForm* ActiveCustomForm() {
    return gActiveForm;
}

void ActivateForm(TCustomForm* Form) {
    // Handlers can re-enter. The global is set before the old form is deactivated, and if
    // OnDeactivate activated another form, that nested call has already done the rest.
    if (Form == gActiveForm) return;
    TCustomForm* old = gActiveForm;
    gActiveForm = Form;
    if (old) old->SetActive(false);
    if (gActiveForm != Form) return; // a handler activated another form meanwhile
    if (Form) {
        // OnActivate may free the form.
        if (!Form->Outlives([&] { Form->SetActive(true); })) return;
        // The window is raised only after OnActivate, and only if the form survived it.
        TWindowAccess::RaiseWindow(Form);
    } else if (FocusedWindow()) {
        // With no form active, window focus is cleared.
        FocusWindow(nullptr);
    }
    Screen->ActiveFormChanged();
}

TModalFormHook SetModalFormHook(TModalFormHook Hook) {
    // Returns the previous hook so a caller can restore it.
    TModalFormHook old = std::move(gModalHook);
    gModalHook = std::move(Hook);
    return old;
}

// ================================================================ published

const TClassInfo& TCustomForm::ClassInfo() {
    // The static local registers the class on the first call and reuses it afterwards.
    static const TClassInfo& info =
        TClassBuilder<TCustomForm>("TCustomForm", &TWinControl::ClassInfo()).Register();
    return info;
}

const TClassInfo& TForm::ClassInfo() {
    static const TClassInfo& info = []() -> const TClassInfo& {
        RegisterControlTypes();
        // Registers the border icon set type with its four element names, so BorderIcons can be
        // streamed.
        const TTypeInfo* borderIcons = MakeSetType(
            "TBorderIcons", RegisterEnumType<TBorderIcon>(
                                "TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"}));
        // Stored by the form designer; this program keeps its scale at 96 pixels per inch.
        auto keep = [](const TForm*) { return Integer(0); };
        // keep always writes 0 and drop ignores what is read, so these stored values are accepted
        // and have no effect.
        auto drop = [](TForm*, Integer) {};
        TClassBuilder<TForm> b("TForm", &TCustomForm::ClassInfo());
        b.Property("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl)
            .Property("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons, borderIcons)
            .Property("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle)
            .Default(bsSizeable)
            .Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
            .Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
            .Property("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview)
            .Property("Menu", &TForm::Menu, &TForm::SetMenu)
            .Property("Position", &TForm::Position, &TForm::SetPosition)
            .Default(poDesigned)
            .Property("WindowState", &TForm::WindowState, &TForm::SetWindowState)
            .Default(wsNormal)
            .Property("PixelsPerInch", keep, drop)
            .Property("TextHeight", keep, drop)
            .Property(
                "OldCreateOrder", [](const TForm*) { return false; }, [](TForm*, bool) {})
            .Property(
                "Scaled", [](const TForm*) { return true; }, [](TForm*, bool) {})
            .Event("OnActivate", &TForm::OnActivate)
            .Event("OnClose", &TForm::OnClose)
            .Event("OnCloseQuery", &TForm::OnCloseQuery)
            .Event("OnCreate", &TForm::OnCreate)
            .Event("OnDeactivate", &TForm::OnDeactivate)
            .Event("OnDestroy", &TForm::OnDestroy)
            .Event("OnHide", &TForm::OnHide)
            .Event("OnPaint", &TForm::OnPaint)
            .Event("OnShow", &TForm::OnShow);
        // BiDiMode: the controls that follow their parent (ParentBiDiMode)
        // read as the form does.
        PublishControlProperties(b, {"Align", "BiDiMode", "Caption", "Color", "Constraints", "Enabled", "Font",
                                     "ParentFont", "ShowHint", "Visible", "OnClick", "OnDblClick",
                                     "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnResize",
                                     "OnKeyDown", "OnKeyPress", "OnKeyUp"});
        // A form is made hidden, in the button face colour, with its own font.
        b.Qualify("Color").Default(clBtnFace).Qualify("ParentFont").Default(false).Qualify("Visible").Default(false);
        // Registered once, together with the published base-control properties and their adjusted
        // defaults.
        return b.Register();
    }();
    return info;
}
