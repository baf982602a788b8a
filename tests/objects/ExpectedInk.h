#pragma once
// A picture a test works out from an object's geometry, to compare with what the object
// drew. It is made of areas of one colour and strokes along paths, given in page
// coordinates and shown on the device as a view shows them (its zoom and canvas origin); a
// colour with an alpha is laid over what lies below it. Round every edge a band of pixels
// may blend (anti-aliasing, whole-pixel rounding) and is not judged; every other pixel must
// show the colour the geometry gives it: ink where a shape lies, the background where none
// does. Along each stroke's centre line there must be ink of its colour, however thin the
// stroke; a dotted or dashed stroke shows marks of their length with gaps between them.

#include "ObjectDoubles.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <functional>
#include <string>
#include <vector>

// Where a view shows the page: a page point p lies at canvas origin + zoom (per cent) * p.
struct ViewPlace {
    int zoom;
    QPoint canvasOrigin;
    QTransform PageToDevice() const;
};

// How the tables turn objects (degrees, clockwise on the screen) and the zoom each turn is
// seen at; the view's canvas origin they use.
struct Turn {
    int degrees;
    int zoom;
};
inline constexpr Turn kTurns[] = {{0, 100}, {90, 200}, {33, 150}};
inline const QPoint kCanvasOrigin(6, 4);
// The white page the objects are drawn on, and the animation's transparent colour the tables
// set, which objects never show.
inline const QColor kPaper(255, 255, 255);
inline constexpr platform::COLORREF kKeyGreen = platform::RGB(0, 255, 0);

class ExpectedInk {
public:
    // The page from (0, 0) to (pageExtent, pageExtent) as the view placed so shows it.
    ExpectedInk(const ViewPlace& place, QColor background, int pageExtent = 160);

    // The area shows the colour.
    void Area(const QPainterPath& area, QColor colour);
    // A stroke along the path in the line style (clsLumenObj::LineStyle): solid, as the pen
    // draws it (width, caps and joins); dotted, marks about a line width long with gaps
    // between them; dashed, longer marks. Pixels of dots and dashes are not judged otherwise.
    void Stroke(const QPainterPath& path, const QPen& pen, int lineStyle = clsLumenObj::kSolid);
    // What the area shows is judged by the test itself (letters, say).
    void Unjudged(const QPainterPath& area);

    // The object drawn over the background by the view, placed as this picture's view.
    QImage Drawn(clsLumenObj& object, FakeView& view) const;
    // The differences, one line each for the first few, then how many there were; empty
    // when the picture matches.
    std::vector<std::string> Differences(const QImage& actual) const;

    const QTransform& PageToDevice() const { return m_toDevice; }

private:
    struct Line {
        QPainterPath devicePath;
        QColor colour;
        bool dashed;
        double shortest;
        double longest;
    };

    // Marks of the pen's width and colour along the path, the typical mark between
    // shortest and longest device pixels long, with gaps between them.
    void Dashes(const QPainterPath& path, const QPen& pen, double shortest, double longest);
    // Paints on both pictures of what is expected.
    void Paint(const std::function<void(QPainter&)>& paint);
    // The colour as it shows over the background.
    QColor Opaque(QColor colour) const;
    // The colour of the palette nearest to the pixel's.
    QColor Nearest(QRgb pixel) const;
    // Some pixel within the band of the point shows ink of the colour.
    bool InkNear(const QImage& actual, QPointF point, QColor colour) const;
    void CheckPixels(const QImage& actual, std::vector<std::string>& out) const;
    void CheckLine(const QImage& actual, const Line& line, std::vector<std::string>& out) const;

    // Painted aliased (where each shape has its pixels) and anti-aliased (where shapes
    // blend: slivers thinner than a pixel as well as edges).
    QImage m_expected;
    QImage m_blended;
    QImage m_unjudged;
    ViewPlace m_place;
    QTransform m_toDevice;
    QColor m_background;
    // Device pixels: one of anti-aliasing, and one page pixel of rounding at the zoom.
    int m_band;
    std::vector<QColor> m_palette;
    std::vector<Line> m_lines;
};

// The colour over the background with the alpha (0..255).
QColor Blend(QColor colour, int alpha, QColor background);
// The colour with the alpha.
QColor WithAlpha(QColor colour, int alpha);
// Turns clockwise on the screen by the angle (degrees) about the centre.
QTransform TurnAbout(double degrees, QPointF centre);
QPainterPath Turned(const QPainterPath& path, double degrees, QPointF centre);
// Turns the object as the view's rotation commands do.
void TurnAsTheViewDoes(clsLumenObj& object, double degrees);
