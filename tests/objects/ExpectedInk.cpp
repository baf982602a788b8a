/*
 * Builds the expected picture of an object and compares a drawn picture with it. Areas and solid
 * strokes are painted in page coordinates into an aliased and an anti-aliased image, in call
 * order, so later shapes cover earlier ones. Their colours also join a palette that decides which
 * ink a drawn pixel shows, and strokes are kept as device paths. After these declarations, Drawn
 * renders the real object into an image of the same size, and Differences checks it first pixel by
 * pixel, then along each stroke.
 */
#include "ExpectedInk.h"

#include "objects/LumenObj.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The squared distance is enough because it is only compared with others. Its largest value, 3 *
// 255 * 255 = 195075, fits an int easily.
int Distance2(QColor a, QRgb b) {
    const int r = a.red() - qRed(b);
    const int g = a.green() - qGreen(b);
    const int bl = a.blue() - qBlue(b);
    return r * r + g * g + bl * bl;
}

std::string Hex(QRgb rgb) {
    // Room for the hash sign, six digits and the terminator. The mask below removes the alpha
    // byte, which would otherwise make eight digits and be cut off.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFFu);
    return text;
}

std::string At(QPointF p) {
    return "(" + std::to_string(int(std::floor(p.x()))) + ", " +
           std::to_string(int(std::floor(p.y()))) + ")";
}

// The device path's points one pixel apart along it.
std::vector<QPointF> Samples(const QPainterPath& path) {
    // Each distance is turned into a percentage by percentAtLength, because on curves Qt's
    // percentage does not grow evenly with length. A last fraction of a pixel gets no sample: a
    // length of 10.5 gives 11 points, at 0 to 10.
    std::vector<QPointF> points;
    const double length = path.length();
    for (double s = 0.0; s <= length; s += 1.0) {
        points.push_back(path.pointAtPercent(path.percentAtLength(s)));
    }
    return points;
}

constexpr size_t kReportedDifferences = 6;
// How far a pixel's red, green or blue may lie from the expected colour.
constexpr int kTolerance = 24;

} // namespace

// Qt applies the transform added last first, so a page point is scaled and then moved, and the
// origin itself is not scaled. At zoom 200 with origin (6, 4), page point (10, 10) lands on (26,
// 24).
QTransform ViewPlace::PageToDevice() const {
    QTransform transform;
    transform.translate(canvasOrigin.x(), canvasOrigin.y());
    transform.scale(zoom / 100.0, zoom / 100.0);
    return transform;
}

// The band grows with the zoom: 2 pixels at 100 per cent, 3 at 150 and at 200. The palette starts
// with the background, so it is never empty.
ExpectedInk::ExpectedInk(const ViewPlace& place, QColor background, int pageExtent)
    : m_place(place), m_toDevice(place.PageToDevice()), m_background(background),
      m_band(1 + int(std::ceil(place.zoom / 100.0))), m_palette{background} {
    // The image reaches from the device origin to the page's far corner, so it includes the strip
    // before the canvas origin. An extent of 160 at zoom 100 with origin (6, 4) gives 166 by 164
    // pixels.
    const QPoint corner = m_toDevice.map(QPoint(pageExtent, pageExtent));
    const QSize size(corner.x(), corner.y());
    m_expected = QImage(size, QImage::Format_RGB32);
    m_blended = QImage(size, QImage::Format_RGB32);
    m_unjudged = QImage(size, QImage::Format_Grayscale8);
    m_expected.fill(background);
    m_blended.fill(background);
    // Zero means judged; any other value takes the pixel out of the comparison.
    m_unjudged.fill(0);
}

// The callback runs twice, once for each picture, so it must draw the same thing both times. Only
// the anti-aliasing differs.
void ExpectedInk::Paint(const std::function<void(QPainter&)>& paint) {
    for (QImage* image : {&m_expected, &m_blended}) {
        QPainter painter(image);
        painter.setRenderHint(QPainter::Antialiasing, image == &m_blended);
        painter.setTransform(m_toDevice);
        paint(painter);
    }
}

void ExpectedInk::Area(const QPainterPath& area, QColor colour) {
    Paint([&](QPainter& painter) { painter.fillPath(area, colour); });
    // The palette takes the colour as it looks on the bare background, since a drawn pixel never
    // carries the alpha itself.
    m_palette.push_back(Opaque(colour));
}

void ExpectedInk::Stroke(const QPainterPath& path, const QPen& pen, int lineStyle) {
    // The width is converted to device pixels because CheckLine measures marks in them. A pen of
    // width 2 at zoom 150 is 3 pixels wide: dots may typically be 1.5 to 7.5 pixels long, dashes
    // 7.5 to 18.
    const double width = pen.widthF() * m_place.zoom / 100.0;
    if (lineStyle == clsLumenObj::kDot) {
        Dashes(path, pen, 0.5 * width, 2.5 * width);
        return;
    }
    if (lineStyle == clsLumenObj::kDash) {
        Dashes(path, pen, 2.5 * width, 6 * width);
        return;
    }
    Paint([&](QPainter& painter) { painter.strokePath(path, pen); });
    m_palette.push_back(Opaque(pen.color()));
    // The path is stored already mapped to the device, so sampling needs no further transform. The
    // two lengths are not read for a solid line.
    m_lines.push_back({m_toDevice.map(path), Opaque(pen.color()), false, 0.0, 0.0});
}

void ExpectedInk::Dashes(const QPainterPath& path, const QPen& pen, double shortest,
                         double longest) {
    // The square ends of dashes reach out diagonally, the further where an outline of
    // whole-pixel points turns at each of them.
    QPen solid = pen;
    solid.setStyle(Qt::SolidLine);
    solid.setWidthF(pen.widthF() * 2);
    QPainter painter(&m_unjudged);
    painter.setTransform(m_toDevice);
    painter.strokePath(path, solid);
    m_palette.push_back(Opaque(pen.color()));
    m_lines.push_back({m_toDevice.map(path), Opaque(pen.color()), true, shortest, longest});
}

void ExpectedInk::Unjudged(const QPainterPath& area) {
    QPainter painter(&m_unjudged);
    painter.setTransform(m_toDevice);
    // White gives a nonzero mask value. CheckPixels also skips pixels whose band touches the area,
    // so a margin round it goes unjudged too.
    painter.fillPath(area, Qt::white);
}

// A fully opaque colour comes back unchanged. Lines and palette both get their colours from here,
// which lets CheckLine and InkNear compare them for exact equality.
QColor ExpectedInk::Opaque(QColor colour) const {
    return Blend(colour, colour.alpha(), m_background);
}

// On a tie the colour added first wins, which favours the background.
QColor ExpectedInk::Nearest(QRgb pixel) const {
    return *std::min_element(m_palette.begin(), m_palette.end(), [&](QColor a, QColor b) {
        return Distance2(a, pixel) < Distance2(b, pixel);
    });
}

bool ExpectedInk::InkNear(const QImage& actual, QPointF point, QColor colour) const {
    const int cx = int(std::floor(point.x()));
    const int cy = int(std::floor(point.y()));
    // The search covers a square of 2 * m_band + 1 pixels a side, clipped to the image so that
    // pixel() is never asked for a point outside it.
    for (int y = std::max(0, cy - m_band); y <= std::min(actual.height() - 1, cy + m_band); ++y) {
        for (int x = std::max(0, cx - m_band); x <= std::min(actual.width() - 1, cx + m_band);
             ++x) {
            // The pixel need not match exactly, only lie nearer this colour than any other in the
            // palette. With black ink on white, a blended grey of 100 still counts as ink.
            if (Nearest(actual.pixel(x, y)) == colour) {
                return true;
            }
        }
    }
    return false;
}

// A pixel is judged when every pixel within the band round it has one expected colour,
// painted aliased or anti-aliased, and none of them is left unjudged.
void ExpectedInk::CheckPixels(const QImage& actual, std::vector<std::string>& out) const {
    // The loops follow the expected picture's size, so the actual one must be at least as large;
    // Drawn makes it exactly so.
    const int w = m_expected.width();
    const int h = m_expected.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb want = m_expected.pixel(x, y);
            bool judged = true;
            for (int ny = std::max(0, y - m_band); judged && ny <= std::min(h - 1, y + m_band);
                 ++ny) {
                // RGB32 rows hold one QRgb per pixel with a full alpha byte, as pixel() returns
                // it, so the values can be compared directly.
                const auto* colours = reinterpret_cast<const QRgb*>(m_expected.constScanLine(ny));
                const auto* blended = reinterpret_cast<const QRgb*>(m_blended.constScanLine(ny));
                const uchar* free = m_unjudged.constScanLine(ny);
                for (int nx = std::max(0, x - m_band); nx <= std::min(w - 1, x + m_band); ++nx) {
                    if (colours[nx] != want || blended[nx] != want || free[nx] != 0) {
                        judged = false;
                        break;
                    }
                }
            }
            const QRgb got = actual.pixel(x, y);
            // Each channel is tested on its own: a difference of 24 passes, 25 is reported.
            if (judged && (std::abs(qRed(got) - qRed(want)) > kTolerance ||
                           std::abs(qGreen(got) - qGreen(want)) > kTolerance ||
                           std::abs(qBlue(got) - qBlue(want)) > kTolerance)) {
                out.push_back("pixel " + At(QPointF(x, y)) + " shows " + Hex(got) + ", expected " +
                              Hex(want));
            }
        }
    }
}

void ExpectedInk::CheckLine(const QImage& actual, const Line& line,
                            std::vector<std::string>& out) const {
    const std::vector<QPointF> samples = Samples(line.devicePath);
    if (!line.dashed) {
        for (const QPointF& p : samples) {
            // Where a later shape covers the stroke, the shape is what shows.
            const bool shown = [&] {
                // The neighbours are searched too, because aliased painting may put a thin
                // stroke's pixel beside its centre line. A sample outside the picture finds
                // nothing and so demands no ink.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
                        if (m_expected.rect().contains(q) &&
                            Nearest(m_expected.pixel(q)) == line.colour) {
                            return true;
                        }
                    }
                }
                return false;
            }();
            if (shown && !InkNear(actual, p, line.colour)) {
                out.push_back("no ink of " + Hex(line.colour.rgb()) + " near " + At(p));
            }
        }
        return;
    }
    // Runs of ink and of gaps along the centre line; the runs at the two ends may be cut.
    std::vector<int> marks;
    int gaps = 0;
    int run = 0;
    bool inked = false;
    bool first = true;
    // A run is recorded only when the next one begins, so the last is never counted, and the first
    // change records nothing, which drops a leading gap. Samples of 4 ink, 3 gap, 4 ink, 3 gap and
    // 2 ink give marks of 4 and 4 and two gaps.
    for (const QPointF& p : samples) {
        const QPoint q(int(std::floor(p.x())), int(std::floor(p.y())));
        // Only the pixel under the sample is read here; a search within the band would bridge
        // short gaps.
        const bool ink = actual.rect().contains(q) && Nearest(actual.pixel(q)) == line.colour;
        if (ink == inked) {
            ++run;
            continue;
        }
        if (!first) {
            if (inked) {
                marks.push_back(run);
            } else {
                ++gaps;
            }
        }
        first = false;
        inked = ink;
        run = 1;
    }
    // The median keeps one cut or merged mark from deciding the result: marks of 3, 4 and 9 give
    // 4. With an even count the upper of the two middle marks is taken.
    std::sort(marks.begin(), marks.end());
    const double typical = marks.empty() ? 0.0 : marks[marks.size() / 2];
    // A stroke drawn solid closes no run of ink and one not drawn at all has none, so both fail on
    // the counts.
    if (gaps < 2 || marks.size() < 2 || typical < line.shortest || typical > line.longest) {
        out.push_back("dashes of " + Hex(line.colour.rgb()) + ": " + std::to_string(marks.size()) +
                      " marks, typically " + std::to_string(typical) + " pixels long (expected " +
                      std::to_string(line.shortest) + " to " + std::to_string(line.longest) +
                      "), " + std::to_string(gaps) + " gaps");
    }
}

// The view keeps the zoom and canvas origin set here after the call.
QImage ExpectedInk::Drawn(clsLumenObj& object, FakeView& view) const {
    view.zoom = m_place.zoom;
    view.canvasOrigin = platform::Point(m_place.canvasOrigin.x(), m_place.canvasOrigin.y());
    QImage image(m_expected.size(), QImage::Format_RGB32);
    image.fill(m_background);
    // The left factor of a QTransform product applies first, so the origin the object added is
    // removed before zooming and then added back unscaled. At zoom 200 and origin (6, 4), page
    // point (10, 10) is drawn at (16, 14), returns to (10, 10) and lands on (26, 24).
    QPainter painter(&image);
    // The object draws page points moved by the canvas origin.
    painter.setTransform(
        QTransform::fromTranslate(-m_place.canvasOrigin.x(), -m_place.canvasOrigin.y()) *
        m_toDevice);
    object.Paint(painter);
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

std::vector<std::string> ExpectedInk::Differences(const QImage& actual) const {
    std::vector<std::string> all;
    CheckPixels(actual, all);
    for (const Line& line : m_lines) {
        CheckLine(actual, line, all);
    }
    // Six differences are returned as they are; seven give the first six and a closing line with
    // the total.
    if (all.size() <= kReportedDifferences) {
        return all;
    }
    std::vector<std::string> shown(all.begin(), all.begin() + kReportedDifferences);
    shown.push_back("... " + std::to_string(all.size()) + " differences in all");
    return shown;
}

QColor Blend(QColor colour, int alpha, QColor background) {
    // Adding 127 rounds the division to the nearest whole number. Black with alpha 128 over white
    // gives (255 * 127 + 127) / 255 = 127.
    const auto mix = [alpha](int c, int b) { return (c * alpha + b * (255 - alpha) + 127) / 255; };
    return QColor(mix(colour.red(), background.red()), mix(colour.green(), background.green()),
                  mix(colour.blue(), background.blue()));
}

QColor WithAlpha(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// Read from the last step up: the centre moves to the origin, the turn happens there, and the
// centre moves back. Turning (20, 10) by 90 degrees about (10, 10) gives (10, 20).
QTransform TurnAbout(double degrees, QPointF centre) {
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees); // y grows downwards: a positive angle turns clockwise
    turn.translate(-centre.x(), -centre.y());
    return turn;
}

QPainterPath Turned(const QPainterPath& path, double degrees, QPointF centre) {
    return TurnAbout(degrees, centre).map(path);
}

// Only the object turns; a test has to turn its expected paths itself, with Turned and the same
// angle.
void TurnAsTheViewDoes(clsLumenObj& object, double degrees) {
    object.SetAngle(degrees);
    object.RebuildPoints();
    object.Update(true, 0);
}
