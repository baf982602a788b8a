// The settings file of the options (the INI file of the settings store) as the program
// finds it at start-up. A damaged one is said, naming it; what can be read of it is kept,
// and the damaged file is kept beside it under another name instead of being written over.
// A file edited by hand is read as it is and left alone.

#include "AppFixture.h"

#include "support/Bytes.h"
#include "support/OrdinaryUser.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QFileInfo>

using testsupport::ReadFile;

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kWindowPos = QStringLiteral("WindowPos");
const QString kPlacement = QStringLiteral("0:1:-1:-1:-1:-1:160:107:1120:707");

class DamagedSettingsTest : public AppFixture {
protected:
    void TearDown() override {
        platform::Settings::Store().remove(kSettings);
        QFile::remove(Path() + QStringLiteral(".damaged"));
        AppFixture::TearDown();
    }
    static QString Path() { return platform::Settings::Store().fileName(); }
    // The settings file as an earlier run left it: its options (a page size of its own), a
    // recent file and the main window's place.
    static QByteArray EarlierRun() {
        Clean();
        OrvexOptions options;
        options.PageSizeX = 500;
        options.SaveValues();
        platform::Settings::WriteProfileString(QString::fromLatin1(clsOrvexApp::kRecentFileSection),
                                               QStringLiteral("File1"),
                                               QStringLiteral("/home/u/a.qlr"));
        platform::Settings::WriteProfileString(kSettings, kWindowPos, kPlacement);
        platform::Settings::Store().sync();
        return ReadFile(Path());
    }
    // The file with these bytes, in place of what the store wrote.
    static void Replace(const QByteArray& bytes) {
        platform::Settings::Store().sync();
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(DamagedSettingsTest, ADamagedFileIsSaidKeptAsideAndWhatCanBeReadIsKept) {
    const QByteArray written = EarlierRun();
    const qsizetype options = written.indexOf("[Options]\n");
    ASSERT_GE(options, 0);
    const qsizetype lastLine = written.lastIndexOf('\n', written.size() - 2) + 1;
    const qsizetype statusBar = written.indexOf("ShowStatusBar");
    ASSERT_GT(statusBar, 40);
    const struct {
        const char* what;
        QByteArray bytes;
        bool damaged;
        int pageSizeX;  // as read
        bool keepsRest; // the recent file and the window's place are read
        bool keepsWindow;
    } cases[] = {
        {"as the program wrote it", written, false, 500, true, true},
        {"edited by hand: comments, blank lines, spaces, another value, CRLF",
         QByteArray("; my settings\n# kept by hand\n\n" + written)
             .replace("PageSizeX=500", "PageSizeX = 640\nMine=1")
             .replace("\n", "\r\n"),
         false, 640, true, true},
        {"a line of junk among the options",
         QByteArray(written).insert(options + 10, "\x01\x02\xff junk\n"), true, 500, true, true},
        {"cut short in its last line", written.left(lastLine + 3), true, 500, true, false},
        {"the line that marks the options as saved damaged",
         QByteArray(written).replace("IsNotFirstTime400=1", QByteArray("IsNotFirst\0\0", 12)), true,
         500, true, true},
        {"zero bytes over a few lines, the last of which still reads as a setting",
         QByteArray(written).replace(statusBar - 40, 30, QByteArray(30, '\0')), true, 500, true,
         true},
        {"the zero bytes a crash leaves", QByteArray(4096, '\0'), true, 320, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EarlierRun();
        Replace(c.bytes);
        testsupport::ScriptedPrompts prompts; // any prompt but the one expected fails
        if (c.damaged) {
            prompts.ExpectMessageBox(platform::IDOK);
        }
        {
            clsOrvexApp app;
            app.LoadOptions();
            EXPECT_TRUE(prompts.AllAnswered());
            EXPECT_EQ(app.Options().PageSizeX, c.pageSizeX);
            EXPECT_EQ(StoredRecentFile("File1"),
                      c.keepsRest ? QStringLiteral("/home/u/a.qlr") : QString());
            EXPECT_EQ(platform::Settings::GetProfileString(kSettings, kWindowPos),
                      c.keepsWindow ? kPlacement : QString());
            if (!c.damaged) {
                EXPECT_EQ(ReadFile(Path()), c.bytes);
                EXPECT_FALSE(QFileInfo::exists(Path() + QStringLiteral(".damaged")));
                continue;
            }
            const QString kept = Path() + QStringLiteral(".damaged");
            ASSERT_EQ(prompts.Prompts().size(), 1u);
            EXPECT_EQ(
                prompts.Prompts()[0].text.toStdString(),
                QStringLiteral("The settings file is damaged.\n%1\n\nSome of its lines are not "
                               "settings: the settings that could be read are kept, the "
                               "others are lost.\nThe file as it was is kept as %2.")
                    .arg(Path(), kept)
                    .toStdString());
            EXPECT_EQ(ReadFile(kept), c.bytes);
            // What was read is in the file already, as the options the run saves later.
            const QByteArray rewritten = ReadFile(Path());
            EXPECT_FALSE(rewritten.contains("junk") || rewritten.contains('\0'));
            EXPECT_EQ(rewritten.contains("/home/u/a.qlr"), c.keepsRest);
        }
        // Saved on quitting: the options read, and nothing is said at the next start.
        platform::Settings::Store().sync();
        EXPECT_TRUE(ReadFile(Path()).contains("PageSizeX=" + QByteArray::number(c.pageSizeX)));
        clsOrvexApp next;
        next.LoadOptions();
        EXPECT_EQ(next.Options().PageSizeX, c.pageSizeX);
        EXPECT_EQ(prompts.Prompts().size(), c.damaged ? 1u : 0u);
        QFile::remove(Path() + QStringLiteral(".damaged"));
    }
}

// A file this user may not read is said too and set aside; the program starts with its own
// settings, which are saved in a new file.
TEST_F(DamagedSettingsTest, AFileThatCannotBeReadIsSaidAndSetAside) {
    const QByteArray written = EarlierRun() + "; as the user left it\n";
    Replace(written);
    const QString folder = QFileInfo(Path()).absolutePath();
    const QFile::Permissions open =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, open | QFile::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    const QString kept = Path() + QStringLiteral(".damaged");
    {
        clsOrvexApp app;
        {
            testsupport::OrdinaryUser user;
            app.LoadOptions();
        }
        EXPECT_TRUE(prompts.AllAnswered());
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0].text.toStdString(),
                  QStringLiteral("The settings file cannot be read.\n%1\n\nPermission denied. The "
                                 "program starts with its own settings.\nThe file as it was is "
                                 "kept as %2.")
                      .arg(Path(), kept)
                      .toStdString());
        EXPECT_EQ(app.Options().PageSizeX, 320);
    }
    ASSERT_TRUE(QFile::setPermissions(folder, open));
    platform::Settings::Store().sync();
    EXPECT_EQ(ReadFile(kept), written);
    EXPECT_TRUE(ReadFile(Path()).contains("PageSizeX=320"));
}

} // namespace
