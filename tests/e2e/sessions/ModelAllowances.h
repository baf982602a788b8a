#pragma once
// Where the sessions' model does not compute a value to the last pixel or bit but allows for
// the program, the allowance stands here, the one place for them, each naming the program's
// rule it stands for. Everything else the model computes from what the user did.

#include "support/GifColours.h"

#include <QImage>
#include <QSize>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace allowance {

// A straight line's angle is derived from its end points (the line's UpdateRectFromPoints:
// RadiansToDegrees of atan2 from the end point with the smaller x): the model's arithmetic
// may differ from the program's in the last bits.
inline constexpr double kAngleDegrees = 1e-9;

// The Image Editor's pen and eraser draw smoothed strokes (the paint control's smoothing
// pen): a stroke of a width changes the rows up to half its width and two more from its
// middle, and crossing another colour at least the width less one of them.
constexpr int StrokeReach(int width) {
    return width / 2 + 2;
}
constexpr int StrokeLeastRows(int width) {
    return width - 1;
}

// Add Text in the Image Editor draws its words clipped to the box dragged out (the Text
// Editor's text drawn into the selection): a box lower than a line or narrower than the
// first letter may show no pixel of them, so a change is expected only in a larger box.
constexpr bool HoldsALetter(int boxWidth, int boxHeight, int lineHeight, int letterWidth) {
    return boxHeight >= lineHeight && boxWidth >= letterWidth;
}

// The Image Editor's Rotation by an angle that is no whole number of quarter turns (the
// image kit's rotation) gives a picture of the box about the turned one, each side rounded
// to whole pixels, at least one; the model computes no pixels of it.
inline QSize TurnedBox(int width, int height, int degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    return QSize(std::max(1, int(std::lround(width * c + height * s))),
                 std::max(1, int(std::lround(width * s + height * c))));
}

// The middle of a filled box or ellipse shows its fill this far from its edges at least:
// its border (drawn with the view's smoothing) and the smoothed edge stay outside it.
constexpr int FillMargin(int borderWidth) {
    return borderWidth + 3;
}
// An object's drawing reaches this many screen pixels beyond its rectangle and line (its
// smoothed edges), and the selection's handles (the trackers' squares of 9 pixels beside the
// rectangle's corners and side middles) this far outside the rectangle and 4 inside it: a
// pixel within that reach shows them, not what lies behind.
inline constexpr int kDrawnReach = 12;
inline constexpr int kHandlesInside = 4;

} // namespace allowance
