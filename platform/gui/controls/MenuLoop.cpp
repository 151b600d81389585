/*
 * Runs the one menu that can be open at a time: either a form's menu bar with its drop-downs, or a
 * popup menu. The keyboard, mouse and painting entry points all share the same state. That state
 * is the form whose bar is entered (FForm) and its selected entry (FBarIndex), plus a stack of
 * open drop-down levels (FLevels, level 0 the outermost). It also holds the popup shown, whether
 * the keyboard drives the menu, and the bar entry hot under the pointer. Layouts are measured
 * again on each call. Because item handlers run while measuring or drawing can change the menus,
 * those loops stop when FGeneration moves. Windows are shown, hidden and repainted through
 * TMenuWindows.
 */
#include "platform/gui/controls/MenuLoop.h"
#include "platform/gui/controls/Application.h"
#include "platform/gui/controls/GuiGuards.h"
#include "platform/gui/controls/Screen.h"
#include "platform/gui/controls/SystemMetrics.h"
#include "platform/gui/gdi/Edges.h"

#include <algorithm>
#include <memory>

namespace {

// A canvas to measure items on, with the menu font.
std::unique_ptr<TBitmap> MeasureBitmap() {
    // Only its canvas is used, as the surface MeasureItem measures on; each layout makes a new
    // one.
    return std::make_unique<TBitmap>(1, 1);
}

// Hidden items and separator lines can neither hold the selection nor answer an accelerator.
bool Selectable(const TMenuItem* Item) {
    return Item->Visible() && !Item->IsLine();
}

// The accelerator character of a caption, upper-cased; 0 when none.
char32_t AccelOf(const String& Caption) {
    // A doubled "&&" is a literal ampersand and is stepped over as a pair; an '&' in the last
    // position has nothing after it and is ignored. For example, "Save && &Exit" gives 'E' and
    // "&file" gives 'F'; only ASCII lower-case letters are raised.
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&') continue;
        if (Caption[i + 1] == '&') {
            ++i;
            continue;
        }
        char c = Caption[i + 1];
        return (c >= 'a' && c <= 'z') ? static_cast<char32_t>(c - 'a' + 'A') : static_cast<char32_t>(c);
    }
    return 0;
}

// Raises ASCII letters only, so a typed 'x' matches the accelerator 'X' that AccelOf returns.
char32_t UpperChar(char32_t C) {
    return (C >= 'a' && C <= 'z') ? C - 'a' + 'A' : C;
}

} // namespace

// A function-local static, made on the first call and shared by every caller.
TMenuLoop& TMenuLoop::Get() {
    static TMenuLoop loop;
    return loop;
}

// ================================================================ layout

TMenu* TMenuLoop::BarMenu() const {
    return FForm ? FForm->Menu() : nullptr;
}

// Only visible entries are kept, so bar indexes (FBarIndex, FHotIndex, layout rectangles) count
// visible entries, not the menu's item indexes.
std::vector<TMenuItem*> TMenuLoop::BarItems(const TCustomForm* Form) {
    std::vector<TMenuItem*> items;
    if (TMainMenu* menu = Form ? Form->Menu() : nullptr)
        for (Integer i = 0; i < menu->Items()->Count(); ++i)
            if (menu->Items()->Items(i)->Visible()) items.push_back(menu->Items()->Items(i));
    return items;
}

// Entries lie left to right at their measured widths. For example, widths 40 and 60 give
// {0,0,40,H} and {40,0,100,H}, where H is the tallest item height or SM_CYMENU, whichever is
// larger.
TMenuLoop::TBarLayout TMenuLoop::LayoutBar(const TCustomForm* Form) const {
    TBarLayout bar;
    auto bitmap = MeasureBitmap();
    const UInt64 generation = FGeneration;
    Integer x = 0, height = 0;
    for (TMenuItem* item : BarItems(Form)) {
        Integer w = 0, h = 0;
        item->MeasureItem(bitmap->Canvas(), w, h);
        // A measuring handler changed the menus; the empty layout keeps callers from using items
        // that may be gone.
        if (FGeneration != generation) return {};
        bar.Items.push_back(item);
        bar.Rects.push_back({x, 0, x + w, 0});
        x += w;
        height = std::max(height, h);
    }
    // With no visible entries, Height is left as TBarLayout starts it.
    if (bar.Items.empty()) return bar;
    bar.Height = std::max(height, GetSystemMetrics(SM_CYMENU));
    for (TRect& r : bar.Rects)
        r.Bottom = bar.Height;
    return bar;
}

// Items stack downwards inside a PopupBorder margin and all get the widest item's width. For
// example, with heights 20 and 8 and widest 100, the rectangles are {B,B,B+100,B+20} and
// {B,B+20,B+100,B+28}, and Bounds is {0,0,100+2B,28+2B}, where B is PopupBorder. Bounds stays at
// the origin until PlaceLevel moves it.
TMenuLoop::TLevel TMenuLoop::LayoutLevel(TMenu* Menu, TMenuItem* Parent) const {
    TLevel l;
    l.Menu = Menu;
    l.Parent = Parent;
    auto bitmap = MeasureBitmap();
    const UInt64 generation = FGeneration;
    Integer width = 0, y = PopupBorder;
    std::vector<TMenuItem*> items;
    for (Integer i = 0; i < Parent->Count(); ++i)
        if (Parent->Items(i)->Visible()) items.push_back(Parent->Items(i));
    for (TMenuItem* item : items) {
        Integer w = 0, h = 0;
        item->MeasureItem(bitmap->Canvas(), w, h);
        if (FGeneration != generation) return {};
        l.Items.push_back(item);
        l.Rects.push_back({PopupBorder, y, 0, y + h});
        y += h;
        width = std::max(width, w);
    }
    for (TRect& r : l.Rects)
        r.Right = PopupBorder + width;
    l.Bounds = {0, 0, width + 2 * PopupBorder, y + PopupBorder};
    return l;
}

// Puts a level's window at At (its top-left, or its top-right with
// RightAligned, or centred on At.X with AlignWidth < 0), kept on the screen.
void TMenuLoop::PlaceLevel(TLevel& L, TPoint At, Integer AlignWidth, bool RightAligned) const {
    // A sub-menu passes its parent's inner width as AlignWidth, so running off the right edge
    // flips it to the parent's left side. For example, on a 1024-wide screen, At.X 900, w 200 and
    // AlignWidth 150 give x = 900-150-200 = 550. A level that runs off the bottom moves up by its
    // height, but not above 0.
    const Integer w = L.Bounds.Width(), h = L.Bounds.Height();
    Integer x = RightAligned ? At.X - w : AlignWidth < 0 ? At.X - w / 2 : At.X;
    Integer y = At.Y;
    const Integer sw = Screen->Width(), sh = Screen->Height();
    if (x + w > sw) x = AlignWidth > 0 ? At.X - AlignWidth - w : sw - w;
    if (y + h > sh) y = std::max(0, y - h);
    // Keeps the level's left edge on screen, and its right edge too when the level is narrower
    // than the screen.
    x = std::max(0, std::min(x, std::max(0, sw - w)));
    L.Bounds = {x, y, x + w, y + h};
}

TOwnerDrawState TMenuLoop::ItemState(TMenuItem* Item, bool Selected, bool TopLevel) const {
    TOwnerDrawState s;
    if (Selected) s << odSelected;
    if (!Item->Enabled()) s << odDisabled << odGrayed;
    if (Item->Checked()) s << odChecked;
    if (Item->Default()) s << odDefault;
    // Accelerator underlines are hidden unless the keyboard opened or moved through the menu.
    if (!FKeyboard) s << odNoAccel;
    return s;
}

// ================================================================ painting

void TMenuLoop::PaintBar(TCustomForm* Form, TCanvas* Canvas) {
    // Fills the whole strip in the bar colour, then draws each entry clipped to its own rectangle.
    // The DC state is saved for the block so one item's drawing cannot spill into the next.
    const UInt64 generation = FGeneration;
    TBarLayout bar = LayoutBar(Form);
    Canvas->Brush()->SetColor(clMenuBar);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->FillRect({0, 0, Canvas->ClipRect().Right, bar.Height});
    for (size_t i = 0; i < bar.Items.size(); ++i) {
        // Only the entry entered on this form shows selected; hover hot-lighting applies to
        // entries that are not selected.
        const bool selected = Form == FForm && static_cast<Integer>(i) == FBarIndex;
        TOwnerDrawState state = ItemState(bar.Items[i], selected, true);
        if (!selected && Form == FHotForm && static_cast<Integer>(i) == FHotIndex) state << odHotLight;
        if (!Form->Active()) state << odInactive;
        {
            TSavedDC saved(Canvas->Handle());
            IntersectClipRect(Canvas->Handle(), bar.Rects[i].Left, bar.Rects[i].Top, bar.Rects[i].Right,
                              bar.Rects[i].Bottom);
            bar.Items[i]->AdvancedDrawItem(Canvas, bar.Rects[i], state);
        }
        Canvas->Refresh();
        // A drawing handler changed the menus, so the layout held here may name freed items.
        if (FGeneration != generation) return;
    }
}

// The classic frame of a drop-down: a raised two-line edge and one line of
// the menu colour inside it.
//
//   LLLLLLLLLD     L cl3DLight (outer top-left)
//   LHHHHHHHSD     H clBtnHighlight (inner top-left)
//   LH.......SD    S clBtnShadow (inner bottom-right)
//   LSSSSSSSSD     D cl3DDkShadow (outer bottom-right)
//   DDDDDDDDDD     . clMenu
void TMenuLoop::PaintLevel(Integer Level, TCanvas* Canvas) {
    // The canvas is the level's own window, so painting uses the level's size from the origin, not
    // its screen position.
    if (Level < 0 || Level >= LevelCount()) return;
    const UInt64 generation = FGeneration;
    TLevel& l = FLevels[static_cast<size_t>(Level)];
    const Integer w = l.Bounds.Width(), h = l.Bounds.Height();
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clMenu);
    Canvas->FillRect({0, 0, w, h});
    TRect frame{0, 0, w, h};
    DrawEdge(Canvas->Handle(), &frame, EDGE_RAISED, BF_RECT);
    for (size_t i = 0; i < l.Items.size(); ++i) {
        TOwnerDrawState state = ItemState(l.Items[i], static_cast<Integer>(i) == l.Selected, false);
        {
            TSavedDC saved(Canvas->Handle());
            IntersectClipRect(Canvas->Handle(), l.Rects[i].Left, l.Rects[i].Top, l.Rects[i].Right,
                              l.Rects[i].Bottom);
            l.Items[i]->AdvancedDrawItem(Canvas, l.Rects[i], state);
        }
        Canvas->Refresh();
        if (FGeneration != generation) return;
    }
}

// ================================================================ state

void TMenuLoop::RepaintBar() {
    // Only the entered form's bar is repainted; with none entered there is nothing to update.
    if (FForm) TMenuWindows::UpdateBar(FForm);
}

// A negative level closes everything. Asking to close past the last level changes nothing, not
// even the generation. The level left innermost is repainted after its children are hidden.
void TMenuLoop::CloseLevelsFrom(Integer Level) {
    if (Level < 0) Level = 0;
    if (Level >= LevelCount()) return;
    Changed();
    FLevels.resize(static_cast<size_t>(Level));
    TMenuWindows::HideLevels(Level);
    if (Level > 0) TMenuWindows::RepaintLevel(Level - 1);
}

// Levels close while FForm is still set, and the bar is updated through the saved form afterwards,
// so the selected entry is drawn plain again.
void TMenuLoop::Close() {
    CloseLevelsFrom(0);
    TCustomForm* form = FForm;
    FForm = nullptr;
    FBarIndex = -1;
    FKeyboard = false;
    FPopupMenu = nullptr;
    if (form) TMenuWindows::UpdateBar(form);
}

// The generation moves even when no menu is open, so a layout or paint in progress stops. The loop
// closes only when Gone is the popup, the bar menu, a bar entry, or the menu, parent or an item of
// an open level.
void TMenuLoop::Forget(const TComponent* Gone) {
    Changed();
    if (!Active()) return;
    bool shown = Gone == FPopupMenu || (FForm && Gone == FForm->Menu());
    for (const TLevel& l : FLevels) {
        if (l.Parent == Gone || l.Menu == Gone) shown = true;
        for (const TMenuItem* item : l.Items)
            if (item == Gone) shown = true;
    }
    if (FForm && !shown) {
        const std::vector<TMenuItem*> bar = BarItems(FForm);
        shown = std::find(bar.begin(), bar.end(), Gone) != bar.end();
    }
    if (shown) Close();
}

// FForm is cleared before Close, so Close does not update the bar of a form whose window is gone.
void TMenuLoop::FormWindowGone(const TCustomForm* Form) {
    Changed();
    if (Form == FHotForm) FHotForm = nullptr;
    if (Form != FForm) return;
    FForm = nullptr;
    Close();
}

// A rebuild may have freed items the levels point at, so everything closes. A plain change keeps
// the open levels and only repaints them and the bar.
void TMenuLoop::MenuChanged(TMenu* Menu, bool Rebuild) {
    if (Rebuild) Changed();
    if (!Active()) return;
    bool showsMenu = Menu == FPopupMenu || (FForm && Menu == BarMenu());
    if (!showsMenu) return;
    if (Rebuild) {
        // The open menus may have lost items: start again from the bar.
        Close();
        return;
    }
    RepaintBar();
    for (Integer i = 0; i < LevelCount(); ++i)
        TMenuWindows::RepaintLevel(i);
}

// Entering the bar drops the hover state. Moving to another form, or leaving a popup, closes what
// was open first. Keyboard decides whether accelerators are underlined.
void TMenuLoop::EnterBar(TCustomForm* Form, Integer Index, bool Keyboard) {
    FHotForm = nullptr;
    FHotIndex = -1;
    if (FForm != Form || FPopupMenu) Close();
    FForm = Form;
    FKeyboard = Keyboard;
    FBarIndex = Index;
    RepaintBar();
}

// Wraps both ways: with 4 entries, From 0 and Step -1 give ((-1)%4+4)%4 = 3, and From -1 with Step
// 1 gives 0. A bar with no entries answers -1.
Integer TMenuLoop::NextBarIndex(Integer From, Integer Step) const {
    TBarLayout bar = LayoutBar(FForm);
    const Integer n = static_cast<Integer>(bar.Items.size());
    if (n == 0) return -1;
    return ((From + Step) % n + n) % n;
}

// Selects bar entry Index; with Open its drop-down is shown (with its first
// item selected when SelectFirst).
void TMenuLoop::SelectBar(Integer Index, bool Open, bool SelectFirst) {
    CloseLevelsFrom(0);
    FBarIndex = Index;
    RepaintBar();
    // The bar selection is repainted even when nothing opens, so a disabled or empty entry still
    // shows selected.
    if (!Open || !FForm) return;
    TBarLayout bar = LayoutBar(FForm);
    if (Index < 0 || Index >= static_cast<Integer>(bar.Items.size())) return;
    TMenuItem* entry = bar.Items[static_cast<size_t>(Index)];
    if (entry->Count() == 0 || !entry->Enabled()) return;
    TLevel l = LayoutLevel(BarMenu(), entry);
    if (l.Items.empty()) return;
    const TPoint origin = FForm->ClientOrigin();
    const TRect r = bar.Rects[static_cast<size_t>(Index)];
    // The client origin lies just below the bar, so origin.Y - Height + r.Bottom comes out at the
    // client origin's Y. For example, an origin of (100,230) and an entry at {40,0,90,20} put the
    // drop-down's top-left at (140,230).
    PlaceLevel(l, {origin.X + r.Left, origin.Y - bar.Height + r.Bottom}, 0, false);
    FLevels.push_back(std::move(l));
    if (SelectFirst) MoveSelection(0, 1);
    // The level is pushed before being shown, so ShowLevel's window paints from FLevels with the
    // first item already selected.
    TMenuWindows::ShowLevel(0, FLevels[0].Bounds);
}

// Deeper levels are closed before the new one is laid out, so the pushed level lands at index
// Level+1.
void TMenuLoop::OpenSubMenu(Integer Level, bool SelectFirst) {
    if (Level < 0 || Level >= LevelCount()) return;
    const TLevel& from = FLevels[static_cast<size_t>(Level)];
    if (from.Selected < 0) return;
    TMenuItem* item = from.Items[static_cast<size_t>(from.Selected)];
    if (item->Count() == 0 || !item->Enabled()) return;
    CloseLevelsFrom(Level + 1);
    TLevel l = LayoutLevel(from.Menu, item);
    if (l.Items.empty()) return;
    const TRect r = from.Rects[static_cast<size_t>(from.Selected)];
    // The sub-menu overlaps the parent's border and lines its first item up with the selected row.
    // The parent's inner width is passed so that overflow to the right flips it to the parent's
    // left.
    PlaceLevel(l, {from.Bounds.Right - PopupBorder, from.Bounds.Top + r.Top - PopupBorder},
               from.Bounds.Width() - 2 * PopupBorder, false);
    FLevels.push_back(std::move(l));
    if (SelectFirst) MoveSelection(Level + 1, 1);
    TMenuWindows::ShowLevel(Level + 1, FLevels.back().Bounds);
}

void TMenuLoop::OpenPopup(TPopupMenu* Menu, Integer X, Integer Y) {
    Close();
    TLevel l = LayoutLevel(Menu, Menu->Items());
    if (l.Items.empty()) return;
    // paCenter centres the popup on X (AlignWidth -1), paRight puts its right edge at X, and any
    // other alignment puts its left edge there.
    PlaceLevel(l, {X, Y}, Menu->Alignment() == paCenter ? -1 : 0, Menu->Alignment() == paRight);
    FPopupMenu = Menu;
    FKeyboard = false;
    FLevels.push_back(std::move(l));
    TMenuWindows::ShowLevel(0, FLevels[0].Bounds);
}

void TMenuLoop::Select(Integer Level, Integer Index) {
    if (Level < 0 || Level >= LevelCount()) return;
    TLevel& l = FLevels[static_cast<size_t>(Level)];
    // Reselecting the same item keeps its open sub-menu; any other index closes the levels that
    // belonged to the previous item.
    if (l.Selected == Index) return;
    l.Selected = Index;
    CloseLevelsFrom(Level + 1);
    TMenuWindows::RepaintLevel(Level);
}

// Moves the selection of a level to the next selectable item in Step's
// direction, wrapping around; hidden items and separators are skipped.
void TMenuLoop::MoveSelection(Integer Level, Integer Step) {
    if (Level < 0 || Level >= LevelCount()) return;
    TLevel& l = FLevels[static_cast<size_t>(Level)];
    const Integer n = static_cast<Integer>(l.Items.size());
    // With no selection the start sits just outside the list, so the first step lands on the first
    // item (Step 1) or the last one (Step -1). For example, with 5 items, Selected 4 and Step 1,
    // the search lands on 0.
    Integer i = l.Selected < 0 ? (Step > 0 ? -1 : n) : l.Selected;
    // At most n items are tried; if none is selectable, the selection stays. An empty level never
    // reaches the modulo.
    for (Integer k = 0; k < n; ++k) {
        i = ((i + Step) % n + n) % n;
        if (Selectable(l.Items[static_cast<size_t>(i)])) {
            Select(Level, i);
            return;
        }
    }
}

void TMenuLoop::Fire(TMenuItem* Item) {
    if (!Item->Enabled() || Item->IsLine()) return;
    // The menu closes before the click handler runs, so the handler sees no open menu and may open
    // another one.
    Close();
    Item->Click();
}

// A typed character in the innermost open menu (or on the bar): the item
// with that accelerator fires, or opens when it holds a sub-menu.
bool TMenuLoop::Accelerator(char32_t Char) {
    // Without open levels the bar entries are searched and the matching one opens with its first
    // item selected. Otherwise only the innermost level is searched. The first match wins.
    Char = UpperChar(Char);
    if (LevelCount() == 0) {
        if (!FForm) return false;
        TBarLayout bar = LayoutBar(FForm);
        for (size_t i = 0; i < bar.Items.size(); ++i)
            if (AccelOf(bar.Items[i]->Caption()) == Char) {
                SelectBar(static_cast<Integer>(i), true, true);
                return true;
            }
        return false;
    }
    const Integer level = LevelCount() - 1;
    TLevel& l = FLevels.back();
    for (size_t i = 0; i < l.Items.size(); ++i) {
        TMenuItem* item = l.Items[i];
        if (!Selectable(item) || AccelOf(item->Caption()) != Char) continue;
        Select(level, static_cast<Integer>(i));
        if (item->Count() > 0)
            OpenSubMenu(level, true);
        else
            Fire(item);
        return true;
    }
    return false;
}

// ================================================================ keyboard

bool TMenuLoop::KeyHook(TKeyAction Action, Word Key, TShiftState Shift) {
    // Answers true when the menu consumes the key. FAltAlone stays set only while Alt was the last
    // key pressed. Its release then toggles the bar: it closes an open menu, or enters the active
    // form's bar.
    const bool modifier = Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU;
    if (Action == kaUp) {
        if (Key == VK_MENU && FAltAlone) {
            FAltAlone = false;
            if (Active()) {
                Close();
                return true;
            }
            TCustomForm* form = ActiveCustomForm();
            if (form && form->MenuHeight() > 0) {
                EnterBar(form, 0, true);
                return true;
            }
            return false;
        }
        // Other key releases are swallowed while a menu is open.
        return Active();
    }
    FAltAlone = Key == VK_MENU;
    if (!Active()) {
        TCustomForm* form = ActiveCustomForm();
        if (!form || modifier) return false;
        const bool hasBar = form->MenuHeight() > 0;
        // F10 enters the bar; Shift+F10 goes on to the control, for its context menu.
        if (Key == VK_F10 && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt) &&
            hasBar) {
            EnterBar(form, 0, true);
            return true;
        }
        if (Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && hasBar &&
            ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))) {
            // Accelerator searches FForm's bar, so FForm and FKeyboard are set for the attempt and
            // cleared again when no entry matches.
            FForm = form;
            FKeyboard = true;
            if (Accelerator(Key)) return true;
            FForm = nullptr;
            FKeyboard = false;
        }
        return form->Menu() && form->Menu()->IsShortCut(Key, Shift);
    }
    // While a menu is open, every key goes to it: modifiers alone are swallowed, and any other key
    // makes accelerators show.
    if (modifier) return true;
    FKeyboard = true;
    const Integer level = LevelCount() - 1;
    switch (Key) {
    case VK_ESCAPE:
        // Escape closes one drop-down at a time, leaving the bar entry selected when the drop-down
        // came from the bar. A popup's last level, or the bar with nothing open, closes the loop.
        if (level >= 1 || (level == 0 && FForm)) {
            CloseLevelsFrom(level);
            RepaintBar();
        } else {
            Close();
        }
        return true;
    case VK_F10:
        Close();
        return true;
    case VK_UP:
    case VK_DOWN:
        if (level < 0)
            SelectBar(FBarIndex, true, true);
        else
            MoveSelection(level, Key == VK_DOWN ? 1 : -1);
        return true;
    case VK_LEFT:
        // At the outer level, Left and Right move to the neighbouring bar entry, and reopen its
        // drop-down only if one was open (level 0 or more).
        if (level >= 1)
            CloseLevelsFrom(level);
        else if (FForm)
            SelectBar(NextBarIndex(FBarIndex, -1), level == 0, true);
        return true;
    case VK_RIGHT:
        if (level >= 0) {
            const TLevel& l = FLevels.back();
            if (l.Selected >= 0 && l.Items[static_cast<size_t>(l.Selected)]->Count() > 0 &&
                l.Items[static_cast<size_t>(l.Selected)]->Enabled()) {
                OpenSubMenu(level, true);
                return true;
            }
        }
        if (FForm) SelectBar(NextBarIndex(FBarIndex, 1), level >= 0, true);
        return true;
    case VK_RETURN:
    case VK_SPACE:
        // Space does nothing while only the bar is selected; Enter opens the selected entry's
        // drop-down.
        if (Key == VK_SPACE && level < 0) return true;
        if (level < 0) {
            SelectBar(FBarIndex, true, true);
        } else {
            const TLevel& l = FLevels.back();
            if (l.Selected < 0) return true;
            TMenuItem* item = l.Items[static_cast<size_t>(l.Selected)];
            if (item->Count() > 0)
                OpenSubMenu(level, true);
            else
                Fire(item);
        }
        return true;
    default:
        // Any other key is swallowed; letters and digits are tried as accelerators of the
        // innermost menu.
        if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) Accelerator(Key);
        return true;
    }
}

// ================================================================ mouse

bool TMenuLoop::MouseHook(TMouseAction Action) {
    // While a menu is open, every mouse action is consumed, and a press or double click closes it.
    // With none open, a move clears the bar entry hot under the pointer.
    if (!Active()) {
        // The pointer is over a form's client area: no bar entry is hot.
        if (FHotForm && Action == maMove) {
            TCustomForm* form = const_cast<TCustomForm*>(FHotForm);
            FHotForm = nullptr;
            FHotIndex = -1;
            TMenuWindows::UpdateBar(form);
        }
        return false;
    }
    if (Action == maDown || Action == maDoubleClick) Close();
    return true;
}

void TMenuLoop::BarMouse(TCustomForm* Form, TMouseAction Action, TMouseButton Button, TPoint Pos) {
    const UInt64 generation = FGeneration;
    TBarLayout bar = LayoutBar(Form);
    if (FGeneration != generation) return; // a measuring handler changed the menus, or freed the form
    Integer hit = -1;
    // Rectangles do not overlap, so at most one entry matches; a point outside them all leaves hit
    // at -1.
    for (size_t i = 0; i < bar.Rects.size(); ++i)
        if (PtInRect(bar.Rects[i], Pos)) hit = static_cast<Integer>(i);
    const bool open = FForm == Form && LevelCount() > 0 && !FPopupMenu;
    switch (Action) {
    case maDown:
    case maDoubleClick:
        if (Button != mbLeft) return;
        if (hit < 0) {
            Close();
            return;
        }
        // Pressing the entry whose drop-down is open closes it, so a second click on an entry
        // toggles its drop-down.
        if (open && hit == FBarIndex) {
            Close();
            return;
        }
        EnterBar(Form, hit, false);
        // Opened by the mouse, so the drop-down shows without a selected item.
        SelectBar(hit, true, false);
        return;
    case maMove:
        // Hovering switches between entries while a drop-down is open, and
        // shows the entry under the pointer hot while none is.
        if (open && hit >= 0 && hit != FBarIndex) {
            SelectBar(hit, true, false); // measuring may free the form
            return;
        }
        // The bar is redrawn only when the hot entry changes, not on every move.
        if (!Active() && (FHotForm != Form || FHotIndex != hit)) {
            FHotForm = hit >= 0 ? Form : nullptr;
            FHotIndex = hit;
            TMenuWindows::UpdateBar(Form);
        }
        return;
    case maUp:
        return;
    }
}

void TMenuLoop::LevelMouse(Integer Level, TMouseAction Action, TMouseButton Button, TPoint Pos) {
    if (Level < 0 || Level >= LevelCount()) return;
    const TLevel& l = FLevels[static_cast<size_t>(Level)];
    Integer hit = -1;
    // Only selectable items count, so the pointer over a separator or between items leaves the
    // selection as it is.
    for (size_t i = 0; i < l.Rects.size(); ++i)
        if (PtInRect(l.Rects[i], Pos) && Selectable(l.Items[i])) hit = static_cast<Integer>(i);
    switch (Action) {
    case maMove:
        if (hit < 0) return;
        if (hit != l.Selected) {
            // Hovering selects an item and opens its sub-menu without selecting in it; a press
            // only selects.
            Select(Level, hit);
            if (FLevels[static_cast<size_t>(Level)].Items[static_cast<size_t>(hit)]->Count() > 0)
                OpenSubMenu(Level, false);
        }
        return;
    case maDown:
    case maDoubleClick:
        if (hit >= 0 && hit != l.Selected) Select(Level, hit);
        return;
    case maUp: {
        // Either the left or the right button fires on release, so an item can be chosen with the
        // button that opened a context menu.
        if (hit < 0 || (Button != mbLeft && Button != mbRight)) return;
        TMenuItem* item = l.Items[static_cast<size_t>(hit)];
        if (item->Count() > 0) {
            Select(Level, hit);
            OpenSubMenu(Level, false);
        } else {
            Fire(item);
        }
        return;
    }
    }
}
