/*
 * Asks for a new picture's width and height. AskNewImageSize fills the dialog from the options,
 * runs it modally and writes the sizes back only after OK, so the next call proposes the last
 * accepted size.
 */
#include "app/NewImageDlg.h"

#include "app/DialogButtons.h"
#include "common/OrvexOptions.h"
#include "controls/ControlId.h"
#include "paint/SpinNumberEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

clsSpinNumberEdit* MakeSizeEdit(int controlId, int value, QWidget* parent) {
    auto* edit = new clsSpinNumberEdit(parent);
    SetControlId(edit, controlId);
    // The range goes in first, so the value meets the limits 1 to 1600 and not the edit's initial
    // ones.
    edit->SetRange(clsNewImageDlg::kMinSize, clsNewImageDlg::kMaxSize);
    edit->SetValue(value);
    return edit;
}

} // namespace

clsNewImageDlg::clsNewImageDlg(int width, int height, QWidget* parent)
    : QDialog(parent), m_width(MakeSizeEdit(kWidth, width, this)),
      m_height(MakeSizeEdit(kHeight, height, this)) {
    setWindowTitle(QStringLiteral("New Image"));
    auto* form = new QFormLayout;
    // The arrows stay beside their number.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(QStringLiteral("Width:"), m_width);
    form->addRow(QStringLiteral("Height:"), m_height);
    QDialogButtonBox* buttons = MakeOkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int clsNewImageDlg::ImageWidth() const {
    return m_width->Value();
}

int clsNewImageDlg::ImageHeight() const {
    return m_height->Value();
}

bool AskNewImageSize(OrvexOptions& options, QWidget* parent) {
    clsNewImageDlg dialog(options.NewImageSizeX, options.NewImageSizeY, parent);
    // Esc and the close box also end in Rejected, and the sizes in the options then stay.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // The dialog is closed but still exists here, so its edits can be read.
    options.NewImageSizeX = dialog.ImageWidth();
    options.NewImageSizeY = dialog.ImageHeight();
    return true;
}
