#include "LayoutDoubles.h"

#include "layout/LayoutMessages.h"
#include "objects/GroupInfo.h"
#include "objects/UndoSnapshot.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

constexpr unsigned kBoxTool = 60473;

// A frame that keeps the current tool.
class ToolFrame : public QWidget, public LayoutFrameSink {
public:
    void OnDocumentSaved(const QString&) override {}
    unsigned GetCurrentTool() const override { return tool; }
    void SelectTool(unsigned t) override { tool = t; }
    unsigned tool = clsLumenView::kToolSelect;
};

class InteractionTest : public ::testing::Test {
protected:
    InteractionTest() {
        frame.resize(200, 150);
        f.view->setParent(&frame);
        frame.show();
        f.view->show();
        f.host.snapToGrid = false;
        f.view->SetGridOn(false);
        f.view->RegisterTool(kBoxTool, &TestBox::classInfo);
        front = f.AddBox(Rect(20, 20, 60, 60), RGB(255, 0, 0), "Front");
        back = f.AddBox(Rect(100, 30, 140, 70), RGB(0, 0, 255), "Back");
    }
    clsLumenView& View() { return *f.view; }
    // A press at a page point with a scripted loop.
    void Press(Point page, std::vector<LoopStep> steps,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        f.view->scripts.push_back(std::move(steps));
        View().HandleLButtonDown(modifiers, View().DocToClient(page));
        f.view->scripts.clear();
    }
    Point Client(Point page) { return View().DocToClient(page); }
    LoopStep Move(Point page, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return {LoopStep::kMove, Client(page), m};
    }
    LoopStep Release(Point page) { return {LoopStep::kRelease, Client(page)}; }

    ToolFrame frame;
    LayoutFixture f;
    TestBox* front = nullptr;
    TestBox* back = nullptr;
};

TEST_F(InteractionTest, ClickCtrlClickAndTabFollowTheSelectionRule) {
    Press(Point(30, 30), {Release(Point(30, 30))});
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_TRUE(front->IsSelected());

    Press(Point(120, 50), {}, Qt::ControlModifier);
    EXPECT_EQ(View().GetFocusIndex(), 0);
    ASSERT_EQ(View().GetSelectionList().GetSize(), 2);
    EXPECT_EQ(View().GetSelectionList()[1], back);

    // Ctrl+click on the focused member removes it; the rest collapses to one object.
    Press(Point(30, 30), {}, Qt::ControlModifier);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_FALSE(front->IsSelected());

    // Tab walks from the back-most object toward the front and wraps.
    View().DeselectAll(false);
    EXPECT_TRUE(View().OnKeyAction(Qt::Key_Tab, 1, Qt::NoModifier));
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_TRUE(View().OnKeyAction(Qt::Key_Tab, 1, Qt::NoModifier));
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_TRUE(View().OnKeyAction(Qt::Key_Backtab, 1, Qt::ShiftModifier));
    EXPECT_EQ(View().GetFocusIndex(), 1);
}

TEST_F(InteractionTest, RubberBandCatchesByCornersAndFocusesTheFrontMost) {
    Press(Point(5, 5), {Move(Point(200, 100)), Release(Point(200, 100))});
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_EQ(View().GetSelectionList().GetSize(), 2);

    View().DeselectAll(false);
    // A band across the front box with no corner inside it and none of its own inside.
    Press(Point(10, 35), {Move(Point(80, 45)), Release(Point(80, 45))});
    EXPECT_EQ(View().GetFocusIndex(), -1);

    // One caught object is the single focused object.
    Press(Point(90, 25), {Move(Point(110, 40)), Release(Point(110, 40))});
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
}

TEST_F(InteractionTest, DraggingAnObjectIsOneUndoStepAndACancelLeavesNone) {
    Press(Point(30, 30), {Move(Point(45, 40)), Release(Point(45, 40))});
    EXPECT_EQ(front->GetBoundRect(false), Rect(35, 30, 75, 70));
    EXPECT_TRUE(View().CanUndo());

    View().ClearUndoHistory();
    const Rect before = back->GetBoundRect(false);
    Press(Point(120, 50), {Move(Point(150, 80)), {LoopStep::kCancel, {}}});
    EXPECT_EQ(back->GetBoundRect(false), before);
    EXPECT_FALSE(View().CanUndo());
}

TEST_F(InteractionTest, MovingWithTheGridOnLandsOnGridLinesAndKeepsTheSize) {
    View().SetGridOn(true);
    f.host.gridWidth = f.host.gridHeight = 10;
    Press(Point(30, 30), {Move(Point(44, 47)), Release(Point(44, 47))});
    const Rect r = front->GetBoundRect(false);
    EXPECT_EQ(r.left % 10, 0);
    EXPECT_EQ(r.top % 10, 0);
    EXPECT_EQ(r.GetSize(), platform::Size(40, 40));
}

TEST_F(InteractionTest, ResizeOfAJustPickedObjectByItsRightEdgeIsRecorded) {
    // The press picks the object and drags its right-edge handle: left and top stay.
    front->Select(true);
    View().SetFocusIndex(-1);
    Press(Point(61, 40), {Move(Point(90, 40), Qt::AltModifier), Release(Point(90, 40))});
    const Rect r = front->GetBoundRect(false);
    EXPECT_EQ(r.TopLeft(), Point(20, 20));
    EXPECT_GT(r.Width(), 40);
    EXPECT_TRUE(View().CanUndo());
}

TEST_F(InteractionTest, UndoKeepsElevenStepsMergesNudgesAndRedoIsClearedByAnEdit) {
    View().OnKeyAction(Qt::Key_Tab, 1, Qt::NoModifier); // focus the back box
    for (int i = 0; i < 5; ++i) {
        View().OnKeyAction(Qt::Key_Right, 1, Qt::NoModifier);
    }
    EXPECT_EQ(back->GetBoundRect(false).left, 105);
    EXPECT_EQ(View().GetUndoDepth(), 0); // five nudges, one record
    View().OnEditUndo();
    EXPECT_EQ(View().GetFocusedObject()->GetBoundRect(false).left, 100);
    EXPECT_TRUE(View().CanRedo());
    View().OnEditRedo();
    EXPECT_EQ(View().GetFocusedObject()->GetBoundRect(false).left, 105);

    View().ClearUndoHistory();
    for (int i = 0; i < 12; ++i) {
        View().RecordUndo(i % 2 ? clsUndoSnapshot::kZOrder : clsUndoSnapshot::kAligning);
    }
    int undone = 0;
    while (View().CanUndo()) {
        View().OnEditUndo();
        ++undone;
    }
    EXPECT_EQ(undone, 11);
    EXPECT_TRUE(View().CanRedo());
    View().RecordUndo(clsUndoSnapshot::kDelete);
    EXPECT_FALSE(View().CanRedo());
}

TEST_F(InteractionTest, ClearingTheHistoryForgetsRegroupMemoryEvenWhileRecordingIsOff) {
    View().RecordUndo(clsUndoSnapshot::kAligning);
    View().GetRegroupList().Add(front);
    View().SetPendingGroup(std::make_unique<clsGroupInfo>());
    View().SetUndoEnabled(false);
    View().ClearUndoHistory();
    View().SetUndoEnabled(true);
    EXPECT_FALSE(View().CanUndo());
    EXPECT_TRUE(View().GetRegroupList().IsEmpty());
    EXPECT_FALSE(View().HasPendingGroup());
}

TEST_F(InteractionTest, ArrowKeysStepByPixelOrGridAndStopAtTheWorkArea) {
    View().OnKeyAction(Qt::Key_Tab, 1, Qt::NoModifier);
    View().OnKeyAction(Qt::Key_Down, 3, Qt::NoModifier);
    EXPECT_EQ(back->GetBoundRect(false).top, 33);
    View().SetGridOn(true);
    View().OnKeyAction(Qt::Key_Left, 1, Qt::NoModifier);
    EXPECT_EQ(back->GetBoundRect(false).left, 92);
    // Beyond the work area's right edge a further Right is refused, Left is accepted.
    back->SetRect(Rect(1580, 30, 1620, 70));
    EXPECT_FALSE(View().OnKeyAction(Qt::Key_Right, 1, Qt::NoModifier));
    EXPECT_EQ(back->GetBoundRect(false).left, 1580);
    View().OnKeyAction(Qt::Key_Left, 1, Qt::NoModifier);
    EXPECT_EQ(back->GetBoundRect(false).left, 1572);
}

TEST_F(InteractionTest, ScalingAFlatFrameKeepsTheOtherAxis) {
    clsObjArray objects;
    objects.Add(front);
    objects.Add(back);
    // The frame has no height; the widths still scale by two.
    View().ScaleSelection(objects, Rect(20, 20, 140, 20), Rect(20, 20, 260, 20), false);
    EXPECT_EQ(front->GetBoundRect(false), Rect(20, 20, 100, 60));
    EXPECT_EQ(back->GetBoundRect(false), Rect(180, 30, 260, 70));
}

TEST_F(InteractionTest, ToolClickInsertsTheDefaultSizeCentredAndNamed) {
    frame.tool = kBoxTool;
    Press(Point(3, 3), {Release(Point(3, 3))});
    ASSERT_EQ(f.Objects().GetSize(), 3);
    clsLumenObj* added = f.Objects()[0];
    EXPECT_EQ(added->GetBoundRect(false), Rect(0, 0, 100, 100));
    EXPECT_EQ(added->GetName(), "Object1");
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_EQ(frame.tool, clsLumenView::kToolSelect); // back to Select
    frame.tool = kBoxTool;
    Press(Point(150, 150), {Move(Point(170, 190)), Release(Point(170, 190))});
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), Rect(150, 150, 170, 190));
    EXPECT_EQ(f.Objects()[0]->GetName(), "Object2");
    View().OnEditUndo();
    EXPECT_EQ(f.Objects().GetSize(), 3);
}

TEST_F(InteractionTest, AddObjectWithoutAPageTakesNoUndoStep) {
    f.host.activeDocument = nullptr;
    auto box = std::make_unique<TestBox>();
    Rect r(0, 0, 50, 50);
    box->InitNew(nullptr, &r, false);
    EXPECT_FALSE(View().AddObject(std::move(box), true));
    EXPECT_FALSE(View().CanUndo());
    f.host.activeDocument = &f.animation;
}

TEST_F(InteractionTest, NothingHappensWhileThePreviewPlays) {
    f.animation.playState = AnimationDocument::kPlaying;
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QTest::keyClick(&View(), Qt::Key_Tab);
    EXPECT_EQ(View().GetFocusIndex(), -1);
    f.animation.playState = 0;
}

TEST_F(InteractionTest, TheRealLoopMovesWithQueuedMouseEventsAndEscCancels) {
    QWidget* viewport = View().viewport();
    const Rect before = front->GetBoundRect(false);
    QTimer::singleShot(0, [viewport] {
        QTest::mouseMove(viewport, QPoint(50, 45));
        QTest::keyClick(viewport, Qt::Key_Escape);
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(front->GetBoundRect(false), before);
    EXPECT_FALSE(View().CanUndo());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(30, 30));

    QTimer::singleShot(0, [viewport] {
        QTest::mouseMove(viewport, QPoint(40, 35));
        QTest::mouseMove(viewport, QPoint(50, 45));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(50, 45));
    });
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(front->GetBoundRect(false), Rect(40, 35, 80, 75));
    EXPECT_TRUE(View().CanUndo());
}

TEST_F(InteractionTest, PromptsFollowTheSelection) {
    View().ShowSelectionPrompt();
    EXPECT_EQ(f.host.statusTexts.last(),
              "Click or select a region to select objects. Change frame properties in Property "
              "Sheet too.");
    frame.tool = kBoxTool;
    View().OnSetCursor(Point(5, 5));
    EXPECT_EQ(View().GetCursorId(), clsLumenView::kCursorCross);
    frame.tool = clsLumenView::kToolSelect;
    View().OnSetCursor(Point(5, 5));
    EXPECT_EQ(View().GetCursorId(), clsLumenView::kCursorOpenHand);
}

TEST_F(InteractionTest, AnchorMarkStaysShownAcrossRepaints) {
    front->m_anchors.SetDefaultAnchors(0x1);
    front->SetView(&View());
    View().OnCommand(clsLumenView::kSnapPoints);
    const Point corner = Client(Point(20, 20));
    View().TrackAnchorHover(corner.x + 1, corner.y + 1);
    ASSERT_TRUE(View().IsAnchorMarkShown());
    View().viewport()->repaint();
    View().viewport()->repaint();
    EXPECT_TRUE(View().IsAnchorMarkShown());
    View().TrackAnchorHover(150, 120);
    EXPECT_FALSE(View().IsAnchorMarkShown());
}

} // namespace
