/*
 * Checks the free helpers of ObjUtil.h: snapping, angle wrapping, rectangle scaling and folder
 * creation. The numeric tests walk tables of inputs and expected results, and a failure prints the
 * input. The folder test works on the real file system and changes the process-wide working
 * directory, so it has to put that back.
 */
#include "objects/ObjUtil.h"
#include "platform/Geometry.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <numbers>

namespace {

TEST(ObjUtil, SnapToMultipleRoundsHalfStepsUpTowardZeroDivision) {
    const struct {
        int value, step, result;
    } cases[] = {
        {7, 16, 0},     {8, 16, 16}, {24, 16, 32}, {-8, 16, 0},
        {-24, 16, -16}, {5, 0, 5},   {-9, 0, -9},  {13, 8, 16},
    };
    for (const auto& c : cases) {
        // The helper rewrites its argument in place. The table fits adding half the step, then
        // dividing with truncation: -24 + 8 = -16 stays -16, while -8 + 8 gives 0. A step of 0
        // leaves the value alone.
        int value = c.value;
        SnapToMultiple(&value, c.step);
        EXPECT_EQ(value, c.result) << c.value << " step " << c.step;
    }
}

TEST(ObjUtil, AnglesWrapOnceAndFallBackToZero) {
    const struct {
        double in, out;
    } degrees[] = {
        {-180, 180},  {540, 180}, {600, 0},    {190, -170}, {180, 180},
        {-179, -179}, {-90, -90}, {-400, -40}, {-541, 0},   {-600, 0},
    };
    // Results lie in (-180, 180], after at most one turn: 540 - 360 = 180 fits, but 600 - 360 =
    // 240 does not and gives 0.
    for (const auto& d : degrees) {
        EXPECT_DOUBLE_EQ(NormalizeDegrees(d.in), d.out) << d.in;
    }
    constexpr double pi = std::numbers::pi;
    EXPECT_DOUBLE_EQ(NormalizeRadians(-pi), pi);
    EXPECT_DOUBLE_EQ(NormalizeRadians(3 * pi / 2), -pi / 2);
    EXPECT_DOUBLE_EQ(NormalizeRadians(4 * pi), 0.0);
    EXPECT_DOUBLE_EQ(RadiansToDegrees(pi), 180.0);
    EXPECT_DOUBLE_EQ(RadiansToDegrees(-pi / 2), -90.0);
    EXPECT_DOUBLE_EQ(DegreesToRadians(270), -pi / 2);
    EXPECT_DOUBLE_EQ(DegreesToRadians(600), 0.0);
}

TEST(ObjUtil, ScaleRectCentreKeepsTheSize) {
    const struct {
        platform::Rect in;
        int percent;
        platform::Rect out;
    } cases[] = {
        {{8, 8, 13, 13}, 200, {18, 18, 23, 23}}, // a 5 x 5 marker around (10, 10)
        {{78, 38, 83, 43}, 50, {38, 18, 43, 23}},    {{8, 8, 13, 13}, 100, {8, 8, 13, 13}},
        {{0, 0, 10, 4}, 50, {-2, -1, 8, 3}},         // 2.5 rounds away from zero
        {{-12, 8, -7, 13}, 150, {-16, 13, -11, 18}}, // centre -9 -> -13.5 -> -14
    };
    // Only the centre scales. In the last row (-12 + -7) / 2 truncates to -9, and the scaled
    // centre -14 less 2 gives left -16.
    for (const auto& c : cases) {
        platform::Rect rect = c.in;
        ScaleRectCentre(&rect, c.percent);
        EXPECT_EQ(rect, c.out) << c.in.left << "," << c.in.top << " at " << c.percent;
    }
}

TEST(ObjUtil, CreateFolderMakesOneLevelAndOptionallyEntersIt) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    const QString sub = QDir(dir.path()).filePath(QStringLiteral("sub"));
    EXPECT_TRUE(CreateFolder(QString(), true));
    EXPECT_TRUE(CreateFolder(sub, false));
    EXPECT_TRUE(QDir(sub).exists());
    EXPECT_TRUE(CreateFolder(sub, false)); // an existing folder is no error
    EXPECT_TRUE(CreateFolder(sub, true));
    // The canonical path resolves symbolic links, which the temporary folder's own path may
    // contain.
    EXPECT_EQ(QDir::currentPath(), QDir(sub).canonicalPath());
    // Two levels at once are not made, and the folder cannot be entered.
    EXPECT_FALSE(CreateFolder(QDir(dir.path()).filePath(QStringLiteral("a/b")), true));
    // Leave the folder before QTemporaryDir deletes it; later tests also inherit the working
    // directory.
    QDir::setCurrent(before);
    EXPECT_FALSE(IsHostIdle());
}

} // namespace
