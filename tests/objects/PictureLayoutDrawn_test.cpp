// Image objects drawn with each layout, aspect-ratio setting, opacity and transparent colour
// a user can give them, at two zooms: each quarter of the picture is compared with where
// the box and the layout put it and with the colour the opacity gives it.

#include "DrawingFixture.h"
#include "ExpectedInk.h"

#include "objects/BitmapObj.h"

#include <gmock/gmock.h>

using platform::COLORREF;
using platform::Rect;

namespace {

class PictureLayoutDrawn : public DrawingTest {};

const QColor kBackdrop(128, 128, 128);
// The picture: four quarters of 10 x 5 pixels, each a colour of its own.
const QSize kPicture(20, 10);
const QColor kQuarters[2][2] = {{QColor(230, 20, 20), QColor(20, 20, 230)},
                                {QColor(240, 220, 30), QColor(20, 20, 20)}};
constexpr COLORREF kBlueQuarter = platform::RGB(20, 20, 230);

QImage Quarters() {
    QImage picture(kPicture, QImage::Format_RGB32);
    for (int y = 0; y < kPicture.height(); ++y) {
        for (int x = 0; x < kPicture.width(); ++x) {
            picture.setPixelColor(x, y,
                                  kQuarters[2 * y / kPicture.height()][2 * x / kPicture.width()]);
        }
    }
    return picture;
}

struct PictureCase {
    const char* what;
    int layout;
    bool keepAspect;
    Rect box;   // as the user made it
    Rect shown; // where the picture is drawn, stretched to it or at its own size
    int opacity = 100;
    COLORREF transparent = platform::kColorNone;
};

const PictureCase kCases[] = {
    {"zoomed, stretched wide",
     clsBitmapObj::kLayoutZoomed,
     false,
     {20, 30, 140, 90},
     {20, 30, 140, 90}},
    {"zoomed, stretched tall",
     clsBitmapObj::kLayoutZoomed,
     false,
     {30, 20, 70, 140},
     {30, 20, 70, 140}},
    // The height follows the width.
    {"zoomed, aspect ratio kept",
     clsBitmapObj::kLayoutZoomed,
     true,
     {20, 30, 140, 130},
     {20, 30, 140, 90}},
    // The box snaps back to the picture's size.
    {"fixed original size",
     clsBitmapObj::kLayoutFixed,
     false,
     {20, 30, 140, 130},
     {20, 30, 40, 40}},
    {"opacity 60", clsBitmapObj::kLayoutZoomed, false, {20, 30, 140, 90}, {20, 30, 140, 90}, 60},
    {"opacity 0", clsBitmapObj::kLayoutZoomed, false, {20, 30, 140, 90}, {20, 30, 140, 90}, 0},
    {"fixed size, opacity 30",
     clsBitmapObj::kLayoutFixed,
     false,
     {50, 50, 60, 60},
     {50, 50, 70, 60},
     30},
    {"a transparent colour",
     clsBitmapObj::kLayoutZoomed,
     false,
     {20, 30, 140, 90},
     {20, 30, 140, 90},
     100,
     kBlueQuarter},
    // The opacity is not applied while a colour is transparent.
    {"a transparent colour and opacity 40",
     clsBitmapObj::kLayoutZoomed,
     false,
     {20, 30, 140, 90},
     {20, 30, 140, 90},
     40,
     kBlueQuarter},
};

// Each quarter over the place it is shown at, in the colour the opacity leaves it, or
// nothing where its colour is the transparent one.
ExpectedInk Expected(const PictureCase& c, int zoom) {
    ExpectedInk ink({zoom, kCanvasOrigin}, kBackdrop);
    const bool keyed = c.transparent != platform::kColorNone;
    const int alpha = keyed ? 255 : int(c.opacity * 2.55);
    const double quarterWidth = c.shown.Width() / 2.0;
    const double quarterHeight = c.shown.Height() / 2.0;
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QColor colour = kQuarters[row][column];
            if (keyed && platform::ToQColor(c.transparent) == colour) {
                continue;
            }
            QPainterPath quarter;
            quarter.addRect(QRectF(c.shown.left + column * quarterWidth,
                                   c.shown.top + row * quarterHeight, quarterWidth, quarterHeight));
            ink.Area(quarter, Blend(colour, alpha, kBackdrop));
        }
    }
    return ink;
}

} // namespace

TEST_F(PictureLayoutDrawn, EachLayoutOpacityAndTransparentColourShowsThePictureWhereItBelongs) {
    for (const PictureCase& c : kCases) {
        for (int zoom : {100, 150}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(zoom) + "%");
            auto* image = Add<clsBitmapObj>(c.box);
            image->Picture().CreateFromBitmap(Quarters(), 24, false);
            image->Picture().SetSourceKind(clsExtDib::kindMade);
            image->m_layout = c.layout;
            image->m_keepAspectRatio = c.keepAspect ? 1 : 0;
            image->m_opacity = c.opacity;
            image->m_transparent = c.transparent;
            image->Update(true, 0);
            const ExpectedInk expected = Expected(c, zoom);
            EXPECT_THAT(expected.Differences(expected.Drawn(*image, view)), ::testing::IsEmpty());
        }
    }
}
