#pragma once
// The running program as the code below the application sees it: the one options record,
// the application's run-time state, the document of the active child frame and the main
// window's status bar. The application installs its environment at start-up; without one
// a detached environment answers with the shipped options and no document or window.

#include "platform/Geometry.h"

#include <QString>

struct OrvexOptions;
class clsExtDib;
class LayoutPage;
class LayoutViewServices;
namespace platform {
class Document;
struct LogFont;
namespace imagekit {
class GifDecoder;
struct GifImage;
} // namespace imagekit
} // namespace platform

class ProgramEnvironment {
public:
    virtual ~ProgramEnvironment() = default;

    // The options record: every option value is read and written here, nowhere else.
    virtual OrvexOptions& Options() = 0;

    // The document of the main window's active child frame; null without one.
    virtual platform::Document* ActiveFrameDocument() { return nullptr; }
    // What the layout framework finds from the active document: the page being edited,
    // the frame view showing it, whether the preview plays, and the framework's default
    // object font. Without an active document: no page, no view, no preview.
    virtual LayoutPage* GetCurrentPage() { return nullptr; }
    virtual LayoutViewServices* GetActiveLayoutView() { return nullptr; }
    virtual bool IsPreviewPlaying() const { return false; }
    virtual const platform::LogFont& DefaultObjectFont() const;

    // Set while the background frame is edited, while a frame is captured into a raster
    // and while the animation is written as a GIF file.
    virtual bool IsEditingBackground() const { return false; }
    virtual bool IsRenderingToBitmap() const { return false; }
    virtual bool IsWritingGif() const { return false; }
    // Set while a frame transition is played or captured: image objects made meanwhile are
    // fully opaque.
    virtual bool IsInTransition() const { return false; }
    // Set while a GIF import adds frames: their image objects are fully opaque, so that the
    // frames show the file's pixels.
    virtual bool IsImportingFrames() const { return false; }
    // How many frames the GIF imports of this run have added: a picture whose loading
    // raised it brought further frames with it.
    virtual int ImportedFrameCount() const { return 0; }
    // Where the GIF frame being imported is placed, and its delay; (0, 0) and 0 when no
    // frame is being imported.
    virtual platform::Point ImportOrigin() const { return {}; }
    virtual int ImportDelay() const { return 0; }
    // Where the first picture of the latest GIF import stands in the file: the image object
    // that took it goes there, as the frames imported with it go where the file puts them.
    virtual platform::Point ImportedPictureOrigin() const { return {}; }
    // Imports the further images of the GIF89a file at the path, loaded with import-all, as
    // frames; the decoder stands after the first image, which is given too, with where the
    // top-left of the picture made of it stands in the file. A damaged image ends the import
    // without failing the load. Without an animation nothing is read: the load gives the
    // first image only.
    virtual void GifReadFrames(const QString& /*path*/, platform::imagekit::GifDecoder& /*decoder*/,
                               const platform::imagekit::GifImage& /*first*/,
                               platform::Point /*firstAt*/) {}

    // Edits the image in the Image Editor; true when the user accepted, the image then
    // holding the edited pixels. Without the application's editor nothing is edited.
    virtual bool EditImage(clsExtDib& /*image*/) { return false; }
    // Asks for the size of a new image; after OK the options NewImageSizeX and
    // NewImageSizeY hold it. Without the application's dialog nothing is asked (false).
    virtual bool AskNewImageSize() { return false; }

    // The folder of the program's read-only data (help pages, samples), with a trailing '/'.
    virtual QString ProgramFolder() const;

    // The main window's status-bar progress of long work: the text, then the position
    // from 0 to 100, until the end; input from the desktop waits meanwhile. Without the
    // application's main window, or while it shows the progress of other work, nothing
    // shows.
    virtual void ProgressBegin(const QString& /*text*/) {}
    virtual void ProgressStep(int /*position*/) {}
    virtual void ProgressEnd() {}

    // Shows a prompt in the main window's status bar at once.
    virtual void SetStatusText(const QString& /*text*/) {}
    // Shows an object's position and size (page coordinates) in the status bar.
    virtual void ShowObjectRect(const platform::Rect& /*rect*/) {}

    // The installed environment, else the detached one.
    static ProgramEnvironment& Get();
    // Installs an environment (not owned); null restores the detached one. Returns the
    // environment installed before.
    static ProgramEnvironment* Install(ProgramEnvironment* environment);
};
