// Menus on a shown form, driven as the user drives them: keys through the
// form's input, the mouse through the window system's events on the menu
// bar and the drop-down windows.
#include "platform/gui/controls/MenuLoop.h"
#include "platform/gui/controls/Menus.h"
#include "platform/gui/controls/SystemMetrics.h"
#include "platform/gui/controls/WindowSurface.h"
#include "platform/gui/gdi/FrameControl.h"
#include "tests/platform/gui/controls/ControlProbes.h"

#include <QApplication>
#include <QMouseEvent>

using namespace probes;

namespace {

// Fixture with a main menu: File holds Open (Ctrl+O), a separator, Hidden (invisible), Disabled,
// Auto (auto-check) and Sub with Child, and Edit holds Undo. Each item's click appends its caption
// to Fired, so tests compare which items fired and in what order. The whole tree is built before
// Form->SetMenu attaches it.
class Menu : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        MainMenu = new TMainMenu(Form);
        FileMenu = AddItem(MainMenu->Items(), "&File");
        Open = AddItem(FileMenu, "&Open...");
        Open->SetShortCut(ShortCut('O', {ssCtrl}));
        AddItem(FileMenu, "-");
        Hidden = AddItem(FileMenu, "&Hidden");
        Hidden->SetVisible(false);
        Disabled = AddItem(FileMenu, "&Disabled");
        Disabled->SetEnabled(false);
        Auto = AddItem(FileMenu, "&Auto");
        Auto->SetAutoCheck(true);
        Sub = AddItem(FileMenu, "&Sub");
        Child = AddItem(Sub, "&Child");
        EditMenu = AddItem(MainMenu->Items(), "&Edit");
        Undo = AddItem(EditMenu, "&Undo");
        Form->SetMenu(MainMenu);
    }
    // Menus still open at the end of a test are closed before the base fixture tears the form
    // down. The owner-draw test also calls this, followed by SetUp, to rebuild the fixture for
    // each case.
    void TearDown() override {
        CloseMenus();
        FormTest::TearDown();
    }
    // Items are created with the form as owner. OnClick captures the caption by value, ampersand
    // included, so Fired holds entries such as "&Open...".
    TMenuItem* AddItem(TMenuItem* Parent, const String& Caption) {
        auto* item = new TMenuItem(Form);
        item->SetCaption(Caption);
        item->OnClick = [this, Caption](TObject*) { Fired.push_back(Caption); };
        Parent->Add(item);
        return item;
    }
    // A press, moves or a release of the window system on a menu window.
    static void Mouse(QWidget* W, QEvent::Type Type, QPoint P) {
        // A fatal assertion here only returns from this helper, so the calling test carries on
        // after the recorded failure.
        ASSERT_NE(W, nullptr);
        // A move carries no button. A press and a release report the left button as the event's
        // button, but only a press leaves it in the held-buttons state.
        const Qt::MouseButton b = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The local position is mapped to global coordinates through the widget. sendEvent
        // delivers the event synchronously, so menu state can be checked on the next line.
        QMouseEvent e(Type, QPointF(P), W->mapToGlobal(QPointF(P)), b,
                      Type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W, &e);
    }
    // Lays out the form's bar through the single menu loop and returns the rectangle of the I-th
    // top entry.
    TRect BarRect(Integer I) { return TMenuLoop::Get().LayoutBar(Form).Rects[static_cast<size_t>(I)]; }
    // Integer midpoint; for example, Left 0 and Right 41 give 20.
    QPoint Centre(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
    // Scans the items shown at the given open level (0 is the first drop-down) for Item. If it is
    // not there, the test gets a non-fatal failure and (0, 0) is returned.
    QPoint ItemCentre(Integer Level, const TMenuItem* Item) {
        const auto& l = TMenuLoop::Get().Level(Level);
        for (size_t i = 0; i < l.Items.size(); ++i)
            if (l.Items[i] == Item) return Centre(l.Rects[i]);
        ADD_FAILURE() << "item not shown";
        return {};
    }

    TMainMenu* MainMenu = nullptr;
    // Set in SetUp and replaced on every rebuild of the fixture.
    TMenuItem *FileMenu, *Open, *Hidden, *Disabled, *Auto, *Sub, *Child, *EditMenu, *Undo;
    std::vector<String> Fired;
};

TEST_F(Menu, TheBarLiesAboveTheClientAreaInTheFormsWindow) {
    // The menu is removed while the client size is set, so height is the window height without a
    // bar. Re-attaching the menu must then add exactly MenuHeight to it.
    Form->SetMenu(nullptr);
    Form->SetClientSize(200, 150);
    const Integer height = Form->Height();
    Form->SetMenu(MainMenu);
    ShowForm();
    EXPECT_EQ(Form->MenuHeight(), GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(Form->ClientHeight(), 150);
    EXPECT_EQ(Form->Height(), height + Form->MenuHeight());
    QWidget* window = WindowWidget(Form->Handle());
    EXPECT_EQ(window->height(), 150 + Form->MenuHeight());
    QWidget* bar = TMenuWindows::BarWidget(Form);
    ASSERT_NE(bar, nullptr);
    // The bar spans the full client width of 200 at the top of the window, with the client area
    // below it.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 200, Form->MenuHeight()));
    // Hiding every entry removes the bar; the client area keeps its size.
    FileMenu->SetVisible(false);
    EditMenu->SetVisible(false);
    // With no visible top entry the bar height drops to 0 and the client area keeps its 150.
    EXPECT_EQ(Form->MenuHeight(), 0);
    EXPECT_EQ(Form->ClientHeight(), 150);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(Menu, KeysOpenMoveFireAndClose) {
    ShowForm();
    // Alt+F opens File with its first item selected.
    KeyInput(kaDown, 'F', {ssAlt});
    // F is released while Alt is still held, so the menu stays open after the key-up.
    KeyInput(kaUp, 'F', {ssAlt});
    // ASSERT stops the test here, so the level-0 queries below are never made without an open
    // drop-down.
    ASSERT_EQ(OpenMenus(), std::vector<TMenuItem*>{FileMenu});
    EXPECT_EQ(SelectedMenuItem(0), Open);
    // Down skips the separator and the hidden item; the disabled one is
    // selected but does not fire.
    Key(VK_DOWN);
    // From Open, Down passes the separator and Hidden and lands on Disabled.
    EXPECT_EQ(SelectedMenuItem(0), Disabled);
    Key(VK_RETURN);
    EXPECT_TRUE(Fired.empty());
    EXPECT_TRUE(MenuActive());
    // Up wraps from the first item to the last.
    Key(VK_UP);
    // The first Up goes from Disabled back to Open. The second wraps from Open to Sub, the last
    // visible item.
    Key(VK_UP);
    EXPECT_EQ(SelectedMenuItem(0), Sub);
    // Right opens the sub-menu, Left closes it again.
    Key(VK_RIGHT);
    ASSERT_EQ(OpenMenus(), (std::vector<TMenuItem*>{FileMenu, Sub}));
    // Level 1 is the sub-menu, and it opens with its first item selected.
    EXPECT_EQ(SelectedMenuItem(1), Child);
    Key(VK_LEFT);
    EXPECT_EQ(OpenMenus(), std::vector<TMenuItem*>{FileMenu});
    // Enter on the sub-menu opens it, Enter on Child fires it and closes all.
    Key(VK_RETURN);
    Key(VK_RETURN);
    EXPECT_EQ(Fired, Entries({"&Child"}));
    EXPECT_FALSE(MenuActive());
    // Right from the last item moves along the bar; Esc backs out one level
    // at a time.
    KeyInput(kaDown, 'F', {ssAlt});
    // Open is selected and has no sub-menu, so Right goes to the next bar entry, Edit, and opens
    // it.
    Key(VK_RIGHT);
    EXPECT_EQ(OpenMenus(), std::vector<TMenuItem*>{EditMenu});
    Key(VK_ESCAPE);
    EXPECT_TRUE(OpenMenus().empty());
    // The first Esc closes only the drop-down; the bar stays active with Edit, index 1, selected.
    EXPECT_EQ(TMenuLoop::Get().BarIndex(), 1);
    Key(VK_ESCAPE);
    EXPECT_FALSE(MenuActive());
    // An accelerator in an open menu fires its item.
    KeyInput(kaDown, 'E', {ssAlt});
    // The typed "u" matches the accelerator of "&Undo". Fired still holds Child from earlier in
    // the test.
    Key('U', {}, "u");
    EXPECT_EQ(Fired, Entries({"&Child", "&Undo"}));
}

TEST_F(Menu, AltAloneAndF10EnterTheBarWithoutOpeningIt) {
    ShowForm();
    // An Alt press and release with no key between them enters the bar at entry 0 without opening
    // a menu.
    KeyInput(kaDown, VK_MENU, {ssAlt});
    KeyInput(kaUp, VK_MENU, {});
    EXPECT_TRUE(MenuActive());
    EXPECT_TRUE(OpenMenus().empty());
    EXPECT_EQ(TMenuLoop::Get().BarIndex(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(OpenMenus(), std::vector<TMenuItem*>{FileMenu});
    // Alt again leaves the menus.
    KeyInput(kaDown, VK_MENU, {ssAlt});
    KeyInput(kaUp, VK_MENU, {});
    EXPECT_FALSE(MenuActive());
    // VK_F1 + 9 is F10. The first press enters the bar at entry 0 and the second leaves it.
    Key(VK_F1 + 9);
    EXPECT_EQ(TMenuLoop::Get().BarIndex(), 0);
    Key(VK_F1 + 9);
    EXPECT_FALSE(MenuActive());
    // While a menu holds the keyboard the focused control gets no keys.
    Key(VK_F1 + 9);
    Log().clear();
    // Log holds what the probes receive, so an empty log shows the focused control got nothing.
    Key('X', {}, "x");
    EXPECT_TRUE(Log().empty());
}

TEST_F(Menu, ShortcutsFireEnabledItemsAndAutoCheckInvertsOnce) {
    ShowForm();
    // The shortcut fires Open without any menu being opened.
    Key('O', {ssCtrl});
    EXPECT_EQ(Fired, Entries({"&Open..."}));
    Open->SetEnabled(false);
    Key('O', {ssCtrl});
    // With Open disabled the same shortcut fires nothing, so the count stays at 1.
    EXPECT_EQ(Fired.size(), 1u);

    // This handler replaces the caption recorder and reads Checked inside OnClick. "checked"
    // therefore shows that the check flips before OnClick runs.
    Auto->OnClick = [this](TObject*) { Fired.push_back(Auto->Checked() ? "checked" : "unchecked"); };
    KeyInput(kaDown, 'F', {ssAlt});
    Key('A', {}, "a");
    EXPECT_TRUE(Auto->Checked());
    EXPECT_EQ(Fired.back(), "checked");
    KeyInput(kaDown, 'F', {ssAlt});
    Key('A', {}, "a");
    // A second activation flips the check back, so each click inverts it once.
    EXPECT_FALSE(Auto->Checked());
    EXPECT_EQ(ShortCutToText(Open->ShortCut()), "Ctrl+O");
    // Parsing ignores case. VK_F1 + 4 is F5, and the modifier set is the same whatever order the
    // text names them in.
    EXPECT_EQ(TextToShortCut("shift+ctrl+F5"), ShortCut(VK_F1 + 4, {ssShift, ssCtrl}));
    EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, {ssAlt})), "Alt+Del");
}

TEST_F(Menu, TheMouseOpensSwitchesFiresAndClosesFromOutside) {
    ShowForm();
    QWidget* bar = TMenuWindows::BarWidget(Form);
    // Hovering with no menu open draws the entry hot.
    std::vector<TOwnerDrawState> states;
    // Owner draw is on only while the bar is painted into the strip, so the draw handler can
    // report the state of the hovered Edit entry.
    MainMenu->SetOwnerDraw(true);
    EditMenu->OnAdvancedDrawItem = [&](TObject*, TCanvas*, TRect, TOwnerDrawState S) { states.push_back(S); };
    Mouse(bar, QEvent::MouseMove, Centre(BarRect(1)));
    TBitmap strip(200, Form->MenuHeight());
    TMenuLoop::Get().PaintBar(Form, strip.Canvas());
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states.back().Contains(odHotLight));
    EditMenu->OnAdvancedDrawItem = nullptr;
    MainMenu->SetOwnerDraw(false);
    Mouse(bar, QEvent::MouseButtonPress, Centre(BarRect(0)));
    Mouse(bar, QEvent::MouseButtonRelease, Centre(BarRect(0)));
    ASSERT_EQ(OpenMenus(), std::vector<TMenuItem*>{FileMenu});
    // A mouse-opened drop-down starts with no item selected, unlike Alt+F, which selects the first
    // item.
    EXPECT_EQ(SelectedMenuItem(0), nullptr);
    // Hovering over another entry switches to its menu.
    Mouse(bar, QEvent::MouseMove, Centre(BarRect(1)));
    ASSERT_EQ(OpenMenus(), std::vector<TMenuItem*>{EditMenu});
    QWidget* level = TMenuWindows::LevelWidget(0);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->isVisible());
    const TPoint origin = Form->ClientOrigin();
    // The drop-down's left edge lines up with the Edit entry's left edge. Its top is at the client
    // origin, just below the bar.
    EXPECT_EQ(level->geometry().topLeft(), QPoint(origin.X + BarRect(1).Left, origin.Y));
    // Releasing over an item fires it.
    Mouse(level, QEvent::MouseMove, ItemCentre(0, Undo));
    Mouse(level, QEvent::MouseButtonRelease, ItemCentre(0, Undo));
    EXPECT_EQ(Fired, Entries({"&Undo"}));
    // Releasing over Undo fires it and hides the drop-down window.
    EXPECT_FALSE(level->isVisible());

    // Hovering over an item with a sub-menu opens it; a disabled item does
    // not fire.
    Mouse(bar, QEvent::MouseButtonPress, Centre(BarRect(0)));
    // A press alone opens File. The level widget is queried again for the drop-down that is now
    // shown.
    level = TMenuWindows::LevelWidget(0);
    Mouse(level, QEvent::MouseMove, ItemCentre(0, Sub));
    EXPECT_EQ(OpenMenus(), (std::vector<TMenuItem*>{FileMenu, Sub}));
    Mouse(level, QEvent::MouseButtonRelease, ItemCentre(0, Disabled));
    // Releasing over Disabled fires nothing, so only Undo is in Fired.
    EXPECT_EQ(Fired.size(), 1u);
    // A press on the form outside the menus closes them and reaches no control.
    Log().clear();
    MouseInput(Form, maDown, mbLeft, {}, {50, 50});
    MouseInput(Form, maUp, mbLeft, {}, {50, 50});
    EXPECT_FALSE(MenuActive());
    // The press is taken by the menu: the form's own probe log records no left-button-down.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Form:WM_LBUTTONDOWN"), 0);
    // A second press on an open entry closes its menu.
    Mouse(bar, QEvent::MouseButtonPress, Centre(BarRect(0)));
    Mouse(bar, QEvent::MouseButtonPress, Centre(BarRect(0)));
    // The first press reopens File and the second closes it. The check allows the loop to stay
    // active as long as no drop-down remains.
    EXPECT_FALSE(MenuActive() && !OpenMenus().empty());
}

TEST_F(Menu, OwnerDrawMenusMeasureAndDrawThroughTheirItemsEvents) {
    std::vector<String> drawn;
    // File, Open and Disabled measure at 25 pixels high. Each draw logs its caption, its selected,
    // disabled and no-accelerator flags, and the rectangle height.
    for (TMenuItem* item : {FileMenu, Open, Disabled}) {
        item->OnMeasureItem = [](TObject*, TCanvas*, Integer& W, Integer& H) { H = 25; };
        item->OnAdvancedDrawItem = [&drawn](TObject* Sender, TCanvas*, TRect R, TOwnerDrawState State) {
            drawn.push_back(static_cast<TMenuItem*>(Sender)->Caption() +
                            (State.Contains(odSelected) ? " sel" : "") +
                            (State.Contains(odDisabled) ? " dis" : "") +
                            (State.Contains(odNoAccel) ? " noaccel" : "") + " h" + IntToStr(R.Height()));
        };
    }
    ShowForm();
    const Integer client = Form->ClientHeight();
    EXPECT_EQ(Form->MenuHeight(), GetSystemMetrics(SM_CYMENU)); // not owner-drawn yet
    MainMenu->SetOwnerDraw(true);
    // With owner draw on, File's OnMeasureItem sets the bar height to 25 instead of the system
    // metric. The client height stays unchanged.
    EXPECT_EQ(Form->MenuHeight(), 25);
    EXPECT_EQ(Form->ClientHeight(), client);
    TBitmap b(300, 25);
    TMenuLoop::Get().PaintBar(Form, b.Canvas());
    EXPECT_EQ(drawn, Entries({"&File noaccel h25"})); // not entered by the keyboard: no underlines
    drawn.clear();
    KeyInput(kaDown, 'F', {ssAlt});
    TBitmap level(200, 200);
    TMenuLoop::Get().PaintLevel(0, level.Canvas());
    // Only items with handlers are logged: Open is selected and Disabled is disabled. Neither has
    // noaccel, since the menu was entered by the keyboard.
    EXPECT_EQ(drawn, Entries({"&Open... sel h25", "&Disabled dis h25"}));

    // An owner-draw handler, and a pop-up menu's OnPopup, may free its item,
    // the item it is shown under or the menu: as a drop-down, a sub-menu or
    // a pop-up menu is laid out, or the bar or a drop-down painted. The
    // handlers read what they captured after the free; the menus stop there
    // without touching what went (the sanitizer build tells).
    enum TVictim { TheItem, TheParent, TheMenu };
    // Each case names the event that frees, where the menu is being laid out or painted, and what
    // gets freed.
    const std::tuple<const char*, const char*, TVictim> cases[] = {
        {"OnMeasureItem", "drop-down", TheItem},
        {"OnMeasureItem", "drop-down", TheParent},
        {"OnMeasureItem", "drop-down", TheMenu},
        {"OnMeasureItem", "sub-menu", TheItem},
        {"OnMeasureItem", "sub-menu", TheParent},
        {"OnMeasureItem", "pop-up", TheItem},
        {"OnMeasureItem", "pop-up", TheMenu},
        {"OnAdvancedDrawItem", "drop-down", TheItem},
        {"OnAdvancedDrawItem", "drop-down", TheParent},
        {"OnAdvancedDrawItem", "drop-down", TheMenu},
        {"OnAdvancedDrawItem", "bar", TheItem},
        {"OnAdvancedDrawItem", "bar", TheMenu},
        {"OnPopup", "pop-up", TheMenu},
    };
    for (const auto& [event, where, victim] : cases) {
        // std::to_string prints the victim's enum value: 0 for the item, 1 for its parent, 2 for
        // the menu.
        SCOPED_TRACE(String(event) + " in the " + where + " frees " + std::to_string(victim));
        // The fixture is rebuilt for every case, so each case starts with a fresh form, menu and
        // items.
        TearDown();
        SetUp();
        ShowForm();
        MainMenu->SetOwnerDraw(true);
        auto* popup = new TPopupMenu(Form);
        popup->SetOwnerDraw(true);
        auto* alpha = AddItem(popup->Items(), "Alpha");
        const String w = where;
        // A drop-down case uses Open, a sub-menu case uses Child, a bar case uses File, and a
        // pop-up case uses Alpha.
        TMenuItem* item = w == "drop-down" ? Open : w == "sub-menu" ? Child : w == "bar" ? FileMenu : alpha;
        // The freed component is the item itself, its parent (File for Open, Sub for Child), or
        // the whole menu: the pop-up in pop-up cases, the main menu otherwise.
        TComponent* gone = victim == TheItem     ? static_cast<TComponent*>(item)
                           : victim == TheParent ? static_cast<TComponent*>(item->Parent())
                           : w == "pop-up"       ? static_cast<TComponent*>(popup)
                                                 : MainMenu;
        bool freed = false;
        const auto frees = [&freed, gone] {
            // A handler that runs again must not free the same component twice.
            if (freed) return;
            gone->Free();
            freed = true; // read from the handler after the free
        };
        if (event == String("OnMeasureItem"))
            item->OnMeasureItem = [frees](TObject*, TCanvas*, Integer&, Integer&) { frees(); };
        else if (event == String("OnAdvancedDrawItem"))
            item->OnAdvancedDrawItem = [frees](TObject*, TCanvas*, TRect, TOwnerDrawState) { frees(); };
        else
            popup->OnPopup = [frees](TObject*) { frees(); };
        TBitmap canvas(300, 300);
        // Popup lays out the pop-up menu and PaintBar paints the bar. Alt+F lays out the File
        // drop-down and 's' opens Sub; draw cases then also paint level 0.
        if (w == "pop-up") {
            popup->Popup(10, 10);
        } else if (w == "bar") {
            TMenuLoop::Get().PaintBar(Form, canvas.Canvas());
        } else {
            KeyInput(kaDown, 'F', {ssAlt});
            if (w == "sub-menu") Key('S', {}, "s");
            if (event == String("OnAdvancedDrawItem")) TMenuLoop::Get().PaintLevel(0, canvas.Canvas());
        }
        // The chosen trigger has to have run the handler, or the case would test nothing.
        EXPECT_TRUE(freed);
        // After queued messages run, every level the loop still reports is painted, so the loop's
        // remaining state is used once more.
        Application->ProcessMessages();
        for (Integer l = 0; l < TMenuLoop::Get().LevelCount(); ++l)
            TMenuLoop::Get().PaintLevel(l, canvas.Canvas());
    }
}

TEST_F(Menu, AnOwnerDrawnItemWithASubMenuGetsItsArrowInTheOwnersTextColour) {
    // Both handlers fill white and leave the canvas font red without drawing text. Any red
    // afterwards comes from the menu's own drawing in that font colour.
    for (TMenuItem* item : {Open, Sub})
        item->OnAdvancedDrawItem = [](TObject*, TCanvas* C, TRect R, TOwnerDrawState) {
            C->Brush()->SetColor(clWhite);
            C->FillRect(R);
            C->Font()->SetColor(clRed);
        };
    MainMenu->SetOwnerDraw(true);
    ShowForm();
    KeyInput(kaDown, 'F', {ssAlt});
    TBitmap level(300, 300);
    TMenuLoop::Get().PaintLevel(0, level.Canvas());
    // Counts red pixels in the item's rectangle: either the rightmost 18 columns or everything
    // left of them. For example, with Right 150 the arrow column is x 132 to 149.
    auto redIn = [&](TMenuItem* Item, bool ArrowColumn) {
        const auto& l = TMenuLoop::Get().Level(0);
        for (size_t i = 0; i < l.Items.size(); ++i) {
            if (l.Items[i] != Item) continue;
            const TRect& r = l.Rects[i];
            Integer red = 0;
            for (Integer y = r.Top; y < r.Bottom; ++y)
                for (Integer x = ArrowColumn ? r.Right - 18 : r.Left; x < (ArrowColumn ? r.Right : r.Right - 18); ++x)
                    red += level.Canvas()->Pixels(x, y) == clRed;
            return red;
        }
        ADD_FAILURE() << "item not shown";
        return 0;
    };
    // Only Sub has a sub-menu, so red appears only in Sub's arrow column and nowhere else.
    EXPECT_GT(redIn(Sub, true), 0);
    EXPECT_EQ(redIn(Sub, false), 0);
    EXPECT_EQ(redIn(Open, true), 0);
}

TEST_F(Menu, PopupMenusAlignOnThePointAndStayOnTheScreen) {
    auto* popup = new TPopupMenu(Form);
    auto* a = new TMenuItem(Form);
    a->SetCaption("Alpha");
    popup->Items()->Add(a);
    ShowForm();
    struct Case {
        TPopupAlignment Alignment;
        Integer X, Y;
    };
    // The point becomes the left edge, the right edge or the centre of the bounds. The centre is
    // compared within 1 pixel because it uses integer division.
    for (auto [alignment, x, y] : {Case{paLeft, 100, 80}, Case{paRight, 300, 80}, Case{paCenter, 200, 80}}) {
        popup->SetAlignment(alignment);
        popup->Popup(x, y);
        ASSERT_TRUE(popup->IsPoppedUp());
        const TRect b = TMenuLoop::Get().Level(0).Bounds;
        const Integer anchor = alignment == paLeft    ? b.Left
                               : alignment == paRight ? b.Right
                                                      : (b.Left + b.Right) / 2;
        EXPECT_NEAR(anchor, x, 1) << alignment;
        EXPECT_EQ(b.Top, y);
    }
    // Near the bottom-right corner the menu opens above and left of the point.
    popup->SetAlignment(paLeft);
    // A left-aligned pop-up 2 pixels from the bottom-right corner is moved so it ends on screen
    // and above the point.
    popup->Popup(Screen->Width() - 2, Screen->Height() - 2);
    const TRect b = TMenuLoop::Get().Level(0).Bounds;
    EXPECT_LE(b.Right, Screen->Width());
    EXPECT_LE(b.Bottom, Screen->Height() - 2);
    // Esc closes the pop-up through the menu loop.
    Key(VK_ESCAPE);
    EXPECT_FALSE(popup->IsPoppedUp());
}

TEST_F(Menu, FormDescriptionsBuildTheTree) {
    Form->SetMenu(nullptr);
    // The fixture's menu is detached and freed, so the form read from the description is the only
    // menu owner under test.
    MainMenu->Free();
    // Registered before the description is read, because the description names TMainMenu and
    // TMenuItem.
    RegisterMenuClasses();
    auto* form = new TForm(nullptr);
    form->InitializeForm(R"(object F: TForm
  ClientHeight = 100
  ClientWidth = 160
  Menu = M
  object M: TMainMenu
    Left = 8
    Top = 8
    object File1: TMenuItem
      Caption = '&File'
      object Exit1: TMenuItem
        Caption = 'E&xit'
        ShortCut = 16472
        RadioItem = True
        Checked = True
      end
    end
  end
end
)",
                         "F.dfm");
    ASSERT_NE(form->Menu(), nullptr);
    TMenuItem* file = form->Menu()->Items()->Items(0);
    // Items read from the description report the menu as their parent component.
    EXPECT_EQ(file->GetParentComponent(), form->Menu());
    ASSERT_EQ(file->Count(), 1);
    // The numeric ShortCut value in the text must equal Ctrl+X built through ShortCut.
    EXPECT_EQ(file->Items(0)->ShortCut(), ShortCut('X', {ssCtrl}));
    EXPECT_EQ(form->ClientHeight(), 100);
    // The 100-pixel client height is kept, and the bar gets the standard menu height.
    EXPECT_EQ(form->MenuHeight(), GetSystemMetrics(SM_CYMENU));
    // The form was created with no owner, so the test frees it itself.
    form->Free();
}

TEST(MenuGlyphs, CheckBulletAndArrowAreCentredMasks) {
    TBitmap b(9, 9);
    // Turns the 9×9 bitmap into text: white pixels become '.' and every other colour '#'.
    auto map = [&] {
        std::string s;
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x)
                s += b.Canvas()->Pixels(x, y) == clWhite ? '.' : '#';
            s += '\n';
        }
        return s;
    };
    TRect r{0, 0, 9, 9};
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(r);
    // Without the transparent flag the red background is painted over. The map shows a white cell
    // with the check mark in another colour.
    ASSERT_TRUE(DrawFrameControl(b.Canvas()->Handle(), &r, DFC_MENU, DFCS_MENUCHECK));
    EXPECT_EQ(map(), ".........\n"
                     ".......#.\n"
                     "......##.\n"
                     ".#...###.\n"
                     ".##.###..\n"
                     ".#####...\n"
                     "..###....\n"
                     "...#.....\n"
                     ".........\n");
    // Transparent: only the shape is drawn, in the text colour.
    b.Canvas()->FillRect(r);
    SetTextColor(b.Canvas()->Handle(), RGB(0, 0, 255));
    // The transparent bullet is drawn in the text colour only and leaves the red fill around its
    // shape.
    DrawFrameControl(b.Canvas()->Handle(), &r, DFC_MENU, UINT(DFCS_MENUBULLET) | DFCS_TRANSPARENT);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clRed); // the bullet's rounded corner
    // TColor uses the same byte order as RGB, so RGB(0, 0, 255) is 0xFF0000.
    EXPECT_EQ(b.Canvas()->Pixels(2, 1), TColor(0xFF0000));
    // The call returns false for a state value it does not draw.
    EXPECT_FALSE(DrawFrameControl(b.Canvas()->Handle(), &r, DFC_MENU, 0x77));
}

} // namespace
