// An animated GIF inserted as an image object: its first picture goes into the object, its
// further pictures become frames after the current one, composed by their disposal
// methods, with their delays, positions and the transparent-colour question asked once.

#include "AnimationFixture.h"

#include "common/BmpFile.h"
#include "common/FileUtil.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "platform/PackedDib.h"
#include "support/Bytes.h"
#include "support/Giflib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kMagenta = qRgb(255, 0, 255);

using testsupport::SolidImage;

// Palette: 0 red, 1 blue, 2 white, 3 yellow, 4 magenta.
testsupport::GiflibFile Animation() {
    testsupport::GiflibFile file;
    file.width = 8;
    file.height = 6;
    file.globalPalette = {kRed, kBlue, qRgb(255, 255, 255), kYellow, kMagenta, 0, 0, 0};
    file.images.push_back(SolidImage(0, 0, 8, 6, 0, 1, 10));
    // Drawn over the first picture; its white pixel is transparent.
    testsupport::GiflibImage over = SolidImage(3, 2, 2, 2, 1, 1, 20, 2);
    over.indices[1] = 2;
    file.images.push_back(over);
    // Pictures of their own, with transparent colours other than the animation's.
    testsupport::GiflibImage own = SolidImage(4, 1, 3, 3, 4, 2, 0, 3);
    own.indices[0] = 3;
    file.images.push_back(own);
    file.images.push_back(SolidImage(1, 1, 2, 2, 1, 2, 30, 4));
    return file;
}

QImage PictureOf(clsPage& frame) {
    auto* image = dynamic_cast<clsBitmapObj*>(frame.GetObjects()[0]);
    if (!image) {
        return {};
    }
    QSize size;
    return image->Picture().SelectIntoDC(&size).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class GifImportTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", dir.path().toUtf8());
        ShowInView();
        Options().TransColor = platform::RGB(0, 255, 0);
        Options().DisplayTimes = 15;
    }
    void TearDown() override {
        qputenv("TMPDIR", previousTemp);
        AnimationTest::TearDown();
    }

    QString WriteGif(const testsupport::GiflibFile& file) {
        windows->ForgetProgress();
        return testsupport::WriteFile(dir.filePath(QStringLiteral("anim.gif")),
                                      testsupport::WriteWithGiflib(file));
    }

    QTemporaryDir dir;
    QByteArray previousTemp;
};

TEST_F(GifImportTest, FurtherPicturesBecomeFramesAfterTheCurrentOne) {
    MakeFrames(3, 1);
    const QString path = WriteGif(Animation());
    prompts.ExpectMessageBox(platform::IDNO);
    view->InsertObjectAt(0, 0, kToolImage, path);

    ASSERT_EQ(Doc().GetFrameCount(), 6);
    // The frame the picture was inserted into stays current and holds the first picture,
    // shown for the first picture's delay.
    EXPECT_EQ(Doc().GetCurrentIndex(), 1);
    EXPECT_EQ(Doc().GetFrame(1)->GetRootObject()->m_displayTime, 10);
    ASSERT_EQ(Doc().GetFrame(1)->GetObjects().GetSize(), 1);
    const QImage first = PictureOf(*Doc().GetFrame(1));
    ASSERT_EQ(first.size(), QSize(8, 6));
    EXPECT_EQ(first.pixel(4, 2), kRed);
    EXPECT_EQ(Doc().GetFrame(5)->GetObjects().GetSize(), 0);

    struct Expected {
        int displayTime;
        QRect rect;
        std::vector<std::pair<QPoint, QRgb>> pixels;
    };
    const Expected expected[] = {
        // Each frame is the canvas as its image left it: the first picture showing
        // through the transparent pixel.
        {20, QRect(0, 0, 8, 6), {{{3, 2}, kBlue}, {{4, 2}, kRed}, {{4, 3}, kBlue}, {{0, 0}, kRed}}},
        // A delay of 0 takes the default display time; the image given back to the
        // background afterwards still shows over what the frames before it left.
        {15, QRect(0, 0, 8, 6), {{{4, 1}, kRed}, {{5, 1}, kMagenta}, {{6, 3}, kMagenta}}},
        // Its area is then see-through: the next frame holds it in the transparent colour
        // of its image (magenta), which it asks about.
        {30, QRect(0, 0, 8, 6), {{{1, 1}, kBlue}, {{5, 2}, kMagenta}, {{0, 0}, kRed}}},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        clsPage& frame = *Doc().GetFrame(2 + i);
        const Expected& e = expected[i];
        EXPECT_EQ(frame.GetRootObject()->m_displayTime, e.displayTime);
        ASSERT_EQ(frame.GetObjects().GetSize(), 1);
        const platform::Rect r = frame.GetObjects()[0]->GetBoundRect(false);
        EXPECT_EQ(QRect(r.left, r.top, r.Width(), r.Height()), e.rect);
        const QImage picture = PictureOf(frame);
        ASSERT_EQ(picture.size(), e.rect.size());
        for (const auto& [at, color] : e.pixels) {
            EXPECT_EQ(picture.pixel(at), color) << at.x() << "," << at.y();
        }
    }

    // Asked once: No keeps the animation's colour and ends the asking.
    EXPECT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(Options().TransColor, platform::RGB(0, 255, 0));
    EXPECT_EQ(windows->progress.front(), QStringLiteral("Importing animated GIF file ..."));
    EXPECT_EQ(windows->progress.back(), QStringLiteral("Importing frame 3  ..."));
    EXPECT_EQ(windows->positions, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(windows->progressEnds, 1);
    // The placement is published only while a frame is added; no temporary file stays.
    EXPECT_EQ(ProgramEnvironment::Get().ImportOrigin(), platform::Point());
    EXPECT_EQ(ProgramEnvironment::Get().ImportDelay(), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("anim.gif")});
}

TEST_F(GifImportTest, YesTakesTheTransparentColourAndTheQuestionComesOnce) {
    MakeFrames(1, 0);
    // After the four images, one whose transparent colour is yellow: the canvas still has
    // the see-through areas the two images before it gave back, but the import has asked.
    testsupport::GiflibFile file = Animation();
    file.images.push_back(SolidImage(0, 0, 1, 1, 1, 1, 10, 3));
    const QString path = WriteGif(file);
    prompts.ExpectMessageBox(platform::IDYES);
    view->InsertObjectAt(0, 0, kToolImage, path);
    EXPECT_EQ(Doc().GetFrameCount(), 5);
    EXPECT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(Options().TransColor, platform::RGB(255, 0, 255));
    // The last frame holds its see-through pixels in its own transparent colour.
    EXPECT_EQ(PictureOf(*Doc().GetFrame(4)).pixel(5, 2), kYellow);
}

TEST_F(GifImportTest, TheFirstPictureIsPlacedAndTimedAsTheFileSays) {
    // A first picture at (2, 1) of a 9 x 7 screen, shown 0.36 s, and a second one: the image
    // object with the first picture holds the screen, the picture at its place, and its
    // frame takes the delay.
    MakeFrames(2, 0);
    testsupport::GiflibFile file;
    file.width = 9;
    file.height = 7;
    file.globalPalette = {kRed, kBlue};
    file.images.push_back(SolidImage(2, 1, 5, 4, 0, 1, 36));
    file.images.push_back(SolidImage(0, 0, 9, 7, 1, 1, 4));
    view->InsertObjectAt(10, 10, kToolImage, WriteGif(file));
    ASSERT_EQ(Doc().GetFrameCount(), 3);
    clsPage& first = *Doc().GetFrame(0);
    EXPECT_EQ(first.GetRootObject()->m_displayTime, 36);
    ASSERT_EQ(first.GetObjects().GetSize(), 1);
    const platform::Rect r = first.GetObjects()[0]->GetBoundRect(false);
    EXPECT_EQ(QRect(r.left, r.top, r.Width(), r.Height()), QRect(0, 0, 9, 7));
    EXPECT_EQ(Doc().GetFrame(1)->GetRootObject()->m_displayTime, 4);
    // A GIF of one picture is a picture like any other: its frame keeps its time.
    testsupport::GiflibFile still = file;
    still.images.resize(1);
    Doc().SetCurrentFrame(2);
    const int time = Doc().GetFrame(2)->GetRootObject()->m_displayTime;
    view->InsertObjectAt(0, 0, kToolImage, WriteGif(still));
    EXPECT_EQ(Doc().GetFrameCount(), 3);
    EXPECT_EQ(Doc().GetFrame(2)->GetRootObject()->m_displayTime, time);
}

TEST_F(GifImportTest, ProgressRunsAgainstADivisorThatDoubles) {
    MakeFrames(1, 0);
    testsupport::GiflibFile file;
    file.width = file.height = 1;
    file.globalPalette = {kRed, kBlue};
    for (int i = 0; i < 121; ++i) {
        file.images.push_back(SolidImage(0, 0, 1, 1, uint8_t(i % 2), 1, 5));
    }
    view->InsertObjectAt(0, 0, kToolImage, WriteGif(file));
    EXPECT_EQ(Doc().GetFrameCount(), 121);
    ASSERT_EQ(windows->positions.size(), 120u);
    EXPECT_EQ(windows->positions[49], 100); // frame 50
    EXPECT_EQ(windows->positions[50], 51);  // frame 51: divisor 100
    EXPECT_EQ(windows->positions[100], 50); // frame 101: divisor 200
}

TEST_F(GifImportTest, ADamagedPictureEndsTheImportAndKeepsTheFramesBefore) {
    MakeFrames(1, 0);
    QByteArray bytes = testsupport::WriteWithGiflib(Animation());
    // The fourth image's LZW code size becomes 0.
    const qsizetype last = bytes.lastIndexOf(QByteArray("\x2C\x01\x00\x01\x00", 5));
    ASSERT_GT(last, 0);
    bytes[last + 10] = 0;
    const QString path = testsupport::WriteFile(dir.filePath(QStringLiteral("damaged.gif")), bytes);
    windows->ForgetProgress();
    prompts.ExpectMessageBox(platform::IDNO);
    view->InsertObjectAt(0, 0, kToolImage, path);
    EXPECT_EQ(Doc().GetFrameCount(), 3);
    EXPECT_EQ(Doc().GetFrame(0)->GetObjects().GetSize(), 1);
    EXPECT_EQ(windows->progressEnds, 1);
}

TEST_F(GifImportTest, TheFirstFrameRefusedEndsTheImportWithOneMessageNamingIt) {
    // 997 frames, and a file of a first picture and 9 more: three of them make the
    // animation's 1000 frames, the file's frame 5 is refused and the import ends there.
    MakeFrames(997, 0);
    testsupport::GiflibFile file;
    file.width = 2;
    file.height = 2;
    file.globalPalette = {kRed, kBlue};
    for (int i = 0; i < 10; ++i) {
        file.images.push_back(SolidImage(0, 0, 2, 2, uint8_t(i % 2), 1, 5));
    }
    const QString path = WriteGif(file);
    prompts.ExpectMessageBox(platform::IDOK);
    view->InsertObjectAt(0, 0, kToolImage, path);

    EXPECT_EQ(Doc().GetFrameCount(), 1000);
    EXPECT_EQ(Doc().GetCurrentIndex(), 0);
    ASSERT_EQ(Doc().GetFrame(0)->GetObjects().GetSize(), 1);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(Doc().GetFrame(i)->GetObjects().GetSize(), 1) << i;
        EXPECT_EQ(PictureOf(*Doc().GetFrame(i)).pixel(1, 1), i % 2 == 0 ? kRed : kBlue) << i;
    }
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              QStringLiteral("The import of the GIF file stopped at its frame 5; the frames "
                             "before it were added. The maximum frame number is 1000.\n\n") +
                  path);
    EXPECT_EQ(windows->progressEnds, 1);
}

TEST_F(GifImportTest, AnImportedFrameSavesAsThroughItsTemporaryBmpFile) {
    // Rows that need padding, pixels of the animation's transparent colour, and alpha that
    // the 24-bit picture drops.
    QImage gradient(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            gradient.setPixel(x, y, qRgb(x * 50, y * 100, 255 - x * 40));
        }
    }
    QImage keyed(8, 6, QImage::Format_RGB32);
    keyed.fill(qRgb(0, 255, 0));
    keyed.setPixel(2, 3, kRed);
    QImage translucent(7, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 128));
    const QImage pictures[] = {gradient, keyed, translucent};

    // A new animation shown in a new view, the pictures added as frames, and the saved file.
    const auto saved = [&](const char* name, const std::function<void(const QImage&)>& add) {
        environment->active = nullptr;
        view.reset();
        animation = std::make_unique<clsOrvex>();
        ShowInView();
        MakeFrames(2, 0);
        for (const QImage& picture : pictures) {
            add(picture);
        }
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(Doc().OnSaveDocument(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray throughFile = saved("file.qlr", [&](const QImage& picture) {
        QString path;
        ASSERT_TRUE(MakeTempFilePath(path, QStringLiteral(".bmp")));
        ASSERT_TRUE(SaveDibAsBmpFile(platform::PackedDib::FromImage(picture), path));
        EXPECT_TRUE(Doc().AddImportedFrame(path, true, false));
        QFile::remove(path);
    });
    const QByteArray inMemory = saved("memory.qlr", [&](const QImage& picture) {
        EXPECT_TRUE(Doc().AddImportedFrame(picture, false));
    });
    ASSERT_EQ(Doc().GetFrameCount(), 5);
    EXPECT_EQ(inMemory, throughFile);
    // The frames show their pictures; no temporary file was left.
    EXPECT_EQ(PictureOf(*Doc().GetFrame(1)).pixel(1, 2), gradient.pixel(1, 2));
    EXPECT_EQ(PictureOf(*Doc().GetFrame(2)).pixel(2, 3), kRed);
    EXPECT_EQ(PictureOf(*Doc().GetFrame(3)).pixel(6, 3), qRgb(10, 20, 30));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.bmp")}, QDir::Files), QStringList());
}

TEST_F(GifImportTest, TheFrameListShowsTheImportedFramesOnceTheImportEnds) {
    Options().PageSizeX = 8;
    Options().PageSizeY = 6;
    MakeFrames(2, 0);
    windows->navigatorVisible = true;
    const QString path = WriteGif(Animation());
    prompts.ExpectMessageBox(platform::IDNO);
    std::vector<int> refreshedAtStep;
    windows->onStep = [&] { refreshedAtStep.push_back(windows->navigator.refreshes); };
    view->InsertObjectAt(0, 0, kToolImage, path);
    ASSERT_EQ(Doc().GetFrameCount(), 5);
    // Refilled after the last frame came in, not while they came.
    ASSERT_EQ(refreshedAtStep.size(), 3u);
    EXPECT_EQ(refreshedAtStep.front(), refreshedAtStep.back());
    EXPECT_GT(windows->navigator.refreshes, refreshedAtStep.back());
    // Each cell shows its frame as it ended up: as a thumbnail drawn afresh, not an empty
    // frame's.
    const QImage blank = Doc().GetFrame(4)->ShownThumbnail();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        clsPage& frame = *Doc().GetFrame(i);
        const QImage shown = frame.ShownThumbnail();
        clsPage::Thumbnails().Remove(&frame);
        EXPECT_EQ(frame.ShownThumbnail(), shown);
        EXPECT_NE(shown, blank);
    }
}

// A GIF of one-pixel pictures (a spacer, a tiny animation) arrives whole: its first picture
// in the image object, each further picture in a frame of its own.
TEST_F(GifImportTest, OnePixelPicturesAreImportedLikeAnyOther) {
    MakeFrames(3, 1);
    testsupport::GiflibFile file;
    file.width = 1;
    file.height = 1;
    file.globalPalette = {kRed, kBlue, qRgb(255, 255, 255), kYellow};
    file.images.push_back(SolidImage(0, 0, 1, 1, 0, 1, 10));
    file.images.push_back(SolidImage(0, 0, 1, 1, 1, 1, 20));
    file.images.push_back(SolidImage(0, 0, 1, 1, 3, 2, 30));
    view->InsertObjectAt(0, 0, kToolImage, WriteGif(file));

    ASSERT_EQ(Doc().GetFrameCount(), 5);
    const std::pair<int, QRgb> expected[] = {{1, kRed}, {2, kBlue}, {3, kYellow}};
    for (const auto& [index, color] : expected) {
        SCOPED_TRACE(index);
        clsPage& frame = *Doc().GetFrame(index);
        ASSERT_EQ(frame.GetObjects().GetSize(), 1);
        const platform::Rect r = frame.GetObjects()[0]->GetBoundRect(false);
        EXPECT_EQ(QRect(r.left, r.top, r.Width(), r.Height()), QRect(0, 0, 1, 1));
        const QImage picture = PictureOf(frame);
        ASSERT_EQ(picture.size(), QSize(1, 1));
        EXPECT_EQ(picture.pixel(0, 0), color);
    }
    EXPECT_EQ(Doc().GetFrame(2)->GetRootObject()->m_displayTime, 20);
    EXPECT_EQ(Doc().GetFrame(3)->GetRootObject()->m_displayTime, 30);
}
