// What the random sessions found, each as the scenario that shows it.

#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/InPlaceEdit.h"
#include "objects/DrawingTools.h"
#include "objects/LumenObj.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QImage NavigatorPixels(clsBirdsEye* navigator) {
    QApplication::processEvents();
    return navigator->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(E2eTest, ANewTextShowsItsNameInTheFrameListAtOnce) {
    Start();
    if (!Main()->IsBirdsEyeBarVisible()) {
        Key(Qt::Key_F1, Qt::ShiftModifier);
    }
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible());
    ChooseTool(kToolText);
    Drag({ClientOf({120, 80}), ClientOf({160, 120}), ClientOf({250, 190})});
    ChooseTool(kToolSelect);
    const QImage shown = NavigatorPixels(Navigator());
    // Hidden and shown again, the Frame List draws the frame afresh.
    Key(Qt::Key_F1, Qt::ShiftModifier);
    Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(Main()->IsBirdsEyeBarVisible());
    EXPECT_TRUE(NavigatorPixels(Navigator()) == shown)
        << "the thumbnail shows the text as the frame holds it";
}

// A text grown past the page's bottom, grouped: a click beside the page that lands in its
// text edits it like a press into it on the page.
TEST_F(E2eTest, APressBesideThePageIntoTheTextOfTheSelectedGroupEditsIt) {
    Start();
    ChooseTool(kToolText);
    Drag({ClientOf({20, 200}), ClientOf({40, 215}), ClientOf({70, 230})});
    ChooseTool(kToolRectangle);
    Drag({ClientOf({200, 40}), ClientOf({230, 60}), ClientOf({260, 90})});
    ChooseTool(kToolSelect);
    clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
    ASSERT_EQ(objects.GetSize(), 2);
    clsLumenObj* text = objects[1];
    clsInPlaceEdit& editor = View()->GetInPlaceEdit();
    // Words on lines of their own grow the box downward past the page.
    Click(ClientOf({300, 20}));
    Click(ClientOf(text->GetBoundRect(false).CenterPoint()));
    Key(Qt::Key_A);
    ASSERT_TRUE(editor.IsEditing());
    QTest::keyClicks(editor.GetControl(), QStringLiteral(" bb cc dd ee ff gg hh"));
    QTest::keyClick(editor.GetControl(), Qt::Key_Return);
    ASSERT_FALSE(editor.IsEditing());
    const platform::Rect grown = text->GetBoundRect(false);
    ASSERT_GT(grown.bottom, 260);
    Click(ClientOf({230, 60}), Qt::ControlModifier);
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("gg"));
    ASSERT_GE(text->m_groupId, 0);
    ASSERT_EQ(View()->GetSelectionList().GetSize(), 2);
    QString words;
    ASSERT_TRUE(text->GetTextContent(&words));
    const int steps = View()->GetUndoDepth();

    const QPoint beside = ClientOf({(grown.left + grown.right) / 2, 250});
    ASSERT_TRUE(Viewport()->rect().contains(beside));
    Click(beside);
    ASSERT_TRUE(editor.IsEditing()) << "the press lands in the member's text";
    // Esc leaves it without a step; a click elsewhere ends it with one, the text unchanged.
    QTest::keyClick(editor.GetControl(), Qt::Key_Escape);
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(View()->GetUndoDepth(), steps);
    Click(beside);
    ASSERT_TRUE(editor.IsEditing());
    Click(ClientOf({300, 20}));
    EXPECT_FALSE(editor.IsEditing());
    EXPECT_EQ(View()->GetUndoDepth(), steps + 1);
    QString now;
    text->GetTextContent(&now);
    EXPECT_EQ(now, words);
}

} // namespace
