#pragma once
// One connection point of a layout object: where on the object's rectangle it lies and
// how many line ends may attach to it.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/Serializable.h"

class clsAnchorItem : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsAnchorItem)

public:
    // Positions on the rectangle.
    enum Position {
        kTopLeft = 0,
        kTopRight,
        kBottomRight,
        kBottomLeft,
        kTopCentre,
        kRightMiddle,
        kBottomCentre,
        kLeftMiddle,
        kCentre
    };

    // Eleven fields, the same order both ways; words read signed.
    void Serialize(platform::Archive& ar) override;
    // Every field but the id takes its new value.
    void Reset();
    // Every field, the id included.
    void CopyFrom(const clsAnchorItem& other) { *this = other; }
    // Every field but the id equal.
    bool IsSame(const clsAnchorItem& other) const;

    int m_id = -1;
    int m_position = kTopLeft;
    platform::Point m_offset;
    bool m_offsetInPixels = true; // else per cent of the rectangle's size
    int m_snappedIn = 0;          // first ends attached
    int m_snappedOut = 0;         // second ends attached
    int m_maxSnappedIn = 99;      // -1: no limit
    int m_maxSnappedOut = 99;
    int m_gridOffset = 0;
    platform::COLORREF m_snapColor = platform::kColorNone;
    bool m_useSnapColor = false;
};
