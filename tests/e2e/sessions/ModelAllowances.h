#pragma once
// Where the sessions' model does not compute a value to the last pixel or bit but allows for
// the program, the allowance stands here, the one place for them, each naming the program's
// rule it stands for. Everything else the model computes from what the user did.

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

} // namespace allowance
