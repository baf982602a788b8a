#pragma once
// One frame of an animation: a layout page (its root object holds the frame's name, colour
// and display time; its objects lie front-most first) with what an animation frame adds: a
// 120 x 90 thumbnail for the navigator, the 8-bit export raster that GIF export and the
// preview show, its transition (effect and speed, not stored) and the animation it belongs
// to. The animation keeps one more frame, the background frame, drawn under every frame.
// Thumbnails and the preview's pictures are made when first needed and kept in caches of
// bounded size, so an animation of many frames holds little beyond its objects.

#include "common/PictureCache.h"
#include "common/Stopwatch.h"
#include "layout/LumenDoc.h"
#include "platform/Geometry.h"
#include "platform/PackedDib.h"

#include <QImage>
#include <QString>
#include <memory>

class clsOrvex;

class clsPage : public clsLumenDoc {
    QUILLARET_DECLARE_SERIAL(clsPage)

public:
    static constexpr int kThumbnailWidth = 120;
    static constexpr int kThumbnailHeight = 90;
    // The grey around the picture in a thumbnail.
    static constexpr QRgb kThumbnailGrey = 0xFFD4D4D4;

    // A frame of no animation (read from a file, or an animation's background frame).
    // Transition and delay come from the options PageEffect, PageSpeed and PageDelayTime.
    clsPage();
    ~clsPage() override;
    // A new frame of the animation.
    static std::unique_ptr<clsPage> CreatePageForDocument(clsOrvex* owner);

    // The layout page (root object, then the objects), then the frame's name.
    void Serialize(platform::Archive& ar) override;

    clsOrvex* GetOwner() const { return m_owner; }
    bool SetOwner(clsOrvex* owner);

    // The transition into this frame: effect -1 (none) or 0 to 47, speed 0 to 4.
    int GetTransitionEffect() const { return m_transitionEffect; }
    int GetTransitionSpeed() const { return m_transitionSpeed; }
    void SetTransitionEffect(int effect) { m_transitionEffect = effect; }
    void SetTransitionSpeed(int speed) { m_transitionSpeed = speed; }
    // Set when the frame becomes current, cleared when the preview starts its transition.
    void SetTransitionPending(bool pending) { m_transitionPending = pending; }
    bool IsTransitionPending() const { return m_transitionPending && m_transitionEffect >= 0; }
    int GetTransitionDelay() const { return m_transitionDelay; }
    clsStopwatch& PreviewStopwatch() { return m_stopwatch; }

    // The thumbnail: white until drawn (or after the cache dropped it).
    QImage GetThumbnail() const;
    // The thumbnail as the navigator shows it: drawn now when the cache holds none.
    QImage ShownThumbnail();
    // Redraws the thumbnail from the active frame view: the frame with the background frame
    // under it, at the animation size, fitted into the thumbnail on grey. Nothing without an
    // active frame view. The navigator repaints the frame's cell. While the animation
    // imports frames, the thumbnail is dropped instead and drawn when the cell is shown.
    void DrawThumbnail();
    // The thumbnails of the frames the navigator showed last, room for the cells of the
    // largest navigator.
    static PictureCache& Thumbnails();
    static constexpr int64_t kThumbnailBytes = int64_t{kThumbnailWidth} * kThumbnailHeight * 4;
    // The layout view's notice after a change: the thumbnail is redrawn.
    void RefreshThumbnail() override { DrawThumbnail(); }

    // Renders the frame at the animation size through the active frame view (while a GIF is
    // written the canvas is first filled with the transparent colour) and keeps it reduced to
    // 8 bits as the export raster. Nothing without an active frame view.
    void CapturePageRaster();
    // The two halves of the capture, so that the reduction can run away from the frame view:
    // the frame rendered as CapturePageRaster renders it (null without an active frame view),
    // and the reduced raster taken as the export raster.
    QImage RenderExportPicture();
    void SetExportRaster(platform::PackedDib raster);
    // Drops the pictures that the frame's own image objects keep ready to draw (they are
    // decoded again when next drawn). An export renders each frame once: without this the
    // cache of drawn pictures would keep every frame's picture up to its budget of hundreds
    // of megabytes, each in memory fresh from the kernel, where dropped the next frame's
    // picture takes the same memory again. The background frame's images, drawn under
    // every frame, stay ready.
    void ReleaseDrawnPictures();
    // Empty until captured; an 8-bit DIB with a 256-entry table of at most 236 colours.
    const platform::PackedDib& GetExportRaster() const { return m_exportRaster; }
    // The export raster as the preview draws it, converted once and kept while the cache of
    // preview pictures has room (the preview empties it when it ends); null without a raster.
    QImage PreviewPicture();
    static PictureCache& PreviewPictures();

    // While the preview plays, every object takes its visible flag as shown.
    void LatchObjectsVisible();

    // Frames of an animation show its background frame beneath them; the background frame
    // itself does not.
    bool ShowsBackgroundPage() const override;

    // A text of the frame that files may carry; the program never sets it.
    QString m_name;

private:
    friend std::unique_ptr<clsPage> ClonePage(clsPage* source);

    // The frame painted at the animation size as the view paints it in a bitmap.
    QImage RenderPage(bool forExport);
    // Draws the thumbnail into the cache; false without an active frame view.
    bool RenderThumbnail();

    clsStopwatch m_stopwatch;
    int m_transitionDelay = 0;
    platform::PackedDib m_exportRaster;
    clsOrvex* m_owner = nullptr;
    int m_transitionEffect = -1;
    int m_transitionSpeed = 0;
    bool m_transitionPending = false;
};

// A new frame for the source's animation with a copy of its root object, its objects, name,
// transition, delay and thumbnail, but an empty export raster. None without a source or
// when memory runs out.
std::unique_ptr<clsPage> ClonePage(clsPage* source);

// Where a picture of the animation size lies in the thumbnail: scaled by the smaller of
// 120 / width and 90 / height, whole pixels, at the left edge and centred from top to bottom.
platform::Rect FitThumbnailRect(platform::Size animation);
