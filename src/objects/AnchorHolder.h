#pragma once
// The anchors of one object (or group record) and where each lies on its owner,
// rotation included. Points are page coordinates.

#include "objects/AnchorFmt.h"
#include "platform/Color.h"
#include "platform/Geometry.h"

class QPainter;
class clsLumenObj;
class clsObjArray;

class clsAnchorHolder {
public:
    virtual ~clsAnchorHolder() = default;

    // The anchors in use: the list's count, or the limit when it is positive and smaller.
    virtual int GetAnchorCount() const;
    virtual clsAnchorFmt& GetAnchorFmt() { return m_anchors; }
    const clsAnchorFmt& GetAnchorFmt() const { return m_anchors; }
    // The anchor's count for the end (0 first, 1 second) has reached its maximum.
    virtual bool IsAnchorFull(const clsAnchorItem& anchor, int endIndex) const;

    clsAnchorItem* FindAnchor(int id) const;
    // Any anchor with a line end attached.
    bool HasLinkedAnchors() const;
    // Replaces the anchors by one per set bit 0 to 8 of the mask, at that position.
    void SetDefaultAnchors(unsigned mask);
    // Sets every anchor's attached counts to 0.
    void ClearSnapCounts();
    // How far the anchors reach beyond the rectangle, plus 10 each way.
    platform::Size GetAnchorMargin() const;
    // Puts the page point of the anchor with that id (or at that index), rotated with its
    // owner, into *point; true when that changed *point. Colour := its snap colour when
    // it uses one, else none. False and *id := -1 when there is no such anchor.
    bool GetAnchorPoint(platform::Point* point, int* id, platform::COLORREF* color,
                        bool byIndex) const;

    // Draws a marker at every anchor in use while the owner's view is editable, show is
    // set and the painter does not print. The painter works in device units.
    virtual void DrawMarkers(QPainter& painter, bool show) const;
    // A 5 by 5 marker about the point: window-coloured, outlined in the colour (blue for
    // none), crossed through its middle.
    virtual void DrawMarker(QPainter& painter, int x, int y, platform::COLORREF color) const;

    // Moves the attached ends of the given lines (or of every line of the current page
    // with an attached end) to this holder's anchors; true when a line moved. Only while
    // an anchor has ends attached.
    bool ReRouteLines(const clsObjArray* lines);
    // Frees every end of the current page's lines that names the owner; the anchors'
    // counts stay. Returns the number of ends freed.
    int DetachLines();

    clsLumenObj* m_owner = nullptr; // not owned

private:
    clsAnchorFmt m_anchors;
};

// Appends the current page's objects that carry anchors, from the back-most to the
// front-most, leaving out one object (a line never attaches to itself); answers the
// array's count.
int CollectAnchoredObjects(clsObjArray& out, const clsLumenObj* except);
