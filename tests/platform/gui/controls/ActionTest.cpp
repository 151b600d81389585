// Actions shared by controls, and scaling of a control tree.
#include "platform/gui/controls/ActnList.h"
#include "platform/gui/controls/Edit.h"
#include "tests/platform/gui/controls/ControlProbes.h"

#include <map>

using namespace probes;

namespace {

class Actions : public FormTest {};

TEST_F(Actions, ControlsShowAndRunTheirAction) {
    auto* action = new TAction(Form);
    action->SetCaption("Go");
    int runs = 0;
    action->OnExecute = [&](TObject*) { ++runs; };
    auto* a = Make<TWinProbe>(Form, "A", {0, 0, 20, 20});
    auto* b = Make<TWinProbe>(Form, "B", {20, 0, 40, 20});
    a->SetAction(action);
    b->SetAction(action);
    EXPECT_EQ(a->Caption(), "Go");
    EXPECT_EQ(a->Action(), action);

    // Every change of the action reaches every control that shows it.
    b->SetCaption("Mine");
    action->SetCaption("Run");
    action->SetEnabled(false);
    EXPECT_EQ(a->Caption(), "Run");
    EXPECT_EQ(b->Caption(), "Run");
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());

    // A click without an OnClick runs the action; an OnClick wins.
    action->SetEnabled(true);
    a->SetControlStyle(a->ControlStyle() << csClickEvents);
    ShowForm();
    Click(a, {5, 5});
    EXPECT_EQ(runs, 1);
    int own = 0;
    a->OnClick = [&](TObject*) { ++own; };
    Click(a, {5, 5});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(own, 1);

    // The action going away leaves the controls without one.
    action->Free();
    EXPECT_EQ(a->Action(), nullptr);
    EXPECT_EQ(b->Action(), nullptr);

    // The controls following a change of their action run code of others
    // (A's OnExit as the disabled A loses the focus, an edit's OnChange as
    // it takes the new caption), which may free the action, a control
    // showing it, or the form: the change goes on with what is left. The
    // handlers read what they captured after freeing it.
    const std::pair<const char*, const char*> cases[] = {
        {"OnExit", "the action"},
        {"OnExit", "A"},
        {"OnExit", "B"},
        {"OnExit", "the form"},
        {"OnChange", "the action"},
        {"OnChange", "the edit"},
        {"OnChange", "the form"},
    };
    Form->Free();
    Form = nullptr;
    for (const auto& [event, victim] : cases) {
        SCOPED_TRACE(String(event) + " frees " + victim);
        SetUp();
        auto* shown = new TAction(Form);
        shown->SetCaption("Go");
        auto* first = Make<TWinProbe>(Form, "A", {0, 0, 20, 20});
        auto* second = Make<TWinProbe>(Form, "B", {20, 0, 40, 20});
        auto* edit = Make<TCustomEdit>(Form, "Edit", {40, 0, 100, 21});
        for (TControl* c : std::initializer_list<TControl*>{first, second, edit})
            c->SetAction(shown);
        edit->SetCaption("own"); // the new caption reaches the edit through its ActionChange
        ShowForm();
        first->SetFocus();
        const std::map<String, TObject*> objects{
            {"the action", shown}, {"A", first}, {"B", second}, {"the edit", edit}, {"the form", Form}};
        bool freed = false;
        const auto frees = [this, &freed, gone = objects.at(victim)](TObject*) {
            if (freed) return;
            gone->Free();
            if (gone == Form) Form = nullptr; // read from the handler after the free
            freed = true;
        };
        if (event == String("OnExit")) {
            first->OnExit = frees;
            shown->SetEnabled(false);
        } else {
            edit->OnChange = frees;
            shown->SetCaption("Run");
        }
        EXPECT_TRUE(freed);
        if (Form) Form->Free();
        Form = nullptr;
    }
}

TEST_F(Actions, ScalingMovesAndSizesTheTreeAndOwnFonts) {
    auto* box = Make<TWinProbe>(Form, "Box", {10, 20, 110, 70});
    auto* pane = Make<TGraphicProbe>(box, "Pane", {5, 5, 15, 25});
    pane->Font()->SetSize(10);
    box->ScaleBy(3, 2);
    EXPECT_EQ(box->BoundsRect(), TRect(15, 30, 165, 105));
    EXPECT_EQ(pane->BoundsRect(), TRect(8, 8, 23, 38));
    EXPECT_EQ(pane->Font()->Size(), 15);
    EXPECT_TRUE(box->ParentFont());
}

} // namespace
