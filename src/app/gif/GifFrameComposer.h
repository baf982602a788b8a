#pragma once
// Turns the further images of an animated GIF into frame pictures: an image with disposal
// method 0 or 1 is drawn over what the earlier such images left on a canvas that starts
// as the first image, and the frame is the whole canvas; an image with disposal 2 or more
// is a frame picture of its own. Every drawing and conversion is charged to the budget the
// file is read within, and the frames of one import, as the program holds them, together
// with the canvas and the decoder's buffers take at most kMaxImportBytes.

#include "platform/Color.h"

#include <QImage>

namespace platform::imagekit {
class ImageBudget;
struct GifImage;
} // namespace platform::imagekit

// One frame to import.
struct GifComposedFrame {
    // RGB32. A composed frame's picture shares the canvas's pixels, which the next image is
    // drawn onto: a frame kept while the next one is composed costs a copy of them.
    QImage picture;
    int left = 0; // where the frame's image object goes
    int top = 0;
    int delay = 0; // hundredths of a second; 0 takes the default display time
    // The transparent colour of a picture of its own; kColorNone for a composed one,
    // whose transparent pixels show the canvas.
    platform::COLORREF transparentColor = platform::kColorNone;
};

class clsGifFrameComposer {
public:
    // Image positions beyond this are taken as this.
    static constexpr int kMaxPosition = 1600;
    // The memory one import may take: the frames it adds, each held as the 24-bit DIB of its
    // picture, the canvas and the decoder's buffers of the largest image.
    static constexpr qint64 kMaxImportBytes = qint64(1) << 30;

    // The bytes a frame picture of the size is held in: its 24-bit DIB with its headers.
    static qint64 StoredBytes(QSize size);

    // ImageKitError as ImageBudget::ConvertImage when the first picture cannot be taken
    // as the canvas, or (a limit) when the canvas alone would pass the import's memory.
    clsGifFrameComposer(const QImage& firstPicture, platform::imagekit::ImageBudget& budget);

    // ImageKitError (a limit) when the frame would pass the budget's work or the import's
    // memory, or memory cannot be had; nothing is composed then.
    GifComposedFrame Compose(const platform::imagekit::GifImage& image);

    // The memory the import holds: the canvas, the buffers of the largest image decoded and
    // the frames composed.
    qint64 HeldBytes() const { return m_fixedBytes + m_frameBytes; }

private:
    // Counts the frame's bytes and the buffers of its image against the import's memory;
    // ImageKitError past it.
    void Hold(qint64 frameBytes, const QImage& decoded);

    platform::imagekit::ImageBudget& m_budget;
    QImage m_canvas;
    qint64 m_fixedBytes = 0; // the canvas and the largest image's buffers
    qint64 m_frameBytes = 0;
};
