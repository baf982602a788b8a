// Lines attached to objects that move together keep their ends on the anchors.

#include "LayoutDoubles.h"

#include "layout/EditStep.h"
#include "objects/LineObj.h"
#include "objects/UndoSnapshot.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

// Every test starts with a box and a line whose lower right end lies exactly on the box's left
// anchor at (100, 125). The box is added first and the line second, so they sit at indexes 0 and 1
// of the page, which the undo test relies on.
class LineLinksTest : public ::testing::Test {
protected:
    LineLinksTest() {
        // With the grid on, moves and drops could be rounded to grid points, and the exact
        // coordinates expected below would not hold.
        f.view->SetGridOn(false);
        box = f.AddBox(Rect(100, 100, 200, 150), RGB(255, 0, 0), "Box");
        box->m_anchors.SetDefaultAnchors(0xF0); // side middles; id 3 the left (100, 125)
        auto made = std::make_unique<clsLineObj>();
        const Rect rect(20, 60, 100, 125);
        made->InitNew(f.view.get(), &rect, true);
        made->m_name = QStringLiteral("Line");
        // The plain pointer is taken before the line is handed over, because the page owns the
        // object from the next line on.
        line = made.get();
        f.Objects().Add(std::move(made));
    }

    // The line's two end points, the attached one first.
    std::pair<Point, Point> Ends() {
        clsLineEndLink& link = line->m_link;
        Point first;
        Point second;
        int firstPosition = 0;
        int secondPosition = 0;
        link.GetEndPoints(&first, &second, link.m_swap, &firstPosition, &secondPosition);
        // Either slot of the link can hold the end attached to the box, so the pair is turned
        // round when slot 0 is not that one. If neither end is attached, the second point comes
        // first.
        return link.m_ends[0].target == QStringLiteral("Box") ? std::pair{first, second}
                                                              : std::pair{second, first};
    }
    Point LeftAnchor() {
        Point p;
        int id = 3;
        box->m_anchors.GetAnchorPoint(&p, &id, nullptr, false);
        return p;
    }

    LayoutFixture f;
    TestBox* box = nullptr;
    clsLineObj* line = nullptr;
};

} // namespace

TEST_F(LineLinksTest, MovingAnObjectWithItsLineKeepsTheEndOnTheAnchorInEitherOrder) {
    for (bool boxFirst : {true, false}) {
        SCOPED_TRACE(boxFirst ? "box first" : "line first");
        // The second pass starts where the first left both objects, with the anchor at (110, 130),
        // so the results are compared with positions read here and not with fixed ones.
        line->m_link.ReSnap(false);
        const auto [attached, free] = Ends();
        ASSERT_EQ(attached, LeftAnchor());
        clsObjArray& selection = f.view->GetSelectionList();
        selection.RemoveAll();
        // Only the order of the selection differs between the passes. If the box pulled the
        // attached end along and the line's own move then shifted it again, the end would land 20
        // and 10 away instead of 10 and 5.
        selection.Add(boxFirst ? static_cast<clsLumenObj*>(box) : line);
        selection.Add(boxFirst ? static_cast<clsLumenObj*>(line) : box);
        f.view->MoveSelectionBy(10, 5, false);
        const auto [attachedAfter, freeAfter] = Ends();
        EXPECT_EQ(attachedAfter, LeftAnchor());
        EXPECT_EQ(attachedAfter, attached + Point(10, 5));
        EXPECT_EQ(freeAfter, free + Point(10, 5));
    }
}

TEST_F(LineLinksTest, AnEndAttachedAfterTheLineTurnedOverStaysWithItsObject) {
    // A line without arrowheads from (40, 40) to (90, 90); its top-left end is dragged past
    // the other one onto the box's left anchor, turning the line over.
    const Rect rect(40, 40, 90, 90);
    line->SetRect(rect);
    line->Update(true, 0);
    ASSERT_EQ(line->m_arrowhead, clsBaseLineObj::kArrowNone);
    f.view->SetFocusIndex(f.Objects().Find(line));
    line->Select(true);
    const Point anchor = LeftAnchor();
    // The move and the release are queued before the button goes down, because the press handler
    // runs the whole drag from this script before it returns.
    f.view->scripts.push_back({{LoopStep::kMove, f.view->DocToClient(anchor)},
                               {LoopStep::kRelease, f.view->DocToClient(anchor)}});
    f.view->HandleLButtonDown(Qt::NoModifier, f.view->DocToClient(Point(40, 40)));
    f.view->scripts.clear();
    ASSERT_EQ(Ends(), std::pair(anchor, Point(90, 90)));

    // The attached end follows the box every time it moves; the free end stays.
    for (int move = 0; move < 3; ++move) {
        // The anchor goes from (100, 125) to (110, 130), (120, 135) and (130, 140). Repeating the
        // move catches an end that is right once but changes places with the free one at a later
        // update.
        SCOPED_TRACE(move);
        Rect r = box->GetBoundRect(false);
        r.OffsetRect(10, 5);
        box->SetRect(r);
        box->Update(true, 0);
        EXPECT_EQ(Ends(), std::pair(LeftAnchor(), Point(90, 90)));
    }
}

TEST_F(LineLinksTest, UndoPutsAFreeLineBackAsItWasEvenWithAnEndNearAnAnchor) {
    // The free end lies 7 pixels from the box's left anchor, inside its snapping square.
    const Rect near(20, 60, 100, 118);
    line->SetRect(near);
    ASSERT_FALSE(line->m_link.IsStartAttached() || line->m_link.IsEndAttached());
    // Nothing changes between the two recorded steps, so undoing both has to give back the very
    // same free line.
    clsEditStep(*f.view, clsUndoSnapshot::kProperty).Commit();
    clsEditStep(*f.view, clsUndoSnapshot::kZOrder).Commit();
    f.view->OnEditUndo();
    f.view->OnEditUndo();
    // The line is looked up by its index again after undo and after redo, so the test does not
    // depend on the old object still being the one on the page.
    clsLineObj* restored = dynamic_cast<clsLineObj*>(f.Objects()[1]);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetBoundRect(false), near);
    EXPECT_FALSE(restored->m_link.IsStartAttached() || restored->m_link.IsEndAttached());
    f.view->OnEditRedo();
    restored = dynamic_cast<clsLineObj*>(f.Objects()[1]);
    EXPECT_EQ(restored->GetBoundRect(false), near);
    EXPECT_FALSE(restored->m_link.IsStartAttached() || restored->m_link.IsEndAttached());
}
