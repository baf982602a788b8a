/*
 * Shows the current page in a scrolling, zooming viewport, paints its objects and marks, and keeps
 * the selection in step with the Property Sheet. Mouse positions and painting both go through the
 * zoom, the scroll position and the canvas origin of the active page view, so a click lands on
 * what is drawn there. The selection is an array of objects plus a focus index into the page's
 * object list. A selection change is opened by BeginSelectionChange and closed by
 * CommitSelectionChange; in between, EndSelectionChange only counts, and the sheet is refilled at
 * most once by the commit. OnInitialUpdate enters the view in the global view list and
 * OnViewDestroyed takes it out.
 */
#include "layout/LumenView.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "layout/LumenDoc.h"
#include "layout/LumenFrame.h"
#include "layout/PageBackground.h"
#include "layout/PropertySheetWindow.h"
#include "objects/BitmapObj.h"
#include "objects/FontDesc.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/PolyLineObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <vector>

using platform::MulDiv;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

// The scroll sizes of a page shown at 100 per cent before it is zoomed.
constexpr Size kNoPageScrollSize{480, 640};

Size ClientSize(const QWidget* viewport) {
    return Size::FromQSize(viewport->size());
}

} // namespace

// Walks the page from its last index to its first, the order in which DrawPage paints, so the
// result starts with the bottommost object. With a page of A, B, C and a set of A and C the result
// is C, A. The walk stops once out is as long as the set, so out has to be empty at the start;
// members of the set that are not on the page are left out.
void CollectInPageOrder(const clsOwnedObjArray& page, const clsObjArray& set, clsObjArray& out) {
    for (int i = page.GetSize() - 1; i >= 0 && out.GetSize() < set.GetSize(); --i) {
        if (set.Find(page[i]) >= 0) {
            out.Add(page[i]);
        }
    }
}

clsLumenView::clsLumenView(QWidget* parent)
    : QAbstractScrollArea(parent), m_inPlaceEdit(std::make_unique<clsInPlaceEdit>(*this)) {
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    clsFontDesc::FromText(&globals.m_lfObjectFont, platform::StringTable::Text(kStrObjectFont));
    clsFontDesc::FromText(&globals.m_lfFixedFont, platform::StringTable::Text(kStrFixedFont));
    // Only the grid-on bit is cleared; the other grid flags keep their initial values.
    if (ProgramEnvironment::Get().Options().SnapToGrid == 0) {
        m_nGridFlags &= ~kGridOn;
    }
    m_ptDrag = globals.m_ptDragOrigin;
    // This size is not zoomed yet. It gives the scroll bars a usable range until OnInitialUpdate
    // works out the real sizes.
    m_totalSize =
        GetCurrentPage() ? ProgramEnvironment::Get().Options().PageSize() : kNoPageScrollSize;
    UpdateScrollBars();
    // The cursor follows what lies under the mouse also while no button is held.
    viewport()->setMouseTracking(true);
    // Layout objects, text and pictures may be dropped on the page.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

clsLumenView::~clsLumenView() {
    // The view may already have been through this cleanup. A second run finds no entry in the view
    // list and a null m_pPropWnd, so those steps then do nothing.
    OnViewDestroyed();
}

clsLumenDoc* clsLumenView::GetLumenDocument() const {
    // Null when there is no document or when it is of another class, so callers test the result
    // before they use it.
    return dynamic_cast<clsLumenDoc*>(GetDocument());
}

void clsLumenView::OnInitialUpdate() {
    m_bFirstUpdate = false;
    // The sizes go back to zero first, so a view without a page ends up with scroll bars of range
    // 0 to 0 instead of the constructor's provisional size.
    m_totalSize = Size();
    m_pageStep = Size();
    m_lineStep = Size();
    clsLumenDoc* page = GetCurrentPage();
    if (page) {
        const Size size = ProgramEnvironment::Get().Options().PageSize();
        SetPageScrollSizes(size.cx, size.cy);
    }
    // SetPageScrollSizes has already done this when there is a page; the call matters for the view
    // without one.
    UpdateScrollBars();
    std::vector<clsLumenView*>& views = clsFrameworkGlobals::Get().m_arrViews;
    // The initial update can run again for the same view, and the list must hold the view only
    // once.
    if (std::find(views.begin(), views.end(), this) == views.end()) {
        views.push_back(this);
    }
    if (auto* frame = dynamic_cast<clsLumenFrame*>(GetFrame())) {
        frame->RegisterLayoutView(this);
    }
    ClosePropertySheet();
    if (page) {
        clsOwnedObjArray& objects = page->GetObjects();
        for (int i = 0; i < objects.GetSize(); ++i) {
            objects[i]->SaveRects();
        }
    }
    viewport()->update();
}

void clsLumenView::OnActivateView(bool activate, bool otherView) {
    // A view whose own Property Sheet window is shown keeps its marks.
    const bool active = activate || m_bTracking;
    // The marks are drawn only in an editable view, so a repaint is requested only when the flag
    // really changes and the view is editable.
    if (active != m_bShowMarks) {
        m_bShowMarks = active;
        if (IsEditable()) {
            viewport()->update();
        }
    }
    if (!activate) {
        return;
    }
    // A view not yet attached to the sheet while the program has a sheet bar is synchronised with
    // it. An attached view only refreshes the contents, and only when otherView is set.
    if (!m_pPropWnd && clsFrameworkGlobals::Get().m_pPropSheetBar) {
        SyncPropertySheet();
    } else if (otherView) {
        UpdatePropertySheet();
    }
}

void clsLumenView::OnViewDestroyed() {
    std::vector<clsLumenView*>& views = clsFrameworkGlobals::Get().m_arrViews;
    // std::remove moves the remaining views forward and erase cuts off the rest, so a view that
    // was not entered leaves the list unchanged.
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    if (m_pPropWnd) {
        // Without a sheet bar the window is this view's own and is closed. With one, the window is
        // shared: it is hidden and released only if this view owns it, so that another view's
        // sheet stays up.
        if (!clsFrameworkGlobals::Get().m_pPropSheetBar) {
            ClosePropertySheet();
        } else if (m_pPropWnd->GetOwnerView() == this) {
            // The shared window shows objects of this view's page, which goes away.
            m_pPropWnd->HideSheet();
            m_pPropWnd->SetOwnerView(nullptr);
        }
        // The pointer is dropped in both cases, also when another view owns the shared window.
        m_pPropWnd = nullptr;
    }
    // The page's objects belong to the page and go with its document. The current page
    // is the active animation's, which by now may be another one that took this view's
    // place (a file opened or dropped): the view drops only what is its own.
    m_arrSelection.RemoveAll();
    m_nFocus = -1;
    ClearUndoHistory();
}

// --- zoom and scrolling -----------------------------------------------------------------

int clsLumenView::GetMinZoom() const {
    return MinZoomOf(m_arrZoom);
}

int clsLumenView::GetMaxZoom() const {
    if (!GetCurrentPage()) {
        // A maximum of 0 makes SetZoom refuse any positive zoom and tells RefitZoom that there is
        // nothing to fit.
        return 0;
    }
    return MaxZoomOf(m_arrZoom, ProgramEnvironment::Get().Options().PageSize());
}

int clsLumenView::GetNextZoom(int z) const {
    return NextZoomOf(m_arrZoom, z);
}

int clsLumenView::GetPrevZoom(int z) const {
    return PrevZoomOf(m_arrZoom, z);
}

// Sets the zoom and scrolls to the given position, which is in pixels at the new zoom, or else
// keeps the page point in the middle of the viewport where it is. A zoom outside the limits
// changes nothing. Example: at 100 per cent, scrolled to 100 in a viewport 400 wide, the middle is
// page point 300; at 200 per cent that point lies at 600, so the new scroll position is 600 - 200
// = 400.
void clsLumenView::SetZoom(int z, std::optional<Point> position) {
    if (z < GetMinZoom() || z > GetMaxZoom()) {
        return;
    }
    const Size client = ClientSize(viewport());
    const Point halfClient(client.cx / 2, client.cy / 2);
    Point centre;
    // The centre has to be taken before the zoom changes and before the new sizes move the scroll
    // bars; later the old scroll position could no longer be read as a page point.
    if (!position) {
        centre = UnscaleByZoom(halfClient + GetScrollPosition(), m_nZoom);
    }
    m_nZoom = z;
    ProgramEnvironment& env = ProgramEnvironment::Get();
    const Size page = env.Options().PageSize();
    // The new sizes must be in place before the target is clamped, because ClampScrollAxis gets
    // m_totalSize and the scroll bars cut any value down to their range.
    SetPageScrollSizes(page.cx, page.cy);
    Point target = position ? *position : ScaleByZoom(centre, z) - halfClient;
    target.x = ClampScrollAxis(target.x, client.cx, m_totalSize.cx, z, env.Options().GridWidth);
    target.y = ClampScrollAxis(target.y, client.cy, m_totalSize.cy, z, env.Options().GridHeight);
    ScrollToPosition(target);
    viewport()->update();
}

// The rectangle is in scrolled pixels at the current zoom. Its top left corner is turned into a
// page point and scaled to the new zoom, which makes it the scroll position: a corner at 200, 100
// at 100 per cent becomes 800, 400 at 400 per cent and lands in the viewport's top left corner,
// unless clamping moves it.
void clsLumenView::ZoomToRect(const Rect& rect, std::optional<double> factor) {
    Rect r = rect;
    r.NormalizeRect();
    // An empty rectangle has no zoom that fits it, and its width or height would be a divisor of
    // zero below.
    if (r.IsRectEmpty()) {
        return;
    }
    const Size client = ClientSize(viewport());
    // The smaller ratio is taken so that both sides fit: a rectangle of 200 by 100 in a viewport
    // of 800 by 600 gives 4 and 6, so the factor is 4.
    const double f = factor ? *factor
                            : std::min(static_cast<double>(client.cx) / r.Width(),
                                       static_cast<double>(client.cy) / r.Height());
    const int z = ZoomForFactor(f, m_nZoom, GetMinZoom(), GetMaxZoom());
    const Point corner = UnscaleByZoom(r.TopLeft(), m_nZoom);
    SetZoom(z, ScaleByZoom(corner, z));
}

// Works out the total, page and line sizes of the scroll bars. Two zeros ask for the unzoomed
// defaults; any other size is combined with the zoom, the viewport and the grid cell, so the
// method has to run again after one of these changes.
void clsLumenView::SetPageScrollSizes(int cx, int cy) {
    if (cx == 0 && cy == 0) {
        if (!GetCurrentPage()) {
            return;
        }
        // The page at 100 per cent with the default page and line sizes.
        m_totalSize = ProgramEnvironment::Get().Options().PageSize();
        // A page step is a tenth of the page and a line step a tenth of that, in whole pixels: 640
        // gives 64 and 6.
        m_pageStep = Size(m_totalSize.cx / 10, m_totalSize.cy / 10);
        m_lineStep = Size(m_pageStep.cx / 10, m_pageStep.cy / 10);
    } else {
        ProgramEnvironment& env = ProgramEnvironment::Get();
        const ScrollSizes sizes =
            PageScrollSizes(Size(cx, cy), m_nZoom, ClientSize(viewport()),
                            Size(env.Options().GridWidth, env.Options().GridHeight));
        m_totalSize = sizes.total;
        m_pageStep = sizes.page;
        m_lineStep = sizes.line;
    }
    UpdateScrollBars();
}

// Sets both bars from the stored sizes and the present viewport. It does not recompute the sizes,
// so it can also run after a plain resize.
void clsLumenView::UpdateScrollBars() {
    const Size client = ClientSize(viewport());
    const struct {
        QScrollBar* bar;
        int total, client, page, line;
    } axes[] = {
        {horizontalScrollBar(), m_totalSize.cx, client.cx, m_pageStep.cx, m_lineStep.cx},
        {verticalScrollBar(), m_totalSize.cy, client.cy, m_pageStep.cy, m_lineStep.cy},
    };
    for (const auto& axis : axes) {
        // The range ends where the page's last pixel meets the viewport's edge: a total of 1280 in
        // a viewport of 800 gives 0 to 480. A page that fits gives 0 to 0.
        axis.bar->setRange(0, std::max(0, axis.total - axis.client));
        // A page step that is not set falls back to the viewport's size, and both steps are at
        // least 1, so the bars still move when the sizes are zero.
        axis.bar->setPageStep(std::max(1, axis.page > 0 ? axis.page : axis.client));
        axis.bar->setSingleStep(std::max(1, axis.line));
    }
}

Point clsLumenView::GetScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

// A scroll bar limits the value to its range, so the range for the wanted position has to be set
// beforehand.
void clsLumenView::ScrollToPosition(Point position) {
    horizontalScrollBar()->setValue(position.x);
    verticalScrollBar()->setValue(position.y);
}

// A refused zoom leaves the page as it is, but the size update and the status text follow all the
// same.
void clsLumenView::OnZoomMessage(int zoom) {
    SetZoom(zoom);
    PostSizeUpdate();
    ProgramEnvironment::Get().SetStatusText(platform::StringTable::Text(kStrZoomPrompt));
}

// Repeats the size calculation from the event loop, after the current event is finished and the
// viewport has its final size. The view is the context object of the call, so Qt drops the call if
// the view is destroyed first.
void clsLumenView::PostSizeUpdate() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            const Size page = ProgramEnvironment::Get().Options().PageSize();
            SetPageScrollSizes(page.cx, page.cy);
        },
        Qt::QueuedConnection);
}

void clsLumenView::resizeEvent(QResizeEvent* event) {
    // The text edit is ended before the base class handles the new size, while the viewport is
    // still laid out as the edit found it.
    m_inPlaceEdit->EndEdit(true, 0);
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void clsLumenView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // The offsets are not used: painting reads the scroll position from the bars, so the whole
    // viewport is simply drawn again.
    viewport()->update();
}

// --- coordinates -------------------------------------------------------------------------

Point clsLumenView::ActiveCanvasOrigin() {
    // The origin comes from the active page view, which need not be this one. Without an active
    // page view it is 0, 0.
    clsLumenView* active = GetActivePageView();
    return active ? active->GetCanvasOrigin() : Point();
}

// With a canvas origin of 50, a scroll position of 20 and a zoom of 200, client point 130 gives
// 130 - 50 + 20 = 100 and so page point 50. DocToClient leads back: 100 - 20 + 50 = 130.
Point clsLumenView::ClientToDoc(Point point) const {
    // The canvas origin is a client offset (the frame view centres the page): it comes off
    // before the zoom is undone, so that DocToClient leads back to the same point.
    return UnscaleByZoom(point - ActiveCanvasOrigin() + GetScrollPosition(), m_nZoom);
}

Rect clsLumenView::ClientToDocRect(const Rect& rect) const {
    return Rect(ClientToDoc(rect.TopLeft()), ClientToDoc(rect.BottomRight()));
}

Point clsLumenView::DocToClient(Point point) const {
    return ScaleByZoom(point, m_nZoom) - GetScrollPosition() + ActiveCanvasOrigin();
}

// Without addOrigin the result is relative to the page's own corner instead of the viewport's; the
// zoom and the scroll position are applied in both cases.
Rect clsLumenView::DocToClientRect(const Rect& rect, bool addOrigin) const {
    const Point scroll = GetScrollPosition();
    Rect out(ScaleByZoom(rect.TopLeft(), m_nZoom) - scroll,
             ScaleByZoom(rect.BottomRight(), m_nZoom) - scroll);
    if (addOrigin) {
        out.OffsetRect(ActiveCanvasOrigin());
    }
    return out;
}

Rect clsLumenView::DocToClientRect(const Rect& rect) const {
    return DocToClientRect(rect, true);
}

void clsLumenView::OnPrepareDC(QPainter& painter) const {
    if (!GetCurrentPage()) {
        return;
    }
    // The objects and the page rectangle draw in canvas coordinates (page coordinates moved
    // by the canvas origin). The origin is a client offset, as DocToClient adds it: it comes
    // off before the zoom and goes back on in client pixels, so a page point is painted
    // where DocToClient puts it.
    const double scale = m_nZoom / 100.0;
    const Point scroll = GetScrollPosition();
    const Point origin = ActiveCanvasOrigin();
    // QTransform applies the call made last to a point first: the origin comes off, the zoom
    // scales, then the origin goes back on less the scroll position. With origin 50, scroll 20 and
    // zoom 200, page point 50 is drawn at canvas point 100, which becomes 50, then 100, then 130,
    // as in DocToClient.
    QTransform transform;
    transform.translate(origin.x - scroll.x, origin.y - scroll.y);
    transform.scale(scale, scale);
    transform.translate(-origin.x, -origin.y);
    painter.setTransform(transform);
}

// --- painting ----------------------------------------------------------------------------

void clsLumenView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    OnPrepareDC(painter);
    PaintPage(painter, ClientToDocRect(Rect::FromQRect(event->rect())));
    // PaintOverlay gets the painter in plain client pixels, so the zoom and scroll of the page
    // must not be left on it.
    painter.resetTransform();
    PaintOverlay(painter);
}

// The scaled rendering counts as printing although it may go to any device. DrawPage leaves out
// the selection marks for both.
bool clsLumenView::IsPrinting(const QPainter& painter) const {
    return m_bScaledRender ||
           (painter.device() && painter.device()->devType() == QInternal::Printer);
}

// Paints a frame in two passes: the background page, if the target shows it, and then the target's
// own objects over it. While the background is being edited only that page is drawn, except into a
// bitmap, which still gets the complete frame. The page argument is handed on unchanged, so that
// DrawPage can tell a page that was asked for from the current one.
void clsLumenView::PaintPage(QPainter& painter, const Rect& rect, clsLumenDoc* page) {
    clsLumenDoc* target = page ? page : GetCurrentPage();
    if (!target) {
        return;
    }
    ProgramEnvironment& env = ProgramEnvironment::Get();
    if (env.IsRenderingToBitmap() || !env.IsEditingBackground()) {
        if (target->ShowsBackgroundPage()) {
            DrawPage(painter, rect, target, page, true);
        }
        DrawPage(painter, rect, target, page, false);
    } else {
        DrawPage(painter, rect, GetBackgroundPage(), page, false);
    }
}

// Draws one pass of a frame. In background mode it lays down the colours first and then takes its
// objects from the background page; otherwise it draws the given page's objects only. The
// rectangle is not used: all objects are painted, and the painter's clipping limits the output.
void clsLumenView::DrawPage(QPainter& painter, const Rect& /*rect*/, clsLumenDoc* page,
                            clsLumenDoc* pageArgument, bool backgroundMode) {
    clsLumenDoc* background = GetBackgroundPage();
    if (!page || !background) {
        return;
    }
    ProgramEnvironment& env = ProgramEnvironment::Get();
    clsLumenDoc* source = page;
    if (backgroundMode) {
        if (env.IsWritingGif()) {
            FillTransparentBackground(painter, page);
        }
        // The frame's own colour goes over the background's. Each fill is skipped when its colour
        // is the transparent one, so what lies below stays visible.
        FillFrameBackground(painter, background);
        FillFrameBackground(painter, page);
        // The checkerboard stands for transparent areas in the preview only; in a written GIF it
        // would become part of the picture.
        if (IsPreviewPlaying() && !env.IsWritingGif()) {
            DrawTransparencyCheckerboard(painter, background, page);
        }
        source = background;
    }
    clsOwnedObjArray& objects = source->GetObjects();
    if (objects.IsEmpty()) {
        return;
    }
    // Index 0 is painted last and so lies on top; the object list runs from front to back.
    for (int i = objects.GetSize() - 1; i >= 0; --i) {
        objects[i]->Paint(painter);
    }
    // The marks get a loop of their own after the objects, so no object covers the marks of
    // another. They are left out of previews, prints and bitmaps, and for an explicitly requested
    // page also while the background is edited.
    if (m_bShowMarks && IsEditable() && !IsPrinting(painter) && !env.IsRenderingToBitmap() &&
        (!pageArgument || !env.IsEditingBackground())) {
        for (int i = objects.GetSize() - 1; i >= 0; --i) {
            DrawSelectionMarks(painter, *objects[i]);
        }
    }
}

// The result tells whether anything was filled: a page without a root object is left untouched.
// The colour is plain white, whatever the frame's own colour is.
bool clsLumenView::FillBackground(QPainter& painter, const Rect& rect) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page || !page->GetRootObject()) {
        return false;
    }
    painter.fillRect(rect.ToQRect(), Qt::white);
    return true;
}

void clsLumenView::RenderObjectsScaled(QPainter& painter, const clsObjArray& objects, Size target,
                                       Rect pageRect) {
    // A rectangle without height has no scale; nothing is drawn.
    if (pageRect.Height() <= 0) {
        return;
    }
    // The objects draw in canvas coordinates, so the rectangle to show is moved by the same
    // origin.
    pageRect.OffsetRect(ActiveCanvasOrigin());
    const Point scroll = GetScrollPosition();
    const int zoom = m_nZoom;
    // The objects are drawn as at 100 per cent and unscrolled, and only the painter's transform
    // scales them. The view's own zoom and scroll position were saved above and are put back at
    // the end.
    ScrollToPosition(Point());
    m_nZoom = 100;
    OnScaledRender(0);
    // The scale is in thousandths and comes from the height alone; the target's width plays no
    // part. A target 120 high for a rectangle 480 high gives 250, a factor of 0.25, and a left
    // edge at 40 is moved by -10.
    const int scale = MulDiv(1000, target.cy, pageRect.Height());
    painter.save();
    painter.setTransform(QTransform(scale / 1000.0, 0, 0, scale / 1000.0,
                                    MulDiv(-pageRect.left, scale, 1000),
                                    MulDiv(-pageRect.top, scale, 1000)));
    FillBackground(painter, pageRect);
    m_bScaledRender = true;
    if (clsLumenDoc* page = GetCurrentPage()) {
        clsObjArray ordered;
        // The caller's array may be in any order; the page's order keeps overlapping objects
        // stacked as on the page.
        CollectInPageOrder(page->GetObjects(), objects, ordered);
        for (clsLumenObj* object : ordered) {
            object->Paint(painter);
        }
    }
    m_bScaledRender = false;
    OnScaledRender(1);
    painter.restore();
    m_nZoom = zoom;
    ScrollToPosition(scroll);
}

// On the screen the page starts at the canvas origin; in a bitmap it starts at 0, 0, because the
// bitmap holds the page alone.
Rect clsLumenView::PageRect() const {
    ProgramEnvironment& env = ProgramEnvironment::Get();
    Rect rect(Point(), env.Options().PageSize());
    if (!env.IsRenderingToBitmap()) {
        rect.OffsetRect(ActiveCanvasOrigin());
    }
    return rect;
}

namespace {

platform::COLORREF FrameColorOf(clsLumenDoc* page) {
    clsLumenViewObj* root = page->GetRootObject();
    return root ? root->GetFrameColor() : platform::kColorNone;
}

} // namespace

// A page without a root object has no colour, which equals the transparent colour when none is
// set; nothing is filled then.
void clsLumenView::FillFrameBackground(QPainter& painter, clsLumenDoc* page) {
    if (!page) {
        return;
    }
    const platform::COLORREF color = FrameColorOf(page);
    if (color != ProgramEnvironment::Get().Options().TransColor) {
        FillPageColor(painter, PageRect(), color);
    }
}

void clsLumenView::FillTransparentBackground(QPainter& painter, clsLumenDoc* page) {
    if (!page) {
        return;
    }
    ProgramEnvironment& env = ProgramEnvironment::Get();
    // A GIF without a transparent colour gets a white ground instead.
    if (!platform::IsColorNone(env.Options().TransColor)) {
        FillPageColor(painter, PageRect(), env.Options().TransColor);
    } else {
        FillPageColor(painter, Rect(Point(), env.Options().PageSize()),
                      platform::RGB(255, 255, 255));
    }
}

void clsLumenView::DrawGridMarks(QPainter& painter, clsLumenDoc* page) {
    if (!page && !GetCurrentPage()) {
        return;
    }
    ProgramEnvironment& env = ProgramEnvironment::Get();
    const int gx = GetGridX();
    const int gy = GetGridY();
    const Rect rect = PageRect();
    // The screen goes on showing the frames as they are while they are written.
    if (env.IsWritingGif() && env.IsRenderingToBitmap()) {
        FillPageColor(painter, rect, TransparentFillColor(env.Options().TransColor));
    }
    // GetGridX and GetGridY return 1 while the grid is off, so testing for more than 1 covers both
    // a grid that is off and one too fine to draw.
    if (!env.IsRenderingToBitmap() && IsEditable() && gx > 1 && gy > 1) {
        ::DrawGridMarks(painter, rect, gx, gy);
    }
}

void clsLumenView::DrawCheckerboard(QPainter& painter, const Rect& rect) {
    ::DrawCheckerboard(painter, rect);
}

void clsLumenView::DrawTransparencyCheckerboard(QPainter& painter, clsLumenDoc* first,
                                                clsLumenDoc* second) {
    clsLumenDoc* current = GetCurrentPage();
    // A missing page is replaced by the current one, so both colours can come from the same page.
    first = first ? first : current;
    second = second ? second : current;
    if (!first || !second) {
        return;
    }
    if (ShowsTransparencyCheckerboard(FrameColorOf(first), FrameColorOf(second),
                                      ProgramEnvironment::Get().Options().TransColor)) {
        ::DrawCheckerboard(painter, PageRect());
    }
}

// --- grid --------------------------------------------------------------------------------

int clsLumenView::GetGridX() const {
    // With the grid off the spacing is 1, so rounding to it leaves whole coordinates unchanged.
    // GetGridWidth and GetGridHeight give the set cell size whether the grid is on or off.
    return IsGridOn() ? ProgramEnvironment::Get().Options().GridWidth : 1;
}

int clsLumenView::GetGridY() const {
    return IsGridOn() ? ProgramEnvironment::Get().Options().GridHeight : 1;
}

int clsLumenView::GetGridWidth() const {
    return ProgramEnvironment::Get().Options().GridWidth;
}

int clsLumenView::GetGridHeight() const {
    return ProgramEnvironment::Get().Options().GridHeight;
}

// --- selection state ---------------------------------------------------------------------

bool clsLumenView::IsEditable() const {
    // A playing preview is the only thing that makes the view uneditable.
    return !IsPreviewPlaying();
}

void clsLumenView::DrawSelectionMarks(QPainter& painter, clsLumenObj& object) {
    clsObjRotTracker* tracker = object.GetTracker();
    if (!tracker) {
        return;
    }
    const Point scroll = GetScrollPosition();
    painter.save();
    // This replaces the page's transform by the scroll offset alone, so the painter does not
    // enlarge the handles with the zoom. Restoring brings the page's transform back for the next
    // object.
    painter.setTransform(QTransform::fromTranslate(-scroll.x, -scroll.y));
    object.DrawTracker(painter, m_handleColors, m_bFreeRotate, HasSelection());
    painter.restore();
}

clsLumenObj* clsLumenView::GetFocusedObject() const {
    clsLumenDoc* page = GetCurrentPage();
    // The index can outlive the object it was set for, for example after objects were removed, so
    // it is checked against the present list. -1 means no focus.
    if (!page || m_nFocus < 0 || m_nFocus >= page->GetObjects().GetSize()) {
        return nullptr;
    }
    return page->GetObjects()[m_nFocus];
}

// Three cases: a selection is taken back object by object; without one, a lone focused object is
// deselected; with neither, only the page size is shown. With keepFocus a selection shrinks to the
// focused object, and the method returns without reporting a change.
void clsLumenView::DeselectAll(bool keepFocus) {
    if (!m_arrSelection.IsEmpty()) {
        for (clsLumenObj* object : m_arrSelection) {
            object->Deselect(true);
        }
        m_arrSelection.RemoveAll();
        if (keepFocus) {
            if (clsLumenObj* focused = GetFocusedObject()) {
                focused->Select(true);
            }
            return;
        }
    } else if (m_nFocus >= 0) {
        if (clsLumenObj* focused = GetFocusedObject()) {
            focused->Deselect(true);
        }
    } else {
        ShowPageSizeIfEditable();
        return;
    }
    // The index is reset only after the objects are deselected, because GetFocusedObject reads it.
    m_nFocus = -1;
    EndSelectionChange(false);
    ShowPageSizeIfEditable();
}

void clsLumenView::ShowPageSizeIfEditable() {
    auto* frame = dynamic_cast<clsLumenFrame*>(GetFrame());
    if (frame && IsEditable()) {
        frame->ShowPageSizeInStatusBar();
    }
}

void clsLumenView::RefreshAllObjects() {
    if (clsLumenDoc* page = GetCurrentPage()) {
        clsOwnedObjArray& objects = page->GetObjects();
        for (int i = objects.GetSize() - 1; i >= 0; --i) {
            objects[i]->SaveRects();
        }
    }
    // Without a valid focus the rest of the selection has no main object, so the whole selection
    // is dropped.
    clsLumenObj* focused = GetFocusedObject();
    if (!focused) {
        EndSelectionChange(false);
        DeselectAll(false);
        return;
    }
    // The focused object is selected with true and the others with false, which leaves one main
    // object among them.
    focused->Select(true);
    for (clsLumenObj* object : m_arrSelection) {
        if (object != focused) {
            object->Select(false);
        }
    }
    focused->Update(false, 0);
    EndSelectionChange(true);
}

namespace {

constexpr uint32_t kCertainChange = 0xFFFEu; // -2 in the high half

} // namespace

// Opens a selection change and packs its starting state into one word: the focus index in the high
// half, the number of selected objects in the low half. Focus 3 with two objects gives 0x00030002.
// A certain change stores -2 instead of the focus, which is neither an index nor the -1 of no
// focus, so the commit finds a difference.
bool clsLumenView::BeginSelectionChange(bool certain) {
    m_bChangeOpen = true;
    m_nChangeCount = 0;
    // The cast to 16 bits keeps -1 as 0xFFFF. Indices up to 32767 come back unchanged when the
    // commit reads them as signed.
    const uint32_t focus = certain ? kCertainChange : static_cast<uint16_t>(m_nFocus);
    m_dwSelChange = focus << 16 | static_cast<uint16_t>(m_arrSelection.GetSize());
    return true;
}

// Reports a change. Outside an open change the sheet is refreshed at once; inside one the report
// is only counted and the commit decides. The result tells whether the refresh was put off.
bool clsLumenView::EndSelectionChange(bool certain) {
    if (certain) {
        m_dwSelChange = (m_dwSelChange & 0xFFFFu) | kCertainChange << 16;
    }
    if (!m_bChangeOpen) {
        UpdatePropertySheet();
    } else {
        ++m_nChangeCount;
    }
    return m_bChangeOpen;
}

bool clsLumenView::CommitSelectionChange() {
    // The change is closed first, so a report that arrives during the refill goes straight to the
    // sheet.
    m_bChangeOpen = false;
    // The signed 16-bit cast turns 0xFFFF back into -1 and 0xFFFE into -2.
    const int startFocus = static_cast<int16_t>(m_dwSelChange >> 16);
    bool refill = false;
    // The sheet is refilled when something was reported and the focus differs from the start: from
    // 3 to 3 does not count, but after a certain change -2 against 3 does. A sheet in the shared
    // bar is refilled in any case.
    if (m_nChangeCount > 0 && m_nFocus != startFocus) {
        refill = true;
    } else if (m_pPropWnd && clsFrameworkGlobals::Get().m_pPropSheetBar) {
        refill = true;
    }
    if (refill) {
        UpdatePropertySheet();
    }
    m_nChangeCount = 0;
    return refill;
}

// Recomputes the frame of each group whose record is held by a selected object. Only selected
// members of the same group count, so the whole group should be selected. Members at 0, 0 to 10,
// 10 and 20, 5 to 30, 15 give a frame of 0, 0 to 30, 15.
int clsLumenView::InvalidateGroups() {
    for (clsLumenObj* member : m_arrSelection) {
        clsGroupInfo* group = member->GetOwnGroupInfo();
        if (!group) {
            continue;
        }
        Rect frame;
        for (clsLumenObj* other : m_arrSelection) {
            if (other->m_groupId == member->m_groupId) {
                frame.UnionRect(frame, other->GetBoundRect(false));
            }
        }
        group->m_groupFrame = frame;
    }
    if (m_pPropWnd) {
        m_pPropWnd->RefreshValues();
    }
    return 1;
}

void clsLumenView::ClearSelection() {
    if (clsLumenDoc* page = GetCurrentPage()) {
        clsOwnedObjArray& objects = page->GetObjects();
        for (int i = 0; i < objects.GetSize(); ++i) {
            objects[i]->Deselect(true);
        }
    }
    // The selection is gone through as well, so an object in it that is not in the page's list is
    // also deselected. Unlike DeselectAll, this method reports no change to the sheet.
    for (clsLumenObj* object : m_arrSelection) {
        object->Deselect(true);
    }
    m_arrSelection.RemoveAll();
    m_nFocus = -1;
}

void clsLumenView::WithSheetUpdatesSuspended(const std::function<void()>& work) {
    // Only the call that suspended the updates resumes them, so nested calls leave the sheet
    // suspended until the outermost one is done.
    const bool suspend = m_pPropWnd && !m_pPropWnd->IsUpdateSuspended();
    if (suspend) {
        m_pPropWnd->SuspendUpdates(true);
    }
    work();
    // The work may have closed the sheet, so the pointer is tested again.
    if (suspend && m_pPropWnd) {
        m_pPropWnd->SuspendUpdates(false);
    }
}

void clsLumenView::OnSelectFromPropertySheet(int index) {
    WithSheetUpdatesSuspended([&] {
        // The change is marked certain, so choosing the object that already had the focus still
        // refills the sheet.
        BeginSelectionChange(true);
        // This resets the focus to -1 and so has to come before the new index is stored. A
        // negative index stops here, with nothing selected.
        DeselectAll(false);
        if (index >= 0) {
            m_nFocus = index;
            if (clsLumenObj* object = GetFocusedObject()) {
                object->Select(true);
            } else {
                // An index beyond the page selects nothing.
                m_nFocus = -1;
            }
            EndSelectionChange(false);
        }
        CommitSelectionChange();
    });
}

// --- objects of the page -----------------------------------------------------------------

int clsLumenView::GetObjectsInRect(clsObjArray& out, const Rect& rect, bool group) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page || page->GetObjects().IsEmpty()) {
        // -1 stands for a missing or empty page; 0 means that the page has objects but none was
        // found.
        return -1;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        const clsGroupInfo* record = object->GetOwnGroupInfo();
        // With group set, an object that holds a group record is tested by the frame of its whole
        // group.
        Rect r = group && record ? record->m_groupFrame : object->GetBoundRect(false);
        // A straight horizontal or vertical line has an empty rectangle, which would intersect
        // nothing. One pixel more on each side makes it findable: 10, 20 to 50, 20 becomes 9, 19
        // to 51, 21.
        if (r.IsRectEmpty()) {
            r.InflateRect(1, 1);
        }
        Rect overlap;
        if (overlap.IntersectRect(r, rect)) {
            out.Add(object);
        }
    }
    // The count includes whatever the caller's array held before.
    return out.GetSize();
}

void clsLumenView::ObjectsInRect(clsObjArray& out, const Rect& rect) {
    GetObjectsInRect(out, rect, false);
}

clsLumenObj* clsLumenView::FindObjectByName(const QString& name,
                                            const platform::RuntimeClass* cls) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return nullptr;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    // The search runs from the front object to the back, so of several objects with the same name
    // the topmost is found.
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        if (object->GetName() == name && (!cls || object->IsKindOf(*cls))) {
            return object;
        }
    }
    // The root object is tried last and by its name alone; the class filter is not applied to it.
    clsLumenViewObj* root = page->GetRootObject();
    return root && root->GetName() == name ? root : nullptr;
}

void clsLumenView::RegisterTool(unsigned toolId, const platform::RuntimeClass* cls) {
    // A later registration for the same tool replaces the earlier one.
    m_mapTools[toolId] = cls;
}

const platform::RuntimeClass* clsLumenView::ObjectClassForTool(unsigned toolId) const {
    // Ids in this range are refused even if a class was registered for them.
    if (toolId >= kFirstNonObjectTool && toolId <= kLastNonObjectTool) {
        return nullptr;
    }
    const auto it = m_mapTools.find(toolId);
    // The class must exist, be able to create objects and derive from clsLumenObj.
    // CreateObjectForTool relies on the last of these for its cast.
    if (it == m_mapTools.end() || !it->second || !it->second->create ||
        !it->second->IsDerivedFrom(&clsLumenObj::classInfo)) {
        return nullptr;
    }
    return it->second;
}

// The new object belongs to the caller and is not on the page yet; null when the tool makes no
// object.
std::unique_ptr<clsLumenObj> clsLumenView::CreateObjectForTool(unsigned toolId) const {
    const platform::RuntimeClass* cls = ObjectClassForTool(toolId);
    return cls ? std::unique_ptr<clsLumenObj>(static_cast<clsLumenObj*>(cls->create())) : nullptr;
}

// The flag can only be set here: false does nothing, and a document without a path is left alone.
void clsLumenView::SetModifiedIfNamed(bool flag) {
    clsLumenDoc* document = GetLumenDocument();
    if (flag && document && !document->GetPathName().isEmpty()) {
        document->SetModifiedFlag(true);
    }
}

void clsLumenView::SerializeSettings(platform::Archive& ar) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return;
    }
    if (ar.IsStoring()) {
        m_bArchiving = true;
        // The string field is written empty and its value is ignored on reading, but it has to
        // stay, because the fields have no names and are found by their order alone.
        ar.WriteString(QString());
        ar.WriteI32(m_nGridFlags);
        ar.WriteU32(m_dwGridSize);
        for (platform::COLORREF color : m_custColors) {
            ar.WriteU32(color);
        }
        ar.WriteI32(m_nGroupCounter);
        m_bArchiving = false;
        return;
    }
    // Everything is read before the page is touched, so a short archive changes nothing.
    ar.ReadString();
    int flags = ar.ReadI32();
    // A stored flag value of 1 is converted to 6; other values are taken as they are.
    if (flags == 1) {
        flags = 6;
    }
    const uint32_t gridSize = ar.ReadU32();
    std::array<platform::COLORREF, 16> colors{};
    for (platform::COLORREF& color : colors) {
        color = ar.ReadU32();
    }
    const int counter = ar.ReadI32();
    // The selection points to objects of the page, so it is emptied before they are deleted. The
    // focus index is reset along with it.
    m_arrSelection.RemoveAll();
    page->GetObjects().DeleteAll();
    m_nFocus = -1;
    m_nGridFlags = flags;
    m_dwGridSize = gridSize;
    m_custColors = colors;
    m_nGroupCounter = counter;
}

// --- commands ----------------------------------------------------------------------------

bool clsLumenView::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kZoomIn:
        OnZoomMessage(GetNextZoom(m_nZoom));
        return true;
    case cmd::kZoomOut:
        OnZoomMessage(GetPrevZoom(m_nZoom));
        return true;
    case cmd::kZoom100:
        OnZoomMessage(100);
        return true;
    case cmd::kEditUndo:
        OnEditUndo();
        return true;
    case cmd::kEditRedo:
        OnEditRedo();
        return true;
    case cmd::kGrid:
        // The grid flags are part of the stored settings, so the toggle marks the document as
        // modified; the snap points toggle below does not.
        SetGridOn(!IsGridOn());
        viewport()->update();
        if (clsLumenDoc* document = GetLumenDocument()) {
            document->SetModifiedFlag(true);
        }
        return true;
    case cmd::kGridSettings:
        OnGridSettings();
        return true;
    case kSnapPoints:
        m_bSnapPoints = !m_bSnapPoints;
        viewport()->update();
        return true;
    case cmd::kEditPoints:
        OnEditPoints();
        return true;
    case cmd::kOpenClosePolyline:
        OnOpenClosePolyline();
        return true;
    case cmd::kEditImage:
        // The command counts as handled even when no picture can be edited, so it is not offered
        // to anyone else.
        if (IsEditable() && IsEditableImage()) {
            EditFocusedImage();
        }
        return true;
    case cmd::kProperties:
        OnProperties();
        return true;
    default:
        // The groups are asked in this order and the first one that takes the id ends the search.
        return OnEditCommand(id) || OnArrangeCommand(id) || OnGroupCommand(id) ||
               OnFormatCommand(id);
    }
}

bool clsLumenView::IsPolylineSelected() const {
    const clsLumenObj* single = GetSingleSelectedObject();
    return single && single->IsKindOf(clsPolyLineObj::classInfo);
}

bool clsLumenView::IsEditableImage() const {
    const clsLumenObj* single = GetSingleSelectedObject();
    // A rotated picture is excluded, so the Image Editor gets upright pictures only.
    return single && single->IsKindOf(clsBitmapObj::classInfo) && !single->IsRotatedShape();
}

bool clsLumenView::EditFocusedImage() {
    auto* image =
        IsEditableImage() ? static_cast<clsBitmapObj*>(GetSingleSelectedObject()) : nullptr;
    if (!image) {
        return false;
    }
    // The page as it was: the undo step of an accepted edit. Each editing in the Image
    // Editor is a step of its own, also after a property change or an earlier edit of the
    // same picture.
    clsEditStep step(*this, clsUndoSnapshot::kEditImage);
    // The edited picture may have another size; the rectangle is kept so that the object stays in
    // its place on the page.
    const platform::Rect rect = image->GetBoundRect(false);
    image->m_filePending = false;
    if (!image->EditImage()) {
        // Nothing was accepted, so the prepared undo step is dropped and neither the page nor the
        // document is marked as changed.
        step.Dismiss();
        return false;
    }
    image->SetRect(rect);
    image->Update(true, 0);
    viewport()->update();
    UpdatePropertySheet();
    step.Commit();
    if (clsLumenDoc* document = GetLumenDocument()) {
        document->SetModifiedFlag(true);
    }
    return true;
}

void clsLumenView::OnGridSettings() {
    if (!GetCurrentPage()) {
        return;
    }
    if (!AskGridSettings(&m_dwGridSize)) {
        return;
    }
    const Size page = ProgramEnvironment::Get().Options().PageSize();
    // The scroll sizes depend on the grid cell, so they are worked out again after the dialog was
    // accepted.
    SetPageScrollSizes(page.cx, page.cy);
    viewport()->update();
    if (clsLumenDoc* document = GetLumenDocument()) {
        document->SetModifiedFlag(true);
    }
}

bool clsLumenView::OnUpdateCommand(platform::CommandUpdate& update) {
    switch (update.id) {
    case cmd::kZoomIn:
        update.enabled = IsEditable() && m_nZoom < GetMaxZoom();
        return true;
    case cmd::kZoomOut:
        update.enabled = IsEditable() && m_nZoom > GetMinZoom();
        return true;
    case cmd::kZoom100:
        update.enabled = IsEditable() && m_nZoom != 100;
        return true;
    case cmd::kEditUndo:
        update.enabled = CanUndo();
        return true;
    case cmd::kEditRedo:
        update.enabled = CanRedo();
        return true;
    case cmd::kGrid:
        update.enabled = IsEditable();
        update.check =
            IsGridOn() ? platform::CommandUpdate::kChecked : platform::CommandUpdate::kUnchecked;
        return true;
    case cmd::kGridSettings:
        update.enabled = IsEditable();
        return true;
    case kSnapPoints:
        update.enabled = IsEditable();
        update.check =
            m_bSnapPoints ? platform::CommandUpdate::kChecked : platform::CommandUpdate::kUnchecked;
        return true;
    case cmd::kEditPoints:
        update.enabled = IsEditable() && IsPolylineSelected();
        update.check =
            m_bPointEdit ? platform::CommandUpdate::kChecked : platform::CommandUpdate::kUnchecked;
        return true;
    case cmd::kOpenClosePolyline: {
        update.enabled = IsEditable() && IsPolylineSelected();
        const clsLumenObj* single = GetSingleSelectedObject();
        // The check mark stands for an open polyline, not a closed one.
        update.check = IsEditable() && single && !single->IsClosed()
                           ? platform::CommandUpdate::kChecked
                           : platform::CommandUpdate::kUnchecked;
        return true;
    }
    case cmd::kEditImage:
        update.enabled = IsEditable() && IsEditableImage();
        return true;
    case cmd::kProperties: {
        update.enabled = IsEditable();
        const PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
        // With a sheet bar the check mark follows the bar's visibility; without one it follows
        // this view's own sheet window.
        const bool shown = bar ? bar->IsBarVisible() : m_bTracking;
        update.check =
            shown ? platform::CommandUpdate::kChecked : platform::CommandUpdate::kUnchecked;
        return true;
    }
    default:
        return OnUpdateEditCommand(update) || OnUpdateArrangeCommand(update) ||
               OnUpdateGroupCommand(update) || OnUpdateFormatCommand(update);
    }
}

// --- LayoutViewServices ------------------------------------------------------------------

bool clsLumenView::CanSnapHandles() const {
    // The handles are always shown, so a handle hit may resize.
    return true;
}

bool clsLumenView::GetSingleFocusState() const {
    // Typing onto the focused object edits it; nothing turns that off.
    return true;
}

void clsLumenView::InvalidateClientRect(const Rect& rect) {
    viewport()->update(rect.ToQRect());
}

void clsLumenView::InvalidateAll() {
    viewport()->update();
}

// Lowers a zoom that exceeds the present maximum: 400 with a maximum of 200 becomes 200. A zoom
// within the limit is set again, which recalculates the scroll sizes and keeps the centre. Without
// a page the maximum is 0 and nothing happens.
void clsLumenView::RefitZoom() {
    const int max = GetMaxZoom();
    if (max > 0) {
        SetZoom(std::min(m_nZoom, max));
    }
}

void clsLumenView::ReportPosition(const Rect& statusRect) {
    // An object being created or put on the page reports no position of its own.
    if (!m_bAddingObjects) {
        ProgramEnvironment::Get().ShowObjectRect(statusRect);
    }
}

void clsLumenView::ShowStatusHint(const QString& text) {
    ProgramEnvironment::Get().SetStatusText(text);
}

void clsLumenView::RefreshThumbnails() {
    if (clsLumenDoc* document = GetLumenDocument()) {
        document->RefreshThumbnail();
    }
}
