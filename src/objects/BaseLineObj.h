#pragma once
// The base of every stroke object (the straight line and the polyline family): the
// arrowhead settings with their properties, and the line colour a line borrows from the
// anchor it is attached to.

#include "objects/LumenDrawObj.h"
#include "objects/ObjArray.h"

#include <algorithm>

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

    // Feedback while a straight line is dragged over other objects' anchors: a drag
    // gathers the anchored objects when it begins, shows at each step which ends would
    // attach, and forgets them when it ends.
    void OnBeginTrack() override { ClearLineFeedback(); }
    void OnEndTrack(int /*reason*/) override { EraseEndMarkers(); }
    // Snaps the corner that the handle drags to an anchor within the snapping distance,
    // moving the rectangle's edges along; 1 when it snapped.
    int OnTrackRect(int handle, platform::Rect* rect) override;
    // A straight line shows itself as a band with frames round the ends that would attach.
    bool DrawTrackFeedback(const platform::Rect& rect, TrackFeedback* out) override;

    // Gathers the page's objects with anchors (for a line with a link) and empties the
    // markers.
    void ClearLineFeedback();
    // The start and end points of the line over a dragged rectangle.
    virtual void ComputeEndPoints(const platform::Rect& rect);
    // Which ends of the line over the rectangle would attach to an anchor; true when
    // neither would.
    bool FindEndAnchors(const platform::Rect& rect);
    // The band over the rectangle and the end markers.
    bool DrawLineFeedback(const platform::Rect& rect, TrackFeedback* out);
    // Places a 16 by 16 marker round each end that attaches and adds its centre.
    void DrawEndMarkers(TrackFeedback* out);
    // Empties the markers and the gathered objects.
    void EraseEndMarkers();

    // The largest arrowhead the Arrowhead Height and Length values offer.
    static constexpr int kMaxArrowheadSize = 99;
    // A stored arrowhead height or length within 0 and that: a size from a damaged record
    // would leave the int range in the arrowhead geometry.
    static int BoundedArrowheadSize(int stored) { return std::clamp(stored, 0, kMaxArrowheadSize); }

    int m_arrowhead = kArrowNone;
    int m_arrowheadType = 2; // stealth
    int m_arrowheadHeight = 20;
    int m_arrowheadLength = 20;
    platform::COLORREF m_altLineColor = platform::kColorNone;

    // State of one drag, between OnBeginTrack and OnEndTrack (page coordinates).
    bool m_startAttaches = false;
    bool m_endAttaches = false;
    platform::Point m_startPoint;
    platform::Point m_endPoint;
    platform::Rect m_startMarker;
    platform::Rect m_endMarker;
    clsObjArray m_candidates; // not owning
};

// Whether the point lies within the tolerance of the segment from (x1, y1) to (x2, y2):
// the distance to the segment's nearest point, truncated, is at most the tolerance.
bool PointNearSegment(int px, int py, int x1, int y1, int x2, int y2, int tolerance);
