// The preview's timing on a fake clock: display times, the repeat rules and the frame the
// preview stops on.

#include "app/PreviewPacer.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class FakeClock {
public:
    FakeClock() {
        m_previous = platform::SetMillisecondClock([this] { return now; });
    }
    ~FakeClock() { platform::SetMillisecondClock(m_previous); }
    uint32_t now = 0xFFFFFF00u; // near the wrap, which must not matter

private:
    std::function<uint32_t()> m_previous;
};

// Plays the animation tick by tick (100 ms) as the main frame does, from frame 0, until the
// pacer stops it or the tick limit; the frames shown in order and the tick of each change.
struct Playback {
    std::vector<int> shown;
    int ticks = 0;
    bool stopped = false;
};

Playback Play(const std::vector<int>& displayTimes, int repeatType, int repeatTimes, int maxTicks,
              FakeClock& clock) {
    clsPreviewPacer pacer;
    pacer.Start(repeatTimes);
    Playback run;
    int current = 0;
    run.shown.push_back(current);
    pacer.FrameShown(current, displayTimes[0]);
    for (run.ticks = 1; run.ticks <= maxTicks; ++run.ticks) {
        clock.now += clsPreviewPacer::kTickMs;
        const auto action = pacer.Tick(current, int(displayTimes.size()), repeatType);
        if (action == clsPreviewPacer::Action::kStop) {
            run.stopped = true;
            break;
        }
        if (action == clsPreviewPacer::Action::kStep) {
            current = clsPreviewPacer::NextFrame(current, int(displayTimes.size()));
            run.shown.push_back(current);
            pacer.FrameShown(current, displayTimes[size_t(current)]);
        }
    }
    return run;
}

TEST(PreviewPacer, AFrameIsLeftOnceLessThanOneTickOfItsTimeRemains) {
    FakeClock clock;
    struct Case {
        int displayTime;
        int ticks; // ticks until the frame is left
    } cases[] = {{5, 1}, {10, 1}, {25, 2}, {30, 3}, {100, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(Play({c.displayTime, 100}, 0, 0, c.ticks - 1, clock).shown, (std::vector<int>{0}))
            << c.displayTime;
        EXPECT_EQ(Play({c.displayTime, 100}, 0, 0, c.ticks, clock).shown, (std::vector<int>{0, 1}))
            << c.displayTime;
    }
}

TEST(PreviewPacer, RepeatsFollowTheLoopingSetting) {
    FakeClock clock;
    struct Case {
        int repeatType;
        int repeatTimes;
        int playedLoops; // -1: still playing at the limit
    } cases[] = {{1, 0, 1}, {1, 2, 3}, {0, 0, -1}, {0, 5, -1}};
    for (const Case& c : cases) {
        const Playback run = Play({10, 10, 10}, c.repeatType, c.repeatTimes, 30, clock);
        if (c.playedLoops < 0) {
            EXPECT_FALSE(run.stopped) << c.repeatType << "/" << c.repeatTimes;
            EXPECT_EQ(run.shown.size(), 31u);
        } else {
            EXPECT_TRUE(run.stopped);
            EXPECT_EQ(run.shown.size(), size_t(3 * c.playedLoops)) << c.repeatTimes;
            EXPECT_EQ(run.shown.back(), 2) << "stops on the last frame";
        }
    }
}

TEST(PreviewPacer, ATimedFrameThatIsNoLongerCurrentIsForgotten) {
    FakeClock clock;
    clsPreviewPacer pacer;
    pacer.Start(0);
    EXPECT_EQ(pacer.Tick(0, 3, 0), clsPreviewPacer::Action::kIdle);
    pacer.FrameShown(1, 50);
    clock.now += 100;
    EXPECT_EQ(pacer.Tick(1, 3, 0), clsPreviewPacer::Action::kWait);
    EXPECT_EQ(pacer.Tick(2, 3, 0), clsPreviewPacer::Action::kForget);
    EXPECT_EQ(pacer.Tick(2, 3, 0), clsPreviewPacer::Action::kIdle);
    pacer.Stop();
    EXPECT_FALSE(pacer.FrameShown(0, 10)) << "nothing is timed once the preview stopped";
}

} // namespace
