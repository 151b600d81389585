// Messages: dispatch to handlers with inherited handling, window procedures,
// broadcasts, posted and sent messages, and the notifications that setters
// send down the control tree.
#include "tests/platform/gui/controls/ControlProbes.h"

#include <map>

using namespace probes;

namespace {

constexpr Cardinal QM_GETBLINKING = 0xB3E8;
constexpr Cardinal QM_BLINK = 0xB3E9;

// Handles two private messages; everything else is inherited.
class TBlinker : public TWinProbe {
public:
    using TWinProbe::TWinProbe;
    bool Blinking = true;
    std::vector<WPARAM> Phases;
    void Dispatch(TMessage& Message) override {
        switch (Message.Msg) {
        case QM_GETBLINKING:
            Message.Result = Blinking ? 1 : 0;
            break;
        case QM_BLINK:
            Phases.push_back(Message.WParam);
            break;
        case WM_APP + 100:
            Note(this, "app " + IntToStr(static_cast<Int64>(Message.WParam)));
            break;
        default:
            TWinProbe::Dispatch(Message);
            break;
        }
    }
};

class Messages : public FormTest {};

TEST_F(Messages, PerformReachesTheClassHandlerAndInheritsTheRest) {
    auto* b = Make<TBlinker>(Form, "B", {0, 0, 50, 20});
    EXPECT_EQ(b->Perform(QM_GETBLINKING), 1);
    b->Blinking = false;
    EXPECT_EQ(b->Perform(QM_GETBLINKING), 0);
    b->Perform(QM_BLINK, 1);
    EXPECT_EQ(b->Phases, std::vector<WPARAM>{1});
    // Unhandled here, handled by the base: the hit test answers "client".
    EXPECT_EQ(b->Perform(CM_HITTEST, 0, PointToLParam({1, 1})), HTCLIENT);

    // A replaced window procedure sees every message first and may pass it on.
    std::vector<Cardinal> seen;
    TWndMethod old = b->WindowProc;
    b->WindowProc = [&](TMessage& M) {
        seen.push_back(M.Msg);
        if (M.Msg != QM_BLINK) old(M);
    };
    b->Perform(QM_BLINK, 0);
    EXPECT_EQ(b->Perform(QM_GETBLINKING), 0);
    EXPECT_EQ(seen, (std::vector<Cardinal>{QM_BLINK, QM_GETBLINKING}));
    EXPECT_EQ(b->Phases.size(), 1u);
    b->WindowProc = old;
}

TEST_F(Messages, PostedAndSentMessagesReachTheWindow) {
    ShowForm();
    auto* b = Make<TBlinker>(Form, "B", {0, 0, 50, 20});
    HWND h = b->Handle();
    Log().clear();
    EXPECT_EQ(SendMessage(h, QM_GETBLINKING, 0, 0), 1);
    EXPECT_TRUE(PostMessage(h, WM_APP + 100, 7, 0));
    EXPECT_TRUE(Log().empty()); // not before the loop runs
    Application->ProcessMessages();
    EXPECT_EQ(Log(), Entries({"B:app 7"}));
    // A freed window's queued messages are dropped.
    PostMessage(h, WM_APP + 100, 8, 0);
    b->Free();
    Application->ProcessMessages();
    EXPECT_EQ(Log(), Entries({"B:app 7"}));
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Messages, BroadcastStopsAtTheFirstAnswer) {
    auto* a = Make<TWinProbe>(Form, "A", {0, 0, 10, 10});
    auto* b = Make<TWinProbe>(Form, "B", {0, 0, 10, 10});
    auto* c = Make<TWinProbe>(Form, "C", {0, 0, 10, 10});
    b->DialogKey = VK_RETURN;
    Log().clear();
    TMessage m = MakeMessage(CM_DIALOGKEY, VK_RETURN);
    Form->Broadcast(m);
    EXPECT_EQ(m.Result, 1);
    EXPECT_EQ(Log(), Entries({"A:CM_DIALOGKEY", "B:CM_DIALOGKEY"}));
    (void)a;
    (void)c;
}

TEST_F(Messages, ColourAndFontFollowTheParentUntilSetOwn) {
    auto* panel = Make<TWinProbe>(Form, "Panel", {0, 0, 100, 100});
    auto* inner = Make<TGraphicProbe>(panel, "Inner", {0, 0, 10, 10});
    auto* own = Make<TGraphicProbe>(panel, "Own", {0, 0, 10, 10});
    own->SetColor(clRed);
    EXPECT_FALSE(own->ParentColor());
    EXPECT_TRUE(inner->ParentColor());
    Log().clear();

    panel->SetColor(clLime);
    EXPECT_EQ(inner->Color(), clLime);
    EXPECT_TRUE(inner->ParentColor()); // following the parent is not a colour of its own
    EXPECT_EQ(own->Color(), clRed);
    EXPECT_EQ(Log(), Entries({"Panel:CM_COLORCHANGED", "Inner:CM_PARENTCOLORCHANGED", "Inner:CM_COLORCHANGED",
                              "Own:CM_PARENTCOLORCHANGED"}));
    panel->SetColor(clLime); // unchanged: nothing
    EXPECT_EQ(Log().size(), 4u);

    // Back to following: takes the parent's colour at once.
    own->SetParentColor(true);
    EXPECT_EQ(own->Color(), clLime);

    panel->Font()->SetSize(14);
    EXPECT_EQ(inner->Font()->Size(), 14);
    EXPECT_TRUE(inner->ParentFont());
    inner->Font()->SetStyle({fsBold});
    EXPECT_FALSE(inner->ParentFont());
    panel->Font()->SetSize(9);
    EXPECT_EQ(inner->Font()->Size(), 14);
}

TEST_F(Messages, TextEnabledAndVisibilityNotify) {
    auto* p = Make<TWinProbe>(Form, "P", {0, 0, 10, 10});
    Log().clear();
    p->SetCaption("Go");
    p->SetText("Go");
    EXPECT_EQ(p->Text(), "Go");
    p->SetEnabled(false);
    p->SetEnabled(false);
    p->SetVisible(false);
    EXPECT_EQ(Log(), Entries({"P:CM_TEXTCHANGED", "P:CM_ENABLEDCHANGED", "P:CM_VISIBLECHANGED"}));
}

TEST_F(Messages, ShowingFollowsEveryParentAndTheHandleComesWithIt) {
    auto* panel = Make<TWinProbe>(Form, "Panel", {0, 0, 100, 100});
    auto* child = Make<TWinProbe>(panel, "Child", {0, 0, 10, 10});
    EXPECT_FALSE(child->Showing());
    EXPECT_FALSE(child->HandleAllocated());
    ShowForm();
    EXPECT_TRUE(child->Showing());
    EXPECT_TRUE(child->HandleAllocated());
    Log().clear();
    panel->Hide();
    EXPECT_FALSE(child->Showing());
    EXPECT_TRUE(child->Visible());
    EXPECT_EQ(Log(),
              Entries({"Panel:CM_VISIBLECHANGED", "Panel:CM_SHOWINGCHANGED", "Child:CM_SHOWINGCHANGED"}));
    panel->Show();
    EXPECT_TRUE(child->Showing());

    // A control without a form has no window to live in.
    TWinProbe orphan(nullptr);
    EXPECT_THROW(orphan.Handle(), EInvalidOperation);
}

// A probe whose change of showing runs code of others, as a page's OnShow
// does.
class TShowingProbe : public TWinProbe {
public:
    using TWinProbe::TWinProbe;
    std::function<void()> OnShowing;
    void Dispatch(TMessage& Message) override {
        TWinProbe::Dispatch(Message);
        if (Message.Msg == CM_SHOWINGCHANGED)
            if (auto handler = OnShowing) handler();
    }
};

// A showing walk tells every window in it, the children before their
// parent when shown and after it when hidden. A handler run by a window's
// change may free any control of the walk: the walk goes on with what is
// left and ends once the window it walks went (the sanitizer build tells).
// It may add windows (a panel with a panel in it) under a window of the
// walk, also while the form is first shown and its parents do not show
// yet: they show at once, with the walk. It may hide the window being
// walked: that one stays hidden. Whatever the handler did, every window
// left shows exactly when it and its parents are visible, and is on screen
// exactly when it shows.
TEST_F(Messages, AShowingWalkGoesOnWithWhatAHandlerLeaves) {
    enum TDoes { Frees, Adds, Hides };
    struct Case {
        const char* Name;
        bool Hiding; // else showing
        const char* Runs;
        const char* Target;
        std::vector<const char*> Log;
        TDoes Does = Frees;
        bool FirstShow = false; // the walk is the form's first show, not the panel's
    };
    const std::vector<Case> cases{
        {"A frees itself", false, "A", "A", {"A1", "A", "B", "Panel"}},
        {"A frees B, not walked yet", false, "A", "B", {"A1", "A", "Panel"}},
        {"B frees A, walked already", false, "B", "A", {"A1", "A", "B", "Panel"}},
        {"A1 frees the panel that walks", false, "A1", "Panel", {"A1"}},
        {"A frees the form", false, "A", "Form", {"A1", "A"}},
        {"the panel frees itself", false, "Panel", "Panel", {"A1", "A", "B", "Panel"}},
        {"hidden, the panel frees A", true, "Panel", "A", {"Panel", "B"}},
        {"hidden, A frees the panel", true, "A", "Panel", {"Panel", "A"}},
        {"A1 adds under A", false, "A1", "A", {"A1", "New1", "New", "A", "B", "Panel"}, Adds},
        {"A1 adds under the panel that walks", false, "A1", "Panel", {"A1", "New1", "New", "A", "B", "Panel"}, Adds},
        {"A hides the panel that walks", false, "A", "Panel", {"A1", "A", "A", "A1"}, Hides},
        {"first show, A1 adds under A", false, "A1", "A", {"A1", "New1", "New", "A", "B", "Panel", "Form"}, Adds,
         true},
        {"first show, A1 adds under the form",
         false,
         "A1",
         "Form",
         {"A1", "New1", "New", "A", "B", "Panel", "Form"},
         Adds,
         true},
        {"first show, the form's OnShow adds under the form",
         false,
         "Form",
         "Form",
         {"A1", "A", "B", "Panel", "Form", "New1", "New"},
         Adds,
         true},
        {"first show, A hides the panel", false, "A", "Panel", {"A1", "A", "A", "A1", "Form"}, Hides, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!Form) SetUp();
        auto* panel = Make<TShowingProbe>(Form, "Panel", {0, 0, 100, 100});
        auto* a = Make<TShowingProbe>(panel, "A", {0, 0, 50, 50});
        std::map<String, TWinControl*> controls{{"Form", Form},
                                                {"Panel", panel},
                                                {"A", a},
                                                {"A1", Make<TShowingProbe>(a, "A1", {0, 0, 10, 10})},
                                                {"B", Make<TShowingProbe>(panel, "B", {50, 0, 50, 50})}};
        if (c.Hiding)
            ShowForm();
        else if (!c.FirstShow) {
            panel->Hide();
            ShowForm();
        }
        TWinControl* target = controls[c.Target];
        bool done = false;
        auto handler = [&, this, target] {
            if (std::exchange(done, true)) return;
            switch (c.Does) {
            case Frees:
                target->Free();
                if (target == Form) Form = nullptr;
                break;
            case Adds: {
                auto* added = new TShowingProbe(Form);
                added->SetName("New");
                added->SetBounds(60, 60, 30, 30);
                Make<TShowingProbe>(added, "New1", {0, 0, 10, 10});
                added->SetParent(target);
                break;
            }
            case Hides:
                target->Hide();
                break;
            }
        };
        if (c.Runs == String("Form"))
            Form->OnShow = [handler](TObject*) { handler(); };
        else
            static_cast<TShowingProbe*>(controls[c.Runs])->OnShowing = handler;
        if (c.FirstShow)
            Form->Show();
        else
            c.Hiding ? panel->Hide() : panel->Show();
        std::vector<String> walked;
        for (const String& entry : Log())
            if (entry.ends_with(":CM_SHOWINGCHANGED")) walked.push_back(entry.substr(0, entry.find(':')));
        EXPECT_EQ(walked, std::vector<String>(c.Log.begin(), c.Log.end()));
        if (!Form) continue;
        // Every window left, the ones added included.
        std::function<void(TWinControl*, bool)> check = [&](TWinControl* W, bool ParentShows) {
            const bool shows = ParentShows && W->Visible();
            EXPECT_EQ(W->Showing(), shows) << W->Name();
            EXPECT_EQ(OnScreen(W), shows) << W->Name();
            for (Integer i = 0; i < W->ControlCount(); ++i)
                if (auto* child = dynamic_cast<TWinControl*>(W->Controls(i))) check(child, shows);
        };
        check(Form, true);
        Form->Free();
        Form = nullptr;
    }
}

TEST_F(Messages, ANameThatIsTheCaptionCarriesTheCaptionAlong) {
    auto* p = Make<TWinProbe>(Form, "", {0, 0, 10, 10});
    p->SetName("Button1");
    EXPECT_EQ(p->Caption(), "Button1");
    p->SetName("OkButton");
    EXPECT_EQ(p->Caption(), "OkButton");
    p->SetCaption("OK");
    p->SetName("Ok2");
    EXPECT_EQ(p->Caption(), "OK");
}

} // namespace
