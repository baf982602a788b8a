/*
 * Integer, colour and rectangle helpers that work on their arguments alone.
 */
#include "common/NumberUtil.h"

#include <QtGlobal>
#include <algorithm>

void SplitRgb(const uint8_t* color, uint8_t* red, uint8_t* green, uint8_t* blue) {
    *red = color[0];
    *green = color[1];
    *blue = color[2];
}

int DivRoundUp(int a, int b) {
    Q_ASSERT(a >= 0 && b > 0);
    // 7 and 2 give 3 plus 1 for the remainder; adding b - 1 to a first could overflow for a large
    // a.
    return a / b + (a % b != 0 ? 1 : 0);
}

void ClampValue(int* value, int minimum, int maximum) {
    *value = std::max(*value, minimum);
    *value = std::min(*value, maximum);
}

platform::Rect GetPointsBoundingRect(const std::vector<platform::Point>& points) {
    if (points.empty()) {
        return {};
    }
    // Starting from the first point, not from zeros, keeps the origin out of the box.
    platform::Rect box(points.front(), points.front());
    for (const platform::Point& p : points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        box.bottom = std::max(box.bottom, p.y);
    }
    return box;
}
