// The animation as an animated GIF file (read back with giflib), the HTML page that shows
// it, byte for byte, and the browser preview that writes both and opens the page once.

#include "AnimationFixture.h"

#include "app/ScopedAppFlag.h"
#include "app/gif/WorkerPool.h"
#include "objects/BitmapObj.h"
#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"
#include "platform/UrlOpener.h"
#include "support/Bytes.h"
#include "support/FileSizeLimit.h"
#include "support/Giflib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

using platform::Rect;
using testsupport::ReadFile;

namespace {

constexpr platform::COLORREF kGreen = platform::RGB(0, 255, 0);

// Counts the keys that reach it.
class KeyCounter : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent* /*event*/) override { ++keys; }
};

} // namespace

class GifExportTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ShowInView();
        Options().PageSizeX = 40;
        Options().PageSizeY = 30;
        Options().TransColor = kGreen;
        Options().RepeatType = 1;
        Options().RepeatTimes = 3;
    }

    // n frames without colour, frame i with a blue box at (4 i, 4, 4 i + 8, 12) shown for
    // the display time of the list.
    void MakeBoxFrames(const std::vector<int>& displayTimes) {
        MakeFrames(int(displayTimes.size()), 0);
        for (size_t i = 0; i < displayTimes.size(); ++i) {
            clsPage* frame = Doc().GetFrame(int(i));
            frame->GetRootObject()->m_fillColor = platform::kColorNone;
            frame->GetRootObject()->m_displayTime = displayTimes[i];
            AddBox(*frame, Rect(4 * int(i), 4, 4 * int(i) + 8, 12), platform::RGB(0, 0, 255));
        }
        windows->ForgetProgress();
        environment->statusTexts.clear();
    }

    void AddBox(clsPage& frame, const Rect& rect, platform::COLORREF color) {
        auto box = std::make_unique<clsRectObj>();
        box->InitNew(view.get(), &rect, false);
        box->m_fillColor = color;
        box->m_lineColor = platform::kColorNone;
        frame.GetObjects().Add(std::move(box));
    }

    bool Saved(const QString& path) const {
        const std::vector<QString>& texts = environment->statusTexts;
        return std::find(texts.begin(), texts.end(), QStringLiteral("Saved: ") + path) !=
               texts.end();
    }

    QTemporaryDir dir;
};

TEST_F(GifExportTest, EveryFrameIsWrittenAsGiflibReadsIt) {
    MakeBoxFrames({10, 25, 7, 100});
    // A colour one step from the transparent one stays a colour of the picture.
    AddBox(*Doc().GetFrame(0), Rect(30, 20, 36, 26), platform::RGB(0, 254, 0));
    view->GetSelectionList().Add(Doc().GetFrame(0)->GetObjects()[1]);
    const QString typed = dir.filePath(QStringLiteral("walk"));
    const QString path = typed + QStringLiteral(".gif");

    ASSERT_TRUE(Doc().SaveAnimationAsGif(typed));

    const std::optional<testsupport::GiflibFile> gif = testsupport::ReadWithGiflib(ReadFile(path));
    ASSERT_TRUE(gif);
    EXPECT_TRUE(gif->gif89);
    EXPECT_EQ(gif->width, 40);
    EXPECT_EQ(gif->height, 30);
    EXPECT_EQ(gif->loopCount, 3);
    ASSERT_EQ(gif->images.size(), 4u);
    const int delays[] = {10, 25, 7, 100};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const testsupport::GiflibImage& image = gif->images[i];
        EXPECT_EQ(image.delay, delays[i]);
        EXPECT_EQ(image.disposal, 2);
        EXPECT_EQ(image.width, 40);
        EXPECT_EQ(image.height, 30);
        const auto at = [&](int x, int y) { return int(image.indices[size_t(y * 40 + x)]); };
        ASSERT_GE(image.transparentIndex, 0);
        EXPECT_EQ(image.localPalette[size_t(image.transparentIndex)], qRgb(0, 255, 0));
        // The frame without colour is transparent; the box is blue.
        EXPECT_EQ(at(39, 29), image.transparentIndex);
        EXPECT_EQ(image.localPalette[size_t(at(4 * int(i) + 4, 8))], qRgb(0, 0, 255));
    }
    const testsupport::GiflibImage& first = gif->images[0];
    const int near = first.indices[size_t(22 * 40 + 32)];
    EXPECT_NE(near, first.transparentIndex);
    EXPECT_EQ(first.localPalette[size_t(near)], qRgb(0, 254, 0));

    // Progress while capturing, then while writing; the selection marks are gone.
    EXPECT_EQ(windows->positions,
              (std::vector<int>{10, 10, 17, 25, 32, 40, 50, 50, 60, 70, 80, 95}));
    EXPECT_EQ(windows->progressEnds, 1);
    EXPECT_EQ(windows->progress[2], QStringLiteral("Processing frame 1 of 4 ..."));
    EXPECT_EQ(windows->progress[8], QStringLiteral("Writing frame 1 of 4 ..."));
    EXPECT_TRUE(Saved(path));
    EXPECT_FALSE(app->m_writingGif);
    EXPECT_TRUE(view->GetSelectionList().IsEmpty());
}

TEST_F(GifExportTest, TheFileAndTheFramesRastersAreThoseOfOneThread) {
    // Frames of many colours, each its own, under boxes of the transparent colour and
    // others: the frames are reduced and encoded side by side, or one after another.
    Options().PageSizeX = 160;
    Options().PageSizeY = 120;
    MakeBoxFrames({10, 25, 7, 100, 3, 50});
    for (int i = 0; i < Doc().GetFrameCount(); ++i) {
        clsPage& frame = *Doc().GetFrame(i);
        for (int band = 0; band < 12; ++band) {
            AddBox(frame, Rect(band * 13, band * 3 + i, band * 13 + 40, 120 - i),
                   platform::RGB(band * 20, 255 - i * 30, (band * 7 + i * 50) % 256));
        }
        AddBox(frame, Rect(60, 50, 100, 70), kGreen);
    }
    const auto save = [&](int threads, const QString& name) {
        clsWorkerPool& pool = clsWorkerPool::Program();
        const int before = pool.MaxThreads();
        pool.SetMaxThreads(threads);
        const QString path = dir.filePath(name);
        const bool saved = Doc().SaveAnimationAsGif(path);
        pool.SetMaxThreads(before);
        EXPECT_TRUE(saved);
        std::vector<QByteArray> rasters;
        for (int i = 0; i < Doc().GetFrameCount(); ++i) {
            rasters.push_back(Doc().GetFrame(i)->GetExportRaster().Bytes());
        }
        return std::make_pair(ReadFile(path), rasters);
    };
    const auto one = save(1, QStringLiteral("one.gif"));
    const auto many = save(4, QStringLiteral("many.gif"));
    EXPECT_TRUE(one.first == many.first);
    EXPECT_EQ(one.second, many.second);
    // Each raster is the frame as the capture alone makes it.
    for (int i = 0; i < Doc().GetFrameCount(); ++i) {
        SCOPED_TRACE(i);
        clsPage& frame = *Doc().GetFrame(i);
        const ScopedAppFlag writing(&clsOrvexApp::m_writingGif);
        frame.CapturePageRaster();
        EXPECT_EQ(frame.GetExportRaster().Bytes(), many.second[size_t(i)]);
    }
    const std::optional<testsupport::GiflibFile> gif = testsupport::ReadWithGiflib(many.first);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->images.size(), 6u);
}

TEST_F(GifExportTest, FramePicturesAreLetGoOfAndDrawnAgainAsTheyWere) {
    // Each frame shows a picture of its own over a picture on the background frame.
    MakeBoxFrames({10, 10, 10});
    const auto addPicture = [&](clsPage& page, const Rect& rect, QRgb color) {
        auto picture = std::make_unique<clsBitmapObj>();
        QImage pixels(rect.Width(), rect.Height(), QImage::Format_RGB32);
        pixels.fill(color);
        picture->Picture().CreateFromBitmap(pixels, 24, false);
        picture->m_layout = clsBitmapObj::kLayoutFixed;
        picture->InitNew(view.get(), &rect, false);
        clsBitmapObj* added = picture.get();
        page.GetObjects().Add(std::move(picture));
        return added;
    };
    const clsBitmapObj* under =
        addPicture(Doc().Background(), Rect(0, 20, 40, 30), qRgb(200, 100, 0));
    std::vector<const clsBitmapObj*> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures.push_back(
            addPicture(*Doc().GetFrame(i), Rect(20, 0, 40, 16), qRgb(0, 60 * i, 250)));
    }
    const QString first = dir.filePath(QStringLiteral("first.gif"));
    const QString second = dir.filePath(QStringLiteral("second.gif"));

    ASSERT_TRUE(Doc().SaveAnimationAsGif(first));

    // The frames' pictures are not held once written; the one under every frame is.
    PictureCache& drawn = clsBitmapObj::DrawnPictures();
    for (const clsBitmapObj* picture : pictures) {
        EXPECT_FALSE(drawn.Contains(picture));
    }
    EXPECT_TRUE(drawn.Contains(under));
    // Drawn again from their stored pictures, the frames are written as before.
    ASSERT_TRUE(Doc().SaveAnimationAsGif(second));
    EXPECT_TRUE(ReadFile(first) == ReadFile(second));
    const std::optional<testsupport::GiflibFile> gif =
        testsupport::ReadWithGiflib(ReadFile(second));
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->images.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const testsupport::GiflibImage& image = gif->images[i];
        const auto colorAt = [&](int x, int y) {
            return image.localPalette[image.indices[size_t(y * 40 + x)]];
        };
        EXPECT_EQ(colorAt(30, 8), qRgb(0, 60 * int(i), 250));
        EXPECT_EQ(colorAt(5, 25), qRgb(200, 100, 0));
    }
}

TEST_F(GifExportTest, AFailedWriteIsReportedAndSavedIsNotShown) {
    MakeBoxFrames({10, 20});
    // The header cannot be created: one message names the path.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/x.gif"));
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(Doc().SaveAnimationAsGif(missing));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.contains(missing));

    // The disk fills up while the frames are written: the older file stays.
    const QString old = dir.filePath(QStringLiteral("old.gif"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older file");
    }
    prompts.ExpectMessageBox(platform::IDOK);
    {
        const testsupport::FileSizeLimit full(1000);
        EXPECT_FALSE(Doc().SaveAnimationAsGif(old));
    }
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    EXPECT_TRUE(prompts.Prompts()[1].text.contains(old));
    EXPECT_EQ(ReadFile(old), QByteArray("older file"));

    // The file cannot be put in place once it is written: a folder took its name.
    const QString path = dir.filePath(QStringLiteral("taken.gif"));
    windows->onStep = [&] {
        if (windows->positions.back() == 70) { // the second frame is written
            QDir().mkpath(path + QStringLiteral("/inside"));
        }
    };
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(Doc().SaveAnimationAsGif(path));
    windows->onStep = nullptr;
    ASSERT_EQ(prompts.Prompts().size(), 3u);
    EXPECT_TRUE(prompts.Prompts()[2].text.contains(path));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.gif")});

    EXPECT_TRUE(environment->statusTexts.empty());
    EXPECT_EQ(windows->progressEnds, 3);
    EXPECT_FALSE(app->m_writingGif);
}

TEST_F(GifExportTest, NothingIsWrittenWithoutAFrameView) {
    MakeBoxFrames({10});
    environment->active = nullptr;
    animation->RemoveView(view.get());
    const QString path = dir.filePath(QStringLiteral("x.gif"));
    EXPECT_FALSE(Doc().SaveAnimationAsGif(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(windows->progressEnds, 1);
    EXPECT_FALSE(app->m_writingGif);
    EXPECT_TRUE(environment->statusTexts.empty());
}

TEST_F(GifExportTest, UserInputDoesNotReachTheWindowsWhileFramesAreWritten) {
    MakeBoxFrames({10, 20, 30});
    KeyCounter target;
    int posted = 0;
    windows->onStep = [&] {
        QCoreApplication::postEvent(
            &target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
        ++posted;
    };
    ASSERT_TRUE(Doc().SaveAnimationAsGif(dir.filePath(QStringLiteral("a.gif"))));
    windows->onStep = nullptr;
    EXPECT_GT(posted, 1);
    EXPECT_EQ(target.keys, 0);
    // Once the export has ended, input goes through again.
    QCoreApplication::processEvents();
    const int before = target.keys;
    QCoreApplication::postEvent(&target,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(target.keys, before + 1);
}

TEST_F(GifExportTest, TheCommandsProposeNamesAfterTheDocument) {
    MakeBoxFrames({10});
    struct Case {
        QString document;
        QString gif;  // proposed by Save as GIF
        QString page; // proposed by Export to HTML
        QString image;
    };
    const Case cases[] = {
        {QStringLiteral("/anim/walk.qlr"), QStringLiteral("walk.gif"), QStringLiteral("walk.htm"),
         QStringLiteral("walk.gif")},
        {QString(), QString(), QString(), QStringLiteral("untitled.gif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        Doc().SetPathName(c.document, false);
        const size_t before = prompts.Prompts().size();
        // Cancelled: nothing is written.
        const std::optional<QString> cancelled;
        prompts.ExpectPath(cancelled);
        EXPECT_TRUE(Doc().OnCommand(cmd::kSaveAsGif));
        const QString page = dir.filePath(QStringLiteral("page"));
        prompts.ExpectPath(page);
        EXPECT_TRUE(Doc().OnCommand(cmd::kExportHtml));
        ASSERT_EQ(prompts.Prompts().size(), before + 2);
        EXPECT_EQ(prompts.Prompts()[before].fileName, c.gif);
        EXPECT_EQ(prompts.Prompts()[before + 1].fileName, c.page);
        EXPECT_TRUE(ReadFile(page + QStringLiteral(".htm"))
                        .contains("<img src=\"" + c.image.toUtf8() + "\" width=40 height=30"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.htm")});

    // Save as GIF with a path writes it.
    const QString gif = dir.filePath(QStringLiteral("out.GIF"));
    prompts.ExpectPath(gif);
    Doc().OnCommand(cmd::kSaveAsGif);
    EXPECT_TRUE(ReadFile(gif).startsWith("GIF89a"));
    EXPECT_TRUE(Saved(gif));
}

TEST_F(GifExportTest, TheHtmlPageByteForByte) {
    const QString page = dir.filePath(QStringLiteral("walk.htm"));
    ASSERT_TRUE(Doc().WriteHtmlPage(page, QStringLiteral("C:\\Anim\\walk.gif"), 320, 240));
    EXPECT_EQ(ReadFile(page), QByteArray("<html>\r\n"
                                         "<head>\r\n"
                                         "<meta charset=\"utf-8\">\r\n"
                                         "<title>Orlend Software Quillaret "
                                         "(https://www.orlend-soft.example/quillaret/)</title>\r\n"
                                         "</head>\r\n"
                                         "\r\n"
                                         "\r\n"
                                         "<body bgcolor= \"ffffff\">\r\n"
                                         "\r\n"
                                         "<img src=\"walk.gif\" width=320 height=240 border=0 >\r\n"
                                         "</body>\r\n"
                                         "</html>\r\n"));
    EXPECT_EQ(environment->statusTexts.back(), QStringLiteral("HTML file created."));

    // A name with the characters that end the attribute or start markup is escaped, those
    // that would make the address name another file are percent-encoded; the rest of it
    // stays as it is, in UTF-8.
    struct Case {
        const char* name;
        const char* src;
    } const cases[] = {
        {"/a/my \"best\" <b>&%2 walk.gif", "my &quot;best&quot; &lt;b&gt;&amp;%252 walk.gif"},
        {"/a/take#2.gif", "take%232.gif"},
        {"/a/why?.gif", "why%3F.gif"},
        {"/a/caf\u00e9 %41.gif", "caf\u00e9 %2541.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Doc().WriteHtmlPage(page, QString::fromUtf8(c.name), 10, 20));
        EXPECT_TRUE(ReadFile(page).contains(QByteArray("<img src=\"") + c.src +
                                            "\" width=10 height=20 border=0 >\r\n"));
    }

    // A page that cannot be created or written: the message names it, and a page that was
    // there stays as it was.
    const QString missing = dir.filePath(QStringLiteral("no/such/page.htm"));
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(Doc().WriteHtmlPage(missing, QStringLiteral("walk.gif"), 1, 1));
    const QByteArray before = ReadFile(page);
    prompts.ExpectMessageBox(platform::IDOK);
    {
        const testsupport::FileSizeLimit full(100);
        EXPECT_FALSE(Doc().WriteHtmlPage(page, QStringLiteral("walk.gif"), 1, 1));
    }
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    EXPECT_TRUE(prompts.Prompts()[0].text.contains(missing));
    EXPECT_TRUE(prompts.Prompts()[1].text.contains(page));
    EXPECT_EQ(ReadFile(page), before);
}

TEST_F(GifExportTest, ThePageGetsTheHtmExtension) {
    MakeBoxFrames({10});
    struct Case {
        const char* typed;
        const char* written;
    };
    // The extension is compared by its first four characters: ".html" is ".htm".
    for (const Case c : {Case{"page", "page.htm"}, Case{"page.gif", "page.gif.htm"},
                         Case{"page.html", "page.html"}, Case{"PAGE.HTM", "PAGE.HTM"}}) {
        prompts.ExpectPath(dir.filePath(QString::fromUtf8(c.typed)));
        Doc().OnCommand(cmd::kExportHtml);
        EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.written)))) << c.typed;
    }
}

TEST_F(GifExportTest, ThePreviewWritesTwoTemporaryFilesAndOpensThePageOnce) {
    MakeBoxFrames({10});
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.path().toUtf8());
    std::vector<QUrl> opened;
    const platform::UrlOpener previous = platform::SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    Doc().OnCommand(cmd::kPreviewInBrowser);
    platform::SetUrlOpener(previous);
    qputenv("TMPDIR", previousTemp);

    ASSERT_EQ(opened.size(), 1u);
    const QString page = opened[0].toLocalFile();
    EXPECT_TRUE(page.endsWith(QStringLiteral(".htm")));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    const QString gif = files[0].endsWith(QStringLiteral(".gif")) ? files[0] : files[1];
    EXPECT_EQ(
        QDir(dir.path()).filePath(files[0].endsWith(QStringLiteral(".htm")) ? files[0] : files[1]),
        page);
    // The page names the GIF without its folder; the GIF holds the one frame.
    EXPECT_TRUE(ReadFile(page).contains("<img src=\"" + gif.toUtf8() + "\" width=40 height=30"));
    const std::optional<testsupport::GiflibFile> read =
        testsupport::ReadWithGiflib(ReadFile(dir.filePath(gif)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->images.size(), 1u);
}
