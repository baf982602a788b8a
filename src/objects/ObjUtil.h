#pragma once
// Angle, zoom-scale, grid-snap and folder helpers shared by the object model and the trackers.

#include "platform/Geometry.h"

#include <QString>

// One wrap into (-pi, pi]; a value still outside after it becomes 0.
double NormalizeRadians(double radians);
double RadiansToDegrees(double radians);
// One wrap into (-180, 180]; a value still outside after it becomes 0.
double NormalizeDegrees(double degrees);
double DegreesToRadians(double degrees);

// The largest integer not above x + 0.5.
int NearestInt(double x);
// Each member times z / 100, and back (rounded to the nearest).
platform::Size ScaleByZoom(platform::Size size, int z);
platform::Size UnscaleByZoom(platform::Size size, int z);
platform::Point ScaleByZoom(platform::Point point, int z);
platform::Point UnscaleByZoom(platform::Point point, int z);

// Page coordinates are stored in 16-bit words, so a point held relative to an object's
// centre lies at most one page span from it.
inline constexpr int kMaxRelativeCoordinate = 65535;
// Whether a stored relative coordinate lies beyond that span (a damaged or hostile record).
inline constexpr bool IsOffPage(int value) {
    return value < -kMaxRelativeCoordinate || value > kMaxRelativeCoordinate;
}
// The value truncated toward zero, within +-2^24 (far beyond any page, so that sums and
// zoomed values stay within int); a value that is not finite gives 0.
int CoordinateFromDouble(double value);

// Rounds the value to the nearest multiple of the step (halves away from the next lower
// multiple, division truncating toward zero); a step of 0 leaves it.
void SnapToMultiple(int* value, int step);
// Keeps the rectangle's size and moves its centre to the centre scaled by percent / 100.
void ScaleRectCentre(platform::Rect* rect, int percent);
// Makes the folder (one level; an existing folder is no error). With makeCurrent the
// folder becomes the current directory and the result says whether that worked. An empty
// path gives true.
bool CreateFolder(const QString& path, bool makeCurrent);
// Whether the host is idle. The program's main window is a multi-document frame that
// reports no count, so the answer is always false.
bool IsHostIdle();
