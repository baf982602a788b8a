// The frame navigator's cells, captions and selection rules, and the frame view's canvas
// origin: pure computations on sizes and indices.

#include "app/BirdsEye.h"
#include "app/PageView.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The expected values follow from cells 120 wide and 90 high, a margin of 10 and a step of 130
// both ways. Index 3 in two columns is column 1, row 1, so its left and top are 10 + 130 = 140. A
// width of 0 still gives one column, which keeps a division by the column count valid.
TEST(Navigator, CellsStandInColumnsOfTheWidth) {
    EXPECT_EQ(navigator::Columns(300), 2);
    EXPECT_EQ(navigator::Columns(100), 1);
    EXPECT_EQ(navigator::Columns(0), 1);
    EXPECT_EQ(navigator::CellRect(0, 2), Rect(10, 10, 130, 100));
    EXPECT_EQ(navigator::CellRect(3, 2), Rect(140, 140, 260, 230));
    // Ten frames in two columns: the last row's top is 10 + 4 * 130.
    EXPECT_EQ(navigator::CellRect(9, 2).top, 530);
}

TEST(Navigator, CaptionNamesTheFrameItsPlaceAndItsTime) {
    // The index counts from 0 and the caption from 1, so 3 of 8 reads "4/8". The time is in
    // hundredths of a second: 25 becomes 0.25.
    EXPECT_EQ(navigator::Caption(3, 8, QStringLiteral("Frame3"), 25),
              QStringLiteral("4: Frame3 (4/8), 0.25 sec"));
    EXPECT_EQ(navigator::Caption(0, 1, QStringLiteral("A"), 100),
              QStringLiteral("1: A (1/1), 1.00 sec"));
}

TEST(Navigator, ClicksSelectByTheirKeys) {
    struct Click {
        int frame;
        bool ctrl;
        bool shift;
        std::vector<int> after;
    };
    struct Case {
        const char* name;
        std::vector<int> selection;
        int current;
        std::vector<Click> clicks;
    } cases[] = {
        {"shift from the first selected, then ctrl",
         {2},
         2,
         {{5, false, true, {2, 3, 4, 5}}, {3, true, false, {2, 4, 5}}}},
        {"shift back to the anchor selects it alone", {4}, 4, {{4, false, true, {4}}}},
        {"plain click on another frame", {1, 2, 3}, 2, {{6, false, false, {6}}}},
        {"plain click on the current frame inside a multi-selection",
         {1, 2, 3},
         2,
         {{2, false, false, {1, 2, 3}}}},
        {"plain click on the current frame outside a multi-selection",
         {1, 3},
         2,
         {{2, false, false, {2}}}},
        {"shift after ctrl emptied the selection starts at the current frame",
         {3},
         3,
         {{3, true, false, {}}, {6, false, true, {3, 4, 5, 6}}}},
    };
    for (const Case& c : cases) {
        // The selection is carried from click to click within a case, while the current frame
        // stays fixed. In the first case, shift on 5 extends {2} to {2, 3, 4, 5}, and ctrl on 3
        // then takes out just that frame.
        std::vector<int> selection = c.selection;
        for (const Click& click : c.clicks) {
            navigator::ApplyClick(selection, click.frame, c.current, click.ctrl, click.shift);
            EXPECT_EQ(selection, click.after) << c.name;
        }
    }
}

// Each axis is worked out alone and never goes below 0. For a 300 x 400 client and a 320 x 240
// page, x is 150 - 160, held at 0, and y is 200 - 120 = 80.
TEST(FrameView, CanvasIsCentredAtFullSizeOnAnyClient) {
    struct Case {
        Size client;
        Size page;
        int zoom;
        Point origin;
    } cases[] = {
        {{600, 400}, {320, 240}, 100, {140, 80}},
        {{600, 400}, {640, 480}, 200, {0, 0}},
        {{300, 200}, {320, 240}, 100, {0, 0}},
        {{300, 400}, {320, 240}, 100, {0, 80}},
        {{600, 200}, {320, 240}, 100, {140, 0}},
        // A client far wider and taller than 1600 pixels still centres the frame.
        {{5000, 4000}, {320, 240}, 100, {2340, 1880}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clsPageView::CenteredOrigin(c.client, c.page, c.zoom), c.origin)
            << c.client.cx << "x" << c.client.cy << " at " << c.zoom;
    }
}

} // namespace
