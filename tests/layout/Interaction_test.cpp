/*
 * Drives the layout view through mouse and keyboard input and checks what comes out: object
 * rectangles, focus and selection list, undo records, current tool, status texts and scroll
 * position. Most mouse tests hand the view a script of loop steps and then a button press; the
 * modal loop started by the press takes its moves, ticks, release or cancel from that script,
 * while some tests feed real Qt events to the real loop. Page points go through the view's own
 * mapping, so the same test body can run at several zooms. Tool, options, play state and undo
 * history are shared state that a test sets before the input and often resets between its steps.
 * After an undo the tests read objects from the page or the focus again instead of relying on
 * pointers taken earlier.
 */
#include "LayoutDoubles.h"

#include "layout/EditStep.h"
#include "layout/GridSettingsDlg.h"
#include "layout/LayoutMessages.h"
#include "layout/ModalLoopDriver.h"
#include "objects/BitmapObj.h"
#include "objects/GroupInfo.h"
#include "objects/LineObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/PolyLineObj.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/CommandIds.h"
#include "platform/PackedDib.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

// A box that logs its track hooks and may refuse its completion.
class HookBox : public TestBox {
    QUILLARET_DECLARE_SERIAL(HookBox)

public:
    // The three overrides append to one list, so a test can compare the order of tracking and
    // completion as well as whether they ran.
    void OnBeginTrack() override { log << "begin"; }
    void OnEndTrack(int result) override { log << QStringLiteral("end %1").arg(result); }
    // The returned flag decides the fate of a new object: with false the view drops it instead of
    // inserting it, which the hook test relies on.
    bool AcquireContent() override {
        log << "complete";
        return accepts;
    }
    // Static, because the view makes the box itself from the class registered for a tool, so a
    // test has no instance to prepare beforehand. The values outlive a test, hence the log is
    // cleared before use and the flag is put back to true.
    static inline QStringList log;
    static inline bool accepts = true;
};

QUILLARET_IMPLEMENT_SERIAL(HookBox, TestBox, 0);

namespace {

// Fixture with a 200 by 150 view and two 40 by 40 boxes that do not overlap, leaving free page
// around them for rubber bands and tool clicks.
class InteractionTest : public ViewInFrameTest<> {
protected:
    InteractionTest() : ViewInFrameTest(QSize(200, 150)) {
        // With the grid on, moves would land on grid lines; the tests that expect pixel positions
        // need it off, and those about the grid turn it on themselves.
        TurnGridOff();
        f.view->RegisterTool(cmd::kToolRectangle, &TestBox::classInfo);
        // The order of these two calls fixes the indices used throughout: front is 0 and back is
        // 1. An object later inserted at 0 pushes both up by one.
        front = f.AddBox(Rect(20, 20, 60, 60), RGB(255, 0, 0), "Front");
        back = f.AddBox(Rect(100, 30, 140, 70), RGB(0, 0, 255), "Back");
    }
    // A press at a page point with a scripted loop.
    void Press(Point page, std::vector<LoopStep> steps,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The script must be queued before the press, because the press runs the loop to its end
        // before it returns. Clearing afterwards drops a script that no loop took, as with a
        // Ctrl+click, so it cannot feed the next press.
        f.view->scripts.push_back(std::move(steps));
        View().HandleLButtonDown(modifiers, View().DocToClient(page));
        f.view->scripts.clear();
    }
    Point Client(Point page) { return View().DocToClient(page); }
    // A key pressed and released on the view, as the window system delivers it; a count
    // above 1 stands for a key that repeated before the view could take it.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int count = 1) {
        // Both events are sent directly to the view, so the result does not depend on which widget
        // has the keyboard focus. The count travels in the event: 3 with an arrow key means one
        // step of three pixels.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), false, count);
        QApplication::sendEvent(&View(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), false, count);
        QApplication::sendEvent(&View(), &release);
    }
    // The page point is turned into client pixels when the step is built, not when the loop plays
    // it. If the view scrolls during the loop, the step therefore keeps its place on the screen,
    // not on the page.
    LoopStep Move(Point page, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return {LoopStep::kMove, Client(page), m};
    }
    LoopStep Release(Point page) { return {LoopStep::kRelease, Client(page)}; }
    // Front focused, back the second member.
    void SelectBoth() {
        // Builds a multiple selection by hand, without mouse input. List, focus index and the
        // objects' own selected flags are separate state and have to agree: both boxes are in the
        // list, index 0 has the focus, and Select gets true for the focused box and false for the
        // other.
        View().DeselectAll(false);
        View().GetSelectionList().Add(front);
        View().GetSelectionList().Add(back);
        View().SetFocusIndex(0);
        front->Select(true);
        back->Select(false);
    }

    // Plain pointers to objects held in the page's list. They serve as long as the test does not
    // undo; after that the object is looked up again.
    TestBox* front = nullptr;
    TestBox* back = nullptr;
};

// The mouse interactions at 50, 100 and 300 per cent, with the page moved by a canvas
// origin, as the frame view shows it: every page point goes through the view's mapping.
// Page points are even, so that they survive the way to client pixels and back at 50.
class ZoomedInteractionTest : public InteractionTest, public ::testing::WithParamInterface<int> {
protected:
    // The origin is different in x and y and not zero, so a conversion that left it out or swapped
    // the axes would miss the boxes' expected positions.
    ZoomedInteractionTest() { ShowZoomed(GetParam(), {11, 5}); }
};

// Each TEST_P body of this fixture runs three times, and the zoom becomes the last part of the
// test's name, for instance 50.
INSTANTIATE_TEST_SUITE_P(Zoom, ZoomedInteractionTest, ::testing::Values(50, 100, 300),
                         ::testing::PrintToStringParamName());

TEST_P(ZoomedInteractionTest, ClickAndCtrlClickFollowTheSelectionRule) {
    // A single selection is kept as a focus index with an empty list; the list is filled from two
    // objects on. That is why the list is expected to be empty here although the box is selected.
    Press(Point(30, 30), {Release(Point(30, 30))});
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_TRUE(front->IsSelected());

    // The empty script shows that Ctrl+click needs no loop steps. The box focused before joins the
    // list together with the new one, giving two entries, and the focus stays on the first.
    Press(Point(120, 50), {}, Qt::ControlModifier);
    EXPECT_EQ(View().GetFocusIndex(), 0);
    ASSERT_EQ(View().GetSelectionList().GetSize(), 2);
    EXPECT_EQ(View().GetSelectionList()[1], back);

    // Ctrl+click on the focused member removes it; the rest collapses to one object.
    Press(Point(30, 30), {}, Qt::ControlModifier);
    // With one object left the list is emptied again and the focus index moves to the remaining
    // box, back to the form of a single selection.
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_FALSE(front->IsSelected());
}

TEST_F(InteractionTest, TabWalksFromTheBackMostObjectTowardTheFrontAndWraps) {
    View().setFocus();
    // Without a focus the first Tab takes the highest index, 1. Each further Tab counts down
    // toward the front, and Shift with Backtab counts up again, from 0 to 1.
    QTest::keyClick(&View(), Qt::Key_Tab);
    EXPECT_EQ(View().GetFocusIndex(), 1);
    QTest::keyClick(&View(), Qt::Key_Tab);
    EXPECT_EQ(View().GetFocusIndex(), 0);
    QTest::keyClick(&View(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(View().GetFocusIndex(), 1);
}

TEST_P(ZoomedInteractionTest, RubberBandCatchesByCornersAndFocusesTheFrontMost) {
    // The band from (6, 6) to (200, 100) encloses both boxes, so both enter the list and the lower
    // index, the front box, gets the focus.
    Press(Point(6, 6), {Move(Point(200, 100)), Release(Point(200, 100))});
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_EQ(View().GetSelectionList().GetSize(), 2);

    View().DeselectAll(false);
    // A band across the front box with no corner inside it and none of its own inside.
    Press(Point(10, 36), {Move(Point(80, 46)), Release(Point(80, 46))});
    // The band spans 10 to 80 by 36 to 46. The box's corners lie at y 20 and 60, above and below
    // it, and the band's corners at x 10 and 80, left and right of the box, so crossing alone
    // catches nothing.
    EXPECT_EQ(View().GetFocusIndex(), -1);

    // One caught object is the single focused object.
    Press(Point(90, 26), {Move(Point(110, 40)), Release(Point(110, 40))});
    // The band from (90, 26) to (110, 40) holds one corner of the back box, (100, 30), which is
    // enough to catch it.
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
}

TEST_P(ZoomedInteractionTest, DraggingAnObjectIsOneUndoStepAndACancelLeavesNone) {
    // The drag is 16 right and 10 down, so the rectangle goes from (20, 20, 60, 60) to (36, 30,
    // 76, 70).
    Press(Point(30, 30), {Move(Point(46, 40)), Release(Point(46, 40))});
    EXPECT_EQ(front->GetBoundRect(false), Rect(36, 30, 76, 70));
    EXPECT_TRUE(View().CanUndo());

    // Emptied first, so that a record found after the cancelled drag could only come from that
    // drag.
    View().ClearUndoHistory();
    const Rect before = back->GetBoundRect(false);
    Press(Point(120, 50), {Move(Point(150, 80)), {LoopStep::kCancel, {}}});
    EXPECT_EQ(back->GetBoundRect(false), before);
    EXPECT_FALSE(View().CanUndo());
}

// The object already picked, dragged by its middle: its rectangle before turning moves by
// the drag, its size and angle kept, at every angle.
TEST_P(ZoomedInteractionTest, ASelectedObjectDraggedByItsMiddleMovesByTheDrag) {
    // The rectangle is set anew in each round because the drag of the previous one moved it. It is
    // 60 by 40, not square, so a swap of width and height at 90 degrees would show.
    for (const double angle : {0.0, 30.0, 45.0, 90.0}) {
        SCOPED_TRACE(angle);
        front->SetRect(Rect(20, 20, 80, 60));
        front->SetAngle(angle);
        front->Update(true, 0);
        // Two different rectangles are followed: the tracker's holds the object before turning,
        // while GetBoundRect gives the box around the turned object. At 30 degrees they differ,
        // and both have to move by the same amount.
        const Rect unturned = front->GetTracker()->m_rectBounds;
        const Rect bounds = front->GetBoundRect(false);
        const Point middle = bounds.CenterPoint();
        // The way to client pixels and back gives the page point that the screen can really
        // address. At 50 per cent an odd centre falls between two pixels, and a drag measured from
        // it would not be exactly 16 by 10.
        const Point middleOnScreen = View().ClientToDoc(Client(middle));
        // This click only picks the object; the next press then meets an object that already has
        // the focus, which is the case under test.
        Press(middleOnScreen, {Release(middleOnScreen)});
        ASSERT_EQ(View().GetFocusedObject(), front);
        const Point to(middleOnScreen.x + 16, middleOnScreen.y + 10);
        Press(middleOnScreen, {Move(to), Release(to)});
        Rect movedUnturned = unturned;
        movedUnturned.OffsetRect(16, 10);
        Rect movedBounds = bounds;
        movedBounds.OffsetRect(16, 10);
        EXPECT_EQ(front->GetTracker()->m_rectBounds, movedUnturned);
        EXPECT_EQ(front->GetBoundRect(false), movedBounds);
        // Compared exactly, without a tolerance: a move has no reason to recompute the angle.
        EXPECT_EQ(front->GetTracker()->m_dAngle, angle);
    }
}

// A move keeps the size to the pixel, also where the edges are odd page pixels that fall
// between two screen pixels at 50 per cent: whether the press picks the object and drags it
// at once, or drags the object picked before.
TEST_P(ZoomedInteractionTest, AMoveKeepsTheSizeOfAnObjectWithOddEdges) {
    // The size is 73 by 39. At 50 per cent the left edge 21 would lie at 10.5 screen pixels, so
    // converting the edges one by one could change the width.
    const Rect odd(21, 23, 94, 62);
    // The order matters: the first round's press leaves the object focused, and the second round
    // uses that state without selecting anything itself.
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "focused" : "picked by the press");
        front->SetRect(odd);
        front->Update(true, 0);
        const Point from = odd.CenterPoint();
        Press(from,
              {Move(Point(from.x + 30, from.y + 16)), Release(Point(from.x + 30, from.y + 16))});
        const Rect moved = front->GetBoundRect(false);
        // The exact target is left open, because the drag passes through screen pixels and may be
        // off by a rounding. The check only makes sure that the object moved, so that an unchanged
        // size means something.
        EXPECT_NE(moved.TopLeft(), odd.TopLeft());
        EXPECT_EQ(moved.GetSize(), odd.GetSize());
    }
}

// A move keeps a polyline's shape to the pixel: its vertices are not fitted to a box that
// the way through the screen's pixels made a pixel larger or smaller. The stroke was
// stretched by a typed height first, so that its vertices, truncated, fall a pixel short of
// its box; its edges lie on odd and even page pixels.
TEST_P(ZoomedInteractionTest, AMoveKeepsEveryVertexOfAStretchedPolyline) {
    // Shifting the stroke down by one page pixel puts its top at 83 in one case and 84 in the
    // other, which covers both an odd and an even edge.
    for (const int down : {0, 1}) {
        for (const bool focusedFirst : {false, true}) {
            SCOPED_TRACE(std::string(focusedFirst ? "focused" : "picked by the press") + ", " +
                         std::to_string(down) + " down");
            auto made = std::make_unique<clsPolyLineObj>();
            // This rectangle only serves the initialization; the vertices set below give the
            // stroke its shape.
            const Rect placed(0, 0, 10, 10);
            made->InitNew(f.view.get(), &placed, false);
            made->SetVertices(
                {{27, 83 + down}, {35, 99 + down}, {53, 117 + down}, {53, 83 + down}});
            clsPolyLineObj* polyline = made.get();
            f.Objects().InsertAt(0, std::move(made));
            Rect stretched = polyline->GetBoundRect(false);
            // The stroke is 34 pixels high, from its lowest vertex y to its highest, before its
            // box is made 99 high, so the vertices are scaled by a ratio that is not whole.
            stretched.bottom = stretched.top + 99;
            polyline->SetRect(stretched);
            polyline->Update(true, 0);
            if (focusedFirst) {
                // Gives the stroke the focus without a press, so that the press below starts with
                // an object picked before.
                View().DeselectAll(false);
                View().SetFocusIndex(0);
                polyline->Select(true);
            }
            const auto vertices = [polyline] {
                std::vector<Point> points;
                for (int i = 0; i < polyline->GetVertexCount(); ++i) {
                    points.push_back(polyline->GetVertex(i));
                }
                return points;
            };
            // Taken after the stretch, so the comparison is about the move alone and not about the
            // rounding of the stretch.
            std::vector<Point> expected = vertices();
            // Halfway along the first segment, away from the handles at the box's corners.
            const Point from((expected[0].x + expected[1].x) / 2,
                             (expected[0].y + expected[1].y) / 2);
            Press(from, {Move(Point(from.x - 30, from.y - 16)),
                         Release(Point(from.x - 30, from.y - 16))});
            const Rect moved = polyline->GetBoundRect(false);
            ASSERT_NE(moved.TopLeft(), stretched.TopLeft());
            // The vertices are shifted by the distance the box really travelled, not by the 30 and
            // 16 asked for. Rounding at the zoom may change the distance, but it must be the same
            // for box and vertices.
            for (Point& p : expected) {
                p = Point(p.x + moved.left - stretched.left, p.y + moved.top - stretched.top);
            }
            EXPECT_EQ(vertices(), expected);
            // Focus and selection are cleared before the removal, since index 0 would otherwise
            // point at the front box afterwards. The next round again starts with the fixture's
            // two boxes.
            View().DeselectAll(false);
            View().SetFocusIndex(-1);
            f.Objects().RemoveAt(0);
        }
    }
}

TEST_P(ZoomedInteractionTest, DraggingAFreeLineIsOneUndoStepLikeAnyObject) {
    // A line with neither end attached to an object.
    auto made = std::make_unique<clsLineObj>();
    // The centre of this rectangle is (60, 120), a point on its diagonal, where the press below
    // takes hold of the line.
    const Rect placed(30, 100, 90, 140);
    made->InitNew(f.view.get(), &placed, true);
    clsLineObj* line = made.get();
    f.Objects().InsertAt(0, std::move(made));
    const Rect start = line->GetBoundRect(false);

    Press(Point(60, 120), {Move(Point(70, 130)), Release(Point(70, 130))});
    Rect moved = start;
    moved.OffsetRect(10, 10);
    // Asserted before the undo part, because the checks there compare with the moved rectangle.
    ASSERT_EQ(f.Objects()[0]->GetBoundRect(false), moved);
    ASSERT_TRUE(View().CanUndo());
    // The depth counts from zero: one record gives 0 and two give 1. It is therefore no test for
    // an empty history; CanUndo is.
    EXPECT_EQ(View().GetUndoDepth(), 0); // one record

    // One undo has to bring back the whole drag and leave the history empty, and the redo has to
    // reach the same moved rectangle again.
    View().OnEditUndo();
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), start);
    EXPECT_FALSE(View().CanUndo());
    View().OnEditRedo();
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), moved);
}

TEST_P(ZoomedInteractionTest, AClickWhoseMouseMoveStaysPutChangesNothing) {
    // Window systems send moves that find the pointer where it was. On a flat object the
    // press lands on a handle; the minimum size must not grow it.
    const Rect flat(100, 100, 160, 101);
    // The rectangle is one pixel high, so the press at its middle lies on a handle and could start
    // a resize instead of a move.
    front->SetRect(flat);
    front->Update(true, 0);
    // As nothing is deselected in between, the second round starts with the object that the first
    // press picked.
    for (const bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "focused" : "picked by the press");
        Press(Point(130, 100), {Move(Point(130, 100)), Release(Point(130, 100))});
        EXPECT_EQ(front->GetBoundRect(false), flat);
        EXPECT_FALSE(View().CanUndo());
    }
    // A tool's click gives the default size centred on it.
    frame.tool = cmd::kToolRectangle;
    // A move that stays on the pressed point counts as a click, not as a drag of size zero: the
    // 100 by 100 default is centred on (150, 150), which gives 100 to 200 on both axes.
    Press(Point(150, 150), {Move(Point(150, 150)), Release(Point(150, 150))});
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), Rect(100, 100, 200, 200));
}

TEST_P(ZoomedInteractionTest, MovingWithTheGridOnLandsOnGridLinesAndKeepsTheSize) {
    View().SetGridOn(true);
    // Left and top start at 20 and the drag is 14 by 18, so without the grid they would become 34
    // and 38. The checks ask for multiples of 10 but leave open which neighbouring line is taken.
    f.env.options.GridWidth = f.env.options.GridHeight = 10;
    Press(Point(30, 30), {Move(Point(44, 48)), Release(Point(44, 48))});
    const Rect r = front->GetBoundRect(false);
    EXPECT_EQ(r.left % 10, 0);
    EXPECT_EQ(r.top % 10, 0);
    EXPECT_EQ(r.GetSize(), platform::Size(40, 40));
}

TEST_P(ZoomedInteractionTest, ResizeOfAJustPickedObjectByItsRightEdgeIsRecorded) {
    // The press picks the object and drags its right-edge handle: left and top stay.
    front->Select(true);
    // Takes the focus away after the box was marked as selected, so the press itself has to pick
    // the object before it can drag the handle.
    View().SetFocusIndex(-1);
    // The point (61, 40) is one pixel right of the edge at 60 and halfway down the box, which is
    // where its right-edge handle can be gripped.
    Press(Point(61, 40), {Move(Point(90, 40), Qt::AltModifier), Release(Point(90, 40))});
    const Rect r = front->GetBoundRect(false);
    EXPECT_EQ(r.TopLeft(), Point(20, 20));
    // Only growth is asked for, because the exact width depends on how the zoom rounds the drag.
    EXPECT_GT(r.Width(), 40);
    EXPECT_TRUE(View().CanUndo());
}

TEST_F(InteractionTest, UndoKeepsElevenStepsMergesNudgesAndRedoIsClearedByAnEdit) {
    QTest::keyClick(&View(), Qt::Key_Tab); // focus the back box
    // Consecutive arrow nudges merge into the record of the first, so one undo goes from 105
    // straight back to 100.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(&View(), Qt::Key_Right);
    }
    EXPECT_EQ(back->GetBoundRect(false).left, 105);
    EXPECT_EQ(View().GetUndoDepth(), 0); // five nudges, one record
    View().OnEditUndo();
    EXPECT_EQ(View().GetFocusedObject()->GetBoundRect(false).left, 100);
    EXPECT_TRUE(View().CanRedo());
    View().OnEditRedo();
    EXPECT_EQ(View().GetFocusedObject()->GetBoundRect(false).left, 105);

    View().ClearUndoHistory();
    // The codes alternate, so no two neighbouring steps are of the same kind. Twelve are committed
    // and eleven can be undone: the history drops one instead of growing further.
    for (int i = 0; i < 12; ++i) {
        clsEditStep(View(), i % 2 ? clsUndoSnapshot::kZOrder : clsUndoSnapshot::kAligning).Commit();
    }
    int undone = 0;
    while (View().CanUndo()) {
        View().OnEditUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 11);
    EXPECT_TRUE(View().CanRedo());
    // Committing a step is enough to discard the redo side, even though no object was changed.
    clsEditStep(View(), clsUndoSnapshot::kDelete).Commit();
    EXPECT_FALSE(View().CanRedo());
}

TEST_F(InteractionTest, ClearingTheHistoryForgetsRegroupMemoryEvenWhileRecordingIsOff) {
    // Puts a record into the history, so that finding it empty later proves that it was cleared.
    clsEditStep(View(), clsUndoSnapshot::kAligning).Commit();
    View().GetRegroupList().Add(front);
    View().SetPendingGroup(std::make_unique<clsGroupInfo>());
    View().SetUndoEnabled(false);
    View().ClearUndoHistory();
    // Recording is turned on again before the checks, so that they look at the history itself and
    // not at the disabled state.
    View().SetUndoEnabled(true);
    EXPECT_FALSE(View().CanUndo());
    EXPECT_TRUE(View().GetRegroupList().IsEmpty());
    EXPECT_FALSE(View().HasPendingGroup());
}

TEST_P(ZoomedInteractionTest, TwoDragsOfOneObjectStayTwoUndoStepsAndThePreviewBlocksUndo) {
    const Rect start = front->GetBoundRect(false);
    // The first drag ends with the box at (30, 20, 70, 60), and the second press at (40, 30) grips
    // it there. Both are of the same kind and on the same object, yet unlike nudges they must not
    // merge.
    Press(Point(30, 30), {Move(Point(40, 30)), Release(Point(40, 30))});
    Press(Point(40, 30), {Move(Point(40, 50)), Release(Point(40, 50))});
    Rect second = start;
    second.OffsetRect(10, 20);
    ASSERT_EQ(front->GetBoundRect(false), second);
    EXPECT_EQ(View().GetUndoDepth(), 1); // two records

    f.animation.playState = AnimationDocument::kPlaying; // no undo or redo while it plays
    EXPECT_FALSE(View().CanUndo());
    // Calling the command directly shows that the block is not just a matter of the enabled state:
    // the rectangle stays as it was.
    View().OnEditUndo();
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), second);
    f.animation.playState = 0;

    View().OnEditUndo();
    Rect first = start;
    first.OffsetRect(10, 0);
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), first);
    f.animation.playState = AnimationDocument::kPlaying;
    // One step has been undone by now, so there is something to redo; the play state alone makes
    // the answer false.
    EXPECT_FALSE(View().CanRedo());
    f.animation.playState = 0;
    View().OnEditUndo();
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), start);
    EXPECT_FALSE(View().CanUndo());
}

TEST_F(InteractionTest, InsertDeleteZOrderAndUndoForgetTheRegroupMemory) {
    // Empties the list before adding, so that each round starts with the same memory: one object
    // and one pending group.
    const auto remember = [&] {
        View().GetRegroupList().RemoveAll();
        View().GetRegroupList().Add(front);
        View().SetPendingGroup(std::make_unique<clsGroupInfo>());
    };
    const auto remembered = [&] {
        // Both halves are needed for a remembered group, so the result turns false as soon as
        // either is gone.
        return !View().GetRegroupList().IsEmpty() && View().HasPendingGroup();
    };
    // Inserting, deleting and changing the z-order forget the memory, while aligning and moving by
    // keys keep it.
    const struct {
        unsigned code;
        bool forgets;
    } cases[] = {
        {clsUndoSnapshot::kInsert, true},          {clsUndoSnapshot::kDelete, true},
        {clsUndoSnapshot::kZOrder, true},          {clsUndoSnapshot::kAligning, false},
        {clsUndoSnapshot::kMoveResizeKeys, false},
    };
    for (const auto& c : cases) {
        remember();
        clsEditStep(View(), c.code).Commit();
        EXPECT_EQ(remembered(), !c.forgets) << c.code;
    }
    // The last round ended with a kind that keeps the memory, but it is set up afresh so that the
    // undo meets a known state.
    remember();
    View().OnEditUndo();
    EXPECT_FALSE(remembered());
}

TEST_F(InteractionTest, ArrowKeysStepByPixelOrGridAndStopAtTheWorkArea) {
    QTest::keyClick(&View(), Qt::Key_Tab);
    // The count of 3 takes the top from 30 to 33 in a single key event.
    Key(Qt::Key_Down, Qt::NoModifier, 3); // a step of three pixels
    EXPECT_EQ(back->GetBoundRect(false).top, 33);
    View().SetGridOn(true);
    QTest::keyClick(&View(), Qt::Key_Left);
    // With the grid on, a key moves the box by one grid step of 8 and does not pull it onto a grid
    // line: 100 becomes 92, which is no multiple of 8.
    EXPECT_EQ(back->GetBoundRect(false).left, 92);
    // Beyond the work area's right edge a further Right is refused, Left is accepted.
    back->SetRect(Rect(1580, 30, 1620, 70));
    // The right edge is at 1620, past the work area, so Right leaves the box where it is. Left
    // leads back inside and is accepted although the box still sticks out: 1580 becomes 1572.
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_EQ(back->GetBoundRect(false).left, 1580);
    QTest::keyClick(&View(), Qt::Key_Left);
    EXPECT_EQ(back->GetBoundRect(false).left, 1572);
}

TEST_F(InteractionTest, ScalingAFlatFrameKeepsTheOtherAxis) {
    clsObjArray objects;
    objects.Add(front);
    objects.Add(back);
    // The frame has no height; the widths still scale by two.
    View().ScaleSelection(objects, Rect(20, 20, 140, 20), Rect(20, 20, 260, 20), false);
    // The frame grows from 120 to 240 in width, so x is measured from 20 and doubled: 20 to 60
    // becomes 20 to 100, and 100 to 140 becomes 180 to 260. The frame's height of zero gives no
    // ratio, so y has to stay as it is.
    EXPECT_EQ(front->GetBoundRect(false), Rect(20, 20, 100, 60));
    EXPECT_EQ(back->GetBoundRect(false), Rect(180, 30, 260, 70));
}

TEST_P(ZoomedInteractionTest, ToolClickInsertsTheDefaultSizeCentredAndNamed) {
    frame.tool = cmd::kToolRectangle;
    Press(Point(3, 3), {Release(Point(3, 3))});
    ASSERT_EQ(f.Objects().GetSize(), 3);
    clsLumenObj* added = f.Objects()[0];
    // Centred on (3, 3), the default size would start at -47; the rectangle is pushed back so that
    // it starts at the page's corner.
    EXPECT_EQ(added->GetBoundRect(false), Rect(0, 0, 100, 100));
    EXPECT_EQ(added->GetName(), "Object1");
    EXPECT_EQ(View().GetFocusIndex(), 0);
    // An insertion switches the tool back, so the tests set it again before each further object
    // they draw.
    EXPECT_EQ(frame.tool, cmd::kToolSelect); // back to Select
    frame.tool = cmd::kToolRectangle;
    // A real drag decides the size itself: the two ends become opposite corners and the default
    // size is not used.
    Press(Point(150, 150), {Move(Point(170, 190)), Release(Point(170, 190))});
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), Rect(150, 150, 170, 190));
    EXPECT_EQ(f.Objects()[0]->GetName(), "Object2");
    View().OnEditUndo();
    // Four objects were on the page; the undo takes away the second insertion and leaves the
    // first.
    EXPECT_EQ(f.Objects().GetSize(), 3);
}

TEST_P(ZoomedInteractionTest, AnObjectBeingAddedReportsNoPositionButADragDoes) {
    auto box = std::make_unique<TestBox>();
    const Rect r(150, 150, 190, 190);
    box->InitNew(&View(), &r, false);
    // Setting up the box may already have reported positions, so the list is emptied right before
    // the call under test.
    f.env.objectRects.clear();
    ASSERT_TRUE(View().AddObject(std::move(box), false));
    EXPECT_TRUE(f.env.objectRects.empty());
    Press(Point(30, 30), {Move(Point(40, 30)), Release(Point(40, 30))});
    ASSERT_FALSE(f.env.objectRects.empty());
    // The last report has to match the place where the drag ended; how many were sent on the way
    // is left open.
    EXPECT_EQ(f.env.objectRects.back(), Rect(30, 20, 70, 60));
}

TEST_F(InteractionTest, AddObjectWithoutAPageTakesNoUndoStep) {
    // Without an active document there is no page to take the object, so the call must fail before
    // a record is made, although the second argument is true here.
    f.env.activeDocument = nullptr;
    auto box = std::make_unique<TestBox>();
    Rect r(0, 0, 50, 50);
    box->InitNew(nullptr, &r, false);
    EXPECT_FALSE(View().AddObject(std::move(box), true));
    EXPECT_FALSE(View().CanUndo());
    // Put back, so that whatever runs after the test body finds a document again.
    f.env.activeDocument = &f.animation;
}

TEST_F(InteractionTest, NothingHappensWhileThePreviewPlays) {
    f.animation.playState = AnimationDocument::kPlaying;
    // Real events are used here, at a spot on the front box. Both the click and the Tab would give
    // a box the focus if the view accepted input.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClick(&View(), Qt::Key_Tab);
    EXPECT_EQ(View().GetFocusIndex(), -1);
    f.animation.playState = 0;
}

TEST_P(ZoomedInteractionTest, TheRealLoopMovesWithQueuedMouseEventsAndEscCancels) {
    QWidget* viewport = View().viewport();
    const auto at = [this](Point page) { return Client(page).ToQPoint(); };
    const Rect before = front->GetBoundRect(false);
    // The press further down does not return until the loop has ended. The move and Esc are
    // therefore queued first with a timer of zero, which fires once the loop processes events.
    QTimer::singleShot(0, [&] {
        QTest::mouseMove(viewport, at(Point(50, 44)));
        QTest::keyClick(viewport, Qt::Key_Escape);
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(Point(30, 30)));
    EXPECT_EQ(front->GetBoundRect(false), before);
    EXPECT_FALSE(View().CanUndo());
    // Esc ended the loop with the button still down; the release brings the button state back
    // before the second press.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(Point(30, 30)));

    QTimer::singleShot(0, [&] {
        QTest::mouseMove(viewport, at(Point(40, 34)));
        QTest::mouseMove(viewport, at(Point(50, 44)));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(Point(50, 44)));
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(Point(30, 30)));
    // The last move counts from the pressed point: (50, 44) less (30, 30) is 20 by 14, and the
    // move in between leaves no trace.
    EXPECT_EQ(front->GetBoundRect(false), Rect(40, 34, 80, 74));
    EXPECT_TRUE(View().CanUndo());
}

TEST_P(ZoomedInteractionTest, LosingTheMouseEndsTheRealLoopWhereTheMouseWas) {
    QWidget* viewport = View().viewport();
    const struct {
        const char* how;
        // Each entry takes the mouse away in another manner while the loop is running; the three
        // must have the same outcome.
        std::function<void()> lose;
    } cases[] = {
        {"window deactivated",
         [&] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(viewport->window(), &deactivate);
         }},
        {"focus lost",
         [&] {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QCoreApplication::sendEvent(&View(), &out);
         }},
        {"another grab",
         [&] {
             // The frame takes the grab, a move arrives while it holds it, and the grab is then
             // given back, since the check after the loop expects no widget to hold one.
             frame.grabMouse();
             QTest::mouseMove(viewport, QPoint(60, 60));
             frame.releaseMouse();
         }},
    };
    const auto client = [this](Point page) { return Client(page).ToQPoint(); };
    const Point step(10, 6);
    // The grip point advances with the box by one step per case, so it stays 10 pixels inside the
    // left and top edges.
    Point at(30, 30); // page
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const Rect before = front->GetBoundRect(false);
        QTimer::singleShot(0, [&] {
            QTest::mouseMove(viewport, client(at + step));
            c.lose();
        });
        // Should the loop miss the loss, Esc ends it (and the test fails) rather than hangs.
        QTimer guard;
        // The timer lives for one case and is destroyed at its end, so an Esc still pending from
        // one case cannot reach the next.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout,
                         [viewport] { QTest::keyClick(viewport, Qt::Key_Escape); });
        guard.start(2000);
        QTest::mousePress(viewport, Qt::LeftButton, {}, client(at));
        // The press has returned, so the loop must be over and must have left neither its running
        // state nor a mouse grab behind.
        EXPECT_FALSE(ModalLoopDriver::IsRunning());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        Rect moved = before;
        moved.OffsetRect(step.x, step.y);
        // Losing the mouse counts as a release and not as a cancel: the object keeps the 10 by 6
        // it had moved, instead of going back.
        EXPECT_EQ(front->GetBoundRect(false), moved);
        // The object stays put after the loop: later moves are no drag.
        QTest::mouseMove(viewport, client(at + Point(40, 40)));
        EXPECT_EQ(front->GetBoundRect(false), moved);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, client(at + Point(40, 40)));
        at = at + step;
    }
}

TEST_F(InteractionTest, ArrowKeysMoveTheSelectedObjectsAndNeverScrollThePage) {
    View().setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    View().setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // At 300 per cent the page no longer fits the view, so the scroll bars appear and a key that
    // reached them would change their values.
    View().SetZoom(300, Point(30, 30));
    ASSERT_TRUE(View().horizontalScrollBar()->isVisible());
    View().setFocus();
    const auto scroll = [&] {
        return Point(View().horizontalScrollBar()->value(), View().verticalScrollBar()->value());
    };
    // The position after zooming is the reference, as the zoom may have scrolled the page already.
    const Point scrolled = scroll();

    View().SetFocusIndex(f.Objects().Find(front));
    front->Select(true);
    QTest::keyClick(&View(), Qt::Key_Right);
    // The nudge is one page pixel, not one screen pixel: at 300 per cent the box still goes from
    // 20 to 21.
    EXPECT_EQ(front->GetBoundRect(false), Rect(21, 20, 61, 60)); // one object nudged
    EXPECT_EQ(scroll(), scrolled);
    // From here on the selection has two members, and both have to follow one key press.
    View().GetSelectionList().Add(front);
    View().GetSelectionList().Add(back);
    back->Select(false);
    QTest::keyClick(&View(), Qt::Key_Down);
    EXPECT_EQ(front->GetBoundRect(false), Rect(21, 21, 61, 61)); // the selection nudged
    EXPECT_EQ(back->GetBoundRect(false), Rect(100, 31, 140, 71));
    EXPECT_EQ(scroll(), scrolled);
    back->SetRect(Rect(1580, 30, 1620, 70)); // beyond the work area: refused, no scroll
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_EQ(back->GetBoundRect(false), Rect(1580, 30, 1620, 70));
    EXPECT_EQ(scroll(), scrolled);

    View().DeselectAll(false); // nothing selected: the arrows scroll
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_NE(scroll(), scrolled);
}

TEST_P(ZoomedInteractionTest, APressOnAGroupMemberSelectsTheGroupAndTheDragMovesIt) {
    clsObjArray group;
    group.Add(front);
    group.Add(back);
    View().MakeGroup(group, false);
    // The first object added to the group becomes the leader, which alone carries the group's
    // information.
    ASSERT_NE(front->GetOwnGroupInfo(), nullptr); // front leads; back is a plain member
    View().DeselectAll(false);
    const Point grip = back->GetBoundRect(false).CenterPoint();
    // The grip is on the back box, which is not the leader. The press still selects both members,
    // and the focus goes to the leader.
    Press(grip, {Move(grip + Point(10, 4)), Release(grip + Point(10, 4))});
    EXPECT_EQ(View().GetSelectionList().GetSize(), 2);
    EXPECT_EQ(View().GetFocusedObject(), front);
    EXPECT_TRUE(back->IsSelected());
    EXPECT_EQ(front->GetBoundRect(false), Rect(30, 24, 70, 64));
    EXPECT_EQ(back->GetBoundRect(false), Rect(110, 34, 150, 74));
}

TEST_F(InteractionTest, APressOnAGroupMemberAfterAClickBesideItSelectsTheWholeGroup) {
    // The leader lies behind the other member; the click beside the group deselects both
    // without a press on a member in between.
    clsObjArray group;
    // Here the back box is added first and leads, although its index is higher than that of the
    // front box.
    group.Add(back);
    group.Add(front);
    View().MakeGroup(group, false);
    ASSERT_NE(back->GetOwnGroupInfo(), nullptr);
    View().DeselectAll(false);
    const Point grip = front->GetBoundRect(false).CenterPoint();
    Press(grip, {Release(grip)});
    ASSERT_EQ(View().GetSelectionList().GetSize(), 2);
    // The point (180, 130) lies outside both boxes, so this click clears the focus and the
    // selection.
    Press(Point(180, 130), {Release(Point(180, 130))});
    ASSERT_EQ(View().GetFocusIndex(), -1);
    Press(grip, {Move(grip + Point(10, 4)), Release(grip + Point(10, 4))});
    EXPECT_EQ(View().GetSelectionList().GetSize(), 2);
    // The press was on the front box, but the focus goes to the leader, and the whole group moves
    // by 10 by 4.
    EXPECT_EQ(View().GetFocusedObject(), back);
    EXPECT_TRUE(front->IsSelected());
    EXPECT_EQ(front->GetBoundRect(false), Rect(30, 24, 70, 64));
    EXPECT_EQ(back->GetBoundRect(false), Rect(110, 34, 150, 74));
}

TEST_F(InteractionTest, PromptsFollowTheSelection) {
    View().ShowSelectionPrompt();
    EXPECT_EQ(f.env.statusTexts.last(),
              "Click or select a region to select objects. Change frame properties in Property "
              "Sheet too.");
    frame.tool = cmd::kToolRectangle;
    // The same point is asked twice; only the tool differs, so it alone accounts for the change of
    // the cursor.
    View().OnSetCursor(Point(5, 5));
    EXPECT_EQ(View().GetCursorId(), clsLumenView::kCursorCross);
    frame.tool = cmd::kToolSelect;
    View().OnSetCursor(Point(5, 5));
    EXPECT_EQ(View().GetCursorId(), clsLumenView::kCursorOpenHand);
}

TEST_P(ZoomedInteractionTest, AnchorMarkStaysShownAcrossRepaints) {
    front->m_anchors.SetDefaultAnchors(0x1);
    front->SetView(&View());
    View().OnCommand(clsLumenView::kSnapPoints);
    const Point corner = Client(Point(20, 20));
    // One pixel beside the corner on both axes still finds the anchor, so the pointer need not hit
    // it exactly.
    View().TrackAnchorHover(corner.x + 1, corner.y + 1);
    ASSERT_TRUE(View().IsAnchorMarkShown());
    // Two repaints in a row, since a state that was merely flipped by each paint would look right
    // again after an even number.
    View().viewport()->repaint();
    View().viewport()->repaint();
    EXPECT_TRUE(View().IsAnchorMarkShown());
    View().TrackAnchorHover(150, 120);
    EXPECT_FALSE(View().IsAnchorMarkShown());
}

TEST_P(ZoomedInteractionTest, MouseMovesLookForAnchorsOnlyWithALineToolThatMakesObjects) {
    front->m_anchors.SetDefaultAnchors(0x1);
    front->SetView(&View());
    const Point corner = Client(Point(20, 20));
    // The mark shows only when three things come together: a line or connector tool, a class
    // registered for it, and snap points switched on. Three of the rows take away one of them
    // each.
    const struct {
        unsigned tool;
        bool registered;
        bool snapPoints;
        bool shown;
    } cases[] = {
        {cmd::kToolLine, true, true, true},       {clsLumenView::kToolConnector, true, true, true},
        {cmd::kToolLine, true, false, false},     {cmd::kToolLine, false, true, false},
        {cmd::kToolRectangle, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " " << c.registered << c.snapPoints);
        View().RegisterTool(c.tool, c.registered ? &clsLineObj::classInfo : nullptr);
        // The command toggles, so it is sent only when the current state differs from the one the
        // row asks for.
        if (View().AreSnapPointsShown() != c.snapPoints) {
            View().OnCommand(clsLumenView::kSnapPoints);
        }
        frame.tool = c.tool;
        // The pointer first goes to a place without anchors, so the second move is a real change
        // of position and the mark cannot come from an earlier row.
        QTest::mouseMove(View().viewport(), QPoint(150, 120));
        QTest::mouseMove(View().viewport(), QPoint(corner.x + 1, corner.y + 1));
        EXPECT_EQ(View().IsAnchorMarkShown(), c.shown);
        View().TrackAnchorHover(150, 120);
    }
    // The last row registered the line class for the rectangle tool; this puts the fixture's
    // choice back.
    View().RegisterTool(cmd::kToolRectangle, &TestBox::classInfo);
    frame.tool = cmd::kToolSelect;
}

TEST_P(ZoomedInteractionTest, TrackHooksRunAroundEveryLoopAndCompletionDecidesInsertion) {
    View().RegisterTool(cmd::kToolEllipse, &HookBox::classInfo);
    HookBox::log.clear();
    frame.tool = cmd::kToolEllipse;
    Press(Point(150, 150), {Move(Point(180, 190)), Release(Point(180, 190))});
    // Completion comes after the tracking has ended, so the object already has its drawn size when
    // it is asked.
    EXPECT_EQ(HookBox::log, QStringList({"begin", "end 0", "complete"}));
    auto* hooked = dynamic_cast<HookBox*>(f.Objects()[0]);
    ASSERT_NE(hooked, nullptr);

    // Moving the new object and resizing it by a handle each run between the hooks.
    HookBox::log.clear();
    Press(Point(160, 160), {Move(Point(166, 170)), Release(Point(166, 170))});
    const Rect r = hooked->GetBoundRect(false);
    // One pixel outside the bottom right corner is where that corner's handle can be gripped.
    Press(Point(r.right + 1, r.bottom + 1),
          {Move(Point(r.right + 20, r.bottom + 20)), Release(Point(r.right + 20, r.bottom + 20))});
    // No completion is logged for the move or the resize: it belongs to the insertion of a new
    // object.
    EXPECT_EQ(HookBox::log, QStringList({"begin", "end 0", "begin", "end 0"}));
    EXPECT_GT(hooked->GetBoundRect(false).Width(), r.Width());

    // A refused completion inserts nothing, records nothing and clears the selection.
    HookBox::accepts = false;
    View().ClearUndoHistory();
    f.view->undoCodes.clear();
    frame.tool = cmd::kToolEllipse;
    Press(Point(150, 20), {Release(Point(150, 20))});
    // Reset at once, before the checks, because the flag is shared by later boxes.
    HookBox::accepts = true;
    // The three are the two fixture boxes and the one inserted at the start of this test; the
    // refused one is not among them.
    EXPECT_EQ(f.Objects().GetSize(), 3);
    EXPECT_TRUE(f.view->undoCodes.empty());
    EXPECT_EQ(View().GetFocusIndex(), -1);
    EXPECT_EQ(frame.tool, cmd::kToolSelect);
}

TEST_P(ZoomedInteractionTest, AnImageWithoutAPictureIsNotInsertedAndANewTextShowsItsName) {
    View().RegisterTool(cmd::kToolImage, &clsBitmapObj::classInfo);
    View().RegisterTool(cmd::kToolText, &clsTextObj::classInfo);
    frame.tool = cmd::kToolImage;
    Press(Point(150, 150), {Release(Point(150, 150))});
    // A click with the image tool brings no picture, so the page still has its two boxes.
    EXPECT_EQ(f.Objects().GetSize(), 2);

    frame.tool = cmd::kToolText;
    Press(Point(150, 150), {Release(Point(150, 150))});
    ASSERT_EQ(f.Objects().GetSize(), 3);
    auto* text = dynamic_cast<clsTextObj*>(f.Objects()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), "Text1");
    EXPECT_EQ(text->m_text, "Text1");
    // The list holds a single code, that of the text, which also shows that the refused image left
    // no record.
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kInsert});
}

TEST_P(ZoomedInteractionTest, AnObjectInsertedWithAToolTakesItsClassDefaultFile) {
    View().RegisterTool(cmd::kToolText, &clsTextObj::classInfo);
    clsTextObj example;
    example.InitNew(nullptr, nullptr, true);
    example.m_alignment = clsTextObj::kAlignRight;
    // Writes this object's settings to the class's default file, where the object made by the tool
    // below finds them.
    ASSERT_TRUE(example.SerializeDefault(clsLumenObj::kStoreDefault));
    frame.tool = cmd::kToolText;
    Press(Point(150, 150), {Release(Point(150, 150))});
    // Removed before the checks, because an assertion that fails leaves the test at once and the
    // file would then affect objects made later.
    QFile::remove(example.GetDefaultFilePath());
    ASSERT_EQ(f.Objects().GetSize(), 3);
    auto* text = dynamic_cast<clsTextObj*>(f.Objects()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_alignment, clsTextObj::kAlignRight);
    // The alignment comes from the file, but the text is still the new object's own name.
    EXPECT_EQ(text->m_text, "Text1");
}

TEST_F(InteractionTest, InsertingAnImageFileGivesThePictureSizeOrNothing) {
    View().RegisterTool(cmd::kToolImage, &clsBitmapObj::classInfo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PIC.BMP"));
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(platform::PackedDib::FromImage(picture).SaveDibAsBmpFile(path));
    frame.tool = cmd::kToolImage;
    View().InsertObjectAt(150, 150, cmd::kToolImage, path);
    ASSERT_EQ(f.Objects().GetSize(), 3);
    auto* image = dynamic_cast<clsBitmapObj*>(f.Objects()[0]);
    ASSERT_NE(image, nullptr);
    // The object takes the picture's 30 by 10 instead of the default size that a tool click gives.
    EXPECT_EQ(image->GetBoundRect(false).GetSize(), platform::Size(30, 10));
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kInsert});
    EXPECT_EQ(frame.tool, cmd::kToolSelect);

    // A file that cannot be loaded (the loader reports it) inserts nothing.
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    frame.tool = cmd::kToolImage;
    // The first image had the focus until now; a failed load leaves nothing focused and still
    // switches the tool back.
    View().InsertObjectAt(150, 150, cmd::kToolImage, dir.filePath(QStringLiteral("none.png")));
    EXPECT_EQ(f.Objects().GetSize(), 3);
    EXPECT_EQ(View().GetFocusIndex(), -1);
    EXPECT_EQ(frame.tool, cmd::kToolSelect);
}

TEST_P(ZoomedInteractionTest, PolylineIsDrawnPointByPointAndJoinedIntoOnePolyline) {
    View().RegisterTool(cmd::kToolPolyline, &clsLineObj::classInfo);
    frame.tool = cmd::kToolPolyline;
    // The first segment is dragged with the button held; each further one follows the
    // mouse to the next release; a segment back at the start closes the drawing.
    f.view->scripts = {{Move(Point(80, 100)), Release(Point(80, 100))},
                       {Move(Point(80, 140)), Release(Point(80, 140))},
                       {Move(Point(30, 140)), Release(Point(30, 140))},
                       {Move(Point(21, 101)), Release(Point(21, 101))},
                       {{LoopStep::kCancel, {}}}}; // not reached
    // A single press carries the whole drawing: after each release the view starts the next
    // segment's loop by itself and takes the next script.
    View().HandleLButtonDown(Qt::NoModifier, Client(Point(20, 100)));
    f.view->scripts.clear();
    // Four loops ran, so the fifth script was left over: the return to the start ended the
    // drawing.
    EXPECT_EQ(f.view->loopsRun, 4);
    EXPECT_EQ(View().GetMultiPointCount(), 0);
    ASSERT_EQ(f.Objects().GetSize(), 3);
    auto* polyline = dynamic_cast<clsPolyLineObj*>(f.Objects()[0]);
    ASSERT_NE(polyline, nullptr);
    // Four segments share their joints and make five vertices. The last one is the start again:
    // (21, 101) is near enough to (20, 100) to close the shape.
    ASSERT_EQ(polyline->GetVertexCount(), 5);
    const Point expected[] = {{20, 100}, {80, 100}, {80, 140}, {30, 140}, {20, 100}};
    // A segment's successor starts at the corner of its rectangle, which the minimum size
    // may put a page pixel beside the drawn end; at 50 per cent that is two.
    const int slack = std::max(1, 100 / GetParam());
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(polyline->GetVertex(i).x, expected[i].x, slack) << i;
        EXPECT_NEAR(polyline->GetVertex(i).y, expected[i].y, slack) << i;
    }
    EXPECT_EQ(View().GetFocusIndex(), 0);
    // One Undo brings the separate segments back.
    View().OnEditUndo();
    // The two boxes and the four separate segments make six objects.
    EXPECT_EQ(f.Objects().GetSize(), 6);

    // Esc on a running segment ends the drawing with the segments drawn so far; a short
    // first segment (a click) draws nothing.
    View().ClearUndoHistory();
    // Removes from the front until just the fixture's boxes remain; new objects were inserted at
    // index 0, in front of them.
    while (f.Objects().GetSize() > 2) {
        View().DeselectAll(false);
        View().RemoveObjectAt(0);
    }
    frame.tool = cmd::kToolPolyline;
    f.view->scripts = {{Move(Point(80, 100)), Release(Point(80, 100))},
                       {Move(Point(80, 140)), Release(Point(80, 140))},
                       {Move(Point(60, 160)), {LoopStep::kCancel, {}}}};
    View().HandleLButtonDown(Qt::NoModifier, Client(Point(20, 100)));
    ASSERT_EQ(f.Objects().GetSize(), 3);
    ASSERT_NE(dynamic_cast<clsPolyLineObj*>(f.Objects()[0]), nullptr);
    // The third segment was cancelled, so two finished segments remain, which share a joint and
    // give three vertices.
    EXPECT_EQ(static_cast<clsPolyLineObj*>(f.Objects()[0])->GetVertexCount(), 3);
    frame.tool = cmd::kToolPolyline;
    f.view->scripts = {{Move(Point(24, 104)), Release(Point(24, 104))},
                       {{LoopStep::kCancel, {}}}}; // not reached
    View().HandleLButtonDown(Qt::NoModifier, Client(Point(20, 100)));
    // The second script is still there: a first segment of 4 by 4 pixels ended the drawing after a
    // single loop.
    EXPECT_EQ(f.view->scripts.size(), 1u);
    f.view->scripts.clear();
    // The third object is the polyline from the previous drawing; the short one added nothing.
    EXPECT_EQ(f.Objects().GetSize(), 3);
    EXPECT_EQ(frame.tool, cmd::kToolSelect);
}

TEST_P(ZoomedInteractionTest, RotatingByDragIsOneRotateStepThatUndoes) {
    Press(Point(30, 30), {Release(Point(30, 30))});
    View().SetFreeRotateMode(true);
    f.view->undoCodes.clear();
    // From the top-right handle a quarter turn clockwise about the centre (40, 40).
    Press(Point(62, 18), {Move(Point(50, 30)), Move(Point(62, 62)), Release(Point(62, 62))});
    // Seen from the centre the press is at (22, -22) and the release at (22, 22), a quarter turn
    // clockwise as y grows downward. The point in between, (10, -10), lies in the direction of the
    // press, so it stands for no turn: direction counts, not distance.
    EXPECT_NEAR(front->GetTracker()->m_dAngle, 90.0, 1e-9);
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kRotate});
    EXPECT_EQ(View().GetUndoDepth(), 0);
    View().OnEditUndo();
    EXPECT_EQ(View().GetFocusedObject()->GetTracker()->m_dAngle, 0.0);

    // A cancelled turn changes nothing and records nothing; a press off the handles
    // leaves free-rotate mode.
    View().ClearUndoHistory();
    f.view->undoCodes.clear();
    // Fetched again after the undo, instead of using the fixture's pointer.
    clsLumenObj* focused = View().GetFocusedObject();
    Press(Point(62, 18), {Move(Point(62, 62)), {LoopStep::kCancel, {}}});
    EXPECT_EQ(focused->GetTracker()->m_dAngle, 0.0);
    EXPECT_TRUE(f.view->undoCodes.empty());
    // A cancel ends the turn but not the mode, so the user can try again at once. The press at the
    // box's centre below, off the handles, is what leaves it.
    EXPECT_TRUE(View().IsFreeRotateMode());
    Press(Point(40, 40), {});
    EXPECT_FALSE(View().IsFreeRotateMode());
}

TEST_P(ZoomedInteractionTest, AGroupRotatedByDragTurnsAboutTheCentreOfItsFrame) {
    // Moves the back box up by 2, so that the common frame is 20 to 68 high and its centre (80,
    // 44) is an even page point, exact at 50 per cent too.
    back->SetRect(Rect(100, 28, 140, 68));
    SelectBoth();
    View().MakeGroup(View().GetSelectionList(), false);
    ASSERT_EQ(front->GetOwnGroupInfo()->m_groupFrame, Rect(20, 20, 140, 68));
    View().SetFreeRotateMode(true);
    f.view->undoCodes.clear();
    // The frame's centre is (80, 44); a quarter turn from its top-right handle.
    Press(Point(142, 18), {Move(Point(106, 106)), Release(Point(106, 106))});
    // Each member's centre turns about (80, 44); its size stays.
    EXPECT_EQ(front->GetBoundRect(false), Rect(64, -16, 104, 24));
    // The back box's centre (120, 48) is 40 right and 4 below the pivot; a clockwise quarter turn
    // makes that 4 left and 40 below, which is (76, 84). With its size of 40 the box then spans 56
    // to 96 by 64 to 104.
    EXPECT_EQ(back->GetBoundRect(false), Rect(56, 64, 96, 104));
    EXPECT_NEAR(front->GetTracker()->m_dAngle, 90.0, 1e-9);
    EXPECT_NEAR(back->GetTracker()->m_dAngle, 90.0, 1e-9);
    ASSERT_NE(front->GetOwnGroupInfo(), nullptr);
    // The stored frame has to follow the turn: it encloses both members again and its centre is
    // still (80, 44). The negative top is kept and not pushed back onto the page.
    EXPECT_EQ(front->GetOwnGroupInfo()->m_groupFrame, Rect(56, -16, 104, 104));
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kRotate});

    // Setting an angle turns the group by the difference to the leader's angle: back to
    // 0 brings every member home.
    View().RotateSelection(0.0, 0.0);
    EXPECT_EQ(front->GetBoundRect(false), Rect(20, 20, 60, 60));
    EXPECT_EQ(back->GetBoundRect(false), Rect(100, 28, 140, 68));
    EXPECT_NEAR(back->GetTracker()->m_dAngle, 0.0, 1e-9);
}

TEST_F(InteractionTest, DraggingPastTheViewEdgeScrollsAndTheObjectFollowsTheCursor) {
    // The page (320 by 240) is larger than the view (200 by 150).
    ASSERT_EQ(View().GetScrollPosition(), Point(0, 0));
    const Point outside(205, 40); // client point just right of the view
    // The outside point is given in client pixels, because its page position changes while the
    // view scrolls. The ticks stand for time passing with the mouse at rest, and that is when the
    // scrolling has to go on.
    f.view->scripts = {{Move(Point(100, 40)),
                        {LoopStep::kMove, outside},
                        {LoopStep::kTick, {}},
                        {LoopStep::kTick, {}},
                        {LoopStep::kTick, {}},
                        {LoopStep::kRelease, outside}}};
    View().HandleLButtonDown(Qt::NoModifier, Client(Point(30, 30)));
    const Point scroll = View().GetScrollPosition();
    EXPECT_GT(scroll.x, 0);
    EXPECT_EQ(scroll.y, 0);
    // The press was 10 pixels inside the object's left edge; it ends under the cursor.
    EXPECT_EQ(front->GetBoundRect(false), Rect(195 + scroll.x, 30, 235 + scroll.x, 70));
    // However many ticks moved the object, the whole drag is a single record.
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kMoveResizeMouse});

    // Well inside the view the ticks scroll nothing.
    f.view->scripts = {{Move(Point(scroll.x + 100, 60)),
                        {LoopStep::kTick, {}},
                        {LoopStep::kTick, {}},
                        {LoopStep::kTick, {}},
                        Release(Point(scroll.x + 100, 60))}};
    // The object's left edge is at the scroll position plus 195, so this press is 5 pixels inside
    // it.
    View().HandleLButtonDown(Qt::NoModifier, Client(Point(scroll.x + 200, 40)));
    EXPECT_EQ(View().GetScrollPosition(), scroll);
}

TEST_P(ZoomedInteractionTest, DoubleClicksSyncThePropertySheetAndPrompt) {
    const auto doubleClick = [this](Point page) {
        // Only the double-click event is sent, without the press and release that come before it
        // in real use, so the handler is tested alone.
        QMouseEvent event(QEvent::MouseButtonDblClick, Client(page).ToQPoint(),
                          View().viewport()->mapToGlobal(Client(page).ToQPoint()), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View().viewport(), &event);
    };
    const QString multi = "Multi-selection properties can be changed through Property Sheet.";
    SelectBoth();
    f.view->syncs = 0;
    doubleClick(Point(30, 30));
    // The counter was reset just before, so exactly one sync has to come from one double-click.
    EXPECT_EQ(f.view->syncs, 1);
    EXPECT_EQ(f.env.statusTexts.last(), multi);

    // With nothing selected only the selection prompt shows.
    View().DeselectAll(false);
    f.view->syncs = 0;
    doubleClick(Point(180, 120));
    EXPECT_EQ(f.view->syncs, 1);
    EXPECT_EQ(f.env.statusTexts.last(),
              "Click or select a region to select objects. Change frame properties in Property "
              "Sheet too.");

    // While the preview plays the view is not editable: no sync.
    SelectBoth();
    f.view->syncs = 0;
    f.animation.playState = AnimationDocument::kPlaying;
    doubleClick(Point(30, 30));
    f.animation.playState = 0;
    EXPECT_EQ(f.view->syncs, 0);
}

TEST_F(InteractionTest, GridCommandTogglesTheGridAndItsOption) {
    platform::CommandUpdate update;
    update.id = cmd::kGrid;
    // The command switches the view's state and the stored option together; both are checked each
    // time, so they cannot drift apart.
    View().OnCommand(cmd::kGrid);
    EXPECT_TRUE(View().IsGridOn());
    EXPECT_TRUE(f.env.options.SnapToGrid);
    EXPECT_EQ(View().GetGridX(), f.env.options.GridWidth);
    // The view fills in the check state when asked, so the same update object serves before and
    // after the second toggle.
    View().OnUpdateCommand(update);
    EXPECT_EQ(update.check, platform::CommandUpdate::kChecked);
    View().OnCommand(cmd::kGrid);
    EXPECT_FALSE(View().IsGridOn());
    EXPECT_FALSE(f.env.options.SnapToGrid);
    // Without a grid the step is 1 and not 0, so that stepping by it moves by single pixels.
    EXPECT_EQ(View().GetGridX(), 1);
    View().OnUpdateCommand(update);
    EXPECT_EQ(update.check, platform::CommandUpdate::kUnchecked);
}

TEST_F(InteractionTest, GridSettingsRefusesValuesOutOfRangeAndOkStoresBoth) {
    testsupport::ScriptedPrompts prompts;
    const auto fields = [](clsGridSettingsDlg& dialog) {
        return dialog.findChildren<QLineEdit*>();
    };
    const auto clickOk = [](clsGridSettingsDlg& dialog) {
        // Goes through the button, so that the dialog's own validation runs as it does for a user.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    };
    int rounds = 0;
    // The dialog runs modally; the queued step answers it as a user would: first with a
    // width of 1, then 101, which it refuses, then with 12 by 20.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<clsGridSettingsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QList<QLineEdit*> edits = fields(*dialog);
        // The order matters below: the first field is the width, as the next check confirms, and
        // the second the height.
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text(), QString::number(f.env.options.GridWidth));
        // The two values lie just outside the accepted range of 2 to 100, one at each end.
        for (const char* width : {"1", "101"}) {
            // The answer is queued before the click, because the message box comes up while the
            // click is still being handled.
            prompts.ExpectMessageBox(platform::IDOK);
            edits[0]->setText(width);
            clickOk(*dialog);
            EXPECT_TRUE(dialog->isVisible()) << width;
            ++rounds;
        }
        edits[0]->setText("12");
        edits[1]->setText("20");
        clickOk(*dialog);
    });
    // Does not return until the dialog has closed, so the step queued above has run by the time
    // the results are checked.
    View().OnCommand(cmd::kGridSettings);
    // Would be 0 if the queued step had not reached the dialog, and the checks inside it would
    // then have been skipped.
    EXPECT_EQ(rounds, 2);
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    EXPECT_EQ(prompts.Prompts()[0].text, "Please enter an integer between 2 and 100.");
    EXPECT_EQ(f.env.options.GridWidth, 12);
    EXPECT_EQ(f.env.options.GridHeight, 20);
    // The size is packed into one number with the height in the upper 16 bits and the width in the
    // lower: 0x14 is 20 and 0x0C is 12.
    EXPECT_EQ(View().GetGridSize(), 0x0014000Cu);
}

} // namespace
