#pragma once
// Runs a modal mouse loop: a nested event loop with the mouse grabbed by the view, in
// which mouse moves, the left button's release, Esc and the right button go to the loop's
// step logic and no other key or click reaches any window. Painting, timers and all other
// events go on as usual.

class QWidget;
class clsTrackingLoop;

class ModalLoopDriver {
public:
    // Runs the loop until it is released or cancelled. False, without running it, when
    // another widget holds the mouse.
    static bool Run(QWidget* view, clsTrackingLoop& loop);
    // True while a loop runs.
    static bool IsRunning();
};
