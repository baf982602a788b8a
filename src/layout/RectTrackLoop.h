#pragma once
// The move and resize loop of a tracker: the mouse moves the edges that the handle names
// (all four for the inside), the tracker adjusts the rectangle at every step, the view
// shows the outline, and near the view's edges the view scrolls on the loop's timer. The
// rectangle is in client coordinates throughout.

#include "layout/TrackingLoop.h"

class clsLumenView;
class clsObjRotTracker;

// One step of a move or resize: the rectangle (client coordinates) after the mouse moved
// the handle's edges is kept to the tracker's minimum size, adjusted in page coordinates
// by the tracker (grid, aspect, line steps) and reported to the status bar.
void AdjustTrackedRect(clsObjRotTracker& tracker, clsLumenView& view, int handle,
                       platform::Rect* rect, Qt::KeyboardModifiers modifiers);
// Moves or resizes the tracker's rectangle by the handle under the client point. Answers
// whether the rectangle changed; a cancelled loop puts it back.
bool TrackRect(clsObjRotTracker& tracker, clsLumenView& view, platform::Point pt, bool allowInvert);
// Drags out a rectangle from the client point; a click leaves the starting rectangle
// centred on it. Answers whether a rectangle was dragged out.
bool TrackRubberBand(clsObjRotTracker& tracker, clsLumenView& view, platform::Point pt,
                     bool allowInvert);

class RectTrackLoop : public clsTrackingLoop {
public:
    // rect: the starting rectangle (client coordinates); pt: the press point.
    RectTrackLoop(clsObjRotTracker& tracker, clsLumenView& view, int handle,
                  const platform::Rect& rect, platform::Point pt);

    void OnMouseMove(platform::Point client, Qt::KeyboardModifiers modifiers) override;
    void OnRelease(platform::Point client, Qt::KeyboardModifiers modifiers) override;
    void OnCancel() override;
    void OnTick() override;
    int TickInterval() const override;

    // Whether the rectangle differs from the starting one; a loop that moved nothing or
    // was cancelled has the starting rectangle back.
    bool Finish();
    const platform::Rect& GetRect() const { return m_rect; }

private:
    void Step(platform::Point client, Qt::KeyboardModifiers modifiers, bool final);
    void ShowOutline();

    clsObjRotTracker& m_tracker;
    clsLumenView& m_view;
    int m_handle;
    platform::Rect m_rect;
    platform::Rect m_saved;
    int m_width;
    int m_height;
    platform::Point m_offset; // press point minus the moved edges
    platform::Point m_cursor;
    platform::Point m_pressed; // where the drag started, on the screen
    Qt::KeyboardModifiers m_modifiers;
    bool m_moved = false;
};

// Whether the cursor (client coordinates) is near enough to an edge of the view to scroll
// it, and which way: -1, 0 or +1 per axis. Farther from the edge it scrolls on fewer
// calls (a call counter shared by the whole program).
bool GetAutoScrollDirection(const clsLumenView& view, platform::Point cursor, int* dx, int* dy);
// The period of a drag loop's autoscroll timer: the framework's step, longer with a wide
// grid at a high zoom.
int AutoScrollInterval(const clsLumenView& view);
// Scrolls the view one line per axis in the direction; reports old minus new position.
void AutoScrollStep(clsLumenView& view, int dx, int dy, int* movedX, int* movedY);
