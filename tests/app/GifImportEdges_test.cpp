// The fields of an animated GIF at their edges, imported into an animation through the
// Image tool: delays of 0, 1, 2 and 65535 hundredths, images at offset 0, on the screen's
// last column and row and past them, as large as the screen and of one pixel. Each frame the
// import adds is drawn where its image object stands and compared, pixel by pixel, with what
// people's viewers show of the same frame of the file (support/Viewers.h), in an animation
// with a transparent colour and in one without. Frames that show the colour a later frame
// names transparent before the transparent-colour question show it after either answer.

#include "AnimationFixture.h"

#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "support/Bytes.h"
#include "support/GifQuestionClips.h"
#include "support/Giflib.h"
#include "support/Viewers.h"

#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using testsupport::GiflibFile;
using testsupport::GiflibImage;
using testsupport::SolidImage;

// What the user set before importing: the display time of frames whose delay is 0.
constexpr int kDefaultDisplayTime = 15;

// The transparent colours of the animations the files are imported into: green, or none.
constexpr platform::COLORREF kAnimationKeys[] = {platform::RGB(0, 255, 0), platform::kColorNone};

const QString kQuestion =
    QStringLiteral("The imported GIF transparent color is different from this file's. Do you "
                   "like to change to the imported one?");

// Palette: 0 stands for holes (the transparent index where an image has one), then colours.
const std::vector<QRgb> kColours = {qRgb(10, 10, 10),   qRgb(200, 60, 40),  qRgb(50, 150, 90),
                                    qRgb(60, 90, 200),  qRgb(250, 190, 20), qRgb(140, 30, 170),
                                    qRgb(20, 170, 180), qRgb(245, 245, 245)};

// A 20 x 15 screen.
constexpr int kWidth = 20;
constexpr int kHeight = 15;

GiflibFile Screen(std::vector<GiflibImage> images) {
    GiflibFile file;
    file.width = kWidth;
    file.height = kHeight;
    file.globalPalette = kColours;
    file.images = std::move(images);
    return file;
}

// The image with the transparent index 0 in every third pixel.
GiflibImage WithHoles(GiflibImage image) {
    image.transparentIndex = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((x + 2 * y) % 3 == 0) {
                image.indices[size_t(y * image.width + x)] = 0;
            }
        }
    }
    return image;
}

struct Clip {
    const char* name;
    GiflibFile file;
};

// Each file, its images as (left, top, width, height, colour, disposal, delay).
std::vector<Clip> Clips() {
    return {
        // As large as the screen, then one pixel at each corner; the delays at their edges,
        // the first one 0.
        {"delays-and-corners",
         Screen({SolidImage(0, 0, kWidth, kHeight, 1, 1, 0), SolidImage(0, 0, 1, 1, 2, 1, 1),
                 SolidImage(kWidth - 1, 0, 1, 1, 3, 1, 2),
                 SolidImage(0, kHeight - 1, 1, 1, 4, 1, 65535),
                 SolidImage(kWidth - 1, kHeight - 1, 1, 1, 5, 2, 0),
                 SolidImage(10, 7, 1, 1, 6, 1, 1)})},
        // A first picture of one pixel in the last corner shown for the longest delay, a
        // screen with holes over it, a screen given back to the background, and a pixel on
        // the last column of the empty screen.
        {"one-pixel-first",
         Screen({SolidImage(kWidth - 1, kHeight - 1, 1, 1, 2, 1, 65535),
                 WithHoles(SolidImage(0, 0, kWidth, kHeight, 3, 1, 2)),
                 SolidImage(0, 0, 1, 1, 4, 1, 1), SolidImage(0, 0, kWidth, kHeight, 5, 2, 0),
                 SolidImage(kWidth - 1, 0, 1, 1, 6, 1, 0), SolidImage(0, 8, 1, 1, 7, 1, 2)})},
        // Images that run past the right edge, the bottom edge and the corner, that start
        // just past them or far beyond, and one given back that runs past the corner.
        {"past-the-edges",
         Screen({SolidImage(4, 3, 10, 8, 1, 1, 3), SolidImage(17, 3, 6, 4, 2, 1, 4),
                 SolidImage(2, 13, 4, 5, 3, 1, 5), SolidImage(18, 13, 5, 5, 4, 1, 6),
                 SolidImage(kWidth, 0, 2, 2, 5, 1, 7), SolidImage(0, kHeight, 2, 2, 6, 1, 8),
                 SolidImage(1000, 900, 1, 1, 7, 1, 9), SolidImage(16, 11, 6, 6, 5, 2, 10),
                 SolidImage(0, 0, 1, 1, 6, 1, 11)})},
        // A first image that runs past the screen's corner, a screen with holes over it, and
        // an image beyond the screen but within the first one.
        {"first-past-the-corner", Screen({SolidImage(15, 10, 10, 8, 1, 1, 2),
                                          WithHoles(SolidImage(0, 0, kWidth, kHeight, 3, 1, 2)),
                                          SolidImage(21, 16, 3, 2, 4, 1, 2)})},
    };
}

// The objects of the frame drawn where they stand, over nothing.
QImage Drawn(clsPage& frame, QSize size) {
    QImage shown(size, QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    clsOwnedObjArray& objects = frame.GetObjects();
    for (int i = objects.GetSize() - 1; i >= 0; --i) {
        objects[i]->Paint(painter);
    }
    return shown;
}

// Whether two colours are at most `steps` steps of their channels apart.
bool Near(QRgb a, QRgb b, int steps) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <=
           steps;
}

// The pixels that show nothing in one picture and something in the other, or another colour
// (more than `steps` steps of the channels away); the first of them described.
int Differences(const QImage& want, const QImage& got, std::string* first, int steps = 0) {
    int count = 0;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const QRgb w = want.pixel(x, y);
            const QRgb g = got.pixel(x, y);
            const bool clear = qAlpha(w) == 0;
            if (clear == (qAlpha(g) == 0) && (clear || Near(w, g, steps))) {
                continue;
            }
            if (count++ == 0) {
                const auto colour = [](QRgb pixel) {
                    std::ostringstream text;
                    text << std::hex << (pixel & 0xFFFFFFu);
                    return qAlpha(pixel) == 0 ? std::string("nothing") : text.str();
                };
                *first = "at " + std::to_string(x) + "," + std::to_string(y) + " the file shows " +
                         colour(w) + ", the frame " + colour(g);
            }
        }
    }
    return count;
}

} // namespace

class GifImportEdgesTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Options().DisplayTimes = kDefaultDisplayTime;
        // New objects opaque, as the user sets them in the options.
        Options().DfltOpacity = 100;
        prompts.AnswerEvery(kQuestion, platform::IDNO);
    }
    // A new animation of one frame with the transparent colour (or none), shown, the file
    // inserted into it with the Image tool.
    void Import(const QString& path, platform::COLORREF transparent) {
        ShowNewAnimation();
        MakeFrames(1, 0);
        Options().TransColor = transparent;
        view->InsertObjectAt(0, 0, kToolImage, path);
    }
    // How often the transparent-colour question came so far.
    long Questions() const {
        return std::count_if(prompts.Prompts().begin(), prompts.Prompts().end(),
                             [](const auto& prompt) { return prompt.text == kQuestion; });
    }

    QTemporaryDir dir;
};

TEST_F(GifImportEdgesTest, EveryFrameStandsAndShowsAsTheViewersShowIt) {
    const std::vector<Clip> clips = Clips();
    QStringList paths;
    for (const Clip& clip : clips) {
        paths << testsupport::WriteFile(dir.filePath(QLatin1String(clip.name) + ".gif"),
                                        testsupport::WriteWithGiflib(clip.file));
    }
    const std::vector<testsupport::ViewerShows> shown = testsupport::ViewerFrames(paths);
    ASSERT_EQ(shown.size(), clips.size());
    for (const platform::COLORREF animationKey : kAnimationKeys) {
        SCOPED_TRACE(platform::IsColorNone(animationKey)
                         ? "an animation without a transparent colour"
                         : "an animation with a transparent colour");
        for (size_t c = 0; c < clips.size(); ++c) {
            SCOPED_TRACE(clips[c].name);
            const std::vector<GiflibImage>& images = clips[c].file.images;
            const std::vector<testsupport::ViewerFrame>& frames = shown[c].frames;
            ASSERT_EQ(frames.size(), images.size()) << shown[c].refusal.toStdString();
            Import(paths[qsizetype(c)], animationKey);
            ASSERT_EQ(Doc().GetFrameCount(), int(images.size()));
            for (size_t i = 0; i < images.size(); ++i) {
                SCOPED_TRACE("frame " + std::to_string(i + 1));
                clsPage& frame = *Doc().GetFrame(int(i));
                // Shown as long as the file says; a delay of 0 for the time the user set.
                EXPECT_EQ(frame.GetRootObject()->m_displayTime,
                          images[i].delay > 0 ? images[i].delay : kDefaultDisplayTime);
                std::string first;
                const QImage& want = frames[i].picture;
                EXPECT_EQ(Differences(want, Drawn(frame, want.size()), &first), 0) << first;
            }
        }
    }
}

// Frames that show, opaque, the colour a later frame names transparent, imported before the
// frame that asks whether the animation takes that colour: whatever the answer, in an
// animation with a transparent colour or without one, each frame shows what the file shows
// as the GIF export shows it (a pixel of the animation's transparent colour shows nothing),
// a colour held apart from a see-through one a step of one channel away.
TEST_F(GifImportEdgesTest, WhatShowedBeforeTheQuestionShowsAfterEitherAnswer) {
    for (const testsupport::NamedGif& clip :
         testsupport::ColourShownBeforeTheQuestion(qRgb(0, 255, 0))) {
        SCOPED_TRACE(clip.name);
        const QString path = testsupport::WriteFile(dir.filePath(QString::fromStdString(clip.name)),
                                                    testsupport::WriteWithGiflib(clip.file));
        const std::vector<QImage> frames = testsupport::ComposedFrames(clip.file);
        for (const platform::COLORREF animationKey : kAnimationKeys) {
            for (const int answer : {platform::IDYES, platform::IDNO}) {
                SCOPED_TRACE((platform::IsColorNone(animationKey) ? "no transparent colour, "
                                                                  : "a transparent colour, ") +
                             std::string(answer == platform::IDYES ? "Yes" : "No"));
                prompts.AnswerEvery(kQuestion, answer);
                const long asked = Questions();
                Import(path, animationKey);
                EXPECT_EQ(Questions(), asked + 1) << "the question, at the frame that asks";
                ASSERT_EQ(Doc().GetFrameCount(), int(frames.size()));
                const platform::COLORREF transparent = Options().TransColor;
                for (size_t i = 0; i < frames.size(); ++i) {
                    SCOPED_TRACE("frame " + std::to_string(i + 1));
                    QImage exported = Drawn(*Doc().GetFrame(int(i)), frames[i].size());
                    for (int y = 0; y < exported.height(); ++y) {
                        for (int x = 0; x < exported.width(); ++x) {
                            const QRgb pixel = exported.pixel(x, y);
                            if (!platform::IsColorNone(transparent) &&
                                (pixel & 0xFFFFFFu) ==
                                    (platform::ToQRgb(transparent) & 0xFFFFFFu)) {
                                exported.setPixel(x, y, 0);
                            }
                        }
                    }
                    std::string first;
                    EXPECT_EQ(Differences(frames[i], exported, &first, 1), 0) << first;
                }
            }
        }
    }
}
