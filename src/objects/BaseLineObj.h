#pragma once
// The base of every stroke object (the straight line and the polyline family): the
// arrowhead settings with their properties, and the line colour a line borrows from the
// anchor it is attached to.

#include "objects/LumenDrawObj.h"

class clsBaseLineObj : public clsLumenDrawObj {
    QUILLARET_DECLARE_SERIAL(clsBaseLineObj)

public:
    // Bits of the arrowhead field.
    enum Arrowhead { kArrowNone = 0, kArrowStart = 1, kArrowEnd = 2, kArrowBoth = 3 };

    enum PropertyId : unsigned {
        kPropArrowhead = 27179,
        kPropArrowheadType = 27190,
        kPropArrowheadHeight = 27340,
        kPropArrowheadLength = 27341,
    };

    void CopyFrom(const clsLumenObj& src) override;
    void SetDefaults() override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    void GetProperties(clsPropList& list, bool full) override;
    bool GetLogFont(platform::LogFont* /*out*/, bool /*resolve*/) const override { return false; }
    // The line colour; a line without colour that is attached to an anchor with a snap
    // colour takes that colour while the animation has a transparent colour.
    bool GetLineColor(platform::COLORREF* out) const override;

    int m_arrowhead = kArrowNone;
    int m_arrowheadType = 2; // stealth
    int m_arrowheadHeight = 20;
    int m_arrowheadLength = 20;
    platform::COLORREF m_altLineColor = platform::kColorNone;
};

// Whether the point lies within the tolerance of the segment from (x1, y1) to (x2, y2):
// the distance to the segment's nearest point, truncated, is at most the tolerance.
bool PointNearSegment(int px, int py, int x1, int y1, int x2, int y2, int tolerance);
