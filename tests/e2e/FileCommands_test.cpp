// The file commands and the Options dialog as a user reaches them: through the menus, with
// the dialogs answered by typing and clicking; closing and saving under a new name an
// animation the user is working on.

#include "E2eFixture.h"
#include "SavedAnimation.h"

#include "app/AnimProperties.h"
#include "app/MainFrame.h"
#include "app/OptionSheetDlg.h"
#include "app/OptionsGeneralDlg.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "app/PageView.h"
#include "controls/ControlId.h"
#include "objects/DrawingTools.h"
#include "platform/AppPaths.h"
#include "platform/CommandTable.h"
#include "support/OrdinaryUser.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

int ObjectCount(clsOrvex* document) {
    return document ? document->GetCurrentPage()->GetObjects().GetSize() : -1;
}

TEST_F(E2eTest, NewOpenTheRecentFileAndOptionsThroughTheMenus) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shapes.qlr"));
    testsupport::ScriptedPrompts prompts;
    Start();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({30, 30}), ClientOf({90, 70})});
    prompts.ExpectPath(path);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(path));

    // File > New, with the Animation Properties dialog asked for: the width is typed.
    app->Options().SkipStartDlg = 1;
    AnswerDialog([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "New Quillaret File");
        auto* width = qobject_cast<QSpinBox*>(FindControlById(dialog, clsAnimProperties::kWidth));
        ASSERT_NE(width, nullptr);
        QLineEdit* text = width->findChild<QLineEdit*>();
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("400"));
        ClickButton(dialog, QStringLiteral("&OK"));
    });
    ChooseMenuItem('f', QStringLiteral("n"));
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Document()->GetPathName().isEmpty());
    EXPECT_EQ(ObjectCount(Document()), 0);
    EXPECT_EQ(app->Options().PageSizeX, 400);

    // File > Open brings the saved animation back.
    prompts.ExpectPath(path);
    ChooseMenuItem('f', QStringLiteral("o"));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), path);
    EXPECT_EQ(ObjectCount(Document()), 1);

    // File > New, cancelled: no animation is left, and the menu says so.
    AnswerDialog([](QDialog* dialog) { ClickButton(dialog, QStringLiteral("&Cancel")); });
    ChooseMenuItem('f', QStringLiteral("n"));
    QApplication::processEvents();
    EXPECT_EQ(Document(), nullptr);
    EXPECT_EQ(size_t(Main()->menuBar()->actions().size()),
              platform::CommandTable::Menu(platform::CommandTable::kMainMenu).size())
        << "the menus without an animation";

    // The file is the first of the recent files.
    ChooseMenuItem('f', QStringLiteral("1"));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), path);

    // Tools > Options: the backup switch, set on the General page, is saved on OK.
    AnswerDialog([](QDialog* dialog) {
        auto* backup =
            qobject_cast<QCheckBox*>(FindControlById(dialog, clsOptionsGeneralDlg::kBackup));
        ASSERT_NE(backup, nullptr);
        QTest::mouseClick(backup, Qt::LeftButton, {}, QPoint(4, backup->height() / 2));
        ClickButton(dialog, QStringLiteral("&OK"));
    });
    ChooseMenuItem('t', QStringLiteral("p"));
    EXPECT_EQ(app->Options().Backup, 1);
    EXPECT_EQ(Stored("Backup").value_or(0).toInt(), 1);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace

// The sample animation the program ships never changes, also where its folder may be
// written: File > Save of it asks where to keep the animation, in the user's folder for
// documents, and the sample stays as shipped.
TEST_F(SavedAnimationTest, SavingTheShippedSampleAsksWhereToKeepTheAnimation) {
    QTemporaryDir installed;
    const QDir share(installed.path());
    ASSERT_TRUE(share.mkpath(QLatin1String(platform::kSamplesFolder)));
    const QString shipped = share.filePath(QLatin1String(platform::kSampleAnimation));
    ASSERT_TRUE(
        QFile::copy(platform::DataFolder() + QLatin1String(platform::kSampleAnimation), shipped));
    ASSERT_TRUE(QFile::setPermissions(shipped, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray shippedBytes = FileBytes(shipped);
    const QString mine = dir.filePath(QStringLiteral("Mine"));
    ASSERT_TRUE(QDir().mkpath(mine));
    Store("OptionsDefaultDirType", 1);
    Store("OptionsBookFileDir", mine);
    programFolder = installed.path() + u'/';
    Start({shipped});
    ASSERT_EQ(Document()->GetPathName(), shipped);
    Counts expected = ObjectCounts(Document());
    DrawShape(kToolEllipse, platform::Rect(30, 150, 90, 200));
    ++expected[0];

    const QString target = mine + QStringLiteral("/Sample.qlr");
    prompts.ExpectPath(target);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(prompts.AllAnswered());
    const testsupport::RecordedPrompt& asked = prompts.Prompts().back();
    EXPECT_EQ(asked.kind, testsupport::RecordedPrompt::Kind::SaveFile);
    EXPECT_EQ(QDir(asked.folder).absolutePath(), QDir(mine).absolutePath());
    EXPECT_EQ(asked.fileName, QStringLiteral("Sample.qlr"));
    EXPECT_EQ(FileBytes(shipped), shippedBytes);
    EXPECT_EQ(Document()->GetPathName(), target);
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_EQ(CountsInFile(target), expected);
}

namespace {

using platform::Rect;

// The frame window's title for an animation file: its name, then its folder in brackets.
QString TitleOf(const QString& path) {
    const qsizetype name = path.lastIndexOf(QLatin1Char('/')) + 1;
    return QStringLiteral("%1 (%2)").arg(path.mid(name), path.left(name));
}

// Closing an animation with a change it has not saved asks about it by the file's name:
// Cancel keeps working on it as it stands, No closes it and leaves the file as it was, Yes
// writes the change first.
TEST_F(SavedAnimationTest, CloseAsksToSaveAChangeAndDoesWhatTheAnswerSays) {
    const QString path = dir.filePath(QStringLiteral("A.qlr"));
    OpenAtWork(path);
    const QByteArray saved = FileBytes(path);
    const Counts changed{2, 2, 3};
    struct Case {
        const char* name;
        int answer;
        bool closes;
        bool writes;
    };
    const Case cases[] = {
        {"Cancel", platform::IDCANCEL, false, false},
        {"No", platform::IDNO, true, false},
        {"Yes", platform::IDYES, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Document() == nullptr) {
            OpenWithMenu(path);
            ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
        }
        // A rectangle drawn on the second frame.
        Key(Qt::Key_F7);
        Key(Qt::Key_F9);
        DrawShape(kToolRectangle, Rect(200, 150, 260, 200));
        ASSERT_EQ(ObjectCounts(Document()), changed);
        ASSERT_TRUE(Document()->IsModified());
        const int zoom = View()->GetZoom();
        const size_t asked = prompts.Prompts().size();
        prompts.ExpectMessageBox(c.answer);
        ChooseMenuItem('f', QStringLiteral("c"));
        Settle();
        ASSERT_EQ(prompts.Prompts().size(), asked + 1);
        EXPECT_EQ(prompts.Prompts().back().text, QStringLiteral("Save changes to A.qlr?"));
        EXPECT_EQ(FileBytes(path) == saved, !c.writes);
        if (!c.closes) {
            // Still open as it was, the change and its undo step kept.
            ASSERT_NE(Document(), nullptr);
            EXPECT_EQ(Document()->GetPathName(), path);
            EXPECT_TRUE(Document()->IsModified());
            EXPECT_EQ(ObjectCounts(Document()), changed);
            EXPECT_EQ(Document()->GetCurrentIndex(), 1);
            EXPECT_EQ(View()->GetZoom(), zoom);
            Key(Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(ObjectCounts(Document()), kAnimation);
            continue;
        }
        EXPECT_EQ(Document(), nullptr);
        OpenWithMenu(path);
        ASSERT_NE(Document(), nullptr);
        EXPECT_EQ(ObjectCounts(Document()), c.writes ? changed : kAnimation);
        EXPECT_FALSE(Document()->IsModified());
    }
    EXPECT_TRUE(prompts.AllAnswered());
}

// Yes for an animation that has no file yet asks for its name; cancelling that dialog
// keeps the animation open with its change, and a name then writes it.
TEST_F(SavedAnimationTest, CloseOfAnAnimationWithoutAFileAsksForItsName) {
    const QString path = dir.filePath(QStringLiteral("Untitled.qlr"));
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    DrawShape(kToolRectangle, Rect(20, 20, 80, 60));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    DrawShape(kToolEllipse, Rect(40, 100, 110, 160));
    ASSERT_EQ(ObjectCounts(Document()), (Counts{1, 1}));

    prompts.ExpectMessageBox(platform::IDYES);
    prompts.ExpectPath(std::nullopt);
    ChooseMenuItem('f', QStringLiteral("c"));
    Settle();
    ASSERT_NE(Document(), nullptr) << "the name was not given: nothing is lost";
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(ObjectCounts(Document()), (Counts{1, 1}));
    EXPECT_FALSE(QFile::exists(path));

    prompts.ExpectMessageBox(platform::IDYES);
    prompts.ExpectPath(path);
    ChooseMenuItem('f', QStringLiteral("c"));
    Settle();
    EXPECT_EQ(Document(), nullptr);
    OpenWithMenu(path);
    EXPECT_EQ(ObjectCounts(Document()), (Counts{1, 1}));
    EXPECT_TRUE(prompts.AllAnswered());
}

// Save As writes the animation under the new name, which the window's title and the recent
// files follow; the file it came from stays as it was, and the new file opens whole.
TEST_F(SavedAnimationTest, SaveAsWritesTheAnimationUnderTheNewName) {
    const QString a = dir.filePath(QStringLiteral("A.qlr"));
    const QString b = dir.filePath(QStringLiteral("B.qlr"));
    OpenAtWork(a);
    EXPECT_EQ(Main()->GetActiveChildFrame()->windowTitle(), TitleOf(a));
    const QByteArray saved = FileBytes(a);
    Key(Qt::Key_F10); // Last Frame
    DrawShape(kToolEllipse, Rect(30, 150, 90, 200));
    const Counts changed{2, 1, 4};
    ASSERT_EQ(ObjectCounts(Document()), changed);
    const int zoom = View()->GetZoom();

    prompts.ExpectPath(b);
    ChooseMenuItemWithArrows('f', QStringLiteral("Save as Quillaret"));
    ASSERT_TRUE(prompts.AllAnswered());
    ASSERT_TRUE(QFile::exists(b));
    EXPECT_EQ(FileBytes(a), saved) << "the file it was opened from";
    EXPECT_EQ(Document()->GetPathName(), b);
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_EQ(Main()->GetActiveChildFrame()->windowTitle(), TitleOf(b));
    // The user goes on where they were.
    EXPECT_EQ(Document()->GetCurrentIndex(), 2);
    EXPECT_EQ(View()->GetZoom(), zoom);
    EXPECT_EQ(ObjectCounts(Document()), changed);
    // The File menu lists the new name first among the recent files, the old one second.
    QMenu* file = MenuOfKey('f');
    file->popup(Main()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    QStringList recent;
    for (QAction* item : file->actions()) {
        if (item->text().startsWith(QLatin1Char('&')) && item->text().at(1).isDigit()) {
            recent.push_back(item->text());
        }
    }
    file->close();
    ASSERT_GE(recent.size(), 2);
    EXPECT_TRUE(recent[0].startsWith(QStringLiteral("&1 ")) &&
                recent[0].endsWith(QStringLiteral("B.qlr")))
        << recent[0].toStdString();
    EXPECT_TRUE(recent[1].startsWith(QStringLiteral("&2 ")) &&
                recent[1].endsWith(QStringLiteral("A.qlr")))
        << recent[1].toStdString();

    // Closed and opened again from the recent files, every frame is back and saving it
    // again writes the same bytes.
    const QByteArray written = FileBytes(b);
    ChooseMenuItem('f', QStringLiteral("c"));
    Settle();
    ASSERT_EQ(Document(), nullptr);
    ChooseMenuItem('f', QStringLiteral("1"));
    Settle();
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPathName(), b);
    EXPECT_EQ(ObjectCounts(Document()), changed);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(FileBytes(b), written);
    EXPECT_EQ(FileBytes(a), saved);
    EXPECT_TRUE(prompts.AllAnswered());
}

// A save stopped by the file-size limit of the user's session, in the animation's own
// records or in the bytes of a picture on a frame: the program goes on with the animation,
// says why the save failed in the system's words, not as a damaged file, and the file keeps
// what it held.
TEST_F(SavedAnimationTest, ASaveOverTheFileSizeLimitFailsWithAMessage) {
    const QString path = dir.filePath(QStringLiteral("A.qlr"));
    // The signal such a write raises ends a program by default.
    std::signal(SIGXFSZ, SIG_DFL);
    OpenAtWork(path);
    const QByteArray saved = FileBytes(path);
    DrawShape(kToolEllipse, Rect(30, 150, 90, 200));
    // A picture of 200 x 200 pixels, 120,000 bytes as the file holds it.
    const QString picture = testsupport::WriteOneColourPng(
        dir.filePath(QStringLiteral("Field.png")), 200, 200, qRgb(40, 160, 60));
    prompts.ExpectPath(picture);
    InsertWithImageTool();
    ASSERT_TRUE(prompts.AllAnswered());
    ASSERT_TRUE(Document()->IsModified());
    const struct {
        const char* where;
        rlim_t room;
    } cases[] = {
        {"in the animation's first records", 64},
        {"in the picture's bytes", rlim_t(saved.size()) + 8192},
    };
    for (const auto& given : cases) {
        SCOPED_TRACE(given.where);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = given.room;
        setrlimit(RLIMIT_FSIZE, &limit);
        prompts.ExpectMessageBox(platform::IDOK);
        Key(Qt::Key_S, Qt::ControlModifier);
        setrlimit(RLIMIT_FSIZE, &old);
        ASSERT_TRUE(prompts.AllAnswered());
        const QString said = prompts.Prompts().back().text;
        EXPECT_TRUE(said.contains(QStringLiteral("File too large"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("damaged"))) << said.toStdString();
        EXPECT_EQ(FileBytes(path), saved);
        EXPECT_TRUE(Document()->IsModified());
        EXPECT_EQ(ObjectCounts(Document()), (Counts{4, 1, 3}));
    }
}

// A file whose header holds absurd values is refused with a message that names what is
// wrong; the animation being worked on stays.
TEST_F(SavedAnimationTest, AFileWithAbsurdHeaderValuesIsRefusedNamingThem) {
    const QString path = dir.filePath(QStringLiteral("A.qlr"));
    Start();
    ASSERT_NO_FATAL_FAILURE(MakeAnimation(path));
    const QByteArray good = FileBytes(path);
    // The header: the tag and the maker's address (short strings: a length byte and the
    // characters), a reserved word, three animation settings, the width and the height.
    const int addressAt = 1 + uint8_t(good[0]);
    const int widthAt = addressAt + 1 + uint8_t(good[addressAt]) + 4 + 3 * 4;
    const QByteArray absurd("\xFF\xFF\xFF\x7F", 4);
    QByteArray longTag = QByteArray("\xFF\xFF\xFF", 3) + absurd + good.mid(1);
    QByteArray wide = good;
    wide.replace(widthAt, 4, absurd);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* named;
    } cases[] = {{"a tag 2147483647 characters long", longTag,
                  "The file ends before all that it holds could be read"},
                 {"a width of 2147483647", wide, "the animation's size, 2147483647 x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bad = dir.filePath(QStringLiteral("bad.qlr"));
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        prompts.ExpectPath(bad);
        prompts.ExpectMessageBox(platform::IDOK);
        ChooseMenuItem('f', QStringLiteral("o"));
        Settle();
        ASSERT_TRUE(prompts.AllAnswered());
        const QString said = prompts.Prompts().back().text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("The file cannot be opened.")));
        EXPECT_TRUE(said.contains(QString::fromLatin1(c.named))) << said.toStdString();
        EXPECT_EQ(Document()->GetPathName(), path);
        EXPECT_EQ(ObjectCounts(Document()), kAnimation);
    }
}

// Save As of an animation opened from a file: the dialog offers the file's own name in
// the first of the folders the user may write to: the file's own, the folder the options
// name for animations, the home folder. Saved with the name offered, the file is there.
struct SaveAsCase {
    bool ownFolderWritable;
    bool fixedFolder; // the options name a fixed folder, not the one used last
    const char* offered;
};

class SaveAsOfferTest : public SavedAnimationTest,
                        public ::testing::WithParamInterface<SaveAsCase> {};

TEST_P(SaveAsOfferTest, SaveAsOffersTheFileNameInAFolderTheUserMayWrite) {
    const SaveAsCase& given = GetParam();
    const QString own = dir.filePath(QStringLiteral("Samples400"));
    const QString mine = dir.filePath(QStringLiteral("Mine"));
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_TRUE(QDir().mkpath(mine));
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(mine, everyone));
    // Every user may go through the folder that holds them.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ExeOther));
    const QString path = own + QStringLiteral("/Sample.qlr");
    Start();
    ASSERT_NO_FATAL_FAILURE(MakeAnimation(path));
    Quit();
    if (given.ownFolderWritable) {
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadOther | QFile::WriteOther));
    }
    // Another user's folder, as the program's own data is.
    ASSERT_TRUE(QFile::setPermissions(
        own, given.ownFolderWritable ? everyone
                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther));
    Store("OptionsDefaultDirType", given.fixedFolder ? 1 : 0);
    Store("OptionsBookFileDir", mine);
    Start({path});
    ASSERT_EQ(Document()->GetPathName(), path);

    const QString offered = QString::fromLatin1(given.offered);
    const QString folder = offered == QStringLiteral("own")    ? own
                           : offered == QStringLiteral("mine") ? mine
                                                               : QDir::homePath();
    const QString target = folder + QStringLiteral("/Sample.qlr");
    const bool mayWrite = folder != QDir::homePath();
    {
        testsupport::OrdinaryUser user;
        prompts.ExpectPath(mayWrite ? std::optional<QString>(target) : std::nullopt);
        ChooseMenuItemWithArrows('f', QStringLiteral("Save as Quillaret"));
    }
    ASSERT_TRUE(prompts.AllAnswered());
    const testsupport::RecordedPrompt& asked = prompts.Prompts().back();
    EXPECT_EQ(asked.kind, testsupport::RecordedPrompt::Kind::SaveFile);
    EXPECT_EQ(QDir(asked.folder).absolutePath(), QDir(folder).absolutePath());
    EXPECT_EQ(asked.fileName, QStringLiteral("Sample.qlr"));
    if (mayWrite) {
        EXPECT_EQ(Document()->GetPathName(), target);
        EXPECT_FALSE(Document()->IsModified());
        EXPECT_EQ(CountsInFile(target), kAnimation);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, SaveAsOfferTest,
                         ::testing::Values(SaveAsCase{true, true, "own"},
                                           SaveAsCase{false, true, "mine"},
                                           SaveAsCase{false, false, "home"}));

} // namespace
