// The animation file (*.qlr) byte for byte: files of versions 100, 300 and 400 written by
// hand from the file's table load, and saving any of them gives the version-400 file. Damaged
// and hostile files are one message, in the user's words, and change nothing. Saving: numbered
// backups, and a failed save leaves the old file and its backups alone. The qlr-resave tool runs
// the same code.

#include "AnimationFixture.h"

#include "common/FileUtil.h"
#include "library/CatalogList.h"
#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"
#include "platform/Archive.h"
#include "platform/Serializable.h"
#include "platform/StringTable.h"
#include "support/Bytes.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <map>
#include <new>
#include <string>

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::SameBytes;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
const char kWebAddress[] = "https://www.orlend-soft.example/quillaret/";

// Writes the archive's class and object tags as the class library numbers them: classes
// and objects share one index space from 1.
class QlrBytes : public Bytes {
public:
    QlrBytes& Tag(const char* className) {
        const auto known = m_classes.find(className);
        if (known != m_classes.end()) {
            u16(uint16_t(0x8000 | known->second));
        } else {
            u16(0xFFFF).u16(0).u16(uint16_t(std::strlen(className))).ascii(className);
            m_classes[className] = m_next++;
        }
        ++m_next; // the object's own index
        return *this;
    }
    QlrBytes& Str(const QString& text) {
        const QByteArray latin = text.toLatin1();
        u8(uint8_t(latin.size())).raw(latin);
        return *this;
    }

private:
    std::map<std::string, int> m_classes;
    int m_next = 1;
};

struct RootValues {
    QString name;
    uint32_t colour = kNone;
    int32_t displayTime = 25;
    platform::LogFont font;
};

// A frame root record (tagged): the object base with the is-root byte, then colour,
// display time and the font record.
void Root(QlrBytes& b, int version, const RootValues& root) {
    b.Tag("clsLumenViewObj").Str(root.name);
    b.u16(0).u16(0).u16(0).u16(0).u32(uint32_t(version)).u32(1).u32(1).i16(-1).u8(0);
    b.u8(1).f64(0.0);
    if (version >= 400) {
        b.u32(0).u32(0);
    }
    b.u32(root.colour).i32(root.displayTime);
    const platform::LogFont& f = root.font;
    b.i32(f.lfHeight).i32(f.lfWeight).u8(f.lfItalic).u8(f.lfUnderline).u8(f.lfPitchAndFamily);
    b.Str(f.FaceName()).u8(f.lfCharSet).u8(f.lfOutPrecision).u8(f.lfClipPrecision).u8(f.lfQuality);
}

// A frame record: the root, the objects (none here) and the frame's name.
void EmptyPage(QlrBytes& b, int version, const RootValues& root, const QString& name = {}) {
    Root(b, version, root);
    b.u16(0);
    b.Str(name);
}

struct FileValues {
    int version = 400;
    int repeatType = 1, repeatTimes = 3, displayTimes = 25, width = 200, height = 150;
    uint32_t transColor = 0x00FF00;
    RootValues background;
    std::vector<RootValues> frames;
};

QByteArray EmptyFramesFile(const FileValues& v) {
    QlrBytes b;
    b.Str(QStringLiteral("QLR%1").arg(v.version));
    b.Str(QString::fromLatin1(kWebAddress));
    b.u32(0).i32(v.repeatType).i32(v.repeatTimes).i32(v.displayTimes).i32(v.width).i32(v.height);
    if (v.version >= 300) {
        b.u32(v.transColor);
        if (v.version < 400) {
            b.u32(0xDEADBEEF); // the old field, skipped
        }
        EmptyPage(b, v.version, v.background);
    }
    b.u16(uint16_t(v.frames.size()));
    for (const RootValues& frame : v.frames) {
        b.Tag("clsPage");
        EmptyPage(b, v.version, frame);
    }
    return b.data();
}

RootValues Frame(int n, platform::LogFont font) {
    RootValues root;
    root.name = QStringLiteral("Frame%1").arg(n);
    root.colour = platform::RGB(255, 255, 255);
    root.displayTime = 10 * n;
    root.font = font;
    return root;
}

// A rectangle that, when read back, finds no memory for itself: the failure a picture too
// large for the memory left gives.
class clsRefusingRectObj : public clsRectObj {
    QUILLARET_DECLARE_SERIAL(clsRefusingRectObj)

public:
    void Serialize(platform::Archive& ar) override {
        if (ar.IsLoading()) {
            throw std::bad_alloc();
        }
        clsRectObj::Serialize(ar);
    }
};

} // namespace

QUILLARET_IMPLEMENT_SERIAL(clsRefusingRectObj, clsRectObj, 0);

class AnimationFileTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        font = Doc().Background().GetRootObject()->m_frameFont.LogFont();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Opens the bytes in a new document and saves it; the saved bytes.
    QByteArray Resave(const QByteArray& bytes) {
        const QString in = Write(QStringLiteral("in.qlr"), bytes);
        const QString out = folder.filePath(QStringLiteral("out.qlr"));
        animation = std::make_unique<clsOrvex>();
        EXPECT_TRUE(Doc().OnOpenDocument(in));
        EXPECT_TRUE(Doc().OnSaveDocument(out));
        return ReadFile(out);
    }
    // The file of the values at version 400, with the background frame that reading
    // the values' own version gives.
    FileValues Saved(FileValues v) {
        if (v.version < 300) {
            v.background = RootValues{QStringLiteral("Background"), kNone, 25, font};
            v.transColor = Options().TransColor;
        }
        v.version = 400;
        return v;
    }
    FileValues TwoEmptyFrames(int version) {
        FileValues v;
        v.version = version;
        v.background = RootValues{QStringLiteral("Backdrop"), platform::RGB(1, 2, 3), 5, font};
        v.frames = {Frame(1, font), Frame(2, font)};
        return v;
    }

    QTemporaryDir folder;
    platform::LogFont font;
};

TEST_F(AnimationFileTest, EveryVersionLoadsAndSavesAsVersion400) {
    for (int version : {100, 300, 400}) {
        const FileValues v = TwoEmptyFrames(version);
        Options().TransColor = platform::RGB(9, 9, 9);
        EXPECT_TRUE(SameBytes(EmptyFramesFile(Saved(v)), Resave(EmptyFramesFile(v))))
            << "version " << version;
        EXPECT_EQ(Options().RepeatType, 1);
        EXPECT_EQ(Options().RepeatTimes, 3);
        EXPECT_EQ(Options().PageSizeX, 200);
        EXPECT_EQ(Options().PageSizeY, 150);
        EXPECT_EQ(Options().TransColor, version >= 300 ? 0x00FF00u : platform::RGB(9, 9, 9));
        EXPECT_EQ(app->m_fileTag, QStringLiteral("QLR400"));
        EXPECT_EQ(Doc().GetFrameCount(), 2);
        EXPECT_EQ(Doc().GetCurrentIndex(), 0);
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(windows->firstFrameScheduled, 1);
        windows->firstFrameScheduled = 0;
    }
}

TEST_F(AnimationFileTest, AThousandFramesAndMoreLoad) {
    FileValues v = TwoEmptyFrames(400);
    v.frames.clear();
    for (int i = 1; i <= 1001; ++i) {
        v.frames.push_back(Frame(i, font));
    }
    EXPECT_TRUE(SameBytes(EmptyFramesFile(v), Resave(EmptyFramesFile(v))));
    EXPECT_EQ(Doc().GetFrameCount(), 1001);
    EXPECT_EQ(windows->progress.back(), QStringLiteral("Writing frame 1001 of 1001 ..."));
}

TEST_F(AnimationFileTest, TheFileVersionBelongsToTheFileBeingRead) {
    Resave(EmptyFramesFile(TwoEmptyFrames(100)));
    // Any other archive still reads the newest layout: a rectangle's drawing style.
    clsRectObj rect;
    rect.m_drawingStyle = clsLumenObj::kTranslucent;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        rect.Serialize(ar);
    }
    buffer.seek(0);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load);
    EXPECT_EQ(ar.FileVersion(), 400);
    clsRectObj read;
    read.Serialize(ar);
    EXPECT_EQ(read.m_drawingStyle, clsLumenObj::kTranslucent);
}

TEST_F(AnimationFileTest, ADamagedFileIsOneMessageAndChangesNothing) {
    const QByteArray good = EmptyFramesFile(TwoEmptyFrames(400));
    QByteArray badSize = good;
    const int sizeAt = 1 + 6 + 1 + int(std::strlen(kWebAddress)) + 4 * 4;
    badSize[sizeAt] = char(5); // a width of 5
    // The file without frames, up to the frame count (which stands after the background).
    const QByteArray head = [&] {
        FileValues v = TwoEmptyFrames(400);
        v.frames.clear();
        return EmptyFramesFile(v).chopped(2);
    }();
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"a width below 10", badSize},
        {"no frames' bytes for the count", Bytes().raw(good.left(good.size() - 1)).data()},
        {"a count far beyond the bytes", Bytes().raw(head).u16(0xFFFF).u32(0x7FFFFFFF).data()},
        {"an empty place in the frame list", Bytes().raw(head).u16(1).u16(0).data()},
        // Two frames: the first, then a back-reference to it (object index 4).
        {"a frame listed twice",
         [&] {
             FileValues v = TwoEmptyFrames(400);
             v.frames.resize(1);
             const QByteArray firstFrame = EmptyFramesFile(v).mid(head.size() + 2);
             return Bytes().raw(head).u16(2).raw(firstFrame).u16(4).data();
         }()},
        // The second frame's only object is the first frame's root (object index 5): it
        // would belong to both frames.
        {"an object of another frame listed again",
         Bytes().raw(good.chopped(3)).u16(1).u16(5).u8(0).data()},
    };
    // Truncation at every offset.
    for (int cut = 0; cut < good.size(); cut += 7) {
        cases.push_back({"truncated", good.left(cut)});
    }
    MakeFrames(2, 1);
    Doc().GetFrame(0)->GetRootObject()->m_name = QStringLiteral("kept");
    Options().PageSizeX = 123;
    const OrvexOptions before = Options();
    for (const Case& c : cases) {
        const QString path = Write(QStringLiteral("bad.qlr"), c.bytes);
        prompts.ExpectMessageBox(platform::IDOK);
        EXPECT_FALSE(Doc().OnOpenDocument(path)) << c.what;
        ASSERT_FALSE(prompts.Prompts().empty());
        EXPECT_TRUE(
            prompts.Prompts().back().text.startsWith(QStringLiteral("The file cannot be opened.")))
            << c.what;
        EXPECT_EQ(Doc().GetFrameCount(), 2) << c.what;
        EXPECT_EQ(Doc().GetFrame(0)->GetRootObject()->m_name, QStringLiteral("kept")) << c.what;
        EXPECT_EQ(Options().PageSizeX, before.PageSizeX) << c.what;
        EXPECT_EQ(Options().RepeatType, before.RepeatType) << c.what;
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

// The message of a damaged file names it and says in the user's words what is wrong, for
// each kind of damage the reading finds: a file cut short, a kind of object the program
// does not know, a reference to an object the file does not hold, and an object stored
// by another version of the program.
TEST_F(AnimationFileTest, ADamagedFilesMessageNamesItAndSaysWhatIsWrong) {
    const QByteArray good = EmptyFramesFile(TwoEmptyFrames(400));
    // The frame list's first frame opens with the record of its class.
    const auto record = [](uint16_t schema, const char* name) {
        return Bytes().u16(0xFFFF).u16(schema).u16(uint16_t(std::strlen(name))).ascii(name).data();
    };
    const QByteArray page = record(0, "clsPage");
    const qsizetype at = good.indexOf(page);
    ASSERT_GT(at, 0);
    const auto with = [&](const QByteArray& bytes) {
        return QByteArray(good).replace(at, page.size(), bytes);
    };
    const struct {
        const char* what;
        QByteArray bytes;
        const char* said;
    } cases[] = {
        {"cut short", good.left(at + 4),
         "The file ends before all that it holds could be read: it was cut short or it is "
         "damaged."},
        {"an unknown kind of object", with(record(0, "clsPagX")),
         "The file holds something this program does not know: it is damaged, or it is not a "
         "file of this kind."},
        {"a reference to no object", with(Bytes().u16(0xFFFE).data()),
         "The file is damaged: a part of it refers to another part that is not there."},
        {"another version's object", with(record(1, "clsPage")),
         "The file was written by a version of the program that this one cannot read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("Damaged.qlr"), c.bytes);
        prompts.ExpectMessageBox(platform::IDOK);
        EXPECT_FALSE(Doc().OnOpenDocument(path));
        ASSERT_FALSE(prompts.Prompts().empty());
        EXPECT_EQ(prompts.Prompts().back().text.toStdString(),
                  QStringLiteral("The file cannot be opened.\n%1\n\n%2")
                      .arg(path, QString::fromLatin1(c.said))
                      .toStdString());
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

// What the file's own checks find is said in the user's words too, for animations and
// libraries alike: an animation size no animation can have, a missing frame, a library whose
// list of items is not where the file says, a file too large for the memory left. The
// reading's terms (offsets, counts, tables, records, bytes) stay out of it.
TEST_F(AnimationFileTest, WhatTheFilesChecksFindIsSaidInPlainWords) {
    platform::RegisterArchivedClasses();
    platform::ClassRegistry::Register(clsRefusingRectObj::classInfo);
    const QByteArray good = EmptyFramesFile(TwoEmptyFrames(400));
    const int sizeAt = 1 + 6 + 1 + int(std::strlen(kWebAddress)) + 4 * 4;
    const QByteArray badSize =
        QByteArray(good).replace(sizeAt, 8, Bytes().i32(-284059241).i32(1968629535).data());
    // The frame list's count stands before its first frame's class record.
    const qsizetype firstFrame =
        good.indexOf(Bytes().u16(0xFFFF).u16(0).u16(7).ascii("clsPage").data());
    ASSERT_GT(firstFrame, 2);
    // One frame, missing: an empty place where the frame's bytes would be.
    const QByteArray missingFrame =
        good.left(firstFrame - 2) + Bytes().u16(1).u16(0).data() + good.mid(firstFrame);
    // An animation whose object finds no memory when it is read.
    MakeFrames(1);
    auto refusing = std::make_unique<clsRefusingRectObj>();
    const platform::Rect rect(10, 10, 50, 50);
    refusing->InitNew(nullptr, &rect, false);
    Doc().GetFrame(0)->GetObjects().Add(std::move(refusing));
    const QString tooLarge = folder.filePath(QStringLiteral("Large.qlr"));
    ASSERT_TRUE(Doc().OnSaveDocument(tooLarge));
    const auto library = [](uint32_t tableOffset) {
        return Bytes().ascii("LCAT").u32(0x01000000).u32(tableOffset);
    };

    const struct {
        const char* what;
        QString path;
        QString said;
    } cases[] = {
        {"an animation size no animation has", Write(QStringLiteral("Size.qlr"), badSize),
         QStringLiteral("The file is damaged: the animation's size, -284059241 x 1968629535 "
                        "pixels, is not one an animation can have (10 to 1600 pixels each "
                        "way).")},
        {"a frame that is missing", Write(QStringLiteral("Frame.qlr"), missingFrame),
         QStringLiteral("The file is damaged: frame 1 is missing.")},
        {"an animation too large for the memory left", tooLarge, platform::StringTable::Text(354)},
        {"a library whose list of items lies past its end",
         Write(QStringLiteral("Table.qlb"), library(35533).data()),
         QStringLiteral("The file is damaged: the list of its items is not in the file.")},
        {"a library whose list of items is cut short",
         Write(QStringLiteral("Count.qlb"), library(12).u32(0x7FFFFFFF).u32(12).data()),
         QStringLiteral("The file is damaged: the list of its items is cut short.")},
        {"a library whose item lies past its end",
         Write(QStringLiteral("Item.qlb"), library(12).u32(1).u32(9999).data()),
         QStringLiteral("The file is damaged: an item is not in the file.")},
        {"a library too short to be one", Write(QStringLiteral("Short.qlb"), "LCAT"),
         QStringLiteral("The file is damaged: it is too short to be a library.")},
    };
    // Words of the reading that say nothing to a user.
    const char* const readersWords[] = {"offset", "table", "count",  "record", "byte",
                                        "block",  "class", "schema", "index",  "bitmap"};
    CatalogList libraries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.ExpectMessageBox(platform::IDOK);
        if (c.path.endsWith(QLatin1String(".qlb"))) {
            EXPECT_FALSE(libraries.OpenLibrary(c.path));
        } else {
            EXPECT_FALSE(Doc().OnOpenDocument(c.path));
        }
        ASSERT_TRUE(prompts.AllAnswered());
        const QString text = prompts.Prompts().back().text;
        EXPECT_EQ(text.section(u'\n', 1, 1), c.path);
        const QString why = text.section(QStringLiteral("\n\n"), 1);
        EXPECT_EQ(why.toStdString(), c.said.toStdString());
        for (const char* word : readersWords) {
            EXPECT_FALSE(why.contains(QLatin1String(word), Qt::CaseInsensitive)) << word;
        }
    }
}

TEST_F(AnimationFileTest, UnicodeStringsInAFileAreRead) {
    QByteArray file = EmptyFramesFile(TwoEmptyFrames(400));
    // The frame name of the last frame, in the Unicode form.
    file.chop(1);
    file += Bytes().u8(0xFF).u16(0xFFFE).u8(2).u16(0x263A).u16(0x0041).data();
    const QString path = Write(QStringLiteral("unicode.qlr"), file);
    ASSERT_TRUE(Doc().OnOpenDocument(path));
    EXPECT_EQ(Doc().GetFrame(1)->m_name, QString::fromUtf16(u"\u263AA"));
}

TEST(BackupPath, NumbersFromOneAndKeepsTheExtension) {
    QTemporaryDir folder;
    const auto touch = [&](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString dir = folder.path() + QLatin1Char('/');
    EXPECT_EQ(FindBackupPath(dir + "Anim.qlr"), dir + "Anim_backup001.qlr");
    touch(QStringLiteral("Anim_backup001.qlr"));
    EXPECT_EQ(FindBackupPath(dir + "Anim.qlr"), dir + "Anim_backup002.qlr");
    EXPECT_EQ(FindBackupPath(dir + "Walk.QLR"), dir + "Walk_backup001.QLR");
    for (int n = 1; n <= 999; ++n) {
        touch(QString::asprintf("Big_backup%03d.qlr", n));
    }
    EXPECT_EQ(FindBackupPath(dir + "Big.qlr"), dir + "Big_backup1000.qlr");
    EXPECT_EQ(FindBackupPath(dir + "plain"), dir + "plain_backup001");
    EXPECT_EQ(FindBackupPath(dir + "a.b/Anim.qlrx"), dir + "a.b/Anim_backup001.qlrx");
}

TEST_F(AnimationFileTest, SavingTakesANumberedBackupOfTheOldFile) {
    MakeFrames(1, 0);
    const QString path = folder.filePath(QStringLiteral("Anim.qlr"));
    Options().Backup = 1;
    ASSERT_TRUE(Doc().OnSaveDocument(path)); // new name: no backup
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Anim_backup001.qlr"))));
    const QByteArray first = ReadFile(path);
    Doc().AddFrame(true, false);
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    EXPECT_EQ(ReadFile(folder.filePath(QStringLiteral("Anim_backup001.qlr"))), first);
    EXPECT_NE(ReadFile(path), first);
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Anim_backup002.qlr"))));
}

TEST_F(AnimationFileTest, AFailedOrAbandonedSaveLeavesTheFilesAsTheyWere) {
    MakeFrames(1, 0);
    const QString path = folder.filePath(QStringLiteral("Anim.qlr"));
    ASSERT_TRUE(Doc().OnSaveDocument(path));
    const QByteArray old = ReadFile(path);
    Doc().AddFrame(true, false);
    Options().Backup = 1;
    // Esc held at the backup step: nothing written at all.
    windows->escapeAtPosition = 50;
    EXPECT_FALSE(Doc().OnSaveDocument(path));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Anim_backup001.qlr"))));
    // The save itself cannot start: the backup taken for it goes again.
    windows->escapeAtPosition = -1;
    windows->refuseProgress = {QStringLiteral("Saving file ...  ")};
    EXPECT_FALSE(Doc().OnSaveDocument(path));
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Anim_backup001.qlr"))));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(AnimationFileTest, QlrResaveUsesTheProgramsDocumentCode) {
    const FileValues v = TwoEmptyFrames(300);
    const QString in = Write(QStringLiteral("old.qlr"), EmptyFramesFile(v));
    const QString out = folder.filePath(QStringLiteral("new.qlr"));
    QProcess tool;
    tool.start(QStringLiteral(QUILLARET_TOOLS_DIR "/qlr-resave"), {in, out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The tool starts from the shipped options, as this test does.
    EXPECT_TRUE(SameBytes(EmptyFramesFile(Saved(v)), ReadFile(out)));

    const QString damaged = Write(QStringLiteral("damaged.qlr"), EmptyFramesFile(v).left(40));
    const QString none = folder.filePath(QStringLiteral("none.qlr"));
    tool.start(QStringLiteral(QUILLARET_TOOLS_DIR "/qlr-resave"), {damaged, none});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("The file cannot be opened."));
    EXPECT_FALSE(QFile::exists(none));
}
