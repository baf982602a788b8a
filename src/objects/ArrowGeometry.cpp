/*
 * Turns a line's two end points and the sizes A, B and C into arrowhead outlines and paints them
 * together with the shaft. DrawArrowLine runs the sequence for each end that gets a head: pull the
 * tip back, build the corners from that moved tip, paint the head, and keep the point where the
 * shaft has to stop. The shaft comes last because it needs those points. Angles are measured
 * without direction, and TowardsPoint puts the direction back.
 */
#include "objects/ArrowGeometry.h"

#include "objects/SmoothDrawing.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using platform::COLORREF;
using platform::Point;

namespace {

// Truncation toward zero; a value without a whole-number meaning (infinite or NaN, from a
// head of zero size) becomes the end point itself through a zero distance instead.
int Truncate(double v) {
    if (!std::isfinite(v)) {
        return 0;
    }
    // Converting a double outside the int range is undefined, so the value is clamped before the
    // cast.
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, -limit, limit));
}

// The point at distance r from b towards a, along the direction angle theta taken
// per axis: each term is subtracted when b lies beyond a on that axis, else added.
Point TowardsPoint(Point a, Point b, double r, double theta) {
    const double dx = r * std::cos(theta);
    const double dy = r * std::sin(theta);
    // The signs restore the direction that SegmentAngle drops. With a = (0, 0), b = (100, 0), r =
    // 4.47 and theta = 0, x is 95.53, cut to 95, and y stays 0.
    return {Truncate(b.x > a.x ? b.x - dx : b.x + dx), Truncate(b.y > a.y ? b.y - dy : b.y + dy)};
}

// The absolute differences keep the angle between 0 and a right angle; coinciding points give 0.
double SegmentAngle(Point a, Point b) {
    return std::atan2(std::abs(b.y - a.y), std::abs(b.x - a.x));
}

// The angle at the tip between the head's axis and one side, for a head A long and B wide.
double HalfAngle(int A, int B) {
    return std::atan2(B / 2.0, A);
}

QPointF At(Point p) {
    return QPointF(p.x, p.y);
}

} // namespace

Point GetArrowShaftEnd(Point a, Point b, int A, int B, int C) {
    const double s = std::sin(HalfAngle(A, B));
    // A head without width has a zero sine, and the test avoids dividing by it: the tip then stays
    // on b. For A = B = 20 and C = 4 the sine is 0.447 and d is 4.47.
    const double d = s > 0.0 ? (C / 2.0) / s : 0.0;
    return TowardsPoint(a, b, d, SegmentAngle(a, b));
}

void BuildArrowHeadPoints(Point out[3], Point* baseMiddle, Point a, Point b, int A, int B) {
    // The length of a slanted side, from the tip to a corner. Turning it by phi to either side of
    // the shaft's angle gives the two corners.
    const double h = std::sqrt((B / 2.0) * (B / 2.0) + static_cast<double>(A) * A);
    const double phi = HalfAngle(A, B);
    const double theta = SegmentAngle(a, b);
    out[0] = b;
    out[1] = TowardsPoint(a, b, h, theta - phi);
    out[2] = TowardsPoint(a, b, h, theta + phi);
    if (baseMiddle) {
        *baseMiddle = {(out[1].x + out[2].x) / 2, (out[1].y + out[2].y) / 2 + 1};
    }
}

Point GetArrowHeadOffset(Point a, Point b, int A) {
    return TowardsPoint(a, b, A / 2.0, SegmentAngle(a, b));
}

bool DrawArrowHead(QPainter& painter, const Point points[3], Point inner, COLORREF color, int type,
                   int B, int C, int alpha) {
    SmoothDrawingScope smooth(painter);
    QPen pen = MakeSmoothPen(color, alpha, C, kDashSolid);
    pen.setCapStyle(Qt::FlatCap);
    const QBrush brush(SmoothColor(color, alpha));
    const QPointF tip = At(points[0]);
    const QPointF corner1 = At(points[1]);
    const QPointF corner2 = At(points[2]);
    switch (type) {
    case kArrowOpen:
        painter.setPen(pen);
        painter.drawLine(corner1, tip);
        painter.drawLine(corner2, tip);
        break;
    case kArrowStealth:
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        // Repeating tip and corner1 makes the closed outline run over that edge three times. An
        // odd count leaves the odd-even fill as one pass would.
        painter.drawPolygon(QPolygonF({tip, corner1, At(inner), corner2, tip, corner1}));
        break;
    case kArrowBlock:
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawPolygon(QPolygonF({tip, corner1, corner2, tip, corner1}));
        break;
    case kArrowHollow:
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A polyline does not close itself. Running on to corner1 again gives the tip a proper
        // join instead of two flat line ends.
        painter.drawPolyline(QPolygonF({tip, corner1, corner2, tip, corner1}));
        break;
    case kArrowOval: {
        // Whole-number division: a B of 21 gives a radius of 10.
        const int radius = B / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        painter.drawEllipse(tip, radius, radius);
        break;
    }
    default:
        break;
    }
    return true;
}

bool DrawCappedLine(QPainter& painter, Point p1, Point p2, COLORREF color, int A, int /*B*/,
                    bool dot, int C, int alpha, int dashCode) {
    SmoothDrawingScope smooth(painter);
    if (dot) {
        const Point centre = GetArrowHeadOffset(p1, p2, A);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SmoothColor(color, alpha));
        painter.drawEllipse(At(centre), A / 2.0, A / 2.0);
        return false;
    }
    painter.setPen(MakeSmoothPen(color, alpha, C, dashCode));
    painter.drawLine(At(p1), At(p2));
    return true;
}

int DrawArrowLine(QPainter& painter, Point p1, Point p2, COLORREF color, int type, int ends, int A,
                  int B, int C, int alpha, int dashCode, bool dot) {
    // One head with its tip at the end point `at`, pointing away from `from`; returns
    // where the shaft must stop.
    const auto head = [&](Point from, Point at) {
        // The corners and the notch are measured from this moved tip, not from the end point. For
        // a stealth head from (0, 0) to (100, 0) with A = B = 20 and C = 4, the tip is (95, 0) and
        // the shaft stops at the notch (85, 0).
        const Point tip = GetArrowShaftEnd(from, at, A, B, C);
        Point points[3];
        Point baseMiddle;
        BuildArrowHeadPoints(points, &baseMiddle, from, tip, A, B);
        const Point inner = GetArrowHeadOffset(from, tip, A);
        DrawArrowHead(painter, points, inner, color, type, B, C, alpha);
        switch (type) {
        case kArrowStealth:
            return inner;
        case kArrowBlock:
        case kArrowHollow:
            return baseMiddle;
        default:
            return tip;
        }
    };
    Point start = p1;
    Point end = p2;
    if (ends != kArrowAtSecond) {
        // Both heads take their direction from the original p1 and p2, so the first head's
        // pull-back cannot turn the second.
        start = head(p2, p1);
    }
    if (ends != kArrowAtFirst) {
        end = head(p1, p2);
    }
    DrawCappedLine(painter, start, end, color, A, B, dot, C, alpha, dashCode);
    return 0;
}

platform::Size ScaleSizeToFit(int w, int h, int boxWidth, int boxHeight) {
    if (w == 0 && h == 0) {
        return {0, 0};
    }
    float s = 0.0f;
    if (w == 0) {
        s = static_cast<float>(boxHeight) / h;
    } else if (h == 0) {
        s = static_cast<float>(boxWidth) / w;
    } else {
        // The smaller factor keeps both sides within the box: 400 by 300 in 200 by 200 takes 0.5,
        // not 0.67, and gives 200 by 150.
        s = std::min(static_cast<float>(boxWidth) / w, static_cast<float>(boxHeight) / h);
    }
    return {static_cast<int>(w * s), static_cast<int>(h * s)};
}
