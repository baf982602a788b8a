/*
 * Draws, outlines and hit-tests an ellipse in one of two ways, chosen by the tracker's angle. At
 * angle zero Draw paints straight from the bounding rectangle and HitTest checks the ellipse
 * inside it; at other angles Draw leaves the work to DrawOutline. BuildOutline fills m_outline
 * with points relative to the centre. Draw, Update and BuildOutline call EnsureTrackerKeepingState
 * before they read m_tracker.
 */
#include "objects/CircleObj.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/ObjRotTracker.h"
#include "objects/ObjUtil.h"
#include "objects/SmoothDrawing.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

using platform::COLORREF;
using platform::Point;
using platform::Rect;

QUILLARET_IMPLEMENT_SERIAL(clsCircleObj, clsLumenDrawObj, 0);

namespace {

constexpr unsigned kHintMove = 367;
constexpr unsigned kSideMiddleAndCentreAnchors = 0x1F0;
constexpr double kPi = 3.14159265358979323846;

// Points k = 0..steps at equal angles: (a cos(-t), b sin(-t)).
std::vector<Point> ParametricOutline(int a, int b, int steps) {
    const double step = 2.0 * kPi / steps;
    std::vector<Point> points;
    for (int k = 0; k <= steps; ++k) {
        points.emplace_back(CoordinateFromDouble(std::cos(-k * step) * a),
                            CoordinateFromDouble(std::sin(-k * step) * b));
    }
    return points;
}

// Points spaced evenly by the angle seen from the focus, denser where the ellipse bends
// most. Needs a > b > 0.
std::vector<Point> FocalOutline(int a, int b, int steps) {
    // With a = 5 and b = 3, c is 4, e is 0.8 and latus is 1.8. The radius from the focus at x = -4
    // is then 9 at t = 0 and 1 at half a turn, which puts the end points at x = 5 and x = -5.
    const double major = a;
    const double c = std::sqrt(std::abs(static_cast<double>(a) * a - static_cast<double>(b) * b));
    const double e = c / major;
    const double latus = (major / e - c) * e;
    const auto radius = [&](double t) { return latus / (1.0 - e * std::cos(-t)); };
    const double step = 2.0 * kPi / steps;
    std::vector<double> weights(static_cast<size_t>(steps) + 1, 0.0);
    double sum = 0.0;
    for (int k = 1; k <= steps; ++k) {
        // The weight is the inverse of the radius, so the angle advances in small steps where the
        // curve is far from the focus and in large ones where it is near.
        weights[static_cast<size_t>(k)] = 1.0 / radius(k * step);
        sum += weights[static_cast<size_t>(k)];
    }
    std::vector<Point> points;
    double t = 0.0;
    for (int k = 0; k <= steps; ++k) {
        const double r = radius(t);
        points.emplace_back(CoordinateFromDouble(r * std::cos(-t) - c),
                            CoordinateFromDouble(r * std::sin(-t)));
        if (k < steps) {
            // Dividing by the sum makes the steps add up to one full turn, whatever the axes.
            t += 2.0 * kPi * weights[static_cast<size_t>(k) + 1] / sum;
        }
    }
    points.back().y += 1;
    return points;
}

} // namespace

void clsCircleObj::Serialize(platform::Archive& ar) {
    clsLumenDrawObj::Serialize(ar);
    // The older fields follow the base record and must be read in this order; they replace what
    // the base set. Nothing extra is written when saving.
    if (ar.IsLoading() && ar.FileVersion() < 400) {
        m_fillColor = ar.ReadU32();
        m_lineColor = ar.ReadU32();
        m_lineWidth = ReadLineWidth(ar);
        m_penStyle = ar.ReadI32();
    }
}

void clsCircleObj::SetDefaults() {
    clsLumenDrawObj::SetDefaults();
    m_anchors.SetDefaultAnchors(kSideMiddleAndCentreAnchors);
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    SetRect(Rect(0, 0, options.ObjSizeX, options.ObjSizeY));
}

QString clsCircleObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolEllipse);
}

bool clsCircleObj::ShowStatusHint(const QString& /*text*/) {
    return clsLumenDrawObj::ShowStatusHint(platform::StringTable::Text(kHintMove));
}

int clsCircleObj::HitTest(Point pt) {
    const int hit = clsLumenDrawObj::HitTest(pt);
    // Only a hit on the middle is narrowed, so the corners of the box outside the ellipse count as
    // a miss while the tracker's other hits stand.
    if (hit == clsObjRotTracker::kHitMiddle && m_tracker->m_dAngle == 0.0) {
        const QRegion ellipse(GetBoundRect(false).ToQRect(), QRegion::Ellipse);
        return ellipse.contains(pt.ToQPoint()) ? hit : clsObjRotTracker::kHitNothing;
    }
    return hit;
}

void clsCircleObj::Draw(QPainter& painter) {
    EnsureTrackerKeepingState();
    if (m_tracker->m_dAngle != 0.0) {
        DrawOutline(painter, false);
        return;
    }
    Rect r = GetBoundRect(false);
    r.OffsetRect(CanvasOffset(*this));
    // Set beforehand so that the colour has a known value if GetLineColor gives none.
    COLORREF line = platform::kColorNone;
    GetLineColor(&line);
    const int width = EffectiveLineWidth(m_lineWidth, ViewZoom());
    const int alpha = AlphaForDrawingStyle(m_drawingStyle);
    const QRectF box(r.left, r.top, r.Width(), r.Height());

    SmoothDrawingScope smooth(painter);
    // The painter may still hold a pen and brush from earlier drawing; clearing both lets a
    // missing fill or border stay undrawn.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::NoBrush);
    if (!IsFillTransparent()) {
        painter.setBrush(SmoothColor(m_fillColor, alpha));
    }
    // Below 100 per cent a 1-pixel border is drawn as the thinnest line, not left out.
    if (m_lineWidth != 0 && IsRealColor(line)) {
        painter.setPen(MakeSmoothPen(line, alpha, width, DashCodeForLineStyle(m_lineStyle)));
    }
    painter.drawEllipse(box);
}

void clsCircleObj::Update(bool full, int hint) {
    EnsureTrackerKeepingState();
    const Rect unrotated = m_tracker->m_rectBounds;
    // Turning a circle changes nothing visible, so its angle is dropped before the base class
    // updates.
    if (unrotated.Width() == unrotated.Height() && m_tracker->m_dAngle != 0.0) {
        SetAngle(0.0);
    }
    clsLumenDrawObj::Update(full, hint);
}

void clsCircleObj::BuildOutline() {
    EnsureTrackerKeepingState();
    const Rect r = m_tracker->m_dAngle != 0.0 ? m_tracker->m_rectBounds : m_tracker->m_rect;
    // A stored rectangle may be turned inside out; the half-axes are lengths.
    const int a = std::abs(r.Width()) / 2;
    const int b = std::abs(r.Height()) / 2;
    // FocalOutline divides by the eccentricity, which is 0 for equal axes, and with b = 0 its
    // radius at angle 0 would be 0/0.
    if (a == b || a == 0 || b == 0) {
        // A circle, or an ellipse flattened to a line, which has no focal form.
        m_outline = ParametricOutline(a, b, kOutlineSteps);
        return;
    }
    // The focal form needs the longer half-axis along x, so a tall ellipse is built lying down and
    // then has x and y swapped: half-axes 3 by 5 are computed as 5 by 3.
    m_outline = FocalOutline(std::max(a, b), std::min(a, b), kOutlineSteps);
    if (b > a) {
        for (Point& p : m_outline) {
            std::swap(p.x, p.y);
        }
    }
}
