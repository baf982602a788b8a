// Composing the images of an animated GIF into frame pictures by their disposal methods,
// against the frames a viewer (ImageMagick) shows, and what composing costs.

#include "app/gif/GifFrameComposer.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/Viewers.h"

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

using platform::imagekit::GifDecoder;
using platform::imagekit::GifImage;
using platform::imagekit::ImageBudget;
using platform::imagekit::ImageKitError;
using platform::imagekit::ImageLimits;
using platform::imagekit::LimitsFor;
using platform::imagekit::PictureFormat;
using testsupport::GiflibFile;
using testsupport::GiflibImage;

namespace {

// What a picture shows on a screen of the size at its place: its pixels, those of the key
// colour see-through (none: every pixel shows) and those of alpha 0.
QImage Shown(const QImage& picture, int left, int top, platform::COLORREF key, QSize screen) {
    QImage shown(screen, QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const bool keyed = !platform::IsColorNone(key) &&
                               (pixel & 0xFFFFFF) == (platform::ToQRgb(key) & 0xFFFFFF);
            if (!keyed && qAlpha(pixel) != 0 && shown.rect().contains(left + x, top + y)) {
                shown.setPixel(left + x, top + y, pixel | 0xFF000000u);
            }
        }
    }
    return shown;
}

// Where the two differ first, or an empty text; pixels that show nothing are alike whatever
// their colour.
std::string FirstDifference(const QImage& got, const QImage& want) {
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb g = qAlpha(got.pixel(x, y)) == 0 ? 0 : got.pixel(x, y);
            const QRgb w = qAlpha(want.pixel(x, y)) == 0 ? 0 : want.pixel(x, y);
            if (g != w) {
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(g) + " for " + std::to_string(w);
            }
        }
    }
    return {};
}

// The frames the program makes of the file: the first image as the loader places it, the
// others composed.
std::vector<QImage> FramesOf(const QByteArray& bytes, QSize screen) {
    ImageBudget budget(LimitsFor(PictureFormat::Gif));
    GifDecoder decoder(bytes, budget);
    const GifImage first = decoder.ReadFirstImage();
    std::vector<QImage> frames{
        Shown(first.picture, first.left, first.top, first.transparentColor, screen)};
    clsGifFrameComposer composer(screen, first, budget);
    while (std::optional<GifImage> image = decoder.ReadNextImage()) {
        const GifComposedFrame frame = composer.Compose(*image);
        frames.push_back(Shown(frame.picture, frame.left, frame.top, platform::kColorNone, screen));
    }
    return frames;
}

// A decoded image of one colour at its place, left in place.
GifImage Decoded(int width, int height, QRgb colour, int left, int top) {
    GifImage image;
    image.picture = QImage(width, height, QImage::Format_Indexed8);
    image.picture.setColorTable({colour});
    image.picture.fill(0);
    image.size = image.picture.size();
    image.decoded = qint64(width) * height;
    image.left = left;
    image.top = top;
    image.state.disposal = 1;
    return image;
}

// Colour 0 (the screen's background) is only ever transparent; the others are drawn.
const std::vector<QRgb> kPalette = {qRgb(0, 255, 0),   qRgb(255, 0, 0),    qRgb(0, 0, 255),
                                    qRgb(255, 255, 0), qRgb(255, 0, 255),  qRgb(0, 255, 255),
                                    qRgb(128, 64, 0),  qRgb(255, 255, 255)};

// A clip of five images on a 13 x 11 screen: the first four take the disposals in the
// order given, the fifth shows what the fourth left. Each image has its own place and
// size; every other one has holes of the transparent index; some are interlaced.
GiflibFile Clip(const std::array<int, 4>& disposals, int variant) {
    GiflibFile file;
    file.width = 13;
    file.height = 11;
    file.globalPalette = kPalette;
    for (int i = 0; i < 5; ++i) {
        const int width = 3 + (variant + 2 * i) % 7;
        const int height = 2 + (variant + i) % 6;
        GiflibImage image;
        image.left = (variant + 3 * i) % (file.width - width + 1);
        image.top = (2 * variant + i) % (file.height - height + 1);
        image.width = width;
        image.height = height;
        image.hasControl = true;
        image.disposal = i < 4 ? disposals[size_t(i)] : 1;
        image.delay = 10 + i;
        image.interlaced = (variant + i) % 3 == 0;
        const bool holes = (variant + i) % 2 == 1;
        image.transparentIndex = holes ? 0 : -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool hole = holes && (x + y + i) % 3 == 0;
                image.indices.push_back(hole ? 0 : uint8_t(1 + (i + x / 2 + y) % 7));
            }
        }
        file.images.push_back(std::move(image));
    }
    return file;
}

} // namespace

TEST(GifFrameComposerTest, EveryOrderOfDisposalsGivesTheFramesAViewerShows) {
    QTemporaryDir dir;
    std::vector<GiflibFile> clips;
    QStringList paths;
    std::vector<std::string> names;
    std::array<int, 4> disposals = {0, 1, 2, 3};
    int variant = 0;
    do {
        for (int shift = 0; shift < 2; ++shift, ++variant) {
            clips.push_back(Clip(disposals, variant));
            names.push_back("disposals " + std::to_string(disposals[0]) +
                            std::to_string(disposals[1]) + std::to_string(disposals[2]) +
                            std::to_string(disposals[3]) + ", variant " + std::to_string(variant));
            paths << testsupport::WriteFile(dir.filePath(QStringLiteral("clip%1.gif").arg(variant)),
                                            testsupport::WriteWithGiflib(clips.back()));
        }
    } while (std::next_permutation(disposals.begin(), disposals.end()));
    const std::vector<testsupport::ViewerShows> shown = testsupport::ViewerFrames(paths);
    ASSERT_EQ(shown.size(), clips.size());
    for (size_t c = 0; c < clips.size(); ++c) {
        SCOPED_TRACE(names[c]);
        const std::vector<QImage> frames = FramesOf(testsupport::WriteWithGiflib(clips[c]),
                                                    QSize(clips[c].width, clips[c].height));
        ASSERT_EQ(frames.size(), shown[c].frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(FirstDifference(frames[i], shown[c].frames[i].picture), "")
                << "frame " << i + 1;
        }
    }
}

TEST(GifFrameComposerTest, FramesTakeTheirPlaceTheirDelayAndTheFilesTransparentColour) {
    // A red screen-sized first image left in place, a blue one with holes of index 0 put
    // back afterwards, a yellow corner given back to the background, then a small white
    // image: the canvas is red with a transparent corner.
    GiflibFile clip;
    clip.width = 8;
    clip.height = 6;
    clip.globalPalette = kPalette;
    clip.images.push_back(testsupport::SolidImage(0, 0, 8, 6, 1, 1, 10));
    GiflibImage holes = testsupport::SolidImage(2, 1, 3, 2, 2, 3, 20, 0);
    holes.indices[0] = 0;
    clip.images.push_back(holes);
    clip.images.push_back(testsupport::SolidImage(5, 3, 3, 3, 3, 2, 0));
    clip.images.push_back(testsupport::SolidImage(0, 0, 1, 1, 7, 1, 40, 0));
    ImageBudget budget(LimitsFor(PictureFormat::Gif));
    GifDecoder decoder(testsupport::WriteWithGiflib(clip), budget);
    const GifImage first = decoder.ReadFirstImage();
    clsGifFrameComposer composer(QSize(8, 6), first, budget);
    struct Expected {
        QRect place;
        int delay;
        platform::COLORREF transparent; // the colour the file gives the see-through pixels
        qint64 seeThrough;
    };
    const platform::COLORREF green = platform::RGB(0, 255, 0);
    const Expected expected[] = {
        {QRect(0, 0, 8, 6), 20, green, 0}, // the hole shows the red below
        {QRect(0, 0, 8, 6), 0, platform::kColorNone, 0},
        {QRect(0, 0, 8, 6), 40, green, 9}, // the corner is see-through
    };
    for (const Expected& e : expected) {
        const std::optional<GifImage> image = decoder.ReadNextImage();
        ASSERT_TRUE(image);
        const GifComposedFrame frame = composer.Compose(*image);
        EXPECT_EQ(QRect(QPoint(frame.left, frame.top), frame.picture.size()), e.place);
        EXPECT_EQ(frame.delay, e.delay);
        EXPECT_EQ(frame.transparentColor, e.transparent);
        EXPECT_EQ(frame.seeThrough, e.seeThrough);
        EXPECT_EQ(frame.picture.format(), QImage::Format_ARGB32);
    }

    // Images that are each given back to the background make frames of their own size,
    // at their places, see-through where they have holes.
    GiflibFile sticker;
    sticker.width = 20;
    sticker.height = 20;
    sticker.globalPalette = kPalette;
    sticker.images.push_back(testsupport::SolidImage(2, 3, 4, 4, 1, 2, 10, 0));
    GiflibImage next = testsupport::SolidImage(9, 5, 3, 2, 2, 2, 10, 0);
    next.indices[1] = 0;
    sticker.images.push_back(next);
    GifDecoder stickers(testsupport::WriteWithGiflib(sticker), budget);
    const GifImage firstSticker = stickers.ReadFirstImage();
    clsGifFrameComposer own(QSize(20, 20), firstSticker, budget);
    const GifComposedFrame frame = own.Compose(*stickers.ReadNextImage());
    EXPECT_EQ(QRect(QPoint(frame.left, frame.top), frame.picture.size()), QRect(9, 5, 3, 2));
    EXPECT_EQ(frame.transparentColor, platform::RGB(0, 255, 0));
    EXPECT_EQ(frame.seeThrough, 1);
    EXPECT_EQ(qAlpha(frame.picture.pixel(1, 0)), 0);
    EXPECT_EQ(frame.picture.pixel(2, 1), kPalette[2]);
}

TEST(GifFrameComposerTest, PixelsAnImageNeverDecodedLeaveTheCanvasAndCostNothing) {
    // A 4 x 3 screen, all red; then an image of 400 x 300 whose code stream stops after six
    // pixels of blue: only they are drawn (on the screen's part of the first row), and the
    // image is charged and held for them, not for what it declares.
    using testsupport::Bytes;
    Bytes file;
    file.ascii("GIF89a").u16(4).u16(3).u8(0x81).u8(0).u8(0);
    file.raw({0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0});
    file.u8(0x2C).u16(0).u16(0).u16(4).u16(3).u8(0).u8(2);
    // 12 pixels of index 1: clear, 1, then the strings 6, 7 and 8 as they are defined (2, 3
    // and 4 pixels), two more single pixels and the end code.
    const auto codes = [](std::initializer_list<std::pair<int, int>> list) {
        QByteArray bytes;
        uint32_t bits = 0;
        int count = 0;
        for (auto [code, width] : list) {
            bits |= uint32_t(code) << count;
            count += width;
            while (count >= 8) {
                bytes.append(char(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) {
            bytes.append(char(bits & 0xFF));
        }
        QByteArray blocks;
        blocks.append(char(bytes.size())).append(bytes);
        return blocks.append('\0');
    };
    file.raw(codes({{4, 3}, {1, 3}, {6, 3}, {7, 3}, {8, 4}, {1, 4}, {1, 4}, {5, 4}}));
    file.u8(0x21).u8(0xF9).u8(4).u8(1 << 2).u16(0).u8(0).u8(0);
    file.u8(0x2C).u16(0).u16(0).u16(400).u16(300).u8(0).u8(2);
    file.raw(codes({{4, 3}, {2, 3}, {6, 3}, {7, 3}, {5, 4}}));
    file.u8(0x3B);

    ImageBudget budget(LimitsFor(PictureFormat::Gif));
    GifDecoder decoder(file, budget);
    const GifImage first = decoder.ReadFirstImage();
    clsGifFrameComposer composer(QSize(4, 3), first, budget);
    const qint64 before = budget.WorkSpent();
    const std::optional<GifImage> image = decoder.ReadNextImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->decoded, 6);
    EXPECT_FALSE(image->complete);
    EXPECT_EQ(image->size, QSize(400, 300));
    EXPECT_LE(qint64(image->picture.width()) * image->picture.height(), 400);
    const GifComposedFrame frame = composer.Compose(*image);
    // Read, drawn and cut out: far below the image's 120,000 pixels.
    EXPECT_LT(budget.WorkSpent() - before, 100000);
    ASSERT_EQ(frame.picture.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(frame.picture.pixel(x, y), y == 0 ? qRgb(0, 0, 255) : qRgb(255, 0, 0))
                << x << "," << y;
        }
    }
    EXPECT_EQ(frame.seeThrough, 0);
}

TEST(GifFrameComposerTest, EachFrameIsChargedWhatItCostsAndAnImportStopsAtItsMemory) {
    // A canvas of 2048 x 2048 pixels, all shown: each composed frame is held as its 24-bit
    // DIB (12 MiB and its headers), beside the canvas (ARGB32), the decoder's buffers of the
    // first picture (its indices and their rows) and the first picture (its DIB and what is
    // shown of it), which are held from the start, and the picture of a frame while it is
    // added (ARGB32).
    const int side = 2048;
    const qint64 canvas = qint64(side) * side;
    const QRgb white = qRgb(255, 255, 255), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const GifImage first = Decoded(side, side, white, 0, 0);
    ImageBudget budget(LimitsFor(PictureFormat::Gif));
    clsGifFrameComposer composer(QSize(side, side), first, budget);
    // The canvas made and the first image drawn onto it.
    EXPECT_EQ(budget.WorkSpent(), 2 * canvas);
    const qint64 frameBytes = 14 + 40 + 3 * canvas;
    ASSERT_EQ(clsGifFrameComposer::StoredBytes(QSize(side, side)), frameBytes);
    EXPECT_EQ(composer.HeldBytes(), 6 * canvas + frameBytes + 4 * canvas);
    const qint64 held = 6 * canvas + (2 + 4 * canvas) + frameBytes + 4 * canvas;
    const qint64 fits = (clsGifFrameComposer::kMaxImportBytes - held) / frameBytes;
    ASSERT_EQ(fits, 79);
    const GifImage tiny = Decoded(1, 1, red, 5, 5);
    for (int i = 0; i < fits; ++i) {
        const qint64 before = budget.WorkSpent();
        EXPECT_EQ(composer.Compose(tiny).picture.size(), QSize(side, side));
        // The image drawn onto the canvas and the frame cut from it, not only the image.
        ASSERT_EQ(budget.WorkSpent() - before, 1 + canvas) << i;
    }
    EXPECT_EQ(composer.HeldBytes(), held + fits * frameBytes);
    const qint64 spent = budget.WorkSpent();
    try {
        composer.Compose(tiny);
        ADD_FAILURE() << "a frame past the import's memory was composed";
    } catch (const ImageKitError& e) {
        EXPECT_EQ(e.GetCause(), ImageKitError::Cause::Limit);
        EXPECT_TRUE(e.Text().contains(QStringLiteral("1024 MB"))) << e.Text().toStdString();
    }
    EXPECT_EQ(budget.WorkSpent(), spent);

    // Only the part of an image that falls on the canvas is drawn and charged, and the
    // budget's work bounds the frames as well.
    ImageLimits limits;
    limits.maxWork = 2 * 4 * 3 + (2 * 2 + 4 * 3) + 10;
    ImageBudget little(limits);
    clsGifFrameComposer own(QSize(4, 3), Decoded(4, 3, white, 0, 0), little);
    const GifImage large = Decoded(1000, 1000, blue, 2, 1);
    const GifComposedFrame covered = own.Compose(large);
    EXPECT_EQ(covered.picture.pixel(3, 2), blue);
    EXPECT_EQ(covered.picture.pixel(1, 2), white);
    EXPECT_EQ(little.WorkSpent(), 2 * 4 * 3 + (2 * 2 + 4 * 3));
    EXPECT_THROW(own.Compose(tiny), ImageKitError);
}
