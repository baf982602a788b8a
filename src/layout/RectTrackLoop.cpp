/*
 * Moves, resizes or drags out a tracker's rectangle with the mouse. TrackRect and TrackRubberBand
 * build a RectTrackLoop, hand it to the view's RunTrackingLoop and store the client rectangle it
 * ends with in the tracker, converted to page coordinates when the tracker has an object. Mouse
 * steps and scrolling ticks alike pass the rectangle through AdjustTrackedRect, which takes it to
 * the page and back. Finish must follow the loop, since it settles whether anything moved by
 * comparing with m_saved.
 */
#include "layout/RectTrackLoop.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenView.h"
#include "objects/LumenObj.h"
#include "objects/ObjRotTracker.h"

#include <QScrollBar>
#include <algorithm>

using platform::Point;
using platform::Rect;

void AdjustTrackedRect(clsObjRotTracker& tracker, clsLumenView& view, int handle, Rect* rect,
                       Qt::KeyboardModifiers modifiers) {
    if (handle != clsObjRotTracker::kHitMiddle) {
        EnforceMinimumSize(*rect, handle, tracker.m_sizeMin, tracker.m_bAllowInvert);
    }
    clsLumenObj* object = tracker.m_pObject;
    // Without an object the rectangle has no place on the page, so it stays in client pixels and
    // gets no grid.
    if (!object) {
        return;
    }
    // Set before the early return below, because TrackRect reads it after the loop to tell a move
    // from a resize.
    tracker.m_nLastHandle = handle;
    // A rectangle that still covers the object's saved place on the screen is left alone, so that
    // rounding and the grid cannot shift it.
    if (*rect == view.DocToClientRect(object->m_savedBoundRect, true)) {
        return;
    }
    Rect r = view.ClientToDocRect(*rect);
    const GridSnap grid{view.GetGridX(), view.GetGridY(), view.IsSnapRectOn()};
    tracker.AdjustPageRect(handle, &r, modifiers, grid, !view.HasSelection());
    view.ReportPosition(r);
    *rect = view.DocToClientRect(r, true);
}

bool TrackRect(clsObjRotTracker& tracker, clsLumenView& view, Point pt, bool allowInvert) {
    tracker.m_rectStart = tracker.m_rect;
    // The hit test and the loop work in client pixels; without an object m_rect is in them
    // already.
    const Rect client =
        tracker.m_pObject ? view.DocToClientRect(tracker.m_rect, true) : tracker.m_rect;
    int handle = tracker.HitTestClient(client, pt);
    if (handle < 0) {
        return false;
    }
    if (tracker.m_pObject) {
        // An object that cannot be resized is moved, whichever handle was hit.
        if (handle != clsObjRotTracker::kHitMiddle && !tracker.m_pObject->IsResizable()) {
            handle = clsObjRotTracker::kHitMiddle;
        }
        // A line shape is dragged by two handles only: a hit on 7 acts like one on the top left, a
        // hit on 5 like one on the bottom right.
        if (tracker.m_pObject->IsLineShape()) {
            if (handle == 4 || handle == 7) {
                handle = clsObjRotTracker::kHitTopLeft;
            } else if (handle == 5 || handle == 6) {
                handle = clsObjRotTracker::kHitBottomRight;
            }
        }
        tracker.m_rectLast = tracker.m_rectStart;
    }
    tracker.m_bAllowInvert = allowInvert;
    RectTrackLoop loop(tracker, view, handle, client, pt);
    // Finish runs only when the loop answers true; otherwise the rectangle below goes back to
    // m_rectStart.
    const bool changed = view.RunTrackingLoop(loop) && loop.Finish();
    if (!changed) {
        tracker.m_rect = tracker.m_rectStart;
        return false;
    }
    tracker.m_rect = tracker.m_pObject ? view.ClientToDocRect(loop.GetRect()) : loop.GetRect();
    if (tracker.m_pObject && tracker.m_nLastHandle == clsObjRotTracker::kHitMiddle) {
        // A move keeps the size exactly: the loop moves the box in client pixels, and below
        // 100 per cent its two edges, each taken back to the page on its own, may round
        // apart; so may grid snapping move the right or bottom edge.
        tracker.m_rect.right = tracker.m_rect.left + tracker.m_rectStart.Width();
        tracker.m_rect.bottom = tracker.m_rect.top + tracker.m_rectStart.Height();
    }
    // An object's points (a polyline's vertices) follow the accepted rectangle at once.
    if (tracker.m_pObject) {
        tracker.m_pObject->FitPointsToRect();
    }
    return true;
}

bool TrackRubberBand(clsObjRotTracker& tracker, clsLumenView& view, Point pt, bool allowInvert) {
    tracker.m_rectStart = tracker.m_rect;
    if (tracker.m_pObject && !tracker.m_pObject->IsLineShape()) {
        tracker.m_rectLast = tracker.m_rectStart;
    }
    tracker.m_bAllowInvert = allowInvert;
    // The loop starts from an empty rectangle at the press point, so the bottom right corner
    // follows the pointer with no offset.
    RectTrackLoop loop(tracker, view, clsObjRotTracker::kHitBottomRight, Rect(pt, pt), pt);
    const bool changed = view.RunTrackingLoop(loop) && loop.Finish();
    if (!changed) {
        tracker.m_rect = tracker.m_rectStart;
        // A click places the starting rectangle round the point: with a width of 40 and a press at
        // x 100 the shift is 80, so a rectangle that began at 0 spans 80 to 120.
        tracker.m_rect.OffsetRect(pt.x - tracker.m_rect.Width() / 2,
                                  pt.y - tracker.m_rect.Height() / 2);
        return false;
    }
    tracker.m_rect = tracker.m_pObject ? view.ClientToDocRect(loop.GetRect()) : loop.GetRect();
    return true;
}

RectTrackLoop::RectTrackLoop(clsObjRotTracker& tracker, clsLumenView& view, int handle,
                             const Rect& rect, Point pt)
    : m_tracker(tracker), m_view(view), m_handle(handle), m_rect(rect), m_saved(rect),
      m_width(rect.Width()), m_height(rect.Height()), m_cursor(pt), m_pressed(pt) {
    int* px = nullptr;
    int* py = nullptr;
    // px and py point at the edges the handle moves and stay null on an axis it leaves alone. The
    // offset keeps the grip: an edge at 200 pressed at 203 gives 3, and a pointer at 250 later
    // puts the edge at 247.
    HandleEdges(m_rect, m_handle, &px, &py);
    m_offset = {px ? pt.x - *px : 0, py ? pt.y - *py : 0};
}

int RectTrackLoop::TickInterval() const {
    return AutoScrollInterval(m_view);
}

void RectTrackLoop::ShowOutline() {
    // An object may show itself (a straight line shows its band and the ends that would
    // attach); the others show their outline.
    TrackFeedback own;
    // The object is asked in page coordinates, so its band is brought back to client points before
    // the view gets it.
    if (clsLumenObj* object = m_tracker.m_pObject;
        object && object->DrawTrackFeedback(m_view.ClientToDocRect(m_rect), &own)) {
        std::vector<Point> band;
        band.reserve(own.band.size());
        for (const Point& p : own.band) {
            band.push_back(m_view.DocToClient(p));
        }
        m_view.SetTrackFeedback(std::move(band), std::move(own.markers));
        return;
    }
    m_view.SetTrackFeedback(m_tracker.SelectionOutline(m_rect));
}

void RectTrackLoop::Step(Point client, Qt::KeyboardModifiers modifiers, bool final) {
    m_cursor = client;
    m_modifiers = modifiers;
    const Rect old = m_rect;
    int* px = nullptr;
    int* py = nullptr;
    // The pointers lead into m_rect itself, so writing through them moves its edges.
    HandleEdges(m_rect, m_handle, &px, &py);
    if (px) {
        *px = client.x - m_offset.x;
    }
    if (py) {
        *py = client.y - m_offset.y;
    }
    // In a move the right and bottom edges follow from the size at the start, so the box cannot
    // shrink or grow step by step.
    if (m_handle == clsObjRotTracker::kHitMiddle) {
        m_rect.right = m_rect.left + m_width;
        m_rect.bottom = m_rect.top + m_height;
    }
    AdjustTrackedRect(m_tracker, m_view, m_handle, &m_rect, modifiers);
    // Compared after the adjustment: a step that the grid pulls back to the old place counts as no
    // change and leaves the outline as it is.
    const bool changed = m_rect != old;
    if (changed || final) {
        m_view.ClearTrackFeedback();
        m_tracker.m_bChangedLive = !final;
        // The release does not count as movement, so Finish can still recognise a plain click.
        if (!final) {
            m_moved = true;
        }
    }
    if (!final && changed) {
        ShowOutline();
    }
}

// Once m_moved is set, the test of the page pixel no longer applies, so a drag can also bring the
// object back to its start.
void RectTrackLoop::OnMouseMove(Point client, Qt::KeyboardModifiers modifiers) {
    // Window systems also report moves that leave the pointer where it was: they move
    // nothing, so a click stays a click (the minimum size applies only to a drag). The drag
    // starts from the page pixel pressed, shown on the screen again, which above 100 per cent
    // lies beside the pointer: until the pointer leaves that page pixel nothing moves either,
    // or a click would move the object onto the grid.
    if (client == m_cursor ||
        (!m_moved && m_view.ClientToDoc(client) == m_view.ClientToDoc(m_pressed))) {
        return;
    }
    Step(client, modifiers, false);
}

void RectTrackLoop::OnRelease(Point client, Qt::KeyboardModifiers modifiers) {
    Step(client, modifiers, true);
}

void RectTrackLoop::OnCancel() {
    m_view.ClearTrackFeedback();
    // m_saved was shifted along with any scrolling, so this is the starting place on the page, not
    // on the screen.
    m_rect = m_saved;
}

void RectTrackLoop::OnTick() {
    int dx = 0;
    int dy = 0;
    // The last pointer position is used, since a resting mouse sends no moves while the timer
    // ticks.
    if (!GetAutoScrollDirection(m_view, m_cursor, &dx, &dy)) {
        return;
    }
    const Rect old = m_rect;
    m_view.ClearTrackFeedback();
    int movedX = 0;
    int movedY = 0;
    AutoScrollStep(m_view, dx, dy, &movedX, &movedY);
    ShiftFixedEdges(&m_rect, m_handle, movedX, movedY);
    // The starting rectangle scrolls with the page, so Finish and OnCancel still refer to the same
    // page place. Scrolling right by 10 pixels gives a movedX of -10 and shifts it 10 to the left.
    m_saved.OffsetRect(movedX, movedY);
    AdjustTrackedRect(m_tracker, m_view, m_handle, &m_rect, m_modifiers);
    if (m_rect != old) {
        m_tracker.m_bChangedLive = true;
    }
    // A scroll counts as movement even if the client numbers stay the same, because the page has
    // moved beneath them.
    m_moved = true;
    ShowOutline();
}

bool RectTrackLoop::Finish() {
    m_view.ClearTrackFeedback();
    // The release step may have grown a clicked rectangle to the minimum size or put it on the
    // grid; this undoes that.
    if (!m_moved) {
        m_rect = m_saved;
    }
    return m_rect != m_saved;
}

namespace {

// Counts every autoscroll query of the program.
int g_autoScrollCounter = 0;

} // namespace

int AutoScrollInterval(const clsLumenView& view) {
    // A grid of 20 at 400 per cent gives the factor 4. A grid of 10 at 100 per cent divides down
    // to 0, which the maximum lifts to 1: an interval of 0 would mean no timer.
    const int factor =
        std::max(1, ProgramEnvironment::Get().Options().GridWidth * view.GetZoom() / 100 / 20);
    return clsFrameworkGlobals::Get().m_nAutoScrollStep * factor;
}

bool GetAutoScrollDirection(const clsLumenView& view, Point cursor, int* dx, int* dy) {
    ++g_autoScrollCounter;
    *dx = 0;
    *dy = 0;
    const Rect client(Point(), platform::Size::FromQSize(view.viewport()->size()));
    const auto deflated = [&client](int by) {
        Rect r = client;
        r.DeflateRect(by, by);
        return r;
    };
    // The nearer the edge, the more calls scroll: none from 30 pixels inward, one in three between
    // 20 and 30, one in two between 10 and 20, and each one closer in or outside.
    if (deflated(30).PtInRect(cursor)) {
        return false;
    }
    const bool outerBand = deflated(20).PtInRect(cursor);
    if (outerBand) {
        if (g_autoScrollCounter % 3 != 0) {
            return false;
        }
    } else if (deflated(10).PtInRect(cursor) && g_autoScrollCounter % 2 != 0) {
        return false;
    }
    // The limit fits the band, so that only the axis near its edge scrolls: a cursor at (5, 25) is
    // measured against 21 and scrolls left but not up.
    const Rect inner = deflated(outerBand ? 31 : 21);
    const QScrollBar* horizontal = view.horizontalScrollBar();
    const QScrollBar* vertical = view.verticalScrollBar();
    // A bar already at its end gives no direction, so the tick is skipped when neither axis can
    // scroll.
    if (cursor.x < inner.left && horizontal->value() > horizontal->minimum()) {
        *dx = -1;
    } else if (cursor.x >= inner.right && horizontal->value() < horizontal->maximum()) {
        *dx = 1;
    }
    if (cursor.y < inner.top && vertical->value() > vertical->minimum()) {
        *dy = -1;
    } else if (cursor.y >= inner.bottom && vertical->value() < vertical->maximum()) {
        *dy = 1;
    }
    return *dx != 0 || *dy != 0;
}

void AutoScrollStep(clsLumenView& view, int dx, int dy, int* movedX, int* movedY) {
    const Point old = view.GetScrollPosition();
    const auto step = [](QScrollBar* bar, int direction) {
        if (direction < 0) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        } else if (direction > 0) {
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
    };
    step(view.horizontalScrollBar(), dx);
    step(view.verticalScrollBar(), dy);
    // The movement is measured, not assumed, because near the end of its range a bar moves less
    // than a full step.
    const Point now = view.GetScrollPosition();
    *movedX = old.x - now.x;
    *movedY = old.y - now.y;
}
