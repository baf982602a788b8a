#pragma once
// The animation document: the frames in order, the background frame drawn under every
// frame, the current frame and the preview's play state. It adds, copies, deletes and moves
// frames (the Frame menu), runs the set-up after a file was opened and the document side of
// the preview, and reads and writes the animation file (*.qlr) with numbered backups. The
// animation's size, looping, default display time and transparent colour are options; the
// file carries them.

#include "app/PageArray.h"
#include "layout/AnimationDocument.h"
#include "layout/LumenDoc.h"
#include "platform/Color.h"
#include "platform/CommandIds.h"

#include <functional>
#include <map>
#include <memory>

class clsPage;
struct AnimationFile;

class clsOrvex : public clsLumenDoc, public AnimationDocument {
    QUILLARET_DECLARE_SERIAL(clsOrvex)

public:
    static constexpr int kMaxFrames = 1000;
    // Display time of a transition's step frames, hundredths of a second.
    static constexpr int kStepDisplayTime = 10;
    // The play state while the preview is stopped.
    static constexpr int kStopped = 0;

    enum Text : unsigned {
        kStrNoTransitionOnFirst = 341,
        kStrStartedProcessing = 343,
        kStrCreatingGif = 344,
        kStrWritingGifFile = 345,
        kStrWritingFrame = 346,
        kStrFinishingWriting = 347,
        kStrProcessingFrame = 348,
        kStrImportingGif = 349,
        kStrImportingFrame = 351,
        kStrInitializeFrame = 362,
        kStrMaxFrames = 366,
        kStrCannotDeleteAll = 389,
        kStrHtmlFileCreated = 385,
        kStrBackground = 393,
    };

    clsOrvex();
    ~clsOrvex() override;

    // --- AnimationDocument ---
    int GetPlayState() const override { return m_playState; }
    // The background frame while it is edited and the preview does not play; else the
    // frame at the current index (frame 0 for an index below 0); null without one.
    clsLumenDoc* GetCurrentFrame() override;
    clsLumenDoc* GetBackgroundPage() override;

    // --- frames ---
    clsPage* GetCurrentPage();
    clsPage& Background() { return *m_background; }
    clsPage* GetFrame(int index) const { return m_frames.GetAt(index); }
    int GetFrameCount() const { return m_frames.GetSize(); }
    int FindFrame(const clsPage* frame) const { return m_frames.Find(frame); }
    int GetCurrentIndex() const { return m_currentIndex; }
    // Makes the frame at the index current (an index outside the list keeps the current
    // one) and shows it. False when there is no current frame, or no frame view to show it.
    bool SetCurrentFrame(int index);
    // Adds a frame after the current one (or at the end), named "Frame" and the document's
    // next number, shown for 10 hundredths when it is a transition step. False, after the
    // message, when the animation already has 1000 frames.
    bool AddFrame(bool afterCurrent, bool transitionStep);
    // AddFrame, then the image file goes into the frame just added as an image object.
    bool AddImportedFrame(const QString& path, bool afterCurrent, bool transitionStep);
    // AddImportedFrame after the current frame with the picture, which the image object
    // takes as it would the temporary BMP file of the picture: the same bytes, kind, file
    // name and transparent colour (no file is written). A picture of a GIF's frame holds its
    // see-through pixels in the key colour, which the picture and its image object take as
    // their transparent colour. False when no temporary name is free.
    bool AddImportedFrame(const QImage& picture, bool transitionStep,
                          platform::COLORREF key = platform::kColorNone);
    // While it lives, frames are being imported one after another: the frame view's
    // painting, the frame list, the thumbnails asked for and the Property Sheet wait for the
    // frame made current after the import, which shows it and refills the list (each
    // thumbnail drawn when its cell is shown).
    class FrameImport {
    public:
        explicit FrameImport(clsOrvex& animation);
        ~FrameImport();
        FrameImport(const FrameImport&) = delete;
        FrameImport& operator=(const FrameImport&) = delete;

    private:
        clsOrvex& m_animation;
        clsLumenView* m_view;
        // Whether the import gathers the view's selection changes into one (they were not
        // being gathered already) and holds its painting (it was painting).
        bool m_gathersSelection = false;
        bool m_holdsPainting = false;
    };
    bool IsImportingFrames() const { return m_importingFrames; }
    // Deletes every frame; with addOne a first frame is added.
    void ResetFrames(bool addOne);
    // The navigator, when visible, refreshes its thumbnails (every one, or the current
    // one) and is repainted or laid out again.
    void RefreshFrameList(bool repaint, bool allThumbnails, bool relayout);
    // The frame view lays itself out again and repaints.
    void RefreshPageView();
    // The current frame's thumbnail is redrawn.
    void RefreshThumbnail() override;
    // 0 stopped, 2 playing (the update pass of the commands shows the change).
    bool SetPlayState(int state);

    // The set-up after a new or opened file: every frame belongs to this document and its
    // objects to the frame view; frame 0 becomes current.
    void InitFrames();
    // Before the preview: the view at 100 per cent and every frame's export raster captured.
    bool PreparePreview();
    bool EndPreview();

    // A new animation (its first frame comes from ResetFrames).
    bool OnNewDocument();
    // Opens the file: read whole first (a damaged file is one message and changes nothing),
    // then the open animation is closed, the file's settings become the options, and the set-up
    // runs; frame 0 is made current once more a moment later.
    bool OnOpenDocument(const QString& path);
    // Deletes every frame; the background frame stays.
    void DeleteContents() override;

    // --- the animation file ---
    // Storing writes the version-400 file; loading reads a whole file before taking it.
    void Serialize(platform::Archive& ar) override;
    // Save and Save As: the numbered backup when the option Backup is on and the file
    // exists, then the file written through a temporary file. A failed save leaves the old
    // file and the backups as they were.
    bool OnSaveDocument(const QString& path) override;
    // The sample animation in the program's data folder.
    bool IsShippedFile(const QString& path) const override;
    // The title as the layout document gives it, shown by the frame window at once.
    void SetTitle(const QString& ignored) override;
    // Save as Quillaret file: asks for the path in the working folder.
    bool OnFileSaveAsDocument();
    // The options' folder for animation files: the fixed one, or the one used last.
    QString DefaultSaveFolder() const override;

    // --- the animation outside the program ---
    // Save as GIF: asks for the path, proposing the document's name with ".gif".
    void OnFileSaveAsGif();
    // Renders every frame, reduces it to at most 236 colours and writes the animated GIF
    // (".gif" appended unless the path ends in it), with progress; "Saved: " and the path
    // in the status bar when every step was written. A failed step is reported, names the
    // path and leaves a file that was there before as it was. No user input is dispatched
    // while it runs. False when nothing was written (also without a frame view).
    bool SaveAnimationAsGif(QString path);
    // The HTML page that shows the GIF (named by its file name part) at the size; false
    // after the message naming the page when it cannot be written.
    bool WriteHtmlPage(const QString& pagePath, const QString& gif, int width, int height);
    // Export to HTML: asks for the page's path; the page names the GIF after the document.
    void OnSaveAsHtmlPage();
    // Writes the GIF and its page as two new temporary files and opens the page with the
    // desktop's web browser.
    void OnPreviewInBrowser();

    // --- Frame menu commands ---
    void OnAddNewFrame();
    void OnDuplicateFrame();
    void OnDeleteFrames();
    void OnMoveFrame();
    void OnInsertFrameTransition();
    void OnAnimationProperties();
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    // A value of the file kept as read; 0 in a document made here.
    uint32_t m_reservedFileValue = 0;

private:
    // Runs the Delete Frames confirmation when the option asks for it; false on No.
    bool ConfirmDeleteFrames();
    // The frame view's selection and undo steps belong to the frame it shows: they go
    // before that frame leaves the list.
    void ForgetFrameInView(const clsPage* frame);
    // AddFrame: the frame added, or null when refused.
    clsPage* AddNewFrame(bool afterCurrent, bool transitionStep);
    // AddFrame, then insert puts the image object into the frame just added, which no undo
    // takes away.
    bool AddFrameWithImage(bool afterCurrent, bool transitionStep,
                           const std::function<void(clsLumenView&)>& insert);
    // Takes what a file held: settings into the options, background, frames.
    void TakeFile(AnimationFile& file);

    // Next number for naming new frames, by the run-time class of their root objects.
    std::map<const platform::RuntimeClass*, int> m_nameCounters;
    clsPageArray m_frames;
    int m_playState = kStopped;
    std::unique_ptr<clsPage> m_background;
    int m_currentIndex = -1;
    bool m_importingFrames = false;
};

// The path of the next numbered backup of a document: the path without its extension,
// "_backup" and the first number from 1 (three digits at least) that names no file, then
// the extension as it is written ("Walk.QLR" -> "Walk_backup001.QLR").
QString FindBackupPath(const QString& path);
