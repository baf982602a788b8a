// Arrowhead geometry and arrowed lines: where heads and shafts end, the five head shapes
// and the dot in place of the shaft, drawn into an image.

#include "DrawingFixture.h"

#include "objects/ArrowGeometry.h"
#include "objects/SmoothDrawing.h"

#include <QPainter>
#include <algorithm>
#include <functional>

using platform::Point;
using platform::Size;

namespace {

class ArrowGeometry : public DrawingTest {};

QImage Draw(const std::function<void(QPainter&)>& draw) {
    QImage image(140, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

// The right-most painted pixel of row y.
int RightMostPainted(const QImage& image, int y) {
    for (int x = image.width() - 1; x >= 0; --x) {
        if (Painted(image, x, y)) {
            return x;
        }
    }
    return -1;
}

} // namespace

TEST_F(ArrowGeometry, BlockHeadSitsSoItsStrokedTipLandsOnTheEnd) {
    const Point tip = GetArrowShaftEnd({0, 10}, {100, 10}, 20, 20, 1);
    EXPECT_EQ(tip, Point(98, 10)); // 100 - 0.5 / sin(atan2(10, 20)), truncated
    Point head[3];
    Point baseMiddle;
    BuildArrowHeadPoints(head, &baseMiddle, {0, 10}, tip, 20, 20);
    EXPECT_EQ(head[0], tip);
    EXPECT_EQ(std::min(head[1].y, head[2].y), 0);
    EXPECT_EQ(std::max(head[1].y, head[2].y), 20);
    EXPECT_EQ(head[1].x, 78);
    EXPECT_EQ(head[2].x, 78);
    EXPECT_EQ(baseMiddle, Point(78, 11));
    EXPECT_EQ(GetArrowHeadOffset({0, 10}, tip, 20), Point(88, 10));
}

TEST_F(ArrowGeometry, HeadsFollowTheDirectionOfTheSegment) {
    struct Case {
        Point from;
        Point to;
        Point corner1;
        Point corner2;
    } cases[] = {
        {{10, 0}, {10, 100}, {20, 80}, {0, 80}}, // downwards: the head points along y
        {{10, 100}, {10, 0}, {20, 20}, {0, 20}}, // upwards
        {{100, 10}, {0, 10}, {20, 20}, {20, 0}}, // leftwards
    };
    for (const Case& c : cases) {
        Point head[3];
        BuildArrowHeadPoints(head, nullptr, c.from, c.to, 20, 20);
        EXPECT_EQ(head[0], c.to);
        EXPECT_TRUE((head[1] == c.corner1 && head[2] == c.corner2) ||
                    (head[1] == c.corner2 && head[2] == c.corner1))
            << head[1].x << "," << head[1].y << " " << head[2].x << "," << head[2].y;
    }
}

TEST_F(ArrowGeometry, HeadOfZeroSizeLeavesTheEndWhereItIs) {
    EXPECT_EQ(GetArrowShaftEnd({0, 10}, {100, 10}, 20, 0, 3), Point(100, 10));
    Point head[3];
    BuildArrowHeadPoints(head, nullptr, {0, 10}, {100, 10}, 0, 0);
    EXPECT_EQ(head[1], Point(100, 10));
}

TEST_F(ArrowGeometry, EachHeadTypeHasItsShape) {
    // A line from (10, 50) to (110, 50), width 2, head 20 long and 20 high at its end.
    struct Case {
        int type;
        Point painted;
        Point clear;
    } cases[] = {
        {kArrowOpen, {98, 45}, {96, 47}},     // two strokes to the tip, open between
        {kArrowStealth, {104, 49}, {90, 46}}, // filled, notched behind
        {kArrowBlock, {92, 45}, {112, 50}},   // a filled triangle
        {kArrowHollow, {89, 42}, {97, 50}},   // an outlined triangle
        {kArrowOval, {108, 42}, {96, 42}},    // a round dot on the tip
    };
    for (const Case& c : cases) {
        const QImage image = Draw([&](QPainter& painter) {
            DrawArrowLine(painter, {10, 50}, {110, 50}, 0, c.type, kArrowAtSecond, 20, 20, 2, 255,
                          kDashSolid, false);
        });
        EXPECT_TRUE(Painted(image, c.painted.x, c.painted.y)) << "type " << c.type;
        EXPECT_FALSE(Painted(image, c.clear.x, c.clear.y)) << "type " << c.type;
        EXPECT_TRUE(Painted(image, 60, 50)) << "shaft of type " << c.type;
        if (c.type != kArrowOval) {
            // The head is moved 1 / sin(atan2(10, 20)) = 2.2 pixels back so that an outlined
            // head's mitred tip ends on x = 110; a filled one stops there.
            EXPECT_LE(RightMostPainted(image, 50), 111) << "tip of type " << c.type;
            EXPECT_GE(RightMostPainted(image, 50), 106) << "tip of type " << c.type;
        }
        if (c.type == kArrowHollow) {
            EXPECT_GE(RightMostPainted(image, 50), 109) << "mitred tip on the end point";
        }
        EXPECT_FALSE(Painted(image, 5, 50)) << "no head at the start for type " << c.type;
    }
}

TEST_F(ArrowGeometry, HeadsAtBothEndsAndTheDotInPlaceOfTheShaft) {
    const QImage both = Draw([](QPainter& painter) {
        DrawArrowLine(painter, {20, 50}, {120, 50}, 0, kArrowBlock, kArrowAtBoth, 20, 20, 1, 255,
                      kDashSolid, false);
    });
    EXPECT_TRUE(Painted(both, 30, 48));
    EXPECT_TRUE(Painted(both, 110, 48));
    EXPECT_FALSE(Painted(both, 70, 45));

    bool drewShaft = true;
    const QImage dot = Draw([&](QPainter& painter) {
        drewShaft =
            DrawCappedLine(painter, {10, 50}, {110, 50}, 0, 20, 20, true, 2, 255, kDashSolid);
    });
    EXPECT_FALSE(drewShaft);
    EXPECT_TRUE(Painted(dot, 100, 50));  // the dot, A / 2 before the end
    EXPECT_TRUE(Painted(dot, 100, 42));  // diameter A
    EXPECT_FALSE(Painted(dot, 60, 50));  // no shaft
    EXPECT_FALSE(Painted(dot, 100, 35)); // no larger than A
}

TEST_F(ArrowGeometry, ScaleSizeToFitScalesUpAndDownAndNeverDividesByZero) {
    struct Case {
        int w, h, boxW, boxH;
        Size expected;
    } cases[] = {
        {100, 50, 200, 200, {200, 100}}, {400, 100, 100, 100, {100, 25}},
        {30, 30, 90, 60, {60, 60}},      {0, 50, 100, 100, {0, 100}},
        {50, 0, 100, 100, {100, 0}},     {0, 0, 100, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScaleSizeToFit(c.w, c.h, c.boxW, c.boxH), c.expected)
            << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    }
}
