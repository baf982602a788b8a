#pragma once
// giflib as an independent second GIF codec in tests: it writes GIF files from plain
// descriptions and reads them back into the same descriptions.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <cstdint>
#include <optional>
#include <vector>

namespace testsupport {

struct GiflibImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<QRgb> localPalette; // empty: none (2 to 256 entries, a power of two)
    std::vector<uint8_t> indices;   // width x height, rows from the top
    // Graphic control extension before the image; written when hasControl.
    bool hasControl = false;
    int disposal = 0;
    int delay = 0;
    int transparentIndex = -1;
};

struct GiflibFile {
    bool gif89 = true;
    int width = 0;
    int height = 0;
    std::vector<QRgb> globalPalette; // empty: none
    int loopCount = -1;              // -1: no looping block
    std::vector<GiflibImage> images;
};

// An image of one palette index all over, at its place, after a graphic control
// extension with the disposal, delay and transparent index.
GiflibImage SolidImage(int left, int top, int width, int height, uint8_t index, int disposal,
                       int delay, int transparentIndex = -1);

// The frames a viewer shows for the file, by the rules of GIF89a: a canvas of the logical
// screen, transparent at first; each image drawn over it, its transparent index not drawn
// and its parts beyond the screen cut off; the frame is the canvas then (ARGB32). Then the
// image's disposal method: 0 and 1 leave it in place, 2 give its area back to the
// background (transparent), 3 put back the canvas as it was before the image.
std::vector<QImage> ComposedFrames(const GiflibFile& file);

// The file's bytes as giflib writes them (EGifPutLine row by row).
QByteArray WriteWithGiflib(const GiflibFile& file);
// The file as giflib reads it (DGifSlurp); nothing when giflib refuses it.
std::optional<GiflibFile> ReadWithGiflib(const QByteArray& bytes);

} // namespace testsupport
