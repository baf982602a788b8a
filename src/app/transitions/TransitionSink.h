#pragma once
// Where a transition run hands what it makes. The run draws step after step on its
// destination picture; the sink decides what a finished picture becomes: a new frame of the
// animation (capture, with status-bar progress) or a picture on the screen (preview, paced
// between steps).

#include <QString>

class QImage;

class TransitionSink {
public:
    virtual ~TransitionSink() = default;

    // Before the first step, with the run's opening progress text.
    virtual void ProgressBegin(const QString& text) = 0;
    // A progress text ("Inserting frame k of n ... ") at a position from 0 to 90.
    virtual void ProgressStep(const QString& text, int position) = 0;
    // The destination holds a finished picture: once per geometric step that drew, once per
    // sub-step of a blend. False when the picture could not be kept; that ends the run of a
    // blend effect, while geometric effects go on.
    virtual bool TakePicture(const QImage& destination) = 0;
    // Step k is complete.
    virtual void EndStep() = 0;
    // After the last step (or the step that ended the run).
    virtual void ProgressEnd() = 0;
};
