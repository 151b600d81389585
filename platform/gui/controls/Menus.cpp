/*
 * Encodes key-and-modifier combinations as shortcut values and as text, keeps the tree of
 * TMenuItem children under each TMenu's root item, and measures and paints items in the classic
 * look unless the menu's owner-draw handlers take over. Every change to an item climbs the parent
 * chain to its menu, which tells the menu loop to lay out and paint again; a main menu also tells
 * its form when sizes may change. Freeing or removing an item or menu first makes the loop forget
 * it, so no open level keeps a pointer to it. Popup runs OnPopup and then hands the menu to the
 * loop, whose state the free functions below read.
 */
#include "platform/gui/controls/Menus.h"
#include "platform/gui/controls/MenuLoop.h"
#include "platform/gui/controls/Published.h"
#include "platform/gui/controls/SystemMetrics.h"
#include "platform/gui/gdi/FrameControl.h"
#include "platform/gui/graphics/ImgList.h"

#include <algorithm>

// ================================================================ shortcuts

namespace {

struct TKeyName {
    Word Key;
    const char* Name;
};
// The names ShortCutToText gives keys that are not letters, digits or F-keys.
constexpr TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

// Letters and digits name themselves, F1 to F24 become "F" plus their number (VK_F1 + 2 gives
// "F3"), and the rest come from the table; any other key gives an empty string, which
// ShortCutToText and TextToShortCut treat as having no name.
String KeyName(Word Key) {
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) return String(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F24) return "F" + IntToStr(Key - VK_F1 + 1);
    for (const TKeyName& k : KeyNames)
        if (k.Key == Key) return k.Name;
    return String();
}

} // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
    // The key must fit in the low byte that ShortCutToKey and ShortCutToText read back; a larger
    // code gives 0, meaning no shortcut.
    if (Key & 0xFF00) return 0;
    TShortCut s = Key;
    if (Shift.Contains(ssShift)) s |= scShift;
    if (Shift.Contains(ssCtrl)) s |= scCtrl;
    if (Shift.Contains(ssAlt)) s |= scAlt;
    return s;
}

void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift) {
    // The inverse of ShortCut: the low byte is the key, and Shift holds exactly the modifiers
    // whose flags are set.
    Key = ShortCut & 0xFF;
    Shift = {};
    if (ShortCut & scShift) Shift << ssShift;
    if (ShortCut & scCtrl) Shift << ssCtrl;
    if (ShortCut & scAlt) Shift << ssAlt;
}

String ShortCutToText(TShortCut ShortCut) {
    // A key without a name gives empty text even when modifiers are set; otherwise modifiers come
    // in the fixed order Shift, Ctrl, Alt, so Ctrl with 'S' gives "Ctrl+S".
    String name = KeyName(ShortCut & 0xFF);
    if (name.empty()) return String();
    String prefix;
    if (ShortCut & scShift) prefix += "Shift+";
    if (ShortCut & scCtrl) prefix += "Ctrl+";
    if (ShortCut & scAlt) prefix += "Alt+";
    return prefix + name;
}

TShortCut TextToShortCut(const String& Text) {
    String rest = Text;
    TShortCut mods = 0;
    // Prefixes are stripped case-insensitively and in any order until none matches;
    // "ctrl+Shift+F5" leaves "F5" with the Ctrl and Shift bits set. The size test keeps at least
    // one character for the key, so "Ctrl+" alone is compared whole as a key name.
    for (bool found = true; found;) {
        found = false;
        for (auto [name, bit] :
             {std::pair<const char*, TShortCut>{"Shift+", scShift}, {"Ctrl+", scCtrl}, {"Alt+", scAlt}}) {
            const size_t n = std::char_traits<char>::length(name);
            if (rest.size() > n && SameText(rest.substr(0, n), name)) {
                mods |= bit;
                rest = rest.substr(n);
                found = true;
            }
        }
    }
    // KeyName only maps codes to names, so every byte code is tried and the first whose name
    // matches wins; text naming no key gives 0, even with valid prefixes.
    for (Word key = 1; key < 256; ++key)
        if (String name = KeyName(key); !name.empty() && SameText(name, rest)) return mods | key;
    return 0;
}

// ================================================================ TMenuItem

// The base is made without owner and the item inserted at the end, so that
// the owner tree is told of a whole TMenuItem (the menu controller hooks
// items by their class when they are inserted).
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(nullptr) {
    // The item joins its owner only now, once it is a whole TMenuItem.
    if (AOwner) AOwner->InsertComponent(this);
}

TMenuItem::~TMenuItem() {
    // The loop forgets the item before anything else, so no open level still shows it while it is
    // being taken apart.
    TMenuLoop::Get().Forget(this);
    if (FParent) FParent->Remove(this);
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        FItems.pop_back();
        // Clearing FParent first keeps the child's destructor from calling Remove on this item,
        // whose vector the loop is already emptying.
        child->FParent = nullptr;
        child->Free();
    }
}

TMenuItem* TMenuItem::Items(Integer Index) const {
    // Out-of-range indexes throw EMenuError, whereas IndexOf answers -1 for an item it does not
    // hold.
    if (Index < 0 || Index >= Count()) throw EMenuError(Format("Menu index out of range (%d)", {Index}));
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item) {
    Insert(Count(), Item);
}

void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
    if (!Item) return;
    // An item has at most one parent; Index may equal Count, which appends.
    if (Item->FParent) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError(Format("Menu index out of range (%d)", {Index}));
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item) {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it == FItems.end()) throw EMenuError("Sub-menu is not in menu");
    // The loop forgets the item before it leaves the tree; the item is not freed and belongs to
    // the caller afterwards.
    TMenuLoop::Get().Forget(Item);
    FItems.erase(it);
    Item->FParent = nullptr;
    MenuChanged(true);
}

void TMenuItem::Delete(Integer Index) {
    Remove(Items(Index));
}

void TMenuItem::Clear() {
    // Each Free runs the child's destructor, whose Remove through FParent takes it out of FItems,
    // so the loop ends when all are gone.
    while (!FItems.empty())
        FItems.back()->Free();
}

Integer TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
    // Only a menu's root item has FMenu set (by the TMenu constructor), so an item in a tree that
    // belongs to no menu gets null.
    const TMenuItem* item = this;
    while (item->FParent)
        item = item->FParent;
    return item->FMenu;
}

bool TMenuItem::IsTopLevel() const {
    // True only for direct children of a TMainMenu's root, the bar entries; items of pop-up menus
    // are never top level.
    return FParent && FParent->FMenu && dynamic_cast<TMainMenu*>(FParent->FMenu);
}

TComponent* TMenuItem::GetParentComponent() const {
    // Direct children of a root report the menu as their parent, deeper items their parent item.
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    // The item leaves its old parent first; a Value that is neither a menu nor an item leaves it
    // without one.
    if (FParent) FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::MenuChanged(bool Rebuild) {
    // Changes to an item whose tree belongs to no menu are not reported anywhere.
    if (TMenu* menu = GetParentMenu()) menu->Changed(this, Rebuild);
}

void TMenuItem::SetCaption(const String& Value) {
    // Setters return early on an equal value; Rebuild is true where sizes may change (caption,
    // visibility, default, shortcut, image) and false where only the look changes (checked,
    // enabled, radio).
    if (Value == FCaption) return;
    FCaption = Value;
    MenuChanged(true);
}

void TMenuItem::TurnSiblingsOff() {
    // Unchecks the checked radio siblings sharing this item's group index, each reporting its own
    // change; non-radio siblings and other groups are left alone.
    if (!FParent) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex &&
            sibling->FChecked) {
            sibling->FChecked = false;
            sibling->MenuChanged(false);
        }
}

void TMenuItem::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    // Checking a radio item unchecks the others of its group; unchecking one touches no sibling.
    if (Value && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    MenuChanged(true);
}

void TMenuItem::SetDefault(bool Value) {
    if (Value == FDefault) return;
    // At most one sibling is default: the others are cleared directly, and the one rebuild below
    // covers them, as siblings share a menu.
    if (Value && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            sibling->FDefault = false;
    FDefault = Value;
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (Value == FRadioItem) return;
    FRadioItem = Value;
    if (FChecked && FRadioItem) TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetGroupIndex(Byte Value) {
    if (Value == FGroupIndex) return;
    FGroupIndex = Value;
    // Moving a checked radio item into a group unchecks that group's other checked radio items.
    if (FChecked && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetShortCut(TShortCut Value) {
    if (Value == FShortCut) return;
    FShortCut = Value;
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(Integer Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    MenuChanged(true);
}

void TMenuItem::Click() {
    // AutoCheck toggles before the handler runs, so the handler sees the new state.
    if (FAutoCheck) SetChecked(!FChecked);
    // A copy runs, so that a handler that frees its item does not run on
    // freed storage.
    if (TNotifyEvent handler = OnClick) handler(this);
}

// ---------------------------------------------------------------- classic look
//
// A drop-down item, classic:
//
//   | 18: check | caption ...      20 | shortcut | 18: arrow |
//
// selected items are filled with clHighlight and written in
// clHighlightText; disabled ones are written in clGrayText; a separator is
// an etched line (clBtnShadow over clBtnHighlight) through its middle. A
// bar entry is its caption centred, on clHighlight when selected.

namespace {

// Pixel widths of the drop-down columns drawn in the diagram above.
constexpr Integer CheckColumn = 18;
constexpr Integer ArrowColumn = 18;
constexpr Integer ShortCutGap = 20;
constexpr Integer BarPadding = 6;
// Height of a drop-down separator row; its etched line is drawn across the middle.
constexpr Integer SeparatorHeight = 9;

// Drops the '&' accelerator markers: "&File" gives "File", "A&&B" gives "A&B", and a trailing '&'
// stays.
String CaptionText(const String& Caption) {
    String s;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
        s += Caption[i];
    }
    return s;
}

// Frame-control glyphs take the DC's text colour, so it is set to Color for the call and restored
// afterwards; DFCS_TRANSPARENT keeps the filled background.
void DrawGlyph(TCanvas* Canvas, const TRect& R, UINT State, TColor Color) {
    HDC dc = Canvas->Handle();
    const COLORREF old = SetTextColor(dc, ColorToRGB(Color));
    TRect r = R;
    DrawFrameControl(dc, &r, DFC_MENU, State | DFCS_TRANSPARENT);
    SetTextColor(dc, old);
}

} // namespace

void TMenuItem::MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height) {
    const bool top = IsTopLevel();
    // Drop-down separators get a fixed size; bar entries are never drawn as separators.
    if (IsLine() && !top) {
        Width = CheckColumn + ArrowColumn;
        Height = SeparatorHeight;
    } else {
        // An empty caption is measured as "W" only for its height, and its width counts as 0.
        const TSize text = ACanvas->TextExtent(CaptionText(FCaption).empty() ? "W" : CaptionText(FCaption));
        Width = CaptionText(FCaption).empty() ? 0 : text.cx;
        Height = std::max(GetSystemMetrics(SM_CYMENU), text.cy + 4);
        if (top)
            Width += 2 * BarPadding;
        else {
            // For example a 40-pixel caption with a 35-pixel shortcut text is 18 + 18 + 40 + 20 +
            // 35 = 131 wide.
            Width += CheckColumn + ArrowColumn;
            if (FShortCut) Width += ShortCutGap + ACanvas->TextWidth(ShortCutToText(FShortCut));
        }
        // Drop-down rows grow to fit the menu's images plus 4 pixels.
        if (TMenu* menu = GetParentMenu(); menu && menu->Images() && !top)
            Height = std::max(Height, menu->Images()->Height() + 4);
    }
    // The handlers run from copies: each may free the item.
    TMenu* menu = GetParentMenu();
    // The measure handler may change both values, but only runs while the menu is owner-drawn.
    if (TMenuMeasureItemEvent handler = OnMeasureItem; handler && menu && menu->OwnerDraw())
        handler(this, ACanvas, Width, Height);
}

void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
    if (TMenu* owner = GetParentMenu(); OnAdvancedDrawItem && owner && owner->OwnerDraw()) {
        const TAdvancedMenuDrawItemEvent handler = OnAdvancedDrawItem;
        // If the handler freed the item, nothing more is drawn and the loop's paint stops.
        if (!Outlives([&] { handler(this, ACanvas, ARect, State); })) return;
        // The menu itself draws the arrow of an owner-drawn item that opens a
        // sub-menu, over what the owner drew, in the colour the owner left
        // for its text.
        if (!IsTopLevel() && Count() > 0)
            DrawGlyph(ACanvas, {ARect.Right - ArrowColumn, ARect.Top, ARect.Right, ARect.Bottom}, DFCS_MENUARROW,
                      ACanvas->Font()->Color());
        return;
    }
    const bool top = IsTopLevel();
    // A hot bar entry, the one under the pointer, is drawn like a selected one.
    const bool selected = State.Contains(odSelected) || State.Contains(odHotLight);
    ACanvas->Brush()->SetStyle(bsSolid);
    ACanvas->Brush()->SetColor(selected ? clHighlight : (top ? clMenuBar : clMenu));
    ACanvas->FillRect(ARect);
    if (IsLine() && !top) {
        // The two lines sit one above the other around the middle; with a 9-pixel row at Top 0, y
        // is 3, giving lines at 3 and 4.
        const Integer y = ARect.Top + ARect.Height() / 2 - 1;
        ACanvas->Pen()->SetColor(clBtnShadow);
        ACanvas->MoveTo(ARect.Left + 1, y);
        ACanvas->LineTo(ARect.Right - 1, y);
        ACanvas->Pen()->SetColor(clBtnHighlight);
        ACanvas->MoveTo(ARect.Left + 1, y + 1);
        ACanvas->LineTo(ARect.Right - 1, y + 1);
        return;
    }
    const TColor textColor = !FEnabled ? clGrayText : selected ? clHighlightText : clMenuText;
    ACanvas->Font()->SetColor(textColor);
    ACanvas->Brush()->SetStyle(bsClear);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    // Without the keyboard the accelerator underlines stay hidden.
    if (State.Contains(odNoAccel)) flags |= DT_HIDEPREFIX;
    TFontStyles style = ACanvas->Font()->Style();
    // The default item is bold; the caller's font style is restored at the end.
    if (FDefault) ACanvas->Font()->SetStyle(style + TFontStyles{fsBold});
    TRect text = ARect;
    if (top) {
        DrawText(ACanvas->Handle(), FCaption, &text, flags | DT_CENTER);
    } else {
        TRect check{ARect.Left, ARect.Top, ARect.Left + CheckColumn, ARect.Bottom};
        TMenu* menu = GetParentMenu();
        // A valid image takes the check column instead of the glyph, so a checked item with an
        // image shows only the image.
        if (menu && menu->Images() && FImageIndex >= 0 && FImageIndex < menu->Images()->Count())
            menu->Images()->Draw(ACanvas, check.Left + 1,
                                 check.Top + (check.Height() - menu->Images()->Height()) / 2, FImageIndex,
                                 FEnabled);
        else if (FChecked)
            DrawGlyph(ACanvas, check, FRadioItem ? DFCS_MENUBULLET : DFCS_MENUCHECK, textColor);
        text.Left += CheckColumn;
        text.Right -= ArrowColumn;
        DrawText(ACanvas->Handle(), FCaption, &text, flags);
        if (FShortCut)
            DrawText(ACanvas->Handle(), ShortCutToText(FShortCut), &text, flags | DT_RIGHT | DT_NOPREFIX);
        if (Count() > 0)
            DrawGlyph(ACanvas, {ARect.Right - ArrowColumn, ARect.Top, ARect.Right, ARect.Bottom},
                      DFCS_MENUARROW, textColor);
    }
    ACanvas->Font()->SetStyle(style);
    ACanvas->Brush()->SetStyle(bsSolid);
}

// ================================================================ TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
    // Marks the root item as belonging to this menu, which GetParentMenu and IsTopLevel rely on.
    FItems->FMenu = this;
}

TMenu::~TMenu() {
    TMenuLoop::Get().Forget(this);
    // Freeing the root frees the whole item tree.
    FItems->Free();
}

void TMenu::SetOwnerDraw(bool Value) {
    if (Value == FOwnerDraw) return;
    FOwnerDraw = Value;
    Changed(nullptr, true);
}

void TMenu::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    FImages = Value;
    // Asks to be told when the image list goes away, so Notification can clear FImages.
    if (Value) Value->FreeNotification(this);
    Changed(nullptr, true);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

namespace {
// Depth-first search in item order; a disabled item and its whole sub-tree are skipped, and the
// first match wins.
TMenuItem* FindShortCut(TMenuItem* Item, TShortCut ShortCut) {
    for (Integer i = 0; i < Item->Count(); ++i) {
        TMenuItem* child = Item->Items(i);
        if (!child->Enabled()) continue;
        if (child->ShortCut() == ShortCut) return child;
        if (TMenuItem* found = FindShortCut(child, ShortCut)) return found;
    }
    return nullptr;
}
} // namespace

TMenuItem* TMenu::FindItem(TShortCut ShortCut) const {
    // Shortcut 0 means none, so it never matches.
    return ShortCut ? FindShortCut(FItems, ShortCut) : nullptr;
}

// Clicks the item bound to the key and answers true so the caller can treat the key as consumed.
bool TMenu::IsShortCut(Word Key, TShiftState Shift) {
    TMenuItem* item = FindItem(::ShortCut(Key, Shift));
    if (!item) return false;
    item->Click();
    return true;
}

void TMenu::Changed(TMenuItem* Source, bool Rebuild) {
    TMenuLoop::Get().MenuChanged(this, Rebuild);
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
    // The form is detached only while it still uses this menu.
    if (FWindowForm && FWindowForm->Menu() == this) FWindowForm->SetMenu(nullptr);
}

void TMainMenu::Changed(TMenuItem* Source, bool Rebuild) {
    TMenu::Changed(Source, Rebuild);
    // Only changes that may alter sizes reach the form.
    if (Rebuild && FWindowForm) FWindowForm->MenuChanged();
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::DoPopup(TObject* Sender) {
    if (TNotifyEvent handler = OnPopup) handler(Sender);
}

void TPopupMenu::Popup(Integer X, Integer Y) {
    // OnPopup may free the menu: nothing shows then.
    if (!Outlives([&] { DoPopup(this); })) return;
    TMenuLoop::Get().OpenPopup(this, X, Y);
}

bool TPopupMenu::IsPoppedUp() const {
    return TMenuLoop::Get().PoppedUp() == this;
}

// ================================================================ state

Integer MenuBarHeight(const TCustomForm* Form) {
    // Lays out the whole bar just to read its height, which runs any owner measure handlers.
    return TMenuLoop::Get().LayoutBar(Form).Height;
}

void CloseMenus() {
    TMenuLoop::Get().Close();
}

bool MenuActive() {
    return TMenuLoop::Get().Active();
}

// One entry per open level, level 0 first.
std::vector<TMenuItem*> OpenMenus() {
    std::vector<TMenuItem*> v;
    const TMenuLoop& loop = TMenuLoop::Get();
    for (Integer i = 0; i < loop.LevelCount(); ++i)
        v.push_back(loop.Level(i).Parent);
    return v;
}

TMenuItem* SelectedMenuItem(Integer Level) {
    const TMenuLoop& loop = TMenuLoop::Get();
    if (Level < 0 || Level >= loop.LevelCount()) return nullptr;
    const auto& l = loop.Level(Level);
    // Null for a level outside the open ones or one with nothing selected.
    return l.Selected >= 0 ? l.Items[static_cast<size_t>(l.Selected)] : nullptr;
}

// ================================================================ published

void RegisterMenuClasses() {
    RegisterClasses({&TMenuItem::ClassInfo(), &TMainMenu::ClassInfo(), &TPopupMenu::ClassInfo()});
}

const TClassInfo& TMenuItem::ClassInfo() {
    using T = TMenuItem;
    // Built once on the first call; Default marks the values that need not be stored, and Tag is
    // published as an Integer through the two lambdas.
    static const TClassInfo& info = TClassBuilder<T>("TMenuItem", &ComponentClassInfo())
                                        .Property("AutoCheck", &T::AutoCheck, &T::SetAutoCheck)
                                        .Property("Caption", &T::Caption, &T::SetCaption)
                                        .Property("Checked", &T::Checked, &T::SetChecked)
                                        .Property("Default", &T::Default, &T::SetDefault)
                                        .Property("Enabled", &T::Enabled, &T::SetEnabled)
                                        .Default(true)
                                        .Property("GroupIndex", &T::GroupIndex, &T::SetGroupIndex)
                                        .Default(0)
                                        .Property("Hint", &T::Hint, &T::SetHint)
                                        .Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
                                        .Default(-1)
                                        .Property("RadioItem", &T::RadioItem, &T::SetRadioItem)
                                        .Property("ShortCut", &T::ShortCut, &T::SetShortCut)
                                        .Default(0)
                                        .Property("Visible", &T::Visible, &T::SetVisible)
                                        .Default(true)
                                        .Property(
                                            "Tag", [](const T* c) { return static_cast<Integer>(c->Tag); },
                                            [](T* c, Integer v) { c->Tag = v; })
                                        .Event("OnClick", &T::OnClick)
                                        .Event("OnMeasureItem", &T::OnMeasureItem)
                                        .Event("OnAdvancedDrawItem", &T::OnAdvancedDrawItem)
                                        .Register();
    return info;
}

const TClassInfo& TMenu::ClassInfo() {
    using T = TMenu;
    static const TClassInfo& info = []() -> const TClassInfo& {
        TClassBuilder<T> b("TMenu", &ComponentClassInfo());
        b.Property("Images", &T::Images, &T::SetImages)
            .Property("OwnerDraw", &T::OwnerDraw, &T::SetOwnerDraw);
        // PublishDesignPlace adds to the builder before it is registered.
        return PublishDesignPlace(b).Register();
    }();
    return info;
}

const TClassInfo& TMainMenu::ClassInfo() {
    static const TClassInfo& info = TClassBuilder<TMainMenu>("TMainMenu", &TMenu::ClassInfo()).Register();
    return info;
}

const TClassInfo& TPopupMenu::ClassInfo() {
    using T = TPopupMenu;
    static const TClassInfo& info = []() -> const TClassInfo& {
        // The enum type is registered before the class that publishes a property of that type.
        RegisterEnumType<TPopupAlignment>("TPopupAlignment", {"paLeft", "paRight", "paCenter"});
        return TClassBuilder<T>("TPopupMenu", &TMenu::ClassInfo())
            .Property("Alignment", &T::Alignment, &T::SetAlignment)
            .Default(paLeft)
            .Property("AutoPopup", &T::AutoPopup, &T::SetAutoPopup)
            .Default(true)
            .Event("OnPopup", &T::OnPopup)
            .Register();
    }();
    return info;
}
