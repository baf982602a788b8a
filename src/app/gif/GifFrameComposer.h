#pragma once
// Turns the images of an animated GIF into frame pictures as a viewer shows them. Each image
// is drawn onto a canvas of the logical screen over what the images before it left there;
// its transparent pixels, and those its code stream never reached, leave the canvas as it
// was. What an image's disposal method does to the canvas is what the next image is drawn
// over: 0 and 1 leave the image in place, 2 give its area back to the background
// (transparent), 3 put back the canvas as it stood before the image was drawn. A frame is
// the canvas as its image left it, cut to the part that shows something, with its
// see-through pixels transparent. Every drawing and conversion is charged to the budget the
// file is read within, and the frames of one import, as the program holds them, together
// with the canvas and the decoder's buffers take at most kMaxImportBytes.

#include "platform/Color.h"

#include <QImage>
#include <QRect>

namespace platform::imagekit {
class ImageBudget;
struct GifImage;
} // namespace platform::imagekit

// One frame to import.
struct GifComposedFrame {
    QImage picture; // ARGB32: alpha 0 where the frame shows nothing, else opaque
    int left = 0;   // where the frame's image object goes
    int top = 0;
    int delay = 0; // hundredths of a second; 0 takes the default display time
    // The colour the file gives the frame's see-through pixels: the transparent index's of
    // the frame's image, else of the first image; kColorNone when neither has one.
    platform::COLORREF transparentColor = platform::kColorNone;
    qint64 seeThrough = 0; // the picture's see-through pixels
};

class clsGifFrameComposer {
public:
    // Picture positions beyond this are taken as this.
    static constexpr int kMaxPosition = 1600;
    // The memory one import may take: the frames it adds, each held as the 24-bit DIB of its
    // picture, the first picture (held and shown) and its image's buffers, the canvas, and
    // the largest of a later image's buffers and its frame's picture while it is added.
    static constexpr qint64 kMaxImportBytes = qint64(1) << 30;

    // The bytes a frame picture of the size is held in: its 24-bit DIB with its headers.
    static qint64 StoredBytes(QSize size);

    // The canvas of the screen (grown to hold the first image when it does not), the
    // first image drawn onto it whole and disposed of. The first frame is that image
    // itself at its place, which the caller has. ImageKitError (a limit) when the canvas is
    // larger than the budget's limits or alone would pass the import's memory, or its work
    // would pass the budget's.
    clsGifFrameComposer(QSize screen, const platform::imagekit::GifImage& first,
                        platform::imagekit::ImageBudget& budget);

    // The frame of the next image, which is then disposed of. ImageKitError (a limit) when
    // the frame would pass the budget's work or the import's memory, or memory cannot be
    // had; nothing is composed then.
    GifComposedFrame Compose(const platform::imagekit::GifImage& image);

    // The memory the import holds: the canvas, the first image's buffers, the largest of a
    // later image's buffers and its frame's picture, the first picture and the frames.
    qint64 HeldBytes() const { return m_fixedBytes + m_passingBytes + m_frameBytes; }

private:
    // Counts the frame of the canvas's part and the buffers of its image against the
    // import's memory; ImageKitError past it.
    void Hold(const QRect& part, const platform::imagekit::GifImage& image);
    // The image's area on the canvas.
    QRect AreaOf(const platform::imagekit::GifImage& image) const;
    // Draws the image's first `pixels` pixels, in the order of its code stream, that are
    // not transparent onto the target, whose top-left stands at `origin` of the canvas;
    // the number drawn where the canvas is transparent.
    qint64 Draw(const platform::imagekit::GifImage& image, qint64 pixels, QImage& target,
                QPoint origin) const;
    // A copy of the canvas's part; the number of its transparent pixels.
    QImage Cut(const QRect& part, qint64& transparent);
    // Makes the canvas's part transparent.
    void Clear(const QRect& part);

    platform::imagekit::ImageBudget& m_budget;
    QImage m_canvas; // ARGB32: transparent where nothing shows
    QRect m_shown;   // holds every pixel of the canvas that is not transparent
    platform::COLORREF m_firstTransparent = platform::kColorNone;
    qint64 m_fixedBytes = 0;   // the canvas and the first image's buffers
    qint64 m_passingBytes = 0; // the largest of a later image's buffers and its frame's picture
    qint64 m_frameBytes = 0;   // the first picture and the frames composed
};
