/*
 * Turns a mouse drag into a selection rectangle, working in client coordinates for the pointer and
 * in image pixels for the result. The constructor records the starting selection and the handle
 * hit; Track or TrackRubberBand then picks the kind of drag before the first move. Each move is
 * computed afresh from the starting rectangle, snapped to image pixels and passed to the control.
 * Finish and Cancel both go through End, which restores the control's own selection and leaves the
 * outcome in m_result.
 */
#include "paint/SelectionTracker.h"

#include "paint/PaintCtrl.h"

#include <QPainter>
#include <algorithm>

using platform::Point;
using platform::Rect;

namespace {

// Side handles are centred on their edge, reaching this far to both sides of the midpoint.
constexpr int kHalf = clsSelectionTracker::kHandleSize / 2;

// The handle squares outside the normalised rectangle, in handle order.
Rect HandleRect(const Rect& r, int handle) {
    // For a rectangle from (10, 20) to (110, 80) the top left handle spans (2, 12) to (10, 20),
    // and the top one, centred on x 60, spans (56, 12) to (64, 20).
    const int s = clsSelectionTracker::kHandleSize;
    const Point c = r.CenterPoint();
    switch (handle) {
    case clsSelectionTracker::hitTopLeft:
        return Rect(r.left - s, r.top - s, r.left, r.top);
    case clsSelectionTracker::hitTopRight:
        return Rect(r.right, r.top - s, r.right + s, r.top);
    case clsSelectionTracker::hitBottomRight:
        return Rect(r.right, r.bottom, r.right + s, r.bottom + s);
    case clsSelectionTracker::hitBottomLeft:
        return Rect(r.left - s, r.bottom, r.left, r.bottom + s);
    case clsSelectionTracker::hitTop:
        return Rect(c.x - kHalf, r.top - s, c.x + kHalf, r.top);
    case clsSelectionTracker::hitRight:
        return Rect(r.right, c.y - kHalf, r.right + s, c.y + kHalf);
    case clsSelectionTracker::hitBottom:
        return Rect(c.x - kHalf, r.bottom, c.x + kHalf, r.bottom + s);
    // This is hitLeft: the callers loop from hitTopLeft to hitLeft, so no other value gets here.
    default:
        return Rect(r.left - s, c.y - kHalf, r.left, c.y + kHalf);
    }
}

// Which edges a handle moves: left, top, right, bottom.
struct Edges {
    bool left, top, right, bottom;
};

// Tells which edges follow the pointer; the others keep their starting values in both OnMouseMove
// and GetImageRect. A rubber band ignores the hit, and hitMiddle falls to the default, since a
// move shifts all four edges.
Edges MovedEdges(int hit, bool rubberBand) {
    if (rubberBand) {
        return {true, true, true, true};
    }
    switch (hit) {
    case clsSelectionTracker::hitTopLeft:
        return {true, true, false, false};
    case clsSelectionTracker::hitTopRight:
        return {false, true, true, false};
    case clsSelectionTracker::hitBottomRight:
        return {false, false, true, true};
    case clsSelectionTracker::hitBottomLeft:
        return {true, false, false, true};
    case clsSelectionTracker::hitTop:
        return {false, true, false, false};
    case clsSelectionTracker::hitRight:
        return {false, false, true, false};
    case clsSelectionTracker::hitBottom:
        return {false, false, false, true};
    case clsSelectionTracker::hitLeft:
        return {true, false, false, false};
    default:
        return {true, true, true, true};
    }
}

Rect Normalized(Rect r) {
    r.NormalizeRect();
    return r;
}

} // namespace

clsSelectionTracker::clsSelectionTracker(clsPaintCtrl& control, Point pressPoint)
    : m_control(control), m_start(pressPoint) {
    m_selection = control.GetSelectionRect();
    const platform::Size size = control.GetImageSize();
    m_imageRect = Rect(0, 0, size.cx, size.cy);
    // All three start equal, so a drag that has not yet changed the rectangle reports nothing to
    // the control.
    m_rect = m_startRect = m_lastRect = ToClient(m_selection);
    m_hit = HitTest(m_rect, pressPoint, m_selection == m_imageRect);
}

int clsSelectionTracker::HitTest(const Rect& clientRect, Point point, bool wholeImage) {
    const Rect r = Normalized(clientRect);
    // Handles are tested before the middle, and corners before sides. On a small selection they
    // overlap: at a width of 4 the top handle begins 2 pixels left of the left edge, inside the
    // top left handle's span, and the corner wins there.
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        if (HandleRect(r, handle).PtInRect(point)) {
            return handle;
        }
    }
    Rect inside = r;
    // Grown by one pixel so that the frame, drawn just outside the rectangle, also counts as the
    // middle.
    inside.InflateRect(1, 1);
    return inside.PtInRect(point) && !wholeImage ? hitMiddle : hitNothing;
}

void clsSelectionTracker::DrawFrame(QPainter& painter, const Rect& clientRect, bool handles) {
    const Rect r = Normalized(clientRect);
    painter.save();
    // The rectangle is already in client coordinates, so a zoom or scroll set on the painter must
    // not be applied again; restore brings it back.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 255), 0, Qt::DotLine));
    // A one pixel outline covers one pixel more than the width given. For left 10 and right 110
    // the lines fall on 9 and 110, leaving pixels 10 to 109 uncovered.
    painter.drawRect(QRect(r.left - 1, r.top - 1, r.Width() + 1, r.Height() + 1));
    if (handles) {
        painter.setPen(QPen(Qt::white, 0));
        painter.setBrush(QColor(0, 0, 255));
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            const Rect h = HandleRect(r, handle);
            painter.drawRect(QRect(h.left, h.top, h.Width() - 1, h.Height() - 1));
        }
    }
    painter.restore();
}

Rect clsSelectionTracker::ToClient(const Rect& image) const {
    return Rect(m_control.ImageToClient(image.TopLeft()),
                m_control.ImageToClient(image.BottomRight()));
}

Point clsSelectionTracker::ToImage(Point client) const {
    return m_control.ClientToImage(client);
}

void clsSelectionTracker::Track() {
    m_rubberBand = false;
}

void clsSelectionTracker::TrackRubberBand() {
    m_rubberBand = true;
    // The rectangle starts empty at the press point, replacing the selection's rectangle set by
    // the constructor.
    m_rect = m_startRect = m_lastRect = Rect(m_start, m_start);
}

void clsSelectionTracker::OnMouseMove(Point point) {
    // The pointer is held inside the image's client rectangle grown by a handle.
    Rect bounds = ToClient(m_imageRect);
    // A handle lies outside its edge, so the pointer needs this extra room to bring the edge to
    // the image's border. With an edge at 150 pressed at 155 and the border at 200, the pointer
    // has to reach 205.
    bounds.InflateRect(kHandleSize, kHandleSize);
    point.x = std::clamp(point.x, bounds.left, bounds.right);
    point.y = std::clamp(point.y, bounds.top, bounds.bottom);
    // Measured from the press and applied to m_startRect, not to the last position, so rounding
    // from earlier steps does not build up.
    const Point delta = point - m_start;
    const Edges moved = MovedEdges(m_hit, m_rubberBand);
    Rect r = m_startRect;
    if (m_rubberBand) {
        r = Rect(m_start, point);
    } else if (m_hit == hitMiddle) {
        r.OffsetRect(delta);
    } else {
        r.left += moved.left ? delta.x : 0;
        r.top += moved.top ? delta.y : 0;
        r.right += moved.right ? delta.x : 0;
        r.bottom += moved.bottom ? delta.y : 0;
    }
    // The edges being dragged lie on whole image pixels.
    const Rect snapped = ToClient(Rect(ToImage(r.TopLeft()), ToImage(r.BottomRight())));
    r = Rect(moved.left ? snapped.left : r.left, moved.top ? snapped.top : r.top,
             moved.right ? snapped.right : r.right, moved.bottom ? snapped.bottom : r.bottom);
    m_rect = r;
    // Compared after snapping, so pointer steps that stay within one image pixel do not reach the
    // control. m_rect must be set first, because GetImageRect reads it.
    if (m_rect != m_lastRect) {
        m_lastRect = m_rect;
        m_control.SetSelectionRect(GetImageRect(), true);
    }
}

// Edges that did not move are taken from m_selection rather than converted back from client
// coordinates, which could round them differently. In a 100 by 50 image, selection (20, 10, 60,
// 40) with its right edge dragged to 105 gives (20, 10, 100, 40). Dragged to 5, it gives an
// inverted rectangle, which End normalises.
Rect clsSelectionTracker::GetImageRect() const {
    if (m_control.GetImage().IsEmpty()) {
        return m_selection;
    }
    const Rect tracked(ToImage(m_rect.TopLeft()), ToImage(m_rect.BottomRight()));
    if (!m_rubberBand && m_hit == hitMiddle) {
        // A move keeps the selection's size and may reach past the image.
        return Rect(tracked.TopLeft(), m_selection.GetSize());
    }
    const Edges moved = MovedEdges(m_hit, m_rubberBand);
    Rect r(moved.left ? tracked.left : m_selection.left, moved.top ? tracked.top : m_selection.top,
           moved.right ? tracked.right : m_selection.right,
           moved.bottom ? tracked.bottom : m_selection.bottom);
    const auto clampX = [&](int v) { return std::clamp(v, m_imageRect.left, m_imageRect.right); };
    const auto clampY = [&](int v) { return std::clamp(v, m_imageRect.top, m_imageRect.bottom); };
    return Rect(clampX(r.left), clampY(r.top), clampX(r.right), clampY(r.bottom));
}

bool clsSelectionTracker::Finish(Point point) {
    // The release point counts as a last step, so the result is right even if no move came before
    // it.
    OnMouseMove(point);
    return End(true);
}

bool clsSelectionTracker::Cancel() {
    return End(false);
}

bool clsSelectionTracker::End(bool succeeded) {
    m_control.RestoreSelection(m_selection);
    const Rect result = Normalized(GetImageRect());
    // A click without a drag leaves an empty rectangle and so yields the whole image, yet Finish
    // still returns true; the return value only tells a release from a cancel.
    m_result = succeeded && !result.IsRectEmpty() ? result : m_imageRect;
    return succeeded;
}
