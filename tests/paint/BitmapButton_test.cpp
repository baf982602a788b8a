#include "paint/BitmapButton_Bmp.h"

#include <QPainter>
#include <gtest/gtest.h>

TEST(BitmapButton, DrawsTheFrameOfTheStripWithTheKeyLeftTransparent) {
    // Four 3 x 2 frames: each a colour of its own, with a magenta key pixel at (1, 0).
    const QRgb colors[4] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)};
    QImage strip(12, 2, QImage::Format_RGB32);
    for (int n = 0; n < 4; ++n) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                strip.setPixel(3 * n + x, y, x == 1 && y == 0 ? qRgb(255, 0, 255) : colors[n]);
            }
        }
    }
    clsBitmapButton_Bmp button;
    QImage target(5, 4, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    EXPECT_FALSE(button.DrawState(painter, 0, 0, 0, platform::RGB(255, 0, 255))); // no strip
    button.GetPictureHolder().SetPicture(strip);
    button.SetStripSize(12, 3, 2);

    ASSERT_TRUE(button.DrawState(painter, 3, 1, 1, platform::RGB(255, 0, 255)));
    EXPECT_EQ(target.pixel(1, 1), qRgb(9, 9, 9));       // frame 3 comes from x = 9
    EXPECT_EQ(target.pixel(2, 1), qRgb(255, 255, 255)); // the key pixel
    EXPECT_EQ(target.pixel(3, 2), qRgb(9, 9, 9));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));

    // A key colour the strip does not hold draws the frame opaque.
    ASSERT_TRUE(button.DrawState(painter, 1, 1, 1, platform::RGB(1, 2, 3)));
    EXPECT_EQ(target.pixel(2, 1), qRgb(255, 0, 255));
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 255, 0));
}
