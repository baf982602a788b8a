#include "LayoutDoubles.h"

#include "layout/RectTrackLoop.h"
#include "objects/ObjRotTracker.h"
#include "objects/PolyLineObj.h"

#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

class TrackerTest : public ::testing::Test {
protected:
    TrackerTest() {
        box = f.AddBox(Rect(40, 40, 100, 80), RGB(255, 0, 0), "Box");
        box->Select(true);
        tracker = box->GetTracker();
    }
    LayoutFixture f;
    TestBox* box = nullptr;
    clsObjRotTracker* tracker = nullptr;
};

TEST_F(TrackerTest, HandlesSitAroundTheRectangleAtEveryZoom) {
    // At 100 per cent the 9 by 9 squares overlap the corners by 2 pixels.
    EXPECT_EQ(tracker->GetHandleRect(0, true), Rect(33, 33, 42, 42));
    EXPECT_EQ(tracker->GetHandleRect(2, true), Rect(98, 78, 107, 87));
    EXPECT_EQ(tracker->GetDrawHandleMask(), 0xFFu);
    // At 200 per cent the same squares lie fully outside the zoomed rectangle.
    f.view->SetZoom(200);
    EXPECT_EQ(tracker->GetHandleRect(0, true), Rect(71, 71, 80, 80));
    EXPECT_EQ(tracker->GetHandleRect(2, true), Rect(200, 160, 209, 169));
    EXPECT_EQ(tracker->GetHandleRect(5, true), Rect(200, 116, 209, 125));
    // At 50 per cent only the corners are drawn, yet the edge handles still answer.
    f.view->SetZoom(50);
    EXPECT_EQ(tracker->GetDrawHandleMask(), 0x0Fu);
    const Rect right = tracker->GetHandleRect(5, true);
    EXPECT_EQ(tracker->HitTest(Point(right.left * 2 + 1, right.top * 2 + 1)), 5);
}

TEST_F(TrackerTest, HitTestingFollowsZoomScrollAndCanvasOrigin) {
    struct Case {
        int zoom;
        Point canvas;
    } cases[] = {{100, {0, 0}}, {200, {0, 0}}, {300, {12, 7}}, {75, {5, 5}}};
    for (const Case& c : cases) {
        f.view->SetZoom(c.zoom);
        f.view->canvasOrigin = c.canvas;
        EXPECT_EQ(tracker->HitTest(Point(70, 60)), 8) << c.zoom;
        EXPECT_EQ(tracker->HitTest(Point(300, 300)), -1) << c.zoom;
    }
    // The squares move with the canvas origin: the page corner still hits its handle.
    f.view->SetZoom(100);
    f.view->canvasOrigin = Point(12, 7);
    EXPECT_EQ(tracker->HitTest(Point(101, 81)), 2);
    EXPECT_EQ(tracker->GetHandleRect(2, true), Rect(110, 85, 119, 94));
}

TEST_F(TrackerTest, SelectedObjectShowsItsHandlesInTheView) {
    f.view->viewport()->update();
    const QImage image = f.view->viewport()->grab().toImage();
    // The handle fill (0xFF0000 as COLORREF is blue) inside the top-left square.
    EXPECT_EQ(image.pixel(37, 37), 0xFF0000FFu);
    // Not inside the box itself.
    EXPECT_EQ(image.pixel(70, 60), 0xFFFF0000u);
}

TEST(ConstrainLineEnd, EverySectorKeepsTheLargerDelta) {
    struct Case {
        Point moving;
        Point expected;
    } cases[] = {
        {{100, 3}, {100, 0}},    // right
        {{100, 70}, {100, 100}}, // down-right, x larger
        {{70, 100}, {100, 100}}, // down-right, y larger
        {{3, 100}, {0, 100}},    // down
        {{-70, 100}, {-100, 100}},   {{-100, 70}, {-100, 100}}, {{-100, -70}, {-100, -100}},
        {{-70, -100}, {-100, -100}}, {{70, -100}, {100, -100}}, // up-right, y larger (kept y)
        {{100, -70}, {100, -100}},                              // up-right, x larger (kept x)
        {{-100, 3}, {-100, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConstrainLineEnd(0, 0, c.moving.x, c.moving.y), c.expected)
            << c.moving.x << "," << c.moving.y;
    }
}

TEST_F(TrackerTest, OutlineOfAnObjectWithoutWidthHasNoScaleOnThatAxis) {
    box->BuildOutline();
    tracker->m_rectLast = Rect(50, 40, 50, 80); // a start without width
    tracker->m_rectBounds = tracker->m_rectLast;
    const std::vector<Point> outline = tracker->SelectionOutline(Rect(60, 40, 90, 100));
    ASSERT_FALSE(outline.empty());
    for (const Point& p : outline) {
        EXPECT_GT(p.x, -100000);
        EXPECT_LT(p.x, 100000);
    }
}

TEST_F(TrackerTest, AspectRuleSkipsAStartingRectangleWithoutWidth) {
    tracker->m_rectLast = Rect(40, 40, 40, 80);
    Rect r(40, 40, 90, 100);
    AdjustTrackedRect(*tracker, *f.view, 2, &r, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(r, Rect(40, 40, 90, 100));
}

TEST_F(TrackerTest, ShiftKeepsTheStartingAspectRatioAndAltSkipsTheGrid) {
    f.view->OnCommand(cmd::kGrid); // the fixture host starts with the grid on
    f.view->OnCommand(cmd::kGrid);
    ASSERT_TRUE(f.view->IsGridOn());
    tracker->m_rectLast = Rect(40, 40, 100, 80); // 3:2
    Rect r(40, 40, 130, 95);
    AdjustTrackedRect(*tracker, *f.view, 2, &r, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(r, Rect(40, 40, 130, 100));
    Rect snapped(43, 43, 103, 83);
    AdjustTrackedRect(*tracker, *f.view, 8, &snapped, Qt::NoModifier);
    EXPECT_EQ(snapped.TopLeft(), Point(40, 40));
    EXPECT_EQ(snapped.GetSize(), platform::Size(60, 40));
}

TEST_F(TrackerTest, AClickAboveOneHundredPerCentMovesNothingOnTheGrid) {
    // The box off the grid; the pointer pressed on its middle at 300 per cent, two screen
    // pixels into the page pixel, from which the drag starts at that pixel's corner.
    ASSERT_TRUE(f.view->IsGridOn());
    box->SetRect(Rect(43, 43, 103, 83));
    f.view->SetZoom(300);
    const Point pointer = f.view->DocToClient(Point(70, 60)) + Point(2, 2);
    const Point start = f.view->DocToClient(f.view->ClientToDoc(pointer));
    ASSERT_NE(start, pointer);
    // The window system reports a move to where the pointer already is, then the release.
    f.view->scripts = {{{LoopStep::kMove, pointer}, {LoopStep::kRelease, pointer}}};
    EXPECT_FALSE(TrackRect(*tracker, *f.view, start, false));
    EXPECT_EQ(box->GetBoundRect(false), Rect(43, 43, 103, 83));
    // A move into the next page pixel drags the box there, (44, 43), which the grid of 8
    // takes to (48, 40).
    const Point next = pointer + Point(3, 0);
    f.view->scripts = {{{LoopStep::kMove, next}, {LoopStep::kRelease, next}}};
    ASSERT_TRUE(TrackRect(*tracker, *f.view, start, false));
    EXPECT_EQ(tracker->m_rect.TopLeft(), Point(48, 40));
}

TEST_F(TrackerTest, AutoscrollActsByDistanceFromTheEdge) {
    f.view->SetZoom(400);
    const int width = f.view->viewport()->width();
    const int height = f.view->viewport()->height();
    int dx = 0;
    int dy = 0;
    // 35 pixels inside: never.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(GetAutoScrollDirection(*f.view, Point(width - 35, height / 2), &dx, &dy));
    }
    // Outside the right edge: on every call.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(GetAutoScrollDirection(*f.view, Point(width + 5, height / 2), &dx, &dy));
        EXPECT_EQ(dx, 1);
        EXPECT_EQ(dy, 0);
    }
    // 25 pixels inside: one call in three.
    int hits = 0;
    for (int i = 0; i < 9; ++i) {
        hits += GetAutoScrollDirection(*f.view, Point(width - 25, height / 2), &dx, &dy);
    }
    EXPECT_EQ(hits, 3);
    // At the end of the range it stops.
    f.view->ScrollToPosition(Point(1000000, 0));
    EXPECT_FALSE(GetAutoScrollDirection(*f.view, Point(width + 5, height / 2), &dx, &dy));
}

TEST_F(TrackerTest, AcceptedResizeOfAPolylineScalesItsPointsAtOnce) {
    f.view->SetGridOn(false);
    f.view->SetZoom(200);
    auto owned = std::make_unique<clsPolyLineObj>();
    clsPolyLineObj* polyline = owned.get();
    polyline->InitNew(f.view.get(), nullptr, true);
    polyline->SetVertices({{40, 40}, {100, 40}, {100, 80}});
    f.Objects().InsertAt(0, std::move(owned));
    box->Deselect(false);
    polyline->Select(true);
    const std::vector<Point> before = polyline->GetPoints();
    ASSERT_EQ(before, (std::vector<Point>{{-30, -20}, {30, -20}, {30, 20}}));
    // Dragging the bottom-right handle doubles the size; a cancelled drag changes nothing.
    const Point grip = f.view->DocToClient(Point(100, 80)) + Point(4, 4);
    const Point to = f.view->DocToClient(Point(160, 120)) + Point(4, 4);
    f.view->scripts = {{{LoopStep::kMove, to}, {LoopStep::kCancel, {}}}};
    EXPECT_FALSE(TrackRect(*polyline->GetTracker(), *f.view, grip, false));
    EXPECT_EQ(polyline->GetPoints(), before);
    f.view->scripts = {{{LoopStep::kMove, to}, {LoopStep::kRelease, to}}};
    ASSERT_TRUE(TrackRect(*polyline->GetTracker(), *f.view, grip, false));
    EXPECT_EQ(polyline->GetBoundRect(false), Rect(40, 40, 160, 120));
    EXPECT_EQ(polyline->GetPoints(), (std::vector<Point>{{-60, -40}, {60, -40}, {60, 40}}));
}

} // namespace
