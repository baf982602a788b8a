#include "ImageEditorPen.h"

#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintToolsBar.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

void DrawPenStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to) {
    DrawWithToolAndAccept(dialog, clsPaintToolsBar::kPen, from, to);
}

void DrawWithToolAndAccept(QDialog* dialog, unsigned tool, QPoint from, QPoint to) {
    auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
    ASSERT_NE(editor, nullptr) << "the Image Editor is open";
    clsPaintToolsBar& tools = editor->ToolsBar();
    const QRect button = tools.GetItemRect(tools.CommandToIndex(int(tool)));
    // The user clicks the button where the bar shows it.
    const bool shown = !button.isEmpty() && tools.Strip()->visibleRegion().contains(button);
    EXPECT_TRUE(shown) << "the Tools bar shows its button " << tool;
    if (!shown) {
        dialog->reject();
        return;
    }
    QTest::mouseClick(tools.Strip(), Qt::LeftButton, {}, button.center());
    bool enabled = false;
    bool checked = false;
    EXPECT_TRUE(tools.OnUpdateToolButton(tool, &enabled, &checked) && checked)
        << "the tool " << tool << " is the one in use";
    // The picture is drawn on the paint control's viewport, which takes the mouse.
    clsPaintCtrl& paint = editor->PaintCtrl();
    QWidget* picture = paint.viewport();
    const QPoint a = paint.ImageToClient(platform::Point(from.x(), from.y())).ToQPoint();
    const QPoint b = paint.ImageToClient(platform::Point(to.x(), to.y())).ToQPoint();
    QTest::mousePress(picture, Qt::LeftButton, {}, a);
    QTest::mouseMove(picture, (a + b) / 2);
    QTest::mouseMove(picture, b);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, b);
    auto* box = editor->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
