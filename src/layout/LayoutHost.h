#pragma once
// What the layout framework asks of the application that hosts it: the document of the
// active child frame, the option values that page drawing and zooming read, and the
// run-time flags of the animation. The application installs its own host; tests install
// a scripted one. Without one there is no active view and the shipped option values hold.

#include "platform/Color.h"
#include "platform/Geometry.h"

#include <QString>

class clsLumenDoc;

class LayoutHost {
public:
    virtual ~LayoutHost() = default;

    // The active document of the main window's active child frame; null when there is
    // no main window, no child frame or no document.
    virtual clsLumenDoc* ActiveFrameDocument() { return nullptr; }

    // The animation's frame size in pixels.
    virtual platform::Size PageSize() const { return {320, 240}; }
    // The grid step in pixels (2 to 100).
    virtual int GridWidth() const { return 8; }
    virtual int GridHeight() const { return 8; }
    // Whether new positions snap to the grid (the grid is shown).
    virtual bool SnapToGrid() const { return false; }
    // After an insertion the Select tool is chosen again.
    virtual bool ReturnToSelection() const { return true; }
    // A double click on a selected image object edits its image.
    virtual bool IsDoubleClickingEdit() const { return true; }
    // Store the grid options.
    virtual void SetSnapToGrid(bool /*on*/) {}
    virtual void SetGridSize(int /*width*/, int /*height*/) {}
    // The animation's GIF transparent colour; kColorNone when it has none.
    virtual platform::COLORREF TransColor() const { return platform::kColorNone; }
    // Set while a frame is captured into a raster.
    virtual bool IsRenderingToBitmap() const { return false; }
    // Set while the animation is written as a GIF file.
    virtual bool IsWritingGif() const { return false; }
    // Set while the background frame is being edited.
    virtual bool IsEditingBackground() const { return false; }

    // Shows a prompt in the main window's status bar.
    virtual void SetStatusText(const QString& /*text*/) {}
    // Shows an object's position and size (page coordinates) in the status bar.
    virtual void ShowObjectRect(const platform::Rect& /*rect*/) {}

    // The host in force: the installed one, else one with the shipped values.
    static LayoutHost& Get();
    // Installs a host (not owned); null restores the built-in one. Returns the previous.
    static LayoutHost* Install(LayoutHost* host);
};

// What the framework asks of the animation document (which derives from clsLumenDoc and
// implements this).
class AnimationDocument {
public:
    // The play state while the preview runs.
    static constexpr int kPlaying = 2;

    virtual ~AnimationDocument() = default;
    // 2 while the preview plays, 0 when it is stopped.
    virtual int GetPlayState() const = 0;
    // The page being edited: the background page while background editing is on and the
    // preview is not playing, else the current frame; null when there is none.
    virtual clsLumenDoc* GetCurrentFrame() = 0;
    // The background page embedded in the animation.
    virtual clsLumenDoc* GetBackgroundPage() = 0;
};
