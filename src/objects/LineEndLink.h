#pragma once
// A straight line's attachment of its two ends to anchors of other objects, and the
// line's geometry within its rectangle. All points are page coordinates.

#include "platform/Geometry.h"

#include <QString>

namespace platform {
class Archive;
}
class clsAnchorHolder;
class clsLumenObj;
class clsObjArray;

class clsLineEndLink {
public:
    // Which points of the line's rectangle the line joins.
    enum Corner {
        kTopLeftToBottomRight = 0,
        kTopRightToBottomLeft = 2,
        kHorizontal = 6,
        kVertical = 8
    };
    static constexpr int kSnapSquare = 16;

    struct End {
        QString target; // (Name) of the object the end is attached to; empty = free
        int anchorId = -1;
    };

    virtual ~clsLineEndLink() = default;

    // Corner code, swap byte, then 0 ends, or 2 ends (anchor id word, target name) when
    // either end names a target. Any other count is damage.
    virtual void Serialize(platform::Archive& ar);
    // Corner code, swap flag and both ends; not the owner.
    virtual void CopyFrom(const clsLineEndLink& other);
    // After a resize that may have turned the rectangle over: fixes corner code and swap
    // so the ends stay where they were drawn, and normalises the rectangle.
    virtual void NormalizeOrientation(bool setRect);
    // Re-attaches both ends to the anchors under them. Nothing during batch operations.
    virtual bool ReSnap(bool always);
    // Moves the ends attached to the named object's anchors to where they lie now.
    virtual bool FollowAnchors(const QString& name, clsAnchorHolder& holder);
    // Frees every end naming the object (every end for null); anchor counts stay.
    virtual void ClearEndsNaming(const QString* name);

    // The ends in the owner's rectangle by corner code (exchanged with swap), with their
    // rectangle positions.
    void GetEndPoints(platform::Point* first, platform::Point* second, bool swap,
                      int* firstPosition, int* secondPosition) const;
    platform::Point GetFirstEndPoint() const;
    platform::Point GetSecondEndPoint() const;
    // Sets the owner's rectangle edges from two points by their positions; true when the
    // rectangle changed.
    bool SetEndPoints(platform::Point first, platform::Point second, int firstPosition,
                      int secondPosition);

    clsLumenObj* GetStartTarget(int* anchorId) const { return Target(0, anchorId); }
    clsLumenObj* GetEndTarget(int* anchorId) const { return Target(1, anchorId); }
    bool IsStartAttached() const { return !m_ends[0].target.isEmpty(); }
    bool IsEndAttached() const { return !m_ends[1].target.isEmpty(); }

    // Frees an end (its lowest bit picks it: 0 and 2 the first, 1 and 3 the second),
    // giving its anchor's count back. False for a free end.
    bool DetachEnd(int endIndex);
    // Snaps an end to the first anchor of the candidates whose square holds the point
    // and that accepts it; a full anchor pushes the point out of its square. Testing
    // changes no attachment (and may move the line rectangle's edges along).
    bool SnapEnd(int endIndex, platform::Point* point, int* position, const clsObjArray& candidates,
                 int side, platform::Rect* lineRect, bool testOnly);
    // The second end, then the first; true when either snapped.
    bool SnapEnds(platform::Point* first, int* firstPosition, platform::Point* second,
                  int* secondPosition, const clsObjArray& candidates, int side,
                  platform::Rect* lineRect, bool testOnly);

    End m_ends[2];
    int m_cornerCode = kTopLeftToBottomRight;
    bool m_swap = true;
    clsLumenObj* m_owner = nullptr; // the line; not owned
    bool m_visited = false;

private:
    clsLumenObj* Target(int end, int* anchorId) const;
};
