#pragma once
// Turns the further images of an animated GIF into frame pictures: an image with disposal
// method 0 or 1 is drawn over what the earlier such images left on a canvas that starts
// as the first image, and the frame is the whole canvas; an image with disposal 2 or more
// is a frame picture of its own. Every drawing, conversion and copy is charged to the
// budget the file is read within, and the frame pictures of one import together hold at
// most kMaxImportBytes.

#include "platform/Color.h"

#include <QImage>

namespace platform::imagekit {
class ImageBudget;
struct GifImage;
} // namespace platform::imagekit

// One frame to import.
struct GifComposedFrame {
    QImage picture; // RGB32
    int left = 0;   // where the frame's image object goes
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
    // The pixel bytes (RGB32) that the frame pictures of one import may hold in all: each
    // frame keeps its picture in memory and costs some tens of nanoseconds a pixel to add,
    // so an import of frames of the largest canvas stays well below 1 GiB and 5 seconds.
    static constexpr qint64 kMaxImportBytes = qint64(192) << 20;

    // ImageKitError as ImageBudget::ConvertImage when the first picture cannot be taken
    // as the canvas.
    clsGifFrameComposer(const QImage& firstPicture, platform::imagekit::ImageBudget& budget);

    // ImageKitError (a limit) when the frame would pass the budget's work or the import's
    // pixel bytes, or memory cannot be had; nothing is composed then.
    GifComposedFrame Compose(const platform::imagekit::GifImage& image);

private:
    // Counts the frame's pixel bytes against the import's; ImageKitError past them.
    void AddFrameBytes(qint64 bytes);

    platform::imagekit::ImageBudget& m_budget;
    QImage m_canvas;
    qint64 m_frameBytes = 0;
};
