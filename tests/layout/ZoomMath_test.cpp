/*
 * Checks the arithmetic behind zooming and scrolling with plain numbers, so no window is needed.
 * Zooms are percentages: some functions pick them from a list of steps, others derive them from a
 * factor or a page size, and the rest turn a zoom into scroll positions and extents. The tests
 * share just the default list, which they read without changing, so their order doesn't matter.
 */
#include "layout/ZoomMath.h"

#include <gtest/gtest.h>

using platform::Size;

namespace {

struct StepCase {
    int from;
    int next;
    int prev;
};

TEST(ZoomMath, StepsFollowTheListAndSkipTheNeighbourFromBetweenEntries) {
    const ZoomList& list = DefaultZoomList();
    // From 110, between 100 and 125, the next step is 150 and the previous one 75: both direct
    // neighbours are passed over. The same holds outside the list, where 5 goes up to 25 and 2000
    // down to 600.
    const StepCase cases[] = {
        {100, 125, 75}, {1000, 1000, 600}, {10, 25, 10}, {110, 150, 75},
        {5, 25, 10},    {2000, 1000, 600}, {25, 50, 10},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(NextZoomOf(list, c.from), c.next) << c.from;
        EXPECT_EQ(PrevZoomOf(list, c.from), c.prev) << c.from;
    }
    EXPECT_EQ(MinZoomOf(list), 10);
}

TEST(ZoomMath, ShortListsAnswerOneHundred) {
    const ZoomList single{50};
    EXPECT_EQ(NextZoomOf(single, 50), 100);
    EXPECT_EQ(PrevZoomOf(single, 50), 100);
    EXPECT_EQ(MinZoomOf(single), 100);
    EXPECT_EQ(MaxZoomOf(single, Size(320, 240)), 100);
}

TEST(ZoomMath, MaximumKeepsTheZoomedPageWithin32768Pixels) {
    const ZoomList& list = DefaultZoomList();
    const struct {
        Size page;
        int max;
    } cases[] = {
        {{320, 240}, 1000}, // 3276800 / 320 = 10240
        {{4000, 100}, 800}, // 819 -> multiple of 100
        {{100, 7000}, 450}, // 468 -> multiple of 50
        {{20000, 1}, 150},  // 163 -> multiple of 25
        {{0, -5}, 1000},    // no size: 300 pixels
    };
    // The longer side decides, so 100 x 7000 is worked out from 7000. Rounding goes down, because
    // rounding up could pass the pixel limit.
    for (const auto& c : cases) {
        EXPECT_EQ(MaxZoomOf(list, c.page), c.max) << c.page.cx << "x" << c.page.cy;
    }
}

TEST(ZoomMath, FactorGivesStepsOfFiveWithinTheLimits) {
    EXPECT_EQ(ZoomForFactor(4.0, 100, 10, 1000), 400);
    EXPECT_EQ(ZoomForFactor(1.33, 100, 10, 1000), 135); // 135.5 -> 136 -> 135
    EXPECT_EQ(ZoomForFactor(0.01, 100, 10, 1000), 10);
    EXPECT_EQ(ZoomForFactor(50.0, 100, 10, 1000), 1000);
}

TEST(ZoomMath, ScrollAxisIsClampedAndSnappedAtMultiplesOfFifty) {
    // Zoom 200, grid 8: 37 goes to the nearest multiple of 16.
    EXPECT_EQ(ClampScrollAxis(37, 100, 1000, 200, 8), 32);
    // Zoom 125: no snapping.
    EXPECT_EQ(ClampScrollAxis(37, 100, 1000, 125, 8), 37);
    // Past the end: the last position; before the start: 0.
    EXPECT_EQ(ClampScrollAxis(950, 100, 1000, 125, 8), 900);
    EXPECT_EQ(ClampScrollAxis(-20, 100, 1000, 125, 8), 0);
    // A client larger than the page.
    EXPECT_EQ(ClampScrollAxis(10, 500, 400, 100, 8), 0);
}

TEST(ZoomMath, ScrollSizesFollowZoomAndGrid) {
    const ScrollSizes s = PageScrollSizes(Size(320, 240), 200, Size(301, 150), Size(8, 10));
    EXPECT_EQ(s.total, Size(640, 480));
    // Half the client (150, 75) snapped to the grid (152, 80), then zoomed.
    EXPECT_EQ(s.page, Size(304, 160));
    EXPECT_EQ(s.line, Size(16, 20));
}

TEST(ZoomMath, NearestIntRoundsHalvesUp) {
    EXPECT_EQ(NearestInt(2.5), 3);
    // Halves go towards positive infinity, not away from zero as with std::lround, so -2.5 gives
    // -2.
    EXPECT_EQ(NearestInt(-2.5), -2);
    EXPECT_EQ(NearestInt(-2.6), -3);
}

} // namespace
