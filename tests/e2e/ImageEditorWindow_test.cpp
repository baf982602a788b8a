// The Image Editor's window as it opens on a double-clicked picture: every place of its
// Tools bar is shown and takes the click, and the effect buttons show their whole captions,
// at the system font and at a larger one. ctest also runs these tests on a 1280 x 800
// screen at 100 % and at 200 %.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/PageView.h"
#include "controls/HoverButton.h"
#include "objects/BitmapObj.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintToolsBar.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The widget a click at the centre of the bar's place reaches: the bar's own buttons are
// drawn on its strip, the drop-downs and the colour picker are controls of their own.
QWidget* ExpectedUnder(clsPaintToolsBar& bar, int id) {
    QWidget* control = bar.FindControl(id);
    return control != nullptr ? control : bar.Strip();
}

void ExpectWholeToolsBar(clsPaintBitmapEditDlg* editor) {
    clsPaintToolsBar& bar = editor->ToolsBar();
    const QRect screen = editor->screen()->availableGeometry();
    int places = 0;
    for (int place = 0; place < bar.GetButtonCount(); ++place) {
        const int id = bar.GetButton(place).idCommand;
        if (id == 0) {
            continue; // a separator
        }
        ++places;
        SCOPED_TRACE(clsPaintToolsBar::ToolTipText(unsigned(id)).toStdString());
        const QRect rect = bar.GetItemRect(place);
        ASSERT_FALSE(rect.isEmpty());
        const QPoint centre = bar.Strip()->mapTo(editor, rect.center());
        EXPECT_EQ(editor->childAt(centre), ExpectedUnder(bar, id));
        EXPECT_TRUE(screen.contains(editor->mapToGlobal(centre)))
            << "off the screen " << screen.width() << "x" << screen.height();
    }
    EXPECT_EQ(places, 23);
    // A click on the last tool button of the bar chooses its tool.
    const QRect filledEllipse =
        bar.GetItemRect(bar.CommandToIndex(int(clsPaintToolsBar::kFilledEllipse)));
    QTest::mouseClick(bar.Strip(), Qt::LeftButton, {}, filledEllipse.center());
    EXPECT_EQ(editor->PaintCtrl().GetTool(), kToolFilledEllipse);
}

void ExpectWholeCaptions(clsPaintBitmapEditDlg* editor) {
    const QList<clsHoverButton*> buttons = editor->findChildren<clsHoverButton*>();
    ASSERT_EQ(buttons.size(), 4);
    for (clsHoverButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        const int advance = QFontMetrics(editor->font()).horizontalAdvance(button->text());
        // The picture holds the text, and the layout gives the button the whole picture.
        EXPECT_GT(button->sizeHint().width(), advance);
        EXPECT_GE(button->width(), button->sizeHint().width());
        EXPECT_GE(button->height(), button->sizeHint().height());
        EXPECT_TRUE(editor->rect().contains(button->geometry()));
    }
}

TEST_F(E2eTest, TheImageEditorShowsItsWholeToolsBarAndWholeCaptions) {
    QTemporaryDir folder;
    const QString path = testsupport::WriteOneColourPng(folder.filePath(QStringLiteral("Sky.png")),
                                                        40, 30, qRgb(100, 150, 250));
    testsupport::ScriptedPrompts prompts;
    // A double click on a picture opens the Image Editor.
    Store("IsDoubleClickingEdit", 1);
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    prompts.ExpectPath(path);
    InsertWithImageTool();
    ChooseTool(cmd::kToolSelect);

    const QFont systemFont = QApplication::font();
    QFont larger = systemFont;
    larger.setPointSize(11);
    for (const QFont& font : {systemFont, larger}) {
        SCOPED_TRACE(font.pointSize());
        QApplication::setFont(font);
        bool opened = false;
        AnswerDialog([&opened](QDialog* dialog) {
            auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
            ASSERT_NE(editor, nullptr);
            opened = true;
            QApplication::processEvents();
            ExpectWholeToolsBar(editor);
            ExpectWholeCaptions(editor);
            dialog->reject();
        });
        DoubleClick(ClientOf({60, 40}));
        EXPECT_TRUE(opened) << "a double click on the picture opens the Image Editor";
        Main()->activateWindow();
    }
    QApplication::setFont(systemFont);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
