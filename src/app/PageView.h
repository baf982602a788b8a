#pragma once
// The frame view: the animation's current frame drawn over the background frame on a grey
// canvas, centred in the view at 100 per cent; while the background frame is edited a
// hatch band surrounds the canvas; while the preview plays the frames' export rasters are
// shown instead of their objects. It makes the point-drawn objects of the drawing tools,
// renders frames into bitmaps, inserts a transition's step frames, and offers the object
// or frame context menu on the right button.

#include "library/CatalogView.h"
#include "platform/CommandIds.h"

class QPrinter;
class clsOrvex;
class clsPage;

class clsPageView : public clsCatalogView {
    Q_OBJECT

public:
    enum Command : unsigned {
        kFilePrint = cmd::kFilePrint,
        kFilePrintPreview = cmd::kFilePrintPreview,
    };
    // Outside the canvas on screen.
    static constexpr QRgb kOutsideGrey = 0xFFD4D4D4;
    static constexpr QRgb kShadowGrey = 0xFF808080;

    explicit clsPageView(QWidget* parent = nullptr);
    ~clsPageView() override;

    clsOrvex* GetAnimationDocument() const;
    bool IsPageView() const override { return true; }

    // --- the canvas ---
    // The origin objects draw and hit-test with: none while a frame is rendered into a
    // picture, which holds the frame alone.
    platform::Point GetCanvasOrigin() const override;
    // The view's zoom, but 100 while a frame is rendered into a picture, which shows it at
    // its own size: the objects' thin lines and arrowheads look the same whatever the zoom.
    int GetZoom() const override;
    // While it lives, the active frame view's objects draw at the page's origin and at 1:1:
    // a frame is rendered into a picture of its own (a thumbnail, an export raster, a transition's
    // picture), not onto the screen.
    class PictureRendering {
    public:
        PictureRendering();
        ~PictureRendering();
        PictureRendering(const PictureRendering&) = delete;
        PictureRendering& operator=(const PictureRendering&) = delete;

    private:
        clsPageView* m_view;
        bool m_previous = false;
    };
    void SetCanvasOrigin(platform::Point origin) { m_canvasOrigin = origin; }
    // The origin for a client area: the frame centred at 100 per cent, (0, 0) at any
    // other zoom or along a side where it does not fit.
    static platform::Point CenteredOrigin(platform::Size client, platform::Size page, int zoom);
    // Canvas rectangles in client coordinates: the origin added, except while the
    // preview plays a transition.
    platform::Rect CanvasToClientRect(const platform::Rect& rect) const;
    // New scroll sizes (a new zoom or frame size) place the canvas again, as a resize does.
    void SetPageScrollSizes(int cx, int cy) override;
    // The preview plays and the current frame's transition is pending.
    bool IsPlayingTransition() const;

    // --- painting ---
    // The current frame over the background frame (page null); any other page as the
    // layout view paints it.
    void PaintPage(QPainter& painter, const platform::Rect& rect,
                   clsLumenDoc* page = nullptr) override;
    // The grey surroundings, the hatch while the background is edited, the border and
    // shadow, then the background frame's colour (or the white page).
    void DrawBackgroundFrame(QPainter& painter, clsLumenDoc* background, bool drawColor);
    // The black frame line one pixel round the canvas and the grey shadow right and below.
    // The line is one screen pixel wide, or one canvas pixel wide when asked (a printout,
    // whose canvas pixels cover several of the printer's).
    static void DrawCanvasBorder(QPainter& painter, const platform::Rect& canvas,
                                 bool lineOfCanvasPixels = false);
    // Black lines at 45 degrees, 16 pixels apart, in a 16-pixel band round the rectangle.
    static void DrawOutsideHatch(QPainter& painter, const platform::Rect& rect, QColor color,
                                 int offset);
    // Draws a frame of the animation into the painter (render-to-bitmap set unless the
    // preview plays); false when there is no such frame.
    bool RenderFrameByIndex(QPainter& painter, const platform::Rect& rect, int index);
    // The whole frame at the index as a picture of the animation's size on the colour.
    QImage RenderFrameImage(int index, QRgb fill);
    // The step frames of frame index's transition inserted before it.
    void InsertTransitionFrames(int index);
    // While the preview plays, a frame whose transition is pending starts its display
    // timer now.
    void StartPendingTransition(clsPage* frame);

    // The frame's properties go into the Property Sheet, no object staying selected: shown
    // (Frame Properties, a double-click in the Frame List) they bring back a hidden sheet;
    // synchronised (a click in the Frame List) they only fill it.
    void ShowFrameProperties();
    void SyncFrameProperties();

    // --- point-drawn objects ---
    bool IsMultiPointTool(unsigned tool) const override;
    std::unique_ptr<clsLumenObj> CreatePointObject(const clsObjArray& lines,
                                                   unsigned tool) override;

    // --- printing ---
    // The current frame with its frame line and shadow at the size it has on the screen,
    // from the top-left corner of the printer's page.
    void PrintFrame(QPrinter& printer);
    // The same into the target rectangle of the painter's device, at the device's
    // resolution.
    void PaintPrintout(QPainter& painter, const QRect& target);
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The origin follows the client size (the frame centred at 100 per cent).
    void UpdateCanvasOrigin();
    void ShowContextMenu(const QPoint& client);

    platform::Point m_canvasOrigin;
    bool m_renderingPicture = false;
};
