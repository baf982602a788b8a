// Angle normalisation and zoom scaling of rectangle centres.

#include "objects/ObjUtil.h"

#include <gtest/gtest.h>

TEST(ObjUtil, NormalizeDegreesWrapsOnce) {
    struct Case {
        double in, out;
    } cases[] = {{-180.0, 180.0}, {540.0, 180.0}, {600.0, 0.0},    {190.0, -170.0},
                 {180.0, 180.0},  {-90.0, -90.0}, {-400.0, -40.0}, {-600.0, 0.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(NormalizeDegrees(c.in), c.out) << c.in;
    }
    EXPECT_DOUBLE_EQ(DegreesToRadians(270.0), -90.0 * 0.017453292519943295);
}

TEST(ObjUtil, ScaleRectCentreKeepsTheSize) {
    platform::Rect r(38, 18, 43, 23); // centre (40, 20)
    ScaleRectCentre(&r, 200);
    EXPECT_EQ(r, platform::Rect(78, 38, 83, 43));
    ScaleRectCentre(&r, 50);
    EXPECT_EQ(r, platform::Rect(38, 18, 43, 23));
}
