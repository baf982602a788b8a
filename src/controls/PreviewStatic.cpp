#include "controls/PreviewStatic.h"

#include "common/WaitCursor.h"
#include "image/PictureFiles.h"

#include <QFileInfo>
#include <QPainter>

namespace {
// The scroll-bar colour behind the picture.
constexpr QRgb kPaneGrey = 0xFFC8C8C8;
// The least a picture is rendered at for the pane, which may not be laid out yet: a JPEG is
// decoded at a reduced scale that still covers the pane.
constexpr QSize kLeastCover{256, 256};
} // namespace

clsPreviewStatic::clsPreviewStatic(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
}

QSize clsPreviewStatic::LoadPreview(const QString& path) {
    m_bmpPreview = QImage();
    QSize size(0, 0);
    // A path that cannot be looked at counts as a folder.
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        const WaitCursor wait;
        m_bmpPreview = PreviewPictureFile(path, this->size().expandedTo(kLeastCover), size);
    }
    update();
    return m_bmpPreview.isNull() ? QSize(0, 0) : size;
}

void clsPreviewStatic::ClearPreview() {
    SetPicture(QImage());
}

void clsPreviewStatic::SetPicture(const QImage& picture) {
    m_bmpPreview = picture;
    update();
}

QRect clsPreviewStatic::PreviewRect(QSize picture, QSize client) {
    double scale = 1.0;
    if (picture.width() > client.width() || picture.height() > client.height()) {
        scale = 1.0 / std::max(double(picture.width()) / client.width(),
                               double(picture.height()) / client.height());
    }
    const int width = int(picture.width() * scale);
    const int height = int(picture.height() * scale);
    return {(client.width() - width) / 2, (client.height() - height) / 2, width, height};
}

void clsPreviewStatic::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(kPaneGrey));
    if (m_bmpPreview.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PreviewRect(m_bmpPreview.size(), size()), m_bmpPreview);
}
