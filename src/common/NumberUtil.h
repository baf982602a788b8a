#pragma once
// Small numeric and byte helpers.

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

// Copies bytes 0, 1 and 2 of the colour into red, green and blue.
void SplitRgb(const uint8_t* color, uint8_t* red, uint8_t* green, uint8_t* blue);
// a / b rounded up, for a >= 0 and b > 0 (callers pass sizes and counts).
int DivRoundUp(int a, int b);
// Raises the value to the minimum, then lowers it to the maximum.
void ClampValue(int* value, int minimum, int maximum);
// The smallest and largest x and y of the points, both inclusive; all 0 when there are none.
platform::Rect GetPointsBoundingRect(const std::vector<platform::Point>& points);
