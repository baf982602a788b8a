#include "app/gif/GifFrameComposer.h"

#include "image/ExtDib.h"
#include "platform/imagekit/GifDecoder.h"

#include <algorithm>

clsGifFrameComposer::clsGifFrameComposer(const QImage& firstPicture)
    : m_canvas(firstPicture.convertToFormat(QImage::Format_RGB32)) {}

GifComposedFrame clsGifFrameComposer::Compose(const platform::imagekit::GifImage& image) {
    GifComposedFrame frame;
    frame.delay = image.state.delay;
    const int left = std::clamp(image.left, 0, kMaxPosition);
    const int top = std::clamp(image.top, 0, kMaxPosition);
    if (image.state.disposal <= 1) {
        // The canvas is the whole frame, so its image object stands at the frame's origin.
        clsExtDib::DrawTransparent(image.picture, QPoint(left, top), image.picture.size(),
                                   image.picture.size(), image.transparentColor, m_canvas, 100);
        frame.picture = m_canvas.copy();
        return frame;
    }
    frame.picture = image.picture.convertToFormat(QImage::Format_RGB32);
    frame.left = left;
    frame.top = top;
    frame.transparentColor = image.transparentColor;
    return frame;
}
