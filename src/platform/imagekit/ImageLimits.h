#pragma once
// The limits of what reading one picture may cost, and the one place that allocates
// pictures made in memory: sizes are checked before any memory is taken.

#include <QImage>

namespace platform::imagekit {

// The largest picture the program reads or makes: 16384 pixels a side and 64 Mi pixels in
// all (8192 x 8192), as much as the cameras of phones take. Such a picture takes 256 MiB as
// RGB32; an image object keeps it as a 24-bit DIB (192 MiB) and what the view draws.
inline constexpr int kMaxImageSide = 16384;
inline constexpr qint64 kMaxImagePixels = qint64(1) << 26;

// What reading one picture file may cost, fixed before the reading starts. The program
// reads every picture within the defaults; tests and the fuzz targets pass smaller ones.
struct ImageLimits {
    // Pixels a side, and pixels in all, of any one picture (also of one inside a file).
    qint64 maxSide = kMaxImageSide;
    qint64 maxPixels = kMaxImagePixels;
    // Units of work for the whole file: a pixel written once (decoded in one pass or
    // scan, covered by one drawing record of a metafile, or converted or copied once by
    // the reader of the file) is one unit. Each format has its own (LimitsFor, set from
    // what reading a real file of it costs); this is that of formats decoded in one pass,
    // which a picture and its conversions take a few of.
    qint64 maxWork = 4 * kMaxImagePixels;
    // Records of a metafile that are played.
    qint64 maxRecords = qint64(1) << 20;
    // Working memory a codec library may take beside the picture: the coefficients a JPEG
    // of several scans (a progressive one) keeps of the whole picture, two bytes for each
    // sample of each component, as many as a picture of 50 Mi pixels with full-resolution
    // colour has (the photographs of 48 Mpx cameras); chunks of a PNG, strips of a TIFF.
    qint64 maxLibraryBytes = 6 * (qint64(50) << 20);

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
