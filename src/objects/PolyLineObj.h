#pragma once
// A page object of straight segments through a list of vertices, open (two ends that may
// carry arrowheads) or closed (the last vertex equals the first). The vertices are the
// object's outline, relative to the centre of its unrotated rectangle; vertex operations
// act only while the angle is 0.

#include "objects/AnchorHolder.h"
#include "objects/BaseLineObj.h"

#include <vector>

class clsObjArray;

class clsPolyLineObj : public clsBaseLineObj {
    QUILLARET_DECLARE_SERIAL(clsPolyLineObj)

public:
    static constexpr uint32_t kExtraMark = 0xEFBF3449u;
    // Cursors of point editing.
    enum VertexCursor : int {
        kCursorAddVertex = 27967,
        kCursorMoveVertex = 27968,
        kCursorDeleteVertex = 28006,
    };
    // Status hints.
    enum : unsigned { kHintEditPoints = 371, kHintPointEditMode = 372 };

    // The drawing object record (with the extra part and the anchor list inside the
    // object record), then: before version 400 pen style, line width, fill and line
    // colour; the arrowhead bits, the arrowhead height (word); from version 400 the
    // arrowhead type and length; the vertex count (word) and the vertices.
    void Serialize(platform::Archive& ar) override;
    // Writes the mark; reads the mark or skips the older list that stands in its place.
    void SerializeExtra(platform::Archive& ar) override;

    void CopyFrom(const clsLumenObj& src) override;
    void SetDefaults() override;
    std::unique_ptr<clsPropObj> CreateProperty(unsigned id, bool full) override;
    QString GetTypeName() const override;
    clsAnchorHolder* GetAnchorHolder(int kind) override {
        return GetAnchorHolderOr(kind, &m_anchors);
    }

    int HitTest(platform::Point pt) override;
    // Inside a closed filled polyline, else near a segment: the hit given, else -1.
    virtual int HitTestInside(platform::Point pt, int hit);
    void Draw(QPainter& painter) override;
    virtual void DrawArrowheads(QPainter& painter);

    // Fits the vertices to the rectangle first, except in a batch of the view.
    void Update(bool full, int hint) override;
    // The full update of a polyline read back as it was stored: its vertices are kept, even
    // where a resize's truncation left them short of the box.
    void UpdateAsStored();
    // The vertices are the outline: nothing to build.
    void BuildOutline() override {}
    bool IsClosed() const override;
    bool IsRotatable() const override { return false; }

    // Vertices in page coordinates.
    int GetVertexCount() const { return GetPointCount(); }
    virtual platform::Point GetVertex(int i) const;
    virtual void SetVertex(int i, platform::Point p);
    // Replaces the vertices by page points and fits the rectangle to them.
    void SetVertices(const std::vector<platform::Point>& points);
    // Fits the rectangle to the vertices (taken as page points when pointsRelative is
    // false) and makes them relative to the new rectangle.
    virtual void NormalizePoints(bool pointsRelative);
    // Scales the vertices to the rectangle after a resize.
    void FitPointsToRect() override;

    // Point editing.
    virtual platform::Rect GetVertexHandleRect(int i) const;
    virtual bool ArePointsClose(platform::Point a, platform::Point b) const;
    virtual bool CanEditVertices() const { return m_vertexEditing; }
    virtual bool CanDeleteVertex() const;
    virtual bool DeleteVertex(int i);
    // The vertex whose handle holds the point; -1 none; -2 an end vertex that may not be
    // edited.
    int HitTestVertex(platform::Point pt) const;
    // The first segment near the point, -1 none.
    int HitTestSegment(platform::Point pt) const;
    // After a vertex moved (or was inserted): closes an open polyline whose ends met, else
    // removes one of a pair of neighbours that came together.
    void MergeCloseVertices(bool insertion, int i);
    // Opens a closed polyline (at the vertex under the point when there is one) or closes
    // an open one; a turned polyline stays as it is.
    bool ToggleClosed(platform::Point pt) override;
    // A press in point-edit mode edits a vertex.
    bool OnPointEditPress(platform::Point client, bool shift) override {
        return EditVertexAt(client, shift);
    }
    // The press on a vertex (client point): Shift deletes it when the polyline can spare
    // it; otherwise the vertex, or a new one on the segment under the point, is dragged.
    // False when the press hit no vertex or segment or changed nothing.
    bool EditVertexAt(platform::Point client, bool shift);
    // Over a vertex: the move cursor, or with Shift the delete cursor; over a segment the
    // add cursor.
    int SetVertexCursor(platform::Point pt, bool shift) const override;
    // Status hint: how to edit the points, by the view's point-edit mode.
    bool ShowStatusHint(const QString& text) override;
    // In point-edit mode a selected polyline shows its vertex handles instead of the
    // tracker's.
    void DrawTracker(QPainter& painter, const HandleColors& colors, bool freeRotate,
                     bool viewHasSelection) override;
    // The 6 by 6 squares round the editable vertices, with a painter in device coordinates.
    virtual void DrawVertexHandles(QPainter& painter);
    // Joins the lines (ends meeting within 4 screen pixels) into this polyline's vertices.
    bool JoinLines(const clsObjArray& lines);

    clsAnchorHolder m_anchors;

private:
    platform::Point Centre() const;
};

// The chain test: two or more straight lines whose ends meet within 4 pixels of the
// screen (the view of the lines shows them at its zoom), reversed as needed. With out, the
// chain's vertices in page coordinates (the midpoints of the meeting ends; a chain ending
// within 4 screen pixels of its start closes exactly).
bool BuildChainPoints(const clsObjArray& lines, std::vector<platform::Point>* out);
