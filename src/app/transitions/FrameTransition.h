#pragma once
// Playing a frame transition: step after step from the old picture on the destination to
// the new picture, each finished picture handed to a sink. A capture sink turns the pictures
// into new frames of the animation; the preview sink shows them, waiting 100 ms after each
// step.

#include "app/transitions/TransitionParams.h"
#include "app/transitions/TransitionSink.h"

#include <functional>

class QImage;

// Runs every step of the transition on the destination, which shows the old picture; the
// source holds the new one (see clsTransitionSteps). The application's transition flag is
// set and the wait cursor shown for the whole run. A blend effect whose picture the sink
// refuses ends the run there.
void PlayFrameTransition(const TransitionParams& params, QImage& destination, const QImage& source,
                         TransitionSink& sink);

// Returns after the milliseconds have passed, sleeping rather than spinning; 0 or less
// returns at once.
void WaitMilliseconds(int milliseconds);

// Preview mode: shows each picture at once, reports no progress, keeps nothing, and waits
// 100 ms after each step.
class clsTransitionPreviewSink : public TransitionSink {
public:
    using ShowFunction = std::function<void(const QImage& picture)>;
    using WaitFunction = std::function<void(int milliseconds)>;

    explicit clsTransitionPreviewSink(ShowFunction show, WaitFunction wait = WaitMilliseconds);

    void ProgressBegin(const QString&) override {}
    void ProgressStep(const QString&, int) override {}
    bool TakePicture(const QImage& destination) override;
    void EndStep() override;
    void ProgressEnd() override {}

private:
    ShowFunction m_show;
    WaitFunction m_wait;
};

// Plays the effect at the speed (both clamped) inside the rectangle in preview mode.
void DrawTransitionPreview(int effect, int speed, int left, int top, int right, int bottom,
                           QImage& destination, const QImage& source,
                           clsTransitionPreviewSink& sink);
