/*
 * Implements the runtime's ownership and container core. Components own and free their children
 * and tell linked components when they go. Collection items register with their collection as they
 * are built and leave it as they are freed. A pointer list reports each non-nil item added or
 * dropped through Notify, and string lists can carry an object per line. Assign hands the copy to
 * the source's AssignTo, so a copy works only where one side overrides it. TStrings builds its
 * text, name=value and comma-text operations on a few primitives that TStringList supplies, and a
 * component's teardown runs only once, in BeforeDestruction or else in the destructor, as
 * FTornDown records.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/Guards.h"

#include <algorithm>

// ================================================================ TPersistent

void TPersistent::Assign(TPersistent* Source) {
    // The source decides how to copy itself into this object; a nil source raises EConvertError
    // instead.
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
    // Reached when neither class knows the conversion, so the copy fails with EConvertError naming
    // both classes.
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

// ================================================================ TComponent

namespace {
// True only for a non-empty name that starts with a letter or underscore and goes on with letters,
// digits or underscores: "_a1" passes, while "1a" and "a-b" fail.
bool IsValidIdent(const String& S) {
    if (S.empty()) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(S[0])) return false;
    for (char c : S)
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}
} // namespace

TComponent::TComponent(TComponent* AOwner) {
    // InsertComponent checks the name against the owner's children and sends opInsert, so a name
    // clash throws before construction completes.
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Normally everything below already ran in BeforeDestruction (Free), while
    // the object was whole; this covers a component deleted directly.
    if (!FTornDown) {
        FComponentState |= csDestroying;
        // Here the link is dropped on both sides before the partner hears of it: pop_back clears
        // this side and RemoveNotification clears the partner's back-link.
        while (!FFreeNotifies.empty()) {
            TComponent* other = FFreeNotifies.back();
            FFreeNotifies.pop_back();
            other->RemoveNotification(this);
            other->Notification(this, opRemove);
        }
        DestroyComponents();
        if (FOwner) FOwner->RemoveComponent(this);
    }
}

void TComponent::BeforeDestruction() {
    // Runs once: after it FTornDown makes both a second call and the destructor skip the teardown.
    if (FTornDown) return;
    // Marks the whole owned tree as destroying before any handler runs, so handlers can see that
    // these components are going.
    Destroying();
    // Tell everyone that asked for a free notification.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        other->Notification(this, opRemove);
        // Notification removes the link; make sure of it even when an
        // override did not call the inherited one.
        RemoveFreeNotification(other);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
    FTornDown = true;
}

void TComponent::Destroying() {
    // The early return stops a second walk down a tree already marked, since DestroyComponents
    // calls this again.
    if (FComponentState & csDestroying) return;
    FComponentState |= csDestroying;
    for (TComponent* c : FComponents) c->Destroying();
}

TComponent* TComponent::Components(Integer Index) const {
    // Valid indices are 0 to ComponentCount()-1; anything else raises EListError.
    if (Index < 0 || Index >= ComponentCount())
        throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FComponents[static_cast<size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
    // -1 both when there is no owner and when the owner's list lacks this component.
    if (!FOwner) return -1;
    auto& v = FOwner->FComponents;
    auto it = std::find(v.begin(), v.end(), this);
    return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
    // An empty name never matches, so unnamed children can't be found; the search is
    // case-insensitive and covers direct children only.
    if (AName.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, AName)) return c;
    return nullptr;
}

void TComponent::SetName(const String& NewName) {
    if (FName == NewName) return;
    // An empty name is allowed and clears the name; a non-empty one must be an identifier.
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    // Without an owner the base ValidateRename gets a null component and checks nothing; FName
    // changes only after every check passes, so a throw keeps the old name.
    if (FOwner)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    // Checks only a real change: renaming "Button1" to "button1" passes without a lookup, since
    // SameText finds them equal.
    if (AComponent && !SameText(CurName, NewName) && !NewName.empty()) {
        TComponent* found = FindComponent(NewName);
        if (found && found != AComponent) throw EComponentError("A component named " + NewName + " already exists");
    }
}

void TComponent::Insert(TComponent* AComponent) {
    // Insert and Remove change just the list and the owner link, with no notifications;
    // InsertComponent and RemoveComponent add those.
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end()) FComponents.erase(it);
    // The owner link is cleared even when the component was not in the list.
    AComponent->FOwner = nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
    // Moves the component from its old owner first; the empty current name then makes any
    // non-empty name be checked against this owner's children.
    if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
    ValidateRename(AComponent, String(), AComponent->FName);
    Insert(AComponent);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    // Notified before removal, so handlers still find the component among the owner's children.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::DestroyComponents() {
    Destroying();
    // Children go from last to first, each detached from this owner before its Free, so its own
    // teardown does not remove it a second time.
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // A component that some sibling asked to hear of its freeing leaves
        // with a notification to all of them; the others leave quietly.
        if (instance->FComponentState & csFreeNotification)
            RemoveComponent(instance);
        else
            Remove(instance);
        // One whose Free is under way (a handler run by it freed this
        // owner) is let go: that Free deletes it.
        instance->Free();
    }
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    // On removal any free-notification link with the departing component is dropped first, then
    // the notice goes on to every owned child.
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Walk down, tolerating components that leave the list meanwhile.
    Integer i = ComponentCount() - 1;
    while (i >= 0) {
        FComponents[static_cast<size_t>(i)]->Notification(AComponent, Operation);
        --i;
        // If a handler removed several children, i is pulled back: with 5 children and i at 4,
        // removing 3 leaves 2, so i drops from 3 to 1.
        if (i >= ComponentCount()) i = ComponentCount() - 1;
    }
}

void TComponent::FreeNotification(TComponent* AComponent) {
    // Linking to nil or to oneself is ignored.
    if (!AComponent || AComponent == this) return;
    FComponentState |= csFreeNotification;
    // Siblings under the same owner are not linked, since the owner's Notification already reaches
    // them; they only get csFreeNotification set.
    if (FOwner == nullptr || AComponent->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
            FFreeNotifies.push_back(AComponent);
            // The link is mutual: the partner links back, and its recursive call stops at the find
            // check here, so the recursion goes just one round.
            AComponent->FreeNotification(this);
        }
    }
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    // Drops only this side of a link; RemoveFreeNotification drops both.
    auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::SetLoadingState(bool Loading) {
    // csLoading and csReading are set and cleared together; Loaded later clears csLoading alone.
    SetComponentStateFlag(csLoading, Loading);
    SetComponentStateFlag(csReading, Loading);
}

void TComponent::SetComponentStateFlag(TComponentStateFlag f, bool on) {
    if (on)
        FComponentState |= f;
    else
        FComponentState &= ~static_cast<unsigned>(f);
}

void TComponent::Loaded() { FComponentState &= ~static_cast<unsigned>(csLoading); }

// ================================================================ TCollection

TCollectionItem::TCollectionItem(TCollection* ACollection) {
    // An item given a collection joins it at once; the destructor leaves it, so freeing an item
    // removes it.
    if (ACollection) ACollection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    if (FCollection) FCollection->RemoveItem(this);
}

Integer TCollectionItem::Index() const {
    // -1 for an item without a collection.
    if (!FCollection) return -1;
    auto& v = FCollection->FItems;
    return static_cast<Integer>(std::find(v.begin(), v.end(), this) - v.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
    Integer cur = Index();
    if (cur < 0 || Value == cur) return;
    auto& v = FCollection->FItems;
    // The target is clamped: with 3 items, moving item 0 to 10 becomes 2, so the item is erased,
    // reinserted at 2 and ends up last.
    Value = std::clamp<Integer>(Value, 0, static_cast<Integer>(v.size()) - 1);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + Value, this);
    // Reported as a change of all items, since every later index shifted.
    Changed(true);
}

void TCollectionItem::Changed(bool AllItems) {
    if (FCollection) FCollection->Changed(AllItems ? nullptr : this);
}

TCollection::TCollection(TItemFactory ItemFactory) : FItemFactory(std::move(ItemFactory)) {}

TCollection::~TCollection() {
    FUpdateCount = 1; // no change notices while the items go
    Clear();
}

TCollectionItem* TCollection::Items(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
    return FItems[static_cast<size_t>(Index)];
}

TCollectionItem* TCollection::Add() {
    // Without a factory, Add can't build an item and raises EInvalidOperation.
    if (!FItemFactory) throw EInvalidOperation("The collection has no item class");
    TCollectionItem* item = FItemFactory(this);
    // Covers a factory whose item did not insert itself into this collection.
    if (item->FCollection != this) InsertItem(item);
    return item;
}

// The item's destructor calls RemoveItem, so freeing is the whole deletion.
void TCollection::Delete(Integer Index) { Items(Index)->Free(); }

void TCollection::Clear() {
    if (FItems.empty()) return;
    // The lock is held across the loop, so the per-item change notices are held back while
    // RemoveItem runs for each one.
    TUpdateLock update(this);
    while (!FItems.empty()) FItems.back()->Free();
}

void TCollection::EndUpdate() {
    // Unmatched calls at zero are ignored; the last matching call reports one change of all items.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed(nullptr);
}

void TCollection::Assign(TPersistent* Source) {
    // Anything other than a collection goes to the source's AssignTo through TPersistent::Assign.
    auto* src = dynamic_cast<TCollection*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    TUpdateLock update(this);
    Clear();
    // One new item per source item, each filled by its own Assign, so the item types set what is
    // copied.
    for (TCollectionItem* item : src->FItems) Add()->Assign(item);
}

void TCollection::InsertItem(TCollectionItem* Item) {
    FItems.push_back(Item);
    Item->FCollection = this;
    Changed(nullptr);
}

void TCollection::RemoveItem(TCollectionItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end()) FItems.erase(it);
    Item->FCollection = nullptr;
    Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* Item) {
    // A null item means the whole collection; no Update runs while FUpdateCount is above zero.
    if (FUpdateCount == 0) Update(Item);
}

// ================================================================ TList

void TList::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
}

// Nil entries are stored too, but Notify hears only of non-nil ones; the result is the new item's
// index.
Integer TList::Add(void* Item) {
    FItems.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(Integer Index, void* Item) {
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
    FItems.insert(FItems.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
    CheckIndex(Index);
    void* item = FItems[static_cast<size_t>(Index)];
    FItems.erase(FItems.begin() + Index);
    if (item) Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item) {
    // Only the first match goes; the result is its former index, or -1.
    Integer i = IndexOf(Item);
    if (i >= 0) Delete(i);
    return i;
}

// Taken out with lnExtracted rather than lnDeleted, so an owning TObjectList hands the object back
// instead of freeing it; nullptr when absent.
void* TList::Extract(void* Item) {
    Integer i = IndexOf(Item);
    if (i < 0) return nullptr;
    FItems.erase(FItems.begin() + i);
    Notify(Item, lnExtracted);
    return Item;
}

Integer TList::IndexOf(void* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

void TList::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[static_cast<size_t>(Index1)], FItems[static_cast<size_t>(Index2)]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
    // Both indices must be valid before the move: [A,B,C,D] with Move(0,2) erases A to give
    // [B,C,D], then inserts at 2 to give [B,C,A,D].
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    void* item = FItems[static_cast<size_t>(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Clear() {
    while (!FItems.empty()) Delete(Count() - 1);
    FItems.shrink_to_fit();
}

void* TList::First() const { return Get(0); }
void* TList::Last() const { return Get(Count() - 1); }

void* TList::Get(Integer Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)];
}

void TList::Put(Integer Index, void* Item) {
    CheckIndex(Index);
    void* old = FItems[static_cast<size_t>(Index)];
    // Storing the same pointer again sends nothing; otherwise the old item's lnDeleted comes
    // before the new one's lnAdded.
    if (old == Item) return;
    FItems[static_cast<size_t>(Index)] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

void TList::Pack() {
    // Walks back to front so each erase shifts only entries already visited; nil entries send no
    // notices.
    for (Integer i = Count() - 1; i >= 0; --i)
        if (!FItems[static_cast<size_t>(i)]) FItems.erase(FItems.begin() + i);
}

void TList::Sort(const std::function<int(void*, void*)>& Compare) {
    // Stable, so items that compare equal keep their order; a negative Compare puts a first.
    std::stable_sort(FItems.begin(), FItems.end(), [&](void* a, void* b) { return Compare(a, b) < 0; });
}

void TObjectList::Notify(void* Ptr, TListNotification Action) {
    // Only lnDeleted frees, and only when FOwnsObjects is set; lnExtracted and lnAdded leave the
    // object alone.
    if (FOwnsObjects && Action == lnDeleted) static_cast<TObject*>(Ptr)->Free();
}

// ================================================================ TStrings

void TStrings::Error(const String& Msg, Integer Data) const { throw EStringListError(Format(Msg, {Data})); }

void TStrings::Put(Integer Index, const String& S) {
    // The default replacement is a delete and a reinsert that keeps the line's object.
    TObject* obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
}

Integer TStrings::Add(const String& S) {
    Integer result = Count();
    Insert(result, S);
    return result;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
    Integer result = Add(S);
    PutObject(result, AObject);
    return result;
}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

void TStrings::AddStrings(const TStrings* Strings) {
    // Object pointers are shared with the source, not copied.
    TUpdateLock update(this);
    for (Integer i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
}

void TStrings::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    TUpdateLock update(this);
    String s = Get(CurIndex);
    TObject* obj = GetObject(CurIndex);
    // NewIndex applies to the list after the deletion.
    Delete(CurIndex);
    InsertObject(NewIndex, s, obj);
}

void TStrings::Exchange(Integer Index1, Integer Index2) {
    TUpdateLock update(this);
    String s1 = Get(Index1), s2 = Get(Index2);
    TObject* o1 = GetObject(Index1);
    TObject* o2 = GetObject(Index2);
    Put(Index1, s2);
    PutObject(Index1, o2);
    Put(Index2, s1);
    PutObject(Index2, o1);
}

Integer TStrings::IndexOf(const String& S) const {
    // Uses CompareStrings, so descendants set the comparison rule (TStringList follows
    // CaseSensitive).
    for (Integer i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), S) == 0) return i;
    return -1;
}

Integer TStrings::IndexOfName(const String& Name) const {
    for (Integer i = 0; i < Count(); ++i) {
        String s = Get(i);
        // The name ends at the first '=': "a=b=c" has the name "a".
        auto p = s.find('=');
        if (p != String::npos && CompareStrings(s.substr(0, p), Name) == 0) return i;
    }
    return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
    for (Integer i = 0; i < Count(); ++i)
        if (GetObject(i) == AObject) return i;
    return -1;
}

String TStrings::Names(Integer Index) const {
    String s = Get(Index);
    auto p = s.find('=');
    // A line without '=' has an empty name.
    return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::ValueFromIndex(Integer Index) const {
    String s = Get(Index);
    auto p = s.find('=');
    // The value is everything after the first '=': "a=b=c" gives "b=c".
    return p == String::npos ? String() : s.substr(p + 1);
}

String TStrings::Values(const String& Name) const {
    Integer i = IndexOfName(Name);
    return i < 0 ? String() : ValueFromIndex(i);
}

void TStrings::SetValue(const String& Name, const String& Value) {
    Integer i = IndexOfName(Name);
    // An empty value removes the pair; otherwise the first match is replaced or a new "Name=Value"
    // line is added at the end.
    if (!Value.empty()) {
        if (i < 0) i = Add(String());
        Put(i, Name + "=" + Value);
    } else if (i >= 0) {
        Delete(i);
    }
}

String TStrings::Text() const {
    String r;
    for (Integer i = 0; i < Count(); ++i) {
        r += Get(i);
        // Every line gets a break, the last one included; an empty list gives an empty string.
        r += sLineBreak;
    }
    return r;
}

void TStrings::SetText(const String& Value) {
    TUpdateLock update(this);
    Clear();
    size_t i = 0, n = Value.size();
    while (i < n) {
        size_t start = i;
        while (i < n && Value[i] != '\r' && Value[i] != '\n') ++i;
        Add(Value.substr(start, i - start));
        if (i < n && Value[i] == '\r') ++i;
        if (i < n && Value[i] == '\n') ++i;
    }
}

String TStrings::CommaText() const {
    String r;
    for (Integer i = 0; i < Count(); ++i) {
        String s = Get(i);
        // Quoting marks items with blanks, commas or quotes, and an empty item in a list of more
        // than one, which would otherwise vanish on reading back.
        bool quote = s.empty() && Count() > 1;
        for (char c : s)
            if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') quote = true;
        if (i) r += ',';
        if (quote) {
            r += '"';
            for (char c : s) {
                r += c;
                // Quotes inside are doubled: the line 'say "hi"' is written as "say ""hi""".
                if (c == '"') r += '"';
            }
            r += '"';
        } else {
            r += s;
        }
    }
    return r;
}

// Reverses CommaText: ' a, "b ""c""" ,' gives "a", 'b "c"' and "", and an unquoted "a b" splits
// into two items because a blank ends one.
void TStrings::SetCommaText(const String& Value) {
    TUpdateLock update(this);
    Clear();
    size_t i = 0, n = Value.size();
    auto skipBlanks = [&] {
        while (i < n && static_cast<unsigned char>(Value[i]) <= ' ') ++i;
    };
    skipBlanks();
    while (i < n) {
        String item;
        if (Value[i] == '"') {
            ++i;
            while (i < n) {
                if (Value[i] == '"') {
                    if (i + 1 < n && Value[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Value[i++];
            }
        } else {
            while (i < n && static_cast<unsigned char>(Value[i]) > ' ' && Value[i] != ',') item += Value[i++];
        }
        Add(item);
        skipBlanks();
        if (i < n && Value[i] == ',') {
            ++i;
            skipBlanks();
            // A comma with nothing after it still stands for a final empty item.
            if (i >= n) Add(String());
        }
    }
}

void TStrings::LoadFromFile(const String& FileName) { SetText(ReadFileText(FileName)); }

void TStrings::SaveToFile(const String& FileName) const { WriteFileText(FileName, Text()); }

void TStrings::BeginUpdate() {
    // Only the outermost BeginUpdate and the matching last EndUpdate reach SetUpdateState;
    // unmatched EndUpdate calls are ignored.
    if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(TPersistent* Source) {
    // Any other source goes through TPersistent::Assign to the source's AssignTo.
    if (auto* src = dynamic_cast<TStrings*>(Source)) {
        TUpdateLock update(this);
        Clear();
        AddStrings(src);
        return;
    }
    TPersistent::Assign(Source);
}

bool TStrings::Equals(const TStrings* Strings) const {
    if (Count() != Strings->Count()) return false;
    for (Integer i = 0; i < Count(); ++i)
        if (Get(i) != Strings->Get(i)) return false;
    return true;
}

// ================================================================ TStringList

TStringList::~TStringList() {
    // Handlers are cleared first, so freeing owned objects fires no change events.
    OnChange = nullptr;
    OnChanging = nullptr;
    if (FOwnsObjects)
        for (auto& item : FList)
            if (item.FObject) item.FObject->Free();
}

void TStringList::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
}

String TStringList::Get(Integer Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

void TStringList::Put(Integer Index, const String& S) {
    // Changing a string in place could break the sort order.
    if (FSorted) Error("Operation not allowed on sorted list", 0);
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FString = S;
    Changed();
}

TObject* TStringList::GetObject(Integer Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FObject = AObject;
    Changed();
}

Integer TStringList::Add(const String& S) {
    Integer index;
    if (!FSorted) {
        index = Count();
    } else if (Find(S, index)) {
        switch (FDuplicates) {
        case dupIgnore:
            return index;
        case dupError:
            Error("String list does not allow duplicates", 0);
        case dupAccept:
            break;
        }
    }
    InsertItem(index, S, nullptr);
    return index;
}

void TStringList::Insert(Integer Index, const String& S) {
    if (FSorted) Error("Operation not allowed on sorted list", 0);
    // Index may equal Count, which appends.
    if (Index < 0 || Index > Count()) Error("List index out of bounds (%d)", Index);
    InsertItem(Index, S, nullptr);
}

void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

void TStringList::Delete(Integer Index) {
    CheckIndex(Index);
    Changing();
    TObject* obj = FList[static_cast<size_t>(Index)].FObject;
    FList.erase(FList.begin() + Index);
    // An owned object is freed after its entry leaves the list and before OnChange runs.
    if (FOwnsObjects && obj) obj->Free();
    Changed();
}

void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    std::vector<TStringItem> old;
    // Swapped out first, so the list is already empty while owned objects are freed; the whole
    // clear fires a single Changing and Changed pair.
    old.swap(FList);
    if (FOwnsObjects)
        for (auto& item : old)
            if (item.FObject) item.FObject->Free();
    Changed();
}

Integer TStringList::IndexOf(const String& S) const {
    // Binary search only when sorted; otherwise a linear scan.
    if (!FSorted) return TStrings::IndexOf(S);
    Integer index;
    return Find(S, index) ? index : -1;
}

// Binary search that needs the list sorted by CompareStrings; Index ends at the match or the
// insertion point: in ["a","b","d"], "c" moves lo to 2, then "d" moves hi to 1, so Index is 2 and
// the result is false.
bool TStringList::Find(const String& S, Integer& Index) const {
    bool found = false;
    Integer lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        Integer mid = (lo + hi) / 2;
        int c = CompareStrings(FList[static_cast<size_t>(mid)].FString, S);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                // Except under dupAccept the first match found ends the search; dupAccept keeps
                // going left to the first equal string.
                if (FDuplicates != dupAccept) lo = mid;
            }
        }
    }
    Index = lo;
    return found;
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, Integer a, Integer b) {
        return list->CompareStrings(list->FList[static_cast<size_t>(a)].FString,
                                    list->FList[static_cast<size_t>(b)].FString);
    });
}

void TStringList::CustomSort(const std::function<int(TStringList*, Integer, Integer)>& Compare) {
    // Fewer than two items need no sorting and fire no events.
    if (FList.size() < 2) return;
    Changing();
    // Sort a permutation, then apply it, so Compare sees the list by index.
    std::vector<Integer> order(FList.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<Integer>(i);
    std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) { return Compare(this, a, b) < 0; });
    std::vector<TStringItem> sorted;
    sorted.reserve(FList.size());
    for (Integer i : order) sorted.push_back(FList[static_cast<size_t>(i)]);
    FList.swap(sorted);
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // Sorted before the flag is set, so the sort runs while Put and Insert are still allowed;
    // turning sorting off keeps the current order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // The order depends on the comparison, so a sorted list is sorted again under the new rule.
    if (FSorted) Sort();
}

int TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

void TStringList::SetUpdateState(bool Updating) {
    // Starting and ending a batch map to the change events, which fire only while UpdateCount() is
    // zero.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changed() {
    // Silent while UpdateCount() is nonzero, so a batch reports its change once the last EndUpdate
    // brings the count back to zero.
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
