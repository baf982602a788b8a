/*
 * Builds two kinds of test picture in memory: a still with smooth shades, hard edges and grain,
 * and an indexed clip of a panning scene. For each frame Clip makes a Scene, asks it for every
 * pixel's colour and reduces that to a cube of levels, handing the rounding error on to pixels not
 * yet done. The palette's order and the index arithmetic in Clip must agree.
 */
#include "support/RealContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace realcontent {
namespace {

// A small, fast generator: the same numbers for the same seed on every machine.
class Noise {
public:
    // The + 1 gives seed 0 the state 1: from state 0 the shifts in Next would yield 0 for ever.
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    // -range .. range
    int Next(int range) {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return int(m_state % uint32_t(2 * range + 1)) - range;
    }

private:
    uint32_t m_state;
};

int Clamp(int v) {
    return std::clamp(v, 0, 255);
}

// The 256 colours of a clip: 6 x 7 x 6 levels of red, green and blue and four greys.
std::vector<QRgb> ClipPalette() {
    std::vector<QRgb> palette;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 7; ++g) {
            for (int b = 0; b < 6; ++b) {
                // Blue runs fastest, then green, so levels r, g, b sit at index r * 42 + g * 6 +
                // b, as Clip computes it.
                palette.push_back(qRgb(r * 51, g * 255 / 6, b * 51));
            }
        }
    }
    // The cube fills 252 entries; the greys 50, 100, 150 and 200 bring the table to 256.
    for (int i = 1; palette.size() < 256; ++i) {
        palette.push_back(qRgb(i * 50, i * 50, i * 50));
    }
    return palette;
}

// The scene at a time, row by row: a sky shade, hills and fields that pan, and a disc that
// moves. The sines are taken once a column and once a row.
class Scene {
public:
    Scene(int width, int height, int t)
        : m_height(height), m_hill(size_t(width)), m_field(size_t(width)), m_blue(size_t(width)) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x + 3 * t) / width;
            m_hill[size_t(x)] = int(
                height * (0.6 + 0.15 * std::sin(u * 9.0) + 0.05 * std::sin(u * 31.0 + t * 0.1)));
            m_field[size_t(x)] = 80 * std::sin(u * 17.0);
            m_blue[size_t(x)] = int(40 + 30 * std::cos(u * 23.0));
        }
        m_cx = width * (0.5 + 0.35 * std::sin(t * 0.05));
        m_cy = height * 0.4;
        m_sun = int(200 + 40 * std::sin(t * 0.2));
    }
    QRgb At(int x, int y, double rowSine) const {
        const double dx = x - m_cx, dy = y - m_cy;
        // The disc is tested first, so it covers sky and hills alike; its radius is a fifth of the
        // height.
        if (dx * dx + dy * dy < double(m_height) * m_height / 25) {
            return qRgb(250, m_sun, 60);
        }
        const double v = double(y) / m_height;
        if (y < m_hill[size_t(x)]) {
            return qRgb(Clamp(int(90 + 100 * v)), Clamp(int(140 + 80 * v)),
                        Clamp(int(230 - 40 * v)));
        }
        return qRgb(Clamp(int(60 + m_field[size_t(x)] * rowSine)), Clamp(int(120 + 60 * v)),
                    Clamp(m_blue[size_t(x)]));
    }

private:
    int m_height;
    std::vector<int> m_hill;
    std::vector<double> m_field;
    std::vector<int> m_blue;
    double m_cx = 0;
    double m_cy = 0;
    int m_sun = 0;
};

// Nearest of evenly spaced levels: 128 with 6 levels gives (640 + 127) / 255 = 3, which stands for
// 153.
int Level(int v, int levels) {
    return (v * (levels - 1) + 127) / 255;
}

} // namespace

QImage Photo(int width, int height, uint32_t seed) {
    QImage picture(width, height, QImage::Format_RGB32);
    Noise noise(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // Shades, a few hard edges (a horizon and stripes of a facade) and grain.
            int r = int(120 + 90 * std::sin(u * 5.1 + v * 2.3));
            int g = int(110 + 70 * std::cos(u * 3.7 - v * 4.1));
            int b = int(140 + 80 * std::sin(v * 6.3));
            if (v > 0.55 + 0.05 * std::sin(u * 11.0)) {
                r = r / 2 + 40;
                g = g / 2 + 60;
                b = b / 3;
            }
            // Stripes are width / 97 + 1 columns wide and every third is darkened: at width 640
            // they are 7 wide, and columns 399 to 405 are the first dark ones.
            if (u > 0.6 && u < 0.9 && int(x / (width / 97 + 1)) % 3 == 0) {
                r -= 50;
                g -= 50;
                b -= 40;
            }
            const int grain = noise.Next(6);
            line[x] = qRgb(Clamp(r + grain), Clamp(g + grain + noise.Next(3)), Clamp(b + grain));
        }
    }
    return picture;
}

testsupport::GiflibFile Clip(int width, int height, int frames) {
    testsupport::GiflibFile file;
    file.width = width;
    file.height = height;
    file.globalPalette = ClipPalette();
    file.loopCount = 0;
    // One spare column on each side lets the first and last pixel spread error without bounds
    // checks; pixel x is at x + 1. Values are in sixteenths.
    std::vector<int> error(size_t(width + 2) * 3);
    std::vector<int> below(error.size());
    for (int t = 0; t < frames; ++t) {
        testsupport::GiflibImage image;
        image.width = width;
        image.height = height;
        image.hasControl = true;
        image.disposal = 1;
        image.delay = 10;
        image.indices.resize(size_t(width) * size_t(height));
        std::fill(error.begin(), error.end(), 0);
        const Scene scene(width, height, t);
        for (int y = 0; y < height; ++y) {
            std::fill(below.begin(), below.end(), 0);
            const double rowSine = std::sin(double(y) / height * 13.0);
            for (int x = 0; x < width; ++x) {
                const QRgb c = scene.At(x, y, rowSine);
                const int want[3] = {qRed(c), qGreen(c), qBlue(c)};
                int got[3];
                const int levels[3] = {6, 7, 6};
                int level[3];
                for (int k = 0; k < 3; ++k) {
                    // Red 128 without error becomes level 3, shown as 153, so e is -25; the pixel
                    // to the right then receives -175 / 16 = -10.
                    const int v = Clamp(want[k] + error[size_t(x + 1) * 3 + size_t(k)] / 16);
                    level[k] = Level(v, levels[k]);
                    got[k] = level[k] * 255 / (levels[k] - 1);
                    const int e = v - got[k];
                    // Floyd-Steinberg: right, below left, below, below right.
                    error[size_t(x + 2) * 3 + size_t(k)] += 7 * e;
                    below[size_t(x) * 3 + size_t(k)] += 3 * e;
                    below[size_t(x + 1) * 3 + size_t(k)] += 5 * e;
                    below[size_t(x + 2) * 3 + size_t(k)] += e;
                }
                // The highest index is 5 * 42 + 6 * 6 + 5 = 251, so the dithering does not pick
                // the greys.
                image.indices[size_t(y) * size_t(width) + size_t(x)] =
                    uint8_t(level[0] * 42 + level[1] * 6 + level[2]);
            }
            // What was gathered for the row below becomes the current error; the old buffer is
            // cleared at the next row's start.
            std::swap(error, below);
        }
        file.images.push_back(std::move(image));
    }
    return file;
}

} // namespace realcontent
