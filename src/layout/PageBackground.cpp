/*
 * Paints the layers of a page background and decides when transparency is shown. The checkerboard
 * exists in two forms that must keep the same cell size and phase: DrawCheckerboard paints it
 * through a QPainter, and ShowTransparentAsCheckerboard writes it into an image in place of one
 * colour. A colour of none means that there is nothing to fill or replace, except in
 * TransparentFillColor, which then gives white.
 */
#include "layout/PageBackground.h"

#include <QImage>
#include <QPainter>

using platform::COLORREF;
using platform::Rect;

namespace {

constexpr int kCheckerCell = 8;
constexpr COLORREF kCheckerGrey = 0xD4D4D4;
constexpr COLORREF kGridMarkColor = 0x0000FF; // red
constexpr int kSmallestMarkedStep = 5;

void FillCell(QPainter& painter, const Rect& cell, const Rect& clip, QColor color) {
    Rect part;
    // Cells at the right and bottom edges are cut to the rectangle: at a width of 20 the third
    // column is 4 pixels wide.
    if (part.IntersectRect(cell, clip)) {
        painter.fillRect(part.ToQRect(), color);
    }
}

} // namespace

void FillPageColor(QPainter& painter, const Rect& rect, COLORREF color) {
    if (!platform::IsColorNone(color)) {
        painter.fillRect(rect.ToQRect(), platform::ToQColor(color));
    }
}

COLORREF TransparentFillColor(COLORREF transColor) {
    return platform::IsColorNone(transColor) ? platform::RGB(255, 255, 255) : transColor;
}

void DrawGridMarks(QPainter& painter, const Rect& rect, int gx, int gy) {
    // Both steps must be positive, or the loops below would not end.
    if (gx < kSmallestMarkedStep || gy <= 0) {
        return;
    }
    const QColor red = platform::ToQColor(kGridMarkColor);
    for (int y = rect.top; y < rect.bottom; y += gy) {
        for (int x = rect.left; x < rect.right; x += gx) {
            // Lines from (x - 1, y) to (x + 1, y) and from (x, y - 1) to (x, y + 1), each
            // without its end point.
            painter.fillRect(x - 1, y, 2, 1, red);
            painter.fillRect(x, y - 1, 1, 2, red);
        }
    }
}

void DrawCheckerboard(QPainter& painter, const Rect& rect) {
    painter.fillRect(rect.ToQRect(), Qt::white);
    const QColor grey = platform::ToQColor(kCheckerGrey);
    for (int c = 0; rect.left + kCheckerCell * c < rect.right; ++c) {
        const int x = rect.left + kCheckerCell * c;
        // Odd columns start one cell lower: column 0 has grey at 0 and 16, column 1 at 8 and 24.
        for (int y = rect.top + kCheckerCell * (c % 2); y < rect.bottom; y += 2 * kCheckerCell) {
            FillCell(painter, Rect(x, y, x + kCheckerCell, y + kCheckerCell), rect, grey);
        }
    }
}

void ShowTransparentAsCheckerboard(QImage& picture, COLORREF transColor) {
    if (platform::IsColorNone(transColor)) {
        return;
    }
    // The loop below reads each scan line as QRgb values, which needs 32 bits a pixel. A picture
    // without a transparent colour has returned above and keeps its format.
    picture.convertTo(QImage::Format_RGB32);
    // The top byte is masked off here and in the comparison, so only red, green and blue decide.
    const QRgb key = platform::ToQRgb(transColor) & 0xFFFFFF;
    const QRgb grey = platform::ToQRgb(kCheckerGrey) | 0xFF000000u;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == key) {
                // Pixel (9, 3) is in cell (1, 0), an odd sum, and turns white; (9, 10) is in cell
                // (1, 1) and turns grey.
                const bool greyCell = (x / kCheckerCell + y / kCheckerCell) % 2 == 0;
                line[x] = greyCell ? grey : 0xFFFFFFFFu;
            }
        }
    }
}

bool ShowsTransparencyCheckerboard(COLORREF first, COLORREF second, COLORREF transColor) {
    const bool firstNone = platform::IsColorNone(first);
    const bool secondNone = platform::IsColorNone(second);
    // One transparent or absent colour is not enough: a first colour of none with a solid second
    // one gives false.
    return (firstNone && secondNone) ||
           (first == transColor && (second == transColor || secondNone)) ||
           (firstNone && second == transColor);
}
