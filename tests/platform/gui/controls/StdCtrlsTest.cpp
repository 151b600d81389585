// The standard controls the windows use directly, driven through the window
// system's own mouse and key events on a shown offscreen form: push buttons
// in their dialog roles, the drop-down list with its popup list, pictures
// fitted into image controls, and their classic looks as pixel maps.
#include "platform/gui/controls/Button.h"
#include "platform/gui/controls/ComboBox.h"
#include "platform/gui/controls/Image.h"
#include "platform/gui/controls/PopupWindow.h"
#include "platform/gui/controls/WindowSurface.h"
#include "tests/platform/gui/controls/ControlProbes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <map>

using namespace probes;

namespace {

// System colours that tell the parts of the classic look apart.
struct TLookColors {
    // Index is the slot in the system colour table that SetUp overwrites with Value; Letter is
    // what Map prints for a pixel of exactly that colour.
    Integer Index;
    COLORREF Value;
    char Letter;
};
// All nine Values differ, so Map finds at most one letter for a pixel, and a pixel matching none
// stays '?'. Because SetUp puts each into the colour table, anything painted with one of these
// system colours reads back as its letter.
const TLookColors kLook[] = {
    {COLOR_WINDOWFRAME, RGB(0, 0, 1), 'W'}, {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255), 'H'},
    {COLOR_3DLIGHT, RGB(230, 230, 230), 'L'}, {COLOR_BTNSHADOW, RGB(128, 128, 128), 'S'},
    {COLOR_3DDKSHADOW, RGB(64, 64, 64), 'D'},  {COLOR_BTNFACE, RGB(212, 208, 200), '.'},
    {COLOR_WINDOW, RGB(250, 250, 250), 'w'},   {COLOR_BTNTEXT, RGB(0, 0, 0), 'X'},
    {COLOR_HIGHLIGHT, RGB(10, 36, 106), 'h'},
};

// The fixture puts the test palette in place for every test and restores the defaults afterwards.
// Events gathers, in order, what the handlers installed by NewButton and NewCombo report.
class StdCtrls : public FormTest {
protected:
    // The base SetUp runs first so that Form exists before it is resized. The palette is in place
    // before any test shows the form, so the first paint already uses it.
    void SetUp() override {
        FormTest::SetUp();
        TSysColorTable table = DefaultSysColors();
        for (const TLookColors& c : kLook) table[static_cast<size_t>(c.Index)] = c.Value;
        SetSysColors(table);
        // At 300 by 200, every control the tests place fits inside the form. The furthest reach is
        // the Ok button's right edge at 225 and the edits' bottom edge at 120.
        Form->SetBounds(0, 0, 300, 200);
    }
    // The palette is reset only after the base tear-down, so anything that runs during it still
    // sees the test palette.
    void TearDown() override {
        FormTest::TearDown();
        ResetSysColors();
    }

    // The screen's pixels of R (form client coordinates) as letters.
    std::string Map(TRect R) {
        // The grab shows what was actually painted, not what the controls report. R is read as it
        // stands, so it must lie inside the grabbed image.
        QImage shot = GrabWindow(Form);
        std::string s;
        for (Integer y = R.Top; y < R.Bottom; ++y) {
            for (Integer x = R.Left; x < R.Right; ++x) {
                const QRgb p = shot.pixel(x, y);
                // Alpha is dropped and the three channels are rebuilt into a COLORREF so they can
                // be compared with kLook. For example, a grey pixel of 128,128,128 becomes 'S'.
                const COLORREF c = RGB(static_cast<Byte>(qRed(p)), static_cast<Byte>(qGreen(p)),
                                       static_cast<Byte>(qBlue(p)));
                char letter = '?';
                // Every entry is scanned. Because the values are distinct, the last match is the
                // only match.
                for (const TLookColors& l : kLook)
                    if (l.Value == c) letter = l.Letter;
                s += letter;
            }
            // One line per row. Map({14, 14, 20, 16}) therefore yields two lines of six letters
            // each.
            s += '\n';
        }
        return s;
    }

    // The window system's events.
    static void QtMouse(QWidget* W, QEvent::Type Type, QPoint P, Qt::MouseButton Button = Qt::LeftButton) {
        // held is the set of buttons still down after the event: none after a release, otherwise
        // the one pressed. A move carries neither a button nor a held set, so the receiver sees it
        // as plain hovering, not a drag.
        const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
        QMouseEvent e(Type, QPointF(P), W->mapToGlobal(QPointF(P)), Type == QEvent::MouseMove ? Qt::NoButton : Button,
                      Type == QEvent::MouseMove ? Qt::MouseButtons() : held, Qt::NoModifier);
        // sendEvent delivers synchronously, so every effect of the event is visible as soon as
        // QtMouse returns.
        QApplication::sendEvent(W, &e);
    }
    // The press and the release go to the same local point of C's own window widget, so the
    // release lands inside C and counts as a click.
    void QtClick(TWinControl* C, QPoint P) {
        QWidget* w = WindowWidget(C->Handle());
        QtMouse(w, QEvent::MouseButtonPress, P);
        QtMouse(w, QEvent::MouseButtonRelease, P);
    }
    // Both events go to the form's widget; the tests rely on it to pass them on to the focused
    // control. Text carries the typed character for letter keys, as with the "b" used for the
    // combo's letter search.
    void QtKey(int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier, const QString& Text = QString()) {
        QWidget* w = WindowWidget(Form->Handle());
        QKeyEvent down(QEvent::KeyPress, Key, Mods, Text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, Key, Mods, Text);
        QApplication::sendEvent(w, &up);
    }

    // The handler reads the button's Name when it fires and logs entries such as "Ok click". It
    // captures the raw pointer, so it must not run after the button is gone.
    TButton* NewButton(const String& Name, TRect Bounds) {
        auto* b = Make<TButton>(Form, Name, Bounds);
        b->OnClick = [this, b](TObject*) { Events.push_back(b->Name() + " click"); };
        return b;
    }
    // The default bounds make a combo 100 wide and 21 high. OnSelect reads Text at the moment it
    // fires, so each "click" followed by "select …" shows both the order of the two events and the
    // item that was chosen.
    TComboBox* NewCombo(std::initializer_list<const char*> Items, TRect Bounds = {10, 10, 110, 31}) {
        auto* c = Make<TComboBox>(Form, "Combo", Bounds);
        for (const char* i : Items) c->Items()->Add(i);
        c->OnClick = [this](TObject*) { Events.push_back("click"); };
        c->OnSelect = [this, c](TObject*) { Events.push_back("select " + c->Text()); };
        return c;
    }
    // Filled only by the handlers above. Tests clear it between phases.
    std::vector<String> Events;
};

// ---------------------------------------------------------------- buttons

TEST_F(StdCtrls, AButtonClicksOnAMouseReleaseOverItAndTellsItsFormTheModalResult) {
    TButton* ok = NewButton("Ok", {10, 10, 85, 35});
    ok->SetModalResult(mrOk);
    ShowForm();
    QWidget* w = WindowWidget(ok->Handle());
    // The press at 5,5 is inside the 75 by 25 button. It pushes the button and focuses it at once.
    QtMouse(w, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(ok->Pushed());
    EXPECT_TRUE(ok->Focused());
    QtMouse(w, QEvent::MouseMove, {80, 5}); // off the button: it pops up
    EXPECT_FALSE(ok->Pushed());
    // The release comes after the pointer has left the button, so neither OnClick nor the form's
    // ModalResult changes.
    QtMouse(w, QEvent::MouseButtonRelease, {80, 5});
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(Form->ModalResult(), mrNone);

    // A full click inside fires OnClick and passes mrOk on to the form. It also pops the button up
    // and releases the capture taken on the press.
    QtClick(ok, {5, 5});
    EXPECT_EQ(Events, Entries({"Ok click"}));
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_FALSE(ok->Pushed());
    EXPECT_EQ(GetCaptureControl(), nullptr);

    // A right press does nothing; a disabled button does not click.
    QtMouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    QtMouse(w, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    // Disabled, the same click adds nothing, so Events keeps only the one entry from the earlier
    // click.
    ok->SetEnabled(false);
    QtClick(ok, {5, 5});
    EXPECT_EQ(Events.size(), 1u);
}

TEST_F(StdCtrls, AModalFormClosesWithTheResultOfTheButtonClicked) {
    TButton* cancel = NewButton("Cancel", {10, 10, 85, 35});
    cancel->SetModalResult(mrCancel);
    // The hook clicks Cancel while ShowModal is waiting, and the button's mrCancel becomes
    // ShowModal's return value. The previous hook is put back afterwards so later tests run
    // without this one.
    TModalFormHook old = SetModalFormHook([&](TCustomForm*) { QtClick(cancel, {5, 5}); });
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    SetModalFormHook(old);
    EXPECT_EQ(Events, Entries({"Cancel click"}));
}

TEST_F(StdCtrls, SpaceEnterEscapeAndAcceleratorsClickTheirButtons) {
    auto* edit = Make<TWinProbe>(Form, "Edit", {10, 100, 60, 120});
    edit->SetTabStop(true);
    TButton* ok = NewButton("Ok", {10, 10, 85, 35});
    TButton* cancel = NewButton("Cancel", {100, 10, 175, 35});
    TButton* go = NewButton("Go", {10, 50, 85, 75});
    // The ampersand makes G the accelerator, so Alt+G clicks Go from anywhere in the form.
    go->SetCaption("&Go");
    ok->SetDefault(true);
    cancel->SetCancel(true);
    ShowForm();
    // With a non-button focused, the default button is the active one. Enter then goes to Ok,
    // Escape to the cancel button, and Alt+G to Go.
    edit->SetFocus();
    EXPECT_TRUE(ok->Active());
    QtKey(Qt::Key_Return);
    QtKey(Qt::Key_Escape);
    QtKey(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(Events, Entries({"Ok click", "Cancel click", "Go click"}));

    // A focused button is the one Enter clicks; the default one waits.
    Events.clear();
    // Focusing Cancel makes it the active button and demotes Ok. Enter now clicks Cancel, not Ok.
    cancel->SetFocus();
    EXPECT_TRUE(cancel->Active());
    EXPECT_FALSE(ok->Active());
    QtKey(Qt::Key_Return);
    QWidget* form = WindowWidget(Form->Handle());
    // Space is sent by hand so the state between press and release can be checked. The button
    // stays pushed until the release, which is what clicks it.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(form, &space);
    EXPECT_TRUE(cancel->Pushed());
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(form, &spaceUp);
    EXPECT_EQ(Events, Entries({"Cancel click", "Cancel click"}));

    // Space held while the focus moves away clicks nothing.
    QApplication::sendEvent(form, &space);
    // Moving the focus while Space is held pops the button up. The later release then clicks
    // nothing, and with the edit focused, Ok is active again.
    edit->SetFocus();
    QApplication::sendEvent(form, &spaceUp);
    EXPECT_FALSE(cancel->Pushed());
    EXPECT_EQ(Events.size(), 2u);
    EXPECT_TRUE(ok->Active());
}

TEST_F(StdCtrls, AButtonClickThatFreesItsFormLeavesNothingBehind) {
    // A separate dialog is used because the click frees it. ProcessMessages then runs whatever was
    // queued, and SUCCEED records that the run got this far.
    auto* dialog = new TForm(nullptr);
    dialog->SetBounds(0, 0, 100, 60);
    auto* b = Make<TButton>(dialog, "Close", {5, 5, 80, 30});
    b->OnClick = [dialog](TObject*) { dialog->Free(); };
    dialog->Show();
    QtClick(b, {5, 5});
    Application->ProcessMessages();
    SUCCEED();
}

// Any handler of the combo may free it or its form: OnDropDown as a press
// on the face or F4 opens the list; OnCloseUp as a press on the face, a
// click on an item, Escape, the focus leaving or the combo disabled closes
// it; OnSelect and OnChange (without OnSelect) as a click on an item of
// the list, the release over an item of the press that opened it, a key or
// the wheel chooses, and OnClick as that release does; OnKeyDown, OnKeyPress, OnKeyUp, OnMouseWheel
// and the form's OnKeyDown (KeyPreview) with a key or a turn the combo would
// take. The handlers read what they captured after freeing it (they
// run from a copy); the input ends without touching what went (the
// sanitizer build tells) and leaves no capture behind.
TEST_F(StdCtrls, AChoiceThatFreesTheComboLeavesNothingBehind) {
    using TSet = void (*)(TComboBox*, TForm*, TNotifyEvent);
    // Each entry hooks the freeing handler F onto one event and is keyed by the name that rows
    // uses. Events whose handlers take other arguments are wrapped, so every one of them ends up
    // calling F with its sender.
    const std::map<String, TSet> events{
        {"OnDropDown", [](TComboBox* C, TForm*, TNotifyEvent F) { C->OnDropDown = F; }},
        {"OnCloseUp", [](TComboBox* C, TForm*, TNotifyEvent F) { C->OnCloseUp = F; }},
        {"OnClick", [](TComboBox* C, TForm*, TNotifyEvent F) { C->OnClick = F; }},
        {"OnSelect", [](TComboBox* C, TForm*, TNotifyEvent F) { C->OnSelect = F; }},
        {"OnChange", [](TComboBox* C, TForm*, TNotifyEvent F) { C->OnChange = F; }},
        {"OnKeyDown", [](TComboBox* C, TForm*,
                         TNotifyEvent F) { C->OnKeyDown = [F](TObject* S, Word&, TShiftState) { F(S); }; }},
        {"OnKeyPress",
         [](TComboBox* C, TForm*, TNotifyEvent F) { C->OnKeyPress = [F](TObject* S, char32_t&) { F(S); }; }},
        {"OnKeyUp", [](TComboBox* C, TForm*,
                       TNotifyEvent F) { C->OnKeyUp = [F](TObject* S, Word&, TShiftState) { F(S); }; }},
        {"OnMouseWheel",
         [](TComboBox* C, TForm*, TNotifyEvent F) {
             C->OnMouseWheel = [F](TObject* S, TShiftState, Integer, TPoint, bool&) { F(S); };
         }},
        {"the form's OnKeyDown",
         [](TComboBox*, TForm* D, TNotifyEvent F) {
             // KeyPreview lets the dialog's OnKeyDown see the Down key before the combo does.
             D->SetKeyPreview(true);
             D->OnKeyDown = [F](TObject* S, Word&, TShiftState) { F(S); };
         }},
    };
    // What the user does; the list is opened first for the ways marked so.
    using TAct = std::function<void(TComboBox*, TWinControl*)>;
    // Row 0 of the list spans y 1 to 13 below its one-pixel top border, and row 1 spans 14 to 26.
    // So 20 falls well inside the second item, "two".
    const Integer row2 = 1 + 13 + 6; // within the list's second row (ItemHeight 13)
    // The bool says whether the list is dropped down by code before the action runs. The second
    // argument of the action is the button that takes the focus away.
    const std::map<String, std::pair<bool, TAct>> ways{
        {"press on the face",
         {false,
          [this](TComboBox* C, TWinControl*) {
              QtMouse(WindowWidget(C->Handle()), QEvent::MouseButtonPress, {20, 10});
          }}},
        {"F4", {false, [](TComboBox*, TWinControl*) { KeyInput(kaDown, VK_F1 + 3, {}); }}},
        {"click on the list",
         {true,
          [this, row2](TComboBox* C, TWinControl*) {
              // Press and release both go to the popup's own widget at row2, which chooses "two".
              QtMouse(C->ListWindow()->Widget(), QEvent::MouseButtonPress, {10, row2});
              QtMouse(C->ListWindow()->Widget(), QEvent::MouseButtonRelease, {10, row2});
          }}},
        {"release over the list",
         {false,
          [this, row2](TComboBox* C, TWinControl*) {
              QWidget* face = WindowWidget(C->Handle());
              QtMouse(face, QEvent::MouseButtonPress, {20, 10});
              // The release goes to the face's widget at a y past the combo's height. Adding row2
              // puts it over the open list's second row, so the press that opened the list also
              // chooses from it.
              QtMouse(face, QEvent::MouseButtonRelease, {20, C->Height() + row2});
          }}},
        {"press on the open face",
         {true,
          [this](TComboBox* C, TWinControl*) {
              // For this way the list is already open, so a press on the face closes it again.
              QtMouse(WindowWidget(C->Handle()), QEvent::MouseButtonPress, {20, 10});
          }}},
        {"Escape", {true, [](TComboBox*, TWinControl*) { KeyInput(kaDown, VK_ESCAPE, {}); }}},
        {"the focus leaving", {true, [](TComboBox*, TWinControl* Other) { Other->SetFocus(); }}},
        {"disabling", {true, [](TComboBox* C, TWinControl*) { C->SetEnabled(false); }}},
        {"Down", {false, [](TComboBox*, TWinControl*) { KeyInput(kaDown, VK_DOWN, {}); }}},
        {"Down let go", {false, [](TComboBox*, TWinControl*) { KeyInput(kaUp, VK_DOWN, {}); }}},
        {"a letter", {false, [](TComboBox*, TWinControl*) { KeyInput(kaDown, 'T', {}, "t"); }}},
        {"the wheel",
         {false,
          [](TComboBox* C, TWinControl*) {
              // A notch of -120 over the closed combo steps the selection on from item 0.
              MouseWheelInput(C, {}, -120, {20, 10});
          }}},
    };
    // Each pair is a way of acting and the event it must raise. Only the two opening ways start
    // with the list closed and raise OnDropDown.
    std::vector<std::pair<String, String>> rows{{"press on the face", "OnDropDown"}, {"F4", "OnDropDown"}};
    // Every closing way starts from an open list.
    for (const char* way :
         {"press on the open face", "click on the list", "Escape", "the focus leaving", "disabling"})
        rows.emplace_back(way, "OnCloseUp");
    // OnSelect and OnChange each run over the same four choosing ways. OnChange stands alone here
    // because OnSelect is not set in those runs.
    for (const char* event : {"OnSelect", "OnChange"})
        for (const char* way : {"click on the list", "release over the list", "Down", "the wheel"})
            rows.emplace_back(way, event);
    rows.insert(rows.end(), {{"release over the list", "OnClick"},
                             {"Down", "OnKeyDown"},
                             {"a letter", "OnKeyPress"},
                             {"Down let go", "OnKeyUp"},
                             {"the wheel", "OnMouseWheel"},
                             {"Down", "the form's OnKeyDown"}});
    // Each pair runs twice, once freeing the combo and once the whole dialog. That gives 2 × (2 +
    // 5 + 8 + 6) = 42 runs.
    for (bool form : {false, true})
        for (const auto& [way, event] : rows) {
            SCOPED_TRACE(event + " frees the " + (form ? "form" : "combo") + ", by " + way);
            // Each run gets a fresh dialog, apart from the fixture's Form, because the run may
            // free it.
            auto* dialog = new TForm(nullptr);
            dialog->SetBounds(0, 0, 200, 100);
            auto* combo = Make<TComboBox>(dialog, "Combo", {5, 5, 105, 26});
            // An ItemHeight of 13 is what makes row2 land on the second item.
            combo->SetItemHeight(13);
            auto* other = Make<TButton>(dialog, "Other", {5, 50, 80, 75});
            for (const char* item : {"one", "two", "three"})
                combo->Items()->Add(item);
            // Starting on item 0 means that clicking "two", pressing Down and turning the wheel
            // each change the selection, so OnSelect or OnChange is raised.
            combo->SetItemIndex(0);
            dialog->Show();
            combo->SetFocus();
            // If the hooked event fires again, the guard stops a second Free of what has already
            // gone.
            bool freed = false;
            TObject* victim = form ? static_cast<TObject*>(dialog) : combo;
            events.at(event)(combo, dialog, [&freed, victim](TObject*) {
                if (freed) return;
                victim->Free();
                freed = true; // read from the handler after the free
            });
            const auto& [opened, act] = ways.at(way);
            // Opened by code for the ways that act on an open list; the action then does the rest.
            if (opened) combo->SetDroppedDown(true);
            act(combo, other);
            // The freeing handler must actually have run, or the row would prove nothing.
            EXPECT_TRUE(freed);
            // Work still queued is run before checking that the freed combo or dialog left no
            // mouse capture behind.
            Application->ProcessMessages();
            EXPECT_EQ(GetCaptureControl(), nullptr);
            // When only the combo was freed, the dialog still exists and is freed here. When the
            // dialog itself was freed there is nothing left to do.
            if (!form) dialog->Free();
        }
}

TEST_F(StdCtrls, ButtonsLookClassic) {
    auto* edit = Make<TWinProbe>(Form, "Edit", {100, 100, 120, 120});
    edit->SetTabStop(true);
    // The buttons are tiny, 10 by 8, and have no caption, so the maps show only the bevel and the
    // face.
    TButton* plain = NewButton("Plain", {10, 10, 20, 18});
    TButton* def = NewButton("Def", {30, 10, 40, 18});
    plain->SetCaption("");
    def->SetCaption("");
    def->SetDefault(true);
    ShowForm();
    // With the edit focused neither button has the focus, so Def is the active one as the default.
    edit->SetFocus();
    // A plain button has highlight on the outer top and left with light just inside it, shadow
    // just inside the bottom and right, and dark shadow outermost on those two sides.
    EXPECT_EQ(Map({10, 10, 20, 18}), "HHHHHHHHHD\n"
                                     "HLLLLLLLSD\n"
                                     "HL......SD\n"
                                     "HL......SD\n"
                                     "HL......SD\n"
                                     "HL......SD\n"
                                     "HSSSSSSSSD\n"
                                     "DDDDDDDDDD\n");
    // The active button draws a one-pixel window-frame ring and fits its whole bevel inside it, so
    // the face is two pixels smaller each way.
    EXPECT_EQ(Map({30, 10, 40, 18}), "WWWWWWWWWW\n"
                                     "WHHHHHHHDW\n"
                                     "WHLLLLLSDW\n"
                                     "WHL....SDW\n"
                                     "WHL....SDW\n"
                                     "WHSSSSSSDW\n"
                                     "WDDDDDDDDW\n"
                                     "WWWWWWWWWW\n");
    // Held down: the active button sinks flat inside its frame, a button
    // that is not active sinks with its edges turned round.
    QtMouse(WindowWidget(def->Handle()), QEvent::MouseButtonPress, {2, 2});
    // Pressed, the active button shows only a shadow outline inside the ring, with no highlight or
    // light.
    EXPECT_EQ(Map({30, 10, 40, 18}), "WWWWWWWWWW\n"
                                     "WSSSSSSSSW\n"
                                     "WS......SW\n"
                                     "WS......SW\n"
                                     "WS......SW\n"
                                     "WS......SW\n"
                                     "WSSSSSSSSW\n"
                                     "WWWWWWWWWW\n");
    // The release comes at x 50, off the 10-wide button, so it clicks nothing before the default
    // is cleared.
    QtMouse(WindowWidget(def->Handle()), QEvent::MouseButtonRelease, {50, 2});
    def->SetDefault(false);
    // With no default left, pressing Plain focuses it and so makes it the active button.
    QtMouse(WindowWidget(plain->Handle()), QEvent::MouseButtonPress, {2, 2});
    // Focused on the press, it is active now: the frame is back.
    EXPECT_EQ(Map({10, 10, 20, 18}).substr(0, 22), "WWWWWWWWWW\nWSSSSSSSSW\n");
    QtMouse(WindowWidget(plain->Handle()), QEvent::MouseButtonRelease, {50, 2});
}

// ---------------------------------------------------------------- combo boxes

TEST_F(StdCtrls, AComboKeepsItsSelectionAndTextInStepWithItsItems) {
    TComboBox* c = NewCombo({"alpha", "beta", "gamma"});
    c->SetItemIndex(1);
    EXPECT_EQ(c->Text(), "beta");
    // Inserting before the selection moves it from 1 to 2, so it still points at "beta".
    c->Items()->Insert(0, "first");
    EXPECT_EQ(c->ItemIndex(), 2);
    // Replacing the selected item changes Text with it while the index stays put.
    c->Items()->Put(2, "BETA");
    EXPECT_EQ(c->Text(), "BETA");
    EXPECT_EQ(c->ItemIndex(), 2);
    // Deleting an item before the selection shifts it back from 2 to 1.
    c->Items()->Delete(0);
    EXPECT_EQ(c->ItemIndex(), 1);
    // Deleting the selected item leaves nothing selected and clears the text.
    c->Items()->Delete(1);
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(c->Text(), "");

    // Text selects its item without regard to case, or none, and is shown.
    c->SetText("GAMMA");
    // After the deletions the items are alpha and gamma, so "GAMMA" matches index 1.
    EXPECT_EQ(c->ItemIndex(), 1);
    // Text that matches no item keeps the text but selects nothing.
    c->SetText("No devices");
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(c->Text(), "No devices");
    // Index 7 is past the two remaining items, so it selects nothing and clears the text.
    c->SetItemIndex(7);
    EXPECT_EQ(c->ItemIndex(), -1);
    EXPECT_EQ(c->Text(), "");
    c->Items()->Clear();
    EXPECT_EQ(c->Items()->Count(), 0);
    EXPECT_TRUE(Events.empty()); // the program's changes fire nothing
}

TEST_F(StdCtrls, TheKeyboardChoosesAtOnceWhileClosedAndMovesTheHighlightWhileOpen) {
    TComboBox* c = NewCombo({"alpha", "beta", "gamma", "delta", "bravo"});
    TButton* ok = NewButton("Ok", {150, 10, 225, 35});
    ok->SetDefault(true);
    ShowForm();
    c->SetFocus();
    // Nothing is selected at first. The keys go Down to alpha, Down to beta, Up to alpha, End to
    // bravo, and End again with no change. The letter search then wraps from bravo to beta and
    // moves on to bravo, each choice logging a click and a select.
    QtKey(Qt::Key_Down);
    QtKey(Qt::Key_Down);
    QtKey(Qt::Key_Up);
    QtKey(Qt::Key_End);
    QtKey(Qt::Key_End); // no change: no event
    QtKey(Qt::Key_B, Qt::NoModifier, "b");
    QtKey(Qt::Key_B, Qt::NoModifier, "b"); // the next item with that letter
    EXPECT_EQ(Events, Entries({"click", "select alpha", "click", "select beta", "click", "select alpha", "click",
                               "select bravo", "click", "select beta", "click", "select bravo"}));
    // Enter on a closed list is the form's: the default button clicks.
    Events.clear();
    // With the list closed, the combo passes Enter on, so the default Ok button clicks.
    QtKey(Qt::Key_Return);
    EXPECT_EQ(Events, Entries({"Ok click"}));

    // Open: arrows move the highlight only; Enter chooses it, Escape not.
    Events.clear();
    // Alt+Down opens the list with the highlight on the current item, bravo at index 4.
    QtKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(c->DroppedDown());
    EXPECT_EQ(c->ListHighlight(), 4);
    // Home highlights index 0 and Down index 1, and none of this fires an event while the list is
    // open.
    QtKey(Qt::Key_Home);
    QtKey(Qt::Key_Down);
    EXPECT_TRUE(Events.empty());
    // Enter chooses the highlighted beta and closes the list.
    QtKey(Qt::Key_Return);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(Events, Entries({"click", "select beta"}));
    // F4 opens the list and Up highlights alpha, but Escape closes it without choosing, so the
    // text stays beta.
    QtKey(Qt::Key_F4);
    QtKey(Qt::Key_Up);
    QtKey(Qt::Key_Escape);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->Text(), "beta");

    // Without OnSelect a choice fires OnChange.
    Events.clear();
    // With OnSelect cleared, Up from beta chooses alpha and reports "change" instead.
    c->OnSelect = nullptr;
    c->OnChange = [this](TObject*) { Events.push_back("change"); };
    QtKey(Qt::Key_Up);
    EXPECT_EQ(Events, Entries({"click", "change"}));
}

TEST_F(StdCtrls, TheMouseOpensTheListBelowTheComboAndChoosesFromIt) {
    TComboBox* c = NewCombo({"alpha", "beta", "gamma"});
    auto* other = Make<TWinProbe>(Form, "Other", {10, 100, 60, 120});
    ShowForm();
    QtClick(c, {20, 10});
    ASSERT_TRUE(c->DroppedDown());
    TPopupWindow* list = c->ListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->Visible());
    const Integer row = c->ItemHeight();
    const TPoint below = c->ClientToScreen({0, c->ClientHeight()});
    // The list opens under the combo's client area at the combo's width of 100. Its height is
    // three rows plus one border pixel above and one below.
    EXPECT_EQ(list->Bounds(), (TRect{below.X, below.Y, below.X + 100, below.Y + 3 * row + 2}));
    // The popup's widget is placed at the same screen rectangle as Bounds.
    EXPECT_EQ(list->Widget()->geometry(), QRect(below.X, below.Y, 100, 3 * row + 2));

    // Moving over the list highlights; a click chooses and closes.
    QtMouse(list->Widget(), QEvent::MouseMove, {10, 1 + row + 2});
    EXPECT_EQ(c->ListHighlight(), 1);
    EXPECT_TRUE(Events.empty());
    // This y lies in the third row, so the press and release choose gamma.
    QtMouse(list->Widget(), QEvent::MouseButtonPress, {10, 1 + 2 * row + 2});
    QtMouse(list->Widget(), QEvent::MouseButtonRelease, {10, 1 + 2 * row + 2});
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(Events, Entries({"click", "select gamma"}));

    // Press on the face, drag into the list, release: chosen in one go.
    Events.clear();
    QWidget* face = WindowWidget(c->Handle());
    QtMouse(face, QEvent::MouseButtonPress, {20, 10});
    // The face is 21 high, so y 21 + 1 + 2 in face coordinates is inside the list's first row. The
    // release there chooses alpha.
    QtMouse(face, QEvent::MouseMove, {20, 21 + 1 + 2});
    EXPECT_EQ(c->ListHighlight(), 0);
    QtMouse(face, QEvent::MouseButtonRelease, {20, 21 + 1 + 2});
    EXPECT_EQ(Events, Entries({"click", "select alpha"}));

    // A press anywhere else closes the list and goes no further.
    Events.clear();
    QtClick(c, {20, 10});
    ASSERT_TRUE(c->DroppedDown());
    Log().clear();
    // 30,110 in form coordinates is over Other, but the press only closes the list. Other never
    // sees WM_LBUTTONDOWN.
    QtClick(Form, {30, 110});
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_TRUE(Events.empty());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "Other:WM_LBUTTONDOWN"), 0);
    // Losing the focus closes it too.
    QtClick(c, {20, 10});
    // Moving the focus away while the list is open closes it and leaves no capture.
    other->SetTabStop(true);
    other->SetFocus();
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(StdCtrls, ALongListScrollsByKeysWheelAndItsScrollBar) {
    TComboBox* c = NewCombo({});
    for (Integer i = 0; i < 20; ++i) c->Items()->Add("item " + IntToStr(i));
    ShowForm();
    c->SetFocus();
    QtKey(Qt::Key_F4);
    ASSERT_TRUE(c->DroppedDown());
    const Integer row = c->ItemHeight();
    // With 20 items the list shows at most eight rows, plus its two border pixels.
    EXPECT_EQ(c->ListWindow()->Bounds().Height(), 8 * row + 2);
    QtKey(Qt::Key_End);
    // End highlights the last item, 19, and scrolls so it is the bottom visible row: the top
    // becomes 19 - 8 + 1 = 12.
    EXPECT_EQ(c->ListHighlight(), 19);
    EXPECT_EQ(c->ListTopIndex(), 12);
    QWidget* list = c->ListWindow()->Widget();
    // x 95 is at the right edge of the 100-wide list, in its scroll bar, and y 3 hits the up
    // arrow, which scrolls up one row to 11.
    QtMouse(list, QEvent::MouseButtonPress, {95, 3}); // the up arrow
    QtMouse(list, QEvent::MouseButtonRelease, {95, 3});
    EXPECT_EQ(c->ListTopIndex(), 11);
    // A press on the track above the thumb pages up by the eight visible rows: 11 - 8 = 3.
    QtMouse(list, QEvent::MouseButtonPress, {95, 20}); // the track above the thumb
    EXPECT_EQ(c->ListTopIndex(), 3);
    // While the list is open, one notch scrolls it by three rows, from 3 to 6, and leaves the list
    // open.
    MouseWheelInput(Form, {}, -120, {20, 10});
    EXPECT_EQ(c->ListTopIndex(), 6);
    EXPECT_TRUE(c->DroppedDown());
    QtKey(Qt::Key_Escape);
    // Closed, the wheel moves the selection.
    MouseWheelInput(Form, {}, -240, {20, 10});
    // No item was chosen so far, so ItemIndex is -1. Two notches of 120 step it to 0 and then to
    // 1.
    EXPECT_EQ(c->ItemIndex(), 1);
}

TEST_F(StdCtrls, AComboLooksClassic) {
    auto* edit = Make<TWinProbe>(Form, "Edit", {100, 100, 120, 120});
    edit->SetTabStop(true);
    TComboBox* c = NewCombo({}, {10, 10, 40, 22});
    ShowForm();
    edit->SetFocus();
    // The outer edge is sunken in two pixels: shadow and dark shadow on the top and left, light
    // and highlight on the bottom and right. Inside it are a window-coloured text field and a
    // raised button face carrying a downward arrow of text colour.
    EXPECT_EQ(Map({10, 10, 40, 22}), "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSH\n"
                                     "SDDDDDDDDDDDDDDDDDDDDDDDDDDDLH\n"
                                     "SDwwwwwwwwwwHHHHHHHHHHHHHHHDLH\n"
                                     "SDwwwwwwwwwwHLLLLLLLLLLLLLSDLH\n"
                                     "SDwwwwwwwwwwHL..XXXXXXX...SDLH\n"
                                     "SDwwwwwwwwwwHL...XXXXX....SDLH\n"
                                     "SDwwwwwwwwwwHL....XXX.....SDLH\n"
                                     "SDwwwwwwwwwwHL.....X......SDLH\n"
                                     "SDwwwwwwwwwwHSSSSSSSSSSSSSSDLH\n"
                                     "SDwwwwwwwwwwDDDDDDDDDDDDDDDDLH\n"
                                     "SLLLLLLLLLLLLLLLLLLLLLLLLLLLLH\n"
                                     "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHH\n");
    // Focused and closed, the text field is highlighted inside a one-pixel margin.
    c->SetFocus();
    // The text field starts at x 12, after the two-pixel edge, so the sample at x 14 to 19 and y
    // 14 to 15 lies past the margin.
    EXPECT_EQ(Map({14, 14, 20, 16}), "hhhhhh\nhhhhhh\n");
}

TEST_F(StdCtrls, DescriptionsBuildTheStandardControls) {
    // The description omits the button's Width and gives the combo's ItemIndex before its Items.
    const char* text = R"(object Dialog: TForm
  ClientHeight = 100
  ClientWidth = 200
  object OKButton: TButton
    Left = 10
    Top = 60
    Caption = 'OK'
    Default = True
    ModalResult = 1
  end
  object ProcessorCombo: TComboBox
    Left = 10
    Top = 10
    Width = 120
    Style = csDropDownList
    ItemHeight = 15
    ItemIndex = 1
    Hint = 'Choose PIC target processor type'
    Items.Strings = (
      'PIC32MX795F512L'
      'PIC32MX460F512L')
  end
  object Image1: TImage
    Left = 140
    Top = 10
    Width = 50
    Height = 40
    Stretch = True
  end
end
)";
    // The classes are registered so the description's class names can be turned into objects.
    RegisterClasses({&TButton::ClassInfo(), &TComboBox::ClassInfo(), &TImage::ClassInfo()});
    auto* dialog = new TForm(nullptr);
    dialog->InitializeForm(text, "Dialog.dfm", &TForm::ClassInfo());
    auto* ok = dynamic_cast<TButton*>(dialog->FindComponent("OKButton"));
    auto* combo = dynamic_cast<TComboBox*>(dialog->FindComponent("ProcessorCombo"));
    auto* image = dynamic_cast<TImage*>(dialog->FindComponent("Image1"));
    ASSERT_TRUE(ok && combo && image);
    EXPECT_TRUE(ok->Default());
    EXPECT_EQ(ok->ModalResult(), mrOk);
    // The description gives no Width, so 75 is the width the button has by itself.
    EXPECT_EQ(ok->Width(), 75);
    EXPECT_EQ(combo->Style(), csDropDownList);
    EXPECT_EQ(combo->ItemHeight(), 15);
    EXPECT_EQ(combo->ItemIndex(), 1); // stored before its items, applied after
    // Text follows the applied index to the second string.
    EXPECT_EQ(combo->Text(), "PIC32MX460F512L");
    EXPECT_EQ(combo->Hint(), "Choose PIC target processor type");
    EXPECT_TRUE(image->Stretch());
    dialog->Free();
}

// ---------------------------------------------------------------- images

TEST_F(StdCtrls, APictureIsFittedStretchedAndCentredAsAsked) {
    auto* image = Make<TImage>(Form, "Image", {0, 0, 150, 100});
    auto* bitmap = new TBitmap(400, 200);
    image->Picture()->SetGraphic(bitmap);
    bitmap->Free();
    struct TCase {
        bool Stretch, Proportional, Center;
        TRect Dest;
    };
    // The image is 150 by 100 and the picture 400 by 200. Centred alone, the picture moves to
    // (150-400)/2 = -125 and (100-200)/2 = -50. Proportional scales it by min(150/400, 100/200) =
    // 0.375 to 150 by 75, and centring adds (100-75)/2 = 12 down. With Proportional also set,
    // Stretch no longer distorts.
    const TCase cases[] = {
        {false, false, false, {0, 0, 400, 200}},  {false, false, true, {-125, -50, 275, 150}},
        {true, false, false, {0, 0, 150, 100}},   {false, true, false, {0, 0, 150, 75}},
        {false, true, true, {0, 12, 150, 87}},    {true, true, true, {0, 12, 150, 87}},
    };
    for (const TCase& c : cases) {
        image->SetStretch(c.Stretch);
        image->SetProportional(c.Proportional);
        image->SetCenter(c.Center);
        EXPECT_EQ(image->DestRect(), c.Dest) << c.Stretch << c.Proportional << c.Center;
    }
    // A small picture grows only with Stretch; tall pictures meet the height first.
    bitmap = new TBitmap(20, 40);
    image->Picture()->SetGraphic(bitmap);
    bitmap->Free();
    image->SetStretch(false);
    // Proportional and Center are still set from the last case. Unstretched, the 20 by 40 picture
    // keeps its size, centred at (150-20)/2 = 65 and (100-40)/2 = 30.
    EXPECT_EQ(image->DestRect(), (TRect{65, 30, 85, 70}));
    image->SetStretch(true);
    // Stretched, the scale is min(150/20, 100/40) = 2.5, so the picture becomes 50 by 100, centred
    // at x (150-50)/2 = 50.
    EXPECT_EQ(image->DestRect(), (TRect{50, 0, 100, 100}));
    // AutoSize sizes the control to the picture, and it keeps doing so for the pictures loaded
    // below.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 40);

    // The pictures shipped beside the program load through their decoders.
    const String dist = String(std::getenv("QUENTA_BINARY_DIR")) + "/dist/";
    // Loading a file replaces the picture. Because AutoSize is still on, the control takes the new
    // picture's size.
    image->Picture()->LoadFromFile(dist + "About.jpg");
    EXPECT_EQ(image->Width(), 400);
    EXPECT_EQ(image->Height(), 200);
    image->Picture()->LoadFromFile(dist + "Logo.bmp");
    EXPECT_EQ(image->Width(), 320);
}

TEST_F(StdCtrls, AnImageDrawsItsPictureWhereItFitsAndLeavesTheRestToItsParent) {
    Form->SetColor(clBtnFace);
    auto* image = Make<TImage>(Form, "Image", {10, 10, 20, 14});
    auto* bitmap = new TBitmap(2, 2);
    bitmap->Canvas()->SetPixels(0, 0, ColorToRGB(clBtnShadow));
    bitmap->Canvas()->SetPixels(1, 0, ColorToRGB(clBtnHighlight));
    bitmap->Canvas()->SetPixels(0, 1, ColorToRGB(cl3DDkShadow));
    bitmap->Canvas()->SetPixels(1, 1, ColorToRGB(clWindowFrame));
    image->Picture()->SetGraphic(bitmap);
    bitmap->Free();
    image->SetProportional(true);
    image->SetStretch(true);
    image->SetCenter(true);
    ShowForm();
    // The 2 by 2 picture scales by min(10/2, 4/2) = 2 to 4 by 4, centred at x (10-4)/2 = 3. Each
    // source pixel becomes a 2 by 2 block, and the three columns on either side show the form's
    // button-face colour.
    EXPECT_EQ(Map({10, 10, 20, 14}), "...SSHH...\n"
                                     "...SSHH...\n"
                                     "...DDWW...\n"
                                     "...DDWW...\n");
}

} // namespace
