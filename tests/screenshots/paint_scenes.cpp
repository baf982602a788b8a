// Scenes of the bitmap paint editor: the Image Editor with its Tools bar on a small
// picture, each dialog it opens, and the text tool's editor window.

#include "Scene.h"
#include "paint/AdjustColorDlg.h"
#include "paint/ArrowSettingsDlg.h"
#include "paint/HueSaturationDlg.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "paint/ResizeImageDlg.h"
#include "paint/RotationDlg.h"
#include "paint/SmoothnessDlg.h"
#include "paint/SpinNumberEdit.h"
#include "platform/FontDialogChoice.h"
#include "support/RealContent.h"

#include <QFontDialog>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>

using platform::RGB;

namespace {

// A 64 x 48 picture: sky, a sun, a house and a path.
void PaintPicture(clsDIBSection& image) {
    image.CreateBlank(64, 48, 1, 24);
    image.FillRect(platform::Rect(0, 0, 64, 30), RGB(150, 200, 250));
    image.FillRect(platform::Rect(0, 30, 64, 48), RGB(90, 170, 80));
    image.DrawEllipse(46, 4, 58, 16, 1, RGB(250, 210, 40), true);
    image.DrawRectangle(12, 20, 32, 38, 1, RGB(200, 60, 50), true, false);
    image.DrawLine(10, 21, 22, 10, 2, RGB(90, 40, 30));
    image.DrawLine(22, 10, 34, 21, 2, RGB(90, 40, 30));
    image.DrawRectangle(19, 28, 25, 38, 1, RGB(90, 60, 30), true, false);
    image.DrawLine(22, 39, 40, 47, 3, RGB(200, 190, 150));
}

// A dialog on a paint control that stays hidden behind it.
template <typename Dialog> std::unique_ptr<QWidget> OnPicture() {
    auto* ctrl = new clsPaintCtrl;
    PaintPicture(ctrl->GetImage());
    auto dialog = std::make_unique<Dialog>(ctrl);
    ctrl->setParent(dialog.get());
    ctrl->hide();
    return dialog;
}

} // namespace

QUILLARET_SCENE("image-editor") {
    auto editor = std::make_unique<clsPaintBitmapEditDlg>();
    PaintPicture(editor->PaintCtrl().GetImage());
    editor->EnsureInitDialog(); // at the size it opens
    editor->PaintCtrl().SetTool(kToolPen);
    editor->PaintCtrl().SetSelectionRect(platform::Rect(12, 8, 36, 40), false);
    editor->ZoomSlider()->setValue(16); // 400 %, with the grid
    editor->ToolsBar().OnUpdateCmdUI();
    return editor;
}

// A photograph of 24 Mpx zoomed out to 10 per cent, with an ellipse drawn across it.
QUILLARET_SCENE("image-editor-photograph") {
    auto editor = std::make_unique<clsPaintBitmapEditDlg>();
    clsDIBSection& image = editor->PaintCtrl().GetImage();
    image.CreateFromBitmap(realcontent::Photo(6000, 4000).convertToFormat(QImage::Format_BGR888));
    image.DrawEllipse(400, 300, 5200, 3400, 9, RGB(250, 210, 40), false);
    editor->EnsureInitDialog();
    editor->PaintCtrl().SetTool(kToolEllipse);
    editor->ZoomSlider()->setValue(0); // 10 %
    editor->ToolsBar().OnUpdateCmdUI();
    return editor;
}

QUILLARET_SCENE("resize-image") {
    auto dialog = std::make_unique<clsResizeImageDlg>();
    dialog->SetImageInfo(400, 300, 24);
    return dialog;
}

QUILLARET_SCENE("adjust-color") {
    return OnPicture<clsAdjustColorDlg>();
}

QUILLARET_SCENE("hue-saturation") {
    return OnPicture<clsHueSaturationDlg>();
}

QUILLARET_SCENE("smoothness") {
    return OnPicture<clsSmoothnessDlg>();
}

QUILLARET_SCENE("rotation") {
    auto* ctrl = new clsPaintCtrl;
    PaintPicture(ctrl->GetImage());
    auto dialog = std::make_unique<clsRotationDlg>(ctrl);
    ctrl->setParent(dialog.get());
    ctrl->hide();
    clsDIBSection preview;
    preview.CopyFrom(ctrl->GetImage());
    const platform::Size size = clsPaintBitmapEditDlg::RotationPreviewSize(64, 48);
    preview.Resample(size.cx, size.cy, 1, 24, nullptr, true, true, false);
    dialog->SetPreviewImage(preview);
    dialog->KindButton(clsRotationDlg::kByDegree)->click();
    dialog->DegreeBox()->SetValue(30);
    return dialog;
}

QUILLARET_SCENE("arrow-settings") {
    return std::make_unique<clsArrowSettingsDlg>();
}

QUILLARET_SCENE("text-editor") {
    auto* ctrl = new clsPaintCtrl;
    PaintPicture(ctrl->GetImage());
    auto window = std::make_unique<clsPaintTextFmtBar>(ctrl, nullptr);
    ctrl->setParent(window.get());
    ctrl->hide();
    window->EnsureInitDialog();
    window->VisibleBox()->setPlainText("Hello,\nQuillaret!");
    return window;
}

// The font dialog as Font... opens it on the Text Editor's font, DejaVu Sans at 16 points
// (21 pixels): at that face, its regular style and 16.
QUILLARET_SCENE("text-editor-font-dialog") {
    platform::LogFont font;
    font.lfHeight = -21;
    font.lfWeight = platform::LogFont::kWeightNormal;
    font.SetFaceName(QStringLiteral("DejaVu Sans"));
    return std::make_unique<QFontDialog>(platform::FontDialogChoice(font, 96).Start());
}
