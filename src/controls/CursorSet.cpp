/*
 * Finds a cursor id in a fixed table and renders the matching SVG resource into a pixmap cursor at
 * the screen's pixel ratio. Both public functions use the same lookup, so an id that Has refuses
 * gets the arrow from Get.
 */
#include "controls/CursorSet.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

struct CursorPicture {
    unsigned id;
    const char* file;
    int hotX;
    int hotY;
};

// Hot spots count from the top left of the 32-unit square, whatever the pixel ratio.
constexpr CursorPicture kCursors[] = {
    {clsCursorSet::kOpenHand, "171-open-hand", 15, 15},
    {clsCursorSet::kClosedHand, "174-closed-hand", 15, 17},
    {clsCursorSet::kOpenHandMove, "27912-open-hand-move", 15, 15},
    {clsCursorSet::kCrosshair, "180-crosshair", 15, 15},
    {clsCursorSet::kBrush, "188-brush", 3, 28},
    {clsCursorSet::kPencil, "107-pencil", 2, 29},
    {clsCursorSet::kPaintCross, "28145-figure-cross", 15, 15},
    {clsCursorSet::kPaintPickColor, "28146-pick-color", 2, 29},
    {clsCursorSet::kPaintPen, "28147-pen", 2, 29},
    {clsCursorSet::kPaintAirbrush, "28149-airbrush", 6, 6},
    {clsCursorSet::kPaintFloodFill, "28150-flood-fill", 3, 29},
    {clsCursorSet::kPaintEraser, "28151-eraser", 3, 28},
};
constexpr int kCursorSize = 32;

const CursorPicture* Find(unsigned id) {
    for (const CursorPicture& picture : kCursors) {
        if (picture.id == id) {
            return &picture;
        }
    }
    return nullptr;
}

} // namespace

bool clsCursorSet::Has(unsigned id) {
    return Find(id) != nullptr;
}

QCursor clsCursorSet::Get(unsigned id, qreal pixelRatio) {
    const CursorPicture* picture = Find(id);
    if (picture == nullptr) {
        return QCursor(Qt::ArrowCursor);
    }
    QSvgRenderer renderer(QStringLiteral(":/cursors/%1.svg").arg(QLatin1String(picture->file)));
    // At a ratio of 1.5 the pixmap is 48 pixels wide.
    const int side = qRound(kCursorSize * pixelRatio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is changed and copied into the cursor.
        QPainter painter(&pixmap);
        renderer.render(&painter, QRectF(0, 0, side, side));
    }
    // Makes the 48 pixels count as 32 units again, so the table's hot spots fit unscaled.
    pixmap.setDevicePixelRatio(pixelRatio);
    return QCursor(pixmap, picture->hotX, picture->hotY);
}
