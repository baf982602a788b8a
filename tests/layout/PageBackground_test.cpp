/*
 * Paints page backgrounds into small in-memory images and checks single pixels, so no window or
 * view is needed. Each drawing test starts from a black image, lets a painter draw inside an inner
 * scope, and reads the pixels once that scope has ended the painter. Black is none of the colours
 * drawn, so a pixel that is still black was left alone. The last test checks the choice to show
 * the checkerboard as a table of colours.
 */
#include "layout/PageBackground.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using platform::kColorNone;
using platform::Rect;
using platform::RGB;

namespace {

// QImage::pixel gives an RGB32 pixel with its alpha at 0xFF, so these constants need that top byte
// to compare equal.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kGrey = 0xFFD4D4D4;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlack = 0xFF000000;

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(PageBackground, CheckerboardStartsGreyAndAlternatesByColumn) {
    QImage image = Blank(40, 40);
    {
        QPainter painter(&image);
        // The cells are 8 pixels wide, counted from the rectangle's corner and not from the
        // image's. The columns start at x = 2, 10, 18 and 26, and the right edge at 30 cuts the
        // last to 4 pixels.
        DrawCheckerboard(painter, Rect(2, 3, 30, 37));
    }
    EXPECT_EQ(image.pixel(2, 3), kGrey);   // top-left cell
    EXPECT_EQ(image.pixel(9, 10), kGrey);  // still cell (0, 0)
    EXPECT_EQ(image.pixel(2, 11), kWhite); // below it
    EXPECT_EQ(image.pixel(2, 19), kGrey);  // every 16 pixels down
    EXPECT_EQ(image.pixel(10, 3), kWhite); // second column starts white
    EXPECT_EQ(image.pixel(10, 11), kGrey); // and turns grey 8 pixels down
    EXPECT_EQ(image.pixel(29, 30), kGrey); // last column (3), clipped: grey at 11 and 27
    EXPECT_EQ(image.pixel(29, 36), kWhite);
    EXPECT_EQ(image.pixel(30, 20), kBlack); // nothing outside the rectangle
    EXPECT_EQ(image.pixel(5, 37), kBlack);
    EXPECT_EQ(image.pixel(1, 3), kBlack);
}

TEST(PageBackground, GridMarksAreSmallRedCrossesFromStepFive) {
    QImage image = Blank(24, 24);
    {
        QPainter painter(&image);
        DrawGridMarks(painter, Rect(0, 0, 20, 20), 8, 8);
    }
    // The cross at (8, 8): (7, 8), (8, 8) and (8, 7); the far ends are not drawn.
    EXPECT_EQ(image.pixel(7, 8), kRed);
    EXPECT_EQ(image.pixel(8, 8), kRed);
    EXPECT_EQ(image.pixel(8, 7), kRed);
    EXPECT_EQ(image.pixel(9, 8), kBlack);
    EXPECT_EQ(image.pixel(8, 9), kBlack);
    EXPECT_EQ(image.pixel(16, 16), kRed);
    EXPECT_EQ(image.pixel(12, 12), kBlack);
    // No mark at 24 (outside the rectangle).
    EXPECT_EQ(image.pixel(23, 16), kBlack);

    QImage fine = Blank(24, 24);
    {
        QPainter painter(&fine);
        DrawGridMarks(painter, Rect(0, 0, 20, 20), 4, 4);
    }
    // At a step of 4 no mark is drawn at all, so the whole image is compared.
    EXPECT_EQ(fine, Blank(24, 24));
}

TEST(PageBackground, GridMarksScaleWithTheZoom) {
    QImage image = Blank(40, 40);
    {
        QPainter painter(&image);
        painter.scale(2.0, 2.0);
        DrawGridMarks(painter, Rect(0, 0, 16, 16), 8, 8);
    }
    // Page pixel (8, 8) covers device pixels 16..17.
    EXPECT_EQ(image.pixel(16, 16), kRed);
    EXPECT_EQ(image.pixel(17, 17), kRed);
    // The cross's left arm, page pixel (7, 8), covers device pixels 14..15 by 16..17.
    EXPECT_EQ(image.pixel(14, 17), kRed);
    EXPECT_EQ(image.pixel(18, 16), kBlack);
}

TEST(PageBackground, NoneColourFillsNothingAndTransparentNoneIsWhite) {
    QImage image = Blank(4, 4);
    {
        QPainter painter(&image);
        FillPageColor(painter, Rect(0, 0, 4, 4), kColorNone);
    }
    EXPECT_EQ(image.pixel(1, 1), kBlack);
    EXPECT_EQ(TransparentFillColor(kColorNone), RGB(255, 255, 255));
    EXPECT_EQ(TransparentFillColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST(PageBackground, CheckerboardShowsWhereNoColourCoversTheFrame) {
    const platform::COLORREF t = RGB(0, 255, 0);
    const platform::COLORREF red = RGB(255, 0, 0);
    // The checkerboard shows when both colours are either none or equal to the transparent colour;
    // one other colour, such as red, is enough to hide it.
    const struct {
        platform::COLORREF first, second, trans;
        bool shows;
    } cases[] = {
        {kColorNone, kColorNone, t, true},
        {t, t, t, true},
        {t, kColorNone, t, true},
        {kColorNone, t, t, true},
        {red, kColorNone, t, false},
        {kColorNone, red, t, false},
        {t, red, t, false},
        {kColorNone, kColorNone, kColorNone, true},
        {red, red, kColorNone, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShowsTransparencyCheckerboard(c.first, c.second, c.trans), c.shows)
            << std::hex << c.first << " " << c.second << " " << c.trans;
    }
}

} // namespace
