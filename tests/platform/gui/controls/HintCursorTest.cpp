// Hints and cursors follow the control under the pointer.
#include "platform/rtl/Clock.h"
#include "tests/platform/gui/controls/ControlProbes.h"

using namespace probes;

namespace {

class HintsAndCursors : public FormTest {
protected:
    TManualClock Clock{0};
    TScopedClock Scope{&Clock};
};

TEST_F(HintsAndCursors, TheHintOfTheControlUnderThePointerIsShownAfterAPause) {
    auto* pane = Make<TGraphicProbe>(Form, "Pane", {10, 10, 30, 30});
    pane->SetHint("Status|Shows what the device does");
    pane->SetShowHint(true);
    auto* plain = Make<TGraphicProbe>(Form, "Plain", {40, 10, 60, 30});
    ShowForm();
    std::vector<String> hints;
    Application->OnHint = [&](TObject*) { hints.push_back(Application->Hint()); };
    MouseInput(Form, maMove, mbLeft, {}, {15, 15});
    EXPECT_EQ(Application->Hint(), "Shows what the device does"); // the long part, at once
    EXPECT_EQ(Application->ActiveHint(), "");
    Clock.Advance(Application->HintPause());
    Application->ProcessMessages();
    EXPECT_EQ(Application->ActiveHint(), "Status"); // the short part, after the pause
    Clock.Advance(Application->HintHidePause());
    Application->ProcessMessages();
    EXPECT_EQ(Application->ActiveHint(), "");
    // Moving on cancels; a control without a hint shows none.
    MouseInput(Form, maMove, mbLeft, {}, {15, 16});
    MouseInput(Form, maMove, mbLeft, {}, {45, 15});
    Clock.Advance(Application->HintPause());
    Application->ProcessMessages();
    EXPECT_EQ(Application->ActiveHint(), "");
    EXPECT_EQ(hints, (std::vector<String>{"Shows what the device does", ""}));
    Application->OnHint = nullptr;

    // A handler may free the control whose hint waits: OnHint as the
    // pointer moves onto it, or the control itself as the pointer leaves
    // it, a pass of the loop following before the hint moves on. Nothing of
    // it is read afterwards, and no hint shows.
    for (bool byOnHint : {true, false}) {
        SCOPED_TRACE(byOnHint ? "OnHint" : "leaving");
        MouseInput(Form, maMove, mbLeft, {}, {5, 5});
        auto* gone = Make<TGraphicProbe>(Form, "Gone", {10, 40, 30, 60});
        gone->SetHint("Gone");
        gone->SetShowHint(true);
        TWndMethod plainProc = plain->WindowProc;
        if (byOnHint) {
            Application->OnHint = [&gone](TObject*) {
                if (TControl* c = std::exchange(gone, nullptr)) c->Free();
            };
            MouseInput(Form, maMove, mbLeft, {}, {15, 45});
        } else {
            MouseInput(Form, maMove, mbLeft, {}, {15, 45});
            Clock.Advance(Application->HintPause());
            gone->WindowProc = [gone](TMessage& M) {
                if (M.Msg == CM_MOUSELEAVE) gone->Free();
            };
            plain->WindowProc = [plainProc](TMessage& M) {
                plainProc(M);
                if (M.Msg == CM_MOUSEENTER) Application->ProcessMessages();
            };
            MouseInput(Form, maMove, mbLeft, {}, {45, 15});
        }
        Clock.Advance(Application->HintPause());
        Application->ProcessMessages();
        EXPECT_EQ(Application->ActiveHint(), "");
        Application->OnHint = nullptr;
        plain->WindowProc = plainProc;
    }
}

TEST_F(HintsAndCursors, TheCursorIsTheControlsOwnUnlessTheScreenSetsOne) {
    auto* link = Make<TGraphicProbe>(Form, "Link", {10, 10, 30, 30});
    auto* box = Make<TWinProbe>(Form, "Box", {40, 10, 60, 30});
    // A program's own cursor number.
    Screen->SetCursors(26000, LoadCursor(0, IDC_HAND));
    link->SetCursor(26000);
    box->SetCursor(crIBeam);
    ShowForm();
    MouseInput(Form, maMove, mbLeft, {}, {15, 15});
    EXPECT_EQ(CursorIdOf(GetCursor()), IDC_HAND);
    MouseInput(Form, maMove, mbLeft, {}, {45, 15});
    EXPECT_EQ(CursorIdOf(GetCursor()), IDC_IBEAM);
    MouseInput(Form, maMove, mbLeft, {}, {5, 5});
    EXPECT_EQ(CursorIdOf(GetCursor()), IDC_ARROW);
    Screen->SetCursor(crHourGlass);
    MouseInput(Form, maMove, mbLeft, {}, {15, 15});
    EXPECT_EQ(CursorIdOf(GetCursor()), IDC_WAIT);
    Screen->SetCursor(crDefault);
    MouseInput(Form, maMove, mbLeft, {}, {15, 16});
    EXPECT_EQ(CursorIdOf(GetCursor()), IDC_HAND);
    EXPECT_EQ(CursorIdOf(Screen->Cursors(12345)), IDC_ARROW); // unknown numbers show the arrow
    EXPECT_EQ(LoadCursor(0, 1), nullptr);
}

} // namespace
