#pragma once
// Turns the further images of an animated GIF into frame pictures: an image with disposal
// method 0 or 1 is drawn over what the earlier such images left on a canvas that starts
// as the first image, and the frame is the whole canvas; an image with disposal 2 or more
// is a frame picture of its own.

#include "platform/Color.h"

#include <QImage>

namespace platform::imagekit {
struct GifImage;
}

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

    explicit clsGifFrameComposer(const QImage& firstPicture);

    GifComposedFrame Compose(const platform::imagekit::GifImage& image);

private:
    QImage m_canvas;
};
