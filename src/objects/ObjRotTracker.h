#pragma once
// The tracker every layout object owns: it holds the object's position rectangle, its
// selection state (the style word), its unrotated rectangle and its rotation angle. It
// places and draws the selection handles at the view's zoom, answers which handle lies
// under a point, snaps a dragged rectangle to the grid and builds the outline shown while
// a drag runs. The modal loops that drag it belong to the view (RectTrackLoop and
// RotateTrackLoop).

#include "platform/Geometry.h"

#include <QtCore/qnamespace.h>
#include <cstdint>
#include <vector>

class LayoutViewServices;
class QPainter;
class clsLumenObj;

// The colours of the selection handles.
struct HandleColors {
    uint32_t alternateFill = 0x208020;
    uint32_t alternatePen = 0xFFFFFF;
    uint32_t fill = 0xFF0000;
    uint32_t pen = 0xFFFFFF;
    uint32_t highlightFill = 0x0000FF;
};

// The grid a dragged rectangle snaps to: its step, and whether whole rectangles snap to
// the grid's cells (grid-cell mode) rather than edges to its lines.
struct GridSnap {
    int x = 1;
    int y = 1;
    bool cellMode = false;
};

class clsObjRotTracker {
public:
    // Style word bits.
    static constexpr uint32_t kHatchedBorder = 0x04;
    static constexpr uint32_t kHandlesInside = 0x08;
    static constexpr uint32_t kHandlesOutside = 0x10;
    static constexpr uint32_t kAlternateColors = 0x80;
    static constexpr uint32_t kHighlightShift = 8;

    // Handle numbers: 0 to 3 the corners clockwise from the top-left, 4 to 7 the edges
    // clockwise from the top, 8 the inside.
    static constexpr int kHitNothing = -1;
    static constexpr int kHitTopLeft = 0;
    static constexpr int kHitTopRight = 1;
    static constexpr int kHitBottomRight = 2;
    static constexpr int kHitBottomLeft = 3;
    static constexpr int kHitMiddle = 8;

    clsObjRotTracker() = default;
    explicit clsObjRotTracker(const platform::Rect& rect) : m_rect(rect) {}
    virtual ~clsObjRotTracker() = default;

    // The tracked object's view; null without an object.
    LayoutViewServices* GetObjectView() const;

    // The rectangle inflated by MulDiv(handle size + 1, 100, zoom) on every side while the
    // object is selected.
    platform::Rect GetTrueRect(int zoom) const;
    // Which handle lies under a page point: 0 to 7 a handle, 8 inside, -1 nothing. The
    // handles are tested where they are drawn at the view's zoom.
    int HitTest(platform::Point pt) const;
    int HitTestHandles(platform::Point pt) const;
    // Handles present for hit testing: for a connector line outside a group its two end
    // handles; else the corners, plus the edge middles when the rectangle is large enough.
    unsigned GetHandleMask() const;
    // Handles drawn as squares: away from 100 per cent only the corners, plus the edge
    // middles above 100 per cent for an ungrouped object large enough on the screen.
    unsigned GetDrawHandleMask() const;
    // The square of one handle around the rectangle, in page coordinates at 100 per cent.
    platform::Rect GetHandleRect(int handle) const;
    // The square of one handle as drawn: at 100 per cent the square above moved by the
    // canvas origin; at other zooms a square of that size just outside the rectangle,
    // which is taken in device coordinates (device) or as it stands.
    platform::Rect GetHandleRect(int handle, bool device) const;
    // Centre of the unrotated rectangle, halves truncated toward zero.
    platform::Point GetBoundsCenter() const;

    // Draws the handles of a selected object with a painter in device coordinates: squares,
    // or circles in free-rotate mode; a grouped object shows those of its group frame.
    void DrawHandles(QPainter& painter, const HandleColors& colors, bool freeRotate,
                     bool viewHasSelection);

    // One step of a move or resize in page coordinates, after the mouse moved the handle's
    // edges: the rectangle is snapped to the grid (unless Alt is held), kept to its aspect
    // ratio (Shift, or any turned object) or, for a line, to 45-degree steps. While an
    // object is being inserted it may also adjust the rectangle itself.
    void AdjustPageRect(int handle, platform::Rect* rect, Qt::KeyboardModifiers modifiers,
                        const GridSnap& grid, bool inserting);
    // Snaps the edges the handle moves (page coordinates) to a grid of gx by gy pixels.
    void SnapEdgesToGrid(int gx, int gy, int handle, platform::Rect* rect) const;

    // The outline of the object drawn over a rectangle in client coordinates: the object's
    // outline scaled from the rectangle the drag began with; strokes separated by the
    // separator point. Without an object, the rectangle's border.
    std::vector<platform::Point> SelectionOutline(const platform::Rect& client) const;
    // The outline turned by the tracker's angle about the client centre of the bounds.
    std::vector<platform::Point> RotatedOutline(const LayoutViewServices& view) const;
    // The angle in degrees from the centre of the bounds to a point, (-180, 180].
    double GetAngleToPoint(int x, int y) const;
    // Whether a line's rectangle runs against its handle's direction.
    bool IsRectInverted(const platform::Rect& rect) const;
    // Called after the angle changed in a rotation step; nothing here.
    virtual void OnChangedAngle(double /*previousAngle*/) {}

    // Which handle of the rectangle in client coordinates a client point hits, by the
    // squares of a rectangle with handles outside it: -1 nothing, 0 to 7, 8 inside.
    int HitTestClient(const platform::Rect& client, platform::Point pt) const;

    uint32_t m_nStyle = 0;
    platform::Rect m_rect;    // position rectangle, page pixels
    platform::Size m_sizeMin; // minimum size while resizing
    int m_nHandleSize = 0;
    int m_nLastHandle = -1;           // handle of the latest adjustment
    bool m_bChangedLive = false;      // the latest change was not the final one of a drag
    bool m_bAllowInvert = false;      // the rectangle may run from any corner
    platform::Rect m_rectLast;        // the rectangle the aspect ratio and outline scale from
    platform::Rect m_rectStart;       // m_rect when the latest move, resize or band began
    platform::Rect m_rectBounds;      // the unrotated rectangle, page pixels
    platform::Rect m_rectRotated;     // the rectangle the outline was last built for
    clsLumenObj* m_pObject = nullptr; // not owned
    double m_dAngle = 0.0;            // degrees; positive turns clockwise on the screen

private:
    int Zoom() const;
    platform::Point CanvasOrigin() const;
    // Page to device coordinates: scaled by the zoom, moved by the canvas origin.
    platform::Rect ToDevice(const platform::Rect& rect) const;
};

// The edges a handle moves: the x edge and the y edge, null when it moves none (the inside
// moves the left and top edges).
void HandleEdges(platform::Rect& rect, int handle, int** px, int** py);
// Moves the dragged edge away from the opposite one until the rectangle has the minimum
// size; with inverting allowed the size counts by its absolute value and keeps its sign.
void EnforceMinimumSize(platform::Rect& rect, int handle, platform::Size minimum, bool allowInvert);
// The square of a handle of a rectangle with handles outside it (handle size - 1 beyond its
// edges), the handle named from the rectangle's normalised corners.
platform::Rect BaseHandleSquare(const platform::Rect& rect, int handle, int handleSize);
// The moving end of a line dragged with its other end fixed, in steps of 45 degrees: each
// sector of 22.5 degrees keeps the larger of the two deltas.
platform::Point ConstrainLineEnd(int fixedX, int fixedY, int movingX, int movingY);
// Moves a rectangle so that its edges fall on a grid of gx by gy pixels, keeping its size.
void SnapRectToGrid(int gx, int gy, platform::Rect* rect);
// Adds the scrolled amounts to the edges of a rectangle that the handle does not move.
void ShiftFixedEdges(platform::Rect* rect, int handle, int dx, int dy);
