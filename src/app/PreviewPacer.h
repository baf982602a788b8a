#pragma once
// The preview's timing: the frame being shown is timed from the moment it became current;
// at each tick of the 100-ms timer the pacer says whether to wait, to step to the next frame
// or to end the preview, counting the repeats down at the last frame when the animation
// repeats a set number of times.

#include "common/Stopwatch.h"

class clsPreviewPacer {
public:
    static constexpr int kTickMs = 100;

    enum class Action {
        kIdle,  // nothing is timed: the timer stops
        kWait,  // the frame stays for another tick
        kStep,  // the next frame (after the last, frame 0) becomes current
        kStop,  // the repeats are used up: the preview ends on this frame
        kForget // the timed frame is no longer current: the timer stops
    };

    // The preview starts with loopsLeft repeats to go (RepeatTimes).
    void Start(int loopsLeft);
    void Stop();
    bool IsPlaying() const { return m_playing; }
    int LoopsLeft() const { return m_loopsLeft; }

    // A frame became current during the preview: it is timed from now for its display time
    // (hundredths of a second). Whether the timer is to run.
    bool FrameShown(int index, int displayTime);
    int TimedFrame() const { return m_timed; }

    // A tick: the current frame, the frame count and the repeat type (0: for ever).
    Action Tick(int current, int count, int repeatType);
    // The frame that follows the current one.
    static int NextFrame(int current, int count) { return current + 1 < count ? current + 1 : 0; }

private:
    bool m_playing = false;
    int m_loopsLeft = 0;
    int m_timed = -1;
    clsStopwatch m_stopwatch;
};
