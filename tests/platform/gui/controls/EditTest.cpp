// Edits and memos: the non-client geometry, text reaching the hosted text
// widget as the user's input, and memo lines.
#include "platform/gui/controls/Clipboard.h"
#include "platform/gui/controls/Edit.h"
#include "platform/gui/controls/SystemParameters.h"
#include "platform/gui/controls/WindowSurface.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/sys/Beep.h"
#include "tests/platform/gui/controls/ControlProbes.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <tuple>

using namespace probes;

namespace {

TEST(NonClient, GeometryOfBordersButtonsAndRegions) {
    EXPECT_EQ(BorderInset(bsNone, true), 0);
    EXPECT_EQ(BorderInset(bsSingle, true), 2);
    EXPECT_EQ(BorderInset(bsSingle, false), 1);

    struct Case {
        Integer Border, Button;
        bool Rtl;
        TRect Client, ButtonRect;
    };
    // A 100 x 21 window; the button is inset as the edit paints it (2).
    const Case cases[] = {
        {2, 0, false, {2, 2, 98, 19}, {82, 2, 98, 19}},
        {2, 16, false, {2, 2, 82, 19}, {82, 2, 98, 19}},
        {2, 16, true, {18, 2, 98, 19}, {2, 2, 18, 19}},
        {1, 15, false, {1, 1, 84, 20}, {82, 2, 98, 19}},
        {0, 16, false, {0, 0, 84, 21}, {82, 2, 98, 19}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NonClientClientRect(100, 21, c.Border, c.Button, c.Rtl), c.Client) << c.Border << c.Button;
        EXPECT_EQ(DropButtonRect(100, 21, 2, 16, c.Rtl), c.ButtonRect) << c.Rtl;
    }
    // A window too small for its parts keeps an empty client area.
    EXPECT_EQ(NonClientClientRect(10, 3, 2, 16, false).Width(), 0);

    const TRect client = NonClientClientRect(100, 21, 2, 16, false);
    EXPECT_EQ(NonClientHitTest({10, 10}, 100, 21, 2, client), HTCLIENT);
    EXPECT_EQ(NonClientHitTest({1, 10}, 100, 21, 2, client), HTBORDER);
    EXPECT_EQ(NonClientHitTest({90, 10}, 100, 21, 2, client), HTNOWHERE); // the button's part
    EXPECT_EQ(NonClientHitTest({99, 0}, 100, 21, 2, client), HTBORDER);
    EXPECT_EQ(NonClientHitTest({100, 10}, 100, 21, 2, client), HTNOWHERE);

    EXPECT_EQ(NonClientCursor(HTCLIENT, crDefault), crIBeam);
    EXPECT_EQ(NonClientCursor(HTCLIENT, crHandPoint), crHandPoint);
    EXPECT_EQ(NonClientCursor(HTNOWHERE, crHandPoint), crArrow);
    EXPECT_EQ(NonClientCursor(HTBORDER, crDefault), crArrow);
}

class EditInput : public FormTest {};

TEST_F(EditInput, KeysOfTheUserAndOfTheProgramReachTheText) {
    auto* edit = new TCustomMaskEdit(Form);
    edit->SetParent(Form);
    edit->SetBounds(10, 10, 100, 21);
    Integer changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->OnKeyPress = [](TObject*, char32_t& Key) {
        if (Key == 'x') Key = 0; // consumed: never typed
    };
    ShowForm();
    edit->SetFocus();
    EXPECT_EQ(edit->TextRect(), TRect(2, 2, 98, 19));

    // The window system's key events on the text widget.
    auto* line = dynamic_cast<QLineEdit*>(WindowWidget(edit->Handle())->findChild<QLineEdit*>());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry(), QRect(2, 2, 96, 17));
    for (const char* t : {"a", "x", "b"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (t[0] - 'a'), Qt::NoModifier, t);
        QApplication::sendEvent(line, &press);
    }
    EXPECT_EQ(edit->Text(), "ab");
    QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QApplication::sendEvent(line, &back);
    EXPECT_EQ(edit->Text(), "a");

    // Keys the program sends go the same way.
    Key('C', {}, "c");
    Key(VK_HOME);
    Key('D', {}, "d");
    EXPECT_EQ(edit->Text(), "dac");
    EXPECT_EQ(changes, 5);
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), "ac");
    // The program's replacement cannot be undone; what is typed next can.
    edit->SetSelText("P");
    Key('E', {}, "e");
    Key('Z', {ssCtrl});
    EXPECT_EQ(edit->Text(), "dP");
    EXPECT_EQ(edit->Perform(EM_CANUNDO), 0);

    // Text set before and kept over a new window.
    edit->SetText("kept");
    edit->SetBorderStyle(bsNone);
    Application->ProcessMessages();
    EXPECT_EQ(edit->Text(), "kept");
    EXPECT_EQ(edit->TextRect(), TRect(0, 0, 100, 21));
    EXPECT_THROW(edit->ValidateError(), EDBEditError);
}

TEST_F(EditInput, MaskedEditTypesByPositionAndValidatesOnLeaving) {
    std::vector<Cardinal> beeps;
    TScopeExit restoreSink([old = SetBeepSink([&](Cardinal Type) { beeps.push_back(Type); })] { SetBeepSink(old); });
    auto* date = Make<TCustomMaskEdit>(Form, "Date", {10, 10, 110, 31});
    auto* address = Make<TCustomMaskEdit>(Form, "Address", {10, 40, 110, 61});
    date->SetEditMask("!99/99/0000;1;_");
    address->SetEditMask("000.000.000.000;0; ");
    address->SetText("10001002003");
    EXPECT_EQ(date->EditText(), "__/__/____");
    EXPECT_EQ(date->Text(), "  /  /    ");
    ShowForm();
    EXPECT_EQ(address->EditText(), "100.010.020.03 "); // the window shows the formatted text
    EXPECT_EQ(address->Text(), "10001002003");

    // Typing overwrites, skips the literals and refuses what does not fit.
    date->SetFocus();
    date->SetSelStart(0);
    for (const char* t : {"1", "2", "x", "0", "5"})
        Key(static_cast<Word>(std::toupper(t[0])), {}, t);
    EXPECT_EQ(date->EditText(), "12/05/____");
    EXPECT_EQ(date->SelStart(), 6);
    EXPECT_EQ(beeps, std::vector<Cardinal>{0});
    // Backspace blanks backwards over the literal; Delete blanks in place.
    for (Integer i = 0; i < 3; ++i)
        Key(VK_BACK);
    EXPECT_EQ(date->EditText(), "1_/__/____");
    EXPECT_EQ(date->SelStart(), 1);
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(date->EditText(), "__/__/____");
    EXPECT_EQ(date->SelStart(), 0);
    SetClipboardText("3105x");
    Key('V', {ssCtrl});
    EXPECT_EQ(date->EditText(), "31/05/____");
    EXPECT_EQ(beeps.size(), 2u);
    date->SetSelStart(0);
    date->SetSelLength(2);
    Key('X', {ssCtrl});
    EXPECT_EQ(ClipboardText(), "31");
    EXPECT_EQ(date->EditText(), "__/05/____");
    Key('V', {ssCtrl});
    EXPECT_EQ(date->EditText(), "31/05/____");

    // Leaving with the year missing keeps the focus, with the caret on the gap.
    EXPECT_THROW(address->SetFocus(), EDBEditError);
    EXPECT_TRUE(date->Focused());
    EXPECT_EQ(date->SelStart(), 6);
    // Escape gives back the text of when the edit got the focus; unmodified, it may be left.
    Key(VK_ESCAPE);
    EXPECT_EQ(date->EditText(), "__/__/____");
    address->SetFocus();
    EXPECT_TRUE(address->Focused());

    // The formatted text outlives a new window; no mask is the plain edit again.
    address->SetBorderStyle(bsNone);
    Application->ProcessMessages();
    EXPECT_EQ(address->EditText(), "100.010.020.03 ");
    address->SetEditMask("");
    EXPECT_EQ(address->Text(), "10001002003");
    Key('4', {}, "4");
    EXPECT_EQ(address->Text(), "100010020034");
    // The user's change is still known after the focus moved on.
    date->SetFocus();
    EXPECT_TRUE(address->Modified());
}

TEST_F(EditInput, MemoLinesAppendEditAndOutliveTheWindow) {
    auto* memo = new TMemo(Form);
    memo->Lines()->Add("before");
    memo->SetParent(Form);
    memo->SetBounds(0, 0, 150, 100);
    ShowForm();
    TStrings* lines = memo->Lines();
    EXPECT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Add("one"), 1);
    lines->Add("two");
    lines->Insert(1, "inserted");
    lines->Put(3, "TWO");
    lines->Delete(0);
    EXPECT_EQ(lines->Text(), "inserted\none\nTWO\n");
    EXPECT_EQ(memo->Text(), "inserted\none\nTWO\n"); // each added line with its break
    EXPECT_EQ(memo->Perform(EM_GETLINECOUNT), 4);
    EXPECT_EQ(memo->Perform(EM_LINEINDEX, 1), 9);
    EXPECT_EQ(memo->Perform(EM_LINEFROMCHAR, 10), 1);
    EXPECT_EQ(memo->Perform(EM_LINELENGTH, 10), 3);

    // The program's changes of lines cannot be undone; what the user types
    // can, until the program changes the lines again.
    memo->SetFocus();
    Key('Z', {ssCtrl});
    memo->Perform(EM_UNDO);
    EXPECT_EQ(lines->Text(), "inserted\none\nTWO\n");
    EXPECT_EQ(memo->Perform(EM_CANUNDO), 0);
    Key(VK_END, {ssCtrl});
    Key('X', {}, "x");
    EXPECT_EQ(memo->Perform(EM_CANUNDO), 1);
    Key('Z', {ssCtrl});
    EXPECT_EQ(lines->Text(), "inserted\none\nTWO\n");
    Key('X', {}, "x"); // on the empty line after the last one's break
    lines->Add("three");
    Key('Z', {ssCtrl});
    EXPECT_EQ(lines->Text(), "inserted\none\nTWO\nx\nthree\n");
    // The program's SelText cannot be undone, and does not join what is typed next.
    Key(VK_UP);
    Key(VK_HOME);
    memo->SetSelText("P");
    Key('Y', {}, "y");
    Key('Z', {ssCtrl});
    EXPECT_EQ(lines->Get(4), "Pthree");
    EXPECT_EQ(memo->Perform(EM_CANUNDO), 0);

    // Every line added stays a line, empty ones included: added together or
    // with a pass of the event loop between, before the window or with it,
    // and through a new window.
    auto all = [&](TMemo* M) {
        std::vector<String> v;
        for (Integer i = 0; i < M->Lines()->Count(); ++i)
            v.push_back(M->Lines()->Get(i));
        return v;
    };
    using TLines = std::vector<String>;
    lines->Clear();
    for (const char* l : {"header", "", ""})
        lines->Add(l);
    EXPECT_EQ(all(memo), (TLines{"header", "", ""}));
    Application->ProcessMessages();
    lines->Add("a");
    lines->Add("");
    Application->ProcessMessages();
    lines->Add("b");
    EXPECT_EQ(all(memo), (TLines{"header", "", "", "a", "", "b"}));
    lines->Add("");
    memo->SetAlignment(taCenter); // a new window
    Application->ProcessMessages();
    EXPECT_EQ(all(memo), (TLines{"header", "", "", "a", "", "b", ""}));
    auto* early = new TMemo(Form);
    early->Lines()->Add("a");
    early->Lines()->Add("");
    early->SetParent(Form);
    Application->ProcessMessages();
    ASSERT_TRUE(early->HandleAllocated());
    early->Lines()->Add("b");
    EXPECT_EQ(all(early), (TLines{"a", "", "b"}));
    // A text's own last line break makes no line; a line added after a text
    // without one starts a line of its own.
    memo->SetText("a\nb\n");
    EXPECT_EQ(lines->Count(), 2);
    memo->SetSelStart(3); // the end of the last line: added lines go in after the caret
    lines->Add("c");
    EXPECT_EQ(all(memo), (TLines{"a", "b", "c"}));
    EXPECT_EQ(memo->SelStart(), 6); // and it follows them, as the memo does
    memo->SetText("a\nb");
    lines->Add("");
    EXPECT_EQ(all(memo), (TLines{"a", "b", ""}));
    // So does an empty line put in place of a last line without a break,
    // and one left last when the line after it goes. Text a program puts
    // in with SelText goes to the end of a single-line edit's text when no
    // selection was made. With the window and without, and the window made
    // later shows the same, with text put in with SelText at its caret.
    auto* edit = new TCustomEdit(Form);
    edit->SetParent(Form);
    edit->HandleNeeded();
    const String wide(60, 'w');
    const std::tuple<bool, String, void (*)(TCustomEdit*), TLines> changes[] = {
        {true, "a\nb", [](TCustomEdit* E) { static_cast<TMemo*>(E)->Lines()->Put(1, ""); }, {"a", ""}},
        {true, "a\n\nb", [](TCustomEdit* E) { static_cast<TMemo*>(E)->Lines()->Delete(2); }, {"a", ""}},
        {false, wide, [](TCustomEdit* E) { E->SetSelText(" put"); }, {wide + " put"}},
    };
    for (const auto& [multiLine, given, change, expected] : changes)
        for (TCustomEdit* e : multiLine ? std::vector<TCustomEdit*>{memo, new TMemo(Form)}
                                        : std::vector<TCustomEdit*>{edit, new TCustomEdit(Form)}) {
            SCOPED_TRACE(testing::PrintToString(given) + (e->HandleAllocated() ? " with the window" : ""));
            e->SetText(given);
            change(e);
            auto shown = [&] { return multiLine ? all(static_cast<TMemo*>(e)) : TLines{e->Text()}; };
            EXPECT_EQ(shown(), expected);
            if (e->HandleAllocated()) continue;
            e->SetParent(Form);
            Application->ProcessMessages();
            ASSERT_TRUE(e->HandleAllocated());
            EXPECT_EQ(shown(), expected);
            if (multiLine) continue;
            EXPECT_EQ(e->SelStart(), static_cast<Integer>(e->Text().size()));
            const TRect r = e->TextRect();
            EXPECT_GT(LoWord(e->Perform(EM_CHARFROMPOS, 0, MakeLParam(r.Left, r.Top + 1))), 0)
                << "the end in view";
        }
    lines->Clear();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add("first");
    EXPECT_EQ(memo->Text(), "first\n");
    EXPECT_THROW(lines->Get(1), EStringListError);

    // A new text, however it is given, shows its start with the caret there;
    // lines the memo follows, and text put in with SelText at the end, show
    // the end with the caret there. Either goes on showing when the memo is
    // resized, or hidden and shown, and a key then moves the caret, not the
    // view.
    String text = "line 0";
    for (int i = 1; i < 40; ++i)
        text += "\nline " + std::to_string(i);
    const String file = (std::filesystem::temp_directory_path() / ("quenta-memo-" + std::to_string(getpid()))).string();
    TScopeExit removeFile([&] { std::filesystem::remove(file); });
    WriteFileText(file, text);
    TStringList source;
    source.SetText(text);
    auto fresh = [&] {
        auto* m = new TMemo(Form);
        m->SetBounds(0, 0, 150, 100);
        return m;
    };
    const bool start = false, end = true;
    const std::tuple<const char*, std::function<TMemo*()>, bool> ways[] = {
        {"Text", [&] { memo->SetText(text); return memo; }, start},
        {"Lines.Text", [&] { lines->SetText(text); return memo; }, start},
        {"LoadFromFile", [&] { lines->LoadFromFile(file); return memo; }, start},
        {"Lines assigned", [&] { lines->Assign(&source); return memo; }, start},
        {"a new window", [&] { memo->SetAlignment(memo->Alignment() == taCenter ? taLeftJustify : taCenter); return memo; }, start},
        {"set before the window", [&] {
             TMemo* m = fresh();
             m->Lines()->SetText(text);
             m->SetParent(Form);
             return m;
         }, start},
        {"lines added before the window", [&] {
             TMemo* m = fresh();
             for (Integer i = 0; i < source.Count(); ++i)
                 m->Lines()->Add(source.Get(i));
             m->SetParent(Form);
             return m;
         }, end},
        {"lines added to a new text", [&] { memo->SetText(text); lines->Add("added"); return memo; }, end},
        {"SelText after Clear", [&] { memo->Clear(); memo->SetSelText(text); return memo; }, end},
        {"SelText before the window", [&] {
             TMemo* m = fresh();
             m->Lines()->Add("kept");
             m->SetSelText(text); // at the end: no selection was made
             EXPECT_EQ(m->Lines()->Count(), 41);
             m->SetParent(Form);
             return m;
         }, end},
        {"SelText on a new memo", [&] {
             TMemo* m = fresh();
             m->SetParent(Form);
             m->HandleNeeded();
             m->SetSelText(text);
             return m;
         }, end},
    };
    TMemo* given = nullptr;
    for (const auto& [how, give, atEnd] : ways) {
        memo->Perform(EM_LINESCROLL, 0, 100); // the view away from the start
        given = give();
        Integer top = 0;
        for (auto change : {+[](TMemo*) {}, +[](TMemo* M) { M->SetBounds(0, 0, 160 - M->Width() % 2, 100); },
                            +[](TMemo* M) {
                                M->Hide();
                                Application->ProcessMessages();
                                M->Show();
                            }}) {
            change(given);
            Application->ProcessMessages();
            top = static_cast<Integer>(given->Perform(EM_GETFIRSTVISIBLELINE));
            const TRect r = given->TextRect();
            const Integer bottom = HiWord(given->Perform(EM_CHARFROMPOS, 0, MakeLParam(r.Left, r.Bottom - 1)));
            const Integer length = atEnd ? static_cast<Integer>(given->Text().size()) : 0;
            EXPECT_EQ(top == 0, !atEnd) << how;
            EXPECT_EQ(given->SelStart(), length) << how;
            EXPECT_EQ(given->SelLength(), 0) << how;
            EXPECT_GE(given->CaretPos().Y, top) << how << ": the caret on screen";
            EXPECT_LE(given->CaretPos().Y, bottom) << how << ": the caret on screen";
        }
        given->SetFocus();
        Key(atEnd ? VK_UP : VK_DOWN);
        EXPECT_EQ(given->Perform(EM_GETFIRSTVISIBLELINE), top) << how;
    }
    // Lines added after it are followed.
    given->Lines()->Add("added");
    Application->ProcessMessages();
    EXPECT_GT(given->Perform(EM_GETFIRSTVISIBLELINE), 30);
}

TEST(Settings, WheelLinesAndClipboardText) {
    Application->Initialize();
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 5, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 5u);
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, nullptr, 0));

    QApplication::clipboard()->clear();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    SetClipboardText("copied");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(ClipboardText(), "copied");
}

} // namespace
