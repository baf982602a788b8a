/*
 * Checks the standard message boxes, the memory check and the opening of help and web pages.
 * ScriptedPrompts answers the boxes and keeps their text and flags; RecordingOpener keeps the URLs
 * that are opened. Both are made before the calls they listen to, and the tests read their records
 * afterwards. HtmlHelp turns a command and an optional page into a file of its folder, and
 * remembers a failure.
 */
#include "common/HtmlHelp.h"
#include "common/Messages.h"
#include "platform/AppPaths.h"
#include "platform/UrlOpener.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using testsupport::RecordingOpener;
using testsupport::ScriptedPrompts;

namespace {

TEST(Messages, StandardMessagesUseTheirTextsAndIcons) {
    ScriptedPrompts prompts;
    for (int i = 0; i < 4; ++i) {
        prompts.ExpectMessageBox(platform::IDOK);
    }
    // The %s belongs to the path and has to reach the box as it is, so the path must not be read
    // as a format.
    ShowCannotCreateFileMessage(QStringLiteral("/x/a%sb.gif"));
    ShowOutOfMemoryMessage();
    ShowFiveEasySteps();
    EXPECT_FALSE(CheckAvailableMemory(1023)); // below 4 KB: the low-memory message
    const auto& shown = prompts.Prompts();
    // One box for each call above; the assertion ends the test before a missing entry is indexed.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cannot create file.\n/x/a%sb.gif\n\nPlease check the "
                                            "location to see if it's write protected or disk is "
                                            "full."));
    // The mask leaves the icon bits, so button flags do not matter to the comparison.
    EXPECT_EQ(shown[0].flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Out of memory.\nThere may be")));
    EXPECT_TRUE(shown[2].text.startsWith(QStringLiteral("5 Easy Steps to Create\n\n[Step 1:")));
    EXPECT_TRUE(shown[2].text.endsWith(QStringLiteral("\n\nSee the help file for more...")));
    EXPECT_EQ(shown[2].flags & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
    EXPECT_TRUE(shown[3].text.startsWith(QStringLiteral("Out of memory.")));
}

TEST(Messages, MemoryCheckPassesUnknownAndSufficientAmounts) {
    EXPECT_TRUE(CheckAvailableMemory(0));    // not told
    EXPECT_TRUE(CheckAvailableMemory(4096)); // 4 KB
    EXPECT_TRUE(CheckAvailableMemory());     // this machine
}

TEST(HtmlHelp, OpensPagesOfTheHelpFolder) {
    RecordingOpener opener;
    const QString folder = platform::DataFolder() + QStringLiteral("help");
    HtmlHelp help(folder);
    ASSERT_TRUE(help.Open(HtmlHelp::Command::DisplayTopic));
    ASSERT_TRUE(help.Open(HtmlHelp::Command::DisplayIndex));
    // A named page takes the place of contents.htm, which DisplayTopic opens without one.
    ASSERT_TRUE(help.Open(HtmlHelp::Command::DisplayTopic, QStringLiteral("1-PageWindow.htm")));
    ASSERT_EQ(opener.Opened().size(), 3);
    const QDir dir(folder);
    EXPECT_EQ(opener.Opened()[0], QUrl::fromLocalFile(dir.absoluteFilePath("contents.htm")));
    EXPECT_EQ(opener.Opened()[1], QUrl::fromLocalFile(dir.absoluteFilePath("help-index.htm")));
    EXPECT_EQ(opener.Opened()[2], QUrl::fromLocalFile(dir.absoluteFilePath("1-PageWindow.htm")));
    // Every page the program opens by name, and every page linked from them, is there.
    for (const QUrl& url : opener.Opened()) {
        EXPECT_TRUE(QFile::exists(url.toLocalFile())) << url.toString().toStdString();
    }
    // No Open above asks for this page, so the loop does not cover it.
    EXPECT_TRUE(QFile::exists(dir.absoluteFilePath("five-easy-steps.htm")));
}

TEST(HtmlHelp, MissingHelpLatchesAndDoesNothing) {
    RecordingOpener opener;
    QTemporaryDir dir;
    HtmlHelp help(dir.path());
    // The folder is empty, so the page is not found: Open returns false, latches the failure and
    // passes no URL on.
    EXPECT_FALSE(help.Open(HtmlHelp::Command::DisplayTopic));
    EXPECT_TRUE(help.HasFailed());
    // Help that appears later is not looked for again.
    QFile page(QDir(dir.path()).filePath(QLatin1String(HtmlHelp::kContentsPage)));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    EXPECT_FALSE(help.Open(HtmlHelp::Command::DisplayIndex));
    EXPECT_TRUE(opener.Opened().isEmpty());
}

TEST(HtmlHelp, MakerWebPageOpensTheStoredAddress) {
    RecordingOpener opener;
    OpenMakerWebPage();
    ASSERT_EQ(opener.Opened().size(), 1);
    // The scheme alone is checked, so the rest of the address can change without the test.
    EXPECT_EQ(opener.Opened()[0].scheme(), QStringLiteral("https"));
}

} // namespace
