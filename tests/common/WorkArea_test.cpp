// A window's frame fitted to a screen's work area: a frame that lies in it stays as it is;
// one hanging off is moved in by as little as it takes; one larger than the room is made as
// large as the room, its border kept, and stands at the work area's corner; one below the
// smallest size grows to it.

#include "common/WorkArea.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkArea, AFrameIsFittedToTheWorkArea) {
    // A 1024 x 600 screen with a panel of 24 pixels along its top; the window manager's
    // border is 1 pixel at the sides, 20 above (the title) and 5 below.
    const QRect work(0, 24, 1024, 576);
    const QSize border(2, 25);
    const QSize smallest(300, 200);
    const struct {
        const char* what;
        QRect frame;
        QRect fitted;
    } cases[] = {
        {"lying in the work area", QRect(100, 50, 800, 500), QRect(100, 50, 800, 500)},
        {"at its very corner and edges", QRect(0, 24, 1024, 576), QRect(0, 24, 1024, 576)},
        {"kept on 1280 x 800: moved in from the right and the bottom", QRect(159, 87, 962, 625),
         QRect(62, 24, 962, 576)},
        {"past the right edge by a pixel", QRect(63, 100, 962, 400), QRect(62, 100, 962, 400)},
        {"above the panel and left of the screen", QRect(-40, 0, 500, 300), QRect(0, 24, 500, 300)},
        {"larger than the screen", QRect(-10, -10, 2000, 1500), QRect(0, 24, 1024, 576)},
        {"below the smallest size", QRect(500, 300, 100, 100), QRect(500, 300, 302, 225)},
        {"below the smallest size at the edge", QRect(900, 500, 100, 100),
         QRect(722, 375, 302, 225)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameInWork(c.frame, border, smallest, work), c.fitted);
    }
}

} // namespace
