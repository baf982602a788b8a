#include "objects/ObjUtil.h"

double NormalizeDegrees(double degrees) {
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    if (degrees <= -180.0 || degrees > 180.0) {
        return 0.0;
    }
    return degrees;
}

double DegreesToRadians(double degrees) {
    return NormalizeDegrees(degrees) * 0.017453292519943295;
}

void ScaleRectCentre(platform::Rect* rect, int percent) {
    const int width = rect->Width();
    const int height = rect->Height();
    const platform::Point centre = rect->CenterPoint();
    const int cx = platform::MulDiv(centre.x, percent, 100);
    const int cy = platform::MulDiv(centre.y, percent, 100);
    rect->left = cx - width / 2;
    rect->top = cy - height / 2;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}

double NormalizeRadians(double radians) {
    constexpr double pi = 3.14159265358979323846;
    if (radians <= -pi) {
        radians += 2.0 * pi;
    } else if (radians > pi) {
        radians -= 2.0 * pi;
    }
    if (radians <= -pi || radians > pi) {
        return 0.0;
    }
    return radians;
}

double RadiansToDegrees(double radians) {
    return NormalizeRadians(radians) * 57.29577951308232;
}
