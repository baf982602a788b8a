// The drawing primitives of the image store: the paint tools draw through these.

#include "objects/ArrowGeometry.h"
#include "objects/SmoothDrawing.h"
#include "paint/DIBSection.h"
#include "paint/DIBSectionPixels.h"
#include "paint/PaintFootprint.h"
#include "platform/LogFont.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <vector>

using platform::COLORREF;
using platform::Point;
using platform::Rect;

namespace {

// The rectangle with its corners ordered.
Rect Normalized(int x1, int y1, int x2, int y2) {
    Rect r(x1, y1, x2, y2);
    r.NormalizeRect();
    return r;
}

// The anti-aliased pen of the figures and lines: the colour, the width, round caps.
QPen FigurePen(QRgb color, int width) {
    return MakeSmoothPen(platform::FromQRgb(color), 255, std::max(width, 1), kDashSolid);
}

// The region the pen covers when it strokes the path.
QPainterPath Outline(const QPainterPath& path, const QPen& pen) {
    QPainterPathStroker stroker(pen);
    return stroker.createStroke(path);
}

} // namespace

void clsDIBSection::PaintRect(const Rect& r, const std::function<void(QPainter&)>& paint) {
    const QImage before = ToImage(r);
    if (before.isNull()) {
        return;
    }
    QImage after = before.copy();
    {
        QPainter painter(&after);
        painter.translate(-r.left, -r.top);
        paint(painter);
    }
    WriteChangedPixels(before, after, r.TopLeft());
}

void clsDIBSection::CoverRect(const Rect& r, QRgb color) {
    DibPixels pixels(*this);
    const uint32_t value = pixels.Encode(color);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if ((pixels.Read(x, y) ^ color) & 0xFFFFFF) {
                pixels.Write(x, y, value);
            }
        }
    }
}

bool clsDIBSection::PaintRegion(Rect bounds, const std::function<void(QPainter&)>& paint,
                                const QPainterPath& reach, const QPainterPath& covered,
                                QRgb color) {
    if (IsEmpty()) {
        return false;
    }
    Rect r;
    if (!r.IntersectRect(bounds, Rect(0, 0, GetWidth(), GetHeight()))) {
        return true; // wholly outside: nothing to change
    }
    if (reach.isEmpty()) {
        PaintRect(r, paint);
        return true;
    }
    // Each row of tiles: the runs of tiles the painting reaches are painted, the tiles it
    // covers take its colour, the others stay as they are.
    const clsPaintFootprint footprint(r, Changes::kTile, reach, covered);
    for (int row = footprint.FirstRow(); row < footprint.FirstRow() + footprint.Rows(); ++row) {
        const int end = footprint.FirstColumn() + footprint.Columns();
        int run = -1; // the first column of the run of reached tiles
        for (int column = footprint.FirstColumn(); column <= end; ++column) {
            const auto kind =
                column < end ? footprint.At(column, row) : clsPaintFootprint::kUntouched;
            if (kind == clsPaintFootprint::kReached) {
                run = run < 0 ? column : run;
                continue;
            }
            if (run >= 0) {
                PaintRect(footprint.Span(run, column - 1, row), paint);
                run = -1;
            }
            if (kind == clsPaintFootprint::kCovered) {
                CoverRect(footprint.Span(column, column, row), color);
            }
        }
    }
    return true;
}

bool clsDIBSection::SetPoint(int x, int y, int width, COLORREF color) {
    if (IsEmpty()) {
        return false;
    }
    if (width <= 1) {
        if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
            return false;
        }
        SetPixelRGB(x, y, PaintColor(color));
        return true;
    }
    // A round dot of the pen's width, not smoothed.
    const QRgb c = PaintColor(color);
    return PaintRegion(Rect(x - width, y - width, x + width + 1, y + width + 1), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(c));
        p.drawEllipse(QPointF(x + 0.5, y + 0.5), width / 2.0, width / 2.0);
    });
}

bool clsDIBSection::DrawLine(int x1, int y1, int x2, int y2, int width, COLORREF color) {
    if (x1 == x2 && y1 == y2) {
        // A line from a point to itself is its two round caps: a round dot of the pen's
        // width (a 1-pixel line is one whole pixel), which Qt would not stroke.
        const double radius = width / 2.0;
        return width <= 1
                   ? SetPoint(x1, y1, 1, color)
                   : PaintDisc(QRectF(x1 - radius, y1 - radius, width, width), PaintColor(color));
    }
    const QRgb c = PaintColor(color);
    Rect bounds = Normalized(x1, y1, x2, y2);
    bounds.InflateRect(width + 2, width + 2);
    QPainterPath line(QPointF(x1, y1));
    line.lineTo(QPointF(x2, y2));
    return PaintRegion(
        bounds,
        [&](QPainter& p) {
            SmoothDrawingScope smooth(p);
            p.setPen(FigurePen(c, width));
            p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        },
        Outline(line, FigurePen(c, width)));
}

bool clsDIBSection::PaintDisc(const QRectF& outer, QRgb color) {
    const QRect pixels = outer.toAlignedRect();
    QPainterPath reach;
    reach.addEllipse(outer.adjusted(-1, -1, 1, 1));
    return PaintRegion(
        Rect(pixels.left() - 2, pixels.top() - 2, pixels.right() + 3, pixels.bottom() + 3),
        [&](QPainter& p) {
            SmoothDrawingScope smooth(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgb(color));
            p.drawEllipse(outer);
        },
        reach);
}

void clsDIBSection::DrawArrow(int x1, int y1, int x2, int y2, int /*width*/, COLORREF color,
                              int arrowType, int arrowPosition, int arrowLength, int arrowWidth,
                              int penWidth) {
    if (x1 == x2 && y1 == y2) {
        // Heads have no direction on a line from a point to itself: the shaft's dot.
        DrawLine(x1, y1, x2, y2, penWidth, color);
        return;
    }
    const COLORREF c = platform::FromQRgb(PaintColor(color));
    Rect bounds = Normalized(x1, y1, x2, y2);
    const int reach = std::max(arrowLength, arrowWidth) + penWidth + 2;
    bounds.InflateRect(reach, reach);
    // The heads lie within their length and width of the line's ends.
    QPainterPath line(QPointF(x1, y1));
    line.lineTo(QPointF(x2, y2));
    QPen heads(Qt::black, 2.0 * (arrowLength + arrowWidth + penWidth + 2));
    heads.setCapStyle(Qt::RoundCap);
    PaintRegion(
        bounds,
        [&](QPainter& p) {
            DrawArrowLine(p, Point(x1, y1), Point(x2, y2), c, arrowType, arrowPosition, arrowLength,
                          arrowWidth, penWidth, 255, kDashSolid, false);
        },
        Outline(line, heads));
}

bool clsDIBSection::FloodFill(int x, int y, COLORREF color) {
    if (IsEmpty() || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight()) {
        return false;
    }
    DibPixels pixels(*this);
    const QRgb surface = pixels.Read(x, y) & 0xFFFFFF;
    const uint32_t fill = pixels.Encode(PaintColor(color));
    const int w = GetWidth(), h = GetHeight();
    // Every pixel is visited at most once; the stack holds at most one entry per pixel.
    std::vector<bool> seen(size_t(w) * size_t(h));
    std::vector<Point> stack{Point(x, y)};
    const auto matches = [&](int px, int py) {
        return !seen[size_t(py) * size_t(w) + size_t(px)] &&
               (pixels.Read(px, py) & 0xFFFFFF) == surface;
    };
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (!matches(p.x, p.y)) {
            continue;
        }
        // The run of the row through p, then the rows above and below it.
        int left = p.x, right = p.x;
        while (left > 0 && matches(left - 1, p.y)) {
            --left;
        }
        while (right + 1 < w && matches(right + 1, p.y)) {
            ++right;
        }
        for (int i = left; i <= right; ++i) {
            seen[size_t(p.y) * size_t(w) + size_t(i)] = true;
            pixels.Write(i, p.y, fill);
        }
        for (int ny : {p.y - 1, p.y + 1}) {
            if (ny < 0 || ny >= h) {
                continue;
            }
            for (int i = left; i <= right; ++i) {
                if (matches(i, ny) && (i == left || !matches(i - 1, ny))) {
                    stack.emplace_back(i, ny);
                }
            }
        }
    }
    return true;
}

bool clsDIBSection::FillRect(const Rect& rect, COLORREF color) {
    if (IsEmpty()) {
        return false;
    }
    Rect r;
    if (!r.IntersectRect(rect, Rect(0, 0, GetWidth(), GetHeight()))) {
        return true;
    }
    DibPixels pixels(*this);
    const uint32_t value = pixels.Encode(PaintColor(color));
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            pixels.Write(x, y, value);
        }
    }
    return true;
}

bool clsDIBSection::FillAll(COLORREF color) {
    return FillRect(Rect(0, 0, GetWidth() + 1, GetHeight() + 1), color);
}

bool clsDIBSection::DrawRectangle(int x1, int y1, int x2, int y2, int width, COLORREF color,
                                  bool filled, bool rounded) {
    if (x1 == x2 && y1 == y2 && (width == 1 || filled)) {
        // One pixel: a filled figure has no pen to widen it.
        return SetPoint(x1, y1, 1, color);
    }
    if (x1 == x2 && y1 == y2) {
        rounded = false; // one pixel has no room for round corners: a square of the pen
    }
    Rect r = Normalized(x1, y1, x2, y2);
    r.right += 1;
    r.bottom += 1;
    const QRgb c = PaintColor(color);
    Rect bounds = r;
    bounds.InflateRect(width + 2, width + 2);
    QPainterPath path;
    if (rounded) {
        // Corner radius from the width alone; the corner squares have side 2r.
        // Angles turn clockwise on screen, so they are negated for the path.
        const double l = r.left, t = r.top, rt = r.right, b = r.bottom;
        const double rad = std::max(1, r.Width() / 10), d = 2 * rad;
        path.moveTo(l + rad, t);
        path.lineTo(rt - d, t);
        path.arcTo(QRectF(rt - d, t, d, d), -270, -90);
        path.lineTo(rt, b - rad);
        path.arcTo(QRectF(rt - d, b - d, d, d), 0, -90);
        path.lineTo(l + rad, b);
        path.arcTo(QRectF(l, b - d, d, d), -90, -90);
        path.lineTo(l, t + rad);
        path.arcTo(QRectF(l, t, d, d), -180, -90);
        path.closeSubpath();
    } else {
        path.addRect(QRectF(r.left, r.top, r.Width(), r.Height()));
    }
    const auto paint = [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        if (filled) {
            p.fillPath(path, QColor::fromRgb(c));
        } else {
            SmoothDrawingScope smooth(p);
            p.strokePath(path, FigurePen(c, width));
        }
    };
    return filled ? PaintRegion(bounds, paint, path, path, c)
                  : PaintRegion(bounds, paint, Outline(path, FigurePen(c, width)));
}

bool clsDIBSection::DrawEllipse(int x1, int y1, int x2, int y2, int width, COLORREF color,
                                bool filled) {
    if (x1 == x2 && y1 == y2 && (width == 1 || filled)) {
        // One pixel: a filled figure has no pen to widen it.
        return SetPoint(x1, y1, 1, color);
    }
    const Rect r = Normalized(x1, y1, x2, y2);
    const QRectF box(r.left, r.top, r.Width() + 1, r.Height() + 1);
    const QRgb c = PaintColor(color);
    Rect bounds = r;
    bounds.InflateRect(width + 2, width + 2);
    QPainterPath ellipse;
    ellipse.addEllipse(box);
    if (!filled && std::min(box.width(), box.height()) <= width) {
        // The pen covers the whole inside (a click, or a narrow ellipse): the figure is the
        // disc its outer edge bounds, which a stroke would leave with a hole.
        const double half = width / 2.0;
        return PaintDisc(box.adjusted(-half, -half, half, half), c);
    }
    const auto paint = [&](QPainter& p) {
        if (filled) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgb(c));
            p.drawEllipse(box);
        } else {
            SmoothDrawingScope smooth(p);
            p.setPen(FigurePen(c, width));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(box);
        }
    };
    return filled ? PaintRegion(bounds, paint, ellipse, ellipse, c)
                  : PaintRegion(bounds, paint, Outline(ellipse, FigurePen(c, width)));
}

bool clsDIBSection::DrawText(const QString& text, const Rect& rect, unsigned format, COLORREF color,
                             const platform::LogFont* font) {
    if (text.isEmpty()) {
        return true;
    }
    const QRgb c = color == kSystemTextColor
                       ? QGuiApplication::palette().color(QPalette::WindowText).rgb()
                       : PaintColor(color);
    int flags = (format & DT_CENTER)  ? Qt::AlignHCenter
                : (format & DT_RIGHT) ? Qt::AlignRight
                                      : Qt::AlignLeft;
    flags |= (format & DT_VCENTER)  ? Qt::AlignVCenter
             : (format & DT_BOTTOM) ? Qt::AlignBottom
                                    : Qt::AlignTop;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        flags |= Qt::TextWordWrap;
    }
    QRect drawn;
    const bool painted = PaintRegion(rect, [&](QPainter& p) {
        if (font) {
            p.setFont(font->ToQFont());
        }
        p.setPen(QColor::fromRgb(c));
        p.drawText(rect.ToQRect(), flags, text, &drawn);
    });
    return painted && drawn.height() > 0;
}
