/*
 * Lets the user load, create or edit the picture in a slot owned by the caller, and writes the
 * transparent colour into it on OK. Loading and creating build a separate clsExtDib and move it
 * into the slot only once it is complete; OnImageReplaced then marks the change and refreshes the
 * dialog through PrepareImage and UpdateControls. m_strPath has two uses: ChooseImageFile puts the
 * chosen path there, and UpdateControls overwrites it with the text to display. Replacements go
 * straight into the slot, so Cancel skips only the writing of the colour.
 */
#include "controls/ImageDlg.h"

#include "common/OrvexOptions.h"
#include "common/PathUtil.h"
#include "common/ProgramEnvironment.h"
#include "common/WaitCursor.h"
#include "common/WorkProgress.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/PreviewStatic.h"
#include "image/ExtDib.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The picture area (the template's 281 x 202 dialog units, in pixels).
constexpr QSize kPictureSize{422, 328};

// The picture types the program reads, first all together, then one by one.
QStringList PictureFilters() {
    return {
        QStringLiteral("All Image Files (*.bmp *.jpg *.jpe *.jpeg *.png *.gif *.ico *.cur *.ani "
                       "*.tif *.tiff *.tga *.pcx *.pgm *.dib *.rle *.wmf *.emf)"),
        QStringLiteral("Bitmap (*.bmp)"),
        QStringLiteral("JPEG (*.jpg *.jpe *.jpeg)"),
        QStringLiteral("PNG (*.png)"),
        QStringLiteral("GIF (*.gif)"),
        QStringLiteral("Icon (*.ico)"),
        QStringLiteral("Cursor (*.cur)"),
        QStringLiteral("Animation Cursor (*.ani)"),
        QStringLiteral("TIFF (*.tif *.tiff)"),
        QStringLiteral("TARGA (*.tga)"),
        QStringLiteral("PCX (*.pcx)"),
        QStringLiteral("Portable Greymap (*.pgm)"),
        QStringLiteral("DIB (*.dib)"),
        QStringLiteral("RLE (*.rle)"),
        QStringLiteral("Metafile (*.wmf)"),
        QStringLiteral("Enhanced Metafile (*.emf)"),
        QStringLiteral("All Files (*)"),
    };
}

QPushButton* MakeButton(const QString& text, int id, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    SetControlId(button, id);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these instead of OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// m_ppImage is a reference to the caller's slot, so a replacement is visible to the caller at
// once. The widgets belong to the dialog through their Qt parent, which is why they are held as
// plain pointers.
clsImageDlg::clsImageDlg(std::unique_ptr<clsExtDib>& image, QWidget* parent)
    : QDialog(parent), m_wndTransColor(new clsColorPicker(this)), m_ppImage(image),
      m_picture(new clsPreviewStatic(this)), m_fileName(new QLabel(this)),
      m_editButton(MakeButton(QStringLiteral("&Edit..."), kEditButton, this)),
      m_newButton(MakeButton(QStringLiteral("&New..."), kNewButton, this)) {
    setWindowTitle(QStringLiteral("Image Dialog"));
    auto* loadButton = MakeButton(QStringLiteral("&Load..."), kLoadButton, this);
    SetControlId(m_wndTransColor, kTransparentColor);
    SetControlId(m_picture, kPicture);
    SetControlId(m_fileName, kFileName);
    m_picture->setFixedSize(kPictureSize);
    m_wndTransColor->setFixedSize(40, 22);
    // An empty slot has no colour to ask for, so the picker starts at kColorNone.
    m_wndTransColor->SetColor(m_ppImage ? m_ppImage->GetTransparentColor() : platform::kColorNone);
    auto* nameLabel = new QLabel(QStringLiteral("File Name:"), this);
    SetControlId(nameLabel, kFileNameLabel);
    auto* colorLabel = new QLabel(QStringLiteral("&Transparent color:"), this);
    SetControlId(colorLabel, kTransparentLabel);
    // The buddy lets the label's Alt+T shortcut move the focus to the picker.
    colorLabel->setBuddy(m_wndTransColor);

    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* side = new QVBoxLayout;
    side->addWidget(buttons);
    side->addSpacing(12);
    side->addWidget(m_editButton);
    side->addWidget(loadButton);
    side->addWidget(m_newButton);
    side->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_fileName, 0, 1, 1, 2);
    grid->addWidget(m_picture, 1, 0, 1, 3);
    grid->addWidget(colorLabel, 2, 0);
    grid->addWidget(m_wndTransColor, 2, 1, Qt::AlignLeft);
    grid->addLayout(side, 0, 3, 3, 1);
    // Column 2 is only spanned by the file name and the picture, so it takes the extra width and
    // the labels and buttons keep theirs.
    grid->setColumnStretch(2, 1);

    connect(m_editButton, &QPushButton::clicked, this, [this] { OnEditImage(); });
    connect(loadButton, &QPushButton::clicked, this, [this] {
        // Forget a New Image choice from an earlier load, so that IsNewChosen speaks of this one.
        m_bNewChosen = false;
        LoadChosenImage();
    });
    connect(m_newButton, &QPushButton::clicked, this, [this] { NewImage(); });
    // UpdateControls is virtual, but during construction the call reaches this class's version; a
    // derived override takes effect only in later calls.
    PrepareImage();
}

clsImageDlg::~clsImageDlg() = default;

void clsImageDlg::PrepareImage() {
    UpdateControls();
    QSize size;
    // An image object may exist with kindNone, so the pointer alone does not tell whether there is
    // a picture to draw. Without one, a null QImage is passed on.
    const bool holdsPixels = m_ppImage && m_ppImage->GetSourceKind() != clsExtDib::kindNone;
    m_picture->SetPicture(holdsPixels ? m_ppImage->SelectIntoDC(&size) : QImage());
}

bool clsImageDlg::OnEditImage() {
    PrepareImage();
    return EditImage();
}

bool clsImageDlg::LoadImageFromPath(bool* changed) {
    // Runs before the file is chosen because it resets m_strPath to the current source text. The
    // two flags are cleared next so that they describe this step alone.
    PrepareImage();
    m_bNewChosen = false;
    m_bChanged = false;
    const bool loaded = LoadChosenImage();
    if (changed) {
        *changed = m_bChanged;
    }
    // The result and *changed can differ: a new image kept with OK gives false here, since no file
    // was loaded, while *changed is true.
    return loaded;
}

bool clsImageDlg::ChooseImageFile() {
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    // Type 0 starts in the folder used last, and only then is that folder updated after a choice.
    // Other types start in OptionsPictureFileDir, which stays as it is.
    const bool lastUsed = options.OptionsDefaultDirType == 0;
    platform::FileDialogRequest request;
    request.directory = lastUsed ? options.OptionsLastUsedDir : options.OptionsPictureFileDir;
    request.filters = PictureFilters();
    const platform::PictureChoice choice =
        platform::PromptService::Get().GetPictureFileName(request);
    using Outcome = platform::PictureChoice::Outcome;
    if (choice.outcome == Outcome::NewImage) {
        m_bNewChosen = true;
        // The new image counts as a change once the editor kept it: a black picture left
        // with Cancel is nothing the user made.
        m_bChanged = NewImage();
        // False stops LoadChosenImage from reading a file, as no path was chosen. OnImageReplaced
        // inside NewImage has already set m_bChanged, so the assignment above is what turns it
        // back to false when the editor was cancelled.
        return false;
    }
    if (choice.outcome == Outcome::Cancelled) {
        return false;
    }
    if (choice.path.isEmpty()) {
        platform::ShowMessage(QStringLiteral("No file selected."));
        return false;
    }
    // Holds the full path only until the next UpdateControls, which sets the source text again.
    m_strPath = choice.path;
    if (lastUsed) {
        options.OptionsLastUsedDir = GetFolderOfPath(m_strPath);
    }
    return true;
}

bool clsImageDlg::LoadChosenImage() {
    if (!ChooseImageFile()) {
        return false;
    }
    auto loaded = std::make_unique<clsExtDib>();
    const bool ownType = clsExtDib::IsOwnPictureType(m_strPath);
    // The aux flag passes from the old image to the new one for each file type, but the old loader
    // only for an own type; the others get LoadPictureCallback below. This must happen before the
    // slot is overwritten, because the old image is destroyed then.
    if (m_ppImage) {
        loaded->SetAuxFlag(m_ppImage->GetAuxFlag());
        if (ownType) {
            loaded->SetLoader(m_ppImage->GetLoader());
        }
    }
    if (!ownType) {
        loaded->SetLoader(&clsExtDib::LoadPictureCallback);
    }
    {
        // The block limits the wait cursor and the progress object to the read; both are gone
        // before the new image is shown.
        const WaitCursor wait;
        const WorkProgress progress(clsExtDib::ReadingProgressText());
        // On failure the half-built image is dropped with its unique_ptr and the slot keeps the
        // old one.
        if (!loaded->LoadFromFile(m_strPath, clsExtDib::kindFile, true)) {
            return false;
        }
    }
    m_ppImage = std::move(loaded);
    OnImageReplaced();
    return true;
}

bool clsImageDlg::NewImage() {
    if (!ProgramEnvironment::Get().AskNewImageSize()) {
        return false;
    }
    {
        const WaitCursor wait;
        // The size is read from the options after the question has been answered with yes.
        const OrvexOptions& options = ProgramEnvironment::Get().Options();
        QImage black(options.NewImageSizeX, options.NewImageSizeY, QImage::Format_RGB32);
        // QImage is null for a width or height of zero or less and when its memory cannot be had;
        // the slot is still untouched at this point.
        if (black.isNull()) {
            return false;
        }
        black.fill(Qt::black);
        auto made = std::make_unique<clsExtDib>();
        if (!made->CreateFromBitmap(black, 24, false)) {
            return false;
        }
        if (m_ppImage) {
            made->SetLoader(m_ppImage->GetLoader());
            made->SetAuxFlag(m_ppImage->GetAuxFlag());
        }
        // With this kind UpdateControls shows the bitmap text; another kind would make it ask for
        // a file name that a made image has no file for.
        made->SetSourceKind(clsExtDib::kindMade);
        m_ppImage = std::move(made);
        OnImageReplaced();
    }
    // Called after the block, so the wait cursor object no longer exists while the user works in
    // the editor. False means that the edit was not kept, but the black image is already in the
    // slot.
    return EditImage();
}

bool clsImageDlg::EditImage() {
    if (!m_ppImage) {
        return false;
    }
    if (!ProgramEnvironment::Get().EditImage(*m_ppImage)) {
        return false;
    }
    // The slot's pointer is the same as before, but the picture and the colour may differ, so the
    // dialog is refreshed as for a new image.
    OnImageReplaced();
    return true;
}

void clsImageDlg::UpdateControls() {
    // An empty slot counts as kindNone, so the default branch below can use m_ppImage without a
    // check of its own.
    const int kind = m_ppImage ? m_ppImage->GetSourceKind() : clsExtDib::kindNone;
    switch (kind) {
    case clsExtDib::kindNone:
        m_strPath = platform::StringTable::Text(kNoneText);
        break;
    case clsExtDib::kindMade:
        m_strPath = platform::StringTable::Text(kBitmapText);
        break;
    default:
        m_strPath = m_ppImage->GetFileName();
        break;
    }
    m_fileName->setText(m_strPath);
    const bool none = kind == clsExtDib::kindNone;
    // Exactly one of the two buttons is enabled: New for an empty slot, Edit once there is an
    // image.
    m_newButton->setEnabled(none);
    m_editButton->setEnabled(!none);
}

// The slot must hold an image here. The picker takes that image's own colour, so a colour picked
// before the replacement is dropped.
void clsImageDlg::OnImageReplaced() {
    m_bChanged = true;
    m_wndTransColor->SetColor(m_ppImage->GetTransparentColor());
    PrepareImage();
}

void clsImageDlg::accept() {
    // The colour is written before the dialog ends, so code that runs after exec() finds it in the
    // image. An empty slot has nothing to receive it.
    if (m_ppImage) {
        m_ppImage->SetTransparentColor(m_wndTransColor->GetColor());
    }
    QDialog::accept();
}
