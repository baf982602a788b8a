#include "app/gif/GifFrameComposer.h"

#include "image/ExtDib.h"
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

} // namespace

clsGifFrameComposer::clsGifFrameComposer(const QImage& firstPicture, kit::ImageBudget& budget)
    : m_budget(budget), m_canvas(budget.ConvertImage(firstPicture, QImage::Format_RGB32, kFormat)) {
}

void clsGifFrameComposer::AddFrameBytes(qint64 bytes) {
    if (bytes > kMaxImportBytes - m_frameBytes) {
        throw kit::ImageKitError(
            QStringLiteral("The frames of the GIF file would hold more than %1 MB of pixels, "
                           "the most one import may add.")
                .arg(kMaxImportBytes >> 20),
            kit::ImageKitError::Cause::Limit);
    }
    m_frameBytes += bytes;
}

GifComposedFrame clsGifFrameComposer::Compose(const kit::GifImage& image) {
    GifComposedFrame frame;
    frame.delay = image.state.delay;
    const int left = std::clamp(image.left, 0, kMaxPosition);
    const int top = std::clamp(image.top, 0, kMaxPosition);
    if (image.state.disposal <= 1) {
        // The image is drawn onto the canvas and the frame is a copy of the whole canvas.
        AddFrameBytes(4 * PixelsOf(m_canvas));
        m_budget.ChargeWork(PixelsOf(image.picture) + PixelsOf(m_canvas), kFormat);
        clsExtDib::DrawTransparent(image.picture, QPoint(left, top), image.picture.size(),
                                   image.picture.size(), image.transparentColor, m_canvas, 100);
        // The canvas is the whole frame, so its image object stands at the frame's origin.
        frame.picture = m_canvas.copy();
        if (frame.picture.isNull()) {
            throw kit::ImageKitError(
                QStringLiteral("There is not enough memory to import the GIF file's frames."),
                kit::ImageKitError::Cause::Limit);
        }
        return frame;
    }
    AddFrameBytes(4 * PixelsOf(image.picture));
    frame.picture = m_budget.ConvertImage(image.picture, QImage::Format_RGB32, kFormat);
    frame.left = left;
    frame.top = top;
    frame.transparentColor = image.transparentColor;
    return frame;
}
