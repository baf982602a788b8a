/*
 * Checks the conversions between COLORREF values and Qt colours, and between LogFont and QFont, in
 * both directions. The colour tests pin down the byte order, the handling of alpha and the value
 * that stands for no colour. The font tests send one LogFont to QFont and back, then change its
 * height and weight to reach the edge cases. The last tests cover the length limit of the face
 * name, equality and the rounding of point sizes.
 */
#include "platform/Color.h"
#include "platform/LogFont.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

using namespace platform;

TEST(Color, ByteOrderDiffersFromQRgb) {
    const COLORREF c = RGB(0x12, 0x34, 0x56);
    // Red sits in the lowest byte: 0x12 + (0x34 << 8) + (0x56 << 16) = 0x00563412. A QRgb has blue
    // there instead, so ToQRgb swaps the two ends and sets the alpha byte to 0xFF.
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0x56);
    EXPECT_EQ(ToQRgb(c), 0xFF123456u);
    EXPECT_EQ(FromQRgb(0x80123456u), c); // alpha is dropped
    EXPECT_EQ(ToQColor(c), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), c);
}

TEST(Color, NoneIsAllBitsAndAnInvalidQColor) {
    EXPECT_TRUE(IsColorNone(0xFFFFFFFFu));
    // White is 0x00FFFFFF: only the top byte tells it from the none value, so a test of the low 24
    // bits would confuse the two.
    EXPECT_FALSE(IsColorNone(RGB(255, 255, 255)));
    EXPECT_FALSE(ToQColor(kColorNone).isValid());
    EXPECT_EQ(FromQColor(QColor()), kColorNone);
}

TEST(LogFont, ConvertsToAndFromQFont) {
    LogFont lf;
    lf.lfHeight = -12;
    lf.lfWeight = LogFont::kWeightBold;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.SetFaceName(QStringLiteral("Liberation Sans"));
    const QFont font = lf.ToQFont();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));

    const LogFont back = LogFont::FromQFont(font);
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.FaceName(), QStringLiteral("Liberation Sans"));

    // Positive (cell) heights and a weight of 0 (don't care) still give a usable font.
    lf.lfHeight = 16;
    lf.lfWeight = 0;
    EXPECT_EQ(lf.ToQFont().pixelSize(), 16);
    EXPECT_EQ(lf.ToQFont().weight(), QFont::Normal);

    // A stored height whose negation does not fit an int gives the largest pixel size.
    lf.lfHeight = INT32_MIN;
    EXPECT_EQ(lf.ToQFont().pixelSize(), INT32_MAX);
}

TEST(LogFont, FaceNameIsCutToThirtyOneCharacters) {
    LogFont lf;
    lf.SetFaceName(QString(40, u'x'));
    EXPECT_EQ(lf.FaceName().size(), 31);
    LogFont other = lf;
    EXPECT_EQ(lf, other);
    // One differing flag is enough to make two otherwise equal fonts unequal.
    other.lfUnderline = 1;
    EXPECT_FALSE(lf == other);
}

TEST(LogFont, PointSizeIsTheNearestWholePoint) {
    const struct {
        int32_t height;
        int pixelsPerInch;
        int points;
    } cases[] = {
        {-21, 96, 16}, // 15.75: the 16 points a user chose, as 21 pixels
        {-15, 96, 11}, // 11.25
        {-17, 96, 13}, // 12.75
        {16, 96, 12},  // a cell height counts the same
        {-21, 120, 13},
        {0, 96, 0},
        {-12, 0, 0}, // no resolution
        {INT32_MIN, 96, 1610612736},
    };
    // Points are the height without its sign times 72 over the resolution, rounded: 21 * 72 / 120
    // = 12.6 gives 13. INT32_MIN needs a wider type for both the negation and the product:
    // 2147483648 * 72 / 96 = 1610612736.
    for (const auto& c : cases) {
        LogFont font;
        font.lfHeight = c.height;
        EXPECT_EQ(font.PointSize(c.pixelsPerInch), c.points)
            << c.height << " at " << c.pixelsPerInch;
    }
}
