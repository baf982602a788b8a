/*
 * Plays a pen stroke through mouse events on the editor's own widgets, in the order a user would:
 * Pen button, drag over the picture, OK. A failed assertion returns from the function at once,
 * leaving the dialog open.
 */
#include "ImageEditorStroke.h"

#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintToolsBar.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

void DrawStrokeAndAccept(QDialog* dialog, QPoint from, QPoint to) {
    auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
    ASSERT_NE(editor, nullptr) << "the Image Editor is open";
    clsPaintToolsBar& tools = editor->ToolsBar();
    const QRect pen = tools.GetItemRect(tools.CommandToIndex(clsPaintToolsBar::kPen));
    QTest::mouseClick(tools.Strip(), Qt::LeftButton, {}, pen.center());
    clsPaintCtrl& paint = editor->PaintCtrl();
    // The points come in picture coordinates, but the mouse events need positions in the paint
    // widget.
    const QPoint a = paint.ImageToClient(platform::Point(from.x(), from.y())).ToQPoint();
    const QPoint b = paint.ImageToClient(platform::Point(to.x(), to.y())).ToQPoint();
    QTest::mousePress(&paint, Qt::LeftButton, {}, a);
    // The drag passes through the midpoint, so the stroke gets two moves.
    QTest::mouseMove(&paint, (a + b) / 2);
    QTest::mouseMove(&paint, b);
    QTest::mouseRelease(&paint, Qt::LeftButton, {}, b);
    auto* box = editor->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}
