// The straight line: defaults, properties, hit testing, rotation, the borrowed anchor
// colour and drawing with and without arrowheads.

#include "DrawingFixture.h"

#include "objects/AnchorItem.h"
#include "objects/LineObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/PolyLineObj.h"

#include <QPainter>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

// Checks one straight line object at a time by calling it directly and reading back its
// rectangles, hit codes, colours and pixels. Line() puts a black line on the fixture's page, and
// the tests then change its fields or the shared `env` and `view` before asking again. Both are
// read at the time of the call, so a setting made halfway through a test also affects lines
// created earlier in it. After a turn or a new link the tests call Update before reading the
// result. The drag test has a fixed order: handle, OnBeginTrack, feedback and OnTrackRect, then
// OnEndTrack.
class LineObj : public DrawingTest {
protected:
    // The rectangle alone does not say how a line runs: `corner` picks the diagonal or the flat
    // direction, and `swap` picks the end it is drawn from.
    clsLineObj* Line(const Rect& rect, int corner, bool swap = true) {
        auto* line = Add<clsLineObj>(rect);
        line->m_link.m_cornerCode = corner;
        line->m_link.m_swap = swap;
        line->m_lineColor = 0;
        return line;
    }
};

// Reads the red channel alone, which is enough for black, grey and white pixels. Both y0 and y1
// are included, and an empty range gives 255, the value of white.
int Darkest(const QImage& image, int x, int y0, int y1) {
    int darkest = 255;
    for (int y = y0; y <= y1; ++y) {
        darkest = std::min(darkest, image.pixelColor(x, y).red());
    }
    return darkest;
}

} // namespace

TEST_F(LineObj, NewLineHasNoArrowheadsAndTheDefaultSize) {
    clsLineObj line;
    line.InitNew(&view, nullptr, true);
    EXPECT_EQ(line.GetBoundRect(false), Rect(0, 0, 100, 100));
    EXPECT_EQ(line.m_arrowhead, clsBaseLineObj::kArrowNone);
    EXPECT_EQ(line.m_arrowheadType, 2);
    EXPECT_EQ(line.m_arrowheadHeight, 20);
    EXPECT_EQ(line.m_arrowheadLength, 20);
    EXPECT_TRUE(line.m_link.m_swap);
    EXPECT_TRUE(line.m_lineTracking);
    EXPECT_TRUE(line.IsLineShape());
    // The object base starts with a minimum of 10 by 10, but the flat lines below have a box just
    // one pixel high.
    EXPECT_EQ(line.GetTracker()->m_sizeMin, platform::Size(1, 1));
    EXPECT_EQ(PropertyNames(line),
              QStringList({"(Name)", "Left", "Top", "Line Color", "Width", "Height", "Line Width",
                           "Drawing Style", "Line Style", "Arrowhead", "Arrowhead Type",
                           "Arrowhead Height", "Arrowhead Length"}));
}

TEST_F(LineObj, FlatLineIsHitWithinTheToleranceOnlyWhileNotSelected) {
    clsLineObj* line = Line(Rect(10, 50, 110, 51), clsLineEndLink::kHorizontal);
    // The box covers y 50 to 51, so 54 and 46 lie within about four pixels of it, while 57 is six
    // below its bottom edge.
    EXPECT_EQ(line->HitTest({60, 54}), clsObjRotTracker::kHitMiddle);
    EXPECT_EQ(line->HitTest({60, 46}), clsObjRotTracker::kHitMiddle);
    EXPECT_EQ(line->HitTest({60, 57}), clsObjRotTracker::kHitNothing);
    EXPECT_EQ(line->GetBoundRect(false), Rect(10, 50, 110, 51)); // restored after the test
    line->Select(true);
    // Once the line is selected the tolerance is gone: y 54, accepted before, now misses and the
    // point must be on the line.
    EXPECT_EQ(line->HitTest({30, 54}), clsObjRotTracker::kHitNothing);
    EXPECT_EQ(line->HitTest({30, 50}), clsObjRotTracker::kHitMiddle);
}

TEST_F(LineObj, DiagonalLineMissesTheFarCornersOfItsRectangle) {
    struct Case {
        int corner;
        Point hit;
        Point miss;
    } cases[] = {
        {clsLineEndLink::kTopLeftToBottomRight, {60, 63}, {100, 20}},
        {clsLineEndLink::kTopRightToBottomLeft, {100, 20}, {20, 20}},
    };
    // The point (100, 20) is a miss for the first diagonal, where y equals x, and a hit for the
    // second, where x + y is 120. The rectangle is the same in both cases, so the corner code must
    // decide.
    for (const Case& c : cases) {
        clsLineObj* line = Line(Rect(10, 10, 110, 110), c.corner);
        EXPECT_EQ(line->HitTest(c.hit), clsObjRotTracker::kHitMiddle) << c.corner;
        EXPECT_EQ(line->HitTest(c.miss), clsObjRotTracker::kHitNothing) << c.corner;
    }
}

TEST_F(LineObj, RotatingKeepsTheMiddle) {
    clsLineObj* line = Line(Rect(20, 40, 120, 60), clsLineEndLink::kTopLeftToBottomRight);
    line->SetAngle(90.0);
    line->Update(true, 0);
    // The middle is (70, 50), and the 100 by 20 box becomes 20 by 100 around it: 60 to 80 across,
    // 0 to 100 down.
    EXPECT_EQ(line->GetBoundRect(false), Rect(60, 0, 80, 100));
    const Point a = line->m_link.GetFirstEndPoint();
    const Point b = line->m_link.GetSecondEndPoint();
    // Which end comes first is left open, but the pair must be the turned diagonal; the other two
    // corners of the box would fail.
    EXPECT_TRUE((a == Point(80, 0) && b == Point(60, 100)) ||
                (a == Point(60, 100) && b == Point(80, 0)));
}

TEST_F(LineObj, LineWithoutColourBorrowsItsAnchorsColourOnlyWithATransparentColour) {
    TestShape* box = AddShape(page, view, Rect(100, 100, 200, 200), QStringLiteral("Box"));
    box->m_anchors.SetDefaultAnchors(1u << clsAnchorItem::kTopCentre);
    clsAnchorItem* anchor = box->m_anchors.FindAnchor(0);
    ASSERT_NE(anchor, nullptr);
    anchor->m_useSnapColor = true;
    anchor->m_snapColor = platform::RGB(255, 0, 0);
    // The box's bottom-right corner, (150, 100), is the middle of the shape's top edge, where the
    // anchor sits. The line's middle is (100, 75), the pixel read below.
    clsLineObj* line = Line(Rect(50, 50, 150, 100), clsLineEndLink::kTopLeftToBottomRight, false);
    line->m_lineColor = platform::kColorNone;
    line->m_lineWidth = 3;
    // A link is held as a shape name and an anchor number, so both must match the shape and the
    // anchor set up above.
    line->m_link.m_ends[1] = {QStringLiteral("Box"), 0};
    line->Update(true, 0);
    EXPECT_EQ(line->m_altLineColor, platform::RGB(255, 0, 0));

    platform::COLORREF color = 0;
    line->GetLineColor(&color);
    EXPECT_EQ(color, platform::kColorNone);
    EXPECT_FALSE(Painted(Render(*line, 200, 200), 100, 75));

    // No second Update is needed: the borrowed colour was stored by the first one, and this option
    // decides whether GetLineColor hands it out.
    env.options.TransColor = platform::RGB(0, 255, 0);
    line->GetLineColor(&color);
    EXPECT_EQ(color, platform::RGB(255, 0, 0));
    EXPECT_TRUE(Near(Render(*line, 200, 200).pixelColor(100, 75), Qt::red, 60));
}

TEST_F(LineObj, DrawsItsColourStyleAndOpacity) {
    clsLineObj* line = Line(Rect(10, 10, 90, 90), clsLineEndLink::kTopLeftToBottomRight);
    line->m_lineWidth = 3;
    QImage image = Render(*line);
    EXPECT_TRUE(Near(image.pixelColor(50, 50), Qt::black));
    EXPECT_FALSE(Painted(image, 80, 20));
    EXPECT_FALSE(Painted(image, 100, 110));

    line->m_drawingStyle = clsLumenObj::kTranslucent;
    // Translucent ink has an alpha of 219, so black on white paper leaves 255 - 219 = 36 in each
    // channel.
    EXPECT_TRUE(Near(Render(*line).pixelColor(50, 50), QColor(36, 36, 36)));

    clsLineObj* flat = Line(Rect(10, 50, 110, 51), clsLineEndLink::kHorizontal);
    flat->m_lineStyle = clsLumenObj::kDot;
    image = Render(*flat);
    int gaps = 0;
    for (int x = 20; x < 100; ++x) {
        gaps += Painted(image, x, 50) ? 0 : 1;
    }
    EXPECT_GT(gaps, 20);

    // The transparent colour now equals the line's own black, so the line vanishes. This comes
    // last because the option would hide the dotted line too.
    env.options.TransColor = 0;
    EXPECT_FALSE(Painted(Render(*line), 50, 50));
}

TEST_F(LineObj, ArrowheadIsDrawnAtTheEndOfTheDrawingDirection) {
    // Swapped, the line runs from (10, 10) to (90, 90): its end is at the bottom right.
    clsLineObj* line = Line(Rect(10, 10, 90, 90), clsLineEndLink::kTopLeftToBottomRight);
    line->m_lineWidth = 3;
    // The point lies about 2.8 pixels off the diagonal, beyond the 1.5 that a shaft of width 3
    // covers, so ink there can come from a head alone. Its mirror image at the other end is (17,
    // 21).
    EXPECT_FALSE(Painted(Render(*line), 83, 79));
    line->m_arrowhead = clsBaseLineObj::kArrowEnd;
    line->m_arrowheadType = 3;
    QImage image = Render(*line);
    EXPECT_TRUE(Painted(image, 83, 79));
    EXPECT_FALSE(Painted(image, 17, 21));
    line->m_arrowhead = clsBaseLineObj::kArrowStart;
    image = Render(*line);
    EXPECT_TRUE(Painted(image, 17, 21));
    EXPECT_FALSE(Painted(image, 83, 79));
}

TEST_F(LineObj, OnePixelLineIsTheThinnestLineBelowFullSize) {
    clsLineObj* line = Line(Rect(20, 100, 220, 101), clsLineEndLink::kHorizontal);
    // The painter's scale stays at one half while the zoom told to the view varies, so a
    // difference in darkness comes from how the line picks its pen. Page y 100 lands on row 50,
    // inside the rows searched.
    const auto darkestAtHalfSize = [&](int zoom) {
        view.zoom = zoom;
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(0.5, 0.5);
        line->Paint(painter);
        painter.end();
        return Darkest(image, 60, 45, 55);
    };
    EXPECT_LT(darkestAtHalfSize(50), 40);  // one whole device pixel
    EXPECT_GT(darkestAtHalfSize(100), 90); // half a pixel, blended
}

TEST_F(LineObj, DraggedEndNearAnAnchorIsMarkedAndSnapsOnlyWithinReach) {
    TestShape* shape = AddShape(page, view, Rect(100, 0, 140, 40), "Box");
    shape->m_anchors.GetAnchorFmt().AddAnchor(clsAnchorItem::kLeftMiddle); // at (100, 20)
    clsLineObj* line = Line(Rect(20, 20, 60, 30), clsLineEndLink::kTopLeftToBottomRight, false);
    // No mouse picks the handle here, so the test names the dragged corner itself before the drag
    // begins.
    line->GetTracker()->m_nLastHandle = clsObjRotTracker::kHitBottomRight;
    line->OnBeginTrack();

    struct Case {
        Rect rect; // the dragged rectangle, its bottom-right corner being dragged
        bool marked;
        Rect snapped; // after OnTrackRect
    } cases[] = {
        {{20, 20, 95, 24}, true, {20, 20, 100, 20}},
        {{20, 20, 107, 27}, true, {20, 20, 100, 20}},
        {{20, 20, 90, 20}, false, {20, 20, 90, 20}},
        {{20, 20, 100, 30}, false, {20, 20, 100, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.right);
        TrackFeedback feedback;
        ASSERT_TRUE(line->DrawTrackFeedback(c.rect, &feedback));
        EXPECT_EQ(feedback.band, (std::vector<Point>{c.rect.TopLeft(), c.rect.BottomRight()}));
        if (c.marked) {
            EXPECT_EQ(feedback.markers, std::vector<Point>{c.rect.BottomRight()});
            EXPECT_EQ(line->m_endMarker, Rect(c.rect.right - 8, c.rect.bottom - 8, c.rect.right + 8,
                                              c.rect.bottom + 8));
        } else {
            EXPECT_TRUE(feedback.markers.empty());
        }
        // OnTrackRect writes the snapped corner back into its argument, so it gets a copy.
        Rect r = c.rect;
        EXPECT_EQ(line->OnTrackRect(clsObjRotTracker::kHitBottomRight, &r), c.marked ? 1 : 0);
        EXPECT_EQ(r, c.snapped);
    }
    // Snapping while dragging attaches nothing; the end of the drag forgets the candidates.
    EXPECT_FALSE(line->m_link.IsEndAttached() || line->m_link.IsStartAttached());
    line->OnEndTrack(0);
    EXPECT_TRUE(line->m_candidates.IsEmpty());
    Rect r(20, 20, 95, 24);
    // The same rectangle snapped in the first case above; with the candidates gone it stays put.
    EXPECT_EQ(line->OnTrackRect(clsObjRotTracker::kHitBottomRight, &r), 0);
}

TEST_F(LineObj, PolylinesShowTheirOutlineNotALineBand) {
    clsPolyLineObj* poly = Add<clsPolyLineObj>(Rect(0, 0, 40, 40));
    TrackFeedback feedback;
    EXPECT_FALSE(poly->DrawTrackFeedback(Rect(0, 0, 50, 50), &feedback));
}
