// Free-hand strokes: the points captured while the mouse is down become a brush or pen
// object, closed when the stroke ends near its start and thinned to its turns.

#include "LayoutDoubles.h"

#include "layout/LumenFrame.h"
#include "objects/DrawingTools.h"
#include "objects/PolyLineObj.h"
#include "support/PaintRecorder.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

TEST(SimplifyStroke, KeepsTheEndsAndTheTurnsOnly) {
    struct Case {
        const char* name;
        std::vector<Point> in;
        std::vector<Point> out;
    } cases[] = {
        {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
        {"a nearly straight run", {{0, 0}, {20, 0}, {40, 1}, {60, 1}}, {{0, 0}, {60, 1}}},
        {"a right angle", {{0, 0}, {20, 0}, {20, 20}}, {{0, 0}, {20, 0}, {20, 20}}},
        {"a point beside its neighbour", {{0, 0}, {20, 0}, {20, 0}, {20, 20}}, {{0, 0}, {20, 20}}},
        {"a turn of 4 degrees", {{0, 0}, {100, 0}, {200, 7}}, {{0, 0}, {200, 7}}},
        {"a turn of 6 degrees", {{0, 0}, {100, 0}, {200, 11}}, {{0, 0}, {100, 0}, {200, 11}}},
    };
    // The 5.0 is the smallest turn, in degrees, that keeps a point. A rise of 7 over 100 is about
    // 4.0 degrees, so the middle point goes; 11 over 100 is about 6.3 degrees, so it stays. In the
    // nearly straight run both bends are about 2.9 degrees and only the ends are left. A doubled
    // corner point loses both of its copies, and the corner with them.
    for (const Case& c : cases) {
        EXPECT_EQ(SimplifyStroke(c.in, 5.0, 1.0), c.out) << c.name;
    }
}

class FreeHandTest : public ViewInFrameTest<clsLumenFrame> {
protected:
    FreeHandTest() : ViewInFrameTest(QSize(400, 300), QSize(300, 200)) {
        f.RegisterTools();
        frame.RegisterLayoutView(f.view.get());
        // The brush is the tool each test starts with; a test that wants the polyline tool selects
        // it on the frame itself.
        frame.OnSelectTool(kToolBrush);
    }
    // Runs a stroke through the client points; the last one ends it as given.
    bool Stroke(std::vector<Point> points, LoopStep::Kind end = LoopStep::kRelease) {
        // For n points this makes n - 1 moves and one ending step, so a single point is a press
        // and release without a move. The list must not be empty, since back() needs an element.
        // The script is queued before TrackFreehand, which takes its steps from there.
        std::vector<LoopStep> steps;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            steps.push_back({LoopStep::kMove, points[i]});
        }
        steps.push_back({end, points.back()});
        f.view->scripts.push_back(std::move(steps));
        return f.view->TrackFreehand();
    }
    clsPolyLineObj* Made() {
        // Null stands for an empty page as well as for a first object of another class. Only the
        // first object is looked at, so a test that draws twice clears the page in between if it
        // wants the new stroke.
        return f.Objects().IsEmpty() ? nullptr : dynamic_cast<clsPolyLineObj*>(f.Objects()[0]);
    }
    std::vector<Point> Vertices(const clsPolyLineObj& stroke) {
        std::vector<Point> out;
        for (int i = 0; i < stroke.GetVertexCount(); ++i) {
            out.push_back(stroke.GetVertex(i));
        }
        return out;
    }
};

TEST_F(FreeHandTest, AStrokeBecomesAnObjectOfTheToolInPageCoordinates) {
    for (int zoom : {100, 200}) {
        // The selection is emptied before the objects are deleted, so that it does not refer to
        // objects that are gone.
        f.view->ClearSelection();
        f.Objects().DeleteAll();
        f.view->SetZoom(zoom);
        f.view->ScrollToPosition(Point());
        const unsigned tool = zoom == 100 ? kToolBrush : kToolPolyline;
        frame.OnSelectTool(tool);
        ASSERT_TRUE(Stroke({{20, 20}, {60, 20}, {100, 20}, {100, 60}}));
        clsPolyLineObj* stroke = Made();
        ASSERT_NE(stroke, nullptr) << zoom;
        EXPECT_EQ(QByteArray(stroke->GetRuntimeClass().name),
                  QByteArray(tool == kToolBrush ? "clsBrushObj" : "clsPolyLineObj"));
        // At 200 per cent two client pixels make one page pixel, so the corner at 100,20 is stored
        // as 50,10 and the end at 100,60 as 50,30. The point at 60,20 lies on the straight run and
        // is thinned out at both zooms.
        const int k = zoom / 100;
        EXPECT_EQ(Vertices(*stroke),
                  (std::vector<Point>{{20 / k, 20 / k}, {100 / k, 20 / k}, {100 / k, 60 / k}}))
            << zoom;
        // The captured points belong to one stroke only; left behind, they would run into the next
        // one.
        EXPECT_TRUE(f.view->GetCapturedPoints().empty());
    }
}

TEST_F(FreeHandTest, AStrokeEndingNearItsStartIsClosed) {
    struct Case {
        int gap;
        bool closed;
    } cases[] = {{8, true}, {10, true}, {12, false}};
    // The stroke goes round a square and ends straight below its start, so the gap is the whole
    // distance between the two ends. A gap of 10 still closes the line and 12 no longer does.
    for (const Case& c : cases) {
        f.view->ClearSelection();
        f.Objects().DeleteAll();
        ASSERT_TRUE(Stroke({{20, 20}, {120, 20}, {120, 120}, {20, 120}, {20, 20 + c.gap}}));
        ASSERT_NE(Made(), nullptr);
        EXPECT_EQ(Made()->IsClosed(), c.closed) << c.gap;
    }
}

TEST_F(FreeHandTest, PointsOffThePageAreaRunAlongItsEdge) {
    ASSERT_TRUE(Stroke({{20, 20}, {500, 20}, {500, 150}}));
    ASSERT_NE(Made(), nullptr);
    // The last column inside the viewport is its width less one. Each coordinate is limited on its
    // own: x = 500 becomes that column while y = 150 stays as it is, which makes the line run down
    // the edge.
    const int right = f.view->viewport()->width() - 1;
    EXPECT_EQ(Vertices(*Made()), (std::vector<Point>{{20, 20}, {right, 20}, {right, 150}}));
}

TEST_F(FreeHandTest, EachMoveRepaintsTheNewSegmentOnly) {
    QWidget* viewport = f.view->viewport();
    // Paints still pending from the set-up are worked off before the recorder starts to listen.
    QApplication::processEvents();
    testsupport::PaintRecorder recorder(viewport);
    const std::vector<Point> points = {{20, 20}, {40, 24}, {60, 40}, {62, 80}, {120, 90}};
    size_t moves = 0;
    f.view->afterMove = [&] {
        ++moves;
        // Emptying the list and then running the events leaves just the paints that belong to this
        // move.
        recorder.painted.clear();
        QApplication::processEvents();
        // The first move has only one point and so no segment to look at. From the second on, the
        // segment runs from points[moves - 2] to points[moves - 1].
        if (moves < 2) {
            return;
        }
        ASSERT_EQ(recorder.painted.size(), 1u) << moves;
        const QRect area = recorder.painted.front();
        EXPECT_TRUE(area.contains(points[moves - 2].ToQPoint())) << moves;
        EXPECT_TRUE(area.contains(points[moves - 1].ToQPoint())) << moves;
        // Holding both ends is not enough, as a repaint of the whole viewport would do that too;
        // the area must also stay under a quarter of the viewport.
        EXPECT_LT(area.width() * area.height(), viewport->width() * viewport->height() / 4)
            << moves;
    };
    ASSERT_TRUE(Stroke(points));
    // The callback refers to local variables of this test, while the view belongs to the fixture
    // and outlives them.
    f.view->afterMove = nullptr;
    // The last of the five points is the release, which leaves four moves.
    EXPECT_EQ(moves, points.size() - 1);
    ASSERT_NE(Made(), nullptr);
}

TEST_F(FreeHandTest, TheStrokeIsDrawnWithTheObjectsPenStyle) {
    // The longest run of inked pixels along a straight stroke, 2 pixels wide: a solid line
    // is one run, dashes are 4 widths long and dots 1 (with their caps).
    f.env.options.ObjBrushWidth = 2;
    // At a width of 2 a dash is 8 pixels long and a dot 2, and the limits leave room for caps and
    // smoothing. The scan covers 170 columns, so a solid line has to fill at least 150 of them.
    struct Case {
        int penStyle;
        int shortest;
        int longest;
    } const cases[] = {{0, 150, 400}, {1, 7, 12}, {2, 1, 5}};
    for (const Case& c : cases) {
        f.env.options.ObjPenStyle = c.penStyle;
        // The picture taken before the stroke is compared with the one during it, so that what the
        // page already shows there does not count as ink.
        const QImage before = f.view->viewport()->grab().toImage();
        QImage during;
        f.view->afterMove = [&] {
            QApplication::processEvents();
            during = f.view->viewport()->grab().toImage();
        };
        std::vector<Point> points;
        // The last of the eleven points only ends the stroke. The final picture taken after a move
        // therefore shows the line up to x = 200, and the scan from 30 to 199 stays within it.
        for (int x = 20; x <= 220; x += 20) {
            points.push_back({x, 40});
        }
        ASSERT_TRUE(Stroke(points));
        f.view->afterMove = nullptr;
        ASSERT_FALSE(during.isNull());
        int longest = 0;
        int run = 0;
        for (int x = 30; x < 200; ++x) {
            bool inked = false;
            // A column counts as inked when any of the five rows around y = 40 has changed by more
            // than 100 grey levels, so the line need not sit on one exact row.
            for (int y = 38; y <= 42; ++y) {
                // Covered by more than about half (the anti-aliased edges are not).
                inked =
                    inked || std::abs(qGray(during.pixel(x, y)) - qGray(before.pixel(x, y))) > 100;
            }
            run = inked ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        EXPECT_GE(longest, c.shortest) << "pen style " << c.penStyle;
        EXPECT_LE(longest, c.longest) << "pen style " << c.penStyle;
        f.view->ClearSelection();
        f.Objects().DeleteAll();
        f.view->viewport()->repaint();
    }
}

TEST_F(FreeHandTest, StrokesWithoutExtentOrCancelledMakeNothing) {
    // The return value tells whether the stroke was finished or cancelled, not whether it made an
    // object: a click returns true and still leaves the page empty.
    EXPECT_TRUE(Stroke({{40, 40}})) << "a click";
    EXPECT_TRUE(Stroke({{40, 40}, {40, 40}, {40, 40}})) << "points all at one place";
    EXPECT_FALSE(Stroke({{40, 40}, {80, 80}, {90, 90}}, LoopStep::kCancel)) << "Esc";
    EXPECT_TRUE(f.Objects().IsEmpty());
    EXPECT_FALSE(f.view->GetFreehandMode());
}

TEST_F(FreeHandTest, PointEditModeFollowsTheOptionOnlyWhenTheButtonEndsTheStroke) {
    // With the option at 1 a stroke ended by releasing the button turns point edit mode on. The
    // stroke ended by the right button makes its object all the same but leaves the mode off.
    f.env.options.NoAutoOutline = 1;
    ASSERT_TRUE(Stroke({{20, 20}, {80, 20}, {80, 90}}, LoopStep::kRightButton));
    EXPECT_NE(Made(), nullptr);
    EXPECT_FALSE(f.view->IsPointEditMode());
    ASSERT_TRUE(Stroke({{20, 120}, {80, 120}, {80, 190}}));
    EXPECT_TRUE(f.view->IsPointEditMode());
}

TEST_F(FreeHandTest, FreehandModeDrawsWithTheCurrentToolThroughAPress) {
    frame.OnSelectTool(kToolPolyline);
    platform::CommandUpdate update;
    update.id = clsFreeHandView::kFreehand;
    ASSERT_TRUE(f.view->OnCommand(clsFreeHandView::kFreehand));
    ASSERT_TRUE(f.view->OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);
    EXPECT_EQ(update.check, 1);
    // The script has to be queued before the press, because the press runs the whole stroke before
    // it returns.
    f.view->scripts.push_back({{LoopStep::kMove, {30, 30}}, {LoopStep::kRelease, {90, 70}}});
    QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_NE(Made(), nullptr);
    EXPECT_EQ(QByteArray(Made()->GetRuntimeClass().name), QByteArray("clsPolyLineObj"));
    EXPECT_FALSE(f.view->GetFreehandMode()); // one stroke only
    // While the preview plays the view is not editable: the press draws nothing.
    f.animation.playState = 2;
    f.view->scripts.push_back({{LoopStep::kMove, {30, 130}}, {LoopStep::kRelease, {90, 170}}});
    QTest::mousePress(f.view->viewport(), Qt::LeftButton, {}, QPoint(30, 130));
    EXPECT_EQ(f.Objects().GetSize(), 1);
    // Drops whatever the refused press did not take from the queue.
    f.view->scripts.clear();
}

} // namespace
