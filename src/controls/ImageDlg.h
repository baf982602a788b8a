#pragma once
// The Image Dialog: edits one image value held in a slot that the dialog may fill with a
// new image. Load reads a picture file chosen in the picture open dialog, New makes a
// black picture of a chosen size and opens it in the Image Editor, Edit opens the current
// image in the Image Editor; the transparent colour shown is written into the image on
// OK. Every operation replaces the slot's image only when it succeeds.

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class clsColorPicker;
class clsExtDib;
class clsPreviewStatic;

class clsImageDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 27914;
    enum Control : int {
        kLoadButton = 27678,
        kEditButton = 27680,
        kNewButton = 27681,
        kPicture = 27687,
        kFileName = 27688,
        kFileNameLabel = 27722,
        kTransparentLabel = 27723,
        kTransparentColor = 192,
    };
    enum : unsigned {
        kNoneText = 26625,   // "(None)"
        kBitmapText = 26632, // "(Bitmap)"
    };

    // The slot must outlive the dialog; it may hold no image.
    explicit clsImageDlg(std::unique_ptr<clsExtDib>& image, QWidget* parent = nullptr);
    ~clsImageDlg() override;

    // Shows the slot's image and its source in the dialog.
    void PrepareImage();
    // Opens the Image Editor on the image; true when the editor ended with OK.
    bool OnEditImage();
    // The load step without showing the dialog: the picture open dialog, then the file
    // chosen is loaded. *changed tells whether the slot now holds another image to keep (a
    // file loaded, or a new image made through the dialog's "New Image" button and ended
    // with OK in the editor, for which the answer is false).
    bool LoadImageFromPath(bool* changed);

    // Asks for a picture file; true with the path in m_strPath. Leaving through "New
    // Image" runs NewImage and answers false.
    virtual bool ChooseImageFile();
    // Asks for a file and loads it into a new image, which replaces the slot's image on
    // success; a file that cannot be read is reported and keeps the old image.
    bool LoadChosenImage();
    // Asks for a size, puts a black image of it in the slot and opens the editor on it;
    // true when the editor ended with OK (cancelled, the black image stays in the slot).
    bool NewImage();
    // Opens the Image Editor on the slot's image; true when the editor ended with OK (the
    // slot then holds the edited image).
    bool EditImage();
    // The source text ("(None)", "(Bitmap)" or the file name) goes into m_strPath and the
    // file name field; New is enabled for no image and Edit for an image.
    virtual void UpdateControls();

    const QString& GetPath() const { return m_strPath; }
    bool IsNewChosen() const { return m_bNewChosen; }
    clsColorPicker* TransparentPicker() const { return m_wndTransColor; }
    clsPreviewStatic* Picture() const { return m_picture; }

    // OK: the transparent colour shown becomes the image's.
    void accept() override;

private:
    // The slot holds a new image: its picture, transparent colour and source are shown.
    void OnImageReplaced();

    QString m_strPath;
    clsColorPicker* m_wndTransColor;
    std::unique_ptr<clsExtDib>& m_ppImage;
    clsPreviewStatic* m_picture;
    QLabel* m_fileName;
    QPushButton* m_editButton;
    QPushButton* m_newButton;
    bool m_bNewChosen = false;
    // The slot's image was replaced by one to keep since the last load step began.
    bool m_bChanged = false;
};
