/*
 * Sorts the tiles of an area by what a painting does to them, from two regions given as paths.
 * Classify does the work for one region at a time: it walks the edges once, marking the tiles near
 * them and noting where they cross the middle line of each tile row, then sweeps along those lines
 * to decide the remaining tiles. The constructor runs it for both regions and merges the results
 * into m_kinds, which stays fixed afterwards. Span turns a run of tiles back into pixels.
 */
#include "paint/PaintFootprint.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

using platform::Rect;

namespace {

// Where a region's edge crosses the middle line of a row of tiles, and which way it goes
// (1 down, -1 up).
struct Crossing {
    double x;
    int direction;
};

} // namespace

// Right and bottom are exclusive, hence the 1 taken off: with tiles of 64, an area from 100 to 200
// has first column 1, last column 199 / 64 = 3, so 3 columns. The initialisers use members set
// before them, so the declaration order in the class matters. The division rounds toward zero, so
// the area is expected at coordinates of zero or more.
clsPaintFootprint::clsPaintFootprint(const Rect& area, int tile, const QPainterPath& reach,
                                     const QPainterPath& covered)
    : m_area(area), m_tile(tile), m_firstColumn(area.left / tile), m_firstRow(area.top / tile),
      m_columns((area.right - 1) / tile - m_firstColumn + 1),
      m_rows((area.bottom - 1) / tile - m_firstRow + 1),
      m_kinds(size_t(m_columns) * size_t(m_rows), kUntouched) {
    const std::vector<uint8_t> reached = Classify(reach);
    const std::vector<uint8_t> inside =
        covered.isEmpty() ? std::vector<uint8_t>() : Classify(covered);
    // A tile that covered holds only in part has 1 there and stays reached. One outside reach
    // stays untouched whatever covered says.
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (reached[i] != 0) {
            m_kinds[i] = !inside.empty() && inside[i] == 2 ? kCovered : kReached;
        }
    }
}

// The last column is included: with tiles of 64, columns 1 to 2 of row 0 give x from 64 to 192 and
// y from 0 to 64, before the cut to the area.
Rect clsPaintFootprint::Span(int first, int last, int row) const {
    Rect span(first * m_tile, row * m_tile, (last + 1) * m_tile, (row + 1) * m_tile);
    span.IntersectRect(span, m_area);
    return span;
}

std::vector<uint8_t> clsPaintFootprint::Classify(const QPainterPath& region) const {
    std::vector<uint8_t> kinds(m_kinds.size(), 0);
    std::vector<std::vector<Crossing>> crossings(static_cast<size_t>(m_rows));
    // Indices are clamped to the grid; a box wholly outside it leaves the first index above the
    // last, and nothing is marked.
    const auto mark = [&](double left, double top, double right, double bottom) {
        const int firstColumn = std::max(m_firstColumn, int(std::floor(left / m_tile)));
        const int lastColumn =
            std::min(m_firstColumn + m_columns - 1, int(std::floor(right / m_tile)));
        const int firstRow = std::max(m_firstRow, int(std::floor(top / m_tile)));
        const int lastRow = std::min(m_firstRow + m_rows - 1, int(std::floor(bottom / m_tile)));
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                kinds[size_t(row - m_firstRow) * size_t(m_columns) +
                      size_t(column - m_firstColumn)] = 1;
            }
        }
    };
    for (const QPolygonF& polygon : region.toSubpathPolygons()) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            // Every subpath is closed for filling.
            const QPointF a = polygon[i];
            const QPointF b = polygon[(i + 1) % polygon.size()];
            // The edge in pieces no longer than half a tile, each with the tiles within
            // the margin of its box.
            const int pieces =
                std::max(1, int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) * 2 / m_tile)));
            // Marking the box of a whole slanting edge would take in tiles far from it. With tiles
            // of 64, an edge 100 long is cut into 4 pieces of 25.
            for (int piece = 0; piece < pieces; ++piece) {
                const QPointF p = a + (b - a) * piece / pieces;
                const QPointF q = a + (b - a) * (piece + 1) / pieces;
                mark(std::min(p.x(), q.x()) - kMargin, std::min(p.y(), q.y()) - kMargin,
                     std::max(p.x(), q.x()) + kMargin, std::max(p.y(), q.y()) + kMargin);
            }
            // Where the edge crosses the middle lines of the rows.
            if (a.y() == b.y()) {
                // A level edge crosses no middle line, and its height of zero would be the divisor
                // below.
                continue;
            }
            const double low = std::min(a.y(), b.y());
            const double high = std::max(a.y(), b.y());
            // A middle line at the edge's upper end counts, one at its lower end does not, so a
            // corner on the line is not counted twice as the outline passes through. With tiles of
            // 64, an edge from y 32 to 96 crosses row 0 only; the line of row 1, at 96, is left to
            // the next edge.
            const int firstRow =
                std::max(m_firstRow, int(std::ceil((low - m_tile / 2.0) / m_tile)));
            const int lastRow = std::min(m_firstRow + m_rows - 1,
                                         int(std::ceil((high - m_tile / 2.0) / m_tile)) - 1);
            for (int row = firstRow; row <= lastRow; ++row) {
                const double y = row * m_tile + m_tile / 2.0;
                // Only rows are limited to the grid, not x: an edge left of the area still decides
                // what is inside.
                crossings[size_t(row - m_firstRow)].push_back(
                    {a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()),
                     b.y() > a.y() ? 1 : -1});
            }
        }
    }
    // The tiles no edge comes near lie wholly inside or outside: as their middle does.
    const bool winding = region.fillRule() == Qt::WindingFill;
    for (int row = 0; row < m_rows; ++row) {
        std::vector<Crossing>& line = crossings[size_t(row)];
        std::sort(line.begin(), line.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        size_t next = 0;
        int count = 0;
        for (int column = 0; column < m_columns; ++column) {
            const double x = (m_firstColumn + column) * m_tile + m_tile / 2.0;
            // Both the crossings and the tile middles run from left to right, so next never has to
            // go back.
            while (next < line.size() && line[next].x <= x) {
                count += winding ? line[next].direction : 1;
                ++next;
            }
            uint8_t& kind = kinds[size_t(row) * size_t(m_columns) + size_t(column)];
            // Tiles already marked 1 keep that mark, since an edge may divide them even when their
            // middle is inside.
            if (kind == 0 && (winding ? count != 0 : count % 2 != 0)) {
                kind = 2;
            }
        }
    }
    return kinds;
}
