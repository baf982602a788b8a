#pragma once
// The program's main window: the menu bar, the Standard toolbar, the status bar with its
// progress control and the workspace that holds the animation's frame window. It routes the
// commands along the chain of command targets, starts and stops the preview and paces it,
// steps between frames, switches background editing, takes dropped files and keeps its
// placement and the bars' places between runs.

#include "app/AnimationHost.h"
#include "app/PreviewPacer.h"
#include "library/CatalogMainFrame.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/Geometry.h"

#include <QElapsedTimer>
#include <functional>
#include <map>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QTimer;
class clsBirdsEye;
class clsBirdsEyeBar;
class clsFormatBar;
class clsFrameStatusBar;
class clsOrvex;
class clsPropSheetBar;
class clsPage;
class clsPageFrame;
class clsPageView;
class clsTrueColorToolBar;

class clsMainFrame : public clsCatalogMainFrame, public AnimationHost {
    Q_OBJECT

public:
    enum Text : unsigned {
        kStrAddObjectHint = 373, // "Click a tool in the Toolbox, and add an object."
        kStrDropRefused = 379,   // "Please drag a supported image file to import."
        kStrBackgroundPrefix = 392,
    };
    // The progress control's room in the status bar.
    static constexpr int kProgressGap = 120;
    static constexpr int kProgressMaxWidth = 500;
    static constexpr int kHintDelayMs = 2000;
    static constexpr int kFirstFrameDelayMs = 100;
    // The progress of a long operation shows a step at most this often.
    static constexpr int kProgressRepaintMs = 40;

    explicit clsMainFrame(QWidget* parent = nullptr);
    ~clsMainFrame() override;

    // --- the animation's windows ---
    // Puts a frame window in the workspace, maximised and active.
    void AddPageFrame(clsPageFrame* frame);
    // The frame window of the animation being opened, kept out of the workspace until the
    // animation that is open has been closed (CloseOpenAnimation); null once it is put in or
    // when no animation is being opened.
    void SetOpeningFrame(clsPageFrame* frame) { m_openingFrame = frame; }
    clsPageFrame* GetActiveChildFrame() const;
    clsOrvex* ActiveDocument() const;
    clsPageView* ActivePageView() const;

    // --- status bar ---
    void SetStatusText(const QString& text);
    // An object's or the frame's position and size (page coordinates).
    void ShowObjectRect(const platform::Rect& rect);
    bool ProgressBegin(const QString& text) override;
    // False while Esc is held: the display of progress has then ended.
    bool ProgressStep(const QString& text, int position) override;
    void ProgressEnd() override;
    bool IsProgressShown() const { return m_progress != nullptr; }
    // Whether Esc is held down now; tests replace it.
    void SetEscapeProbe(std::function<bool()> probe) { m_escapeHeld = std::move(probe); }

    // --- AnimationHost ---
    FrameNavigator* GetVisibleFrameNavigator() override;
    clsBirdsEye* GetNavigator() const;
    bool IsBirdsEyeBarVisible() const;
    void OnViewFrameList();
    void ScheduleFirstFrame() override;
    // Closes every frame window, then puts the window of the animation being opened in the
    // workspace.
    bool CloseOpenAnimation() override;
    // Closes every frame window, asking to save the animation; false when one stays open.
    bool ClosePageFrames();
    bool RunAnimationProperties(AnimationSettings& settings) override;
    bool RunFrameTransition(int& effect, int& speed) override;
    void InsertTransitionFrames(int index) override;
    void OnPreviewFrameShown(int index) override;

    // --- preview and frames ---
    void OnPreviewToggle();
    bool IsPreviewPlaying() const;
    // One tick of the preview timer.
    void OnPreviewTick();
    void OnFirstFrame();
    void OnPrevFrame();
    void OnNextFrame();
    void OnLastFrame();
    void OnBackground();
    // Shift with Left or Right steps the frames.
    void OnNavigatorKey(int key, Qt::KeyboardModifiers modifiers);
    // The navigator lays its cells out again (the animation may be gone).
    void RelayoutNavigator();
    // The menu bar of the state: menu 304 while an animation is open, else 101.
    void UpdateMenuBar();
    // A dropped file: an animation opens, a picture goes into the current frame, anything
    // else is refused with a message. Nothing without a frame view.
    void DropFile(const QString& path);

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    // The window placement as the settings keep it: ten integers joined by ':' (flags, show
    // command, minimised x and y, maximised x and y, normal left, top, right, bottom).
    static QString FormatPlacement(const QRect& normal, bool maximised);
    // False unless all ten fields are read.
    static bool ParsePlacement(const QString& text, QRect* normal, bool* maximised);
    // The bars' visibility into the options and the placement into the settings.
    void SaveWindowState();
    // The bars' visibility from the options, then their saved places and the placement: a
    // placement kept on a larger screen is brought onto this one's work area, the window with
    // its frame once the window manager has framed it.
    void LoadWindowState();
    // How often, and how many times, the placed window looks whether it has its frame yet.
    static constexpr int kFrameCheckMs = 50;
    static constexpr int kFrameChecks = 40;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateBars();
    // The command targets in routing order.
    std::vector<platform::CommandTarget*> CommandChain() const;
    bool UpdateFrameCommand(platform::CommandUpdate& update) const;
    // Once the window has its frame, the whole of it is moved, and made smaller where it
    // must be, onto the work area; until then it looks again, at most the times left.
    void FitFrameInWork(int checksLeft);

    QMdiArea* m_workspace;
    clsPageFrame* m_openingFrame = nullptr;
    clsFrameStatusBar* m_statusBar = nullptr;
    clsTrueColorToolBar* m_standardBar = nullptr;
    clsFormatBar* m_layoutBar = nullptr;
    clsBirdsEyeBar* m_navigatorBar = nullptr;
    clsPropSheetBar* m_propSheetBar = nullptr; // null when it could not be made
    unsigned m_menuResource = 0;
    std::map<unsigned, std::vector<QMenu*>> m_menus; // children of the window, by resource
    QProgressBar* m_progress = nullptr;
    // Since the progress last showed a step.
    QElapsedTimer m_progressShown;
    QTimer* m_previewTimer;
    QTimer* m_hintTimer;
    clsPreviewPacer m_pacer;
    std::function<bool()> m_escapeHeld;
    bool m_escapeDown = false;
    // The frame the preview began on; its end goes back there.
    int m_previewStartIndex = -1;
    AnimationHost* m_previousHost = nullptr;
};
