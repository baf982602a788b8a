/*
 * Shows the current animation frame on a centred canvas, and paints frames into pictures and onto
 * paper. On screen, PaintPage lays down the background frame first, then either the live objects
 * or, while the preview plays, the frame's captured raster. Pictures and printouts go through
 * RenderFrameByIndex instead, which holds a PictureRendering so that origin and zoom are those of
 * a bare picture. Two separate states steer the drawing: the view's own m_renderingPicture and the
 * application's m_renderingToBitmap, which leaves out what belongs to the screen alone. Key, mouse
 * and print handling also depend on whether the preview plays.
 */
#include "app/PageView.h"

#include "app/AnimationHost.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/ScopedAppFlag.h"
#include "app/transitions/FrameTransition.h"
#include "app/transitions/TransitionParams.h"
#include "app/transitions/TransitionSink.h"
#include "common/OrvexOptions.h"
#include "common/WaitCursor.h"
#include "layout/FrameworkGlobals.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <utility>

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

OrvexOptions& Options() {
    return clsOrvexApp::Get()->Options();
}

// The page in its own pixels, before any zoom or canvas offset.
Rect PageRectAtOrigin() {
    return Rect(Point(), Options().PageSize());
}

// Every step picture of a transition becomes a new frame after the current one, taken
// from a temporary BMP file as an imported frame is; progress goes to the status bar.
class TransitionCaptureSink : public TransitionSink {
public:
    explicit TransitionCaptureSink(clsOrvex& document) : m_document(document) {}

    void ProgressBegin(const QString& text) override { AnimationHost::Get().ProgressBegin(text); }
    void ProgressStep(const QString& text, int position) override {
        AnimationHost::Get().ProgressStep(text, position);
    }
    bool TakePicture(const QImage& destination) override {
        // A full frame list refuses the step with its own message; the run still goes on to
        // its last step, each further step refused the same way.
        m_document.AddImportedFrame(destination, true);
        return true;
    }
    void EndStep() override {}
    void ProgressEnd() override { AnimationHost::Get().ProgressEnd(); }

private:
    clsOrvex& m_document;
};

} // namespace

clsPageView::clsPageView(QWidget* parent) : clsCatalogView(parent) {
    RegisterDrawingTools(
        [this](unsigned toolId, const platform::RuntimeClass& cls) { RegisterTool(toolId, &cls); });
}

clsPageView::~clsPageView() = default;

clsOrvex* clsPageView::GetAnimationDocument() const {
    // Null when the view has no document or one of another type, so callers test the result.
    return dynamic_cast<clsOrvex*>(GetDocument());
}

// --- the canvas ----------------------------------------------------------------------------

Point clsPageView::CenteredOrigin(Size client, Size page, int zoom) {
    // Only at 100 percent is a page centred; at other zooms it starts at the corner. A page 320
    // wide in a client 800 wide starts at 400 - 160 = 240. A page at least as large as the client
    // keeps 0 in that direction.
    if (zoom != 100) {
        return {};
    }
    Point origin;
    if (page.cx < client.cx) {
        origin.x = std::max(0, client.cx / 2 - page.cx / 2);
    }
    if (page.cy < client.cy) {
        origin.y = std::max(0, client.cy / 2 - page.cy / 2);
    }
    return origin;
}

Point clsPageView::GetCanvasOrigin() const {
    // A picture has no surroundings, so its page starts at 0, 0 wherever the canvas lies on
    // screen.
    return m_renderingPicture ? Point() : m_canvasOrigin;
}

int clsPageView::GetZoom() const {
    return m_renderingPicture ? 100 : clsCatalogView::GetZoom();
}

clsPageView::PictureRendering::PictureRendering()
    : m_view(dynamic_cast<clsPageView*>(GetActivePageView())) {
    // The earlier value is kept so that scopes can nest: when an inner one ends, the outer one
    // still renders as a picture. Without an active view of this class the scope does nothing.
    if (m_view) {
        m_previous = std::exchange(m_view->m_renderingPicture, true);
    }
}

clsPageView::PictureRendering::~PictureRendering() {
    if (m_view) {
        m_view->m_renderingPicture = m_previous;
    }
}

void clsPageView::UpdateCanvasOrigin() {
    clsOrvex* document = GetAnimationDocument();
    if (isMinimized() || !document || !document->GetCurrentFrame()) {
        return;
    }
    // The page is measured as it appears at the current zoom, and the viewport as it is now. Both
    // resizeEvent and SetPageScrollSizes therefore call this after their base class has done its
    // part.
    const OrvexOptions& options = Options();
    const int zoom = GetZoom();
    const Size page(platform::MulDiv(options.PageSizeX, zoom, 100),
                    platform::MulDiv(options.PageSizeY, zoom, 100));
    SetCanvasOrigin(CenteredOrigin(Size::FromQSize(viewport()->size()), page, zoom));
}

void clsPageView::resizeEvent(QResizeEvent* event) {
    clsCatalogView::resizeEvent(event);
    UpdateCanvasOrigin();
}

void clsPageView::SetPageScrollSizes(int cx, int cy) {
    clsCatalogView::SetPageScrollSizes(cx, cy);
    UpdateCanvasOrigin();
}

Rect clsPageView::CanvasToClientRect(const Rect& rect) const {
    Rect out = rect;
    // This offset is the stored one, not that of GetCanvasOrigin, so a PictureRendering does not
    // cancel it; DrawBackgroundFrame leaves the call out while m_renderingToBitmap is set. While a
    // transition is still pending the rectangle stays at the page origin.
    if (!IsPlayingTransition()) {
        out.OffsetRect(m_canvasOrigin);
    }
    return out;
}

bool clsPageView::IsPlayingTransition() const {
    clsOrvex* document = GetAnimationDocument();
    clsPage* frame = document ? document->GetCurrentPage() : nullptr;
    return frame && document->GetPlayState() == clsOrvex::kPlaying && frame->IsTransitionPending();
}

// --- painting ------------------------------------------------------------------------------

void clsPageView::PaintPage(QPainter& painter, const Rect& rect, clsLumenDoc* page) {
    clsOrvex* document = GetAnimationDocument();
    // A page passed by the caller is painted by the base class alone. Only a call without a page
    // takes the path below, which puts the background frame under the current frame.
    if (page || !document) {
        clsCatalogView::PaintPage(painter, rect, page);
        return;
    }
    clsPage* frame = document->GetCurrentPage();
    if (!frame || !frame->GetRootObject()) {
        return;
    }
    // The pending mark must go before anything is placed: while it is set, CanvasToClientRect
    // leaves out the canvas offset.
    StartPendingTransition(frame);
    DrawBackgroundFrame(painter, &document->Background(), true);
    if (document->GetPlayState() != clsOrvex::kPlaying) {
        clsCatalogView::PaintPage(painter, rect, nullptr);
        // Over the objects, the page's marks that only the screen shows: the grid's.
        if (!clsOrvexApp::Get()->m_renderingToBitmap) {
            DrawGridMarks(painter, frame);
        }
        return;
    }
    // While playing, the captured raster stands for the frame and its objects are not painted. A
    // frame without a raster shows just what was drawn beneath it.
    const QImage raster = frame->PreviewPicture();
    if (!raster.isNull()) {
        painter.drawImage(CanvasToClientRect(PageRectAtOrigin()).ToQRect(), raster);
    }
}

void clsPageView::DrawBackgroundFrame(QPainter& painter, clsLumenDoc* background, bool drawColor) {
    clsOrvexApp& app = *clsOrvexApp::Get();
    const bool playing = IsPreviewPlaying();
    const bool printing = painter.device() && painter.device()->devType() == QInternal::Printer;
    // The surroundings fill the whole client area, whatever the zoom.
    painter.save();
    // The viewport rectangle is in device pixels, so the fill needs the painter without its scale
    // and offset; restore brings them back for the canvas.
    painter.resetTransform();
    painter.fillRect(viewport()->rect(), printing ? QColor(Qt::white) : QColor(kOutsideGrey));
    painter.restore();
    Rect canvas = PageRectAtOrigin();
    // Hatch, border and shadow belong to the editing screen, so a bitmap and the playing preview
    // go without them. The page is filled further down, over the hatch lines that cross the
    // canvas.
    if (!app.m_renderingToBitmap && !playing) {
        canvas = CanvasToClientRect(canvas);
        if (app.m_editingBackground) {
            // The white lines run one pixel to the left of the black ones, so the hatch stands out
            // on light and dark surroundings alike.
            DrawOutsideHatch(painter, canvas, Qt::black, 0);
            DrawOutsideHatch(painter, canvas, Qt::white, -1);
        }
        DrawCanvasBorder(painter, canvas);
    }
    Rect page = PageRectAtOrigin();
    if (!app.m_renderingToBitmap) {
        page = CanvasToClientRect(page);
    }
    const platform::COLORREF color = background && background->GetRootObject()
                                         ? background->GetRootObject()->GetFrameColor()
                                         : platform::kColorNone;
    // The root object's colour is painted only if it is set and differs from the transparent
    // colour. Otherwise FillBackground draws the page, except while playing, when the raster is
    // drawn over this place.
    if (color != platform::kColorNone && color != Options().TransColor && drawColor) {
        painter.fillRect(page.ToQRect(), platform::ToQColor(color));
    } else if (!playing) {
        FillBackground(painter, page);
    }
}

void clsPageView::DrawCanvasBorder(QPainter& painter, const Rect& canvas, bool lineOfCanvasPixels) {
    painter.save();
    // The line lies just outside the canvas and covers none of its pixels. A canvas of 0, 0, 100,
    // 50 gives -1, -1, 101, 51.
    const Rect line(canvas.left - 1, canvas.top - 1, canvas.right + 1, canvas.bottom + 1);
    if (lineOfCanvasPixels) {
        // Filled bands grow with the painter's scale, so on paper the line is one frame pixel
        // thick. The pen of width 0 in the other branch stays one device pixel at any scale.
        const Rect bands[] = {
            Rect(line.left, line.top, line.right, canvas.top),
            Rect(line.left, canvas.bottom, line.right, line.bottom),
            Rect(line.left, canvas.top, canvas.left, canvas.bottom),
            Rect(canvas.right, canvas.top, line.right, canvas.bottom),
        };
        for (const Rect& band : bands) {
            painter.fillRect(band.ToQRect(), Qt::black);
        }
    } else {
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        // A pen outline reaches one pixel past the given width and height, hence the - 1 on both.
        painter.drawRect(QRectF(line.left, line.top, line.Width() - 1, line.Height() - 1));
    }
    // The shadow is 4 pixels thick and begins 3 pixels along each side. For a canvas of 0, 0, 100,
    // 50 the right strip is 101, 3, 105, 55 and the lower one 3, 51, 105, 55; they overlap in the
    // corner.
    const Rect right(canvas.right + 1, canvas.top + 3, canvas.right + 5, canvas.bottom + 5);
    const Rect below(canvas.left + 3, canvas.bottom + 1, canvas.right + 5, canvas.bottom + 5);
    painter.fillRect(right.ToQRect(), QColor(kShadowGrey));
    painter.fillRect(below.ToQRect(), QColor(kShadowGrey));
    painter.restore();
}

void clsPageView::DrawOutsideHatch(QPainter& painter, const Rect& rect, QColor color, int offset) {
    constexpr int kStep = 16;
    painter.save();
    painter.setPen(QPen(color, 0));
    Rect r = rect;
    // The hatch reaches 16 pixels beyond the rectangle on each side. A rectangle of 0, 0, 100, 50
    // becomes -16, -16, 116, 66, which is 132 wide and 82 high.
    r.InflateRect(kStep, kStep);
    const int height = r.Height();
    // Lines from the top edge down to the left edge, or to the bottom edge when they run
    // past it; then from the right edge down to the bottom.
    int x = r.left + offset + kStep;
    for (; x < r.right; x += kStep) {
        // Lines fall at 45 degrees, so a run across equals the run down. In that example x = 0 has
        // run 16 and ends on the left edge at y = 0; x = 80 has run 96, more than 82, and ends on
        // the bottom edge at x = -2.
        const int run = x - r.left;
        if (run <= height) {
            painter.drawLine(x, r.top, r.left, r.top + run);
        } else {
            painter.drawLine(x, r.top, r.left + (run - height), r.bottom);
        }
    }
    // Starting from what x overshot keeps the spacing even round the corner. In the example x
    // stops at 128, 12 past the right edge, so the first line here starts at y = -16 + 12 = -4.
    for (int y = r.top + (x - r.right); y < r.bottom; y += kStep) {
        const int run = r.bottom - y;
        const int width = r.Width();
        if (run <= width) {
            painter.drawLine(r.right, y, r.right - run, r.bottom);
        } else {
            painter.drawLine(r.right, y, r.left, y + width);
        }
    }
    painter.restore();
}

bool clsPageView::RenderFrameByIndex(QPainter& painter, const Rect& rect, int index) {
    clsOrvex* document = GetAnimationDocument();
    clsPage* frame = document ? document->GetFrame(index) : nullptr;
    if (!frame) {
        return false;
    }
    // The flag is requested only while no preview plays, whereas the picture origin and zoom below
    // apply in both cases.
    const ScopedAppFlag rendering(&clsOrvexApp::m_renderingToBitmap, !IsPreviewPlaying());
    const PictureRendering picture;
    // Naming clsLumenView passes over this class's PaintPage and that of clsCatalogView.
    clsLumenView::PaintPage(painter, rect, frame);
    return true;
}

QImage clsPageView::RenderFrameImage(int index, QRgb fill) {
    const Rect rect = PageRectAtOrigin();
    QImage image(rect.Width(), rect.Height(), QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    // If there is no frame at the index, the picture keeps the plain fill.
    RenderFrameByIndex(painter, rect, index);
    return image;
}

void clsPageView::InsertTransitionFrames(int index) {
    WaitCursor wait;
    clsOrvex* document = GetAnimationDocument();
    // A transition leads from the frame before into this one, so the first frame has none to
    // expand, nor has a frame whose effect is negative.
    if (index < 1 || !document || !document->GetFrame(index) || !document->GetFrame(index - 1) ||
        document->GetFrame(index)->GetTransitionEffect() < 0) {
        return;
    }
    const platform::COLORREF trans = Options().TransColor;
    // No transparent colour means there is no colour to fill with, so white takes its place.
    const QRgb fill =
        trans == platform::kColorNone ? qRgb(255, 255, 255) : platform::ToQColor(trans).rgb();
    // Both pictures and the parameters are taken before the first step is inserted, because each
    // new frame shifts the indices behind it. For index 3 the run starts from the picture of frame
    // 2 and leads to that of frame 3.
    QImage destination = RenderFrameImage(index - 1, fill);
    const QImage source = RenderFrameImage(index, fill);
    const clsPage& target = *document->GetFrame(index);
    TransitionParams params;
    SetTransitionParams(params, target.GetTransitionEffect(), target.GetTransitionSpeed(), 0, 0,
                        destination.width(), destination.height());
    // The sink adds its pictures after the current frame, so the earlier frame has to be current
    // for the steps to land between the two.
    document->SetCurrentFrame(index - 1);
    TransitionCaptureSink sink(*document);
    PlayFrameTransition(params, destination, source, sink);
}

void clsPageView::StartPendingTransition(clsPage* frame) {
    // Outside the preview the mark stays set, so that painting while editing does not use up the
    // transition.
    if (IsPreviewPlaying() && frame->IsTransitionPending()) {
        frame->SetTransitionPending(false);
    }
}

void clsPageView::ShowFrameProperties() {
    // The selection is cleared in this call, before the sheet is synchronised, so the sheet is not
    // left on a selected object.
    SyncFrameProperties();
    SyncPropertySheet();
}

void clsPageView::SyncFrameProperties() {
    ClearSelection();
    UpdatePropertySheet();
}

// --- point-drawn objects -------------------------------------------------------------------

bool clsPageView::IsMultiPointTool(unsigned tool) const {
    return IsPolylineTool(tool);
}

std::unique_ptr<clsLumenObj> clsPageView::CreatePointObject(const clsObjArray& lines,
                                                            unsigned tool) {
    return CreatePointObjectInView(lines, tool, this);
}

// --- input ---------------------------------------------------------------------------------

void clsPageView::keyPressEvent(QKeyEvent* event) {
    if (IsPreviewPlaying() && event->key() == Qt::Key_Escape) {
        if (clsMainFrame* main = GetMainFrame()) {
            main->OnPreviewToggle();
        }
    }
    clsCatalogView::keyPressEvent(event);
    // The state is asked again because the Escape branch may have changed it: if the preview has
    // ended by now, the same key also goes on to the navigator.
    if (!IsPreviewPlaying()) {
        if (clsMainFrame* main = GetMainFrame()) {
            main->OnNavigatorKey(event->key(), event->modifiers());
        }
    }
}

void clsPageView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!IsPreviewPlaying()) {
        clsCatalogView::mouseDoubleClickEvent(event);
    }
}

void clsPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        clsCatalogView::mousePressEvent(event);
        return;
    }
    // The press is handled before the menu opens, since ShowContextMenu chooses by the object that
    // has the focus at that moment.
    OnRButtonDown(Point::FromQPoint(event->position().toPoint()));
    ShowContextMenu(event->position().toPoint());
}

void clsPageView::ShowContextMenu(const QPoint& client) {
    clsMainFrame* main = GetMainFrame();
    const unsigned resource = GetFocusedObject() ? platform::CommandTable::kObjectContextMenu
                                                 : platform::CommandTable::kFrameContextMenu;
    QMenu* popup = main ? platform::SharedContextMenu(resource, main->Router(), main) : nullptr;
    if (popup) {
        // The position comes in viewport coordinates and is mapped from there. The call returns at
        // once, without waiting for a choice.
        popup->popup(viewport()->mapToGlobal(client));
    }
}

// --- printing ------------------------------------------------------------------------------

void clsPageView::PrintFrame(QPrinter& printer) {
    // Print and print preview both come through here, so they show the same page. The printout is
    // finished when the painter is destroyed.
    QPainter painter(&printer);
    PaintPrintout(painter, painter.viewport());
}

void clsPageView::PaintPrintout(QPainter& painter, const QRect& target) {
    // A frame pixel covers as much paper as it covers screen: the device's pixels per inch
    // over the screen's. The frame line lies one frame pixel outside the frame, so the
    // frame starts that far in from the corner of the target; what lies beyond the target
    // (a frame larger than the paper) is cut off there.
    const QPaintDevice* device = painter.device();
    // With a printer of 600 dots per inch and a screen of 96 the scale is 6.25, so a frame 320
    // pixels wide covers 2000 dots.
    const double scaleX = device ? double(device->logicalDpiX()) / logicalDpiX() : 1.0;
    const double scaleY = device ? double(device->logicalDpiY()) / logicalDpiY() : 1.0;
    const Rect page = PageRectAtOrigin();
    painter.save();
    // The order matters: the clip and the first move are in device pixels, while the move by 1, 1
    // after the scale is in frame pixels, 6.25 dots each in that example.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(scaleX, scaleY);
    painter.translate(1, 1);
    DrawCanvasBorder(painter, page, true);
    if (clsOrvex* document = GetAnimationDocument()) {
        const int index = document->GetCurrentIndex();
        // Without a current frame the first one is printed; if there is no frame at all, only the
        // border and shadow appear.
        RenderFrameByIndex(painter, page, index < 0 ? 0 : index);
    }
    painter.restore();
}

bool clsPageView::OnCommand(unsigned id) {
    if (id == cmd::kFrameProperties) {
        ShowFrameProperties();
        return true;
    }
    if (id == kFilePrint) {
        QPrinter& printer = clsOrvexApp::Get()->Printer();
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) {
            PrintFrame(printer);
        }
        return true;
    }
    if (id == kFilePrintPreview) {
        QPrintPreviewDialog preview(&clsOrvexApp::Get()->Printer(), this);
        // The dialog asks for the page whenever it needs it, so the frame is painted anew on the
        // printer it passes.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* target) { PrintFrame(*target); });
        preview.exec();
        return true;
    }
    return clsCatalogView::OnCommand(id);
}

bool clsPageView::OnUpdateCommand(platform::CommandUpdate& update) {
    if (update.id == kFilePrint || update.id == kFilePrintPreview) {
        // Returning true ends the search here, so the base class does not decide the state of
        // these two commands.
        update.enabled = !IsPreviewPlaying();
        return true;
    }
    return clsCatalogView::OnUpdateCommand(update);
}
