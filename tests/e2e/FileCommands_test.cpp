// The file commands and the Options dialog as a user reaches them: through the menus, with
// the dialogs answered by typing and clicking.

#include "E2eFixture.h"

#include "app/AnimProperties.h"
#include "app/MainFrame.h"
#include "app/OptionSheetDlg.h"
#include "app/OptionsGeneralDlg.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "controls/ControlId.h"
#include "objects/DrawingTools.h"
#include "platform/CommandTable.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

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
