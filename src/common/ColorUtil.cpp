/*
 * Converts colours to packed hue, lightness and saturation bytes and back, and shifts lightness or
 * saturation by a percentage. AdjustColor chains the rest: it unpacks with RgbToHsl, moves two of
 * the bytes, and rebuilds the colour through HslToRgb, which asks HueToComponent for each channel.
 */
#include "common/ColorUtil.h"

#include <algorithm>

using platform::COLORREF;

namespace {

constexpr float k1By510 = 1.0f / 510.0f;
constexpr float k1By255 = 1.0f / 255.0f;
constexpr float k1By360 = 1.0f / 360.0f;
constexpr float k1By60 = 1.0f / 60.0f;

uint32_t PackHls(int h, int l, int s) {
    return static_cast<uint32_t>((h & 0xFF) | ((l & 0xFF) << 8) | ((s & 0xFF) << 16));
}

// Moves a byte level toward 255 (positive per cent) or toward 0 (negative per cent).
int AdjustLevel(int level, int percent) {
    if (percent > 0) {
        // Moves by a share of the distance left, so 100 per cent lands exactly on 255: level 100
        // at +50 gives 100 + 77 = 177, and at -50 gives 50.
        return (level + (255 - level) * percent / 100) & 0xFF;
    }
    if (percent < 0) {
        return ((100 + percent) * level / 100) & 0xFF;
    }
    return level;
}

} // namespace

uint32_t RgbToHsl(COLORREF color) {
    const int r = platform::GetRValue(color);
    const int g = platform::GetGValue(color);
    const int b = platform::GetBValue(color);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    const float lightness = static_cast<float>(mx + mn) * k1By510;
    float hue = 0.0f;
    float saturation = 0.0f;
    // Greys skip this block, which would divide by zero, and keep hue and saturation 0.
    if (mx != mn) {
        const int d = mx - mn;
        saturation = lightness <= 0.5f
                         ? static_cast<float>(d) / static_cast<float>(mx + mn)
                         : static_cast<float>(d) / static_cast<float>(510 - (mx + mn));
        const double reciprocal = 1.0 / d;
        const float dr = static_cast<float>((mx - r) * reciprocal);
        const float dg = static_cast<float>((mx - g) * reciprocal);
        const float db = static_cast<float>((mx - b) * reciprocal);
        // When two channels tie for the maximum, the later test overwrites the earlier with the
        // same angle: yellow gives 420 here, then 60 for green, and 420 - 360 is 60.
        if (r == mx) {
            hue = (db - dg + 6.0f) * 60.0f;
        }
        if (g == mx) {
            hue = (dr - db + 2.0f) * 60.0f;
        }
        if (b == mx) {
            hue = (dg - dr + 4.0f) * 60.0f;
        }
        if (hue > 360.0f) {
            hue -= 360.0f;
        }
    }
    return PackHls(static_cast<int>(hue * 255.0f * k1By360), static_cast<int>(lightness * 255.0f),
                   static_cast<int>(saturation * 255.0f));
}

int HueToComponent(float m1, float m2, float hue) {
    // Folds by one turn only, which is enough for HslToRgb, whose hues run from -120 to 480.
    if (hue > 360.0f) {
        hue -= 360.0f;
    } else if (hue < 0.0f) {
        hue += 360.0f;
    }
    // The level climbs from m1 to m2 over the first 60 degrees, holds until 180, falls back by 240
    // and stays at m1.
    if (hue < 60.0f) {
        return static_cast<int>((m1 + (m2 - m1) * hue * k1By60) * 255.0f);
    }
    if (hue < 180.0f) {
        return static_cast<int>(m2 * 255.0f);
    }
    if (hue < 240.0f) {
        return static_cast<int>((m1 + (m2 - m1) * (240.0f - hue) * k1By60) * 255.0f);
    }
    return static_cast<int>(m1 * 255.0f);
}

COLORREF HslToRgb(uint32_t hls) {
    const int h8 = hls & 0xFF;
    const int l8 = (hls >> 8) & 0xFF;
    const int s8 = (hls >> 16) & 0xFF;
    if (s8 == 0) {
        return platform::RGB(l8, l8, l8);
    }
    const float hue = static_cast<float>(h8 * 360) * k1By255;
    const float l = static_cast<float>(l8) * k1By255;
    const float s = static_cast<float>(s8) * k1By255;
    // The two levels average to the lightness: l = 0.5 with s = 1 gives m2 = 1 and m1 = 0.
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    return platform::RGB(HueToComponent(m1, m2, hue + 120.0f), HueToComponent(m1, m2, hue),
                         HueToComponent(m1, m2, hue - 120.0f));
}

COLORREF AdjustColor(COLORREF color, int lightness, int saturation) {
    const uint32_t hls = RgbToHsl(color);
    const int l8 = AdjustLevel((hls >> 8) & 0xFF, lightness);
    const int s8 = AdjustLevel((hls >> 16) & 0xFF, saturation);
    // The hue byte passes through unchanged.
    return HslToRgb(PackHls(hls & 0xFF, l8, s8));
}
