/*
 * Plays a user's mouse in the open Image Editor: a button on the tools strip is clicked, a drag is
 * sent to the paint control's viewport, and OK is pressed. Callers give picture points, which the
 * paint control turns into viewport positions before the press. A button that is not shown fails
 * the test and rejects the dialog, so the edit is not accepted half done.
 */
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

namespace {

// The user clicks the command's button where the Tools bar shows it; false when it is not
// shown.
bool ClickToolsButton(clsPaintToolsBar& tools, unsigned command) {
    const QRect button = tools.GetItemRect(tools.CommandToIndex(int(command)));
    const bool shown = !button.isEmpty() && tools.Strip()->visibleRegion().contains(button);
    // EXPECT records the failure and carries on, as ASSERT cannot be used in a function that
    // returns a value; the caller gets false and backs out.
    EXPECT_TRUE(shown) << "the Tools bar shows its button " << command;
    if (shown) {
        QTest::mouseClick(tools.Strip(), Qt::LeftButton, {}, button.center());
    }
    return shown;
}

} // namespace

void DrawWithToolAndAccept(QDialog* dialog, unsigned tool, QPoint from, QPoint to,
                           const std::vector<unsigned>& then, bool* drawn) {
    auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
    ASSERT_NE(editor, nullptr) << "the Image Editor is open";
    clsPaintToolsBar& tools = editor->ToolsBar();
    if (!ClickToolsButton(tools, tool)) {
        dialog->reject();
        return;
    }
    bool enabled = false;
    bool checked = false;
    EXPECT_TRUE(tools.OnUpdateToolButton(tool, &enabled, &checked) && checked)
        << "the tool " << tool << " is the one in use";
    // The picture is drawn on the paint control's viewport, which takes the mouse.
    clsPaintCtrl& paint = editor->PaintCtrl();
    QWidget* picture = paint.viewport();
    const QPoint a = paint.ImageToClient(platform::Point(from.x(), from.y())).ToQPoint();
    const QPoint b = paint.ImageToClient(platform::Point(to.x(), to.y())).ToQPoint();
    const QImage before = paint.GetImage().ToImage();
    QTest::mousePress(picture, Qt::LeftButton, {}, a);
    // The stop halfway makes the drag two moves: from (10, 10) to (30, 20) it passes (20, 15).
    QTest::mouseMove(picture, (a + b) / 2);
    QTest::mouseMove(picture, b);
    QTest::mouseRelease(picture, Qt::LeftButton, {}, b);
    // Compared before the further commands run, so an Undo among them does not hide that the tool
    // drew. An early return leaves *drawn as the caller set it.
    if (drawn != nullptr) {
        *drawn = paint.GetImage().ToImage() != before;
    }
    for (unsigned command : then) {
        if (!ClickToolsButton(tools, command)) {
            dialog->reject();
            return;
        }
    }
    auto* box = editor->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

QImage DrawPenThroughAndAccept(QDialog* dialog, const std::vector<QPoint>& points,
                               const std::function<void()>& beforeEachMove) {
    auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
    auto* box = dialog->findChild<QDialogButtonBox*>();
    // The order matters: the editor is known to exist before its Tools bar is used, and an empty
    // list never reaches front() below.
    if (editor == nullptr || box == nullptr || points.empty() ||
        !ClickToolsButton(editor->ToolsBar(), clsPaintToolsBar::kPen)) {
        ADD_FAILURE() << "the Image Editor is open and its Pen chosen";
        dialog->reject();
        return {};
    }
    clsPaintCtrl& paint = editor->PaintCtrl();
    QWidget* picture = paint.viewport();
    std::vector<QPoint> clients;
    for (const QPoint& p : points) {
        clients.push_back(paint.ImageToClient(platform::Point(p.x(), p.y())).ToQPoint());
    }
    QTest::mousePress(picture, Qt::LeftButton, {}, clients.front());
    // Three points give two moves and two calls of beforeEachMove; a single point gives a press
    // and release in place, with no call.
    for (size_t i = 1; i < clients.size(); ++i) {
        beforeEachMove();
        QTest::mouseMove(picture, clients[i]);
    }
    QTest::mouseRelease(picture, Qt::LeftButton, {}, clients.back());
    // Taken before OK, while the editor is still open.
    const QImage drawn = paint.GetImage().ToImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return drawn;
}
