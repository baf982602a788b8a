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
