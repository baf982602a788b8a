#pragma once
// Colour conversions between red-green-blue and hue-lightness-saturation, and a colour
// made lighter, darker, more or less saturated. The toolbars derive their shades
// (hot, pressed, disabled, border) from these.
//
// A packed HLS value holds the hue in byte 0 (0..255 for 0..360 degrees), the lightness
// in byte 1 and the saturation in byte 2. All arithmetic is in 32-bit floats and every
// conversion to an integer truncates, so a colour may come back one unit lower.

#include "platform/Color.h"

#include <cstdint>

uint32_t RgbToHsl(platform::COLORREF color);
platform::COLORREF HslToRgb(uint32_t hls);
// One colour component 0..255 for the hue (degrees) between the two levels m1 and m2.
int HueToComponent(float m1, float m2, float hue);
// Lightness and saturation changes in per cent, -100..100: +100 is white, -100 black.
platform::COLORREF AdjustColor(platform::COLORREF color, int lightness, int saturation);
