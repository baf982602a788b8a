#include "app/gif/GifFrameComposer.h"

#include "image/ExtDib.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>

namespace kit = platform::imagekit;

namespace {

constexpr const char* kFormat = "GIF";

qint64 PixelsOf(const QImage& image) {
    return qint64(image.width()) * image.height();
}

// The buffers the decoder holds for an image: its index picture and the rows it decodes
// before they are put in place.
qint64 DecoderBytes(const QImage& image) {
    return 2 * PixelsOf(image);
}

[[noreturn]] void TooMuchMemory() {
    throw kit::ImageKitError(
        QStringLiteral("Its frames would take more than %1 MB of memory, the most one import "
                       "may add.")
            .arg(clsGifFrameComposer::kMaxImportBytes >> 20),
        kit::ImageKitError::Cause::Limit);
}

} // namespace

qint64 clsGifFrameComposer::StoredBytes(QSize size) {
    return platform::PackedDib::kFileHeaderSize + platform::PackedDib::kInfoHeaderSize +
           platform::PackedDib::RowBytes(size.width(), 24) * size.height();
}

clsGifFrameComposer::clsGifFrameComposer(const QImage& firstPicture, kit::ImageBudget& budget)
    : m_budget(budget), m_canvas(budget.ConvertImage(firstPicture, QImage::Format_RGB32, kFormat)) {
    m_fixedBytes = 4 * PixelsOf(m_canvas) + DecoderBytes(firstPicture);
    if (m_fixedBytes > kMaxImportBytes) {
        TooMuchMemory();
    }
}

void clsGifFrameComposer::Hold(qint64 frameBytes, const QImage& decoded) {
    const qint64 fixed = std::max(m_fixedBytes, 4 * PixelsOf(m_canvas) + DecoderBytes(decoded));
    if (fixed + m_frameBytes + frameBytes > kMaxImportBytes) {
        TooMuchMemory();
    }
    m_fixedBytes = fixed;
    m_frameBytes += frameBytes;
}

GifComposedFrame clsGifFrameComposer::Compose(const kit::GifImage& image) {
    GifComposedFrame frame;
    frame.delay = image.state.delay;
    const int left = std::clamp(image.left, 0, kMaxPosition);
    const int top = std::clamp(image.top, 0, kMaxPosition);
    if (image.state.disposal <= 1) {
        // The image is drawn onto the canvas (the part that falls on it) and the frame is
        // the whole canvas, stored once.
        const QRect drawn =
            QRect(QPoint(left, top), image.picture.size()).intersected(m_canvas.rect());
        Hold(StoredBytes(m_canvas.size()), image.picture);
        m_budget.ChargeWork(qint64(drawn.width()) * drawn.height() + PixelsOf(m_canvas), kFormat);
        clsExtDib::DrawTransparent(image.picture, QPoint(left, top), image.picture.size(),
                                   image.picture.size(), image.transparentColor, m_canvas, 100);
        // The canvas is the whole frame, so its image object stands at the frame's origin.
        frame.picture = m_canvas;
        return frame;
    }
    Hold(StoredBytes(image.picture.size()), image.picture);
    frame.picture = m_budget.ConvertImage(image.picture, QImage::Format_RGB32, kFormat);
    frame.left = left;
    frame.top = top;
    frame.transparentColor = image.transparentColor;
    return frame;
}
