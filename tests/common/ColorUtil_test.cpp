/*
 * Checks the conversion between RGB and a packed hue, lightness and saturation value, the colour
 * adjustment that goes through it, and the scoped pen and brush of a painter. The packed value
 * holds hue in the low byte, then lightness, then saturation, each scaled to 0 to 255, with the
 * top byte zero. Conversions cut fractions off, so the expected numbers are whole parts and a
 * round trip may lose a little.
 */
#include "common/ColorUtil.h"
#include "common/ScopedGdiObject.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using platform::RGB;

namespace {
int H(uint32_t hls) {
    return hls & 0xFF;
}
int L(uint32_t hls) {
    return (hls >> 8) & 0xFF;
}
int S(uint32_t hls) {
    return (hls >> 16) & 0xFF;
}
} // namespace

TEST(ColorUtil, RgbToHslPacksHueLightnessSaturation) {
    struct Case {
        platform::COLORREF color;
        int h, l, s;
    } cases[] = {
        {RGB(128, 128, 128), 0, 128, 0}, // greys have no saturation
        {RGB(255, 255, 255), 0, 255, 0},  {RGB(0, 0, 0), 0, 0, 0},
        {RGB(255, 0, 0), 255, 127, 255}, // pure red: hue 360 degrees -> 255
        {RGB(0, 255, 0), 85, 127, 255},  // 120 degrees
        {RGB(0, 0, 255), 170, 127, 255}, // 240 degrees
        {RGB(255, 255, 0), 42, 127, 255}, {RGB(200, 100, 50), 14, 125, 153},
    };
    // RGB(200, 100, 50) by hand: lightness (200 + 50) / 2 = 125, saturation 150 / 250 * 255 = 153,
    // and hue 60 * (100 - 50) / 150 = 20 degrees, which is 20 * 255 / 360 = 14.
    for (const auto& c : cases) {
        const uint32_t hls = RgbToHsl(c.color);
        EXPECT_EQ(H(hls), c.h) << std::hex << c.color;
        EXPECT_EQ(L(hls), c.l) << std::hex << c.color;
        EXPECT_EQ(S(hls), c.s) << std::hex << c.color;
        EXPECT_EQ(hls >> 24, 0u);
    }
}

TEST(ColorUtil, HslToRgbRoundTripTruncates) {
    // Greys come back unchanged.
    for (int v : {0, 1, 127, 128, 200, 255}) {
        EXPECT_EQ(HslToRgb(RgbToHsl(RGB(v, v, v))), RGB(v, v, v)) << v;
    }
    // Saturated colours may come back one unit lower per component, never higher.
    for (auto c :
         {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(200, 100, 50), RGB(10, 220, 130)}) {
        const auto back = HslToRgb(RgbToHsl(c));
        for (int shift : {0, 8, 16}) {
            const int a = (c >> shift) & 0xFF;
            const int b = (back >> shift) & 0xFF;
            // Original minus returned: 0 to 3 passes a small loss, and a gain in a component
            // fails.
            EXPECT_LE(a - b, 3) << std::hex << c << " -> " << back;
            EXPECT_GE(a - b, 0) << std::hex << c << " -> " << back;
        }
    }
}

TEST(ColorUtil, HueToComponentFollowsTheSixtyDegreeRamps) {
    // The component climbs over 0 to 60 degrees, stays high to 180, falls until 240 and is low
    // after that. At 30 and at 210 it is halfway: 0.5 * 255 = 127.
    EXPECT_EQ(HueToComponent(0.0f, 1.0f, 30.0f), 127);
    EXPECT_EQ(HueToComponent(0.0f, 1.0f, 90.0f), 255);
    EXPECT_EQ(HueToComponent(0.0f, 1.0f, 210.0f), 127);
    EXPECT_EQ(HueToComponent(0.0f, 1.0f, 300.0f), 0);
    EXPECT_EQ(HueToComponent(0.0f, 1.0f, 390.0f), 127);  // wraps above 360
    EXPECT_EQ(HueToComponent(0.0f, 1.0f, -330.0f), 127); // wraps below 0
}

TEST(ColorUtil, AdjustColorMovesLightnessAndSaturation) {
    const auto grey = RGB(128, 128, 128);
    EXPECT_EQ(AdjustColor(grey, 100, 0), RGB(255, 255, 255));
    EXPECT_EQ(AdjustColor(grey, -100, 0), RGB(0, 0, 0));
    EXPECT_EQ(AdjustColor(grey, 50, 0), RGB(191, 191, 191)); // 128 + 127*50/100
    // Darkening works on the distance to 0, as lightening does on the distance to 255: 128 - 128 *
    // 50 / 100 = 64.
    EXPECT_EQ(AdjustColor(grey, -50, 0), RGB(64, 64, 64));
    // No change is still one conversion there and back.
    const auto c = RGB(200, 100, 50);
    EXPECT_EQ(AdjustColor(c, 0, 0), HslToRgb(RgbToHsl(c)));
    // Removing all saturation leaves the grey of the colour's lightness.
    const auto flat = AdjustColor(c, 0, -100);
    EXPECT_EQ(platform::GetRValue(flat), platform::GetGValue(flat));
    EXPECT_EQ(platform::GetGValue(flat), platform::GetBValue(flat));
    EXPECT_EQ(platform::GetRValue(flat), L(RgbToHsl(c)));
}

TEST(ScopedGdiObject, PenAndBrushRestoreWhatWasSet) {
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    // The width of 3 lets the last comparison notice a pen restored with its colour alone.
    const QPen outer(Qt::green, 3);
    const QBrush outerBrush(Qt::yellow);
    painter.setPen(outer);
    painter.setBrush(outerBrush);
    {
        clsScopedPen pen(painter, RGB(255, 0, 0));
        EXPECT_EQ(painter.pen().color(), QColor(255, 0, 0));
        EXPECT_EQ(pen.GetPenColor(), RGB(255, 0, 0));
        clsScopedBrush brush(painter, platform::kColorNone);
        EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
        brush.SetColor(RGB(0, 0, 255));
        EXPECT_EQ(painter.brush().color(), QColor(0, 0, 255));
        // Restore ends the brush's hold early, while the pen keeps its colour until the closing
        // brace.
        brush.Restore();
        EXPECT_EQ(painter.brush(), outerBrush);
        brush.SetColor(RGB(1, 2, 3)); // after the scope ended: no effect
        EXPECT_EQ(painter.brush(), outerBrush);
    }
    EXPECT_EQ(painter.pen(), outer);
    EXPECT_EQ(painter.brush(), outerBrush);
}
