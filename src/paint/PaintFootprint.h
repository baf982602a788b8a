#pragma once
// Where a painting can change an image, tile by tile: the tiles it cannot reach, those it
// may change some pixels of, and those it covers whole with its one opaque colour. The
// image store paints a figure on the tiles it reaches and fills the ones it covers, instead
// of painting over the whole box of the figure, which for a large outline on a large
// picture is nearly all of the picture.

#include "platform/Geometry.h"

#include <QPainterPath>
#include <cstdint>
#include <vector>

class clsPaintFootprint {
public:
    enum Kind : uint8_t { kUntouched = 0, kReached = 1, kCovered = 2 };
    // Pixels this near the edge of a region count as reached: antialiasing reaches the
    // pixels the edge passes through, and the painter's curves lie within a pixel of the
    // region's.
    static constexpr double kMargin = 3;

    // The tiles of the side given, counted from the image's corner, that meet area.
    // reach: the region whose pixels the painting may change; covered: the region whose
    // pixels it makes its one colour, inside reach (empty when it has none). Both are
    // taken with their fill rules.
    clsPaintFootprint(const platform::Rect& area, int tile, const QPainterPath& reach,
                      const QPainterPath& covered);

    int FirstColumn() const { return m_firstColumn; }
    int FirstRow() const { return m_firstRow; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    // The kind of the tile at that column and row (counted from the image's corner).
    Kind At(int column, int row) const {
        return m_kinds[size_t(row - m_firstRow) * size_t(m_columns) +
                       size_t(column - m_firstColumn)];
    }
    // The part of area that the tiles from column `first` to `last` of the row cover.
    platform::Rect Span(int first, int last, int row) const;

private:
    // Marks with 1 the tiles within kMargin of an edge of the region; tiles wholly inside
    // it with 2.
    std::vector<uint8_t> Classify(const QPainterPath& region) const;

    platform::Rect m_area;
    int m_tile;
    int m_firstColumn;
    int m_firstRow;
    int m_columns;
    int m_rows;
    std::vector<Kind> m_kinds;
};
