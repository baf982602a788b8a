#pragma once
// What layout objects ask of the layout page that holds them and of the layout view
// that shows it. The layout document and view implement these; tests use doubles.

#include "platform/Color.h"
#include "platform/Geometry.h"

#include <QString>
#include <memory>
#include <optional>

namespace platform {
struct RuntimeClass;
}
class clsExtDib;
class clsLumenObj;
class clsLumenViewObj;
class clsObjArray;
class clsOwnedObjArray;

// A frame's page: its drawing objects (index 0 front-most) and its root object.
class LayoutPage {
public:
    virtual ~LayoutPage() = default;
    virtual clsOwnedObjArray& GetObjects() = 0;
    virtual clsLumenViewObj* GetRootObject() = 0;
};

// One vertex dragged in point-edit mode: where it starts and its two neighbours, in client
// coordinates; a neighbour flagged absent takes no part in the rubber band.
struct VertexDrag {
    platform::Point previous;
    platform::Point current;
    platform::Point next;
    bool noPrevious = false;
    bool noNext = false;
};

class LayoutViewServices {
public:
    virtual ~LayoutViewServices() = default;

    // Zoom in per cent (10 to 1000).
    virtual int GetZoom() const = 0;
    // False while the preview plays.
    virtual bool IsEditable() const = 0;
    virtual bool IsFreeRotateMode() const = 0;
    // Whether a handle hit may resize in the current mode.
    virtual bool CanSnapHandles() const = 0;
    virtual bool IsGridCellMode() const = 0;
    virtual int GetGridWidth() const = 0;
    virtual int GetGridHeight() const = 0;
    virtual bool GetSingleFocusState() const = 0;
    virtual bool IsUndoEnabled() const = 0;
    // True while objects are dragged together, the page is read or links are renewed:
    // lines then skip re-snapping.
    virtual bool IsInBatchOperation() const = 0;
    // True while a chain of line segments is drawn one click at a time: its segments keep
    // their ends where they were drawn (no snapping to anchors nearby), so that they meet
    // and join into one object.
    virtual bool IsDrawingChain() const = 0;

    // The objects selected together (empty when one object has the focus alone); the
    // list never owns them.
    virtual clsObjArray& GetSelectionList() = 0;
    virtual int GetFocusIndex() const = 0;
    // The 16 custom colours the colour dialog offers.
    virtual platform::COLORREF* GetCustomColors() = 0;

    // The first object of the current page named exactly so and of the class
    // when one is given, else the page root when its name matches, else null.
    virtual clsLumenObj* FindObjectByName(const QString& name,
                                          const platform::RuntimeClass* cls) = 0;
    // The current page's objects that meet the rectangle (page coordinates).
    virtual void ObjectsInRect(clsObjArray& out, const platform::Rect& rect) = 0;

    // Page rectangle to client coordinates (zoom, scroll and canvas origin applied).
    virtual platform::Rect DocToClientRect(const platform::Rect& rect) const = 0;
    // Client point to page point, and back.
    virtual platform::Point ClientToDoc(platform::Point point) const = 0;
    virtual platform::Point DocToClient(platform::Point point) const = 0;
    // The frame view's canvas origin in page pixels.
    virtual platform::Point GetCanvasOrigin() const = 0;
    // Repaints a client rectangle (erasing), unless invalidations are being collected.
    virtual void InvalidateClientRect(const platform::Rect& rect) = 0;
    // Repaints the whole client area (erasing).
    virtual void InvalidateAll() = 0;
    // Lowers the zoom to the largest useful zoom for the animation size when it is above
    // it, applies the zoom again and refreshes the focused objects.
    virtual void RefitZoom() = 0;

    // The position report of the status bar for an object's status rectangle.
    virtual void ReportPosition(const platform::Rect& statusRect) = 0;
    virtual void ShowStatusHint(const QString& text) = 0;
    // An object's area overlaps objects of other groups in grid-cell mode.
    virtual void PostOverlapNotice(clsLumenObj* object) = 0;
    // Passes an update hint to the view's edit helper.
    virtual void NotifyObjectChanged(int hint) = 0;
    // Set by an object's Update for its duration.
    virtual void SetUpdating(bool updating) = 0;
    // The navigator thumbnail of the current frame is redrawn.
    virtual void RefreshThumbnails() = 0;

    // Whether the polylines' points are being edited.
    virtual bool IsPointEditMode() const = 0;
    // Drags a vertex with the mouse, showing the rubber band through its neighbours;
    // answers the client point where it was dropped, or nothing when the drag was
    // cancelled, could not start or ended where it started.
    virtual std::optional<platform::Point> DragVertex(const VertexDrag& drag) = 0;
    // Rebuilds the Property Sheet's rows from the selection (an object's offered
    // properties changed).
    virtual void RefreshPropertySheet() = 0;
    // Offers a new image object's picture to the image editing of the view's Property
    // Sheet (a picture file or a new image); true when the picture now holds another one.
    virtual bool EditBitmapValue(clsExtDib& picture) = 0;
};
