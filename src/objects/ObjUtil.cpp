/*
 * Plain helpers for angles, zoom scaling, grid snapping and folders; none keeps state between
 * calls. The angle conversions normalise their input first, so the factors only meet values within
 * half a turn either way. Zoom is a percentage, with 100 leaving coordinates unchanged.
 */
#include "objects/ObjUtil.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

} // namespace

double NormalizeRadians(double radians) {
    constexpr double pi = std::numbers::pi;
    if (radians <= -pi) {
        radians += 2 * pi;
    } else if (radians > pi) {
        radians -= 2 * pi;
    }
    // One wrap turns 7.0 into about 0.717, but 20.0 is still outside at about 13.7 and gives 0.
    // NaN fails both comparisons and gives 0 too.
    return radians > -pi && radians <= pi ? radians : 0.0;
}

double RadiansToDegrees(double radians) {
    return NormalizeRadians(radians) * kDegreesPerRadian;
}

double NormalizeDegrees(double degrees) {
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    return degrees > -180.0 && degrees <= 180.0 ? degrees : 0.0;
}

double DegreesToRadians(double degrees) {
    return NormalizeDegrees(degrees) * kRadiansPerDegree;
}

int CoordinateFromDouble(double value) {
    constexpr double limit = 1 << 24;
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined.
    return std::isfinite(value) ? static_cast<int>(std::clamp(value, -limit, limit)) : 0;
}

void SnapToMultiple(int* value, int step) {
    if (step != 0) {
        *value = (*value + step / 2) / step * step;
    }
}

void ScaleRectCentre(platform::Rect* rect, int percent) {
    const int width = rect->Width();
    const int height = rect->Height();
    const platform::Point centre = rect->CenterPoint();
    // The centre was read before the edges change. Edges 10 and 30 at 200 per cent move centre 20
    // to 40, giving 30 and 50.
    rect->left = platform::MulDiv(centre.x, percent, 100) - width / 2;
    rect->top = platform::MulDiv(centre.y, percent, 100) - height / 2;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}

bool CreateFolder(const QString& path, bool makeCurrent) {
    if (path.isEmpty()) {
        return true;
    }
    // mkdir also returns false for an existing folder, so its result is not used.
    QDir().mkdir(path);
    return makeCurrent ? QDir::setCurrent(path) : true;
}

bool IsHostIdle() {
    return false;
}

int NearestInt(double x) {
    // A bare cast would truncate toward zero: -2.7 becomes -2.2, which floor takes to -3.
    return static_cast<int>(std::floor(x + 0.5));
}

platform::Size ScaleByZoom(platform::Size size, int z) {
    return {platform::MulDiv(size.cx, z, 100), platform::MulDiv(size.cy, z, 100)};
}
platform::Size UnscaleByZoom(platform::Size size, int z) {
    return {platform::MulDiv(size.cx, 100, z), platform::MulDiv(size.cy, 100, z)};
}
platform::Point ScaleByZoom(platform::Point point, int z) {
    return {platform::MulDiv(point.x, z, 100), platform::MulDiv(point.y, z, 100)};
}
platform::Point UnscaleByZoom(platform::Point point, int z) {
    return {platform::MulDiv(point.x, 100, z), platform::MulDiv(point.y, 100, z)};
}
