/*
 * Implements shared actions and the links that tie controls to them. An action keeps raw pointers
 * to its links: a link registers through SetAction, unregisters when it changes action or is
 * destroyed, and the action's destructor nulls each link's back pointer. TCustomAction setters go
 * through Announce, which tells each TActionLink the new value while the action still holds the
 * old one, then stores it and calls Change. Change runs each link's OnChange handler and then the
 * action's own OnChange. The ClassInfo functions register published events and properties with
 * their defaults once, on first call.
 */
#include "platform/gui/controls/ActnList.h"
#include "platform/gui/controls/Published.h"

#include <algorithm>

// ================================================================ TBasicAction

TBasicAction::~TBasicAction() {
    // The links outlive the action: they only forget it.
    for (TBasicActionLink* link : FClients) link->FAction = nullptr;
}

bool TBasicAction::Execute() {
    // A copy runs: the handler may free the action.
    const TNotifyEvent handler = OnExecute;
    if (!handler) return false;
    handler(this);
    return true;
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    // The linear search keeps each link in the list at most once, so registering twice does not
    // make Change tell it twice.
    if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    // std::erase removes every equal entry and does nothing for a link that was never registered.
    std::erase(FClients, Value);
}

// The loops in Change and Announce walk this copy, so links that register or unregister while
// being told cannot disturb the iteration.
std::vector<TWeak<TBasicActionLink>> TBasicAction::ClientsNow() const {
    return {FClients.begin(), FClients.end()};
}

void TBasicAction::Change() {
    // What a link's client does as it is told may free the action, a client
    // (and its link) or any other: the links go weakly, and the change ends
    // with the action.
    for (const TWeak<TBasicActionLink>& weak : ClientsNow())
        if (TBasicActionLink* link = weak.Get(); link && link->Action() == this)
            if (!Outlives([&] { link->Change(); })) return;
    // This is reached only when Outlives reported true for every link told. A link that was moved
    // to another action meanwhile fails the Action() == this test and is skipped.
    if (TNotifyEvent handler = OnChange) handler(this);
}

// ================================================================ TBasicActionLink

TBasicActionLink::~TBasicActionLink() {
    // FAction is null when the action died first, since its destructor cleared it, so the action's
    // list is touched only while it still exists.
    if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
    // Reassigning the same action leaves the list alone. Otherwise the link leaves the old list
    // before joining the new one, so through SetAction it sits in at most one action's list;
    // nullptr only detaches it.
    if (Value == FAction) return;
    if (FAction) FAction->UnRegisterChanges(this);
    FAction = Value;
    if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent*) {
    // Target is ignored, and without an action this is false without running anything.
    return FAction && FAction->Execute();
}

void TBasicActionLink::Change() {
    // The action, not the link, is passed as Sender, and it may be null.
    if (TNotifyEvent handler = OnChange) handler(FAction);
}

// ================================================================ TCustomAction

// The links hear of the new value while the action still holds the old one.
// What a client does as it is told may free the action, a client (and its
// link) or any other: the links go weakly, and the change ends with the
// action.
template <class V, class F> void TCustomAction::Announce(V& Field, const V& Value, F TellLink) {
    // An equal value returns before any link is told. For example, SetChecked(true) on an action
    // whose FChecked is already true fires nothing.
    if (Field == Value) return;
    // Only TActionLink links hear property values; plain TBasicActionLink links get just Change.
    for (const TWeak<TBasicActionLink>& weak : ClientsNow())
        if (auto* l = dynamic_cast<TActionLink*>(weak.Get()); l && l->Action() == this)
            if (!Outlives([&] { TellLink(l); })) return;
    // The field is written only after every link has been told, and not at all if the action died
    // mid-loop, because Announce returns first.
    Field = Value;
    Change();
}

// Each setter pairs its field with the link setter of the same name.
void TCustomAction::SetCaption(const String& Value) {
    Announce(FCaption, Value, [&](TActionLink* l) { l->SetCaption(Value); });
}
void TCustomAction::SetChecked(bool Value) {
    Announce(FChecked, Value, [&](TActionLink* l) { l->SetChecked(Value); });
}
void TCustomAction::SetEnabled(bool Value) {
    Announce(FEnabled, Value, [&](TActionLink* l) { l->SetEnabled(Value); });
}
void TCustomAction::SetHint(const String& Value) {
    Announce(FHint, Value, [&](TActionLink* l) { l->SetHint(Value); });
}
void TCustomAction::SetImageIndex(Integer Value) {
    Announce(FImageIndex, Value, [&](TActionLink* l) { l->SetImageIndex(Value); });
}
void TCustomAction::SetVisible(bool Value) {
    Announce(FVisible, Value, [&](TActionLink* l) { l->SetVisible(Value); });
}

// ================================================================ TActionLink

bool TActionLink::IsCaptionLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
// Each test only asks whether the action is a TCustomAction; a null FAction also gives false.
bool TActionLink::IsCheckedLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsEnabledLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsHintLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsImageIndexLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsVisibleLinked() { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }

// ================================================================ TControlActionLink

TControlActionLink::TControlActionLink(TObject* AClient) : TActionLink(AClient) {
    // Inside a constructor the call resolves to this class's version anyway.
    TControlActionLink::AssignClient(AClient);
}

void TControlActionLink::AssignClient(TObject* AClient) {
    // FClient stays null when the client is not a TControl.
    FClient = dynamic_cast<TControl*>(AClient);
}

bool TControlActionLink::IsCaptionLinked() {
    // The base test has already shown that FAction is a TCustomAction, which the static_cast
    // relies on. Example: action "Open", button "Open": linked, so a new caption "Save" reaches
    // the button; a button renamed "Close" keeps its name.
    return TActionLink::IsCaptionLinked() && FClient->Caption() == static_cast<TCustomAction*>(FAction)->Caption();
}
bool TControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && FClient->Enabled() == static_cast<TCustomAction*>(FAction)->Enabled();
}
bool TControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && FClient->Hint() == static_cast<TCustomAction*>(FAction)->Hint();
}
bool TControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && FClient->Visible() == static_cast<TCustomAction*>(FAction)->Visible();
}
// This runs from Announce before the action stores Value, so the test compares the control with
// the old value. Checked and ImageIndex have no overrides here and stay with TActionLink's empty
// setters.
void TControlActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TControlActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// ================================================================ published

const TClassInfo& TBasicAction::ClassInfo() {
    using T = TBasicAction;
    // Only OnExecute is published; OnChange is not registered.
    static const TClassInfo& info =
        TClassBuilder<T>("TBasicAction", &ComponentClassInfo()).Event("OnExecute", &T::OnExecute).Register();
    return info;
}

const TClassInfo& TCustomAction::ClassInfo() {
    using T = TCustomAction;
    // The defaults match the header's field initializers: Checked false, Enabled true, ImageIndex
    // -1 and Visible true, while Caption and Hint have none.
    static const TClassInfo& info = TClassBuilder<T>("TCustomAction", &TBasicAction::ClassInfo())
                                        .Property("Caption", &T::Caption, &T::SetCaption)
                                        .Property("Checked", &T::Checked, &T::SetChecked)
                                        .Default(false)
                                        .Property("Enabled", &T::Enabled, &T::SetEnabled)
                                        .Default(true)
                                        .Property("Hint", &T::Hint, &T::SetHint)
                                        .Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
                                        .Default(-1)
                                        .Property("Visible", &T::Visible, &T::SetVisible)
                                        .Default(true)
                                        .Register();
    return info;
}

const TClassInfo& TAction::ClassInfo() {
    static const TClassInfo& info =
        TClassBuilder<TAction>("TAction", &TCustomAction::ClassInfo()).Register();
    return info;
}
