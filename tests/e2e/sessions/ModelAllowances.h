#pragma once
// Where the sessions' model does not compute a value to the last pixel or bit but allows for
// the program, the allowance stands here, the one place for them, each naming the program's
// rule it stands for. Everything else the model computes from what the user did.

#include <QImage>
#include <QSize>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace allowance {

// A straight line's angle is derived from its end points (the line's UpdateRectFromPoints:
// RadiansToDegrees of atan2 from the end point with the smaller x): the model's arithmetic
// may differ from the program's in the last bits.
inline constexpr double kAngleDegrees = 1e-9;

// The Image Editor's pen and eraser draw smoothed strokes (the paint control's smoothing
// pen): a stroke of a width changes the rows up to half its width and two more from its
// middle, and crossing another colour at least the width less one of them.
constexpr int StrokeReach(int width) {
    return width / 2 + 2;
}
constexpr int StrokeLeastRows(int width) {
    return width - 1;
}

// Add Text in the Image Editor draws its words clipped to the box dragged out (the Text
// Editor's text drawn into the selection): a box lower than a line or narrower than the
// first letter may show no pixel of them, so a change is expected only in a larger box.
constexpr bool HoldsALetter(int boxWidth, int boxHeight, int lineHeight, int letterWidth) {
    return boxHeight >= lineHeight && boxWidth >= letterWidth;
}

// The Image Editor's Rotation by an angle that is no whole number of quarter turns (the
// image kit's rotation) gives a picture of the box about the turned one, each side rounded
// to whole pixels, at least one; the model computes no pixels of it.
inline QSize TurnedBox(int width, int height, int degrees) {
    const double radians = degrees * 3.14159265358979323846 / 180;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    return QSize(std::max(1, int(std::lround(width * c + height * s))),
                 std::max(1, int(std::lround(width * s + height * c))));
}

// The middle of a filled box or ellipse shows its fill this far from its edges at least:
// its border (drawn with the view's smoothing) and the smoothed edge stay outside it.
constexpr int FillMargin(int borderWidth) {
    return borderWidth + 3;
}
// An object's drawing reaches this many screen pixels beyond its rectangle and line (its
// smoothed edges), and the selection's handles (the trackers' squares of 9 pixels beside the
// rectangle's corners and side middles) this far outside the rectangle and 4 inside it: a
// pixel within that reach shows them, not what lies behind.
inline constexpr int kDrawnReach = 12;
inline constexpr int kHandlesInside = 4;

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
