/*
 * Adds a preview panel and a New Image button to Qt's file dialog and turns the way it ends into a
 * PictureChoice. A new selection and the check box both lead to LoadPreview, whose returned size
 * feeds the label. New Image sets m_bNewImage and rejects the dialog; Run reads the flag to tell
 * this from a plain cancel. Install registers Run with the prompt service, which must happen
 * before the service can show this dialog.
 */
#include "controls/ImageFilePreviewDlg.h"

#include "controls/ControlId.h"
#include "controls/PreviewStatic.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The preview pane's size (the template's 154 x 138 dialog units, in pixels).
constexpr QSize kPaneSize{231, 224};
} // namespace

clsImageFilePreviewDlg::clsImageFilePreviewDlg(const platform::FileDialogRequest& request,
                                               QWidget* parent)
    : QFileDialog(parent, request.title, request.directory),
      m_wndPreview(new clsPreviewStatic(this)),
      m_previewCheck(new QCheckBox(QStringLiteral("&Preview"), this)),
      m_sizeLabel(new QLabel(this)),
      m_newImage(new QPushButton(QStringLiteral("New Image"), this)) {
    // The preview pane and the button are added to Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    if (!request.filters.isEmpty()) {
        setNameFilters(request.filters);
    }
    SetControlId(m_previewCheck, kPreviewCheck);
    SetControlId(m_sizeLabel, kSizeLabel);
    SetControlId(m_wndPreview, kPreviewPane);
    SetControlId(m_newImage, kNewImageButton);
    m_previewCheck->setChecked(m_bPreview);
    m_wndPreview->setFixedSize(kPaneSize);
    UpdateSizeLabel({});

    auto* panel = new QWidget(this);
    auto* head = new QHBoxLayout;
    head->addWidget(m_previewCheck);
    head->addStretch();
    head->addWidget(m_sizeLabel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(head);
    column->addWidget(m_wndPreview);
    column->addStretch();
    // The dialog's own layout is reached by a cast, so the additions are placed only if it is a
    // grid. With three columns, numbered 0 to 2, columnCount() is 3, the first free column; the
    // panel spans the rows there.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
        // "New Image" stands under the Open and Cancel buttons.
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            int row = 0;
            int col = 0;
            int rowSpan = 0;
            int colSpan = 0;
            // If the button box starts in row 2 and spans 2 rows, New Image goes to row 4, just
            // below it and equally wide in columns.
            grid->getItemPosition(grid->indexOf(buttons), &row, &col, &rowSpan, &colSpan);
            grid->addWidget(m_newImage, row + rowSpan, col, 1, colSpan, Qt::AlignLeft);
        }
    }

    connect(this, &QFileDialog::currentChanged, this, &clsImageFilePreviewDlg::OnFileNameChange);
    connect(m_previewCheck, &QCheckBox::toggled, this, &clsImageFilePreviewDlg::OnPreviewToggled);
    connect(m_newImage, &QPushButton::clicked, this, &clsImageFilePreviewDlg::OnNewImage);
}

void clsImageFilePreviewDlg::OnFileNameChange(const QString& path) {
    // Kept even with the preview off, so that switching it on can show the selected file at once.
    m_current = path;
    if (m_bPreview) {
        UpdateSizeLabel(m_wndPreview->LoadPreview(path));
    }
}

void clsImageFilePreviewDlg::OnPreviewToggled(bool on) {
    m_bPreview = on;
    if (on) {
        UpdateSizeLabel(m_wndPreview->LoadPreview(m_current));
    } else {
        m_wndPreview->ClearPreview();
        UpdateSizeLabel({});
    }
}

void clsImageFilePreviewDlg::OnNewImage() {
    // Set before reject(), so code that reacts to the end of the dialog already sees the flag.
    m_bNewImage = true;
    reject();
}

void clsImageFilePreviewDlg::UpdateSizeLabel(QSize size) {
    // isEmpty() is true when either side is zero or less, which includes a default QSize of -1 x
    // -1.
    if (size.isEmpty()) {
        m_sizeLabel->setText(QStringLiteral("Size:"));
        return;
    }
    m_sizeLabel->setText(QStringLiteral("w %1 x h %2").arg(size.width()).arg(size.height()));
}

platform::PictureChoice clsImageFilePreviewDlg::Run(const platform::FileDialogRequest& request,
                                                    QWidget* parent) {
    clsImageFilePreviewDlg dialog(request, parent);
    using Outcome = platform::PictureChoice::Outcome;
    if (dialog.exec() == QDialog::Accepted) {
        const QStringList files = dialog.selectedFiles();
        // An accepted dialog without files still counts as Chosen, with an empty path;
        // ChooseImageFile answers that with its "No file selected." message.
        return {Outcome::Chosen, files.isEmpty() ? QString() : files.first()};
    }
    return {dialog.IsNewImage() ? Outcome::NewImage : Outcome::Cancelled, {}};
}

void clsImageFilePreviewDlg::Install() {
    platform::QtPromptService::InstallPictureDialog(&clsImageFilePreviewDlg::Run);
}
