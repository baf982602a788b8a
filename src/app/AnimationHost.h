#pragma once
// What the animation document asks of the windows around it: the frame navigator, the
// main frame's status-bar progress and its first-frame timer, closing the animation that is
// open, the Animation Properties and Frame Transition dialogs, and the frame view's
// transition frames. The main frame installs its own host; without one the document works
// alone: no navigator, no progress display, no dialogs of those kinds.

#include <QString>
#include <cstdint>

// The navigator's side: the frames shown as thumbnails, some of them selected.
class FrameNavigator {
public:
    virtual ~FrameNavigator() = default;
    virtual bool IsFrameSelected(int index) const = 0;
    // The number of selected cells (which may name frames that no longer exist).
    virtual int GetSelectedCount() const = 0;
    // The frame at the index left the list: its selection goes, and every selected index
    // above it is lowered by one.
    virtual void RemoveSelectedFrame(int index) = 0;
    // Only the frame at the index is selected.
    virtual void SelectSingleFrame(int index) = 0;
    // Refills the cells from the frames: every thumbnail redrawn, or the current one only,
    // and the cells laid out again when asked.
    virtual void Refresh(bool allThumbnails, bool relayout) = 0;
    virtual void Repaint() = 0;
    virtual void Relayout() = 0;
    virtual void InvalidateCell(int index) = 0;
};

// The animation settings that the Animation Properties dialog edits.
struct AnimationSettings {
    int32_t repeatType = 0;
    int32_t repeatTimes = 0;
    int32_t displayTimes = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t transColor = 0;

    bool operator==(const AnimationSettings&) const = default;
};

struct OrvexOptions;
// The settings as the options hold them (RepeatType, RepeatTimes, DisplayTimes, PageSizeX,
// PageSizeY, TransColor), and back.
AnimationSettings AnimationSettingsOf(const OrvexOptions& options);
void StoreAnimationSettings(const AnimationSettings& settings, OrvexOptions& options);

class AnimationHost {
public:
    virtual ~AnimationHost() = default;

    // The navigator while its bar is visible; null otherwise.
    virtual FrameNavigator* GetVisibleFrameNavigator() { return nullptr; }

    // The status-bar progress: false when it cannot be shown. A step answers false while
    // Esc is held down (the operation that asks may stop there).
    virtual bool ProgressBegin(const QString& /*text*/) { return true; }
    virtual bool ProgressStep(const QString& /*text*/, int /*position*/) { return true; }
    virtual void ProgressEnd() {}

    // Once the events waiting are handled (100 ms later), the navigator is refilled and the
    // first frame made current.
    virtual void ScheduleFirstFrame() {}
    // Closes the animation that is open, asking to save it, and shows the window of the
    // one being opened in its place; false when it stays open.
    virtual bool CloseOpenAnimation() { return true; }

    // During the preview a frame became current: its display time is timed from now.
    virtual void OnPreviewFrameShown(int /*index*/) {}

    // The Animation Properties dialog on the settings; false when cancelled.
    virtual bool RunAnimationProperties(AnimationSettings& /*settings*/) { return false; }
    // The Frame Transition dialog on a frame's effect and speed; false when cancelled.
    virtual bool RunFrameTransition(int& /*effect*/, int& /*speed*/) { return false; }
    // The frame view renders the transition's step frames and inserts them before the
    // frame at the index.
    virtual void InsertTransitionFrames(int /*index*/) {}

    // The host in force: the installed one, else one with no windows.
    static AnimationHost& Get();
    // Installs a host (not owned); null restores the built-in one. Returns the previous one.
    static AnimationHost* Install(AnimationHost* host);
};
