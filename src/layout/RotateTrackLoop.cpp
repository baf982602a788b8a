/*
 * Turns a tracker's angle with the mouse. The loop writes each new angle straight into the
 * tracker, so OnCancel and Finish restore the starting angle there.
 */
#include "layout/RotateTrackLoop.h"

#include "layout/LumenView.h"
#include "objects/ObjRotTracker.h"
#include "objects/ObjUtil.h"

using platform::Point;

RotateTrackLoop::RotateTrackLoop(clsObjRotTracker& tracker, clsLumenView& view, Point pt)
    : m_tracker(tracker), m_view(view), m_startAngle(tracker.m_dAngle),
      m_startPointAngle(tracker.GetAngleToPoint(pt.x, pt.y)) {}

void RotateTrackLoop::Step(Point client, bool final) {
    const double previous = m_tracker.m_dAngle;
    // Only the turn since the press counts, so the object does not jump to the pointer: from an
    // angle of 10, pressed at 30 and dragged to 50, it becomes 30.
    m_tracker.m_dAngle = NormalizeDegrees(m_tracker.GetAngleToPoint(client.x, client.y) -
                                          m_startPointAngle + m_startAngle);
    const bool changed = m_tracker.m_dAngle != previous;
    if (changed || final) {
        m_view.ClearTrackFeedback();
        m_tracker.OnChangedAngle(previous);
        if (!final) {
            m_moved = true;
        }
    }
    if (!final && changed) {
        m_view.SetTrackFeedback(m_tracker.RotatedOutline(m_view));
    }
}

void RotateTrackLoop::OnMouseMove(Point client, Qt::KeyboardModifiers /*modifiers*/) {
    Step(client, false);
}

void RotateTrackLoop::OnRelease(Point client, Qt::KeyboardModifiers /*modifiers*/) {
    Step(client, true);
}

void RotateTrackLoop::OnCancel() {
    m_view.ClearTrackFeedback();
    m_tracker.m_dAngle = m_startAngle;
}

bool RotateTrackLoop::Finish() {
    m_view.ClearTrackFeedback();
    // The release step may have set an angle without any earlier change; a mere click must not
    // turn the object.
    if (!m_moved) {
        m_tracker.m_dAngle = m_startAngle;
    }
    return m_tracker.m_dAngle != m_startAngle;
}

bool TrackRotate(clsObjRotTracker& tracker, clsLumenView& view, Point pt) {
    RotateTrackLoop loop(tracker, view, pt);
    return view.RunTrackingLoop(loop) && loop.Finish();
}
