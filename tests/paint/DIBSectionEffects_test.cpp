/*
 * Checks the colour effects, filters, flips, resampling and rotation of clsDIBSection against
 * pixel values worked out by hand. A test creates a small image, sets a few pixels, lets the
 * effect change the image in place and reads the result back with PixelRGB. CreateBlank has to
 * come first, since an empty image refuses the effects tried on it. Integer effects are compared
 * exactly, while hue conversions and the blur get a small tolerance for rounding. The tests share
 * no images, only the two helpers below.
 */
#include "paint/DIBSection.h"
#include "paint/DefaultPalette.h"

#include <functional>
#include <gtest/gtest.h>

using platform::Point;
using platform::RGB;

namespace {

// 5 bits widened to 8, as a 16-bit pixel is read.
int Widen5(int v8) {
    // The top bits are repeated in the low ones so that 31 becomes 255 and not 248. Example: 76
    // gives 9, and 72 | 2 = 74.
    const int v = v8 >> 3;
    return (v << 3) | (v >> 2);
}

// A one-row image of the colours at the bit count; 8 bits hold them in the colour table.
void Row(clsDIBSection& dib, int bits, const std::vector<QRgb>& colors) {
    // At 8 bits the colours themselves become the table, so SetPixelRGB finds an exact entry for
    // each. CreateBlank replaces what the image held, which lets a test call this repeatedly on
    // one object.
    const std::vector<QRgb>* palette = bits == 8 ? &colors : nullptr;
    EXPECT_TRUE(dib.CreateBlank(int(colors.size()), 1, 1, bits, palette));
    for (size_t i = 0; i < colors.size(); ++i) {
        dib.SetPixelRGB(int(i), 0, colors[i]);
    }
}

// One effect with a colour before and after it; the std::function lets calls with different
// arguments run through the same loop.
struct EffectCase {
    const char* name;
    std::function<bool(clsDIBSection&)> apply;
    QRgb in;
    QRgb out;
};

} // namespace

TEST(DIBSectionEffects, IntegerEffectsGiveTheTablesPixelsAtEveryDepth) {
    // Contrast 50 multiplies the distance from 127 by 8: 128 gives 127 + 8 = 135, 127 stays, and
    // 200 is clamped to 255. Contrast -50 flattens the channels to 127, whatever the brightness.
    // Brightness 10 adds 51, so 220 ends at 255 and not at 271; -10 takes 51 away and stops at 0.
    // Grey weighs the channels about 0.299, 0.587 and 0.114: (10, 200, 60) gives 2.99 + 117.4 +
    // 6.84, cut to 127.
    const std::vector<EffectCase> cases = {
        {"neutral", [](clsDIBSection& d) { return d.AdjustBrightnessContrast(0, 0); },
         qRgb(12, 130, 250), qRgb(12, 130, 250)},
        {"contrast 50", [](clsDIBSection& d) { return d.AdjustBrightnessContrast(0, 50); },
         qRgb(128, 127, 200), qRgb(135, 127, 255)},
        {"contrast -50", [](clsDIBSection& d) { return d.AdjustBrightnessContrast(40, -50); },
         qRgb(0, 128, 255), qRgb(127, 127, 127)},
        {"brightness 10", [](clsDIBSection& d) { return d.AdjustBrightnessContrast(10, 0); },
         qRgb(0, 100, 220), qRgb(51, 151, 255)},
        {"brightness -10", [](clsDIBSection& d) { return d.AdjustBrightnessContrast(-10, 0); },
         qRgb(0, 100, 220), qRgb(0, 49, 169)},
        {"negative", [](clsDIBSection& d) { return d.MakeNegative(); }, qRgb(0, 100, 255),
         qRgb(255, 155, 0)},
        {"grey of red", [](clsDIBSection& d) { return d.MakeGrayScale(); }, qRgb(255, 0, 0),
         qRgb(76, 76, 76)},
        {"grey of white", [](clsDIBSection& d) { return d.MakeGrayScale(); }, qRgb(255, 255, 255),
         qRgb(255, 255, 255)},
        {"grey of a mix", [](clsDIBSection& d) { return d.MakeGrayScale(); }, qRgb(10, 200, 60),
         qRgb(127, 127, 127)},
    };
    for (const EffectCase& c : cases) {
        // 16 bits are left out here because five bits per channel cannot hold these colours
        // exactly; they are checked after the loop.
        for (int bits : {8, 24, 32}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << bits << " bits");
            clsDIBSection dib;
            Row(dib, bits, {c.in, qRgb(1, 2, 3)});
            ASSERT_TRUE(c.apply(dib));
            EXPECT_EQ(dib.PixelRGB(0, 0), c.out);
        }
    }
    // 16 bits: the same effect on the colour as the 5-5-5 pixel holds it.
    clsDIBSection dib;
    // 132 and 255 survive the five bits unchanged (132 >> 3 = 16, widened 128 | 4), so the input
    // adds no rounding and only the result goes through Widen5.
    Row(dib, 16, {qRgb(255, 132, 0)});
    ASSERT_TRUE(dib.MakeNegative());
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(0, Widen5(255 - 132), 255));
    Row(dib, 16, {qRgb(255, 0, 0)});
    ASSERT_TRUE(dib.MakeGrayScale());
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(Widen5(76), Widen5(76), Widen5(76)));
    Row(dib, 16, {qRgb(132, 132, 132)});
    ASSERT_TRUE(dib.AdjustBrightnessContrast(0, 50)); // 132 -> (5 x 8) + 127 = 167
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(Widen5(167), Widen5(167), Widen5(167)));
}

TEST(DIBSectionEffects, EffectsKeepThe32BitPixelsFourthByte) {
    clsDIBSection dib;
    Row(dib, 32, {qRgb(10, 20, 30)});
    // The first three bytes are blue, green and red; the fourth is no part of the colour, so an
    // effect that writes whole 32-bit pixels would lose it.
    dib.GetRowBits(0)[3] = 0x5A;
    dib.MakeNegative();
    EXPECT_EQ(dib.GetRowBits(0)[3], 0x5A);
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(245, 235, 225));
}

TEST(DIBSectionEffects, HueSaturationConversions) {
    struct Case {
        QRgb rgb;
        int h, l, s;
    };
    for (const Case& c :
         {Case{qRgb(255, 0, 0), 0, 128, 255}, Case{qRgb(100, 100, 100), 170, 100, 0},
          Case{qRgb(0, 255, 0), 85, 128, 255}, Case{qRgb(0, 0, 255), 170, 128, 255},
          Case{qRgb(255, 0, 128), 235, 128, 255}}) {
        int h = -1, l = -1, s = -1;
        clsDIBSection::RGBToHLS(qRed(c.rgb), qGreen(c.rgb), qBlue(c.rgb), h, l, s);
        EXPECT_EQ(h, c.h) << std::hex << c.rgb;
        EXPECT_EQ(l, c.l) << std::hex << c.rgb;
        EXPECT_EQ(s, c.s) << std::hex << c.rgb;
    }
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
               std::abs(qBlue(a) - qBlue(b)) <= 1;
    };
    // The arguments are lightness, saturation, hue, while RGBToHLS gives hue first. Hue runs round
    // a circle of 255, which puts green at 85 and blue at 170.
    EXPECT_PRED2(near, clsDIBSection::HLSToRGB(128, 255, 0), qRgb(255, 0, 0));
    EXPECT_PRED2(near, clsDIBSection::HLSToRGB(128, 255, 85), qRgb(0, 255, 0));

    // Saturation 0 gives each pixel the average of itself and its lightness grey.
    for (int bits : {8, 24, 32}) {
        clsDIBSection dib;
        Row(dib, bits, {qRgb(255, 0, 0), qRgb(0, 0, 0)});
        // With saturation 0 the hue 77 has no effect. Red has lightness 128, so its channels
        // become (255 + 128) / 2 = 191 and (0 + 128) / 2 = 64; black averages with black.
        ASSERT_TRUE(dib.Colorize(77, 0));
        EXPECT_PRED2(near, dib.PixelRGB(0, 0), qRgb(191, 64, 64)) << bits;
        EXPECT_EQ(dib.PixelRGB(1, 0), qRgb(0, 0, 0)) << bits;
    }
}

TEST(DIBSectionEffects, SharpeningTouchesNoBorderAndShiftsNoRow) {
    // A 101-pixel-wide 24-bit image (rows padded) with one bright dot.
    clsDIBSection dib;
    // 101 x 3 = 303 bytes are padded to 304, so a filter that ignored the padding would drift by
    // one byte per row.
    ASSERT_TRUE(dib.CreateBlank(101, 11, 1, 24));
    dib.FillAll(RGB(100, 100, 100));
    dib.SetPixelRGB(50, 5, qRgb(200, 200, 200));
    dib.SetPixelRGB(0, 0, qRgb(0, 0, 0));
    clsDIBSection uniform;
    ASSERT_TRUE(uniform.CreateBlank(7, 7, 1, 32));
    uniform.FillAll(RGB(90, 90, 90));
    ASSERT_TRUE(uniform.Smooth(10));
    EXPECT_EQ(uniform.ToImage().pixel(3, 3), qRgb(90, 90, 90));

    // The figures below follow from weights of 5 for the centre, -2 for the four side neighbours
    // and 1 for the corners. They add up to 1, which is why the uniform image above stays at 90.
    // The dot's 560 and its side neighbours' -80 are clamped to 255 and 0.
    ASSERT_TRUE(dib.Smooth(10)); // strength 9
    const auto grey = [&](int x, int y) { return qRed(dib.PixelRGB(x, y)); };
    EXPECT_EQ(grey(50, 5), 255); // 200 + (600 - 200) x 9 / 10
    EXPECT_EQ(grey(49, 5), 0);   // 100 + (-100 - 100) x 9 / 10
    EXPECT_EQ(grey(51, 5), 0);
    EXPECT_EQ(grey(50, 4), 0);
    EXPECT_EQ(grey(49, 4), 190); // 100 + (200 - 100) x 9 / 10
    EXPECT_EQ(grey(51, 6), 190);
    EXPECT_EQ(grey(48, 5), 100);
    EXPECT_EQ(grey(0, 0), 0); // the border keeps its values
    EXPECT_EQ(grey(1, 0), 100);

    clsDIBSection same;
    ASSERT_TRUE(same.CopyFrom(dib));
    // 5 is the neutral setting: it succeeds and changes no pixel, where 4 blurs and 10 sharpens.
    ASSERT_TRUE(same.Smooth(5));
    EXPECT_EQ(same.ToImage(), dib.ToImage());
    // A table image cannot be sharpened: its indices cannot be blended.
    clsDIBSection indexed;
    Row(indexed, 8, {qRgb(1, 1, 1)});
    EXPECT_FALSE(indexed.Convolve3x3({0, 0, 0, 0, 1, 0, 0, 0, 0}, 1, 10));
}

TEST(DIBSectionEffects, BlurSpreadsAnEdgeAndKeepsTheDepth) {
    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(20, 4, 1, 24));
    // A blank image is white, so this makes a vertical edge between x = 9 and x = 10. Those two
    // columns mirror each other, hence the sum of 255.
    dib.FillRect(platform::Rect(10, 0, 20, 4), RGB(0, 0, 0));
    ASSERT_TRUE(dib.Smooth(4)); // radius 2
    EXPECT_EQ(dib.GetBitCount(), 24);
    const int left = qRed(dib.PixelRGB(9, 2)), right = qRed(dib.PixelRGB(10, 2));
    EXPECT_LT(left, 255);
    EXPECT_GT(right, 0);
    EXPECT_NEAR(left + right, 255, 2); // symmetric about the edge
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(255, 255, 255));
}

TEST(DIBSectionEffects, FlipAndSameDepthResamplingKeepTheColourTable) {
    const std::vector<QRgb> colors = {qRgb(10, 20, 30), qRgb(200, 100, 50), qRgb(7, 7, 7)};
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        clsDIBSection dib;
        // A 1-bit table has room for two colours, so the third is dropped there; the pixels use
        // just the first two.
        const std::vector<QRgb> palette(colors.begin(), colors.begin() + (bits == 1 ? 2 : 3));
        ASSERT_TRUE(dib.CreateBlank(3, 2, 1, bits, &palette));
        dib.SetPixelRGB(0, 0, palette[0]);
        dib.SetPixelRGB(2, 0, palette[1]);
        dib.SetPixelRGB(0, 1, palette[1]);
        const QImage before = dib.ToImage();

        // The mirror takes (0, 0) to (2, 0), and the upside-down flip takes that to (2, 1).
        // Repeating both must restore the image exactly.
        ASSERT_TRUE(dib.Flip(kFlipMirror));
        EXPECT_EQ(dib.PixelRGB(2, 0), palette[0]);
        EXPECT_EQ(dib.PixelRGB(0, 0), palette[1]);
        ASSERT_TRUE(dib.Flip(kFlipUpsideDown));
        EXPECT_EQ(dib.PixelRGB(2, 1), palette[0]);
        ASSERT_TRUE(dib.Flip(kFlipUpsideDown));
        ASSERT_TRUE(dib.Flip(kFlipMirror));
        EXPECT_EQ(dib.ToImage(), before);

        ASSERT_TRUE(dib.Resample(6, 4, 1, bits, nullptr, true, false, false));
        EXPECT_EQ(dib.GetSize(), platform::Size(6, 4));
        EXPECT_EQ(dib.PixelRGB(0, 0), palette[0]);
        EXPECT_EQ(dib.PixelRGB(5, 0), palette[1]);
    }
}

TEST(DIBSectionEffects, ResamplingCropsFromTheSourcePointOverTheBackground) {
    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(4, 4, 1, 24));
    dib.FillAll(RGB(0, 0, 255));
    dib.SetPixelRGB(1, 1, qRgb(255, 0, 0));
    const Point from(1, 1);
    // Pixel (x, y) comes from (x + 1, y + 1), so the 4 x 4 source fills columns and rows 0 to 2
    // and the rest shows the black background.
    ASSERT_TRUE(dib.Resample(6, 5, 1, 24, &from, false, false, true));
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(dib.PixelRGB(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(dib.PixelRGB(3, 0), qRgb(0, 0, 0)); // where the old image does not reach
    EXPECT_EQ(dib.PixelRGB(0, 3), qRgb(0, 0, 0));

    // To another depth: 8 bits take the store's palette, 16 bits the colours themselves.
    clsDIBSection eight;
    ASSERT_TRUE(eight.CopyFrom(dib));
    ASSERT_TRUE(eight.Resample(6, 5, 1, 8, nullptr, false, false, false));
    EXPECT_EQ(eight.GetColorTable(), DefaultPaletteTable());
    EXPECT_EQ(eight.PixelRGB(0, 0), qRgb(255, 0, 0));
    ASSERT_TRUE(dib.Resample(12, 10, 1, 16, nullptr, true, true, false));
    EXPECT_EQ(dib.GetBitCount(), 16);
    EXPECT_EQ(dib.PixelRGB(11, 9), qRgb(0, 0, 0));

    // No size: nothing changes.
    EXPECT_FALSE(dib.Resample(0, 10, 1, 24, nullptr, true, false, false));
    EXPECT_EQ(dib.GetSize(), platform::Size(12, 10));
}

TEST(DIBSectionEffects, RotationTurnsLeftForPositiveAnglesOverTheBackground) {
    clsDIBSection dib;
    ASSERT_TRUE(dib.CreateBlank(3, 2, 1, 24));
    dib.SetPixelRGB(0, 0, qRgb(255, 0, 0)); // top-left
    ASSERT_TRUE(dib.Rotate(90, RGB(0, 255, 0)));
    EXPECT_EQ(dib.GetSize(), platform::Size(2, 3));
    EXPECT_EQ(dib.PixelRGB(0, 2), qRgb(255, 0, 0)); // now bottom-left
    // The box round an image turned by 45 degrees has corners that the image does not cover, so
    // (0, 0) shows the green background.
    ASSERT_TRUE(dib.Rotate(45, RGB(0, 255, 0)));
    EXPECT_EQ(dib.PixelRGB(0, 0), qRgb(0, 255, 0));

    clsDIBSection empty;
    EXPECT_FALSE(empty.Rotate(90, 0));
    EXPECT_FALSE(empty.MakeNegative());
    EXPECT_FALSE(empty.Flip(1));
}
