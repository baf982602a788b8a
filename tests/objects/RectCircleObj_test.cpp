// Rectangles and ellipses: defaults, border properties, hit testing, the ellipse outline
// of rotated ellipses, and drawing of fills and borders.

#include "DrawingFixture.h"

#include "objects/AnchorFmt.h"
#include "objects/CircleObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/RectObj.h"

#include <QPainter>

using platform::Point;
using platform::Rect;

namespace {

class RectCircleObj : public DrawingTest {
protected:
    // Adds a shape with a red fill and a blue border two wide, so a pixel's colour tells which
    // part was drawn there. The fields are set after the shape has its box; a test that needs
    // something worked out from them calls Update, UpdateRectFromPoints or BuildOutline itself.
    template <typename T> T* Shape(const Rect& rect) {
        T* shape = Add<T>(rect);
        shape->m_fillColor = platform::RGB(255, 0, 0);
        shape->m_lineColor = platform::RGB(0, 0, 255);
        shape->m_lineWidth = 2;
        return shape;
    }
};

// Shared by the rectangle and the ellipse, which must list the same properties in the same order.
const QStringList kShapeProperties = {
    "(Name)", "Left",          "Top",          "Fill Color",   "Rotation Angle", "Width",
    "Height", "Drawing Style", "Border Style", "Border Color", "Border Width"};

} // namespace

TEST_F(RectCircleObj, NewShapesTakeTheDefaultSizeAnchorsAndBorderProperties) {
    env.options.ObjSizeX = 80;
    env.options.ObjSizeY = 60;
    env.options.ObjPenWidth = 3;
    env.options.ObjRectStyle = clsLumenObj::kTranslucent;
    clsRectObj rect;
    // Without a rectangle the shape takes its size from the options and starts at 0, 0, which
    // gives the 80 by 60 box checked next.
    rect.InitNew(&view, nullptr, true);
    EXPECT_EQ(rect.GetBoundRect(false), Rect(0, 0, 80, 60));
    EXPECT_EQ(rect.GetAnchorList(1)->GetCount(), 4);
    // Twice the border width plus one: 2 * 3 + 1 = 7, so both borders fit with one pixel between
    // them.
    EXPECT_EQ(rect.GetTracker()->m_sizeMin, platform::Size(7, 7));
    EXPECT_EQ(rect.m_drawingStyle, clsLumenObj::kTranslucent);
    EXPECT_FALSE(rect.GetPenStyle(nullptr));
    EXPECT_EQ(PropertyNames(rect), kShapeProperties);

    clsCircleObj oval;
    oval.InitNew(&view, nullptr, true);
    EXPECT_EQ(oval.GetBoundRect(false), Rect(0, 0, 80, 60));
    // One more than the four of the rectangle.
    EXPECT_EQ(oval.GetAnchorList(1)->GetCount(), 5);
    EXPECT_EQ(PropertyNames(oval), kShapeProperties);
}

// The smallest size keeps the border inside and follows a changed border width.
TEST_F(RectCircleObj, SmallestSizeFollowsTheBorderWidth) {
    env.options.ObjPenWidth = 3;
    clsRectObj rect;
    clsCircleObj oval;
    // The casts give both pointers the same base type, which the braced list needs.
    for (clsLumenDrawObj* shape :
         {static_cast<clsLumenDrawObj*>(&rect), static_cast<clsLumenDrawObj*>(&oval)}) {
        SCOPED_TRACE(shape->GetTypeName().toStdString());
        shape->InitNew(&view, nullptr, true);
        EXPECT_EQ(shape->GetTracker()->m_sizeMin, platform::Size(7, 7));
        shape->m_lineWidth = 5;
        // Setting the field alone does not change the limit; this call works it out again from the
        // new width, 2 * 5 + 1 = 11.
        shape->UpdateRectFromPoints();
        EXPECT_EQ(shape->GetTracker()->m_sizeMin, platform::Size(11, 11));
    }
}

TEST_F(RectCircleObj, UnfilledRectangleIsHitOnlyNearItsEdges) {
    // A fill in this colour counts as no fill, just like kColorNone; the loop below tries both.
    env.options.TransColor = platform::RGB(0, 255, 0);
    auto* rect = Shape<clsRectObj>(Rect(0, 0, 100, 100));
    EXPECT_EQ(rect->HitTest({11, 50}), clsObjRotTracker::kHitMiddle);
    for (platform::COLORREF unfilled : {platform::kColorNone, platform::RGB(0, 255, 0)}) {
        rect->m_fillColor = unfilled;
        // At x = 11 the point is too far from the left edge to count as on it, while x = 9 is
        // still near enough. With a fill, the same point hit the shape.
        EXPECT_EQ(rect->HitTest({11, 50}), clsObjRotTracker::kHitNothing);
        EXPECT_EQ(rect->HitTest({9, 50}), clsObjRotTracker::kHitMiddle);
    }
    // In a group the inside counts as hit as well, although the shape is still unfilled from the
    // last pass of the loop.
    rect->m_groupId = 2;
    EXPECT_EQ(rect->HitTest({50, 50}), clsObjRotTracker::kHitMiddle);
}

TEST_F(RectCircleObj, EllipseIsHitInsideItsCurveOnly) {
    auto* oval = Shape<clsCircleObj>(Rect(0, 0, 100, 60));
    EXPECT_EQ(oval->HitTest({50, 30}), clsObjRotTracker::kHitMiddle);
    // Inside the box but outside the curve. Measured from the centre 50, 30 with half axes 50 and
    // 30, (45/50)² + (25/30)² is about 1.5, and only points up to 1 lie within. For 95, 30 the sum
    // is 0.81.
    EXPECT_EQ(oval->HitTest({5, 5}), clsObjRotTracker::kHitNothing);
    EXPECT_EQ(oval->HitTest({95, 30}), clsObjRotTracker::kHitMiddle);
}

TEST_F(RectCircleObj, EllipseOutlineHas129PointsRoundItsCentre) {
    auto* circle = Shape<clsCircleObj>(Rect(0, 0, 100, 100));
    circle->BuildOutline();
    const auto& points = circle->GetPoints();
    // 128 steps round the curve and a last point that closes it. A quarter turn is 32 steps, so
    // point 32 is the top, with y counted downwards from the centre.
    ASSERT_EQ(points.size(), 129u);
    EXPECT_EQ(points[0], Point(50, 0));
    EXPECT_EQ(points[32], Point(0, -50));
    EXPECT_EQ(points[128], Point(50, 0));

    auto* wide = Shape<clsCircleObj>(Rect(0, 0, 200, 100));
    wide->BuildOutline();
    const auto& ellipse = wide->GetPoints();
    ASSERT_EQ(ellipse.size(), 129u);
    EXPECT_EQ(ellipse[0], Point(100, 0));
    EXPECT_EQ(ellipse[128], Point(100, 1)); // one pixel below the first
    for (const Point& p : ellipse) {
        EXPECT_LE(std::abs(p.x), 100);
        // The half height is 50; one more is allowed for the last point, which lies a pixel lower
        // than the first.
        EXPECT_LE(std::abs(p.y), 51);
    }

    auto* tall = Shape<clsCircleObj>(Rect(0, 0, 100, 200));
    tall->BuildOutline();
    // The outline starts at the end of the longer axis: on the right for a wide ellipse, at the
    // bottom for a tall one.
    EXPECT_EQ(tall->GetPoints()[0], Point(0, 100));
}

TEST_F(RectCircleObj, EllipseNarrowerThanTwoPixelsHasAFiniteOutline) {
    for (const Rect& r : {Rect(0, 0, 1, 80), Rect(0, 0, 80, 1), Rect(0, 0, 1, 1)}) {
        auto* flat = Shape<clsCircleObj>(r);
        flat->SetAngle(30.0);
        flat->Update(true, 0);
        ASSERT_EQ(flat->GetPoints().size(), 129u);
        for (const Point& p : flat->GetPoints()) {
            // Half of the long side, 80 / 2 = 40. Turning a point about the centre takes it no
            // further away, so the limit holds at 30 degrees too.
            EXPECT_LE(std::abs(p.x), 40);
            EXPECT_LE(std::abs(p.y), 40);
        }
        Render(*flat); // the rotated outline is drawn without harm
    }
}

TEST_F(RectCircleObj, CircleDropsItsRotationButAnEllipseKeepsIt) {
    auto* circle = Shape<clsCircleObj>(Rect(0, 0, 60, 60));
    circle->SetAngle(45.0);
    // SetAngle only stores the angle; Update sets it back to 0 when width and height are equal,
    // since turning a circle changes nothing.
    circle->Update(true, 0);
    EXPECT_EQ(circle->GetTracker()->m_dAngle, 0.0);
    auto* oval = Shape<clsCircleObj>(Rect(0, 0, 80, 40));
    oval->SetAngle(45.0);
    oval->Update(true, 0);
    EXPECT_EQ(oval->GetTracker()->m_dAngle, 45.0);
}

TEST_F(RectCircleObj, RectangleDrawsFillThenBorder) {
    auto* rect = Shape<clsRectObj>(Rect(20, 20, 100, 80));
    QImage image = Render(*rect);
    EXPECT_TRUE(Near(image.pixelColor(60, 50), Qt::red));
    EXPECT_TRUE(Near(image.pixelColor(20, 50), Qt::blue));
    EXPECT_TRUE(Near(image.pixelColor(60, 80), Qt::blue));
    EXPECT_FALSE(Painted(image, 10, 10));
    // The border is two wide about the right edge at 100, so three pixels further out nothing may
    // be painted.
    EXPECT_FALSE(Painted(image, 103, 50));

    rect->m_lineColor = platform::kColorNone;
    image = Render(*rect);
    EXPECT_TRUE(Near(image.pixelColor(20, 50), Qt::red)); // the fill alone
    EXPECT_FALSE(Painted(image, 100, 50));                // right edge excluded

    rect->m_lineColor = platform::RGB(0, 0, 255);
    rect->m_fillColor = platform::kColorNone;
    image = Render(*rect);
    EXPECT_FALSE(Painted(image, 60, 50));
    EXPECT_TRUE(Near(image.pixelColor(20, 50), Qt::blue));
}

TEST_F(RectCircleObj, FlatShapeIsDrawnAlongItsBoxOnly) {
    // A box without height or width (the grid can leave one) is drawn as its border between
    // its ends: the border turning back on itself makes no spike out along it.
    for (bool ellipse : {false, true}) {
        for (bool across : {true, false}) {
            // Boxes of no height or no width, 40 long and centred on 60, 60.
            const Rect box = across ? Rect(40, 60, 80, 60) : Rect(60, 40, 60, 80);
            clsLumenDrawObj* shape = ellipse
                                         ? static_cast<clsLumenDrawObj*>(Shape<clsCircleObj>(box))
                                         : Shape<clsRectObj>(box);
            const QImage image = Render(*shape);
            const std::string what =
                std::string(ellipse ? "ellipse" : "rectangle") + (across ? " across" : " down");
            EXPECT_TRUE(Painted(image, 60, 60)) << what;
            // Ten pixels past either end of the box, in the direction in which a spike would run.
            for (const Point beyond : across ? std::vector<Point>{{30, 60}, {90, 60}}
                                             : std::vector<Point>{{60, 30}, {60, 90}}) {
                EXPECT_FALSE(Painted(image, beyond.x, beyond.y))
                    << what << " at " << beyond.x << "," << beyond.y;
            }
        }
    }
}

TEST_F(RectCircleObj, TurnedDashedEllipseIsDrawnWithinItsOutline) {
    // A turned ellipse is drawn as the polygon of its outline; where the dashes meet a
    // corner sharper than the mitre limit, they make no spike out past the outline.
    auto* oval = Shape<clsCircleObj>(Rect(122, 65, 198, 99));
    oval->m_lineStyle = clsLumenObj::kDash;
    oval->m_lineWidth = 3;
    oval->SetAngle(-32.5);
    oval->Update(true, 0);
    // Taken after Update, so that the bounds are those of the turned ellipse.
    const Rect bounds = oval->GetBoundRect(false);
    const QImage image = Render(*oval, 320, 240);
    // Makes sure that something was drawn; an empty picture would pass the search below.
    EXPECT_TRUE(Painted(image, bounds.CenterPoint().x, bounds.CenterPoint().y));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The margin of 3 is the full border width. Half of it lies outside the outline, and
            // the rest leaves room for smoothed edges.
            if (x < bounds.left - 3 || x > bounds.right + 3 || y < bounds.top - 3 ||
                y > bounds.bottom + 3) {
                // ASSERT ends the test at the first stray pixel rather than reporting every one.
                ASSERT_FALSE(Painted(image, x, y)) << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(RectCircleObj, TranslucentRectangleMasksItsFillIntoTheBackground) {
    auto* rect = Shape<clsRectObj>(Rect(20, 20, 100, 80));
    rect->m_fillColor = platform::RGB(255, 255, 0);
    rect->m_lineColor = platform::kColorNone;
    rect->m_drawingStyle = clsLumenObj::kTranslucent;
    QImage image(120, 120, QImage::Format_RGB32);
    // The test paints on a coloured ground of its own because the mask works bit by bit with what
    // is there: 255, 255, 0 AND 0, 128, 255 gives 0, 128, 0. No blending takes place, so the
    // colour is compared exactly.
    image.fill(QColor(0, 128, 255));
    QPainter painter(&image);
    rect->Paint(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(60, 50), QColor(0, 128, 0)); // yellow AND the background
}

TEST_F(RectCircleObj, EllipseDrawsFillAndBorderWithTheStylesAlpha) {
    auto* oval = Shape<clsCircleObj>(Rect(10, 10, 110, 70));
    QImage image = Render(*oval);
    EXPECT_TRUE(Near(image.pixelColor(60, 40), Qt::red));
    // The curve's edge is blended with its surroundings, which calls for a wider tolerance than
    // the fill.
    EXPECT_TRUE(Near(image.pixelColor(60, 10), Qt::blue, 60));
    EXPECT_FALSE(Painted(image, 14, 14)); // outside the curve
    oval->m_drawingStyle = clsLumenObj::kTranslucent;
    // Unlike the rectangle, the ellipse blends its translucent fill. The result is that of red
    // over white at about 86 per cent: 255 * 0.14 is about 36 for green and blue.
    EXPECT_TRUE(Near(Render(*oval).pixelColor(60, 40), QColor(255, 36, 36)));
    oval->m_lineWidth = 0;
    oval->m_drawingStyle = clsLumenObj::kOpaque;
    // The wide tolerance allows for the blended edge of the fill, but a blue border would still
    // fail, being 255 away from red in two channels.
    EXPECT_TRUE(Near(Render(*oval).pixelColor(60, 10), Qt::red, 130)); // no border
}

TEST_F(RectCircleObj, OnePixelBorderStaysVisibleBelowFullSize) {
    for (bool ellipse : {false, true}) {
        clsLumenDrawObj* shape =
            ellipse ? static_cast<clsLumenDrawObj*>(Shape<clsCircleObj>(Rect(40, 40, 200, 200)))
                    : Shape<clsRectObj>(Rect(40, 40, 200, 200));
        shape->m_fillColor = platform::kColorNone;
        shape->m_lineColor = 0;
        shape->m_lineWidth = 1;
        // The view's zoom and the painter's scale below have to agree, as they describe the same
        // half size.
        view.zoom = 50;
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.5, 0.5);
        shape->Paint(painter);
        painter.end();
        // The left edge (x = 40 on the page) crosses the middle row at x = 20.
        int darkest = 255;
        // The shape's middle row is (40 + 200) / 2 = 120 on the page and 60 in the picture. The
        // search covers five pixels on each side of the point 20, 60, so the exact pixel the
        // border falls on does not matter.
        for (int y = 55; y < 66; ++y) {
            for (int x = 15; x < 26; ++x) {
                darkest = std::min(darkest, image.pixelColor(x, y).red());
            }
        }
        // A whole device pixel, not half a pixel's blend (about 128) or nothing.
        EXPECT_LT(darkest, 100) << (ellipse ? "ellipse" : "rectangle");
    }
}
