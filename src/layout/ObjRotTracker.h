#pragma once
// The tracker every layout object owns: it holds the object's position rectangle, its
// selection state (the style word), its unrotated rectangle and its rotation angle.

#include "platform/Geometry.h"

#include <cstdint>

class clsLumenObj;

class clsObjRotTracker {
public:
    // Style word bits.
    static constexpr uint32_t kHatchedBorder = 0x04;
    static constexpr uint32_t kHandlesInside = 0x08;
    static constexpr uint32_t kHandlesOutside = 0x10;
    static constexpr uint32_t kAlternateColors = 0x80;

    // Handle numbers.
    static constexpr int kHitNothing = -1;
    static constexpr int kHitMiddle = 8;

    clsObjRotTracker() = default;
    explicit clsObjRotTracker(const platform::Rect& rect) : m_rect(rect) {}
    virtual ~clsObjRotTracker() = default;

    // The rectangle inflated by MulDiv(handle size + 1, 100, zoom) on every side while the
    // object is selected.
    platform::Rect GetTrueRect(int zoom) const;
    // Which handle lies under a page point: 0 to 7 a handle, 8 inside, -1 nothing. The
    // handle squares are those of an unscrolled view at 100 per cent.
    int HitTest(platform::Point pt, int zoom) const;
    // Handles present for hit testing: the corners, plus the edge middles when the
    // rectangle is large enough to hold them.
    unsigned GetHandleMask() const;
    // The square of one handle in page coordinates at 100 per cent.
    platform::Rect GetHandleRect(int handle) const;
    // Centre of the unrotated rectangle, halves truncated toward zero.
    platform::Point GetBoundsCenter() const;

    uint32_t m_nStyle = 0;
    platform::Rect m_rect;    // position rectangle, page pixels
    platform::Size m_sizeMin; // minimum size while resizing
    int m_nHandleSize = 0;
    int m_nLastHandle = -1;           // handle of the latest adjustment
    platform::Rect m_rectLast;        // last tracked rectangle (drag feedback)
    platform::Rect m_rectBounds;      // the unrotated rectangle, page pixels
    platform::Rect m_rectRotated;     // the rectangle the outline was last built for
    clsLumenObj* m_pObject = nullptr; // not owned
    double m_dAngle = 0.0;            // degrees; positive turns clockwise on the screen
};
