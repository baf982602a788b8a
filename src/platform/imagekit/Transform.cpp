/*
 * Turns and resizes pictures by working backwards, from each destination pixel to the source
 * pixels it is made of. Turning takes the one source pixel under the destination centre. Resizing
 * first works out a table of weights for each axis, then filters along the rows into a plane of
 * doubles and down the columns of that plane into the result. Both allocate the result before the
 * pixel work starts and return it as ARGB32.
 */
#include "platform/imagekit/Transform.h"

#include "platform/Progress.h"
#include "platform/imagekit/ImageLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace platform::imagekit {
namespace {

// The weights of the source pixels that make up each destination pixel on one axis.
struct Contribution {
    // Source index that weights[0] applies to; weights[k] belongs to pixel first + k.
    int first = 0;
    std::vector<double> weights;
};

// With source 4, dest 2 and radius 0.5, scale is 0.5, widen 2 and the deviation 1. Destination
// pixel 0 then has its centre at 0.5 and a support of 3, so after clamping it draws on source
// pixels 0 to 3.
std::vector<Contribution> Contributions(int source, int dest, double radius) {
    const double scale = double(dest) / source;
    // Shrinking stretches the kernel by the same factor, so that source pixels between two
    // destination centres still count. Enlarging leaves it at the given radius.
    const double widen = std::max(1.0, 1.0 / scale);
    const double support = std::max(radius, 0.5) * widen * 3; // three standard deviations
    std::vector<Contribution> result(static_cast<size_t>(dest));
    for (int i = 0; i < dest; ++i) {
        // Pixel centres lie at half units: the halves line up the outer edges of both pictures
        // rather than their first pixels.
        const double centre = (i + 0.5) / scale - 0.5;
        const int lo = std::max(0, int(std::floor(centre - support)));
        const int hi = std::min(source - 1, int(std::ceil(centre + support)));
        Contribution& c = result[static_cast<size_t>(i)];
        c.first = lo;
        double total = 0;
        for (int s = lo; s <= hi; ++s) {
            const double d = (s - centre) / (std::max(radius, 0.5) * widen);
            const double w = std::exp(-0.5 * d * d);
            c.weights.push_back(w);
            total += w;
        }
        if (total <= 0) { // far outside: take the nearest pixel
            c.first = std::clamp(int(std::lround(centre)), 0, source - 1);
            c.weights.assign(1, 1.0);
            total = 1;
        }
        // Weights that sum to 1 keep a flat area at its value, also at the borders, where part of
        // the kernel is cut off.
        for (double& w : c.weights) {
            w /= total;
        }
    }
    return result;
}

// Four premultiplied channels per pixel, as doubles, for one pass of the filter.
using Plane = std::vector<double>;

} // namespace

QImage Rotate(const QImage& image, double degrees, QRgb fill) {
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    const double rad = degrees * std::numbers::pi / 180;
    const double c = std::cos(rad), s = std::sin(rad);
    const double w = src.width(), h = src.height();
    // The box around the turned picture: 100 x 50 turned by 90 degrees gives 50 x 100.
    const double outW = std::abs(w * c) + std::abs(h * s);
    const double outH = std::abs(w * s) + std::abs(h * c);
    QImage out =
        AllocateImage(std::max<qint64>(1, std::llround(outW)),
                      std::max<qint64>(1, std::llround(outH)), QImage::Format_ARGB32, "rotated");
    const double cxOut = out.width() / 2.0, cyOut = out.height() / 2.0;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Back from the destination pixel centre into the source (screen y is down,
            // so a counter-clockwise turn is clockwise in these coordinates).
            const double dx = x + 0.5 - cxOut, dy = y + 0.5 - cyOut;
            // At 90 degrees c is 0 and s is 1, so a destination pixel right of and above the
            // centre reads from right of and below it in the source: the bottom right corner moves
            // to the top right.
            const double sx = dx * c - dy * s + w / 2, sy = dx * s + dy * c + h / 2;
            // floor, not a plain cast, which would turn -0.3 into 0 and smear the border pixel
            // over the fill.
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            line[x] = ix >= 0 && iy >= 0 && ix < src.width() && iy < src.height()
                          ? reinterpret_cast<const QRgb*>(src.constScanLine(iy))[ix]
                          : fill;
        }
        ReportProgress(y + 1, out.height());
    }
    return out;
}

QImage ResizeGaussian(const QImage& image, int width, int height, double radius) {
    // Allocated first, so a size beyond the caps fails before the weights and the plane take
    // memory.
    QImage out = AllocateImage(width, height, QImage::Format_ARGB32_Premultiplied, "resized");
    // Premultiplied channels keep the colour of transparent pixels from bleeding into their
    // neighbours.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (src.isNull() || src.width() == 0 || src.height() == 0) {
        out.fill(Qt::transparent);
        return out.convertToFormat(QImage::Format_ARGB32);
    }
    const auto across = Contributions(src.width(), width, radius);
    const auto down = Contributions(src.height(), height, radius);
    // Horizontal pass into a plane of src.height() rows, then the vertical pass.
    Plane mid(size_t(width) * size_t(src.height()) * 4);
    // Progress counts the rows of both passes: the first reports 1 to src.height(), the second
    // goes on from there.
    const qint64 rows = qint64(src.height()) + height;
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const Contribution& c = across[static_cast<size_t>(x)];
            double acc[4] = {};
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const QRgb p = line[c.first + int(k)];
                acc[0] += qAlpha(p) * c.weights[k];
                acc[1] += qRed(p) * c.weights[k];
                acc[2] += qGreen(p) * c.weights[k];
                acc[3] += qBlue(p) * c.weights[k];
            }
            // Kept unrounded, in the order alpha, red, green, blue, which the second pass relies
            // on.
            std::copy(acc, acc + 4, mid.begin() + (ptrdiff_t(y) * width + x) * 4);
        }
        ReportProgress(y + 1, rows);
    }
    for (int y = 0; y < height; ++y) {
        const Contribution& c = down[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double acc[4] = {};
            for (size_t k = 0; k < c.weights.size(); ++k) {
                const double* p = &mid[(size_t(c.first + int(k)) * size_t(width) + size_t(x)) * 4];
                for (int ch = 0; ch < 4; ++ch) {
                    acc[ch] += p[ch] * c.weights[k];
                }
            }
            // Alpha is fixed first because it caps the colours: a premultiplied channel may not
            // exceed its alpha.
            const int a = std::clamp(int(std::lround(acc[0])), 0, 255);
            line[x] = qRgba(std::clamp(int(std::lround(acc[1])), 0, a),
                            std::clamp(int(std::lround(acc[2])), 0, a),
                            std::clamp(int(std::lround(acc[3])), 0, a), a);
        }
        ReportProgress(src.height() + y + 1, rows);
    }
    return out.convertToFormat(QImage::Format_ARGB32);
}

} // namespace platform::imagekit
