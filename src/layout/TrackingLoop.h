#pragma once
// The step logic of a modal mouse loop of the layout view (moving, resizing, dragging out
// and rotating objects): the driver feeds it the mouse moves, the button release, a cancel
// (Esc or the right button) and the ticks of its timer; tests feed it directly.

#include "platform/Geometry.h"

#include <QtCore/qnamespace.h>

class clsTrackingLoop {
public:
    virtual ~clsTrackingLoop() = default;
    // The mouse moved to a client point.
    virtual void OnMouseMove(platform::Point client, Qt::KeyboardModifiers modifiers) = 0;
    // The left button was released: the loop ends, keeping what it did.
    virtual void OnRelease(platform::Point client, Qt::KeyboardModifiers modifiers) = 0;
    // Esc or the right button: the loop ends and puts back what it started with.
    virtual void OnCancel() = 0;
    // The right button was pressed at a client point: a cancel, unless the loop ends
    // otherwise.
    virtual void OnRightButton(platform::Point /*client*/) { OnCancel(); }
    // A key was pressed: Esc cancels; true when the loop ends there.
    virtual bool OnKeyPress(int key) {
        if (key != Qt::Key_Escape) {
            return false;
        }
        OnCancel();
        return true;
    }
    // A tick of the loop's timer.
    virtual void OnTick() {}
    // The period of the loop's timer in milliseconds; 0 for none.
    virtual int TickInterval() const { return 0; }
};
