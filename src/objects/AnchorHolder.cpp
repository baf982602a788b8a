/*
 * Works out where an object's anchors lie on the page and keeps the attached lines in step with
 * them. GetAnchorPoint turns an anchor's position and offset into a page point, which DrawMarkers
 * then moves by the canvas origin and scales. Re-routing and detaching find lines on the current
 * page and match their ends by the owner's name. The snap counts decide whether re-routing does
 * anything at all. Without an owner, no line is touched and no marker drawn.
 */
#include "objects/AnchorHolder.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"
#include "objects/LayoutViewServices.h"
#include "objects/LineEndLink.h"
#include "objects/LumenObj.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "objects/ObjUtil.h"
#include "objects/OwnedObjArray.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <algorithm>

using platform::Point;
using platform::Rect;

// A limit of 0 counts as none, like -1. With 5 anchors, a limit of 3 gives 3 and a limit of 8
// gives 5.
int clsAnchorHolder::GetAnchorCount() const {
    const int count = m_anchors.GetCount();
    return m_anchors.m_limit > 0 && m_anchors.m_limit < count ? m_anchors.m_limit : count;
}

// A maximum of -1 means unlimited, while 0 is full from the start. An end index other than 0 is
// taken as the second end.
bool clsAnchorHolder::IsAnchorFull(const clsAnchorItem& anchor, int endIndex) const {
    const int count = endIndex == 0 ? anchor.m_snappedIn : anchor.m_snappedOut;
    const int maximum = endIndex == 0 ? anchor.m_maxSnappedIn : anchor.m_maxSnappedOut;
    return maximum != -1 && count >= maximum;
}

// Searches the whole list, so an anchor beyond the limit is found too; the result is null when no
// anchor has the id.
clsAnchorItem* clsAnchorHolder::FindAnchor(int id) const {
    for (int i = 0; i < m_anchors.GetCount(); ++i) {
        if (m_anchors.GetAnchor(i).m_id == id) {
            return &m_anchors.GetAnchor(i);
        }
    }
    return nullptr;
}

bool clsAnchorHolder::HasLinkedAnchors() const {
    for (int i = 0; i < m_anchors.GetCount(); ++i) {
        const clsAnchorItem& anchor = m_anchors.GetAnchor(i);
        if (anchor.m_snappedIn != 0 || anchor.m_snappedOut != 0) {
            return true;
        }
    }
    return false;
}

// Anchors are added in rising position order: mask 5 has bits 0 and 2 set and gives anchors at
// positions 0 and 2. Bits above 8 are ignored.
void clsAnchorHolder::SetDefaultAnchors(unsigned mask) {
    m_anchors.RemoveAll();
    for (int position = 0; position <= 8; ++position) {
        if ((mask & (1u << position)) != 0) {
            m_anchors.AddAnchor(position);
        }
    }
}

// The line ends themselves stay attached, but HasLinkedAnchors is false afterwards, so
// ReRouteLines returns at once.
void clsAnchorHolder::ClearSnapCounts() {
    for (int i = 0; i < m_anchors.GetCount(); ++i) {
        m_anchors.GetAnchor(i).m_snappedIn = 0;
        m_anchors.GetAnchor(i).m_snappedOut = 0;
    }
}

// Only an offset pointing outward counts, and the largest one wins. A left-middle anchor at x -8
// gives a width of 18; with no outward offset both values are 10.
platform::Size clsAnchorHolder::GetAnchorMargin() const {
    int reachX = 0;
    int reachY = 0;
    for (int i = 0; i < GetAnchorCount(); ++i) {
        const clsAnchorItem& a = m_anchors.GetAnchor(i);
        const int dx = a.m_offset.x;
        const int dy = a.m_offset.y;
        if (a.m_position == clsAnchorItem::kLeftMiddle && dx < 0) {
            reachX = std::max(reachX, -dx);
        }
        if ((a.m_position == clsAnchorItem::kBottomRight ||
             a.m_position == clsAnchorItem::kRightMiddle) &&
            dx > 0) {
            reachX = std::max(reachX, dx);
        }
        if (a.m_position == clsAnchorItem::kTopCentre && dy < 0) {
            reachY = std::max(reachY, -dy);
        }
        if (a.m_position == clsAnchorItem::kBottomCentre && dy > 0) {
            reachY = std::max(reachY, dy);
        }
    }
    return {reachX + 10, reachY + 10};
}

namespace {

// The middle is a whole number: edges 10 and 15 give 12. An unknown position yields the page
// origin, not a point on the rectangle.
Point BasePoint(const Rect& r, int position) {
    const int cx = (r.left + r.right) / 2;
    const int cy = (r.top + r.bottom) / 2;
    switch (position) {
    case clsAnchorItem::kTopLeft:
        return {r.left, r.top};
    case clsAnchorItem::kTopRight:
        return {r.right, r.top};
    case clsAnchorItem::kBottomRight:
        return {r.right, r.bottom};
    case clsAnchorItem::kBottomLeft:
        return {r.left, r.bottom};
    case clsAnchorItem::kTopCentre:
        return {cx, r.top};
    case clsAnchorItem::kRightMiddle:
        return {r.right, cy};
    case clsAnchorItem::kBottomCentre:
        return {cx, r.bottom};
    case clsAnchorItem::kLeftMiddle:
        return {r.left, cy};
    case clsAnchorItem::kCentre:
        return {cx, cy};
    default:
        return {0, 0};
    }
}

} // namespace

bool clsAnchorHolder::GetAnchorPoint(Point* point, int* id, platform::COLORREF* color,
                                     bool byIndex) const {
    const clsAnchorItem* anchor = nullptr;
    if (byIndex) {
        // The range is the whole list, not just the anchors in use.
        if (*id >= 0 && *id < m_anchors.GetCount()) {
            anchor = &m_anchors.GetAnchor(*id);
        }
    } else {
        anchor = FindAnchor(*id);
    }
    if (!anchor) {
        *id = -1;
        return false;
    }
    Rect rect;
    double angle = 0.0;
    Point centre;
    if (m_owner) {
        rect = m_owner->GetAnchorRect();
        const clsObjRotTracker* tracker = m_owner->GetTracker();
        const clsGroupInfo* group = m_owner->GetOwnGroupInfo();
        // A group's own anchors stay on the unrotated anchor rectangle. Other anchors of a turned
        // owner are measured on the tracker's bounds and rotated below.
        const bool groupAnchors = group && group->GetAnchorHolder(0) == this;
        if (tracker && tracker->m_dAngle != 0.0 && !groupAnchors) {
            rect = tracker->m_rectBounds;
            angle = tracker->m_dAngle;
            centre = tracker->GetBoundsCenter();
        }
    }
    Point p = BasePoint(rect, anchor->m_position);
    if (anchor->m_offsetInPixels) {
        p = p + anchor->m_offset;
    } else {
        // The offset is a percentage of the rectangle. For positive offsets the 49 rounds to the
        // nearest whole, halves down: 25 percent of 150 is 37.5 and gives 37, of 151 is 37.75 and
        // gives 38.
        p.x += (rect.Width() * anchor->m_offset.x + 49) / 100;
        p.y += (rect.Height() * anchor->m_offset.y + 49) / 100;
    }
    if (color) {
        *color = anchor->m_useSnapColor ? anchor->m_snapColor : platform::kColorNone;
    }
    // Rotating after the offset is added makes the offset turn with the owner.
    if (angle != 0.0) {
        clsLumenObj::RotatePoints(&p, &p, 1, angle, centre.x, centre.y);
    }
    // The caller's old point is compared before it is overwritten, so a caller that wants to know
    // about movement must pass that point in.
    const bool moved = !(p == *point);
    *point = p;
    return moved;
}

namespace {

// The current page's lines with at least one attached end.
clsObjArray LinkedLines() {
    clsObjArray lines;
    if (LayoutPage* page = ProgramEnvironment::Get().GetCurrentPage()) {
        clsOwnedObjArray& objects = page->GetObjects();
        for (int i = 0; i < objects.GetSize(); ++i) {
            const clsLineEndLink* link = objects[i]->GetLineEndLink();
            if (link && (link->IsStartAttached() || link->IsEndAttached())) {
                lines.Add(objects[i]);
            }
        }
    }
    return lines;
}

} // namespace

bool clsAnchorHolder::ReRouteLines(const clsObjArray* lines) {
    if (!m_owner || !HasLinkedAnchors()) {
        return false;
    }
    // The page is searched only when the caller gave no list.
    const clsObjArray found = lines ? clsObjArray() : LinkedLines();
    bool moved = false;
    for (clsLumenObj* line : lines ? *lines : found) {
        if (clsLineEndLink* link = line ? line->GetLineEndLink() : nullptr) {
            // The call stands left of the || so that each line is followed; the other way round,
            // the first moved line would stop the rest from being updated.
            moved = link->FollowAnchors(m_owner->m_name, *this) || moved;
        }
    }
    return moved;
}

int clsAnchorHolder::DetachLines() {
    if (!m_owner) {
        return 0;
    }
    int freed = 0;
    for (clsLumenObj* line : LinkedLines()) {
        // LinkedLines returns only objects that have a link, so it needs no null check here. A
        // line with both ends on the owner counts twice.
        for (clsLineEndLink::End& end : line->GetLineEndLink()->m_ends) {
            // Without the empty test, an owner with no name would match ends that have no target.
            if (!end.target.isEmpty() && end.target == m_owner->m_name) {
                end = clsLineEndLink::End();
                ++freed;
            }
        }
    }
    return freed;
}

void clsAnchorHolder::DrawMarkers(QPainter& painter, bool show) const {
    LayoutViewServices* view = m_owner ? m_owner->GetView() : nullptr;
    if (!view || !view->IsEditable() || !show ||
        painter.device()->devType() == QInternal::Printer) {
        return;
    }
    const Point origin = view->GetCanvasOrigin();
    for (int i = 0; i < GetAnchorCount(); ++i) {
        Point p;
        // A copy, because GetAnchorPoint writes -1 into it on failure.
        int index = i;
        platform::COLORREF color = platform::kColorNone;
        GetAnchorPoint(&p, &index, &color, true);
        Rect marker(p.x + origin.x - 2, p.y + origin.y - 2, p.x + origin.x + 3, p.y + origin.y + 3);
        ScaleRectCentre(&marker, view->GetZoom());
        // Only the centre of the scaled rectangle is used: the zoom moves a marker but does not
        // enlarge it.
        const Point centre = marker.CenterPoint();
        DrawMarker(painter, centre.x, centre.y, color);
    }
}

void clsAnchorHolder::DrawMarker(QPainter& painter, int x, int y, platform::COLORREF color) const {
    painter.save();
    const QRect box(x - 2, y - 2, 5, 5);
    painter.fillRect(box, QGuiApplication::palette().color(QPalette::Base));
    painter.setPen(
        QPen(platform::IsColorNone(color) ? QColor(0, 0, 255) : platform::ToQColor(color), 0));
    painter.setBrush(Qt::NoBrush);
    // An outline covers one pixel more than the rectangle's size, so 4 by 4 fills the 5 by 5 box
    // exactly.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawLine(x - 2, y, x + 2, y);
    painter.drawLine(x, y - 2, x, y + 2);
    painter.restore();
}

// The count returned includes whatever the array held before the call.
int CollectAnchoredObjects(clsObjArray& out, const clsLumenObj* except) {
    if (LayoutPage* page = ProgramEnvironment::Get().GetCurrentPage()) {
        clsOwnedObjArray& objects = page->GetObjects();
        for (int i = objects.GetSize() - 1; i >= 0; --i) {
            if (objects[i] != except && objects[i]->GetAnchorHolder(0)) {
                out.Add(objects[i]);
            }
        }
    }
    return out.GetSize();
}
