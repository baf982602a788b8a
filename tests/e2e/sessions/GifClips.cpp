#include "GifClips.h"

#include "support/GifQuestionClips.h"

#include <algorithm>

namespace clips {

namespace {

using testsupport::GiflibFile;
using testsupport::GiflibImage;
using testsupport::SolidImage;

// Every third pixel of the image a hole of index 0.
GiflibImage Holed(GiflibImage image) {
    for (size_t i = 0; i < image.indices.size(); i += 3) {
        image.indices[i] = 0;
    }
    return image;
}

GiflibFile Screen(std::vector<QRgb> palette) {
    GiflibFile file;
    file.width = 16;
    file.height = 12;
    file.globalPalette = std::move(palette);
    file.loopCount = 0;
    return file;
}

QRgb TableColour(const GiflibFile& file, const GiflibImage& image, int index) {
    const std::vector<QRgb>& table =
        image.localPalette.empty() ? file.globalPalette : image.localPalette;
    return size_t(index) < table.size() ? table[size_t(index)] : qRgb(0, 0, 0);
}

platform::COLORREF TransparentIndexColour(const GiflibFile& file, size_t image) {
    const GiflibImage& at = file.images[image];
    if (!at.hasControl || at.transparentIndex < 0) {
        return platform::kColorNone;
    }
    const QRgb colour = TableColour(file, at, at.transparentIndex);
    return platform::RGB(qRed(colour), qGreen(colour), qBlue(colour));
}

} // namespace

std::vector<Clip> SessionClips() {
    std::vector<Clip> clips;
    const std::vector<QRgb> colours = {qRgb(0, 0, 0),     qRgb(230, 30, 30), qRgb(30, 160, 60),
                                       qRgb(40, 70, 220), qRgb(240, 210, 0), qRgb(120, 0, 150)};

    // A red picture left in place; a green block with holes, interlaced, put back afterwards;
    // a blue block given back to the background; a yellow corner with holes drawn where that
    // left the background; a purple square. Index 0 is transparent.
    GiflibFile disposals = Screen(colours);
    disposals.images.push_back(SolidImage(0, 0, 16, 12, 1, 1, 20));
    disposals.images.push_back(Holed(SolidImage(3, 2, 8, 6, 2, 3, 30, 0)));
    disposals.images.back().interlaced = true;
    disposals.images.push_back(SolidImage(6, 4, 8, 6, 3, 2, 40));
    disposals.images.push_back(Holed(SolidImage(4, 3, 5, 4, 4, 0, 25, 0)));
    disposals.images.push_back(SolidImage(10, 1, 4, 4, 5, 1, 35));
    clips.push_back({"disposals.gif", disposals});

    // A blue picture, a red bar given back to the background, a green square put back to
    // what stood before it, then yellow dots with holes: the bar's place shows nothing.
    GiflibFile cleared = Screen(colours);
    cleared.images.push_back(SolidImage(0, 0, 16, 12, 3, 0, 10));
    cleared.images.push_back(SolidImage(4, 2, 8, 3, 1, 2, 10));
    cleared.images.push_back(SolidImage(6, 3, 5, 6, 2, 3, 10));
    cleared.images.push_back(Holed(SolidImage(1, 8, 4, 3, 4, 0, 10, 0)));
    cleared.images.push_back(Holed(SolidImage(11, 1, 4, 3, 4, 0, 10, 0)));
    clips.push_back({"cleared-then-put-back.gif", cleared});

    // Index 0, transparent, and index 3, opaque, are the same red: the first picture is all
    // of it with holes, the pictures after it keep it.
    GiflibFile shared =
        Screen({qRgb(200, 40, 40), qRgb(30, 160, 60), qRgb(40, 70, 220), qRgb(200, 40, 40)});
    shared.images.push_back(Holed(SolidImage(0, 0, 16, 12, 3, 1, 15, 0)));
    shared.images.push_back(Holed(SolidImage(2, 2, 6, 5, 1, 1, 15, 0)));
    shared.images.push_back(Holed(SolidImage(8, 5, 6, 5, 2, 2, 15, 0)));
    shared.images.push_back(SolidImage(0, 9, 3, 3, 3, 1, 15));
    clips.push_back({"key-shown-opaque.gif", shared});

    // A picture left in place, then pictures each naming another index transparent, some
    // with tables of their own, some given back to the background.
    GiflibFile own = Screen(colours);
    own.images.push_back(SolidImage(0, 0, 16, 12, 1, 1, 10));
    for (int i = 1; i <= 4; ++i) {
        GiflibImage image =
            SolidImage(i * 2, i, 7, 6, uint8_t(1 + i % 5), i % 2 == 0 ? 1 : 2, 10, i);
        for (size_t p = 0; p < image.indices.size(); p += 2) {
            image.indices[p] = uint8_t(i);
        }
        if (i % 2 == 1) {
            image.localPalette = {qRgb(10 * i, 20, 30), qRgb(250, 10 * i, 10), qRgb(5, 5, 250),
                                  qRgb(90, 90, 90),     qRgb(20, 200, 20),     qRgb(200, 200, 0),
                                  qRgb(0, 0, 0),        qRgb(255, 255, 255)};
        }
        own.images.push_back(image);
    }
    clips.push_back({"transparent-index-each-its-own.gif", own});

    // One picture at (4, 3) of the screen, with holes of index 2.
    GiflibFile sticker = Screen(colours);
    GiflibImage picture = SolidImage(4, 3, 9, 6, 5, 0, 0, 2);
    for (size_t p = 0; p < picture.indices.size(); p += 4) {
        picture.indices[p] = 2;
    }
    sticker.images.push_back(picture);
    clips.push_back({"one-picture.gif", sticker});

    // Frames that show the colour a later frame names transparent before the frame that asks
    // whether the animation takes it (after the clips above, which kept sessions chose).
    for (testsupport::NamedGif& asked : testsupport::ColourShownBeforeTheQuestion(colours[5])) {
        clips.push_back({asked.name, std::move(asked.file)});
    }
    return clips;
}

platform::COLORREF FileKey(const GiflibFile& file, size_t image) {
    const platform::COLORREF own = TransparentIndexColour(file, image);
    return platform::IsColorNone(own) ? TransparentIndexColour(file, 0) : own;
}

platform::COLORREF PictureTransparentColour(const GiflibFile& file, size_t image, bool seeThrough,
                                            platform::COLORREF animation) {
    if (!seeThrough) {
        return platform::kColorNone;
    }
    if (const platform::COLORREF key = FileKey(file, image); !platform::IsColorNone(key)) {
        return key;
    }
    if (!platform::IsColorNone(animation)) {
        return animation;
    }
    const QRgb background = file.globalPalette.empty() ? qRgb(0, 0, 0) : file.globalPalette[0];
    return platform::RGB(qRed(background), qGreen(background), qBlue(background));
}

bool ShowsSeeThrough(const QImage& frame) {
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(frame.pixel(x, y)) == 0) {
                return true;
            }
        }
    }
    return false;
}

std::optional<size_t> AskingFrame(const GiflibFile& file, const std::vector<QImage>& frames,
                                  platform::COLORREF animation) {
    for (size_t i = 1; i < frames.size() && i < file.images.size(); ++i) {
        const platform::COLORREF key = FileKey(file, i);
        if (ShowsSeeThrough(frames[i]) && !platform::IsColorNone(key) && key != animation) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace clips
