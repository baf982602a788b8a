// Polylines, brush and pen strokes: defaults and properties by closure, joining lines,
// vertex editing, hit testing, fitting to the rectangle and drawing.

#include "DrawingFixture.h"

#include "objects/AnchorFmt.h"
#include "objects/BrushObj.h"
#include "objects/LineObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <optional>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

// Fixture for the polyline tests. Its helpers fix the look and the geometry of the objects, so
// that expected points and pixels can be written down as plain numbers.
class PolyLineObj : public DrawingTest {
protected:
    // The 10 by 10 rectangle is only a placeholder, since SetVertices supplies the real outline.
    // Colours and width are set by hand so that hit tests and pixel checks do not depend on
    // defaults: black line, no fill, width 1.
    template <typename T = clsPolyLineObj> T* Poly(const std::vector<Point>& points) {
        auto* poly = Add<T>(Rect(0, 0, 10, 10));
        poly->SetVertices(points);
        poly->m_lineColor = 0;
        poly->m_fillColor = platform::kColorNone;
        poly->m_lineWidth = 1;
        return poly;
    }

    // A line drawn from `from` to `to`: horizontal or vertical rectangles of width 1.
    clsLineObj* Segment(Point from, Point to) {
        const bool horizontal = from.y == to.y;
        // The rectangle holds no direction, so m_swap has to carry it. Segment({50, 0}, {0, 0})
        // and Segment({0, 0}, {50, 0}) both get Rect(0, 0, 50, 1) and differ only in m_swap, which
        // is false for the first and true for the second.
        const Rect r =
            horizontal ? Rect(std::min(from.x, to.x), from.y, std::max(from.x, to.x), from.y + 1)
                       : Rect(from.x, std::min(from.y, to.y), from.x + 1, std::max(from.y, to.y));
        auto* line = Add<clsLineObj>(r);
        line->m_link.m_cornerCode =
            horizontal ? clsLineEndLink::kHorizontal : clsLineEndLink::kVertical;
        // Unswapped the first point is the left (top) one and the line runs towards it.
        line->m_link.m_swap = horizontal ? from.x < to.x : from.y < to.y;
        return line;
    }

    // Lists the stored points, so a closed polyline shows its first point again at the end.
    std::vector<Point> Vertices(const clsPolyLineObj& poly) {
        std::vector<Point> points;
        for (int i = 0; i < poly.GetVertexCount(); ++i) {
            points.push_back(poly.GetVertex(i));
        }
        return points;
    }
};

// Five corners and a sixth point that repeats the first, which is what makes the polyline closed.
// It spans x from -10 to 60 and y from 0 to 40.
const std::vector<Point> kPentagon = {{0, 40}, {50, 40}, {60, 10}, {25, 0}, {-10, 10}, {0, 40}};

} // namespace

TEST_F(PolyLineObj, NewPolylineIsAClosedPentagonWithoutAnchors) {
    clsPolyLineObj poly;
    poly.InitNew(&view, nullptr, true);
    EXPECT_EQ(poly.GetBoundRect(false), Rect(50, 50, 100, 100));
    EXPECT_EQ(poly.GetVertexCount(), 6);
    EXPECT_TRUE(poly.IsClosed());
    EXPECT_EQ(poly.GetAnchorList(1)->GetCount(), 0);

    // The options are set before InitNew because that call, with true as its last argument, copies
    // them into the new object. Brush and pen each take their width from an option of their own.
    env.options.ObjBrushWidth = 15;
    env.options.ObjFrgndColor = platform::RGB(9, 8, 7);
    clsBrushObj brush;
    brush.InitNew(&view, nullptr, true);
    EXPECT_EQ(brush.m_lineWidth, 15);
    EXPECT_EQ(brush.m_lineColor, platform::RGB(9, 8, 7));
    env.options.ObjPenWidth = 2;
    clsPenObj pen;
    pen.InitNew(&view, nullptr, true);
    EXPECT_EQ(pen.m_lineWidth, 2);
}

TEST_F(PolyLineObj, PropertiesFollowClosure) {
    const QStringList closed = {"(Name)", "Left",   "Top",        "Fill Color",    "Line Color",
                                "Width",  "Height", "Line Width", "Drawing Style", "Line Style"};
    const QStringList open = {"(Name)",          "Left",           "Top",
                              "Line Color",      "Width",          "Height",
                              "Line Width",      "Drawing Style",  "Line Style",
                              "Arrowhead",       "Arrowhead Type", "Arrowhead Height",
                              "Arrowhead Length"};
    const std::vector<Point> path = {{0, 0}, {40, 0}, {40, 30}};
    EXPECT_EQ(PropertyNames(*Poly(kPentagon)), closed);
    EXPECT_EQ(PropertyNames(*Poly(path)), open);
    EXPECT_EQ(PropertyNames(*Poly<clsPenObj>(path)), open);
    // The first nine names are those before the arrowhead entries: an open brush stroke has no
    // fill colour, like other open polylines, but offers no arrowheads either.
    EXPECT_EQ(PropertyNames(*Poly<clsBrushObj>(path)), open.mid(0, 9));
    EXPECT_EQ(PropertyNames(*Poly<clsBrushObj>(kPentagon)), closed);
}

TEST_F(PolyLineObj, JoiningLinesMakesTheChainOfTheirMeetingEnds) {
    // The third line is drawn backwards and is turned round.
    clsObjArray lines;
    lines.Add(Segment({0, 0}, {50, 0}));
    lines.Add(Segment({52, 2}, {52, 60}));
    lines.Add(Segment({0, 58}, {49, 58}));
    clsPolyLineObj poly;
    poly.InitNew(&view, nullptr, true);
    ASSERT_TRUE(poly.JoinLines(lines));
    // Ends that nearly meet are replaced by their midpoint in whole numbers. (50, 0) and (52, 2)
    // give (51, 1), while (52, 60) and (49, 58) give (50, 59), the 50.5 being cut to 50. The free
    // ends (0, 0) and (0, 58) stay as drawn.
    EXPECT_EQ(Vertices(poly), (std::vector<Point>{{0, 0}, {51, 1}, {50, 59}, {0, 58}}));
    EXPECT_FALSE(poly.IsClosed());
    EXPECT_EQ(poly.GetBoundRect(false), Rect(0, 0, 51, 59));

    // The first line drawn backwards is turned round once.
    clsObjArray reversed;
    reversed.Add(Segment({50, 0}, {0, 0}));
    reversed.Add(Segment({52, 2}, {52, 60}));
    std::vector<Point> points;
    ASSERT_TRUE(BuildChainPoints(reversed, &points));
    // Turning the first line round makes (50, 0) its far end, which then meets (52, 2) at (51, 1).
    // Without the turn the chain would have to start from the end that touches its neighbour.
    EXPECT_EQ(points, (std::vector<Point>{{0, 0}, {51, 1}, {52, 60}}));

    // A chain that ends near its start closes exactly.
    clsObjArray loop;
    loop.Add(Segment({0, 0}, {50, 0}));
    loop.Add(Segment({50, 0}, {50, 40}));
    loop.Add(Segment({50, 40}, {2, 40}));
    loop.Add(Segment({2, 40}, {2, 3}));
    ASSERT_TRUE(BuildChainPoints(loop, &points));
    // The last line ends at (2, 3), yet the chain must end on (0, 0) itself and not on a midpoint,
    // because closure depends on the first and last points being equal.
    EXPECT_EQ(points.back(), Point(0, 0));

    clsObjArray apart;
    apart.Add(Segment({0, 0}, {50, 0}));
    apart.Add(Segment({60, 10}, {90, 10}));
    // The ends (50, 0) and (60, 10) lie 10 apart on both axes, too far to meet, whereas gaps of 2
    // and 3 were bridged above. Only the verdict matters here, so no output vector is passed.
    EXPECT_FALSE(BuildChainPoints(apart, nullptr));
    clsObjArray single;
    single.Add(Segment({0, 0}, {50, 0}));
    EXPECT_FALSE(BuildChainPoints(single, nullptr));
    clsObjArray notLines;
    notLines.Add(Segment({0, 0}, {50, 0}));
    // This polyline starts exactly where the line ends, so distance cannot be the reason for the
    // refusal; the kind of object is.
    notLines.Add(Poly({{50, 0}, {80, 0}}));
    EXPECT_FALSE(BuildChainPoints(notLines, nullptr));
}

TEST_F(PolyLineObj, DeletingVerticesKeepsTheMinimumAndTheClosure) {
    clsPolyLineObj* line = Poly({{0, 0}, {40, 0}});
    // Two points are the least a line can have. The triangle below stores four, counting its
    // closing copy, and may lose one.
    EXPECT_FALSE(line->CanDeleteVertex());
    clsPolyLineObj* triangle = Poly({{0, 0}, {40, 0}, {20, 30}, {0, 0}});
    EXPECT_TRUE(triangle->CanDeleteVertex());

    clsPolyLineObj* pentagon = Poly(kPentagon);
    // Vertex 0 is also the closing point, so removing it must not leave the old copy (0, 40) at
    // the end. After both calls the outline starts and ends at (50, 40), with four corners left.
    pentagon->DeleteVertex(0);
    pentagon->NormalizePoints(true);
    EXPECT_TRUE(pentagon->IsClosed());
    EXPECT_EQ(Vertices(*pentagon),
              (std::vector<Point>{{50, 40}, {60, 10}, {25, 0}, {-10, 10}, {50, 40}}));
}

TEST_F(PolyLineObj, VerticesThatComeTogetherMergeOrClose) {
    clsPolyLineObj* open = Poly({{0, 0}, {40, 0}, {40, 40}, {3, 4}});
    // Names the last vertex, (3, 4), which is near enough to the first to become its closing copy.
    // The count therefore stays at 4 instead of dropping.
    open->MergeCloseVertices(false, 3);
    EXPECT_TRUE(open->IsClosed());
    EXPECT_EQ(open->GetVertexCount(), 4);

    clsPolyLineObj* path = Poly({{0, 0}, {40, 0}, {42, 3}, {80, 40}});
    // Vertex 2 is the one named, so (42, 3) survives and its neighbour (40, 0) goes. In an edit
    // this keeps the point where the user dropped it.
    path->MergeCloseVertices(false, 2);
    EXPECT_EQ(Vertices(*path), (std::vector<Point>{{0, 0}, {42, 3}, {80, 40}}));
}

TEST_F(PolyLineObj, OpenCloseMovesTheFirstVertexToTheMiddleAndClosesAgain) {
    clsPolyLineObj* pentagon = Poly(kPentagon);
    pentagon->ToggleClosed({-1, 1});
    EXPECT_FALSE(pentagon->IsClosed());
    // The point (-1, 1) is on no vertex, so the opening happens at vertex 0, which moves to the
    // centre of the extent: x is (-10 + 60) / 2 = 25 and y is (0 + 40) / 2 = 20. The former
    // closing copy stays at (0, 40) as the loose end.
    EXPECT_EQ(pentagon->GetVertex(0), Point(25, 20));
    EXPECT_EQ(pentagon->GetVertex(5), Point(0, 40));
    pentagon->ToggleClosed({-1, 1});
    EXPECT_TRUE(pentagon->IsClosed());
    // Closing appends a copy of the moved first vertex to the six points instead of pulling the
    // loose end back, hence seven.
    EXPECT_EQ(pentagon->GetVertexCount(), 7);

    // Opening at a vertex starts the polyline there.
    clsPolyLineObj* turned = Poly(kPentagon);
    // The order is turned so that the loop begins at (60, 10): the next corner, (25, 0), becomes
    // vertex 1, and the closing copy of (60, 10) ends up at index 5.
    turned->ToggleClosed({60, 10});
    EXPECT_EQ(turned->GetVertex(1), Point(25, 0));
    EXPECT_EQ(turned->GetVertex(5), Point(60, 10));
}

TEST_F(PolyLineObj, HitTestingByFillAndByZoom) {
    clsPolyLineObj* pentagon = Poly(kPentagon);
    const Point middle(25, 25);
    EXPECT_EQ(pentagon->HitTest(middle), clsObjRotTracker::kHitNothing); // no fill
    EXPECT_EQ(pentagon->HitTest({25, 38}), clsObjRotTracker::kHitMiddle);
    pentagon->m_fillColor = platform::RGB(255, 0, 0);
    EXPECT_EQ(pentagon->HitTest(middle), clsObjRotTracker::kHitMiddle);
    // Inside the bounding rectangle but about 7 units from the slanted edge between (-10, 10) and
    // (0, 40), so neither the fill nor the line tolerance may catch it.
    EXPECT_EQ(pentagon->HitTest({-8, 38}), clsObjRotTracker::kHitNothing); // outside a corner

    clsPolyLineObj* path = Poly({{0, 0}, {100, 0}, {100, 50}});
    // At 100% a segment is hit from up to 5 units away: y = 5 still counts and y = 6 does not. The
    // result is the index of the segment, or -1 for none.
    EXPECT_EQ(path->HitTestSegment({50, 5}), 0);
    EXPECT_EQ(path->HitTestSegment({95, 30}), 1);
    EXPECT_EQ(path->HitTestSegment({50, 6}), -1);
    // The tolerance shrinks in document units as the zoom grows, so at 1000% a point one unit off
    // the line is already a miss for the segment test.
    view.zoom = 1000;
    EXPECT_EQ(path->HitTestSegment({50, 1}), -1);  // tolerance 0
    // On a hit the function hands back the code it was given, here 8.
    EXPECT_EQ(path->HitTestInside({50, 1}, 8), 8); // tolerance 1
    EXPECT_EQ(path->HitTestVertex({101, 49}), 2);
}

TEST_F(PolyLineObj, ResizingScalesTheShapeAndRotationFreezesTheVertices) {
    clsPolyLineObj* path = Poly({{0, 0}, {100, 0}, {100, 50}});
    path->SetRect(Rect(0, 0, 200, 100));
    // The vertices are compared after Update, when the points have been scaled from the old bounds
    // of 100 by 50 to the new 200 by 100, which doubles both coordinates.
    path->Update(true, 0);
    EXPECT_EQ(Vertices(*path), (std::vector<Point>{{0, 0}, {200, 0}, {200, 100}}));

    auto copy = path->Clone();
    auto* copied = dynamic_cast<clsPolyLineObj*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(Vertices(*copied), Vertices(*path));

    // While the angle is not zero, SetVertex changes nothing and GetVertex answers (0, 0). The
    // stored point is still (200, 0) once the angle is back at zero, so vertex code has to check
    // the angle first.
    path->GetTracker()->m_dAngle = 10.0;
    path->SetVertex(1, {5, 5});
    EXPECT_EQ(path->GetVertex(1), Point(0, 0));
    path->GetTracker()->m_dAngle = 0.0;
    EXPECT_EQ(path->GetVertex(1), Point(200, 0));
}

TEST_F(PolyLineObj, DrawsSegmentsArrowheadsAndNeverItsInterior) {
    clsPolyLineObj* path = Poly({{10, 10}, {100, 10}, {100, 100}});
    path->m_lineWidth = 3;
    QImage image = Render(*path);
    EXPECT_TRUE(Near(image.pixelColor(50, 10), Qt::black));
    EXPECT_TRUE(Near(image.pixelColor(100, 50), Qt::black));
    EXPECT_FALSE(Painted(image, 50, 50));
    EXPECT_FALSE(Painted(image, 96, 86));
    path->m_arrowhead = clsBaseLineObj::kArrowEnd;
    path->m_arrowheadType = 3;
    EXPECT_TRUE(Painted(Render(*path), 96, 86)); // inside the head

    clsPolyLineObj* square = Poly({{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}});
    square->m_fillColor = platform::RGB(255, 0, 0);
    square->m_lineWidth = 2;
    image = Render(*square);
    EXPECT_TRUE(Near(image.pixelColor(50, 10), Qt::black));
    EXPECT_FALSE(Painted(image, 50, 50)); // the interior stays unpainted

    square->m_lineWidth = 0;
    EXPECT_TRUE(Painted(Render(*square), 50, 10)); // drawn in the fill colour
    square->m_lineWidth = 2;
    square->m_lineColor = platform::kColorNone;
    // The fill colour stands in for the line only at width 0. With a width of 2 and no line
    // colour, the outline is not drawn at all, although a fill is set.
    EXPECT_FALSE(Painted(Render(*square), 50, 10));
}

TEST_F(PolyLineObj, PressingAVertexOrSegmentEditsItAsOneUndoStep) {
    const std::vector<Point> path = {{0, 0}, {40, 0}, {40, 40}, {80, 40}};
    // Each case is one press on a fresh polyline. The fields from press to drop are the input;
    // edited is the expected return value and after the whole expected outline, closing copy
    // included.
    struct Case {
        const char* what;
        std::vector<Point> vertices;
        Point press;
        bool shift;
        std::optional<Point> drop; // none: dropped where the drag started
        bool edited;
        std::vector<Point> after;
    } cases[] = {
        {"move",
         path,
         {40, 0},
         false,
         Point(60, -10),
         true,
         {{0, 0}, {60, -10}, {40, 40}, {80, 40}}},
        {"drop onto the neighbour merges",
         path,
         {40, 40},
         false,
         Point(42, 2),
         true,
         {{0, 0}, {42, 2}, {80, 40}}},
        {"last onto first closes",
         path,
         {80, 40},
         false,
         Point(2, 3),
         true,
         {{0, 0}, {40, 0}, {40, 40}, {0, 0}}},
        {"insert on a segment",
         path,
         {20, 0},
         false,
         Point(20, -20),
         true,
         {{0, 0}, {20, -20}, {40, 0}, {40, 40}, {80, 40}}},
        {"shift deletes", path, {40, 40}, true, std::nullopt, true, {{0, 0}, {40, 0}, {80, 40}}},
        {"shift on a two-point line drags",
         {{0, 0}, {40, 0}},
         {40, 0},
         true,
         Point(40, 30),
         true,
         {{0, 0}, {40, 30}}},
        {"cancelled", path, {40, 0}, false, std::nullopt, false, path},
        {"released where pressed", path, {41, 1}, false, Point(41, 1), false, path},
        {"nothing under the press", path, {20, 30}, false, Point(0, 50), false, path},
    };
    // A drop near a neighbour keeps the dropped point, but a drop near the other end snaps to it
    // exactly. The press at (41, 1) grabs vertex (40, 0) through the tolerance, and releasing
    // there must not shift it by that offset. The press at (20, 30) hits nothing, so its scripted
    // drop must go unused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clsPolyLineObj* poly = Poly(c.vertices);
        // Set for every case, null included, because the view is shared and would otherwise replay
        // the previous drop.
        view.drop = c.drop;
        EXPECT_EQ(poly->OnPointEditPress(c.press, c.shift), c.edited);
        EXPECT_EQ(Vertices(*poly), c.after);
    }
}

TEST_F(PolyLineObj, TheDraggedVertexRunsBetweenItsNeighbours) {
    clsPolyLineObj* path = Poly({{0, 0}, {40, 0}, {40, 40}, {80, 40}});
    // Clearing first makes entry 0 the drag of this press, and at() throws if the press started
    // none. As long as no drop is scripted the drag counts as cancelled, so the outline is the
    // same for the next press.
    const auto dragOf = [this](clsPolyLineObj* poly, Point press) {
        view.drags.clear();
        poly->OnPointEditPress(press, false);
        return view.drags.at(0);
    };
    VertexDrag drag = dragOf(path, {40, 0});
    EXPECT_EQ(drag.previous, Point(0, 0));
    EXPECT_EQ(drag.current, Point(40, 0));
    EXPECT_EQ(drag.next, Point(40, 40));
    EXPECT_FALSE(drag.noPrevious || drag.noNext);
    // The ends of an open polyline have one neighbour each.
    EXPECT_TRUE(dragOf(path, {0, 0}).noPrevious);
    EXPECT_TRUE(dragOf(path, {80, 40}).noNext);
    // A new point on a segment runs between the segment's ends.
    drag = dragOf(path, {40, 20});
    EXPECT_EQ(drag.current, Point(40, 20));
    EXPECT_EQ(drag.previous, Point(40, 0));
    EXPECT_EQ(drag.next, Point(40, 40));
    // The first vertex of a closed polyline runs from the last distinct one.
    clsPolyLineObj* pentagon = Poly(kPentagon);
    drag = dragOf(pentagon, {0, 40});
    // Index 5 only repeats (0, 40), so the neighbour before vertex 0 is index 4, (-10, 10). Taking
    // the closing copy would give a segment of no length.
    EXPECT_EQ(drag.previous, Point(-10, 10));
    EXPECT_FALSE(drag.noPrevious || drag.noNext);

    // Moving the first vertex of a closed polyline moves its closing copy along.
    view.drop = Point(5, 45);
    pentagon->OnPointEditPress({0, 40}, false);
    EXPECT_TRUE(pentagon->IsClosed());
    // Index 5 is the closing copy. Had it stayed at (0, 40), the first and last points would
    // differ and the polyline would be open.
    EXPECT_EQ(pentagon->GetVertex(5), Point(5, 45));
}

TEST_F(PolyLineObj, VertexCursorsAndHandlesInPointEditMode) {
    clsPolyLineObj* path = Poly({{0, 0}, {40, 0}, {40, 40}});
    EXPECT_EQ(path->SetVertexCursor({40, 0}, false), clsPolyLineObj::kCursorMoveVertex);
    EXPECT_EQ(path->SetVertexCursor({40, 0}, true), clsPolyLineObj::kCursorDeleteVertex);
    EXPECT_EQ(path->SetVertexCursor({20, 1}, false), clsPolyLineObj::kCursorAddVertex);
    EXPECT_EQ(path->SetVertexCursor({20, 20}, false), 0);
    clsPolyLineObj* line = Poly({{0, 0}, {40, 0}});
    // Shift offers deletion only where a vertex can be spared. A two-point line shows the move
    // cursor, which agrees with a shift press on it starting a drag.
    EXPECT_EQ(line->SetVertexCursor({40, 0}, true), clsPolyLineObj::kCursorMoveVertex);

    // Selected in point-edit mode, the polyline marks its vertices with 6 by 6 squares
    // instead of the tracker's handles.
    path->Select(true);
    view.pointEdit = true;
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    path->DrawTracker(painter, HandleColors(), false, false);
    painter.end();
    const QColor mark = QGuiApplication::palette().color(QPalette::ButtonText);
    // The square around the vertex (40, 40) reaches from 37 to 42, so (37, 37) is its corner. Both
    // colours are read from the palette at run time and not written as constants, since they vary
    // with the desktop theme.
    EXPECT_EQ(image.pixelColor(40, 40), mark);
    EXPECT_EQ(image.pixelColor(37, 37), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_FALSE(Painted(image, 46, 46)); // no tracker handle beyond the corner
    EXPECT_FALSE(Painted(image, 36, 44));
}

TEST_F(PolyLineObj, OpenCloseSaysWhetherItChangedAndRefreshesTheSheet) {
    clsPolyLineObj* pentagon = Poly(kPentagon);
    EXPECT_TRUE(pentagon->ToggleClosed({-1, 1}));
    EXPECT_EQ(view.sheetRefills, 1);
    // A turned polyline keeps its outline.
    pentagon->SetAngle(30.0);
    EXPECT_FALSE(pentagon->ToggleClosed({-1, 1}));
    EXPECT_FALSE(pentagon->IsClosed());
    // The counter adds up over the test, so a value still at 1 means that the refused toggle did
    // not refresh the sheet.
    EXPECT_EQ(view.sheetRefills, 1);
}
