/*
 * Drags one polyline vertex while the view's tracking loop runs. Track starts the loop and blocks
 * until it ends; meanwhile mouse moves and the release pass through Step, which constrains the
 * point and refreshes the rubber band, and timer ticks scroll the view. As all points are client
 * coordinates, each scroll step has to shift the stored ones along with the page. Track then
 * compares the dragged point with the shifted start to tell whether there was a move.
 */
#include "layout/PointDragHelper.h"

#include "layout/LumenView.h"
#include "layout/RectTrackLoop.h"
#include "objects/ObjUtil.h"

#include <algorithm>
#include <cstdlib>

using platform::Point;
using platform::Rect;

namespace {

// The point is drawn to a neighbour's line when it comes within 4 pixels of it.
constexpr int kAlignReach = 5;

} // namespace

clsPointDragHelper::clsPointDragHelper(clsLumenView& view, const VertexDrag& drag, int gridX,
                                       int gridY, const Rect& client)
    : m_view(view), m_drag(drag), m_start(drag.current), m_gridX(gridX), m_gridY(gridY),
      m_client(client), m_cursor(drag.current) {}

Point clsPointDragHelper::ConstrainPoint(Point point, Qt::KeyboardModifiers modifiers) const {
    // Returns before the clamps, whose upper bound would lie below the lower one; grid and
    // neighbour alignment are skipped too.
    if (m_client.IsRectEmpty()) {
        return point;
    }
    // The right and bottom edges are exclusive: an area from 0 to 800 holds x up to 799.
    point.x = std::clamp(point.x, m_client.left, m_client.right - 1);
    point.y = std::clamp(point.y, m_client.top, m_client.bottom - 1);
    // A step below 2 on either axis turns the grid off for both, and the neighbours' lines take
    // over. Each axis is tested by itself and the previous neighbour wins: with its x at 100, 104
    // becomes 100 and 105 stays.
    if (m_gridX < 2 || m_gridY < 2) {
        if (std::abs(point.x - m_drag.previous.x) < kAlignReach) {
            point.x = m_drag.previous.x;
        } else if (std::abs(point.x - m_drag.next.x) < kAlignReach) {
            point.x = m_drag.next.x;
        }
        if (std::abs(point.y - m_drag.previous.y) < kAlignReach) {
            point.y = m_drag.previous.y;
        } else if (std::abs(point.y - m_drag.next.y) < kAlignReach) {
            point.y = m_drag.next.y;
        }
    } else if (!(modifiers & Qt::AltModifier)) {
        // The grid belongs to the page, so the point is snapped in document coordinates and
        // converted back. Holding Alt skips this.
        Point page = m_view.ClientToDoc(point);
        SnapToMultiple(&page.x, m_gridX);
        SnapToMultiple(&page.y, m_gridY);
        point = m_view.DocToClient(page);
    }
    return point;
}

std::vector<Point> clsPointDragHelper::RubberBand() const {
    std::vector<Point> points;
    if (!m_drag.noPrevious) {
        points.push_back(m_drag.previous);
    }
    points.push_back(m_drag.current);
    if (!m_drag.noNext) {
        points.push_back(m_drag.next);
    }
    return points;
}

void clsPointDragHelper::Step(Point client, Qt::KeyboardModifiers modifiers) {
    // Kept as it came, before any constraint, because OnTick takes the scroll direction from it
    // and constrains it anew.
    m_cursor = client;
    m_modifiers = modifiers;
    const Point point = ConstrainPoint(client, modifiers);
    if (point != m_drag.current) {
        m_drag.current = point;
        m_view.SetTrackFeedback(RubberBand());
    }
}

void clsPointDragHelper::OnMouseMove(Point client, Qt::KeyboardModifiers modifiers) {
    Step(client, modifiers);
}

void clsPointDragHelper::OnRelease(Point client, Qt::KeyboardModifiers modifiers) {
    // The release can lie elsewhere than the last move, so its position is applied as well.
    Step(client, modifiers);
}

void clsPointDragHelper::OnCancel() {
    m_cancelled = true;
}

void clsPointDragHelper::OnTick() {
    int dx = 0;
    int dy = 0;
    if (!GetAutoScrollDirection(m_view, m_cursor, &dx, &dy)) {
        return;
    }
    int movedX = 0;
    int movedY = 0;
    AutoScrollStep(m_view, dx, dy, &movedX, &movedY);
    const Point moved(movedX, movedY);
    // Moves the neighbours by what the scroll step reported, so that they stay on their places on
    // the page.
    if (!m_drag.noPrevious) {
        m_drag.previous = m_drag.previous + moved;
    }
    if (!m_drag.noNext) {
        m_drag.next = m_drag.next + moved;
    }
    // Without this shift, Track would compare the drop with a place that has scrolled away. If the
    // step reports (0, -10), a start at y 300 becomes 290, and a mouse resting at 300 now counts
    // as a move.
    m_start = m_start + moved;
    // The mouse may be at rest, but the page under it has moved, so the point is worked out again
    // from the last position.
    m_drag.current = ConstrainPoint(m_cursor, m_modifiers);
    m_view.SetTrackFeedback(RubberBand());
}

int clsPointDragHelper::TickInterval() const {
    return AutoScrollInterval(m_view);
}

std::optional<Point> clsPointDragHelper::Track() {
    const bool ran = m_view.RunTrackingLoop(*this);
    // Also done when the loop could not start or was cancelled, so no rubber band stays behind.
    m_view.ClearTrackFeedback();
    if (!ran || m_cancelled || m_drag.current == m_start) {
        return std::nullopt;
    }
    return m_drag.current;
}
