/*
 * Runs the font, colour and file dialogs without a user. ScriptedPrompts supplies the answers and
 * records what each dialog asked for, so a test queues an answer with an Expect call before it
 * runs the dialog, then checks the result and the record. The cases separate a choice, the default
 * button and a cancel, and cover how a chosen path is made relative to a folder.
 */
#include "objects/BrowseFilesDlg.h"
#include "objects/LumenColorDlg.h"
#include "objects/LumenFontDlg.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ChoiceOutcome;
using testsupport::RecordedPrompt;
using testsupport::ScriptedPrompts;

namespace {

// The weight is fixed, so the fonts made here differ only in height and face.
platform::LogFont Font(int height, const char* face) {
    platform::LogFont font;
    font.lfHeight = height;
    font.lfWeight = 400;
    font.SetFaceName(QString::fromUtf8(face));
    return font;
}

TEST(FontDialog, OkDefaultAndCancel) {
    ScriptedPrompts prompts;
    const platform::LogFont initial = Font(-12, "Arial");
    const platform::LogFont chosen = Font(-20, "Courier New");

    prompts.ExpectFont({ChoiceOutcome::Chosen, chosen});
    platform::LogFont font = initial;
    EXPECT_TRUE(RunFontDialog(&font));
    EXPECT_EQ(font, chosen);

    // The default button also returns true, so a caller tells it from a choice only by the empty
    // font it leaves behind.
    prompts.ExpectFont({ChoiceOutcome::Default, {}});
    font = initial;
    EXPECT_TRUE(RunFontDialog(&font));
    EXPECT_EQ(font, platform::LogFont()); // empty: the inherited font

    // The cancelled answer carries a font on purpose, to show that it does not reach the caller's
    // variable.
    prompts.ExpectFont({ChoiceOutcome::Cancelled, chosen});
    font = initial;
    EXPECT_FALSE(RunFontDialog(&font));
    EXPECT_EQ(font, initial);

    ASSERT_EQ(prompts.Prompts().size(), 3u);
    for (const RecordedPrompt& prompt : prompts.Prompts()) {
        EXPECT_EQ(prompt.kind, RecordedPrompt::Kind::Font);
        EXPECT_TRUE(prompt.offersDefault);
    }
}

TEST(ColorDialog, DefaultMeansNoColour) {
    ScriptedPrompts prompts;
    const platform::COLORREF red = platform::RGB(255, 0, 0);
    const platform::COLORREF blue = platform::RGB(0, 0, 255);

    prompts.ExpectColor({ChoiceOutcome::Chosen, blue});
    platform::COLORREF color = red;
    EXPECT_TRUE(RunColorDialog(&color));
    EXPECT_EQ(color, blue);

    prompts.ExpectColor({ChoiceOutcome::Default, 0});
    clsLumenColorDlg dialog(red);
    // The dialog class itself reports the default button as IDCANCEL, so a caller of DoModal must
    // also ask IsDefaultPressed. RunColorDialog, tested next, turns the same answer into true and
    // kColorNone.
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(dialog.IsDefaultPressed());

    prompts.ExpectColor({ChoiceOutcome::Default, 0});
    color = red;
    EXPECT_TRUE(RunColorDialog(&color));
    EXPECT_EQ(color, platform::kColorNone);

    // The answer carries blue, yet the caller's red must survive a cancel.
    prompts.ExpectColor({ChoiceOutcome::Cancelled, blue});
    color = red;
    EXPECT_FALSE(RunColorDialog(&color));
    EXPECT_EQ(color, red);
    EXPECT_TRUE(prompts.Prompts().back().offersDefault);
}

TEST(BrowseFilesDialog, RelativePathStopsAtSeparatorBoundaries) {
    // The folder may end in a separator or not, and a root folder works too. Backslashes are
    // accepted, and a relative result uses forward slashes, while a path outside the folder comes
    // back unchanged.
    const struct {
        const char* path;
        const char* folder;
        const char* result;
    } cases[] = {
        {"/work/a.png", "/work", "a.png"},
        {"/work/a.png", "/work/", "a.png"},
        {"/work/sub/a.png", "/work", "sub/a.png"},
        {"/work/sub/deep/a.png", "/work/", "sub/deep/a.png"},
        // A folder whose name merely starts like the current one is elsewhere.
        {"/workshop/a.png", "/work", "/workshop/a.png"},
        {"/other/a.png", "/work", "/other/a.png"},
        {"/a.png", "/", "a.png"},
        {"/work/sub/a.png", "/", "work/sub/a.png"},
        {"C:\\work\\sub\\a.png", "C:\\work", "sub/a.png"},
        {"C:\\workshop\\a.png", "C:\\work", "C:\\workshop\\a.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clsBrowseFilesDlg::MakeRelativePath(QString::fromUtf8(c.path),
                                                      QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.result))
            << c.path << " in " << c.folder;
    }
}

TEST(BrowseFilesDialog, StartsInTheCurrentFolderAndAnswersRelativeToIt) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The folder is read back instead of using dir.path(), because the system may spell it
    // differently, for example when a symbolic link leads to it.
    const QString current = QDir::currentPath();
    ScriptedPrompts prompts;

    clsBrowseFilesDlg dialog(QStringLiteral("png"), QString(), {QStringLiteral("Images (*.png)")});
    // The current folder belongs to the whole process, so it is also put back here for the tests
    // that follow.
    QDir::setCurrent(before); // the folder of construction counts
    // The file is never created; the answer is handled as text.
    prompts.ExpectPath(current + QStringLiteral("/sub/pic.png"));
    ASSERT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.GetRelativePath(), QStringLiteral("sub/pic.png"));
    EXPECT_EQ(dialog.GetPathName(), current + QStringLiteral("/sub/pic.png"));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, QStringLiteral("Browse Files"));
    // The prompt opens in the folder that was current at construction, although another one is
    // current by now.
    EXPECT_EQ(prompts.Prompts()[0].folder, current);

    prompts.ExpectPath(std::nullopt);
    clsBrowseFilesDlg cancelled(QString(), QString(), {});
    EXPECT_EQ(cancelled.DoModal(), platform::IDCANCEL);
    // In this dialog a plain cancel also counts as the default being pressed, so the flag does not
    // tell the two apart.
    EXPECT_TRUE(cancelled.IsDefaultPressed());
}

} // namespace
