// The library panel and group box: borders and the client area they leave,
// the rounded-corner fill, the lattice, the group styles' frames and client
// rectangles, remembered child states, accelerators, old stored names and
// the captioned dock grabbers.
#include "tests/controls/panel/ControlTestSupport.h"

#include "controls/panel/QxPanel.h"

namespace {

// The panel as its descendants show it, published for these tests.
class TTestPanel : public TQxCustomPanel {
public:
    explicit TTestPanel(TComponent* AOwner) : TQxCustomPanel(AOwner) {}
};

class Panel : public ControlTest {
protected:
    TTestPanel* NewPanel(TRect Bounds) {
        auto* p = Make<TTestPanel>(Form, Bounds);
        // NewPanel paints the panel clWindow so its fill shows as 'w' in the maps, apart from the
        // form's face around cut corners; Legend adds 'A' for the shadow colour lightened by 30,
        // the colour these maps show flat rounded borders and flat group frames in.
        p->SetColor(clWindow);
        return p;
    }
    TLegend Legend() {
        TLegend l = FrameLegend();
        l.push_back({AdjustColorLuminance(clBtnShadow, 30), 'A'});
        return l;
    }
};

TEST_F(Panel, RoundedFlatBordersFillUnderTheBorderAndCutTheCornersOfTheListedSides) {
    auto* p = NewPanel({0, 0, 7, 6});
    p->SetBorderOuter(fsFlatRounded);
    Form->Show();
    Snapshot(p);
    // The border's own cut corners, then the fill one pixel under it, whose
    // corner pixels go back to the border colour.
    EXPECT_EQ(Map(Legend()), Rows({"FFAAAFF", //
                                   "FAwwwAF", //
                                   "AwwwwwA", //
                                   "AwwwwwA", //
                                   "FAwwwAF", //
                                   "FFAAAFF"}));
    // With only the left and top sides listed, only the top-left corner is cut, and the fill runs
    // straight to the right and bottom edges with no border there.
    p->SetBorderSides({sdLeft, sdTop});
    Snapshot(p);
    EXPECT_EQ(Map(Legend()), Rows({"FFAAAAA", //
                                   "FAwwwww", //
                                   "Awwwwww", //
                                   "Awwwwww", //
                                   "Awwwwww", //
                                   "Awwwwww"}));
}

// Steps of 4 and 3 on a 9 x 9 panel put the marks on the last pixel of each step: columns 3 and 7,
// rows 2, 5 and 8. Points sit where they cross, lines are solid, and dotted lines keep every other
// pixel.
TEST_F(Panel, TheLatticeMarksEveryStep) {
    auto* p = NewPanel({0, 0, 9, 9});
    p->SetBorderOuter(fsNone);
    p->SetLatticeVisible(true);
    p->SetLatticeXStep(4);
    p->SetLatticeYStep(3);
    Form->Show();
    struct Case {
        TQxLatticeStyle Style;
        std::string Map;
    } cases[] = {
        {lsPoints, Rows({"wwwwwwwww", "wwwwwwwww", "wwwSwwwSw", "wwwwwwwww", "wwwwwwwww", "wwwSwwwSw",
                         "wwwwwwwww", "wwwwwwwww", "wwwSwwwSw"})},
        {lsLines, Rows({"wwwSwwwSw", "wwwSwwwSw", "SSSSSSSSS", "wwwSwwwSw", "wwwSwwwSw", "SSSSSSSSS",
                        "wwwSwwwSw", "wwwSwwwSw", "SSSSSSSSS"})},
        {lsDottedLines, Rows({"wwwwwwwww", "wwwSwwwSw", "wSwSwSwSw", "wwwSwwwSw", "wwwwwwwww", "wSwSwSwSw",
                              "wwwwwwwww", "wwwSwwwSw", "wSwSwSwSw"})},
    };
    for (const Case& c : cases) {
        p->SetLatticeStyle(c.Style);
        Snapshot(p);
        EXPECT_EQ(Map(), c.Map) << c.Style;
    }
    // Points need both steps, so a zero X step also removes the points, not just the vertical
    // lines.
    p->SetLatticeXStep(0); // no vertical lines, no points
    p->SetLatticeStyle(lsPoints);
    Snapshot(p);
    EXPECT_EQ(Map().find('S'), std::string::npos);
}

TEST_F(Panel, BordersLeaveTheClientAreaToAlignedChildren) {
    auto* p = NewPanel({0, 0, 100, 60});
    auto* child = Make<TTestPanel>(p, {0, 0, 10, 10});
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), TRect(2, 2, 98, 58)); // fsRaised
    // The client area is what lies inside the borders (BorderWidth aside),
    // while the panel's window still covers the whole panel.
    EXPECT_EQ(p->ClientRect(), TRect(2, 2, 98, 58));
    EXPECT_EQ(p->WindowClientRect(), TRect(0, 0, 100, 60));
    // Traced through the expectations below: on the listed left and bottom sides the raised outer
    // (2) and flat inner (1) borders inset the client area by 3, giving (3, 0, 100, 57).
    // BorderWidth 3 then moves the aligned child in 3 more on every side, giving (6, 3, 97, 54).
    p->SetBorderWidth(3);
    p->SetBorderInner(fsFlat);
    p->SetBorderSides({sdLeft, sdBottom});
    EXPECT_EQ(child->BoundsRect(), TRect(6, 3, 97, 54));
    EXPECT_EQ(p->ClientRect(), TRect(3, 0, 100, 57));
    EXPECT_EQ(p->ClientWidth(), 97);
    EXPECT_EQ(p->ClientHeight(), 57);
    // SetClientWidth adds back the 3-pixel left border, so the panel becomes 53 wide.
    p->SetClientWidth(50);
    EXPECT_EQ(p->Width(), 53);
    p->SetWidth(100);
    // A bottom-aligned panel grows upwards.
    p->SetAlign(alBottom);
    const Integer bottom = p->Top() + p->Height();
    p->SetHeight(p->Height() + 10);
    EXPECT_EQ(p->Top() + p->Height(), bottom);
}

TEST_F(Panel, DisablingRemembersEachChildsOwnStateAndForgetsChildrenThatLeave) {
    auto* p = NewPanel({0, 0, 100, 60});
    auto* a = Make<TTestPanel>(p, {0, 0, 10, 10});
    auto* b = Make<TTestPanel>(p, {10, 0, 10, 10});
    auto* c = Make<TTestPanel>(p, {20, 0, 10, 10});
    // b is disabled before the panel is, so its own false state is what gets recorded and later
    // restored.
    b->SetEnabled(false);
    p->SetEnabled(false);
    EXPECT_FALSE(a->Enabled());
    // One remembered state for each of a, b and c.
    EXPECT_EQ(p->RememberedStateCount(), 3);
    c->Free(); // freed while remembered: forgotten at once
    EXPECT_EQ(p->RememberedStateCount(), 2);
    // d joins after the disable, so the count stays at 2, yet it still ends enabled once the panel
    // is re-enabled.
    auto* d = Make<TTestPanel>(p, {30, 0, 10, 10}); // arrives while disabled
    d->SetEnabled(false);
    p->SetEnabled(true);
    EXPECT_TRUE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    EXPECT_TRUE(d->Enabled());
    // Re-enabling restores each recorded state and empties the record.
    EXPECT_EQ(p->RememberedStateCount(), 0);

    // OnMouseEnter and OnMouseLeave may free the panel.
    ExpectEnterAndLeaveMayFree([&] { return NewPanel({100, 0, 20, 20}); });
}

TEST_F(Panel, OldStoredNamesAreReadAndDropped) {
    RegisterClass(TQxGroupBox::ClassInfo());
    // The stored FrameSides, ThemeAware and UseGradients names are read without error;
    // UseGradients is the one that decides the visual style.
    Read("  object Box: TQxGroupBox\n    FrameSides = [sdLeft, sdTop]\n    ThemeAware = False\n"
         "    UseGradients = True\n  end\n  object Box2: TQxGroupBox\n    UseGradients = False\n  end\n");
    // UseGradients True becomes vsGradient and False becomes vsWinXP.
    EXPECT_EQ(dynamic_cast<TQxGroupBox*>(Form->FindComponent("Box"))->VisualStyle(), vsGradient);
    EXPECT_EQ(dynamic_cast<TQxGroupBox*>(Form->FindComponent("Box2"))->VisualStyle(), vsWinXP);
}

// ---------------------------------------------------------------- group box

class GroupBox : public Panel {};

TEST_F(GroupBox, EachStyleKeepsItsChildrenClearOfTheCaption) {
    auto* box = Make<TQxGroupBox>(Form, {0, 0, 120, 80});
    auto* child = Make<TTestPanel>(box, {0, 0, 10, 10});
    child->SetAlign(alClient);
    box->SetCaption("Group");
    struct Case {
        TQxGroupBoxStyle Style;
        Integer BannerHeight;
        TRect Client;
    } cases[] = {
        {gsFlat, 0, {1, 14, 119, 79}},      // "Yy" 13 high: 13 plus the 1-pixel inset
        {gsStandard, 0, {2, 15, 118, 78}},  //
        {gsTopLine, 0, {0, 13, 120, 80}},   //
        {gsBanner, 0, {0, 21, 120, 80}},    // 13 + 8
        {gsBanner, 30, {0, 30, 120, 80}},   //
        {gsUnderline, 0, {0, 17, 120, 80}}, //
        {gsCustom, 0, {2, 15, 118, 78}},    // caption height, then 2 all round
    };
    // A banner height of 0 uses the computed banner, 13 + 8 = 21, while 30 is taken as given; the
    // other styles ignore the banner height.
    for (const Case& c : cases) {
        box->SetGroupStyle(c.Style);
        box->SetBannerHeight(c.BannerHeight);
        EXPECT_EQ(child->BoundsRect(), c.Client) << c.Style;
    }
    // With no caption, gsCustom keeps only the 2-pixel inset on every side.
    box->SetCaption("");
    EXPECT_EQ(child->BoundsRect(), TRect(2, 2, 118, 78)); // gsCustom without caption
}

TEST_F(GroupBox, FlatFramesCutTheirCornersAndBannersOutlineTheCaption) {
    auto* box = Make<TQxGroupBox>(Form, {0, 0, 8, 9});
    box->SetColor(clWindow);
    box->Font()->SetHeight(-6); // m = 6 / 2 - 1 = 2
    Form->Show();
    Snapshot(box);
    // The frame starts at row m = 2 and each corner is cut diagonally over two pixels, so rows 2,
    // 3 and 7, 8 narrow towards the corners.
    EXPECT_EQ(Map(Legend()), Rows({"wwwwwwww", //
                                   "wwwwwwww", //
                                   "wwAAAAww", //
                                   "wAwwwwAw", //
                                   "AwwwwwwA", //
                                   "AwwwwwwA", //
                                   "AwwwwwwA", //
                                   "wAwwwwAw", //
                                   "wwAAAAww"}));
    box->SetGroupStyle(gsBanner);
    box->SetBannerHeight(5);
    // Equal gradient start and stop colours make the banner a flat face colour that maps to 'F',
    // and the one-space caption is still a caption, so the banner is drawn.
    box->SetGradientColorStyle(gcsCustom);
    box->SetGradientColorStart(clBtnFace);
    box->SetGradientColorStop(clBtnFace);
    box->SetCaption(" ");
    Snapshot(box);
    // The banner's 5 rows are outlined in the frame colour with its four corner pixels left out;
    // the rest of the box below stays unframed.
    EXPECT_EQ(Map(Legend()), Rows({"wAAAAAAw", //
                                   "AFFFFFFA", //
                                   "AFFFFFFA", //
                                   "AFFFFFFA", //
                                   "wAAAAAAw", //
                                   "wwwwwwww", //
                                   "wwwwwwww", //
                                   "wwwwwwww", //
                                   "wwwwwwww"}));
}

TEST_F(GroupBox, TheAcceleratorFocusesTheFirstChildThatCanTakeTheFocus) {
    auto* box = Make<TQxGroupBox>(Form, {0, 0, 120, 80});
    box->SetCaption("&Group");
    Form->Show();
    // No child: not handled.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'g'), 0);
    auto* first = Make<TTestPanel>(box, {5, 20, 20, 20});
    auto* second = Make<TTestPanel>(box, {30, 20, 20, 20});
    first->SetTabStop(true);
    second->SetTabStop(true);
    first->SetEnabled(false);
    // 'x' is not the caption's accelerator, so it is not handled.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'x'), 0);
    // 'g' matches "&Group"; first cannot take the focus while disabled, so second gets it and the
    // message reports handled.
    EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'g'), 1);
    EXPECT_TRUE(second->Focused());
}

// ---------------------------------------------------------------- docking

TEST_F(Panel, DockedClientsGetCaptionedGrabbersOnTopOrOnTheLeft) {
    auto* site = NewPanel({0, 0, 120, 100});
    site->SetBorderOuter(fsNone);
    site->SetDockSite(true);
    auto* manager = dynamic_cast<TQxPanelDockManager*>(site->DockManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(site->DoubleBuffered());
    auto* a = Make<TTestPanel>(Form, {200, 0, 30, 30});
    auto* b = Make<TTestPanel>(Form, {200, 40, 30, 30});
    a->ManualDock(site);
    b->ManualDock(site);
    // Each docked client sits under a 14-pixel grabber: a takes 14 to 50, and b starts at 50 + 14
    // = 64 and runs to the bottom.
    EXPECT_EQ(a->BoundsRect(), TRect(0, 14, 120, 50));
    EXPECT_EQ(b->BoundsRect(), TRect(0, 64, 120, 100));
    Integer flag = 0;
    // Point (110, 5) falls inside the close glyph, which spans 105 to 118 on the 120-wide site.
    EXPECT_EQ(manager->HitTest({110, 5}, flag), a); // the close glyph: R.Right - 15 .. R.Right - 2
    EXPECT_EQ(flag, HTCLOSE);
    Form->Show();
    Snapshot(site);
    const COLORREF grabber = At(50, 3);
    // Whether the grabber uses the active or inactive caption colour depends on which client has
    // the focus, so either one is accepted.
    EXPECT_TRUE(grabber == ColorToRGB(clActiveCaption) || grabber == ColorToRGB(clInactiveCaption));

    site->SetAlign(alBottom);
    // After alBottom and ResetBounds the grabbers stand on the left, 14 pixels wide, and the
    // clients sit side by side, a taking the left half.
    manager->ResetBounds(true);
    EXPECT_EQ(a->BoundsRect(), TRect(14, 0, site->Width() / 2, site->Height()));
    EXPECT_EQ(manager->HitTest({5, 5}, flag), a);
    EXPECT_EQ(flag, HTCLOSE);
    // The close glyph hides its client.
    MouseInput(site, maDown, mbLeft, {}, {5, 5});
    MouseInput(site, maUp, mbLeft, {}, {5, 5});
    EXPECT_FALSE(a->Visible());
    // With a hidden, b takes the whole width after its own 14-pixel grabber.
    EXPECT_EQ(b->BoundsRect(), TRect(14, 0, site->Width(), site->Height()));
}

} // namespace
