#pragma once
// Geometric filters of the image kit. Each reports its progress row by row
// (platform::ReportProgress).

#include <QImage>

namespace platform::imagekit {

// The picture turned counter-clockwise (as seen on screen) by the angle, on a canvas
// that holds all of it; corners the picture does not cover take the fill colour.
// Nearest-neighbour sampling keeps exact colours. ARGB32.
QImage Rotate(const QImage& image, double degrees, QRgb fill);

// The picture resampled to width x height with a Gaussian kernel of the radius (in
// source pixels, widened when shrinking). ARGB32; ImageKitError for a size beyond the
// kit's caps.
QImage ResizeGaussian(const QImage& image, int width, int height, double radius = 0.5);

} // namespace platform::imagekit
