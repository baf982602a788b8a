#include "ImageEditorPen.h"

#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintToolsBar.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

void DrawPenStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to) {
    auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
    ASSERT_NE(editor, nullptr) << "the Image Editor is open";
    clsPaintToolsBar& tools = editor->ToolsBar();
    const QRect pen = tools.GetItemRect(tools.CommandToIndex(clsPaintToolsBar::kPen));
    QTest::mouseClick(tools.Strip(), Qt::LeftButton, {}, pen.center());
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
