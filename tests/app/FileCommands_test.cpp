// File New with and without the Animation Properties dialog, File Open with its checks and
// folders, and the recent-file list.

#include "AppCommandsFixture.h"

#include "app/AnimProperties.h"
#include "app/OrvexApp.h"
#include "controls/ControlId.h"
#include "platform/RecentFileList.h"
#include "platform/Settings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>

using platform::RecentFileList;
using testsupport::RecordedPrompt;

namespace {

// Clicks the first button whose text is exactly the one given, the ampersand of its shortcut
// included: "&OK" and not "OK". The click runs the button's handler before this returns.
void PressButton(QDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    // Recorded without stopping the test; the dialog has not been answered at this point.
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Null when the id is unknown or is not a spin box. Callers use the result unchecked.
QSpinBox* Spin(QDialog& dialog, int id) {
    return qobject_cast<QSpinBox*>(FindControlById(&dialog, id));
}

TEST_F(AppCommandsTest, FileNewWithoutTheDialogMakesOneFrameWithTheOptionsAndReplacesTheOpenOne) {
    Start();
    ASSERT_EQ(Document(), nullptr);
    EXPECT_FALSE(Query(cmd::kOptions).enabled) << "no animation open";
    // Set in memory only. File New must neither replace it with the default width nor ask for
    // another, which the checks below show.
    app->Options().PageSizeX = 200;
    ASSERT_TRUE(Route(cmd::kFileNew));
    clsOrvex* first = Document();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFrameCount(), 1);
    EXPECT_FALSE(first->IsModified());
    EXPECT_EQ(app->Options().PageSizeX, 200);

    ASSERT_TRUE(Route(cmd::kFileNew));
    ASSERT_NE(Document(), nullptr);
    // The first animation is closed by now, so its pointer serves only as an address to compare
    // and must not be followed.
    EXPECT_NE(Document(), first);
    QApplication::processEvents();
    // Processing events does not reliably carry out deferred deletions, so they are sent
    // explicitly. Otherwise a closed window still waiting for deletion could be counted below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Main()->findChildren<QMdiSubWindow*>().size(), 1) << "one animation at a time";
    EXPECT_TRUE(prompts.Prompts().empty());

    // While the preview plays, neither New nor Open is offered.
    Document()->AddFrame(true, false);
    // Checked before the preview starts, so that the refusals below can only come from the
    // preview. The second toggle ends it and the commands are back.
    EXPECT_TRUE(Query(cmd::kFileNew).enabled);
    Main()->OnPreviewToggle();
    EXPECT_FALSE(Query(cmd::kFileNew).enabled);
    EXPECT_FALSE(Query(cmd::kFileOpen).enabled);
    EXPECT_FALSE(Query(cmd::kOptions).enabled);
    Main()->OnPreviewToggle();
    EXPECT_TRUE(Query(cmd::kFileOpen).enabled);
}

TEST_F(AppCommandsTest, FileNewWithTheDialogTakesItsValuesAndItsCancelLeavesNoAnimation) {
    Start();
    // With 1, File New asks for the page size and display time first.
    app->Options().SkipStartDlg = 1;
    AnswerDialog<clsAnimProperties>([](clsAnimProperties& dialog) {
        EXPECT_TRUE(dialog.IsNewFileMode());
        EXPECT_EQ(dialog.windowTitle(), "New Quillaret File");
        Spin(dialog, clsAnimProperties::kWidth)->setValue(400);
        Spin(dialog, clsAnimProperties::kHeight)->setValue(300);
        Spin(dialog, clsAnimProperties::kDisplayTime)->setValue(50);
        PressButton(dialog, "&OK");
    });
    ASSERT_TRUE(Route(cmd::kFileNew));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(app->Options().PageSize(), platform::Size(400, 300));
    EXPECT_EQ(app->Options().DisplayTimes, 50);
    EXPECT_FALSE(Document()->IsModified());
    // Not saved yet: the options are saved at exit or with the next save of them.
    EXPECT_FALSE(Stored("PageSizeX").has_value());

    // The open animation is closed first; Cancel then makes none.
    AnswerDialog<clsAnimProperties>([](clsAnimProperties& dialog) {
        // Changed before Cancel on purpose: the width must still be 400 afterwards, which shows
        // that the value was dropped.
        Spin(dialog, clsAnimProperties::kWidth)->setValue(500);
        PressButton(dialog, "&Cancel");
    });
    ASSERT_TRUE(Route(cmd::kFileNew));
    EXPECT_EQ(Document(), nullptr);
    EXPECT_EQ(app->Options().PageSizeX, 400);
}

// What the Open dialog's answer leads to: the path opened as chosen, or the reason why not.
TEST_F(AppCommandsTest, FileOpenChecksTheExtensionAndTheFileAndKeepsThePathsCase) {
    // The extension is in capitals, so opening it shows that the check ignores case, and the path
    // read back at the end shows that the name is not altered.
    const QString mixed = WriteAnimation(QStringLiteral("Mixed.QLR"));
    const QString missing = Folder() + QStringLiteral("gone.qlr");
    const QString wrongExtension = QStringLiteral("Please select a Quillaret file with file "
                                                  "extension \"qlr\".");
    Start();
    const struct {
        QString chosen;
        QString message; // empty: none
        bool opens;
    } cases[] = {
        {Folder() + QStringLiteral("Demo.bak"), wrongExtension, false},
        {Folder() + QStringLiteral("Demoqlr"), wrongExtension, false}, // the dot counts
        {missing, QStringLiteral("File doesn't exist.\n\n") + missing, false},
        {mixed, QString(), true},
    };
    // The refused choices come first. No animation is open until the last case, so a null document
    // after each refusal means that nothing was opened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        prompts.ExpectPath(c.chosen);
        if (!c.message.isEmpty()) {
            prompts.ExpectMessageBox(platform::IDOK);
        }
        // The prompts of all cases pile up in one list, so each case counts from where the last
        // one ended. The missing file starts at 4 and ends at 6, a file dialog and a message; the
        // good file adds just one.
        const size_t before = prompts.Prompts().size();
        ASSERT_TRUE(Route(cmd::kFileOpen));
        const auto& shown = prompts.Prompts();
        ASSERT_EQ(shown.size(), before + (c.message.isEmpty() ? 1 : 2));
        EXPECT_EQ(shown[before].kind, RecordedPrompt::Kind::OpenFile);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(shown.back().text, c.message);
        }
        EXPECT_EQ(Document() != nullptr, c.opens);
    }
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), mixed);
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST_F(AppCommandsTest, FileOpenStartsInTheLastUsedOrTheFixedFolderAndMovesThem) {
    const QString path = WriteAnimation(QStringLiteral("walk.qlr"));
    Start();
    OrvexOptions& o = app->Options();
    // Folders are kept with their closing slash, and the checks below compare them in that form.
    o.OptionsLastUsedDir = QStringLiteral("/last/");
    o.OptionsBookFileDir = QStringLiteral("/books/");

    // Last-used mode: a missing file still moves the last-used folder, not the fixed one.
    prompts.ExpectPath(QStringLiteral("/elsewhere/none.qlr"));
    prompts.ExpectMessageBox(platform::IDOK);
    Route(cmd::kFileOpen);
    // The prompts are numbered across the whole test: 0 is this file dialog, 1 the message about
    // the missing file, 2 and 3 the next two file dialogs.
    EXPECT_EQ(prompts.Prompts()[0].folder, "/last/");
    EXPECT_EQ(o.OptionsLastUsedDir, "/elsewhere/");
    EXPECT_EQ(o.OptionsBookFileDir, "/books/");
    // An opened file moves both.
    prompts.ExpectPath(path);
    Route(cmd::kFileOpen);
    EXPECT_EQ(prompts.Prompts()[2].folder, "/elsewhere/");
    // Folder() ends in a slash as well, so it can be compared directly.
    EXPECT_EQ(o.OptionsLastUsedDir, Folder());
    EXPECT_EQ(o.OptionsBookFileDir, Folder());

    // Fixed-folder mode: the dialog starts in the document folder and nothing moves.
    o.OptionsDefaultDirType = 1;
    o.OptionsBookFileDir = QStringLiteral("/books/");
    prompts.ExpectPath(path);
    Route(cmd::kFileOpen);
    EXPECT_EQ(prompts.Prompts()[3].folder, "/books/");
    EXPECT_EQ(o.OptionsLastUsedDir, Folder());
    EXPECT_EQ(o.OptionsBookFileDir, "/books/");
    // A cancelled dialog changes nothing.
    prompts.ExpectPath(std::nullopt);
    Route(cmd::kFileOpen);
    EXPECT_EQ(o.OptionsBookFileDir, "/books/");
    // The animation opened before is still there: cancelling the file dialog does not close it.
    EXPECT_NE(Document(), nullptr);
}

TEST_F(AppCommandsTest, OpenedFilesEnterTheRecentListWhichReopensThemAndDropsMissingOnes) {
    QStringList paths;
    for (const char* name : {"a.qlr", "b.qlr", "c.qlr"}) {
        paths << WriteAnimation(QString::fromLatin1(name));
    }
    Start();
    // Opened in the order a, b, c; the newest goes to the front, so the list reads c, b, a.
    for (const QString& path : paths) {
        ASSERT_TRUE(app->OpenAnimationFile(path));
    }
    RecentFileList& recent = app->RecentFiles();
    EXPECT_EQ(recent.Paths(), QStringList({paths[2], paths[1], paths[0]}));
    const platform::CommandUpdate first = Query(RecentFileList::kFirstCommand);
    EXPECT_TRUE(first.enabled);
    EXPECT_EQ(first.text.value_or(QString()), "&1 " + paths[2]);
    // Three files fill the commands at offsets 0 to 2, so the one at offset 3 has no entry behind
    // it.
    EXPECT_FALSE(Query(RecentFileList::kFirstCommand + 3).enabled);

    // Reopening an entry moves it up.
    ASSERT_TRUE(Route(RecentFileList::kFirstCommand + 2));
    // Offset 2 was a, the oldest. It moves to the front and the other two keep their order: a, c,
    // b.
    EXPECT_EQ(Document()->GetPathName(), paths[0]);
    EXPECT_EQ(recent.Paths(), QStringList({paths[0], paths[2], paths[1]}));

    // An entry whose file has gone is reported and leaves the list; the open animation was
    // closed first.
    ASSERT_TRUE(QFile::remove(paths[1]));
    prompts.ExpectMessageBox(platform::IDOK);
    // After that move offset 2 stands for b, the file just removed.
    ASSERT_TRUE(Route(RecentFileList::kFirstCommand + 2));
    EXPECT_EQ(prompts.Prompts().back().text, "File doesn't exist.\n\n" + paths[1]);
    EXPECT_EQ(recent.Paths(), QStringList({paths[0], paths[2]}));
    EXPECT_EQ(Document(), nullptr);

    // Kept for the next run.
    app.reset();
    // Read once the application object is gone, so the list must have been written to the store by
    // then. File1 is the front entry.
    EXPECT_EQ(StoredRecentFile("File1"), paths[0]);
    Start();
    EXPECT_EQ(app->RecentFiles().Paths(), QStringList({paths[0], paths[2]}));
    // The size is the number of places in the list and not of the files in it, which is two here.
    EXPECT_EQ(app->RecentFiles().GetSize(), 8);
}

} // namespace
