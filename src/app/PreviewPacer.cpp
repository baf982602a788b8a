/*
 * FrameShown arms the stopwatch for one frame, and every Tick result except kWait leaves nothing
 * timed, so each step needs a new FrameShown call.
 */
#include "app/PreviewPacer.h"

#include <algorithm>

void clsPreviewPacer::Start(int loopsLeft) {
    m_playing = true;
    m_loopsLeft = loopsLeft;
    m_timed = -1;
}

void clsPreviewPacer::Stop() {
    m_playing = false;
    m_timed = -1;
}

bool clsPreviewPacer::FrameShown(int index, int displayTime) {
    if (!m_playing) {
        return false;
    }
    m_timed = index;
    // Hundredths of a second become milliseconds: 25 gives 250. A negative time counts as 0.
    m_stopwatch.Start(kTickMs, uint32_t(std::max(0, displayTime)) * 10u);
    return true;
}

clsPreviewPacer::Action clsPreviewPacer::Tick(int current, int count, int repeatType) {
    if (!m_playing || m_timed < 0) {
        return Action::kIdle;
    }
    if (m_timed != current) {
        m_timed = -1;
        return Action::kForget;
    }
    // The frame stays while a whole step of its display time is left.
    if (m_stopwatch.GetRemainingSteps() >= 1) {
        return Action::kWait;
    }
    m_timed = -1;
    // Only the last frame uses up a repeat: starting from 1, its first pass leaves 0 and steps,
    // its second reaches -1 and stops.
    if (repeatType != 0 && current == count - 1 && --m_loopsLeft == -1) {
        return Action::kStop;
    }
    return Action::kStep;
}
