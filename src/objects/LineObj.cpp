/*
 * Stores, hit-tests and draws a straight line whose two ends are points of its own rectangle,
 * picked by the corner code and swap flag kept in m_link. A change of the rectangle reaches
 * UpdateRectFromPoints, which lets the link normalise the orientation and snap the ends again
 * before the tracker's angle is derived from them. Turning goes the other way: SetAngle rotates
 * the two ends and writes them back through the link as rectangle edges. The link finds the
 * rectangle through its owner pointer, so that pointer must name this object before geometry is
 * asked for.
 */
#include "objects/LineObj.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/AnchorHolder.h"
#include "objects/AnchorItem.h"
#include "objects/ArrowGeometry.h"
#include "objects/LayoutViewServices.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "objects/ObjUtil.h"
#include "objects/SmoothDrawing.h"
#include "objects/properties/PropObj.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"

#include <QPainter>
#include <cmath>

using platform::Point;
using platform::Rect;

QUILLARET_IMPLEMENT_SERIAL(clsLineObj, clsBaseLineObj, 0);

clsLineObj::clsLineObj() {
    m_lineTracking = true;
    m_link.m_owner = this;
}

void clsLineObj::Serialize(platform::Archive& ar) {
    clsBaseLineObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteI32(m_arrowhead);
        ar.WriteU16(static_cast<uint16_t>(m_arrowheadHeight));
        ar.WriteU32(m_altLineColor);
        ar.WriteI32(m_arrowheadType);
        ar.WriteI32(m_arrowheadLength);
        return;
    }
    // These words must be consumed even where they are dropped, or the arrowhead fields after them
    // would be read from the wrong place.
    if (ar.FileVersion() < 400) {
        ar.ReadU32();
        ar.ReadU32();
        m_lineColor = ar.ReadU32();
    }
    m_arrowhead = ar.ReadI32();
    // The height comes from an unsigned word and the length from a signed 32-bit value; both pass
    // through the same bound before they are kept.
    m_arrowheadHeight = BoundedArrowheadSize(ar.ReadU16());
    m_altLineColor = ar.ReadU32();
    m_arrowheadType = ar.ReadI32();
    m_arrowheadLength = BoundedArrowheadSize(ar.ReadI32());
}

// Called from the middle of clsLumenObj::Serialize, after the group record and before the anchor
// list, so the link's bytes come before the arrowhead fields. Moving the call would change the
// stored layout.
void clsLineObj::SerializeExtra(platform::Archive& ar) {
    m_link.Serialize(ar);
}

void clsLineObj::SetDefaults() {
    clsBaseLineObj::SetDefaults();
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    SetRect(Rect(0, 0, options.ObjSizeX, options.ObjSizeY));
    m_link.m_swap = true;
}

std::unique_ptr<clsPropObj> clsLineObj::CreateProperty(unsigned id, bool full) {
    // The angle of a line follows from its two ends and UpdateRectFromPoints computes it afresh,
    // so it is not offered as a value to type.
    if (id == kPropRotationAngle || id == kPropFillColor) {
        return nullptr;
    }
    return clsBaseLineObj::CreateProperty(id, full);
}

QString clsLineObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolLine);
}

bool clsLineObj::IsStatusRectHidden() const {
    const LayoutViewServices* view = GetView();
    return view && view->IsGridCellMode();
}

// ---------------------------------------------------------------------------------------
// Hit testing and drawing

int clsLineObj::HitTest(Point pt) {
    if (m_groupId >= 0) {
        return clsBaseLineObj::HitTest(pt);
    }
    // The reach shrinks as the view is magnified: 500 / 100 gives 5 page units at zoom 100, 2 at
    // zoom 200. At 400 or more the quotient is 1 or 0, and 1 is used.
    int tolerance = 500 / ViewZoom();
    if (tolerance < 2) {
        tolerance = 1;
    }
    const Rect r = GetBoundRect(false);
    if (r.Width() < tolerance || r.Height() < tolerance) {
        // A nearly flat line is hit within the tolerance around it while not selected.
        Rect grown = r;
        if (!IsSelected()) {
            grown.InflateRect(tolerance, tolerance);
        }
        // The base test works on the object's own rectangle, so the grown one is put in place for
        // the call and the real one must come back before returning. With tolerance 5, a line of
        // 100 by 2 is tested as 110 by 12.
        SetRect(grown);
        const int hit = clsBaseLineObj::HitTest(pt);
        SetRect(r);
        return hit;
    }
    const int hit = clsBaseLineObj::HitTest(pt);
    // The base class has judged the rectangle; a diagonal must also pass close to the point.
    // Horizontal and vertical lines keep the base result.
    if (m_link.m_cornerCode == clsLineEndLink::kTopLeftToBottomRight) {
        if (!PointNearSegment(pt.x, pt.y, r.left, r.top, r.right, r.bottom, tolerance)) {
            return clsObjRotTracker::kHitNothing;
        }
    } else if (m_link.m_cornerCode == clsLineEndLink::kTopRightToBottomLeft) {
        if (!PointNearSegment(pt.x, pt.y, r.left, r.bottom, r.right, r.top, tolerance)) {
            return clsObjRotTracker::kHitNothing;
        }
    }
    return hit;
}

void clsLineObj::Draw(QPainter& painter) {
    platform::COLORREF line = platform::kColorNone;
    GetLineColor(&line);
    if (!IsRealColor(line)) {
        return;
    }
    const int width = EffectiveLineWidth(m_lineWidth, ViewZoom());
    Point first;
    Point second;
    m_link.GetEndPoints(&first, &second, m_link.m_swap, nullptr, nullptr);
    const Point offset = CanvasOffset(*this);
    first = first + offset;
    second = second + offset;
    const int alpha = AlphaForDrawingStyle(m_drawingStyle);
    const int dash = DashCodeForLineStyle(m_lineStyle);

    if (m_arrowhead == kArrowNone) {
        Point from = first;
        Point to = second;
        // Without arrowheads the direction does not show, so the line is drawn from left to right.
        if (second.x < first.x) {
            std::swap(from, to);
        }
        // The rising diagonal is drawn one unit higher: ends (0,50) and (100,0) become (0,49) and
        // (100,-1). Lines with arrowheads do not get this shift.
        if (m_link.m_cornerCode == clsLineEndLink::kTopRightToBottomLeft) {
            --from.y;
            --to.y;
        }
        SmoothDrawingScope smooth(painter);
        painter.setPen(MakeSmoothPen(line, alpha, width, dash));
        painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
        return;
    }
    // The line runs from the second point to the first: its start is the second point.
    int ends = kArrowAtBoth;
    // The names refer to the order of the points handed to DrawArrowLine, where the link's second
    // end comes first. An arrowhead value other than none, start or end draws both heads.
    if (m_arrowhead == kArrowStart) {
        ends = kArrowAtFirst;
    } else if (m_arrowhead == kArrowEnd) {
        ends = kArrowAtSecond;
    }
    DrawArrowLine(painter, second, first, line, m_arrowheadType, ends, m_arrowheadLength,
                  m_arrowheadHeight, width, alpha, dash, false);
}

// ---------------------------------------------------------------------------------------
// Geometry

void clsLineObj::Update(bool full, int hint) {
    LayoutViewServices* view = GetView();
    const bool selectedTogether = view && !view->GetSelectionList().IsEmpty();
    // A line put back as it was stored (a batch of the view) keeps its direction.
    const bool stored = view && view->IsInBatchOperation();
    // With no head or two heads, both directions look alike, so the swap flag returns to its
    // default. A line with one head keeps the flag, since exchanging its ends would move the head.
    if ((m_arrowhead == kArrowNone || m_arrowhead == kArrowBoth) && !selectedTogether && !stored &&
        !m_link.m_swap) {
        m_link.m_swap = true;
    }
    clsBaseLineObj::Update(full, hint);

    // The colour of the anchor the second end (else the first) is attached to.
    m_altLineColor = platform::kColorNone;
    for (int end : {1, 0}) {
        int anchorId = -1;
        clsLumenObj* target =
            end == 1 ? m_link.GetEndTarget(&anchorId) : m_link.GetStartTarget(&anchorId);
        clsAnchorHolder* holder = target ? target->GetAnchorHolder(0) : nullptr;
        const clsAnchorItem* anchor = holder ? holder->FindAnchor(anchorId) : nullptr;
        // An anchor without a snap colour does not end the search, so the first end can still
        // supply one.
        if (anchor && anchor->m_useSnapColor) {
            m_altLineColor = anchor->m_snapColor;
            break;
        }
    }
}

void clsLineObj::UpdateRectFromPoints() {
    EnsureTrackerKeepingState();
    const LayoutViewServices* view = GetView();
    // In a batch operation the corner code, attachments and angle stay as they were stored.
    if (!(view && view->IsInBatchOperation())) {
        if (!m_link.m_owner) {
            m_link.m_owner = this;
        }
        // Snapping needs an upright rectangle, so orientation is settled first. A snapped end may
        // pull the rectangle over again, which is why a successful ReSnap is followed by a second
        // pass.
        m_link.NormalizeOrientation(true);
        if (IsEditable() && m_link.ReSnap(false)) {
            m_link.NormalizeOrientation(true);
        }
        MarkAttachedHandles();
        m_tracker->m_rectLast = GetBoundRect(false);
        Point a = m_link.GetFirstEndPoint();
        Point b = m_link.GetSecondEndPoint();
        // Ordering the ends by x keeps the angle between -90 and 90 degrees. Ends (100,0) and
        // (0,100) are exchanged, and atan2(-100, 100) gives -45.
        if (b.x < a.x) {
            std::swap(a, b);
        }
        m_tracker->m_dAngle = RadiansToDegrees(std::atan2(b.y - a.y, b.x - a.x));
    }
    clsBaseLineObj::UpdateRectFromPoints();
}

void clsLineObj::BuildOutline() {
    EnsureTrackerKeepingState();
    const Point centre = m_tracker->GetBoundsCenter();
    // The points are relative to the bounds centre, the form RotatePoints expects when source and
    // destination differ.
    m_outline = {m_link.GetFirstEndPoint() - centre, m_link.GetSecondEndPoint() - centre};
}

void clsLineObj::SetAngle(double degrees) {
    EnsureTrackerKeepingState();
    // The previous angle must be read before the base call replaces it, because the ends turn by
    // the difference: going from 30 to 45 degrees turns them by 15.
    const double old = m_tracker->m_dAngle;
    clsBaseLineObj::SetAngle(degrees);
    const Point oldCentre = GetBoundRect(false).CenterPoint();
    Point ends[2];
    int positions[2] = {0, 0};
    m_link.GetEndPoints(&ends[0], &ends[1], m_link.m_swap, &positions[0], &positions[1]);
    // Adding 1 before halving rounds an odd positive sum up: ends at 0 and 101 give 51.
    const int cx = (ends[0].x + 1 + ends[1].x) / 2;
    const int cy = (ends[0].y + 1 + ends[1].y) / 2;
    RotatePoints(ends, ends, 2, degrees - old, cx, cy);
    m_link.SetEndPoints(ends[0], ends[1], positions[0], positions[1]);
    Rect now = GetBoundRect(false);
    const Point newCentre = now.CenterPoint();
    // Rounding the turned ends can shift the rectangle's centre. Moving it back keeps repeated
    // turns from drifting.
    if (newCentre != oldCentre) {
        now.OffsetRect(oldCentre.x - newCentre.x, oldCentre.y - newCentre.y);
        SetRect(now);
    }
}

void clsLineObj::MarkAttachedHandles() {
    if (!m_tracker) {
        return;
    }
    // The low eight bits hold the tracker style; the eight above them mark handles 0 to 7. Old
    // marks go first so that a freed end loses its mark.
    m_tracker->m_nStyle &= 0xFF;
    // IsSelected tests the whole style for non-zero, so a mark set on an unselected line would
    // make it count as selected.
    if (!IsSelected()) {
        return;
    }
    const auto mark = [this](Point p) {
        const unsigned mask = m_tracker->GetHandleMask();
        for (int handle = 0; handle < 8; ++handle) {
            Rect square = m_tracker->GetHandleRect(handle);
            square.InflateRect(2, 2);
            if ((mask & (1u << handle)) != 0 && square.PtInRect(p)) {
                // Handle 3, for example, sets bit 11, 0x800.
                m_tracker->m_nStyle |= (1u << handle) << 8;
            }
        }
    };
    if (m_link.IsEndAttached()) {
        mark(m_link.GetSecondEndPoint());
    }
    if (m_link.IsStartAttached()) {
        mark(m_link.GetFirstEndPoint());
    }
}
