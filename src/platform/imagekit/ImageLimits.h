#pragma once
// The limits of what reading one picture may cost, and the one place that allocates
// pictures made in memory: sizes are checked before any memory is taken.

#include <QImage>

namespace platform::imagekit {

// The largest picture the program reads or makes: 16384 pixels a side and 16 Mi pixels in
// all (4096 x 4096). Such a picture takes 64 MiB as RGB32; the few copies an image object
// keeps of it (file, decoded picture, its DIB, what the view draws) stay well below 1 GiB.
inline constexpr int kMaxImageSide = 16384;
inline constexpr qint64 kMaxImagePixels = qint64(1) << 24;

// What reading one picture file may cost, fixed before the reading starts. The program
// reads every picture within the defaults; tests and the fuzz targets pass smaller ones.
struct ImageLimits {
    // Pixels a side, and pixels in all, of any one picture (also of one inside a file).
    qint64 maxSide = kMaxImageSide;
    qint64 maxPixels = kMaxImagePixels;
    // Units of work for the whole file: a pixel written once (decoded in one pass or
    // scan, covered by one drawing record of a metafile, or converted or copied once by
    // the reader of the file) is one unit. 16 passes over the largest picture take well
    // under 5 seconds.
    qint64 maxWork = 16 * kMaxImagePixels;
    // Records of a metafile that are played.
    qint64 maxRecords = qint64(1) << 20;
    // Working memory a codec library may take beside the picture (coefficients of a
    // progressive JPEG, chunks of a PNG, strips of a TIFF).
    qint64 maxLibraryBytes = 8 * kMaxImagePixels;

    // True when a picture of this size is within the limits.
    bool AcceptsSize(qint64 width, qint64 height) const;
};

// True when a picture of this size is within the program's limits.
bool IsAcceptableSize(qint64 width, qint64 height);

// A new image of the size, or ImageKitError naming the format when the size is zero,
// beyond the program's limits or memory cannot be had. The pixels are not initialised.
// For pictures made in memory; decoders allocate through their ImageBudget.
QImage AllocateImage(qint64 width, qint64 height, QImage::Format format, const char* formatName);

} // namespace platform::imagekit
