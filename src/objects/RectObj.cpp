/*
 * Loads, hit-tests and draws a rectangle on the page. The two states that steer it are the
 * tracker's angle and the fill: a turned rectangle is drawn through its outline, an upright one
 * directly from its bounds, and an unfilled one can be picked only near its edges in the usual
 * case.
 */
#include "objects/RectObj.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/ObjRotTracker.h"
#include "objects/SmoothDrawing.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"

#include <QPainter>

using platform::COLORREF;
using platform::Point;
using platform::Rect;

QUILLARET_IMPLEMENT_SERIAL(clsRectObj, clsLumenDrawObj, 0);

namespace {

constexpr unsigned kHintMove = 367;
constexpr unsigned kHintRotated = 378;
constexpr unsigned kSideMiddleAnchors = 0xF0;
// An unfilled rectangle is hit within this many page pixels of its edges.
constexpr int kEdgeReach = 10;

} // namespace

void clsRectObj::Serialize(platform::Archive& ar) {
    clsLumenDrawObj::Serialize(ar);
    if (ar.IsLoading() && ar.FileVersion() < 400) {
        m_fillColor = ar.ReadU32();
        m_lineColor = ar.ReadU32();
        m_lineWidth = ReadLineWidth(ar);
        m_penStyle = ar.ReadI32();
        // Two more values of the old record are read and dropped, so that the archive stands at
        // the next item.
        ar.ReadU32();
        ar.ReadU32();
    }
}

void clsRectObj::SetDefaults() {
    clsLumenDrawObj::SetDefaults();
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    SetRect(Rect(0, 0, options.ObjSizeX, options.ObjSizeY));
    m_anchors.SetDefaultAnchors(kSideMiddleAnchors);
}

QString clsRectObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolRectangle);
}

bool clsRectObj::ShowStatusHint(const QString& /*text*/) {
    const bool rotated = m_tracker && m_tracker->m_dAngle != 0.0;
    return clsLumenDrawObj::ShowStatusHint(
        platform::StringTable::Text(rotated ? kHintRotated : kHintMove));
}

int clsRectObj::HitTest(Point pt) {
    const int hit = clsLumenDrawObj::HitTest(pt);
    // Clicks in the empty middle fall through to what lies beneath. For an upright rectangle from
    // 0 to 100, the point (50, 50) gives no hit while (5, 50) still does. A rectangle with
    // m_groupId of 0 or more keeps the hit.
    if (hit == clsObjRotTracker::kHitMiddle && IsFillTransparent() && m_groupId < 0 &&
        m_tracker->m_dAngle == 0.0) {
        Rect middle = GetBoundRect(false);
        middle.DeflateRect(kEdgeReach, kEdgeReach);
        if (middle.PtInRect(pt)) {
            return clsObjRotTracker::kHitNothing;
        }
    }
    return hit;
}

void clsRectObj::Draw(QPainter& painter) {
    // The tracker is dereferenced on the next line, so it has to exist first.
    EnsureTrackerKeepingState();
    if (m_tracker->m_dAngle != 0.0) {
        DrawOutline(painter, false);
        return;
    }
    Rect r = GetBoundRect(false);
    r.OffsetRect(CanvasOffset(*this));
    const COLORREF fill = m_fillColor;
    COLORREF line = platform::kColorNone;
    GetLineColor(&line);

    if (IsRealColor(fill)) {
        // A plain fill; the translucent style masks it into what lies below.
        painter.save();
        if (m_drawingStyle == kTranslucent) {
            // Combines fill and background bit by bit: a channel of 0xF0 over 0x3C gives 0x30. The
            // save and restore keep this mode from affecting the smooth drawing below.
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        }
        painter.fillRect(r.ToQRect(), platform::ToQColor(fill));
        painter.restore();
    }

    if (m_lineWidth == 0 || !IsRealColor(line)) {
        return;
    }
    const int width = EffectiveLineWidth(m_lineWidth, ViewZoom());
    const int alpha = AlphaForDrawingStyle(m_drawingStyle);
    const QRectF box(r.left, r.top, r.Width(), r.Height());
    SmoothDrawingScope smooth(painter);
    if (!IsFillTransparent()) {
        painter.fillRect(box, SmoothColor(fill, alpha));
    }
    painter.setPen(MakeSmoothPen(line, alpha, width, DashCodeForLineStyle(m_lineStyle)));
    // The fill is already done, so the last call must draw the border alone.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
}
