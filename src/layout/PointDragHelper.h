#pragma once
// The loop that drags one vertex of a polyline in point-edit mode: the dragged point
// follows the mouse, kept inside the client area and drawn to the grid or to its
// neighbours' lines, and the view shows the rubber band from the previous neighbour
// through the point to the next one. Near the view's edges the view scrolls on the loop's
// timer. All points are client coordinates.

#include "layout/TrackingLoop.h"
#include "objects/LayoutViewServices.h"

#include <optional>
#include <vector>

class clsLumenView;

class clsPointDragHelper : public clsTrackingLoop {
public:
    // gridX, gridY: the view's snapping steps (1 with the grid off); client: the area the
    // point stays in (an empty one does not hold it).
    clsPointDragHelper(clsLumenView& view, const VertexDrag& drag, int gridX, int gridY,
                       const platform::Rect& client);

    // Runs the drag; the point where it was dropped, or nothing when it was cancelled,
    // could not start or ended where it started.
    std::optional<platform::Point> Track();

    // The point the mouse position gives.
    platform::Point ConstrainPoint(platform::Point point, Qt::KeyboardModifiers modifiers) const;
    // The rubber band: the previous neighbour, the point, the next neighbour (the absent
    // ones left out).
    std::vector<platform::Point> RubberBand() const;

    void OnMouseMove(platform::Point client, Qt::KeyboardModifiers modifiers) override;
    void OnRelease(platform::Point client, Qt::KeyboardModifiers modifiers) override;
    void OnCancel() override;
    void OnTick() override;
    int TickInterval() const override;

    platform::Point GetCurrent() const { return m_drag.current; }

private:
    void Step(platform::Point client, Qt::KeyboardModifiers modifiers);

    clsLumenView& m_view;
    VertexDrag m_drag;
    platform::Point m_start;
    int m_gridX;
    int m_gridY;
    platform::Rect m_client;
    platform::Point m_cursor;
    Qt::KeyboardModifiers m_modifiers;
    bool m_cancelled = false;
};
