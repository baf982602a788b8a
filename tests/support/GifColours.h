#pragma once
// What the colour reduction of the GIF export leaves of a picture's colours: the allowance the
// tests that compare an exported GIF with what went into it take.

#include <QImage>
#include <QRgb>
#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace allowance {

// The exported GIF gives each frame a palette of its own (the GIF writer's octree): the
// colours of the frame agreeing in their top seven bits share an entry, their average
// weighted by their pixels, and each pixel is written as the entry nearest its colour (the
// reduction's finder, by the distance in RGB). A frame of more such groups than the writer
// keeps entries (236, the transparent colour apart) has its least used groups folded into
// their neighbours': a colour of such a crowded frame comes back as the nearest of the
// entries the frame uses, however far; in any other frame, as one within a step of each
// channel. The page's colour too: on a small frame covered by objects its group may be
// shared by an object's colour and their average.
inline constexpr int kGifGroupsKept = 236;

// The number of groups of colours agreeing in their top seven bits that a picture shows,
// leaving out one colour (0xRRGGBB, or none).
inline int GifColourGroups(const QImage& picture, std::optional<QRgb> leftOut) {
    std::vector<QRgb> groups;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb rgb = picture.pixel(x, y) & 0xFFFFFFu;
            if (rgb != leftOut) {
                groups.push_back(rgb & 0xFEFEFEu);
            }
        }
    }
    std::sort(groups.begin(), groups.end());
    return int(std::unique(groups.begin(), groups.end()) - groups.begin());
}

class GifPaletteEntries {
public:
    // frame: as the GIF shows it; groups: the groups of the picture the writer reduced.
    GifPaletteEntries(const QImage& frame, int groups) : m_crowded(groups > kGifGroupsKept) {
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                if (const QRgb pixel = frame.pixel(x, y); qAlpha(pixel) == 255) {
                    m_entries.push_back(pixel & 0xFFFFFFu);
                }
            }
        }
        std::sort(m_entries.begin(), m_entries.end());
        m_entries.erase(std::unique(m_entries.begin(), m_entries.end()), m_entries.end());
    }

    // Whether the pixel shown is the entry for the colour: an entry nearest it (any one of
    // several as near), within a step of each channel unless the frame was crowded.
    bool Shows(QRgb shown, QRgb colour) const {
        if (qAlpha(shown) != 255) {
            return false;
        }
        int least = INT_MAX;
        for (const QRgb entry : m_entries) {
            least = std::min(least, Distance(entry, colour));
        }
        const int distance = Distance(shown, colour);
        return distance == least && (m_crowded || distance <= kWithinAStep);
    }

private:
    static constexpr int kWithinAStep = 3; // one step of each of the three channels, squared
    static int Distance(QRgb a, QRgb b) {
        const int red = qRed(a) - qRed(b), green = qGreen(a) - qGreen(b),
                  blue = qBlue(a) - qBlue(b);
        return red * red + green * green + blue * blue;
    }

    bool m_crowded;
    std::vector<QRgb> m_entries;
};

} // namespace allowance
