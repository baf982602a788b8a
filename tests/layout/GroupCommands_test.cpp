// The Group, Ungroup and Regroup commands with the group record they keep, when each is
// enabled, joining a chain of lines into one polyline, and the rotation commands with the
// angles they set.

#include "LayoutDoubles.h"

#include "layout/EditStep.h"
#include "objects/DrawingTools.h"
#include "objects/GroupInfo.h"
#include "objects/LineObj.h"
#include "objects/PolyLineObj.h"
#include "objects/UndoSnapshot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using platform::CommandUpdate;
using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

// The page starts with A, B and C at the indexes 0, 1 and 2. After an undo the tests take the
// objects from the page's list again instead of relying on the pointers kept here.
class GroupCommandsTest : public ::testing::Test {
protected:
    GroupCommandsTest() {
        f.RegisterTools();
        f.view->SetGridOn(false);
        a = AddRectangle({20, 20, 60, 60}, "A");
        b = AddRectangle({100, 20, 140, 80}, "B");
        c = f.AddBox({200, 20, 220, 40}, RGB(0, 0, 255), "C");
    }
    // A rectangle object, which can rotate, behind the others.
    clsLumenObj* AddRectangle(const Rect& rect, const QString& name) {
        std::unique_ptr<clsLumenObj> object = f.view->CreateObjectForTool(kToolRectangle);
        object->InitNew(f.view.get(), &rect, true);
        object->m_name = name;
        // The raw pointer is taken before the move, because afterwards the page's list owns the
        // object and the local pointer is empty.
        clsLumenObj* raw = object.get();
        f.Objects().Add(std::move(object));
        return raw;
    }
    bool Enabled(unsigned id) {
        CommandUpdate update;
        update.id = id;
        // A command the view does not handle at all fails the test here, so false means handled
        // but disabled.
        EXPECT_TRUE(f.view->OnUpdateCommand(update)) << id;
        return update.enabled;
    }
    // The angle is kept by the tracker, in degrees.
    double AngleOf(const clsLumenObj* object) const { return object->GetTracker()->m_dAngle; }
    // A straight line from one point to the other, behind the other objects.
    clsLineObj* AddLine(Point from, Point to) {
        auto line = std::make_unique<clsLineObj>();
        // The rectangle only carries the two ends, so its bottom may lie above its top, as for a
        // line from 94,36 to 120,10.
        const Rect rect(from.x, from.y, to.x, to.y);
        line->InitNew(f.view.get(), &rect, true);
        clsLineObj* raw = line.get();
        f.Objects().Add(std::move(line));
        return raw;
    }
    int CountOf(const platform::RuntimeClass& cls) {
        int count = 0;
        for (int i = 0; i < f.Objects().GetSize(); ++i) {
            count += f.Objects()[i]->IsKindOf(cls) ? 1 : 0;
        }
        return count;
    }

    LayoutFixture f;
    clsLumenObj* a = nullptr;
    clsLumenObj* b = nullptr;
    TestBox* c = nullptr;
};

TEST_F(GroupCommandsTest, RegroupBringsTheOldRecordBackUnderANewId) {
    f.Select({a, b});
    ASSERT_TRUE(Enabled(cmd::kGroup));
    EXPECT_FALSE(Enabled(cmd::kUngroup));
    f.view->OnCommand(cmd::kGroup);
    ASSERT_EQ(a->m_groupId, 1);
    EXPECT_EQ(b->m_groupId, 1);
    clsGroupInfo* record = a->GetOwnGroupInfo();
    ASSERT_NE(record, nullptr);
    // The frame is the smallest rectangle around both members: 20,20 - 60,60 and 100,20 - 140,80
    // give 20,20 - 140,80.
    EXPECT_EQ(record->m_groupFrame, Rect(20, 20, 140, 80));
    // The name serves as a mark: when it turns up again after Regroup, the old record has come
    // back and not a fresh one.
    record->m_groupName = QStringLiteral("Pair");
    EXPECT_FALSE(Enabled(cmd::kGroup)) << "already one group";
    EXPECT_TRUE(Enabled(cmd::kUngroup));
    EXPECT_FALSE(Enabled(cmd::kRegroup));

    f.view->OnCommand(cmd::kUngroup);
    EXPECT_EQ(a->m_groupId, -1);
    EXPECT_EQ(b->m_groupId, -1);
    EXPECT_EQ(a->GetOwnGroupInfo(), nullptr);
    EXPECT_EQ(f.view->GetSelectionList().GetSize(), 2) << "the objects stay selected";
    ASSERT_TRUE(Enabled(cmd::kRegroup));

    // With nothing selected, Regroup has to find the members from what Ungroup kept, and it puts
    // the focus on the first of them again.
    f.view->DeselectAll(false);
    f.view->undoCodes.clear();
    f.view->OnCommand(cmd::kRegroup);
    // The number 1 is not used again: Ungroup has set the members to -1 and the regrouped pair
    // gets the next id.
    EXPECT_EQ(a->m_groupId, 2);
    EXPECT_EQ(b->m_groupId, 2);
    ASSERT_NE(a->GetOwnGroupInfo(), nullptr);
    EXPECT_EQ(a->GetOwnGroupInfo()->m_groupName, QStringLiteral("Pair"));
    EXPECT_EQ(f.view->GetFocusedObject(), a);
    EXPECT_FALSE(Enabled(cmd::kRegroup));

    // One Undo restores the ungrouped state.
    const int depth = f.view->GetUndoDepth();
    f.view->OnEditUndo();
    EXPECT_EQ(f.view->GetUndoDepth(), depth - 1);
    EXPECT_EQ(f.Objects()[0]->m_groupId, -1);
    EXPECT_EQ(f.Objects()[1]->m_groupId, -1);
}

TEST_F(GroupCommandsTest, RegroupIsForgottenByADeleteOrAnUndo) {
    f.Select({a, b});
    f.view->OnCommand(cmd::kGroup);
    f.view->OnCommand(cmd::kUngroup);
    ASSERT_TRUE(Enabled(cmd::kRegroup));
    // The step is committed without any object being removed. Recording a delete is enough to
    // forget the group, and both objects are still there for the second half.
    clsEditStep(*f.view, clsUndoSnapshot::kDelete).Commit();
    EXPECT_FALSE(Enabled(cmd::kRegroup));

    f.view->ClearSelection();
    f.Select({f.Objects()[0], f.Objects()[1]});
    f.view->OnCommand(cmd::kGroup);
    f.view->OnCommand(cmd::kUngroup);
    ASSERT_TRUE(Enabled(cmd::kRegroup));
    // The undo takes back the Ungroup itself, so there is nothing left to regroup.
    f.view->OnEditUndo();
    EXPECT_FALSE(Enabled(cmd::kRegroup));
}

TEST_F(GroupCommandsTest, ALockedGroupCanNeitherBeGroupedNorUngrouped) {
    f.Select({a, b});
    f.view->OnCommand(cmd::kGroup);
    // Any group may be taken apart until this field is set; with 1 in it, neither Ungroup nor a
    // larger Group is offered.
    a->GetOwnGroupInfo()->m_symbol = 1;
    EXPECT_FALSE(Enabled(cmd::kUngroup));
    // Adding C makes the selection more than one existing group, which would allow Group, as the
    // check after the field is back at 0 shows.
    f.Select({a, b, c});
    EXPECT_FALSE(Enabled(cmd::kGroup));
    a->GetOwnGroupInfo()->m_symbol = 0;
    EXPECT_TRUE(Enabled(cmd::kGroup));
    // A playing preview disables the command although the selection would allow it.
    f.animation.playState = AnimationDocument::kPlaying;
    EXPECT_FALSE(Enabled(cmd::kGroup));
}

TEST_F(GroupCommandsTest, UngroupEndsFreeRotation) {
    f.Select({a, b});
    f.view->OnCommand(cmd::kGroup);
    f.view->OnCommand(cmd::kFreeRotate);
    ASSERT_TRUE(f.view->IsFreeRotateMode());
    f.view->OnCommand(cmd::kUngroup);
    EXPECT_FALSE(f.view->IsFreeRotateMode());
}

TEST_F(GroupCommandsTest, LinesWhoseEndsMeetJoinIntoOnePolyline) {
    f.view->ClearSelection();
    f.Objects().DeleteAll();
    // Ends within 4 pixels meet.
    clsLineObj* first = AddLine({10, 10}, {60, 10});
    // The gap from 60,10 to 64,14 is 4 pixels along each axis but about 5.7 in a straight line, so
    // the limit of 4 applies to x and y separately.
    clsLineObj* second = AddLine({64, 14}, {90, 40});
    clsLineObj* third = AddLine({94, 36}, {120, 10});
    f.Select({first, second, third});
    ASSERT_TRUE(f.view->JoinSelection(kToolPolyline));
    ASSERT_EQ(f.Objects().GetSize(), 1);
    EXPECT_TRUE(f.Objects()[0]->IsKindOf(clsPolyLineObj::classInfo));
    EXPECT_EQ(f.view->GetFocusedObject(), f.Objects()[0]);
    f.view->OnEditUndo();
    EXPECT_EQ(CountOf(clsLineObj::classInfo), 3) << "one Undo brings the lines back";
    EXPECT_EQ(CountOf(clsPolyLineObj::classInfo), 0);

    // Five pixels apart is too far.
    f.view->ClearSelection();
    f.Objects().DeleteAll();
    first = AddLine({10, 10}, {60, 10});
    // From x = 60 to 65 is one pixel over the limit, with no difference in y.
    second = AddLine({65, 10}, {90, 40});
    f.Select({first, second});
    EXPECT_FALSE(f.view->JoinSelection(kToolPolyline));
    EXPECT_EQ(CountOf(clsLineObj::classInfo), 2);
}

TEST_F(GroupCommandsTest, EndsMeetWhereTheyTouchOnTheScreenAtAnyZoom) {
    // Ends 6 page pixels apart touch at 50 per cent (3 on the screen); 3 apart do not at
    // 200 per cent (6 on the screen).
    struct Case {
        int zoom;
        int gap;
        bool joined;
    } const cases[] = {
        {50, 6, true}, {50, 12, false}, {100, 4, true}, {200, 3, false}, {200, 2, true}};
    // What counts is the gap times the zoom, compared with 4 screen pixels. A gap of 12 at 50 per
    // cent is 6 and stays apart; 4 at 100 per cent and 2 at 200 per cent are both 4 and join.
    for (const Case& c : cases) {
        f.view->ClearSelection();
        f.Objects().DeleteAll();
        f.view->SetZoom(c.zoom);
        f.view->ScrollToPosition(Point());
        clsLineObj* first = AddLine({10, 10}, {60, 10});
        clsLineObj* second = AddLine({60 + c.gap, 10}, {90, 40});
        f.Select({first, second});
        EXPECT_EQ(f.view->JoinSelection(kToolPolyline), c.joined) << c.zoom << " " << c.gap;
        EXPECT_EQ(CountOf(clsPolyLineObj::classInfo), c.joined ? 1 : 0) << c.zoom << " " << c.gap;
    }
}

TEST_F(GroupCommandsTest, LinesThatMayNotLeaveTheirGroupAreNotJoined) {
    f.view->ClearSelection();
    f.Objects().DeleteAll();
    clsLineObj* first = AddLine({10, 10}, {60, 10});
    clsLineObj* second = AddLine({60, 10}, {90, 40});
    f.Select({first, second});
    // The two lines share the point 60,10, so without the group they would join; only the flag set
    // next can stop them.
    f.view->MakeGroup(f.view->GetSelectionList(), false);
    first->GetOwnGroupInfo()->m_flags[0] = false; // members may not be removed
    // Cleared after the grouping, so that the empty list at the end shows that the refused join
    // recorded no step.
    f.view->undoCodes.clear();
    EXPECT_FALSE(f.view->JoinSelection(kToolPolyline));
    EXPECT_EQ(f.Objects().GetSize(), 2);
    EXPECT_EQ(CountOf(clsPolyLineObj::classInfo), 0);
    EXPECT_TRUE(f.view->undoCodes.empty());
}

TEST_F(GroupCommandsTest, RotateRightTurnsByAQuarterWithinAHalfTurn) {
    f.Select({a});
    // A quarter turn on from 170 is 260, which is outside the half turn and is stored as 260 - 360
    // = -100.
    a->SetAngle(170.0);
    ASSERT_TRUE(Enabled(cmd::kRotateRight));
    f.view->OnCommand(cmd::kRotateRight);
    EXPECT_DOUBLE_EQ(AngleOf(a), -100.0);
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kRotate});

    // Every selected object must rotate, none grouped.
    f.Select({a, b});
    EXPECT_TRUE(Enabled(cmd::kRotateRight));
    // Grouping leaves the same two objects selected, so the change in what is enabled comes from
    // the group alone.
    f.view->MakeGroup(f.view->GetSelectionList(), false);
    EXPECT_FALSE(Enabled(cmd::kRotateRight));
    EXPECT_TRUE(Enabled(cmd::kFreeRotate)) << "a group whose members rotate";
}

TEST_F(GroupCommandsTest, AnglesFromTheFormatBarAreKeptWithinAHalfTurn) {
    // Angles end up above -180 and up to 180, so -180 itself becomes 180. Absolute values are
    // brought into that range by whole turns: 540 - 360 = 180 and -725 + 720 = -5. Relative ones
    // are added first: -170 - 90 = -260, which becomes 100. A value that is not finite leaves the
    // angle at 30.
    struct Case {
        bool relative;
        float value;
        double before;
        double after;
    } const cases[] = {
        {false, 45.0f, 0.0, 45.0},
        {false, 190.0f, 0.0, -170.0},
        {false, -190.0f, 0.0, 170.0},
        {false, -180.0f, 0.0, 180.0},
        {false, 540.0f, 0.0, 180.0},
        {false, -725.0f, 0.0, -5.0},
        {true, 90.0f, 170.0, -100.0},
        {true, -90.0f, -170.0, 100.0},
        {true, -720.0f, 30.0, 30.0},
        {true, std::numeric_limits<float>::quiet_NaN(), 30.0, 30.0},
        {false, std::numeric_limits<float>::infinity(), 30.0, 30.0},
    };
    f.Select({a, b});
    for (const Case& c : cases) {
        // Both objects get the starting angle anew, since each case would otherwise build on the
        // result of the one before.
        a->SetAngle(c.before);
        b->SetAngle(c.before);
        f.view->OnRotationAngle(c.relative, c.value);
        EXPECT_DOUBLE_EQ(AngleOf(a), c.after) << c.value;
        EXPECT_DOUBLE_EQ(AngleOf(b), c.after) << c.value;
    }
}

TEST_F(GroupCommandsTest, UnrotateTurnsAGroupBackAboutItsCentre) {
    f.Select({a, b});
    f.view->MakeGroup(f.view->GetSelectionList(), false); // frame 20,20 - 140,80
    // The members turn about the centre of the frame, 80,50, and not each about its own, so A
    // changes its place as well as its angle.
    f.view->OnRotationAngle(true, 90.0f);
    EXPECT_DOUBLE_EQ(AngleOf(a), 90.0);
    EXPECT_NE(a->GetBoundRect(false), Rect(20, 20, 60, 60));
    f.view->undoCodes.clear();
    ASSERT_TRUE(Enabled(cmd::kUnrotate));
    f.view->OnCommand(cmd::kUnrotate);
    EXPECT_DOUBLE_EQ(AngleOf(a), 0.0);
    EXPECT_DOUBLE_EQ(AngleOf(b), 0.0);
    // An angle of 0 alone would not be enough: turned back about their own centres, the members
    // would stand upright in the wrong places. The old rectangles show that the same centre was
    // used.
    EXPECT_EQ(a->GetBoundRect(false), Rect(20, 20, 60, 60));
    EXPECT_EQ(b->GetBoundRect(false), Rect(100, 20, 140, 80));
    // One step: the rotation the command runs joins it.
    EXPECT_EQ(f.view->undoCodes, (std::vector<unsigned>{clsUndoSnapshot::kRotate}));
}

} // namespace
