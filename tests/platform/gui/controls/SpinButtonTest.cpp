// The spin button: clicks on release, auto-repeat on the manual clock, and
// the look of its halves.
#include "platform/gui/controls/Spin.h"
#include "platform/rtl/Clock.h"
#include "tests/platform/gui/controls/ControlProbes.h"

using namespace probes;

namespace {

class SpinButton : public FormTest {
protected:
    TManualClock Clock{1000};
    TScopedClock Use{&Clock};
};

TEST_F(SpinButton, ReleaseClicksAndHoldingRepeats) {
    auto* spin = new TSpinButton(Form);
    spin->SetParent(Form);
    spin->SetBounds(10, 10, 15, 18);
    std::vector<String> clicks;
    spin->OnUpClick = [&](TObject*) { clicks.push_back("up"); };
    spin->OnDownClick = [&](TObject*) { clicks.push_back("down"); };
    ShowForm();

    Click(spin, {7, 3});
    Click(spin, {7, 14});
    EXPECT_EQ(clicks, Entries({"up", "down"}));

    // Held: nothing before 400 ms, then one click each 100 ms.
    clicks.clear();
    MouseInput(Form, maDown, mbLeft, {}, {17, 13});
    EXPECT_EQ(spin->PressedHalf(), 1);
    Clock.Advance(399);
    Application->ProcessMessages();
    EXPECT_TRUE(clicks.empty());
    Clock.Advance(1);
    Application->ProcessMessages();
    for (int i = 0; i < 3; ++i) {
        Clock.Advance(100);
        Application->ProcessMessages();
    }
    EXPECT_EQ(clicks.size(), 4u);
    // Dragged off the half the repeat pauses; released outside, no click.
    MouseInput(Form, maMove, mbLeft, {ssLeft}, {60, 60});
    Clock.Advance(300);
    Application->ProcessMessages();
    MouseInput(Form, maUp, mbLeft, {}, {60, 60});
    EXPECT_EQ(clicks.size(), 4u);
    Clock.Advance(500);
    Application->ProcessMessages();
    EXPECT_EQ(clicks.size(), 4u);
    EXPECT_EQ(spin->PressedHalf(), 0);

    // Any handler of the button may free it or its form: OnUpClick on a
    // release, on the repeat of a held press and on the Up key, OnDownClick
    // on a release, OnMouseDown, OnMouseUp, OnKeyDown, and OnEnter as a press
    // focuses it. The button is not touched afterwards; the handlers read
    // what they captured after the free.
    const std::pair<const char*, bool> cases[] = {
        {"OnUpClick", false},   {"OnUpClick, held", false}, {"OnUpClick, Up", false}, {"OnDownClick", true},
        {"OnMouseDown", false}, {"OnMouseUp", false},       {"OnKeyDown", false},     {"OnEnter", true},
    };
    for (const auto& [event, byForm] : cases) {
        SCOPED_TRACE(String(event) + (byForm ? " frees the form" : ""));
        if (Form) Form->Free();
        SetUp();
        Make<TWinProbe>(Form, "First", {40, 10, 50, 20})->SetTabStop(true); // focused first
        auto* b = new TSpinButton(Form);
        b->SetParent(Form);
        b->SetBounds(10, 10, 15, 18);
        b->SetTabStop(true);
        ShowForm();
        bool freed = false;
        const auto frees = [&freed, gone = byForm ? static_cast<TObject*>(Form) : b](TObject*) {
            if (freed) return;
            gone->Free();
            freed = true; // read from the handler after the free
        };
        const String e = event;
        if (e.starts_with("OnUpClick")) b->OnUpClick = frees;
        if (e == "OnDownClick") b->OnDownClick = frees;
        if (e == "OnMouseDown")
            b->OnMouseDown = [frees](TObject* S, TMouseButton, TShiftState, Integer, Integer) { frees(S); };
        if (e == "OnMouseUp")
            b->OnMouseUp = [frees](TObject* S, TMouseButton, TShiftState, Integer, Integer) { frees(S); };
        if (e == "OnKeyDown") b->OnKeyDown = [frees](TObject* S, Word&, TShiftState) { frees(S); };
        if (e == "OnEnter") b->OnEnter = frees;
        if (e == "OnUpClick, held") {
            MouseInput(Form, maDown, mbLeft, {}, {17, 13});
            Clock.Advance(400);
            Application->ProcessMessages();
        } else if (e == "OnUpClick, Up" || e == "OnKeyDown") {
            b->SetFocus();
            Key(VK_UP);
        } else {
            const TPoint at{17, e == "OnDownClick" ? 24 : 13};
            const TWeak<TCustomForm> shown = Form;
            MouseInput(Form, maDown, mbLeft, {}, at);
            if (shown.Get()) MouseInput(Form, maUp, mbLeft, {}, at);
        }
        EXPECT_TRUE(freed);
        if (byForm) Form = nullptr;
    }
}

TEST_F(SpinButton, HalvesAreButtonFacesWithCentredArrows) {
    auto* spin = new TSpinButton(Form);
    spin->SetParent(Form);
    spin->SetBounds(0, 0, 9, 16);
    TSysColorTable colors = DefaultSysColors();
    colors[COLOR_3DLIGHT] = RGB(200, 200, 200);
    colors[COLOR_BTNFACE] = RGB(192, 192, 192);
    SetSysColors(colors);
    ShowForm();
    TBitmap b(9, 16);
    spin->PaintTo(b.Canvas()->Handle(), 0, 0);
    std::string map;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
            const COLORREF c = static_cast<COLORREF>(b.Canvas()->Pixels(x, y));
            map += c == ColorToRGB(clBtnHighlight) ? 'H'
                   : c == ColorToRGB(cl3DDkShadow) ? 'D'
                   : c == ColorToRGB(clBtnShadow)  ? 'S'
                   : c == ColorToRGB(cl3DLight)    ? 'L'
                   : c == ColorToRGB(clBtnFace)    ? '.'
                   : c == ColorToRGB(clBtnText)    ? '#'
                                                   : '?';
        }
        map += '\n';
    }
    EXPECT_EQ(map, "HHHHHHHHD\n"
                   "HLLLLLLSD\n"
                   "HL..#..SD\n"
                   "HL.###.SD\n"
                   "HL#####SD\n"
                   "HL.....SD\n"
                   "HSSSSSSSD\n"
                   "DDDDDDDDD\n"
                   "HHHHHHHHD\n"
                   "HLLLLLLSD\n"
                   "HL#####SD\n"
                   "HL.###.SD\n"
                   "HL..#..SD\n"
                   "HL.....SD\n"
                   "HSSSSSSSD\n"
                   "DDDDDDDDD\n");
    ResetSysColors();
}

} // namespace
