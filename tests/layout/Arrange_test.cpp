// The arrange commands of the layout view: the rectangle each alignment mode computes, every
// command on three boxes of different sizes as one undo step, groups moving and scaling as a
// whole, centring in the frame, even spacing and the drawing order.

#include "LayoutDoubles.h"

#include "objects/GroupInfo.h"
#include "objects/UndoSnapshot.h"

#include <gtest/gtest.h>
#include <map>

using platform::CommandUpdate;
using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

class ArrangeTest : public ::testing::Test {
protected:
    ArrangeTest() {
        f.view->SetGridOn(false);
        // This page size is the frame the centring commands work in: a box 40 wide goes to left
        // (400 - 40) / 2 = 180.
        f.env.options.PageSizeX = 400;
        f.env.options.PageSizeY = 300;
    }
    TestBox* Box(const Rect& r, const QString& name = QString()) {
        return f.AddBox(r, RGB(200, 0, 0), name);
    }
    Rect RectOf(const clsLumenObj* object) const { return object->GetBoundRect(false); }
    std::vector<QString> Order() {
        std::vector<QString> names;
        for (int i = 0; i < f.Objects().GetSize(); ++i) {
            names.push_back(f.Objects()[i]->GetName());
        }
        return names;
    }
    // The check that the view handles the id matters because the enabled flag of an unhandled
    // command would only be the default of CommandUpdate.
    CommandUpdate Update(unsigned id) {
        CommandUpdate update;
        update.id = id;
        EXPECT_TRUE(f.view->OnUpdateCommand(update)) << id;
        return update;
    }
    // Two boxes grouped as the view groups them (the first holds the record).
    void MakeGroup(clsLumenObj* a, clsLumenObj* b) {
        clsObjArray members;
        members.Add(a);
        members.Add(b);
        f.view->MakeGroup(members, false);
    }

    LayoutFixture f;
};

// The reference is 11 by 40 and the object 4 by 20: the right mode gives left 11 - 4 = 7, the
// bottom mode top 40 - 20 = 20. Modes that resize return 1 and keep the top-left corner, those
// that move return 0 and keep the size.
TEST(AlignedRect, EachModeMovesOrResizesFromTheReference) {
    const Rect reference(0, 0, 11, 40);
    const Rect object(20, 10, 24, 30);
    struct Case {
        int mode;
        int resized;
        Rect out;
    } const cases[] = {
        {clsLumenView::kModeBottom, 0, {20, 20, 24, 40}},
        {clsLumenView::kModeLeft, 0, {0, 10, 4, 30}},
        {clsLumenView::kModeRight, 0, {7, 10, 11, 30}},
        {clsLumenView::kModeTop, 0, {20, 0, 24, 20}},
        // Halves truncate: 0 + 11/2 - 20 - 4/2 moves the box to left 3.
        {clsLumenView::kModeHorzMiddle, 0, {3, 10, 7, 30}},
        {clsLumenView::kModeVertMiddle, 0, {20, 10, 24, 30}},
        {clsLumenView::kModeBoth, 1, {20, 10, 31, 50}},
        {clsLumenView::kModeHeight, 1, {20, 10, 24, 50}},
        {clsLumenView::kModeWidth, 1, {20, 10, 31, 30}},
        {clsLumenView::kModeOffset, 0, {25, 3, 29, 23}},
    };
    for (const Case& c : cases) {
        Rect out;
        Point offset;
        EXPECT_EQ(clsLumenView::ComputeAlignedRect(c.mode, reference, object, &out, &offset,
                                                   Point(5, -7)),
                  c.resized)
            << c.mode;
        EXPECT_EQ(out, c.out) << c.mode;
        if (c.resized == 0) {
            EXPECT_EQ(Point(object.left + offset.x, object.top + offset.y), out.TopLeft())
                << c.mode;
        }
    }
}

// The first box is 60 by 60 with its centre at (130, 70). Centred across, the 40 wide second box
// starts at 130 - 20 = 110 and the 10 wide third at 130 - 5 = 125. The size commands keep each
// box's top-left corner.
TEST_F(ArrangeTest, EveryCommandArrangesThreeBoxesAsOneStep) {
    // The focused box is the reference; it never moves for an alignment.
    struct Case {
        unsigned command;
        Rect second;
        Rect third;
    } const cases[] = {
        {cmd::kAlignLeft, {100, 150, 140, 170}, {100, 60, 110, 140}},
        {cmd::kAlignRight, {120, 150, 160, 170}, {150, 60, 160, 140}},
        {cmd::kAlignTop, {20, 40, 60, 60}, {250, 40, 260, 120}},
        {cmd::kAlignBottom, {20, 80, 60, 100}, {250, 20, 260, 100}},
        {cmd::kAlignHorzMiddle, {110, 150, 150, 170}, {125, 60, 135, 140}},
        {cmd::kAlignVertMiddle, {20, 60, 60, 80}, {250, 30, 260, 110}},
        {cmd::kSameWidth, {20, 150, 80, 170}, {250, 60, 310, 140}},
        {cmd::kSameHeight, {20, 150, 60, 210}, {250, 60, 260, 120}},
        {cmd::kSameSize, {20, 150, 80, 210}, {250, 60, 310, 120}},
    };
    TestBox* first = Box({100, 40, 160, 100});
    TestBox* second = Box({20, 150, 60, 170});
    TestBox* third = Box({250, 60, 260, 140});
    for (const Case& c : cases) {
        // Each command moves or resizes the boxes, and the expected rectangles all start from
        // these positions, so they are put back before every pass.
        first->SetRect({100, 40, 160, 100});
        second->SetRect({20, 150, 60, 170});
        third->SetRect({250, 60, 260, 140});
        f.Select({first, second, third});
        f.view->undoCodes.clear();
        ASSERT_TRUE(Update(c.command).enabled) << c.command;
        ASSERT_TRUE(f.view->OnCommand(c.command));
        EXPECT_EQ(RectOf(first), Rect(100, 40, 160, 100)) << c.command;
        EXPECT_EQ(RectOf(second), c.second) << c.command;
        EXPECT_EQ(RectOf(third), c.third) << c.command;
        EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kAligning})
            << c.command;
    }
    // One Undo puts the boxes back.
    f.view->OnEditUndo();
    // The undone step is that of the last case, the same-size command. The boxes are read from the
    // page again and not through the old pointers, because Undo rebuilds the objects.
    EXPECT_EQ(RectOf(f.Objects()[1]), Rect(20, 150, 60, 170));
    EXPECT_EQ(RectOf(f.Objects()[2]), Rect(250, 60, 260, 140));
}

// Select with one object sets the focus and leaves the selection list empty, which is enough for
// centring and ordering but gives an alignment nothing to align to.
TEST_F(ArrangeTest, AlignmentsNeedASelectionListAndAnEditableView) {
    TestBox* a = Box({10, 10, 30, 30});
    EXPECT_FALSE(Update(cmd::kAlignLeft).enabled);
    f.Select({a});
    EXPECT_FALSE(Update(cmd::kAlignLeft).enabled) << "one object alone";
    EXPECT_TRUE(Update(cmd::kCenterHorizontal).enabled);
    EXPECT_TRUE(Update(cmd::kBringToFront).enabled);
    EXPECT_TRUE(Update(clsLumenView::kFirstLayoutDropDown).enabled);
    f.animation.playState = AnimationDocument::kPlaying;
    EXPECT_FALSE(Update(cmd::kCenterHorizontal).enabled);
    EXPECT_FALSE(Update(clsLumenView::kFirstLayoutDropDown).enabled);
    EXPECT_FALSE(Update(cmd::kZoomBox).enabled);
}

TEST_F(ArrangeTest, GroupsAreAlignedAndScaledAsAWhole) {
    TestBox* a = Box({100, 40, 120, 60});
    TestBox* b = Box({130, 50, 160, 100});
    TestBox* c = Box({10, 200, 20, 210});
    TestBox* d = Box({30, 220, 50, 250});
    TestBox* e = Box({300, 10, 310, 20});
    MakeGroup(a, b); // frame 100,40 - 160,100
    MakeGroup(c, d); // frame 10,200 - 50,250
    // The focused object in a group: its group is the reference and stays; the other
    // group moves by one offset; the plain box aligns to the group's frame.
    f.Select({b, a, c, d, e});
    // The reference is the frame's left edge at 100, although the focused b starts at 130. The
    // other group's frame starts at 10, so both of its members move by 90: c from 10 to 100, d
    // from 30 to 120.
    f.view->OnCommand(cmd::kAlignLeft);
    EXPECT_EQ(RectOf(a), Rect(100, 40, 120, 60));
    EXPECT_EQ(RectOf(b), Rect(130, 50, 160, 100));
    EXPECT_EQ(RectOf(c), Rect(100, 200, 110, 210));
    EXPECT_EQ(RectOf(d), Rect(120, 220, 140, 250));
    EXPECT_EQ(RectOf(e), Rect(100, 10, 110, 20));

    // Same size: the other group's members scale from its top-left corner to the
    // reference's 60 by 60.
    f.view->OnCommand(cmd::kSameSize);
    // The group's frame is now 40 by 50, so the factors are 60 / 40 = 1.5 across and 60 / 50 = 1.2
    // down. For d that gives left 100 + 20 * 1.5 = 130 and top 200 + 20 * 1.2 = 224.
    EXPECT_EQ(RectOf(c), Rect(100, 200, 115, 212));
    EXPECT_EQ(RectOf(d), Rect(130, 224, 160, 260));
    EXPECT_EQ(c->GetOwnGroupInfo()->m_groupFrame, Rect(100, 200, 160, 260));
}

TEST_F(ArrangeTest, CenterInFrameMovesTheWholeSelection) {
    TestBox* a = Box({10, 20, 50, 60});
    TestBox* b = Box({70, 30, 90, 100});
    f.Select({a});
    f.view->OnCommand(cmd::kCenterHorizontal);
    EXPECT_EQ(RectOf(a), Rect(180, 20, 220, 60)) << "only the focused object";
    EXPECT_EQ(RectOf(b), Rect(70, 30, 90, 100));
    f.view->SetGridOn(true);
    f.view->OnCommand(cmd::kCenterVertical);
    EXPECT_EQ(RectOf(a), Rect(180, 130, 220, 170)) << "the grid changes nothing";

    // Bounds 10,20 - 90,100 in a 400 by 300 frame: moved by 150 across, then 90 down.
    a->SetRect({10, 20, 50, 60});
    f.Select({a, b});
    f.view->undoCodes.clear();
    f.view->OnCommand(cmd::kCenterHorizontal);
    f.view->OnCommand(cmd::kCenterVertical);
    EXPECT_EQ(RectOf(a), Rect(160, 110, 200, 150));
    EXPECT_EQ(RectOf(b), Rect(220, 120, 240, 190));
    EXPECT_EQ(f.view->undoCodes.size(), 2u);
}

// The boxes are selected in the order a, b, c but lie as b, c, a, so this catches spacing done in
// selection order. The outer two stay and the middle one goes to 10 + 40 = 50.
TEST_F(ArrangeTest, SpaceEvenlySharesTheGapsInOrderOfTheEdges) {
    TestBox* a = Box({100, 0, 110, 10});
    TestBox* b = Box({0, 20, 10, 30});
    TestBox* c = Box({15, 40, 25, 50});
    f.Select({a, b, c});
    ASSERT_TRUE(Update(cmd::kSpaceAcross).enabled);
    f.view->OnCommand(cmd::kSpaceAcross);
    // Union 0 to 110, gap (110 - 30) / 2 = 40.
    EXPECT_EQ(RectOf(b), Rect(0, 20, 10, 30));
    EXPECT_EQ(RectOf(c), Rect(50, 40, 60, 50));
    EXPECT_EQ(RectOf(a), Rect(100, 0, 110, 10));
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kSpacing});

    // Down, with overlapping boxes: a negative gap, (51 - 60) / 2 truncated toward zero.
    a->SetRect({0, 0, 10, 20});
    b->SetRect({0, 2, 10, 22});
    c->SetRect({0, 31, 10, 51});
    // Sorted by top edge the boxes follow each other with a gap of -4: b starts at 20 - 4 = 16 and
    // c at 36 - 4 = 32. The halves lost by the truncation are not shared out, so the last box ends
    // at 52, one past the old union.
    f.view->OnCommand(cmd::kSpaceDown);
    EXPECT_EQ(RectOf(a), Rect(0, 0, 10, 20));
    EXPECT_EQ(RectOf(b), Rect(0, 16, 10, 36));
    EXPECT_EQ(RectOf(c), Rect(0, 32, 10, 52));
}

TEST_F(ArrangeTest, SpaceEvenlyRefusesTwoObjectsAndGroups) {
    TestBox* a = Box({0, 0, 10, 10});
    TestBox* b = Box({40, 0, 50, 10});
    TestBox* c = Box({45, 0, 55, 10});
    TestBox* d = Box({200, 0, 210, 10});
    f.Select({a, b});
    EXPECT_FALSE(Update(cmd::kSpaceAcross).enabled);
    // Run anyway (a key can come before the next update): nothing changes, no step.
    f.view->OnCommand(cmd::kSpaceAcross);
    // Two boxes already have their one even gap, 50 - 20 = 30, so b would stay at 40 either way;
    // the empty list of undo codes is what shows the refusal.
    EXPECT_EQ(RectOf(b), Rect(40, 0, 50, 10));
    EXPECT_TRUE(f.view->undoCodes.empty());

    MakeGroup(c, d);
    // Four objects would be enough, but c and d form a group. Spacing these four would give a gap
    // of (210 - 40) / 3 = 56 and move b to 66, so b at 40 shows that nothing ran.
    f.Select({a, b, c, d});
    EXPECT_FALSE(Update(cmd::kSpaceDown).enabled);
    f.view->OnCommand(cmd::kSpaceAcross);
    EXPECT_EQ(RectOf(b), Rect(40, 0, 50, 10));
    EXPECT_TRUE(f.view->undoCodes.empty());
}

TEST_F(ArrangeTest, OrderCommandsKeepTheSelectedObjectsInTheirOrder) {
    // The lists read from front to back, and the first selected name gets the focus. The selected
    // objects keep their page order, not the order of selection: D and B brought to the front
    // become B, D. An object already at the front stays there while the other closes up, as with A
    // and C brought forward.
    struct Case {
        unsigned command;
        std::vector<QString> selected;
        std::vector<QString> order;
    } const cases[] = {
        {cmd::kBringForward, {"B", "C"}, {"B", "C", "A", "D"}},
        {cmd::kBringForward, {"A", "B"}, {"A", "B", "C", "D"}},
        {cmd::kBringForward, {"A", "C"}, {"A", "C", "B", "D"}},
        {cmd::kSendBackward, {"B", "C"}, {"A", "D", "B", "C"}},
        {cmd::kSendBackward, {"C", "D"}, {"A", "B", "C", "D"}},
        {cmd::kBringToFront, {"D", "B"}, {"B", "D", "A", "C"}},
        {cmd::kSendToBack, {"A", "C"}, {"B", "D", "A", "C"}},
        {cmd::kSendToBack, {"C"}, {"A", "B", "D", "C"}},
    };
    for (const Case& c : cases) {
        // The selection goes first, since it refers to the objects that DeleteAll is about to
        // remove.
        f.view->ClearSelection();
        f.Objects().DeleteAll();
        std::map<QString, clsLumenObj*> byName;
        for (const char* name : {"A", "B", "C", "D"}) {
            byName[name] = Box({0, 0, 10, 10}, name);
        }
        if (c.selected.size() == 1) {
            f.Select({byName[c.selected[0]]});
        } else {
            f.Select({byName[c.selected[0]], byName[c.selected[1]]});
        }
        f.view->undoCodes.clear();
        f.view->OnCommand(c.command);
        EXPECT_EQ(Order(), c.order) << c.command;
        EXPECT_EQ(f.view->GetFocusedObject(), byName[c.selected[0]]) << c.command;
        // A step is recorded in every case, even where the order comes out unchanged, as for A and
        // B brought forward.
        EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kZOrder});
    }
}

// The focus has to follow the object from index 1 to 0, and the selection list stays empty, as it
// is for one selected object.
TEST_F(ArrangeTest, BringToFrontOfOneObjectLeavesItFocusedAlone) {
    Box({0, 0, 10, 10}, "A");
    TestBox* b = Box({0, 0, 10, 10}, "B");
    f.Select({b});
    f.view->OnCommand(cmd::kBringToFront);
    EXPECT_EQ(Order(), (std::vector<QString>{"B", "A"}));
    EXPECT_EQ(f.view->GetFocusIndex(), 0);
    EXPECT_TRUE(f.view->GetSelectionList().IsEmpty());
}

} // namespace
