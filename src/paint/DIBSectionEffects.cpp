// The image effects of the image store. Each changes the store in place; marking the
// image modified, relayout and repainting are the caller's.
//
// The colour effects (brightness and contrast, negative, grey scale, hue and saturation)
// change every pixel of 16, 24 and 32-bit images (a 16-bit pixel's 5-bit channels are
// widened to 8 bits and narrowed back) and the colour table of 1, 4 and 8-bit images,
// whose pixels keep their indices. The 3 x 3 convolution works on 16 to 32-bit images;
// it leaves images with a colour table unchanged, since their indices cannot be blended.
// The effects report their progress row by row (platform::ReportProgress).

#include "paint/DIBSection.h"
#include "paint/DIBSectionPixels.h"
#include "paint/DefaultPalette.h"
#include "platform/Progress.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/Transform.h"

#include <algorithm>
#include <cmath>

using platform::COLORREF;
using platform::Point;

// The colour effects below share this walk and differ only in the function they pass. An image
// with a colour table gets one call per table entry, any other image one call per pixel, so the
// map may depend on the colour alone, not on position or call count.
void clsDIBSection::MapColors(const std::function<QRgb(QRgb)>& map) {
    if (IsEmpty()) {
        return;
    }
    if (m_colorCount > 0) {
        for (int i = 0; i < m_colorCount; ++i) {
            // The map is handed an opaque colour, and the mask drops the alpha that qRgb sets in
            // its result, so table entries are stored with a zero top byte.
            m_colorTable[size_t(i)] = map(m_colorTable[size_t(i)] | 0xFF000000u) & 0xFFFFFF;
        }
        return;
    }
    DibPixels pixels(*this);
    for (int y = 0; y < GetHeight(); ++y) {
        for (int x = 0; x < GetWidth(); ++x) {
            pixels.Write(x, y, pixels.Encode(map(pixels.Read(x, y))));
        }
        platform::ReportProgress(y + 1, GetHeight());
    }
}

namespace {

// The same byte function on red, green and blue.
QRgb MapBytes(QRgb c, const std::array<uint8_t, 256>& table) {
    return qRgb(table[size_t(qRed(c))], table[size_t(qGreen(c))], table[size_t(qBlue(c))]);
}

} // namespace

bool clsDIBSection::AdjustBrightnessContrast(int brightness, int contrast) {
    if (IsEmpty()) {
        return false;
    }
    // Brightness becomes a shift in byte levels: 10 gives 51.
    const int b = int(brightness * 5.1);
    double f = (2 * contrast + 100) * 0.01;
    // Zero or more contrast is cubed to steepen quickly: 50 gives 2.0, then a factor of 8.
    // Negative contrast stays linear, and at -50 the factor is 0, which turns every level into
    // 127.
    if (contrast >= 0) {
        f = f * f * f;
    }
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // Level 127 is the pivot of the scaling. The shift is added first, so contrast multiplies
        // it too: level 127 with a shift of 51 and a factor of 8 gives 535, which the clamp brings
        // to 255 before the narrowing to a byte.
        const double w = std::floor((v - 127 + b) * f) + 127;
        table[size_t(v)] = uint8_t(std::clamp(w, 0.0, 255.0));
    }
    MapColors([&](QRgb c) { return MapBytes(c, table); });
    return true;
}

bool clsDIBSection::MakeNegative() {
    if (IsEmpty()) {
        return false;
    }
    MapColors([](QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); });
    return true;
}

bool clsDIBSection::MakeGrayScale() {
    if (IsEmpty()) {
        return false;
    }
    MapColors([](QRgb c) {
        // The weights add up to 100, so white stays 255. The fraction is cut off: pure red gives
        // 76.5 and is stored as 76.
        const int g = int((30 * qRed(c) + 59 * qGreen(c) + 11 * qBlue(c)) * 0.01);
        return qRgb(g, g, g);
    });
    return true;
}

// Integer arithmetic with all three results on a scale of 0 to 255. The hue circle has 256 steps,
// with red at 0, green at 85 and blue at 170. Pure red gives hue 0, lightness 128, saturation 255.
void clsDIBSection::RGBToHLS(int r, int g, int b, int& h, int& l, int& s) {
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    l = ((mx + mn) * 255 + 255) / 510;
    if (mx == mn) {
        s = 0;
        h = 170; // the undefined hue
        return;
    }
    const int d = mx - mn;
    // Neither form can be zero, because greys have already returned: the largest channel is above
    // 0 and the smallest below 255.
    const int denominator = l <= 127 ? mx + mn : 510 - mx - mn;
    s = (d * 255 + denominator / 2) / denominator;
    const int rd = ((mx - r) * 42 + d / 2) / d;
    const int gd = ((mx - g) * 42 + d / 2) / d;
    const int bd = ((mx - b) * 42 + d / 2) / d;
    if (r == mx) {
        h = bd - gd;
    } else if (g == mx) {
        h = 85 + rd - bd;
    } else {
        h = 170 + gd - rd;
    }
    // Hues just below red come out negative and are wrapped: magenta gives 0 - 42, which becomes
    // 214.
    h = ((h % 256) + 256) % 256;
}

// Gives one channel for a hue in degrees: rising from low to high up to 60, high up to 180,
// falling until 240, then low. A single wrap is enough because HLSToRGB passes values from -120 to
// 480 for hues of 0 to 255.
float clsDIBSection::HLSValue(float low, float high, float hue) {
    if (hue >= 360.0f) {
        hue -= 360.0f;
    } else if (hue < 0.0f) {
        hue += 360.0f;
    }
    if (hue < 60.0f) {
        return low + (high - low) * hue * 0.016666668f;
    }
    if (hue < 180.0f) {
        return high;
    }
    if (hue < 240.0f) {
        return low + (high - low) * (240.0f - hue) * 0.016666668f;
    }
    return low;
}

// Takes lightness, saturation, hue in that order, while RGBToHLS returns hue first. Inputs run
// from 0 to 255.
QRgb clsDIBSection::HLSToRGB(int l, int s, int h) {
    const float lf = float(l) * 0.003921569f;
    const float sf = float(s) * 0.003921569f;
    const float m2 = lf <= 0.5f ? lf * (1.0f + sf) : lf + sf - lf * sf;
    const float m1 = 2.0f * lf - m2;
    if (s == 0) {
        const int grey = int(lf * 255.0f);
        return qRgb(grey, grey, grey);
    }
    const float hue = float(h) * 1.4117647f;
    // The three channels read the same curve 120 degrees apart. At hue 0 red is read at 120
    // (high), green at 0 and blue at 240 (both low).
    return qRgb(int(HLSValue(m1, m2, hue + 120.0f) * 255.0f), int(HLSValue(m1, m2, hue) * 255.0f),
                int(HLSValue(m1, m2, hue - 120.0f) * 255.0f));
}

// Only the pixel's lightness feeds the tint; its own hue and saturation are discarded. Averaging
// with the original then keeps half of the old colour.
bool clsDIBSection::Colorize(int hue, int saturation) {
    if (IsEmpty()) {
        return false;
    }
    MapColors([&](QRgb c) {
        int h = 0, l = 0, s = 0;
        RGBToHLS(qRed(c), qGreen(c), qBlue(c), h, l, s);
        const QRgb tint = HLSToRGB(l, saturation, hue);
        return qRgb((qRed(c) + qRed(tint)) / 2, (qGreen(c) + qGreen(tint)) / 2,
                    (qBlue(c) + qBlue(tint)) / 2);
    });
    return true;
}

// Level 5 is neutral, lower levels blur and higher ones sharpen. Levels outside 0 to 10 also
// return true with the image unchanged.
bool clsDIBSection::Smooth(int level) {
    if (IsEmpty()) {
        return false;
    }
    if (level >= 0 && level <= 4) {
        try {
            // The size stays the same, so only the filtering shows. The last argument runs from 10
            // at level 0 down to 2 at level 4.
            ReplacePixels(platform::imagekit::ResizeGaussian(ToImage(), GetWidth(), GetHeight(),
                                                             (5 - level) * 2));
        } catch (const platform::imagekit::ImageKitError&) {
            return false;
        }
        return true;
    }
    if (level >= 6 && level <= 10) {
        // The entries sum to 1, so evenly coloured areas keep their value. Levels 6 to 10 apply
        // strengths of 1, 3, 5, 7 and 9 tenths.
        static constexpr std::array<int, 9> kSharpen = {1, -2, 1, -2, 5, -2, 1, -2, 1};
        return Convolve3x3(kSharpen, 1, 2 * (level - 6) + 1);
    }
    return true;
}

// Reads from one copy and writes to another, so no pixel sees an already filtered neighbour. The
// outermost rows and columns lack a full neighbourhood and keep their colours.
bool clsDIBSection::Convolve3x3(const std::array<int, 9>& kernel, int divisor, int strength) {
    if (IsEmpty() || GetBitCount() < 16) {
        return false;
    }
    const QImage source = ToImage();
    QImage result = source.copy();
    if (source.isNull() || result.isNull()) {
        return false;
    }
    for (int y = 1; y + 1 < source.height(); ++y) {
        const QRgb* rows[3] = {reinterpret_cast<const QRgb*>(source.constScanLine(y - 1)),
                               reinterpret_cast<const QRgb*>(source.constScanLine(y)),
                               reinterpret_cast<const QRgb*>(source.constScanLine(y + 1))};
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 1; x + 1 < source.width(); ++x) {
            int channels[3];
            for (int ch = 0; ch < 3; ++ch) {
                const int shift = 16 - 8 * ch; // red, green, blue
                int sum = 0;
                for (int k = 0; k < 9; ++k) {
                    sum += kernel[size_t(k)] * int((rows[k / 3][x - 1 + k % 3] >> shift) & 0xFF);
                }
                if (divisor > 1) {
                    sum /= divisor;
                }
                const int old = int((rows[1][x] >> shift) & 0xFF);
                if (strength != 10) {
                    // Strength is in tenths of the way from old to filtered: 100 and 200 at
                    // strength 3 give 130.
                    sum = old + (sum - old) * strength / 10;
                }
                channels[ch] = std::clamp(sum, 0, 255);
            }
            out[x] = qRgb(channels[0], channels[1], channels[2]);
        }
        platform::ReportProgress(y + 1, source.height());
    }
    WriteChangedPixels(source, result, Point());
    return true;
}

// The turned picture is built in a separate store, so a failure before the final copy leaves this
// image as it was.
bool clsDIBSection::Rotate(double degrees, COLORREF background) {
    if (IsEmpty()) {
        return false;
    }
    clsDIBSection rotated;
    try {
        const QImage turned =
            platform::imagekit::Rotate(ToImage(), degrees, platform::ToQRgb(background));
        if (!rotated.CreateFromBitmap(turned.convertToFormat(QImage::Format_RGB32))) {
            return false;
        }
    } catch (const platform::imagekit::ImageKitError&) {
        return false;
    }
    return CopyFrom(rotated);
}

bool clsDIBSection::CreateTarget(clsDIBSection& target, int width, int height, int planes,
                                 int bitCount) const {
    std::vector<QRgb> palette;
    if (bitCount == GetBitCount() && m_colorCount > 0) {
        palette = GetColorTable(); // the same depth keeps the image's own colours
    } else if (bitCount == 1 || bitCount == 4) {
        palette = CreateDefaultPalette(ColorsForBitCount(bitCount));
    } else if (!m_palette.empty()) {
        palette = m_palette;
        if (bitCount == 8) {
            const std::vector<QRgb>& table = DefaultPaletteTable();
            // Fills the palette up with the default entries from the same positions on: 20 own
            // colours are followed by default entries 20 onwards. The palette must not be longer
            // than the default table.
            palette.insert(palette.end(), table.begin() + qsizetype(palette.size()), table.end());
        }
    }
    return target.CreateBlank(width, height, planes, bitCount,
                              palette.empty() ? nullptr : &palette);
}

bool clsDIBSection::Flip(int mode) {
    clsDIBSection flipped;
    if (IsEmpty() || !CreateTarget(flipped, GetWidth(), GetHeight(), GetPlanes(), GetBitCount())) {
        return false;
    }
    Draw(flipped, 0, 0, nullptr, nullptr, mode);
    return CopyFrom(flipped);
}

bool clsDIBSection::Resample(int width, int height, int planes, int bitCount, const Point* source,
                             bool stretch, bool halftone, bool black) {
    clsDIBSection resampled;
    if (IsEmpty() || !CreateTarget(resampled, width, height, planes, bitCount)) {
        return false;
    }
    // An unstretched draw may not cover a larger target, so the background has to be laid down
    // first.
    resampled.FillAll(black ? kPaletteBlack : kPaletteWhite);
    if (stretch) {
        StretchDraw(resampled, 0, 0, width, height, halftone);
    } else {
        Draw(resampled, 0, 0, source);
    }
    return CopyFrom(resampled);
}

// Kinds 0 to 4 ignore the degrees argument; any other kind turns by it.
bool RotateByKind(clsDIBSection& image, int kind, int degrees, COLORREF background) {
    switch (kind) {
    case 0:
        return image.Rotate(90, background);
    case 1:
        return image.Rotate(270, background);
    case 2:
        return image.Flip(kFlipUpsideDown);
    case 3:
        return image.Flip(kFlipMirror);
    case 4:
        return image.Rotate(180, background);
    default:
        return image.Rotate(degrees, background);
    }
}
