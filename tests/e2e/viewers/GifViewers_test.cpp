// GIF files brought into a new animation as a user brings them (File > New at the file's
// size with a transparent colour, the Image tool, the transparent-colour question answered)
// and saved as GIF again: a viewer shows the saved file as it showed the file brought in,
// frame by frame, the same pixels transparent and the colours within the export's colour
// reduction. The viewers (support/Viewers.h: ImageMagick, a browser deciding where they
// differ) show the file brought in and the file saved alike.

#include "DialogInput.h"
#include "E2eFixture.h"

#include "app/AnimProperties.h"
#include "app/OptionSheetDlg.h"
#include "app/OptionsObjDfltsDlg.h"
#include "app/Orvex.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "platform/Color.h"
#include "platform/PromptService.h"
#include "support/Bytes.h"
#include "support/GifColours.h"
#include "support/GifQuestionClips.h"
#include "support/Giflib.h"
#include "support/ScriptedPrompts.h"
#include "support/Viewers.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using testsupport::GiflibFile;
using testsupport::GiflibImage;
using testsupport::ViewerShows;

const QString kQuestion =
    QStringLiteral("The imported GIF transparent color is different from this file's. Do you "
                   "like to change to the imported one?");

// What the user types into the new animation's settings: a display time for the frames whose
// file gives none, and a transparent colour of the animation.
constexpr int kDisplayTime = 7;
constexpr platform::COLORREF kAnimationKey = platform::RGB(1, 254, 3);

// The frame sizes the program makes.
constexpr int kSmallestSide = 10;
constexpr int kLargestSide = 1600;

// A GIF87a file gives its first picture only: the version has no graphic control, and the
// program animates only what it times.
bool IsGif87a(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(6) == "GIF87a";
}

std::string Colour(QRgb colour) {
    std::ostringstream text;
    text << std::hex << (colour & 0xFFFFFFu);
    return text.str();
}

class GifViewersTest : public E2eTest {
protected:
    void SetUp() override {
        E2eTest::SetUp();
        if (const QString missing = testsupport::MissingViewers(); !missing.isEmpty()) {
            GTEST_FAIL() << missing.toStdString();
        }
        Start();
        // New animations ask for their settings first.
        app->Options().SkipStartDlg = 1;
        // A picture is inserted opaque: Tools > Options, the opacity of new objects 100.
        AnswerDialog([](QDialog* dialog) {
            auto* sheet = dialog->findChild<clsOptionSheet*>();
            ASSERT_NE(sheet, nullptr);
            QTabBar* tabs = sheet->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QWidget* box =
                FindControlById(sheet->ObjectDefaults(), clsOptionsObjDfltsDlg::kOpacity);
            auto* edit = box != nullptr ? box->findChild<QLineEdit*>() : nullptr;
            ASSERT_NE(edit, nullptr);
            TypeNumberOver(edit, 100);
            ClickButton(dialog, QStringLiteral("&OK"));
        });
        ChooseMenuItem('t', QStringLiteral("p"));
        ASSERT_EQ(app->Options().DfltOpacity, 100);
    }

    // File > New with the settings of a GIF whose screen is of the size: the size (as near
    // as the program makes frames), the display time and the transparent colour typed and
    // chosen.
    void NewAnimationFor(QSize screen) {
        if (Document() != nullptr && Document()->IsModified()) {
            prompts.ExpectMessageBox(platform::IDNO); // the last one is not saved
        }
        const QSize size(std::clamp(screen.width(), kSmallestSide, kLargestSide),
                         std::clamp(screen.height(), kSmallestSide, kLargestSide));
        prompts.ExpectColor({platform::ChoiceOutcome::Chosen, kAnimationKey});
        AnswerDialog([size](QDialog* dialog) {
            const auto typeInto = [dialog](int id, int number) {
                QWidget* box = FindControlById(dialog, id);
                auto* edit = box != nullptr ? box->findChild<QLineEdit*>() : nullptr;
                ASSERT_NE(edit, nullptr) << id;
                TypeNumberOver(edit, number);
            };
            typeInto(clsAnimProperties::kWidth, size.width());
            typeInto(clsAnimProperties::kHeight, size.height());
            typeInto(clsAnimProperties::kDisplayTime, kDisplayTime);
            // More Colors... of the transparent colour's box.
            ClickExtraButton(qobject_cast<clsColorPicker*>(
                FindControlById(dialog, clsAnimProperties::kTransColor)));
            ClickButton(dialog, QStringLiteral("&OK"));
        });
        ChooseMenuItem('f', QStringLiteral("n"));
        ASSERT_TRUE(prompts.AllAnswered());
        ASSERT_NE(Document(), nullptr);
    }

    // The GIF brought in with the Image tool, each transparent-colour question answered so,
    // and the animation saved as a GIF; the path of the saved file. The question comes at
    // most once.
    QString ImportAndSave(const QString& source, QSize screen, int answer) {
        NewAnimationFor(screen);
        const auto questions = [this] {
            return std::count_if(prompts.Prompts().begin(), prompts.Prompts().end(),
                                 [](const auto& prompt) { return prompt.text == kQuestion; });
        };
        const auto before = questions();
        prompts.AnswerEvery(kQuestion, answer);
        prompts.ExpectPath(source);
        InsertWithImageTool();
        EXPECT_LE(questions() - before, 1) << "the transparent-colour question, once an import";
        const QString saved = dir.filePath(QFileInfo(source).completeBaseName() + "-saved.gif");
        prompts.ExpectPath(saved);
        ChooseMenuItem(QLatin1Char('f'), QStringLiteral("g")); // Save as GIF File...
        EXPECT_TRUE(prompts.AllAnswered());
        return saved;
    }

    // What the viewers show of the saved file against what they show of the file brought in,
    // on the screen's area: the frames, their delays, the pixels that show nothing and the
    // colours of those that show, each as the export's colour reduction leaves it
    // (allowance::GifPaletteEntries).
    void ExpectShownAlike(const ViewerShows& source, const ViewerShows& saved, QSize screen,
                          bool firstOnly) {
        const size_t frames = firstOnly ? 1 : source.frames.size();
        ASSERT_EQ(saved.frames.size(), frames) << "frames";
        for (size_t i = 0; i < frames; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            const QImage& want = source.frames[i].picture;
            const QImage& got = saved.frames[i].picture;
            // A frame is shown as long as the file shows it; a file of one picture leaves
            // its frame the time the animation gives.
            const int delay = source.frames[i].delay;
            EXPECT_EQ(saved.frames[i].delay, frames > 1 && delay > 0 ? delay : kDisplayTime);
            ASSERT_GE(got.width(), std::min(screen.width(), kLargestSide));
            ASSERT_GE(got.height(), std::min(screen.height(), kLargestSide));
            const QSize area(std::min(screen.width(), got.width()),
                             std::min(screen.height(), got.height()));
            const allowance::GifPaletteEntries entries(
                got, allowance::GifColourGroups(want.copy(QRect(QPoint(), area)), std::nullopt));
            int transparency = 0;
            int colours = 0;
            std::ostringstream first;
            for (int y = 0; y < area.height(); ++y) {
                for (int x = 0; x < area.width(); ++x) {
                    const QRgb w = want.pixel(x, y);
                    const QRgb g = got.pixel(x, y);
                    const bool clear = qAlpha(w) == 0;
                    const bool wrong = clear != (qAlpha(g) == 0)        ? ++transparency > 0
                                       : !clear && !entries.Shows(g, w) ? ++colours > 0
                                                                        : false;
                    if (wrong && transparency + colours == 1) {
                        first << " at " << x << "," << y << std::hex << " the file shows "
                              << (clear ? std::string("nothing") : Colour(w)) << ", the saved "
                              << (qAlpha(g) == 0 ? std::string("nothing") : Colour(g));
                    }
                }
            }
            EXPECT_EQ(transparency, 0) << "pixels that show nothing where the file's show, or "
                                          "that show where the file's do not;"
                                       << first.str();
            EXPECT_EQ(colours, 0) << "pixels of another colour than the reduction gives;"
                                  << first.str();
        }
    }

    // The files brought in and saved one after another, each with its answer to the
    // transparent-colour question, and what the viewers show of the saved files against what
    // they show of the files brought in.
    void ExpectRoundTrips(const QStringList& sources, const std::vector<int>& answers) {
        const std::vector<ViewerShows> shown = testsupport::ViewerFrames(sources);
        ASSERT_EQ(shown.size(), size_t(sources.size()));
        QStringList saved;
        for (qsizetype i = 0; i < sources.size(); ++i) {
            SCOPED_TRACE(sources[i].toStdString());
            ASSERT_FALSE(shown[size_t(i)].frames.empty()) << shown[size_t(i)].refusal.toStdString();
            saved << ImportAndSave(sources[i], shown[size_t(i)].frames.front().picture.size(),
                                   answers[size_t(i)]);
        }
        const std::vector<ViewerShows> again = testsupport::ViewerFrames(saved);
        ASSERT_EQ(again.size(), size_t(saved.size()));
        for (qsizetype i = 0; i < sources.size(); ++i) {
            SCOPED_TRACE(sources[i].toStdString());
            const ViewerShows& source = shown[size_t(i)];
            if (!source.browserFrames.empty()) {
                std::cout << QFileInfo(sources[i]).fileName().toStdString() << ": the browser "
                          << "decided " << source.browserFrames.size() << " of "
                          << source.frames.size() << " frames ImageMagick shows otherwise\n";
            }
            ASSERT_FALSE(again[size_t(i)].frames.empty()) << again[size_t(i)].refusal.toStdString();
            ExpectShownAlike(source, again[size_t(i)], source.frames.front().picture.size(),
                             IsGif87a(sources[i]));
        }
    }

    QString Write(const QString& name, const GiflibFile& file) {
        return testsupport::WriteFile(dir.filePath(name), testsupport::WriteWithGiflib(file));
    }

    testsupport::ScriptedPrompts prompts;
    QTemporaryDir dir;
};

// The files of the shared sample folder that the program refuses, each with its message, and
// why: the program reads no picture without pixels and none past its limits.
struct Refused {
    const char* file;
    const char* why;
};
const Refused kRefused[] = {
    {"zero_width.gif", "its screen and its image are 0 pixels wide"},
    {"decompression_bomb.gif", "its image declares more pixels than the program reads"},
    {"issue_2811.gif", "its image's code size is not 1 to 8 (a browser refuses it too)"},
};

// Every GIF file of the shared sample folder and its subfolders.
QStringList GifSamples() {
    QStringList files;
    QDirIterator found(QStringLiteral(QUILLARET_CORPUS_DIR), {QStringLiteral("*.gif")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        files << found.next();
    }
    files.sort();
    return files;
}

TEST_F(GifViewersTest, EverySampleGifSavedAgainShowsAsItDid) {
    const QStringList files = GifSamples();
    ASSERT_GE(files.size(), 30) << "the sample GIF files of " << QUILLARET_CORPUS_DIR;
    QStringList read;
    for (const QString& path : files) {
        const auto refused =
            std::find_if(std::begin(kRefused), std::end(kRefused), [&](const Refused& r) {
                return path.endsWith(QLatin1Char('/') + QLatin1String(r.file));
            });
        if (refused == std::end(kRefused)) {
            read << path;
            continue;
        }
        // Refused with a message that names the file; nothing is added.
        SCOPED_TRACE(path.toStdString() + ": " + refused->why);
        NewAnimationFor(QSize(100, 100));
        prompts.ExpectPath(path);
        prompts.ExpectMessageBox(platform::IDOK);
        InsertWithImageTool();
        EXPECT_TRUE(prompts.AllAnswered());
        ASSERT_FALSE(prompts.Prompts().empty());
        EXPECT_TRUE(prompts.Prompts().back().text.contains(path)) << "the message names it";
        EXPECT_EQ(Document()->GetFrameCount(), 1);
    }
    ExpectRoundTrips(read, std::vector<int>(size_t(read.size()), platform::IDYES));
}

// An image of the size at its place, each pixel the index the function gives it.
GiflibImage Drawn(int left, int top, int width, int height, int disposal, int delay,
                  int transparentIndex, const std::function<uint8_t(int, int)>& index) {
    GiflibImage image =
        testsupport::SolidImage(left, top, width, height, 0, disposal, delay, transparentIndex);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.indices[size_t(y * width + x)] = index(x, y);
        }
    }
    return image;
}

// Palette: 0 the screen's background, never shown opaque; then colours to draw with.
const std::vector<QRgb> kColours = {qRgb(0, 0, 0),     qRgb(230, 30, 30),  qRgb(30, 160, 60),
                                    qRgb(40, 70, 220), qRgb(240, 210, 0),  qRgb(120, 0, 150),
                                    qRgb(0, 190, 200), qRgb(255, 255, 255)};

// Every ordered pair of disposal methods, one image after another: a sequence in which each
// pair stands once (a de Bruijn sequence of 0 to 3), behind a first image of the disposal,
// which covers the screen or only part of it. The images overlap at places of their own, and
// every other one has holes of the transparent index.
GiflibFile DisposalPairs(int firstDisposal, bool firstCovers) {
    const int sequence[] = {0, 0, 1, 0, 2, 0, 3, 1, 1, 2, 1, 3, 2, 2, 3, 3, 0};
    GiflibFile file;
    file.width = 24;
    file.height = 18;
    file.globalPalette = kColours;
    file.images.push_back(firstCovers ? testsupport::SolidImage(0, 0, 24, 18, 1, firstDisposal, 8)
                                      : testsupport::SolidImage(3, 2, 12, 9, 1, firstDisposal, 8));
    int i = 0;
    for (const int disposal : sequence) {
        ++i;
        const bool holes = i % 2 == 1;
        const uint8_t colour = uint8_t(2 + i % 6);
        file.images.push_back(Drawn((i * 5) % 15, (i * 3) % 11, 6 + i % 4, 5 + i % 3, disposal,
                                    i % 3 == 0 ? 0 : 4 + i, holes ? 0 : -1, [&](int x, int y) {
                                        return holes && (x + y) % 3 == 0 ? uint8_t(0) : colour;
                                    }));
    }
    return file;
}

TEST_F(GifViewersTest, MadeGifsSavedAgainShowAsTheyDid) {
    std::vector<std::pair<QString, int>> clips; // each file and the answer to the question
    const auto add = [&](const char* name, const GiflibFile& file, int answer = platform::IDYES) {
        clips.emplace_back(Write(QString::fromLatin1(name), file), answer);
    };
    for (int disposal = 0; disposal < 4; ++disposal) {
        for (const bool covers : {true, false}) {
            add(("pairs-" + std::to_string(disposal) + (covers ? "-covering" : "-inside") + ".gif")
                    .c_str(),
                DisposalPairs(disposal, covers));
        }
    }

    // A picture over the whole screen, a bar given back to the background, a square put back
    // to what stood before it, then more small pictures: the bar's place shows nothing from
    // then on, and what the square covered comes back.
    GiflibFile cleared;
    cleared.width = 40;
    cleared.height = 30;
    cleared.globalPalette = kColours;
    cleared.images.push_back(testsupport::SolidImage(0, 0, 40, 30, 3, 0, 10));
    cleared.images.push_back(testsupport::SolidImage(3, 3, 4, 4, 4, 0, 10));
    cleared.images.push_back(testsupport::SolidImage(15, 6, 14, 4, 1, 2, 10));
    cleared.images.push_back(testsupport::SolidImage(20, 4, 8, 8, 2, 3, 10));
    cleared.images.push_back(testsupport::SolidImage(2, 22, 4, 4, 4, 0, 10));
    cleared.images.push_back(testsupport::SolidImage(33, 2, 4, 4, 4, 0, 10));
    add("cleared-then-put-back.gif", cleared);

    // The transparent index names a colour the pictures also show opaque, under another
    // index: the first picture is all of it, with a hole; the next ones keep it in place.
    GiflibFile shared;
    shared.width = 20;
    shared.height = 16;
    shared.globalPalette = {qRgb(200, 40, 40), qRgb(30, 160, 60), qRgb(40, 70, 220),
                            qRgb(200, 40, 40)};
    shared.images.push_back(Drawn(0, 0, 20, 16, 1, 10, 0, [](int x, int y) {
        return x > 6 && x < 11 && y > 5 && y < 9 ? uint8_t(0) : uint8_t(3);
    }));
    shared.images.push_back(Drawn(2, 2, 6, 5, 1, 10, 0, [](int x, int y) {
        return (x + y) % 2 == 0 ? uint8_t(0) : uint8_t(1);
    }));
    shared.images.push_back(Drawn(9, 4, 8, 8, 2, 10, 0, [](int x, int y) {
        return x == y ? uint8_t(0) : uint8_t(x % 2 == 0 ? 2 : 3);
    }));
    shared.images.push_back(testsupport::SolidImage(0, 12, 4, 4, 1, 1, 10));
    add("key-shown-opaque.gif", shared);
    add("key-shown-opaque-kept.gif", shared, platform::IDNO);

    // Each picture names another index transparent, from tables of its own: what each shows
    // nothing of stays empty, whichever index it used.
    GiflibFile own;
    own.width = 18;
    own.height = 14;
    own.globalPalette = kColours;
    own.images.push_back(testsupport::SolidImage(0, 0, 18, 14, 1, 2, 10));
    for (int i = 1; i <= 5; ++i) {
        GiflibImage image = Drawn(i * 2, i, 8, 7, i % 2 == 0 ? 1 : 2, 10, i, [i](int x, int y) {
            return uint8_t((x + y) % 3 == 0 ? i : (i + 1 + (x + y) % 2) % 8);
        });
        if (i % 2 == 1) {
            image.localPalette = {qRgb(10 * i, 20, 30), qRgb(250, 10 * i, 10), qRgb(5, 5, 250),
                                  qRgb(90, 90, 90),     qRgb(20, 200, 20),     qRgb(200, 200, 0),
                                  qRgb(0, 0, 0),        qRgb(255, 255, 255)};
        }
        own.images.push_back(image);
    }
    add("transparent-index-each-its-own.gif", own);

    // A file of one picture, at a place of its screen, with and without a transparent index,
    // and a GIF87a file of one picture at its place.
    GiflibFile sticker;
    sticker.width = 30;
    sticker.height = 20;
    sticker.globalPalette = kColours;
    sticker.images.push_back(Drawn(12, 5, 10, 8, 0, 0, 2, [](int x, int y) {
        return x < 3 || y > 5 ? uint8_t(2) : uint8_t(5);
    }));
    add("one-picture-with-holes.gif", sticker);
    sticker.images.front().transparentIndex = -1;
    add("one-picture-opaque.gif", sticker);
    sticker.gif89 = false;
    sticker.images.front().hasControl = false;
    add("one-picture-87a.gif", sticker);

    QStringList sources;
    std::vector<int> answers;
    for (const auto& [path, answer] : clips) {
        sources << path;
        answers.push_back(answer);
    }
    ExpectRoundTrips(sources, answers);
}

// Frames that show, opaque, the colour a later frame names transparent, through either of its
// palette entries, before the frame at which the import asks whether the animation takes it;
// each file answered Yes and No: what showed shows in the saved file.
TEST_F(GifViewersTest, WhatShowedBeforeTheQuestionShowsAfterEitherAnswer) {
    QStringList sources;
    std::vector<int> answers;
    for (const testsupport::NamedGif& clip :
         testsupport::ColourShownBeforeTheQuestion(platform::ToQRgb(kAnimationKey))) {
        for (const int answer : {platform::IDYES, platform::IDNO}) {
            const std::string name = (answer == platform::IDYES ? "yes-" : "no-") + clip.name;
            sources << Write(QString::fromStdString(name), clip.file);
            answers.push_back(answer);
        }
    }
    ExpectRoundTrips(sources, answers);
    // Each file asked once: its frames came before the question, as they were made to.
    const auto asked = std::count_if(prompts.Prompts().begin(), prompts.Prompts().end(),
                                     [](const auto& prompt) { return prompt.text == kQuestion; });
    EXPECT_EQ(asked, sources.size());
}

} // namespace
