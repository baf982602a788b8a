#pragma once
// The rectangle tracker of the paint control's selection: made at a button press, it
// moves or resizes the selection by the handle pressed, or draws a new one from the
// press point, keeping the rectangle on whole image pixels and inside the image. It is
// driven step by step (move, release, cancel) by the control's own mouse handling.

#include "platform/Geometry.h"

class clsPaintCtrl;
class QPainter;

class clsSelectionTracker {
public:
    // Handles in the usual order, the middle (move), or none.
    enum Hit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight,
        hitBottomRight,
        hitBottomLeft,
        hitTop,
        hitRight,
        hitBottom,
        hitLeft,
        hitMiddle,
    };
    static constexpr int kHandleSize = 8;

    // Takes the control's selection and image; the hit is the handle under the press
    // point (none for the middle of a selection that covers the whole image).
    clsSelectionTracker(clsPaintCtrl& control, platform::Point pressPoint);

    // The handle at the point of a client rectangle with its handles outside it; the
    // middle counts as nothing when wholeImage is set.
    static int HitTest(const platform::Rect& clientRect, platform::Point point, bool wholeImage);
    // The dotted blue frame one pixel outside the rectangle, and its handles.
    static void DrawFrame(QPainter& painter, const platform::Rect& clientRect, bool handles);

    int GetHit() const { return m_hit; }
    // Starts moving or resizing by the hit handle, or a new rectangle from the press point.
    void Track();
    void TrackRubberBand();
    bool IsRubberBand() const { return m_rubberBand; }

    // One step of the drag; the control's selection follows.
    void OnMouseMove(platform::Point point);
    // Ends the drag: the control's selection is put back to the one the tracker started
    // with, and the result (image pixels) is the new rectangle, or the whole image when
    // cancelled or empty. True unless cancelled.
    bool Finish(platform::Point point);
    bool Cancel();
    const platform::Rect& GetResult() const { return m_result; }

    // The tracked rectangle in client coordinates (drag feedback) and in image pixels.
    platform::Rect GetRect() const { return m_rect; }
    platform::Rect GetImageRect() const;

private:
    bool End(bool succeeded);
    // The client point of an image point and back, through the control's zoom and scroll.
    platform::Rect ToClient(const platform::Rect& image) const;
    platform::Point ToImage(platform::Point client) const;

    clsPaintCtrl& m_control;
    int m_hit = hitNothing;
    bool m_rubberBand = false;
    platform::Rect m_rect;      // client coordinates, possibly inverted
    platform::Rect m_startRect; // client rectangle at the press
    platform::Rect m_lastRect;
    platform::Rect m_selection; // image pixels
    platform::Rect m_imageRect; // (0, 0, width, height)
    platform::Point m_start;
    platform::Rect m_result;
};
