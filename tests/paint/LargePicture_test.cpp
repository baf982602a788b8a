// The image store on pictures of many tiles: a figure is painted only where it reaches and
// must come out as the painter draws it over the whole picture; a preview is taken back by
// putting back what it wrote; copies share the pixels until one of them is written to; the
// view takes from the store only what it shows.

#include "objects/SmoothDrawing.h"
#include "paint/DIBSection.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

using platform::Rect;
using platform::RGB;

namespace {

// A picture whose every pixel differs from its neighbours, so that a pixel painted, left
// out or put back in the wrong place shows.
QImage Grain(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            picture.setPixel(x, y,
                             qRgb(int(h & 0xFF), int((h >> 8) & 0xFF), int((h >> 16) & 0xFF)));
        }
    }
    return picture;
}

// The store holds the picture at 24 or 32 bits.
void Hold(clsDIBSection& store, const QImage& picture, int bits) {
    ASSERT_TRUE(store.CreateFromBitmap(bits == 24 ? picture.convertToFormat(QImage::Format_BGR888)
                                                  : picture));
    ASSERT_EQ(store.GetBitCount(), bits);
}

constexpr QRgb kInk = 0xFF1E5AC8;
const platform::COLORREF kInkRef = RGB(0x1E, 0x5A, 0xC8);

// A figure drawn by the store, and the same figure as the painter draws it. The painter's
// thin-line stroker draws a 1-pixel outline a few levels lighter or darker where the line
// is cut at a tile's edge, hence a tolerance for such outlines.
struct Figure {
    const char* name;
    std::function<void(clsDIBSection&)> draw;
    std::function<void(QPainter&)> paint;
    int tolerance = 0;
};

QPen Pen(int width) {
    return MakeSmoothPen(kInkRef, 255, width, kDashSolid);
}

std::vector<Figure> Figures() {
    // Boxes many tiles wide, with corners off the tiles' edges.
    const QRectF box(37, 29, 521 + 1, 383 + 1);
    QPainterPath rectangle;
    rectangle.addRect(QRectF(37, 29, 522, 384));
    return {
        {"ellipse outline, width 1",
         [](clsDIBSection& s) { s.DrawEllipse(37, 29, 558, 412, 1, kInkRef, false); },
         [box](QPainter& p) {
             SmoothDrawingScope smooth(p);
             p.setPen(Pen(1));
             p.drawEllipse(box);
         },
         4},
        {"ellipse outline, width 9",
         [](clsDIBSection& s) { s.DrawEllipse(37, 29, 558, 412, 9, kInkRef, false); },
         [box](QPainter& p) {
             SmoothDrawingScope smooth(p);
             p.setPen(Pen(9));
             p.drawEllipse(box);
         }},
        {"filled ellipse",
         [](clsDIBSection& s) { s.DrawEllipse(558, 412, 37, 29, 3, kInkRef, true); },
         [box](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.setPen(Qt::NoPen);
             p.setBrush(QColor::fromRgb(kInk));
             p.drawEllipse(box);
         }},
        {"rectangle outline, width 4",
         [](clsDIBSection& s) { s.DrawRectangle(37, 29, 558, 412, 4, kInkRef, false, false); },
         [rectangle](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing, true);
             SmoothDrawingScope smooth(p);
             p.strokePath(rectangle, Pen(4));
         }},
        {"filled rectangle",
         [](clsDIBSection& s) { s.DrawRectangle(37, 29, 558, 412, 1, kInkRef, true, false); },
         [rectangle](QPainter& p) {
             p.setRenderHint(QPainter::Antialiasing, true);
             p.fillPath(rectangle, QColor::fromRgb(kInk));
         }},
        {"steep line, width 7", [](clsDIBSection& s) { s.DrawLine(590, 3, 11, 431, 7, kInkRef); },
         [](QPainter& p) {
             SmoothDrawingScope smooth(p);
             p.setPen(Pen(7));
             p.drawLine(QPointF(590, 3), QPointF(11, 431));
         }},
    };
}

TEST(LargePicture, FiguresComeOutAsThePainterDrawsThemOverTheWholePicture) {
    const QImage grain = Grain(600, 440);
    for (int bits : {24, 32}) {
        for (const Figure& figure : Figures()) {
            SCOPED_TRACE(testing::Message() << figure.name << ", " << bits << " bits");
            clsDIBSection store;
            Hold(store, grain, bits);
            figure.draw(store);
            QImage expected = grain;
            {
                QPainter painter(&expected);
                figure.paint(painter);
            }
            const QImage drawn = store.ToImage();
            int differing = 0;
            for (int y = 0; y < grain.height(); ++y) {
                for (int x = 0; x < grain.width(); ++x) {
                    const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                    const bool touched = b != grain.pixel(x, y);
                    const int off =
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
                    differing += off > (touched ? figure.tolerance : 0);
                }
            }
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(LargePicture, APreviewIsTakenBackWholeWhateverItWrote) {
    const QImage grain = Grain(300, 200);
    // 1 and 4 bits: tiles put back as whole bytes; 24 bits: as the pixels' bytes.
    for (int bits : {1, 4, 24}) {
        SCOPED_TRACE(bits);
        clsDIBSection image;
        if (bits == 24) {
            Hold(image, grain, 24);
        } else {
            ASSERT_TRUE(image.CreateBlank(300, 200, 1, bits));
            image.DrawEllipse(10, 10, 290, 190, 5, RGB(0, 0, 0), true);
        }
        const QByteArray before = image.ToBmpFile();
        clsDIBSection snapshot;
        ASSERT_TRUE(snapshot.CopyFrom(image));
        image.ForgetChanges();
        // A large preview, then a small one: the first must be gone after the second.
        image.DrawRectangle(5, 5, 295, 195, 6, RGB(255, 255, 255), false, false);
        image.SetPixelRGB(299, 199, qRgb(255, 255, 255));
        EXPECT_TRUE(image.RestoreChangesFrom(snapshot));
        image.DrawLine(100, 100, 140, 120, 3, RGB(255, 0, 0));
        image.FloodFill(0, 0, RGB(255, 255, 255));
        EXPECT_TRUE(image.RestoreChangesFrom(snapshot));
        EXPECT_EQ(image.ToBmpFile(), before);
        // A change of every pixel, or of the size, is taken back too.
        image.Flip(kFlipMirror);
        EXPECT_TRUE(image.RestoreChangesFrom(snapshot));
        EXPECT_EQ(image.ToBmpFile(), before);
        ASSERT_TRUE(image.Resample(50, 40, 1, bits, nullptr, true, false, false));
        EXPECT_TRUE(image.RestoreChangesFrom(snapshot));
        EXPECT_EQ(image.ToBmpFile(), before);
        // The snapshot itself was never written to.
        EXPECT_EQ(snapshot.ToBmpFile(), before);
    }
}

TEST(LargePicture, CopiesShareThePixelsUntilOneIsWrittenTo) {
    clsDIBSection image;
    Hold(image, Grain(120, 90), 24);
    const QByteArray file = image.ToBmpFile();
    clsDIBSection copy;
    ASSERT_TRUE(copy.CopyFrom(image));
    EXPECT_TRUE(copy.ToBmpFile().isSharedWith(file));
    // A BMP file image as the store makes it is taken without a copy.
    clsDIBSection loaded;
    ASSERT_TRUE(loaded.LoadBmpFileImage(file));
    EXPECT_TRUE(loaded.ToBmpFile().isSharedWith(file));
    copy.SetPixelRGB(3, 4, qRgb(1, 2, 3));
    EXPECT_FALSE(copy.ToBmpFile().isSharedWith(file));
    EXPECT_EQ(image.ToBmpFile(), file);
    EXPECT_EQ(loaded.ToBmpFile(), file);
    EXPECT_EQ(copy.PixelRGB(3, 4), qRgb(1, 2, 3));
}

TEST(LargePicture, TheBmpFileImageIsThePackedDibWithItsFileHeaderAtEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        clsDIBSection image;
        ASSERT_TRUE(image.CreateBlank(37, 11, 1, bits));
        image.DrawLine(0, 0, 36, 10, 2, RGB(200, 30, 90));
        if (bits <= 8) {
            // A colour table changed after the pixels were made is the one handed on.
            std::vector<QRgb> table = image.GetColorTable();
            table[0] = qRgb(9, 8, 7);
            ASSERT_TRUE(image.SetColorTable(int(table.size()), table.data()));
        }
        const QByteArray packed = image.ToPackedDib();
        const QByteArray file = image.ToBmpFile();
        ASSERT_EQ(file.size(), 14 + packed.size());
        EXPECT_EQ(file.left(2), QByteArray("BM"));
        EXPECT_EQ(file.mid(14), packed);
        clsDIBSection read;
        ASSERT_TRUE(read.LoadBmpFileImage(file));
        EXPECT_EQ(read.ToImage(), image.ToImage());
        EXPECT_EQ(read.GetColorTable(), image.GetColorTable());
    }
}

// The store drawn onto a small device, as the view draws a picture far larger than its
// window: what shows is what drawing the whole picture shows.
TEST(LargePicture, TheViewShowsThePartItCoversAsTheWholePictureDrawnThere) {
    const QImage grain = Grain(400, 300);
    clsDIBSection store;
    Hold(store, grain, 24);
    for (int flip : {int(kFlipNone), int(kFlipUpsideDown), int(kFlipMirror)}) {
        SCOPED_TRACE(flip);
        QImage shown(90, 70, QImage::Format_RGB32);
        QImage expected = shown;
        shown.fill(Qt::gray);
        expected.fill(Qt::gray);
        {
            QPainter painter(&shown);
            EXPECT_TRUE(store.Draw(painter, -150, -97, nullptr, nullptr, flip));
            QPainter whole(&expected);
            whole.drawImage(-150, -97,
                            grain.mirrored(flip == kFlipMirror, flip == kFlipUpsideDown));
        }
        EXPECT_EQ(shown, expected);
    }
    // Made four times smaller, every region shows its colour.
    QImage quarters(400, 300, QImage::Format_RGB32);
    quarters.fill(qRgb(200, 0, 0));
    QPainter(&quarters).fillRect(200, 150, 200, 150, qRgb(0, 0, 200));
    clsDIBSection small;
    Hold(small, quarters, 24);
    for (bool halftone : {false, true}) {
        QImage shown(100, 75, QImage::Format_RGB32);
        shown.fill(Qt::gray);
        {
            QPainter painter(&shown);
            EXPECT_TRUE(small.StretchDraw(painter, 0, 0, 100, 75, halftone));
        }
        EXPECT_EQ(shown.pixel(20, 20), qRgb(200, 0, 0));
        EXPECT_EQ(shown.pixel(80, 60), qRgb(0, 0, 200));
        EXPECT_EQ(shown.pixel(99, 74), qRgb(0, 0, 200));
    }
}

} // namespace
