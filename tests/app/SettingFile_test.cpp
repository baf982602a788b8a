/*
 * Pins the settings file's binary layout and how the application treats a file it cannot read. The
 * tests build the expected or damaged bytes by hand, then compare them with what is written or
 * hand them to the reader. Counts and lengths take a short form where they fit, and an escape
 * value followed by a wider number where they do not.
 */
#include "AppFixture.h"

#include "app/SettingFile.h"
#include "common/StringListUtil.h"
#include "platform/StringTable.h"
#include "support/Bytes.h"
#include "support/ScriptedPrompts.h"

#include <QBuffer>

using testsupport::Bytes;
using testsupport::ReadFile;
using testsupport::SameBytes;

namespace {

// A short string: its length byte, then its bytes.
Bytes& Str(Bytes& bytes, const QByteArray& text) {
    // Good for at most 254 bytes: a length byte of 0xFF announces a 16-bit length, so the one
    // longer text is spelled out by its test.
    return bytes.u8(static_cast<uint8_t>(text.size())).raw(text);
}

TEST_F(AppFixture, SettingFileIsWrittenByteForByte) {
    const QByteArray address = platform::StringTable::Text(306).toLatin1();
    ASSERT_FALSE(address.isEmpty());
    const QByteArray longPath = "/" + QByteArray(254, 'p'); // 255 characters
    QByteArray expected;
    {
        clsOrvexApp app;
        app.LoadOptions();
        OrvexOptions& o = app.Options();
        for (int i = 1; i <= 11; ++i) {
            AddUniqueString(o.BookDirHistory, QStringLiteral("/d%1").arg(i));
        }
        o.PictureDirHistory = {QString::fromLatin1(longPath), QStringLiteral("/caf\u00e9")};
        app.AddOpenLibrary(QStringLiteral("/lib/a.qlb"));

        Bytes bytes;
        Str(bytes, "QLR100");
        Str(bytes, address);
        bytes.u8(0);
        bytes.u16(10); // the 11th entry pushed the first one out
        for (int i = 2; i <= 11; ++i) {
            Str(bytes, QByteArray("/d") + QByteArray::number(i));
        }
        // 255 is the first length the single byte cannot hold, as 0xFF is the escape; the real
        // length follows in 16 bits.
        bytes.u16(2).u8(0xFF).u16(255).raw(longPath);
        Str(bytes, "/caf\xe9"); // Windows-1252
        // The empty library history still writes its count; without it the open libraries would be
        // read in its place.
        bytes.u16(0);
        bytes.u16(1);
        Str(bytes, "/lib/a.qlb");
        expected = bytes.data();

        ASSERT_TRUE(app.SaveSettingFile());
        EXPECT_TRUE(SameBytes(expected, ReadFile(app.SettingFilePath())));
    }
    // The next run reads the same lists back.
    clsOrvexApp app;
    app.LoadOptions();
    EXPECT_EQ(app.Options().BookDirHistory.size(), 10);
    EXPECT_EQ(app.Options().BookDirHistory.front(), QStringLiteral("/d2"));
    EXPECT_EQ(app.Options().PictureDirHistory.front().size(), 255);
    EXPECT_EQ(app.Options().PictureDirHistory.back(), QStringLiteral("/caf\u00e9"));
    EXPECT_TRUE(app.Options().LibraryDirHistory.isEmpty());
    EXPECT_EQ(app.Options().OpenLibraries, QStringList{QStringLiteral("/lib/a.qlb")});
}

TEST_F(AppFixture, LongCountsAndUnicodeTextsUseTheLongForms) {
    OrvexOptions options;
    // 0xFFFF is the smallest count that needs the long form, because that 16-bit value is itself
    // the escape.
    for (int i = 0; i < 0xFFFF; ++i) {
        options.LibraryDirHistory.append(QString());
    }
    // U+4E2D has no Windows-1252 byte, which forces the string into UTF-16.
    options.OpenLibraries = {QStringLiteral("/\u4e2d")};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SettingFile::Write(&buffer, options);
    const QByteArray& bytes = buffer.data();
    // ... library history: 0xFFFF then the 32-bit count, then 0xFFFF empty strings ...
    const QByteArray tail = Bytes().u16(1).u8(0xFF).u16(0xFFFE).u8(2).raw({'/', 0, 0x2d, 0x4e});
    // The tail is 10 bytes: count 1, the escapes 0xFF and 0xFFFE for UTF-16, a length of 2 counted
    // in characters, then both characters low byte first.
    EXPECT_TRUE(bytes.endsWith(tail)) << testsupport::Hex(bytes.right(12));
    // Stepping back from the end: each empty string is one zero length byte, and the 6 bytes
    // before them are the 16-bit escape and the 32-bit count.
    const qsizetype countAt = bytes.size() - tail.size() - 0xFFFF - 6;
    EXPECT_TRUE(SameBytes(Bytes().u16(0xFFFF).u32(0xFFFF), bytes.mid(countAt, 6)));

    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    const auto lists = SettingFile::Read(&buffer);
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ(lists->libraryDirHistory.size(), 0xFFFF);
    EXPECT_EQ(lists->openLibraries, options.OpenLibraries);
}

// A damaged settings file changes nothing and is named in a message that says what is
// wrong and where the damaged file is kept; start-up goes on, and the lists saved later do
// not replace the damaged file.
TEST_F(AppFixture, DamagedSettingFilesChangeNothing) {
    const QByteArray header = Bytes().u8(6).ascii("QLR100").u8(0).u8(0);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the tag", Bytes().u8(6).ascii("QLR")},
        {"no lists", header},
        {"cut after one list", Bytes().raw(header).u16(1).u8(2).ascii("/a").u16(1)},
        {"huge count", Bytes().raw(header).u16(0xFFFF).u32(0xFFFFFFFF).u8(1).ascii("x")},
        {"count beyond the file", Bytes().raw(header).u16(40000).u8(0).u8(0)},
        {"huge length",
         Bytes().raw(header).u16(1).u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF).ascii("ab")},
        {"huge unicode length",
         Bytes().raw(header).u16(1).u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0x40000000)},
        {"string beyond the file", Bytes().raw(header).u16(1).u8(0xFF).u16(300).ascii("short")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clean();
        Store("IsNotFirstTime400", 1);
        // This value is kept outside the settings file, so it must still load when that file is
        // refused.
        Store("PageSizeX", 500);
        clsOrvexApp app;
        WriteSettingFile(app.SettingFilePath(), c.bytes);
        // Set before loading to expose a partial result: the file cut after one list holds a
        // complete "/a" list that must not replace this value.
        app.Options().BookDirHistory = {QStringLiteral("/keep")};
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessageBox(platform::IDOK);
        app.LoadOptions(); // start-up goes on
        EXPECT_EQ(app.Options().PageSizeX, 500);
        EXPECT_EQ(app.Options().BookDirHistory, QStringList{QStringLiteral("/keep")});
        EXPECT_TRUE(app.Options().OpenLibraries.isEmpty());
        EXPECT_TRUE(prompts.AllAnswered());
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        const QString& said = prompts.Prompts()[0].text;
        const QString kept = app.SettingFilePath() + QStringLiteral(".damaged");
        // Only the two ends of the message are compared; the reason between them is left open, as
        // the damage differs by case.
        EXPECT_TRUE(said.startsWith(QStringLiteral("The settings file cannot be read.\n") +
                                    app.SettingFilePath() + QStringLiteral("\n\nThe file ")))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral("\nThe file as it was is kept as %1.").arg(kept)))
            << said.toStdString();
        EXPECT_TRUE(SameBytes(c.bytes, ReadFile(kept)));
        // Read again, nothing is there to read; saved, the lists go to a new file.
        EXPECT_FALSE(app.LoadSettingFile());
        EXPECT_EQ(app.Options().BookDirHistory, QStringList{QStringLiteral("/keep")});
        EXPECT_EQ(prompts.Prompts().size(), 1u);
        ASSERT_TRUE(app.SaveSettingFile());
        EXPECT_TRUE(SameBytes(c.bytes, ReadFile(kept)));
        // Removed so that the next case has to produce a kept copy of its own.
        QFile::remove(kept);
    }
}

} // namespace
