#pragma once
// The picture open dialog: the file dialog with a preview pane beside the files, a
// "&Preview" check box that turns the preview on and off, the size of the selected
// picture, and a "New Image" button that leaves the dialog (as cancelled) for a new blank
// picture instead of a file.

#include "platform/PromptService.h"

#include <QFileDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class clsPreviewStatic;

class clsImageFilePreviewDlg : public QFileDialog {
    Q_OBJECT

public:
    // Control ids of the added controls.
    enum Control : int {
        kPreviewCheck = 1000,
        kPreviewPane = 1001,
        kSizeLabel = 4156,
        kNewImageButton = 28052,
    };

    clsImageFilePreviewDlg(const platform::FileDialogRequest& request, QWidget* parent = nullptr);

    // The selection moved to the path: with the preview on, the picture is shown and its
    // size written.
    void OnFileNameChange(const QString& path);
    // "&Preview" clicked: on shows the selected picture, off empties the pane.
    void OnPreviewToggled(bool on);
    // "New Image" clicked: the dialog ends as cancelled with the flag set.
    void OnNewImage();
    // The label reads "w <width> x h <height>", or "Size:" for an empty size (no picture).
    void UpdateSizeLabel(QSize size);

    bool IsNewImage() const { return m_bNewImage; }
    bool IsPreviewOn() const { return m_bPreview; }
    clsPreviewStatic* PreviewPane() const { return m_wndPreview; }
    QLabel* SizeLabel() const { return m_sizeLabel; }
    QCheckBox* PreviewCheck() const { return m_previewCheck; }
    QPushButton* NewImageButton() const { return m_newImage; }

    // Runs the dialog for an existing file.
    static platform::PictureChoice Run(const platform::FileDialogRequest& request, QWidget* parent);
    // Makes the Qt prompt service show this dialog for picture files.
    static void Install();

private:
    clsPreviewStatic* m_wndPreview;
    QCheckBox* m_previewCheck;
    QLabel* m_sizeLabel;
    QPushButton* m_newImage;
    // The path selected in the dialog.
    QString m_current;
    bool m_bNewImage = false;
    bool m_bPreview = true;
};
