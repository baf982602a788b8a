/*
 * Turns metafile drawing calls into QPainter operations on one image, with the logical mapping,
 * selected objects and modes gathered in a state that can be saved and restored. Shape methods
 * build a path in logical units and hand it to Draw, which paints it at once or, inside a path
 * bracket, adds it to the stored path for FinishPath to paint. Text, pattern fills and pictures go
 * to the painter directly. Work is charged to the shared budget before the painter is called, so a
 * drawing that passes the limit ends in an exception instead of being painted. RenderMetafile ties
 * the steps together: allocate, whiten, play, return.
 */
#include "platform/imagekit/MetafileCanvas.h"

#include "platform/Color.h"
#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <QFontMetricsF>
#include <QLineF>
#include <cmath>
#include <numbers>

namespace platform::imagekit {
namespace {

// Saved states kept at most; a file that saves more loses the oldest restores only.
constexpr size_t kMaxSavedStates = 1024;
// Text is not rendered above this pixel size: glyphs that large only cost memory.
constexpr double kMaxFontPixels = 4096;

// The size of one logical unit in the modes of fixed physical scale. The 0 for other modes tells
// LogicalToImage to use the extents or a scale of 1 instead.
double UnitsInMm(int mapMode) {
    switch (mapMode) {
    case 2:
        return 0.1; // MM_LOMETRIC
    case 3:
        return 0.01; // MM_HIMETRIC
    case 4:
        return 0.254; // MM_LOENGLISH
    case 5:
        return 0.0254; // MM_HIENGLISH
    case 6:
        return 25.4 / 1440; // MM_TWIPS
    default:
        return 0;
    }
}

// An extent of zero leaves its axis unscaled rather than dividing by zero.
double Ratio(double num, double den) {
    return den == 0 ? 1 : num / den;
}

// The pixels of a picture of the size that the box covers; a box that is not finite
// counts as the whole picture.
qint64 CoveredPixels(const QRectF& box, QSize size) {
    // The edges are tested before any arithmetic because converting a NaN or an infinity to qint64
    // is undefined.
    const double edges[] = {box.left(), box.right(), box.top(), box.bottom()};
    for (double edge : edges) {
        if (!std::isfinite(edge)) {
            return qint64(size.width()) * size.height();
        }
    }
    // Clipping to the picture comes before rounding up. In a 100 by 100 picture, a box from -5 to
    // 10.5 across and 0 to 4 down counts 11 * 4 = 44 pixels. A box wholly outside gives a negative
    // or zero side and costs nothing.
    const double w = std::min(box.right(), double(size.width())) - std::max(box.left(), 0.0);
    const double h = std::min(box.bottom(), double(size.height())) - std::max(box.top(), 0.0);
    return w > 0 && h > 0 ? qint64(std::ceil(w)) * qint64(std::ceil(h)) : 0;
}

// v within [0, limit]; a value that is not a number counts as 0.
double Within(double v, double limit) {
    // A comparison with NaN is false, so NaN takes the 0 branch.
    return v > 0 ? std::min(v, limit) : 0;
}

// The pixels of a picture of the size that an edge from a to b (in image coordinates) crosses
// when it is stroked or filled: the longer of its extents across the picture's columns and
// rows, widened by the pen's reach on both sides, and one; at most the picture's width and
// height and one.
qint64 CrossedPixels(QPointF a, QPointF b, QSize size, double reach) {
    const double w = size.width(), h = size.height();
    // Both ends are clamped to the picture first, so an edge lying wholly to one side has no
    // extent on that axis. In a 100 by 50 picture, (10,10) to (40,20) with a reach of 1 has an
    // extent of 30 and counts 30 + 2 + 1 = 33 pixels.
    const double extent = std::max(std::abs(Within(b.x(), w) - Within(a.x(), w)),
                                   std::abs(Within(b.y(), h) - Within(a.y(), h)));
    return qint64(std::ceil(std::min(extent + 2 * reach, w + h))) + 1;
}

// The angle in degrees as QPainterPath's arcs count it, counter-clockwise from the right. Y grows
// downwards, hence the negation: a point straight above the centre gives 90.
double AngleOf(QPointF centre, QPointF p) {
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180 / std::numbers::pi;
}

} // namespace

// The painter starts on the image here and the budget is held by reference, so both must outlive
// the canvas. The object table gets its full size now and does not grow; its slots all start free.
MetafileCanvas::MetafileCanvas(QImage& image, const QTransform& deviceToImage, double pixelsPerMm,
                               size_t objectSlots, ImageBudget& budget)
    : m_painter(&image), m_size(image.size()), m_budget(budget), m_deviceToImage(deviceToImage),
      m_pixelsPerMm(pixelsPerMm), m_objects(objectSlots) {}

MetafileCanvas::~MetafileCanvas() = default;

// Builds the mapping anew from the current state on each call, so a change of mode, origin or
// extent takes effect with the next drawing.
QTransform MetafileCanvas::LogicalToImage() const {
    const State& s = m_state;
    double sx = 1, sy = 1;
    const double unit = UnitsInMm(s.mapMode);
    if (unit > 0) {
        sx = unit * m_pixelsPerMm;
        // Logical y points up in the fixed-scale modes while device y points down. At 4 pixels per
        // mm, mode 2 gives sx = 0.4 and sy = -0.4.
        sy = -sx;
    } else if (s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC) {
        sx = Ratio(s.viewportExt.width(), s.windowExt.width());
        sy = Ratio(s.viewportExt.height(), s.windowExt.height());
        if (s.mapMode == MM_ISOTROPIC) {
            // Both axes take the smaller scale, and copysign keeps each axis's own direction. A
            // window of 200 by 100 in a viewport of 100 by 100 gives 0.5 and 1, so both become
            // 0.5.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // The window origin lands on the viewport origin. With a window origin of 100, a scale of 0.5
    // and a viewport origin of 10, x = 300 maps to 300 * 0.5 + (10 - 50) = 110.
    const QTransform pageToDevice(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx,
                                  s.viewportOrg.y() - s.windowOrg.y() * sy);
    // QTransform products apply the left factor first: world, then page, then device to image.
    return s.world * pageToDevice * m_deviceToImage;
}

void MetafileCanvas::Charge(qint64 units) {
    m_budget.ChargeWork(units, "metafile");
}

void MetafileCanvas::ChargeArea(const QRectF& imageBox) {
    Charge(CoveredPixels(imageBox, m_size));
}

void MetafileCanvas::ChargePoints(qint64 count) {
    // The count is capped before it is multiplied, so a huge count from a record cannot overflow,
    // yet the capped charge still exceeds the limit. With a limit of 1000000 the cap is 1953 + 1
    // points, which costs 1000448.
    Charge(std::min(count, m_budget.Limits().maxWork / kPointWork + 1) * kPointWork);
}

void MetafileCanvas::ChargeShape(const QPainterPath& shape, const QTransform& toImage, double reach,
                                 bool stroke, bool fill) {
    // Each edge as it is mapped onto the picture, a curve's by its control points (which
    // the curve never leaves); a filled figure also by the edge that closes it.
    qint64 crossed = 0;
    QPointF start, last;
    // Filling closes open figures implicitly, so the closing edge is counted only for fills, and
    // not when the figure already ends where it began. Before the first figure both points are
    // equal and nothing is added.
    const auto closeFigure = [&] {
        if (fill && last != start) {
            crossed += CrossedPixels(last, start, m_size, reach);
        }
    };
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element element = shape.elementAt(i);
        const QPointF at = toImage.map(QPointF(element.x, element.y));
        if (element.isMoveTo()) {
            closeFigure();
            start = at;
        } else {
            crossed += CrossedPixels(last, at, m_size, reach);
        }
        last = at;
    }
    closeFigure();
    // Stroke and fill each walk the edges, so a shape that has both pays twice. Edges crossing 52
    // pixels in all then cost 512 + 2 * 16 * 52 = 2176; with neither, only the fixed cost remains.
    const int passes = (stroke ? 1 : 0) + (fill ? 1 : 0);
    Charge(kDrawWork + passes * kEdgeWork * crossed);
}

// Modes 2 and 3 differ in which transform acts first. With a world that doubles and a t that
// shifts by 5, x = 1 becomes (1 + 5) * 2 = 12 in mode 2 and 1 * 2 + 5 = 7 in mode 3.
void MetafileCanvas::ModifyWorldTransform(const QTransform& t, int mode) {
    switch (mode) {
    case 1:
        m_state.world = QTransform();
        break;
    case 2:
        m_state.world = t * m_state.world;
        break;
    case 3:
        m_state.world = m_state.world * t;
        break;
    case 4:
        m_state.world = t;
        break;
    default:
        break;
    }
}

// The saved copy holds the selected pen, brush and font by value, but neither the object table nor
// the open path, so a restore leaves those two as they are.
void MetafileCanvas::SaveDC() {
    if (m_saved.size() < kMaxSavedStates) {
        m_saved.push_back(m_state);
    }
}

void MetafileCanvas::RestoreDC(int level) {
    // With three states saved, -1 picks index 2 and 1 picks index 0. Level 0 gives -1 and is
    // ignored, like any level outside the stack. The 64-bit sum keeps extreme levels from
    // overflowing.
    const qint64 target = level < 0 ? qint64(m_saved.size()) + level : qint64(level) - 1;
    if (target < 0 || target >= qint64(m_saved.size())) {
        return;
    }
    m_state = m_saved[static_cast<size_t>(target)];
    // The restored state and those saved after it are dropped, so a level can be restored only
    // once.
    m_saved.resize(static_cast<size_t>(target));
}

// Filling the first free slot fixes the index by which later calls name the object, which is why
// objects that are never drawn with must still occupy one. When the table is full the object is
// dropped.
void MetafileCanvas::AddObject(const MetaObject& object) {
    for (MetaObject& slot : m_objects) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = object;
            return;
        }
    }
}

void MetafileCanvas::PutObject(size_t index, const MetaObject& object) {
    if (index < m_objects.size()) {
        m_objects[index] = object;
    }
}

// The object is copied into the state, so deleting or replacing its slot afterwards does not
// change what is selected. A free slot or a MetaOther leaves the selection alone.
void MetafileCanvas::SelectObject(size_t index) {
    if (index >= m_objects.size()) {
        return;
    }
    const MetaObject& o = m_objects[index];
    if (const auto* pen = std::get_if<MetaPen>(&o)) {
        m_state.pen = *pen;
    } else if (const auto* brush = std::get_if<MetaBrush>(&o)) {
        m_state.brush = *brush;
    } else if (const auto* font = std::get_if<MetaFont>(&o)) {
        m_state.font = *font;
    }
}

void MetafileCanvas::SelectStockObject(int stock) {
    // These are greys with equal components, so the byte order of the colour does not matter.
    static const uint32_t brushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (stock >= 0 && stock <= 4) {
        m_state.brush = MetaBrush{0, brushes[stock], 0, {}};
    } else if (stock == 5) {
        m_state.brush = MetaBrush{1, 0, 0, {}};
    } else if (stock == 6 || stock == 7) {
        m_state.pen = MetaPen{0, 0, stock == 6 ? 0xFFFFFFu : 0u};
    } else if (stock == 8) {
        m_state.pen = MetaPen{5, 0, 0};
    } else if (stock >= 10 && stock <= 17) {
        m_state.font = MetaFont{};
    }
}

void MetafileCanvas::DeleteObject(size_t index) {
    if (index < m_objects.size()) {
        m_objects[index] = std::monostate{};
    }
}

QPen MetafileCanvas::MakePen() const {
    const MetaPen& p = m_state.pen;
    const int dash = p.style & 0xF;
    // Style 5 is the null pen; FinishPath also sets it to suppress the outline.
    if (dash == 5) {
        return Qt::NoPen;
    }
    QPen pen(QColor(ToQRgb(p.colour)));
    pen.setWidthF(std::max(0.0, p.width)); // 0: one pixel whatever the mapping
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                          Qt::SolidLine};
    // Style 6 is drawn as a plain solid line, and so are the values above it.
    pen.setStyle(dash <= 6 ? styles[dash] : Qt::SolidLine);
    // The style packs three choices: 0x2201 gives a dashed line with flat caps and mitred joins.
    // Unlisted cap and join bits fall back to round.
    const int caps = p.style & 0xF00, joins = p.style & 0xF000;
    pen.setCapStyle(caps == 0x100 ? Qt::SquareCap : caps == 0x200 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(joins == 0x1000   ? Qt::BevelJoin
                     : joins == 0x2000 ? Qt::MiterJoin
                                       : Qt::RoundJoin);
    return pen;
}

QBrush MetafileCanvas::MakeBrush() const {
    const MetaBrush& b = m_state.brush;
    const QColor colour(ToQRgb(b.colour));
    switch (b.style) {
    case 0:
        return QBrush(colour);
    case 1:
        return Qt::NoBrush;
    case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
        // A hatch number outside the table must not index it; such a brush fills solid.
        return QBrush(colour, b.hatch >= 0 && b.hatch <= 5 ? hatches[b.hatch] : Qt::SolidPattern);
    }
    default:
        // A pattern whose picture could not be decoded is a null image, and the brush's plain
        // colour stands in for it.
        return b.pattern.isNull() ? QBrush(colour) : QBrush(b.pattern);
    }
}

void MetafileCanvas::Draw(QPainterPath path, bool fill) {
    if (m_inPath) {
        // Nothing is painted or charged as a shape here; that happens when FinishPath sends the
        // gathered path back through this method with the bracket closed.
        m_path.addPath(path);
        return;
    }
    path.setFillRule(m_state.fillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    const QTransform toImage = LogicalToImage();
    const QPen pen = MakePen();
    // This reach is in logical units because it widens the box before mapping. The edge charge
    // needs pixels instead: a pen of width 4 at a scale of 3 reaches 4 / 2 * 3 + 1 = 7.
    const double reach = pen.widthF() / 2 + 1;
    // The pen's reach in pixels: a pen of width 0 is one pixel wide whatever the mapping.
    const double scale =
        std::max(QLineF(toImage.map(QPointF(0, 0)), toImage.map(QPointF(1, 0))).length(),
                 QLineF(toImage.map(QPointF(0, 0)), toImage.map(QPointF(0, 1))).length());
    ChargeShape(path, toImage, pen.widthF() / 2 * scale + 1, pen.style() != Qt::NoPen, fill);
    ChargeArea(toImage.mapRect(path.controlPointRect().adjusted(-reach, -reach, reach, reach)));
    m_painter.setTransform(toImage);
    // In opaque mode the background colour shows in the gaps of dashed lines and hatched brushes.
    m_painter.setBackgroundMode(m_state.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QColor(ToQRgb(m_state.bkColour)));
    m_painter.setPen(pen);
    m_painter.setBrush(fill ? MakeBrush() : QBrush(Qt::NoBrush));
    m_painter.drawPath(path);
}

void MetafileCanvas::MoveTo(QPointF p) {
    if (m_inPath) {
        ChargePoints(1);
        m_path.moveTo(p);
    }
    m_state.position = p;
}

void MetafileCanvas::LineTo(QPointF p) {
    ChargePoints(1);
    PolylineTo(QPolygonF{p});
}

void MetafileCanvas::Polyline(const QPolygonF& points) {
    if (points.isEmpty()) {
        return;
    }
    QPainterPath path;
    path.addPolygon(points);
    Draw(std::move(path), false);
}

void MetafileCanvas::PolylineTo(const QPolygonF& points) {
    if (points.isEmpty()) {
        return;
    }
    if (m_inPath) {
        // An empty QPainterPath would start its first line at (0,0), so the current position has
        // to be put in first.
        if (m_path.elementCount() == 0) {
            m_path.moveTo(m_state.position);
        }
        for (const QPointF& p : points) {
            m_path.lineTo(p);
        }
    } else {
        QPainterPath path(m_state.position);
        for (const QPointF& p : points) {
            path.lineTo(p);
        }
        Draw(std::move(path), false);
    }
    m_state.position = points.back();
}

void MetafileCanvas::PolyBezier(const QPolygonF& points) {
    if (points.isEmpty()) {
        return;
    }
    const QPointF saved = m_state.position;
    const bool inPath = m_inPath;
    if (inPath) {
        m_path.moveTo(points[0]);
    }
    // PolyBezierTo starts its curve at the current position, so the first point is passed to it
    // that way.
    m_state.position = points[0];
    PolyBezierTo(points.mid(1));
    if (!inPath) {
        m_state.position = saved; // PolyBezier leaves the current position alone
    }
}

void MetafileCanvas::PolyBezierTo(const QPolygonF& points) {
    QPainterPath curve(m_state.position);
    // Each curve takes two control points and an end point; leftovers are ignored, so five points
    // make one curve.
    for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
        m_state.position = points[i + 2];
    }
    if (m_inPath) {
        if (m_path.elementCount() == 0) {
            // The current position has already moved to the end of the curve, so the start is read
            // back from the curve itself.
            m_path.moveTo(curve.elementAt(0));
        }
        m_path.connectPath(curve);
    } else {
        Draw(std::move(curve), false);
    }
}

void MetafileCanvas::Polygon(const QPolygonF& points) {
    if (points.size() < 2) {
        return;
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    Draw(std::move(path), true);
}

// All polygons go into one path so that the fill mode works across them: under the alternate rule,
// a polygon inside another cuts a hole.
void MetafileCanvas::PolyPolygon(const std::vector<QPolygonF>& polygons) {
    QPainterPath path;
    qsizetype elements = 0;
    for (const QPolygonF& polygon : polygons) {
        elements += polygon.size() + 1;
    }
    path.reserve(elements);
    for (const QPolygonF& polygon : polygons) {
        if (polygon.size() >= 2) {
            path.addPolygon(polygon);
            path.closeSubpath();
        }
    }
    Draw(std::move(path), true);
}

void MetafileCanvas::Rectangle(const QRectF& box) {
    QPainterPath path;
    path.addRect(box.normalized());
    Draw(std::move(path), true);
}

void MetafileCanvas::RoundRect(const QRectF& box, QSizeF corner) {
    QPainterPath path;
    // The corner is the full size of the rounding ellipse while Qt takes radii, so 20 by 10
    // becomes 10 and 5.
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
    Draw(std::move(path), true);
}

void MetafileCanvas::Ellipse(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box.normalized());
    Draw(std::move(path), true);
}

void MetafileCanvas::ArcShape(ArcKind kind, const QRectF& rawBox, QPointF start, QPointF end) {
    const QRectF box = rawBox.normalized();
    const double a1 = AngleOf(box.center(), start);
    // A start at 90 degrees and an end at 0 give -90, which becomes a sweep of 270.
    double span = AngleOf(box.center(), end) - a1;
    if (span <= 0) {
        span += 360; // counter-clockwise from start to end; equal points: a full turn
    }
    QPainterPath path;
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes arcTo draw the first radius and the closing line the
        // second. The other kinds must move to the arc's start first, or a stray line would lead
        // to it.
        path.moveTo(box.center());
        path.arcTo(box, a1, span);
    } else {
        path.arcMoveTo(box, a1);
        path.arcTo(box, a1, span);
    }
    if (kind != ArcKind::Arc) {
        path.closeSubpath();
    }
    Draw(std::move(path), kind != ArcKind::Arc);
}

void MetafileCanvas::Text(QPointF reference, const QString& text, bool opaque, const QRectF* clip) {
    if (m_inPath) {
        return; // text outlines in paths are not drawn
    }
    const QTransform toImage = LogicalToImage();
    // The background box is filled before the checks on the text, so it appears even when the
    // string is empty or its size is out of range.
    if (opaque && clip != nullptr) {
        Charge(kDrawWork);
        ChargeArea(toImage.mapRect(clip->normalized()));
        m_painter.setTransform(toImage);
        m_painter.fillRect(clip->normalized(), QColor(ToQRgb(m_state.bkColour)));
    }
    const MetaFont& f = m_state.font;
    // The sign of the height is ignored, and 0 means 16 logical units. Measuring the mapped
    // vertical gives the size in pixels under rotation too: a height of -20 at a scale of 0.5
    // makes 10.
    const double height = f.height == 0 ? 16 : std::abs(f.height);
    const double pixels =
        QLineF(toImage.map(QPointF(0, 0)), toImage.map(QPointF(0, height))).length();
    if (text.isEmpty() || pixels < 1 || pixels > kMaxFontPixels) {
        return;
    }
    QFont font(f.face);
    font.setPixelSize(std::max(1, qRound(pixels)));
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    // The characters are laid out and drawn, their glyphs made at the font's size, wherever
    // they fall; a font is found and opened the first time it is drawn in.
    Charge(kDrawWork + text.size() * (kCharacterWork + font.pixelSize() / 4));
    // insert reports true only for a key not seen before, so each font pays its set-up cost once
    // per canvas.
    if (m_fontsMade.insert(font.key()).second) {
        Charge(kFontWork);
    }
    const QFontMetricsF metrics(font);
    const int align = m_state.textAlign;
    const QPointF anchor = toImage.map((align & 1) != 0 ? m_state.position : reference);
    // drawText places the baseline, so each alignment becomes an offset from the anchor to the
    // baseline. With an ascent of 12 and a descent of 3, top alignment puts it 12 below the anchor
    // and bottom alignment 3 above.
    double dx = 0, dy = metrics.ascent(); // TA_TOP
    if ((align & 6) == 6) {
        dx = -metrics.horizontalAdvance(text) / 2;
    } else if ((align & 6) == 2) {
        dx = -metrics.horizontalAdvance(text);
    }
    if ((align & 24) == 24) {
        dy = 0;
    } else if ((align & 24) == 8) {
        dy = -metrics.descent();
    }
    QTransform placed;
    placed.translate(anchor.x(), anchor.y());
    // Escapement counts counter-clockwise and QTransform turns clockwise on a y-down image, so 900
    // becomes -90. The offsets are applied inside the rotation, so the text turns about its
    // anchor.
    placed.rotate(-f.escapement / 10.0);
    ChargeArea(placed.mapRect(
        QRectF(dx, dy - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height())));
    // The font size is already in image pixels, so only the placement is set here; using the full
    // mapping would scale the glyphs twice.
    m_painter.setTransform(placed);
    m_painter.setFont(font);
    m_painter.setPen(QColor(ToQRgb(m_state.textColour)));
    m_painter.setBackgroundMode(m_state.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(QColor(ToQRgb(m_state.bkColour)));
    m_painter.drawText(QPointF(dx, dy), text);
}

void MetafileCanvas::PatBlt(const QRectF& box) {
    const QTransform toImage = LogicalToImage();
    Charge(kDrawWork);
    ChargeArea(toImage.mapRect(box.normalized()));
    m_painter.setTransform(toImage);
    m_painter.fillRect(box.normalized(), MakeBrush());
}

// The source is flipped to rows counted from the top: in a DIB 100 rows high, a source at y = 0
// with height 30 starts at row 70.
void MetafileCanvas::StretchDib(const QRectF& dest, const QRectF& source, const QImage& dib,
                                uint32_t rop) {
    if (dib.isNull()) {
        return;
    }
    const QTransform toImage = LogicalToImage();
    const QRectF target = dest.normalized();
    Charge(kDrawWork);
    ChargeArea(toImage.mapRect(target));
    // The source's rows count from the bottom of the DIB; a destination of negative width or
    // height mirrors the picture, about the middle of the rectangle it fills.
    const QRectF src(source.x(), dib.height() - source.y() - source.height(), source.width(),
                     source.height());
    QTransform mirror;
    // The calls take effect on a point in reverse order: move the centre to the origin, flip, move
    // back. With the centre at 50, x = 40 goes to -10, 10 and then 60.
    mirror.translate(target.center().x(), target.center().y());
    mirror.scale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
    mirror.translate(-target.center().x(), -target.center().y());
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case 0x008800C6:
        mode = QPainter::RasterOp_SourceAndDestination;
        break; // SRCAND
    case 0x00EE0086:
        mode = QPainter::RasterOp_SourceOrDestination;
        break; // SRCPAINT
    case 0x00660046:
        mode = QPainter::RasterOp_SourceXorDestination;
        break; // SRCINVERT
    case 0x00330008:
        mode = QPainter::RasterOp_NotSource;
        break; // NOTSRCCOPY
    // Any other raster operation is drawn as a plain copy over the picture.
    default:
        break;
    }
    m_painter.setTransform(mirror * toImage);
    m_painter.setCompositionMode(mode);
    m_painter.drawImage(target, dib, src);
    // The other drawing methods do not set a composition mode, so it must be put back for them.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void MetafileCanvas::BeginPath() {
    m_path = QPainterPath();
    m_inPath = true;
}

void MetafileCanvas::AbortPath() {
    m_path = QPainterPath();
    m_inPath = false;
}

void MetafileCanvas::FinishPath(bool fill, bool stroke) {
    // The bracket must be closed first, or Draw would append the path to itself instead of
    // painting it.
    m_inPath = false;
    const MetaPen pen = m_state.pen;
    if (!stroke) {
        m_state.pen.style = 5;
    }
    Draw(std::move(m_path), fill);
    m_state.pen = pen;
    m_path = QPainterPath();
}

QImage MetafileCanvas::DecodePicture(const QByteArray& dib, PictureUse use) {
    // Decoded within what is left of the file's work, and of the largest picture's pixels
    // beside the picture drawn on and the patterns kept.
    ImageLimits limits = m_budget.Limits();
    // With a limit of 1000000 pixels, a 500 by 400 picture and 50000 pattern pixels already kept,
    // 750000 remain for this one.
    limits.maxPixels -= qint64(m_size.width()) * m_size.height() + m_patternPixels;
    limits.maxWork -= m_budget.WorkSpent();
    ImageBudget part(limits);
    QImage picture;
    try {
        picture = DecodePackedDib(dib, part);
    } catch (const ImageKitError&) {
    }
    // Work spent on a picture that failed is charged as well, so a file full of broken pictures
    // still uses up its budget.
    Charge(part.WorkSpent());
    if (use == PictureUse::Pattern) {
        // A null picture has zero size and adds nothing.
        m_patternPixels += qint64(picture.width()) * picture.height();
    }
    return picture;
}

QImage RenderMetafile(QSize size, const QTransform& deviceToImage, double pixelsPerMm,
                      size_t objectSlots, ImageBudget& budget, const char* formatName,
                      const std::function<void(MetafileCanvas&)>& play) {
    QImage image =
        budget.AllocateImage(size.width(), size.height(), QImage::Format_RGB32, formatName);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is returned; QPainter must not outlive
        // or still be active on the image handed out.
        MetafileCanvas dc(image, deviceToImage, pixelsPerMm, objectSlots, budget);
        play(dc);
    }
    return image;
}

} // namespace platform::imagekit
