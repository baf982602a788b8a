#pragma once
// The scrolling view in which one layout page is edited: it shows the page being edited
// at a zoom from 10 to 1000 per cent over the page's background, paints the objects back
// to front and the selection marks of the active view, and keeps the selection, the
// focused object, the group ids and the map from tool ids to object classes.

#include "layout/ZoomMath.h"
#include "objects/LayoutViewServices.h"
#include "objects/ObjArray.h"
#include "platform/CommandRouter.h"
#include "platform/Document.h"

#include <QAbstractScrollArea>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QPainter;
class clsGroupInfo;
class clsLumenDoc;
class clsPropSheetWnd;

namespace platform {
class Archive;
}

// Appends to the result the page objects that are in the set, from the back-most to the
// front-most, stopping once it holds as many objects as the set.
void CollectInPageOrder(const clsOwnedObjArray& page, const clsObjArray& set, clsObjArray& out);

class clsLumenView : public QAbstractScrollArea,
                     public platform::DocumentView,
                     public platform::CommandTarget,
                     public LayoutViewServices {
    Q_OBJECT

public:
    enum Command : unsigned {
        kZoomIn = 60561,
        kZoomOut = 60562,
        kZoom100 = 60564,
    };
    enum : unsigned {
        kStrObjectFont = 26645,
        kStrFixedFont = 26646,
        kStrZoomPrompt = 384, // "The frame is centered in the window when not zoomed."
    };
    // Tool ids that never make an object.
    static constexpr unsigned kFirstNonObjectTool = 60496;
    static constexpr unsigned kLastNonObjectTool = 60526;
    // Grid flag bits.
    static constexpr int kGridOn = 2;
    static constexpr int kSnapRect = 12;
    // The view settings' archive schema.
    static constexpr uint16_t kSchema = 1;
    // The largest group id a page can store (the archive keeps 16 signed bits).
    static constexpr int kMaxGroupId = 0x7FFF;

    explicit clsLumenView(QWidget* parent = nullptr);
    ~clsLumenView() override;

    // Set-up once the view shows its document: scroll sizes, the framework's view list,
    // every object's saved rectangles.
    void OnInitialUpdate();
    // Selection marks are painted only while the view is active.
    void OnActivateView(bool activate);
    // Leaves the framework's view list and drops the page state (objects of the current
    // page, selection, focus, pending group).
    virtual void OnViewDestroyed();

    clsLumenDoc* GetLumenDocument() const;
    // Whether this is an animation's frame view (the kind GetActivePageView finds).
    virtual bool IsPageView() const { return false; }

    // --- zoom and scrolling ---
    int GetMinZoom() const;
    int GetMaxZoom() const;
    int GetNextZoom(int z) const;
    int GetPrevZoom(int z) const;
    // Sets the zoom (ignored outside the limits) keeping the page point at the centre of
    // the client area there, or scrolling to the device position when one is given.
    void SetZoom(int z, std::optional<platform::Point> position = std::nullopt);
    // Zooms so that a rectangle in device coordinates fills the client area (or by the
    // factor), its top-left corner at the client's top-left. An empty rectangle changes
    // nothing.
    void ZoomToRect(const platform::Rect& rect, std::optional<double> factor = std::nullopt);
    // Scroll sizes for a page of cx by cy pixels at the zoom; both 0: the page size at 100.
    virtual void SetPageScrollSizes(int cx, int cy);
    platform::Point GetScrollPosition() const;
    void ScrollToPosition(platform::Point position);
    platform::Size GetTotalSize() const { return m_totalSize; }
    // Message 0x8100: zoom, then a queued size update and the zoom prompt.
    void OnZoomMessage(int zoom);

    // --- coordinates (client = device pixels of the viewport) ---
    platform::Point ClientToDoc(platform::Point point) const;
    platform::Rect ClientToDocRect(const platform::Rect& rect) const;
    platform::Point DocToClient(platform::Point point) const;
    platform::Rect DocToClientRect(const platform::Rect& rect, bool addOrigin) const;
    // The painter transformation of the zoom and scroll position (page to client).
    void OnPrepareDC(QPainter& painter) const;

    // --- painting ---
    // Paints a page (the current page when none) with its background page beneath it.
    virtual void PaintPage(QPainter& painter, const platform::Rect& rect,
                           clsLumenDoc* page = nullptr);
    // Fills a rectangle white when the current page has a root object.
    virtual bool FillBackground(QPainter& painter, const platform::Rect& rect);
    // Paints the objects scaled into a target size: the page rectangle maps onto the
    // target height (a zero-height rectangle paints nothing).
    void RenderObjectsScaled(QPainter& painter, const clsObjArray& objects, platform::Size target,
                             platform::Rect pageRect);
    virtual void OnScaledRender(int /*stage*/) {}

    // The page background steps.
    void FillFrameBackground(QPainter& painter, clsLumenDoc* page);
    void FillTransparentBackground(QPainter& painter, clsLumenDoc* page);
    void DrawGridMarks(QPainter& painter, clsLumenDoc* page);
    void DrawCheckerboard(QPainter& painter, const platform::Rect& rect);
    void DrawTransparencyCheckerboard(QPainter& painter, clsLumenDoc* first, clsLumenDoc* second);

    // --- grid ---
    virtual int GetGridX() const;
    virtual int GetGridY() const;
    virtual bool IsGridOn() const { return (m_nGridFlags & kGridOn) != 0; }
    virtual bool IsSnapRectOn() const { return (m_nGridFlags & kSnapRect) == kSnapRect; }
    int GetGridFlags() const { return m_nGridFlags; }

    // --- selection state ---
    virtual bool IsEditable() const;
    bool HasSelection() const { return !m_arrSelection.IsEmpty(); }
    void SetFocusIndex(int index) { m_nFocus = index; }
    virtual void DeselectAll(bool keepFocus);
    virtual void RefreshAllObjects();
    virtual bool BeginSelectionChange(bool certain);
    virtual bool EndSelectionChange(bool certain);
    virtual bool CommitSelectionChange();
    virtual int InvalidateGroups();
    // Deselects every object, empties the selection, focus -1; tells nobody.
    void ClearSelection();
    // Message 0x8103: selects the page object at the index (none for a negative index).
    void OnSelectFromPropertySheet(int index);

    // --- groups ---
    using GroupMap = std::map<int, clsObjArray>;
    void BuildGroupMap(const clsOwnedObjArray& objects, GroupMap& map, bool onlyChanged);
    void FocusGroupLeader();
    void MakeGroup(const clsObjArray& objects, bool dropAnchors);
    bool DisableIfGroupLocked(platform::CommandUpdate& update);
    int RegroupSelection();
    bool SelectionHasGroupedObject() const;
    static int GetSelectionGroup(const clsObjArray& objects);
    void AssignNewGroupIds();
    int GetGroupCounter() const { return m_nGroupCounter; }
    // A group record to be used by the next group made (taken over).
    void SetPendingGroup(std::unique_ptr<clsGroupInfo> group);

    // --- objects of the page ---
    // The current page's objects meeting the rectangle, in index order; -1 without a page
    // or objects.
    int GetObjectsInRect(clsObjArray& out, const platform::Rect& rect, bool group);
    // The first page object of that name (exact) and class, else the root when named so.
    clsLumenObj* FindObjectByName(const QString& name, const platform::RuntimeClass* cls) override;
    void RegisterTool(unsigned toolId, const platform::RuntimeClass* cls);
    std::unique_ptr<clsLumenObj> CreateObjectForTool(unsigned toolId) const;
    // Marks the document modified when the flag is set and the document has a path.
    void SetModifiedIfNamed(bool flag);

    // The view settings archive: grid flags and size, custom colours, group counter.
    void SerializeSettings(platform::Archive& ar);

    // --- commands ---
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    // --- LayoutViewServices ---
    int GetZoom() const override { return m_nZoom; }
    bool IsFreeRotateMode() const override { return m_bFreeRotate; }
    bool CanSnapHandles() const override;
    bool IsGridCellMode() const override { return IsSnapRectOn(); }
    int GetGridWidth() const override;
    int GetGridHeight() const override;
    bool GetSingleFocusState() const override;
    bool IsUndoEnabled() const override { return m_bUndoEnabled; }
    // Set while the view settings are stored (and, later, while pasted objects are placed).
    bool IsInBatchOperation() const override { return m_bArchiving; }
    clsObjArray& GetSelectionList() override { return m_arrSelection; }
    int GetFocusIndex() const override { return m_nFocus; }
    platform::COLORREF* GetCustomColors() override { return m_custColors.data(); }
    void ObjectsInRect(clsObjArray& out, const platform::Rect& rect) override;
    platform::Rect DocToClientRect(const platform::Rect& rect) const override;
    platform::Point GetCanvasOrigin() const override { return {0, 0}; }
    void InvalidateClientRect(const platform::Rect& rect) override;
    void InvalidateAll() override;
    void RefitZoom() override;
    void ReportPosition(const platform::Rect& statusRect) override;
    void ShowStatusHint(const QString& text) override;
    void PostOverlapNotice(clsLumenObj* /*object*/) override {}
    void NotifyObjectChanged(int hint) override { SetModifiedIfNamed(hint != 0); }
    void SetUpdating(bool updating) override { m_bInObjectUpdate = updating; }
    void RefreshThumbnails() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    // Draws an object's selection marks.
    // The trackers draw them; the base view draws none.
    virtual void DrawSelectionMarks(QPainter& /*painter*/, clsLumenObj& /*object*/) {}
    // Refills the Property Sheet from the selection.
    virtual void UpdatePropertySheet() {}

    // The Property Sheet window the view uses; null while it has none.
    clsPropSheetWnd* m_pPropWnd = nullptr;

private:
    void DrawPage(QPainter& painter, const platform::Rect& rect, clsLumenDoc* page,
                  clsLumenDoc* pageArgument, bool backgroundMode);
    void UpdateScrollBars();
    clsLumenObj* GetFocusedObject() const;
    bool IsPrinting(const QPainter& painter) const;
    // The page rectangle (0, 0, PageSizeX, PageSizeY), at the canvas origin of the active
    // page view unless a bitmap is being rendered.
    platform::Rect PageRect() const;
    // The canvas origin of the active frame view; (0, 0) without one.
    static platform::Point ActiveCanvasOrigin();
    // A group id no object of the current page uses, above the counter when it can be.
    int NextGroupId();

    bool m_bShowMarks = true;
    int m_nGridFlags = 6;
    uint32_t m_dwGridSize = 0x000A000A;
    bool m_bInObjectUpdate = false;
    std::array<platform::COLORREF, 16> m_custColors{};
    std::map<unsigned, const platform::RuntimeClass*> m_mapTools;
    bool m_bArchiving = false;
    bool m_bFirstUpdate = true;
    int m_nZoom = 100;
    ZoomList m_arrZoom = DefaultZoomList();
    bool m_bUndoEnabled = true;
    platform::Point m_ptDrag;
    int m_nFocus = -1;
    clsObjArray m_arrSelection;
    // Selection-change transaction: open flag, changes counted while open, and the
    // selection count (low half) and focus index (high half) when it began.
    bool m_bChangeOpen = false;
    int m_nChangeCount = 0;
    uint32_t m_dwSelChange = 0xFFFF0000u;
    int m_nGroupCounter = 0;
    bool m_bRegrouping = false;
    std::unique_ptr<clsGroupInfo> m_pPendingGroup;
    bool m_bFreeRotate = false;
    bool m_bPointEdit = false;

    // Set while objects are rendered scaled (no selection marks, as on a printer).
    bool m_bScaledRender = false;
    platform::Size m_totalSize;
    platform::Size m_pageStep;
    platform::Size m_lineStep;
};
