#pragma once
// The rotation loop of a tracker: the angle follows the mouse around the centre of the
// tracker's bounds (client coordinates while the loop runs), and the view shows the turned
// outline.

#include "layout/TrackingLoop.h"

class clsLumenView;
class clsObjRotTracker;

// Turns the tracker's object about the centre of its bounds, which the caller gives in
// client coordinates. Answers whether the angle changed; a cancelled loop puts it back.
bool TrackRotate(clsObjRotTracker& tracker, clsLumenView& view, platform::Point pt);

class RotateTrackLoop : public clsTrackingLoop {
public:
    RotateTrackLoop(clsObjRotTracker& tracker, clsLumenView& view, platform::Point pt);

    void OnMouseMove(platform::Point client, Qt::KeyboardModifiers modifiers) override;
    void OnRelease(platform::Point client, Qt::KeyboardModifiers modifiers) override;
    void OnCancel() override;

    // Whether the angle differs from the starting one; a loop that moved nothing or was
    // cancelled has the starting angle back.
    bool Finish();

private:
    void Step(platform::Point client, bool final);

    clsObjRotTracker& m_tracker;
    clsLumenView& m_view;
    double m_startAngle;
    double m_startPointAngle;
    bool m_moved = false;
};
