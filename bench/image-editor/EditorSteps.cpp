/*
 * Plays a user's work in the open Image Editor by sending mouse events to its widgets, and tells
 * the caller through begin and end where each measured step lies. WorkInEditor checks the window
 * and cancels the editor on failure; TakeSteps does the work in a fixed order, since Undo, Redo
 * and OK each build on the step before. Explicit repaints put the painting inside the measured
 * step.
 */
#include "EditorSteps.h"

#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintToolsBar.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

namespace editorsteps {

namespace {

// Clicks the command's button on the Image Editor's Tools bar; false when it is not shown.
bool ClickTool(clsPaintToolsBar& tools, unsigned command) {
    const QRect button = tools.GetItemRect(tools.CommandToIndex(int(command)));
    if (button.isEmpty() || !tools.Strip()->visibleRegion().contains(button)) {
        return false;
    }
    QTest::mouseClick(tools.Strip(), Qt::LeftButton, {}, button.center());
    return true;
}

bool TakeSteps(clsPaintBitmapEditDlg& editor, const std::function<void(int)>& begin,
               const std::function<void(int)>& end) {
    clsPaintCtrl& paint = editor.PaintCtrl();
    paint.SetZoomPercent(10);
    QWidget* picture = paint.viewport();
    picture->repaint();
    // Converted only after the zoom is set: at 10 per cent the 4000 x 3000 box spans about 400 x
    // 300 view pixels.
    const QPoint a = paint.ImageToClient(kBox.TopLeft()).ToQPoint();
    const QPoint b = paint.ImageToClient(kBox.BottomRight()).ToQPoint();
    if (!picture->rect().contains(a) || !picture->rect().contains(b) ||
        !ClickTool(editor.ToolsBar(), clsPaintToolsBar::kEllipse)) {
        return false;
    }
    begin(0);
    QTest::mousePress(picture, Qt::LeftButton, {}, a);
    for (int move = 1; move <= kMoves; ++move) {
        // Multiplying before dividing makes the last movement land exactly on b.
        QTest::mouseMove(picture, a + (b - a) * move / kMoves);
        picture->repaint();
    }
    QTest::mouseRelease(picture, Qt::LeftButton, {}, b);
    picture->repaint();
    end(0);
    begin(1);
    // The result is checked after end(1), so the step is closed even when the click fails.
    const bool undone = ClickTool(editor.ToolsBar(), clsPaintToolsBar::kUndo);
    picture->repaint();
    end(1);
    if (!undone || !ClickTool(editor.ToolsBar(), clsPaintToolsBar::kRedo)) {
        return false;
    }
    picture->repaint();
    auto* buttons = editor.findChild<QDialogButtonBox*>();
    if (buttons == nullptr) {
        return false;
    }
    begin(2);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return true;
}

} // namespace

bool WorkInEditor(QWidget* window, const std::function<void(int)>& begin,
                  const std::function<void(int)>& end, int& lineWidth) {
    auto* editor = qobject_cast<clsPaintBitmapEditDlg*>(window);
    if (editor == nullptr) {
        return false;
    }
    lineWidth = editor->PaintCtrl().GetLineWidth();
    if (!TakeSteps(*editor, begin, end)) {
        // Closes the modal dialog, so that the call which opened it can return.
        editor->reject();
        return false;
    }
    return true;
}

} // namespace editorsteps
