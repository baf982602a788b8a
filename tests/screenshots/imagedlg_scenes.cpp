// Scenes of the picture open dialog with a picture selected and previewed, and of the
// Image Dialog on a picture loaded from a file.

#include "Scene.h"
#include "controls/ImageDlg.h"
#include "controls/ImageFilePreviewDlg.h"
#include "image/ExtDib.h"

#include <QPainter>
#include <QTemporaryDir>

namespace {

// A folder of two pictures kept for the whole run: a landscape and a small icon.
const QTemporaryDir& PictureFolder() {
    static QTemporaryDir folder;
    static const bool written = [] {
        QImage landscape(320, 200, QImage::Format_RGB32);
        landscape.fill(QColor(150, 200, 250));
        QPainter p(&landscape);
        p.fillRect(0, 130, 320, 70, QColor(90, 170, 80));
        p.setBrush(QColor(250, 210, 40));
        p.drawEllipse(240, 20, 50, 50);
        p.setBrush(QColor(200, 60, 50));
        p.drawRect(60, 80, 90, 70);
        p.end();
        QImage icon(32, 32, QImage::Format_RGB32);
        icon.fill(QColor(40, 90, 200));
        return landscape.save(folder.filePath(QStringLiteral("landscape.png")), "PNG") &&
               icon.save(folder.filePath(QStringLiteral("icon.bmp")), "BMP");
    }();
    Q_UNUSED(written);
    return folder;
}

} // namespace

QUILLARET_SCENE("picture-open") {
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.directory = PictureFolder().path();
    auto dialog = std::make_unique<clsImageFilePreviewDlg>(request);
    const QString path = PictureFolder().filePath(QStringLiteral("landscape.png"));
    dialog->selectFile(path);
    dialog->OnFileNameChange(path);
    dialog->resize(860, 420);
    return dialog;
}

QUILLARET_SCENE("image-dialog") {
    static std::unique_ptr<clsExtDib> image;
    image = std::make_unique<clsExtDib>();
    image->SetLoader(&clsExtDib::LoadPictureCallback);
    image->LoadFromFile(PictureFolder().filePath(QStringLiteral("landscape.png")),
                        clsExtDib::kindFile, false);
    image->SetTransparentColor(0x00FFC896);
    return std::make_unique<clsImageDlg>(image);
}
