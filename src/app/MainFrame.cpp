/*
 * Builds the main window around an MDI workspace, gives it its bars and menus, carries out its
 * commands, plays the preview and keeps the window's placement between runs. The active frame
 * window is looked up anew for each command, so the handlers have to cope with there being none.
 * The preview runs in a circle: a frame that is shown starts the timer, and a tick waits, steps to
 * the next frame or ends the preview. The window also serves as the AnimationHost from its
 * constructor to its destructor. The bars are made in the constructor, before the window state can
 * be loaded into them or saved from them.
 */
#include "app/MainFrame.h"

#include "app/AnimProperties.h"
#include "app/BirdsEye.h"
#include "app/BirdsEyeBar.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "app/PageView.h"
#include "app/transitions/PageMotionDlg.h"
#include "common/OrvexOptions.h"
#include "common/PathUtil.h"
#include "common/WorkArea.h"
#include "controls/BarState.h"
#include "controls/FormatBar.h"
#include "controls/FrameStatusBar.h"
#include "controls/IconSet.h"
#include "controls/SizingControlBar.h"
#include "controls/TrueColorToolBar.h"
#include "layout/FrameworkGlobals.h"
#include "library/CatalogManager.h"
#include "library/LibraryBar.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"
#include "platform/PromptService.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "propsheet/PropSheetBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <utility>

using platform::CommandTable;
using platform::CommandUpdate;
using platform::StringTable;

namespace {

const QString kBarSection = QStringLiteral("Bar");
const QString kSettingsSection = QStringLiteral("Settings");
const QString kWindowPos = QStringLiteral("WindowPos");
// A bit in the first WindowPos field. ParsePlacement tests it with a mask, so other bits in that
// field do no harm.
constexpr int kRestoreToMaximised = 2; // WPF_RESTORETOMAXIMIZED
constexpr int kShowNormal = 1;

// The picture files a drop inserts as an image object, by GetLowerExtension.
bool IsDroppablePicture(const QString& extension) {
    // The list is built once, on the first call. The comparison is exact, so the extension has to
    // come in lower case with its dot: ".png" is found, "png" and ".PNG" are not.
    static const QStringList kExtensions = {
        QStringLiteral(".bmp"), QStringLiteral(".dib"), QStringLiteral(".rle"),
        QStringLiteral(".jpg"), QStringLiteral(".jpe"), QStringLiteral(".png"),
        QStringLiteral(".gif"), QStringLiteral(".tif"), QStringLiteral(".tga"),
        QStringLiteral(".pcx"), QStringLiteral(".pgm"), QStringLiteral(".ico"),
        QStringLiteral(".cur"), QStringLiteral(".ani"), QStringLiteral(".emf"),
        QStringLiteral(".wmf")};
    return kExtensions.contains(extension);
}

} // namespace

// The Esc test is a callable that reads m_escapeDown at the moment it is called, so ProgressStep
// sees the present state of the key. Install returns the host that was there before, which the
// destructor puts back.
clsMainFrame::clsMainFrame(QWidget* parent)
    : clsCatalogMainFrame(parent), m_workspace(new QMdiArea(this)),
      m_previewTimer(new QTimer(this)), m_hintTimer(new QTimer(this)),
      m_escapeHeld([this] { return m_escapeDown; }), m_previousHost(AnimationHost::Install(this)) {
    setWindowTitle(StringTable::Text(StringTable::kAppName));
    setObjectName(QStringLiteral("MainFrame"));
    m_workspace->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_workspace);
    // The router is given a function rather than a list, so that the chain can be built from
    // whichever frame window is active at the time.
    Router().SetChain([this] { return CommandChain(); });
    for (QAction* action : Router().Actions()) {
        action->setIcon(clsIconSet::Icon(platform::CommandRouter::IdOf(action)));
    }
    // No frame window exists yet, so this shows the main menu.
    UpdateMenuBar();
    // The keys work whichever menu is shown, as long as the command is enabled.
    addActions(Router().Actions());
    CreateBars();
    // The library bar, docked on the left, with the libraries of the last run.
    if (CreateLibraryPane()) {
        addDockWidget(Qt::LeftDockWidgetArea, GetLibraryBar());
        GetLibraryBar()->GetCatalogManager()->OpenStartLibraries();
    }
    setAcceptDrops(true);
    // The filter sits on the application so that Esc is noticed whichever widget has the focus;
    // ProgressStep depends on it.
    qApp->installEventFilter(this);

    // The interval is only set here. OnPreviewFrameShown starts the timer, and it then repeats
    // until it is stopped.
    m_previewTimer->setInterval(clsPreviewPacer::kTickMs);
    connect(m_previewTimer, &QTimer::timeout, this, &clsMainFrame::OnPreviewTick);
    // This timer repeats until a tick finds an animation open; that tick stops it and shows the
    // hint, so the hint comes once.
    m_hintTimer->setInterval(kHintDelayMs);
    connect(m_hintTimer, &QTimer::timeout, this, [this] {
        if (ActiveDocument()) {
            m_hintTimer->stop();
            SetStatusText(StringTable::Text(kStrAddObjectHint));
        }
    });
    m_hintTimer->start();
    // The choice of menu depends on whether there are frame windows, and the state of many
    // commands on the active one, so both are brought up to date at each change of activation.
    connect(m_workspace, &QMdiArea::subWindowActivated, this, [this] {
        UpdateMenuBar();
        Router().UpdateAll();
    });
    Router().UpdateAll();
    // Until a saved placement is restored, the window takes the system's usual default:
    // three quarters of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // On a screen with 1920 by 1040 pixels available this gives 1440 by 780.
        resize(screen->availableSize() * 3 / 4);
    }
}

clsMainFrame::~clsMainFrame() {
    // Removed while the object is still whole, so that eventFilter is not called during the
    // teardown below.
    qApp->removeEventFilter(this);
    // The frame windows go first: their views still ask the main window on the way.
    for (QMdiSubWindow* child : m_workspace->subWindowList()) {
        // The loop runs over the list subWindowList returned, which stays intact while each
        // deleted window leaves the workspace.
        delete child;
    }
    // The earlier host comes back only now, so that this window remains the host while the frame
    // windows are torn down.
    AnimationHost::Install(m_previousHost);
}

// The constructor calls this before anything touches the bars. The status, Standard, Layout and
// navigator bars are used elsewhere without a null check; m_propSheetBar is tested first, because
// its creation may yield none.
void clsMainFrame::CreateBars() {
    m_statusBar = new clsFrameStatusBar(this);
    m_statusBar->Create(this);
    m_statusBar->SetCommandRouter(&Router());

    m_standardBar = new clsTrueColorToolBar(this);
    m_standardBar->setObjectName(QStringLiteral("Standard"));
    m_standardBar->setWindowTitle(QStringLiteral("Standard"));
    m_standardBar->SetBarId(cmd::kStandardBar);
    m_standardBar->LoadToolBar(101);
    m_standardBar->LoadTrueColorToolBar(18, clsIconSet::kStandardNormal, clsIconSet::kStandardHot,
                                        clsIconSet::kStandardDisabled);
    m_standardBar->SetCommandRouter(&Router());
    addToolBar(Qt::TopToolBarArea, m_standardBar);

    // The "Layout" bar; the frame window finds it by its name.
    m_layoutBar = new clsFormatBar(this);
    // The name is made from the id, so a change to the id also changes the name by which the bar
    // is found.
    m_layoutBar->setObjectName(QStringLiteral("Bar%1").arg(clsFormatBar::kLayoutBarId));
    m_layoutBar->SetBarId(clsFormatBar::kLayoutBarId);
    m_layoutBar->Init();
    m_layoutBar->SetCommandRouter(&Router());
    // A row of its own under the Standard toolbar, as each docked bar starts; the toolbox,
    // docked at the top on the first run, joins this shorter row.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_layoutBar);

    m_navigatorBar = new clsBirdsEyeBar(this);
    m_navigatorBar->Create(StringTable::Text(clsBirdsEyeBar::kStrTitle), this, QSize(200, 200),
                           true, clsBirdsEyeBar::kBarId, clsSizingControlBar::kAlignBottom);

    // The bar every view puts the shared Property Sheet in (Alt+Enter shows and hides it).
    m_propSheetBar = CreatePropertySheetBar(this);
    if (m_propSheetBar) {
        // It docks on the left or the right side, on the right to begin with.
        m_propSheetBar->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        addDockWidget(Qt::RightDockWidgetArea, m_propSheetBar);
    }
}

// Can be called after any change to the windows: it does nothing when the right menu is already
// shown.
void clsMainFrame::UpdateMenuBar() {
    const unsigned resource = m_workspace->subWindowList().isEmpty() ? CommandTable::kMainMenu
                                                                     : CommandTable::kAnimationMenu;
    if (resource == m_menuResource) {
        return;
    }
    m_menuResource = resource;
    // The menus of both bars live as long as the window: a command chosen from a menu may
    // change the bar (New closes the animation) while that menu still runs the command.
    std::vector<QMenu*>& menus = m_menus[resource];
    // The vector is a reference into m_menus, so the menus built here are kept and used again the
    // next time this resource is shown.
    if (menus.empty()) {
        for (const platform::MenuItem& popup : CommandTable::Menu(resource)) {
            menus.push_back(platform::BuildPopupMenu(popup, Router(), this));
        }
    }
    QMenuBar* bar = menuBar();
    // Clearing takes the menus off the bar without deleting them; they belong to this window, not
    // to the bar.
    bar->clear();
    for (QMenu* menu : menus) {
        bar->addMenu(menu);
    }
}

clsBirdsEye* clsMainFrame::GetNavigator() const {
    return m_navigatorBar->Navigator();
}

bool clsMainFrame::IsBirdsEyeBarVisible() const {
    // Shown as far as the bar itself goes (also while the main window is hidden).
    return !m_navigatorBar->isHidden();
}

// Null while the bar is hidden, so that callers spend no work on thumbnails nobody sees.
// OnViewFrameList catches up when the bar is shown again.
FrameNavigator* clsMainFrame::GetVisibleFrameNavigator() {
    return IsBirdsEyeBarVisible() ? GetNavigator() : nullptr;
}

void clsMainFrame::RelayoutNavigator() {
    // The menu is brought up to date even when the navigator is hidden: after the last frame
    // window has gone, this call brings the main menu back.
    UpdateMenuBar();
    if (IsBirdsEyeBarVisible()) {
        GetNavigator()->Relayout();
    }
}

void clsMainFrame::OnViewFrameList() {
    m_navigatorBar->setVisible(!IsBirdsEyeBarVisible());
    // While it was hidden the navigator was passed over by RelayoutNavigator and
    // GetVisibleFrameNavigator, so its cells and thumbnails may be out of date and are renewed
    // from the document.
    if (IsBirdsEyeBarVisible()) {
        if (clsOrvex* document = ActiveDocument()) {
            document->RefreshFrameList(false, true, true);
            document->RefreshThumbnail();
        }
    }
}

// Lists the targets from the inside out: frame window, view, document, main window, application.
// With no animation open the list starts at the main window. The pointers are not owned and the
// first three last only as long as the frame window, so the result must not be kept.
std::vector<platform::CommandTarget*> clsMainFrame::CommandChain() const {
    std::vector<platform::CommandTarget*> chain;
    if (clsPageFrame* frame = GetActiveChildFrame()) {
        chain.push_back(frame);
        chain.push_back(frame->GetPageView());
        chain.push_back(frame->GetDocument());
    }
    // This method is const, but the targets have to be able to carry out commands, hence the cast.
    chain.push_back(const_cast<clsMainFrame*>(this));
    if (clsOrvexApp* app = clsOrvexApp::Get()) {
        chain.push_back(app);
    }
    // LibraryFirst has the last word on the order, so a target added above does not necessarily
    // keep its place.
    return LibraryFirst(std::move(chain));
}

// --- the animation's windows ---------------------------------------------------------------

void clsMainFrame::AddPageFrame(clsPageFrame* frame) {
    // Once the window has gone, the menu and the navigator show that no animation is open.
    connect(frame, &QObject::destroyed, this, [this] {
        // The signal is sent from within the frame window's destruction, when the workspace may
        // still list it. Queued, the call runs from the event loop afterwards, when UpdateMenuBar
        // can count the windows that are really left.
        QMetaObject::invokeMethod(this, &clsMainFrame::RelayoutNavigator, Qt::QueuedConnection);
    });
    // The workspace holds the one open animation: its frame window fills the workspace,
    // maximised, rather than opening at the top-left at a default size, so that the page
    // has all the room and no second title bar stands inside the main window. Maximised,
    // the frame window shows its icon at the left of the menu bar.
    frame->setWindowIcon(clsIconSet::ProgramIcon());
    m_workspace->addSubWindow(frame);
    // The view gets its first update once the window has its place in the workspace but before it
    // is shown.
    frame->GetPageView()->OnInitialUpdate();
    frame->showMaximized();
    m_workspace->setActiveSubWindow(frame);
    frame->GetPageView()->setFocus();
}

// Returns null when there is no frame window, or when none is active and there are several;
// callers have to test the result.
clsPageFrame* clsMainFrame::GetActiveChildFrame() const {
    if (auto* active = qobject_cast<clsPageFrame*>(m_workspace->activeSubWindow())) {
        return active;
    }
    // The workspace has no active window while the main window is inactive; its one
    // frame window is still the one the commands are for.
    const QList<QMdiSubWindow*> children = m_workspace->subWindowList();
    // With exactly one window there is no doubt which is meant. With two or more a guess could
    // send a command to the wrong animation.
    return children.size() == 1 ? qobject_cast<clsPageFrame*>(children.front()) : nullptr;
}

clsOrvex* clsMainFrame::ActiveDocument() const {
    clsPageFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetDocument() : nullptr;
}

clsPageView* clsMainFrame::ActivePageView() const {
    clsPageFrame* frame = GetActiveChildFrame();
    return frame ? frame->GetPageView() : nullptr;
}

// --- status bar ----------------------------------------------------------------------------

void clsMainFrame::SetStatusText(const QString& text) {
    m_statusBar->showMessage(text);
    if (m_progress) {
        // The progress bar begins kProgressGap pixels after the end of the text, so it is moved
        // with each new text. Where the text reaches past the right edge of the window, the inner
        // max makes the width 0 rather than negative.
        const int x = QFontMetrics(m_statusBar->font()).horizontalAdvance(text) + kProgressGap;
        m_progress->setGeometry(x, 2, std::min(kProgressMaxWidth, std::max(0, width() - x)),
                                m_statusBar->height() - 4);
    }
    // Painted at once, since a long operation may not return to the event loop for some time.
    m_statusBar->repaint();
}

void clsMainFrame::ShowObjectRect(const platform::Rect& rect) {
    m_statusBar->OnObjectInfo(clsFrameStatusBar::kObjectRect, &rect);
}

bool clsMainFrame::ProgressBegin(const QString& text) {
    // A bar left over from an earlier operation is dropped first, so that two never lie on top of
    // each other. Deleting a null pointer does nothing.
    delete m_progress;
    m_progress = new QProgressBar(m_statusBar);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->show();
    // The bar has to exist by now, because SetStatusText also places it beside the text.
    SetStatusText(text);
    // An invalid timer makes the first ProgressStep show itself at once, without waiting for
    // kProgressRepaintMs to pass.
    m_progressShown.invalidate();
    return true;
}

bool clsMainFrame::ProgressStep(const QString& text, int position) {
    // The step is shown (its text, the bar, a repaint that also lets Esc be seen) a few dozen
    // times a second: showing every step of a long animation's frames one by one would take
    // longer than the frames' own work.
    if (!m_progressShown.isValid() || m_progressShown.elapsed() >= kProgressRepaintMs) {
        if (!text.isEmpty()) {
            SetStatusText(text);
        }
        if (m_progress) {
            m_progress->setValue(position);
        }
        // This is where key events reach eventFilter and m_escapeDown can change during the
        // operation. Timers and other pending events are handled here too, so code that calls
        // ProgressStep must expect other handlers to run in the middle of its work.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        // Restarted after the events have been handled, so the time they took does not count
        // towards the next pause.
        m_progressShown.start();
    }
    if (m_escapeHeld && m_escapeHeld()) {
        // The operation is abandoned: its progress display ends here.
        ProgressEnd();
        // False tells the caller to give up its work. If it still calls ProgressEnd, that call
        // finds no bar and does nothing.
        return false;
    }
    return true;
}

void clsMainFrame::ProgressEnd() {
    if (!m_progress) {
        return;
    }
    m_progress->setValue(100);
    delete m_progress;
    m_progress = nullptr;
    m_statusBar->clearMessage();
}

bool clsMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key sends repeated events. Leaving them out keeps the flag set from the first
        // press to the real release.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            m_escapeDown = event->type() == QEvent::KeyPress;
        }
    }
    // Esc is only noted here, not used up: the event goes on to the base class like any other.
    return clsCatalogMainFrame::eventFilter(watched, event);
}

// --- AnimationHost -------------------------------------------------------------------------

void clsMainFrame::ScheduleFirstFrame() {
    // The document is looked up when the timer fires, not now; if the animation has been closed by
    // then, nothing happens. With this window as the context, the call is dropped if the window
    // goes first.
    QTimer::singleShot(kFirstFrameDelayMs, this, [this] {
        if (clsOrvex* document = ActiveDocument()) {
            document->RefreshFrameList(false, true, true);
            document->SetCurrentFrame(0);
        }
    });
}

bool clsMainFrame::CloseOpenAnimation() {
    // The question about the open animation's changes comes while its page is shown; the
    // window of the animation being opened comes only once it has gone.
    if (!ClosePageFrames()) {
        return false;
    }
    // The member is emptied as the frame is taken, so a second call cannot add the same window
    // twice. When the closing was refused above, the frame stays in m_openingFrame.
    if (clsPageFrame* opening = std::exchange(m_openingFrame, nullptr)) {
        AddPageFrame(opening);
    }
    return true;
}

// Stops at the first window that refuses to close; those before it are already closed, those after
// it are not asked. Without any windows the result is true.
bool clsMainFrame::ClosePageFrames() {
    for (QMdiSubWindow* child : m_workspace->subWindowList()) {
        if (!child->close()) {
            return false;
        }
    }
    return true;
}

bool clsMainFrame::RunAnimationProperties(AnimationSettings& settings) {
    clsAnimProperties dialog(clsOrvexApp::Get()->Options(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Written only after the dialog was accepted, so a cancelled dialog leaves the caller's
    // settings as they were.
    settings = dialog.GetSettings();
    return true;
}

// The two values go in as the dialog's starting point and come back changed only when it ends with
// OK.
bool clsMainFrame::RunFrameTransition(int& effect, int& speed) {
    clsPageMotionDlg dialog(effect, speed, this);
    if (dialog.DoModal() != platform::IDOK) {
        return false;
    }
    effect = dialog.m_effect;
    speed = dialog.GetSpeed();
    return true;
}

void clsMainFrame::InsertTransitionFrames(int index) {
    if (clsPageView* view = ActivePageView()) {
        view->InsertTransitionFrames(index);
    }
}

// --- preview and frames --------------------------------------------------------------------

bool clsMainFrame::IsPreviewPlaying() const {
    const clsOrvex* document = ActiveDocument();
    return document && document->GetPlayState() == clsOrvex::kPlaying;
}

// Starts the preview when it is not playing and ends it when it is. The Preview and Stop commands,
// the end of the last loop and an attempt to close the window all come through here.
void clsMainFrame::OnPreviewToggle() {
    clsPageFrame* frame = GetActiveChildFrame();
    clsOrvex* document = ActiveDocument();
    clsPageView* view = ActivePageView();
    if (!frame || !document || !view) {
        return;
    }
    // The frame's bars are out of use while the preview plays. They stay where they are:
    // hidden, the bars beside them and the view would move into their place and back.
    const auto setBarsInUse = [frame](bool inUse) {
        for (QToolBar* bar : {frame->GetLayoutBar(), frame->GetToolbox()}) {
            if (bar) {
                bar->setEnabled(inUse);
            }
        }
    };
    if (document->GetPlayState() != clsOrvex::kPlaying) {
        // Noted before OnFirstFrame moves away from it. Started on frame 5, the preview plays from
        // frame 0, and ending it returns to frame 5.
        m_previewStartIndex = document->GetCurrentIndex();
        setBarsInUse(false);
        OnFirstFrame();
        view->ClearSelection();
        document->SetPlayState(clsOrvex::kPlaying);
        document->PreparePreview();
        m_pacer.Start(clsOrvexApp::Get()->m_previewLoopsLeft);
        // Frame 0 became current before the pacer was started, so it is reported here by hand to
        // set the timer going.
        OnPreviewFrameShown(document->GetCurrentIndex());
        return;
    }
    // The timer goes first, so that no tick can step the frames while the preview is being wound
    // up.
    m_previewTimer->stop();
    m_pacer.Stop();
    if (m_previewStartIndex >= 0) {
        document->SetCurrentFrame(m_previewStartIndex);
    }
    document->SetPlayState(clsOrvex::kStopped);
    document->EndPreview();
    // The counterpart of the call made at the start; a way out of this branch before this point
    // would leave the bars disabled.
    setBarsInUse(true);
    frame->OnEditView();
    // The frames changed while the sheet was out of use: it shows the frame the preview
    // stopped on.
    view->UpdatePropertySheet();
}

void clsMainFrame::OnPreviewFrameShown(int index) {
    clsOrvex* document = ActiveDocument();
    clsPage* frame = document ? document->GetFrame(index) : nullptr;
    // Without a root object there is no display time to pace by, so the timer is not started.
    if (!frame || !frame->GetRootObject()) {
        return;
    }
    // The pacer decides from the frame and its display time whether ticks are needed.
    if (m_pacer.FrameShown(index, frame->GetRootObject()->m_displayTime)) {
        m_previewTimer->start();
    }
}

void clsMainFrame::OnPreviewTick() {
    clsOrvex* document = ActiveDocument();
    if (!document) {
        // The animation may be closed while the timer runs; without this the ticks would go on for
        // nothing.
        m_previewTimer->stop();
        return;
    }
    const int current = document->GetCurrentIndex();
    switch (m_pacer.Tick(current, document->GetFrameCount(),
                         clsOrvexApp::Get()->Options().RepeatType)) {
    case clsPreviewPacer::Action::kWait:
        // The timer is left running, so the same question is asked again at the next tick.
        return;
    case clsPreviewPacer::Action::kStep:
        // Stopped before the change, because the next frame brings its own display time.
        // OnPreviewFrameShown is what starts the timer again.
        m_previewTimer->stop();
        document->SetCurrentFrame(clsPreviewPacer::NextFrame(current, document->GetFrameCount()));
        return;
    case clsPreviewPacer::Action::kStop:
        m_previewTimer->stop();
        // The document still counts as playing, so the toggle takes its ending branch and goes
        // back to the frame the preview was started from.
        OnPreviewToggle();
        return;
    case clsPreviewPacer::Action::kIdle:
    case clsPreviewPacer::Action::kForget:
        // Unlike kStop, these two leave the document's play state alone and only end the ticking.
        m_previewTimer->stop();
        return;
    }
}

void clsMainFrame::OnFirstFrame() {
    if (clsOrvex* document = ActiveDocument()) {
        document->SetCurrentFrame(0);
    }
}

void clsMainFrame::OnLastFrame() {
    clsOrvex* document = ActiveDocument();
    // With one frame the last is also the first, and with none the index would be -1; both cases
    // are left out.
    if (document && document->GetFrameCount() >= 2) {
        document->SetCurrentFrame(document->GetFrameCount() - 1);
    }
}

void clsMainFrame::OnNextFrame() {
    if (clsOrvex* document = ActiveDocument()) {
        document->SetCurrentFrame(
            clsPreviewPacer::NextFrame(document->GetCurrentIndex(), document->GetFrameCount()));
    }
}

void clsMainFrame::OnPrevFrame() {
    if (clsOrvex* document = ActiveDocument()) {
        const int current = document->GetCurrentIndex();
        // Wraps round at the start: among 8 frames, frame 3 leads to 2 and frame 0 to 7.
        document->SetCurrentFrame(current > 0 ? current - 1 : document->GetFrameCount() - 1);
    }
}

void clsMainFrame::OnBackground() {
    clsPageFrame* frame = GetActiveChildFrame();
    clsOrvex* document = ActiveDocument();
    if (!frame || !document) {
        return;
    }
    // The selection is dropped while the view is still in the mode in which it was made.
    frame->GetPageView()->ClearSelection();
    clsOrvexApp& app = *clsOrvexApp::Get();
    // The mode is held by the application object, where UpdateFrameCommand reads it for the check
    // mark.
    app.m_editingBackground = !app.m_editingBackground;
    frame->UpdateTitle();
    // The index stays the same; it is set again because the flag has changed what is being edited
    // on it.
    document->SetCurrentFrame(document->GetCurrentIndex());
    document->RefreshPageView();
}

void clsMainFrame::OnNavigatorKey(int key, Qt::KeyboardModifiers modifiers) {
    // Left and Right without Shift are ignored here, as are other keys with it.
    if (!modifiers.testFlag(Qt::ShiftModifier)) {
        return;
    }
    if (key == Qt::Key_Left) {
        OnPrevFrame();
    } else if (key == Qt::Key_Right) {
        OnNextFrame();
    }
}

void clsMainFrame::DropFile(const QString& path) {
    clsPageView* view = ActivePageView();
    // While the preview plays nothing is dropped.
    if (!view || IsPreviewPlaying()) {
        return;
    }
    // The drag usually comes from another program, whose window may still be the active one.
    activateWindow();
    const QString extension = GetLowerExtension(path);
    if (extension == QLatin1String(".qlr")) {
        clsOrvexApp::Get()->OpenAnimationFile(path);
    } else if (IsDroppablePicture(extension)) {
        view->InsertObjectAt(10, 10, kToolImage, path);
    } else {
        platform::ShowMessage(StringTable::Text(kStrDropRefused),
                              platform::MB_OK | platform::MB_ICONERROR);
    }
}

void clsMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Only a drag accepted here can end in dropEvent. Whether the file is of a usable kind is not
    // looked at until DropFile.
    if (event->mimeData()->hasUrls() && !IsPreviewPlaying()) {
        event->acceptProposedAction();
    }
}

void clsMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Addresses that are not local files, such as a link dragged from a browser, are passed over.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        // Only the first file is taken.
        const QString path = urls.front().toLocalFile();
        // The work waits until the drop event has returned, since DropFile can put up a message
        // and the program the file came from may be waiting for the drop to finish. The path is
        // captured by value because the event's data is gone by then.
        QTimer::singleShot(0, this, [this, path] { DropFile(path); });
    }
}

// --- commands ------------------------------------------------------------------------------

bool clsMainFrame::OnCommand(unsigned id) {
    switch (id) {
    case cmd::kExit:
        close();
        return true;
    // One toggle serves both commands, because UpdateFrameCommand enables Preview only while
    // stopped and Stop only while playing.
    case cmd::kPreview:
    case cmd::kStop:
        OnPreviewToggle();
        return true;
    case cmd::kFirstFrame:
        OnFirstFrame();
        return true;
    case cmd::kPreviousFrame:
        OnPrevFrame();
        return true;
    case cmd::kNextFrame:
        OnNextFrame();
        return true;
    case cmd::kLastFrame:
        OnLastFrame();
        return true;
    case cmd::kBackground:
        OnBackground();
        return true;
    case cmd::kStandardBar:
        m_standardBar->setVisible(!m_standardBar->isVisible());
        return true;
    case cmd::kStatusBar:
        m_statusBar->setVisible(!m_statusBar->isVisible());
        return true;
    case cmd::kFrameList:
        OnViewFrameList();
        return true;
    default:
        return clsCatalogMainFrame::OnCommand(id);
    }
}

// True means that the id was dealt with here; false leaves it to OnUpdateCommand's own switch.
bool clsMainFrame::UpdateFrameCommand(CommandUpdate& update) const {
    const clsOrvex* document = ActiveDocument();
    const bool playing = IsPreviewPlaying();
    const int count = document ? document->GetFrameCount() : 0;
    const int current = document ? document->GetCurrentIndex() : -1;
    switch (update.id) {
    case cmd::kPreview:
        update.enabled = document && !playing;
        return true;
    case cmd::kStop:
        update.enabled = playing;
        return true;
    case cmd::kFirstFrame:
        update.enabled = document && !playing && current != 0;
        return true;
    case cmd::kPreviousFrame:
    case cmd::kNextFrame:
        update.enabled = document && !playing && count > 1;
        return true;
    case cmd::kLastFrame:
        // With a single frame, current and count - 1 are both 0, so neither First nor Last is
        // enabled.
        update.enabled = document && !playing && current != count - 1;
        return true;
    case cmd::kBackground:
        update.enabled = document && !playing;
        update.check = clsOrvexApp::Get() && clsOrvexApp::Get()->m_editingBackground ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool clsMainFrame::OnUpdateCommand(CommandUpdate& update) {
    if (UpdateFrameCommand(update)) {
        return true;
    }
    switch (update.id) {
    case cmd::kExit:
        // Exit is claimed without a change to the update, so it keeps the state it came with.
        return true;
    case cmd::kStandardBar:
        update.check = m_standardBar->isVisible() ? 1 : 0;
        return true;
    case cmd::kStatusBar:
        update.check = m_statusBar->isVisible() ? 1 : 0;
        return true;
    case cmd::kFrameList:
        update.check = IsBirdsEyeBarVisible() ? 1 : 0;
        return true;
    default:
        return clsCatalogMainFrame::OnUpdateCommand(update);
    }
}

// --- placement and closing -----------------------------------------------------------------

QString clsMainFrame::FormatPlacement(const QRect& normal, bool maximised) {
    // The fields are the flags, the show command, four times -1, then left, top, right and bottom.
    // Right and bottom are one past the last pixel, which is why they are computed rather than
    // taken from QRect::right and bottom. A window of 800 by 600 at 100, 50, not maximised, gives
    // "0:1:-1:-1:-1:-1:100:50:900:650".
    return QStringLiteral("%1:%2:-1:-1:-1:-1:%3:%4:%5:%6")
        .arg(maximised ? kRestoreToMaximised : 0)
        .arg(kShowNormal)
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.left() + normal.width())
        .arg(normal.top() + normal.height());
}

bool clsMainFrame::ParsePlacement(const QString& text, QRect* normal, bool* maximised) {
    const QStringList fields = text.split(QLatin1Char(':'));
    // An empty text splits into a single field and so is refused here too. The results are written
    // only after all the checks, so a refused text leaves the caller's variables untouched.
    if (fields.size() != 10) {
        return false;
    }
    int values[10];
    for (int i = 0; i < 10; ++i) {
        bool ok = false;
        values[i] = fields[i].toInt(&ok);
        if (!ok) {
            return false;
        }
    }
    // QRect takes the last pixel itself as its corner, hence the - 1: from 100, 50, 900, 650 the
    // corner is 899, 649 and the size 800 by 600 again.
    const QRect rect(QPoint(values[6], values[7]), QPoint(values[8] - 1, values[9] - 1));
    // A right edge not beyond the left one, or a bottom not below the top, makes the rectangle
    // invalid.
    if (!rect.isValid()) {
        return false;
    }
    *normal = rect;
    *maximised = (values[0] & kRestoreToMaximised) != 0;
    return true;
}

// Has to run while the main window is still shown: isVisible is false for every bar of a hidden
// window, and the status and Standard bars would be saved as switched off.
void clsMainFrame::SaveWindowState() {
    OrvexOptions& options = clsOrvexApp::Get()->Options();
    options.ShowStatusBar = m_statusBar->isVisible() ? 1 : 0;
    options.ShowStandardBar = m_standardBar->isVisible() ? 1 : 0;
    options.ShowLayoutBar = m_layoutBar->isHidden() ? 0 : 1;
    // Without the bar the option keeps the value it had.
    if (m_propSheetBar) {
        options.ShowPropDlgBar = m_propSheetBar->IsBarVisible() ? 1 : 0;
    }
    options.ShowBirdsEyeBar = IsBirdsEyeBarVisible() ? 1 : 0;
    if (GetLibraryBar()) {
        options.ShowLibBar = GetLibraryBar()->isHidden() ? 0 : 1;
    }
    options.ShowToolbox = clsFrameworkGlobals::Get().m_bShowToolbox ? 1 : 0;
    // The normal geometry is the one the window has when not maximised, so a maximised window also
    // keeps a size to return to.
    platform::Settings::WriteProfileString(kSettingsSection, kWindowPos,
                                           FormatPlacement(normalGeometry(), isMaximized()));
    SaveDockState(*this, kBarSection);
    clsSizingControlBar::GlobalSaveState(kBarSection);
}

void clsMainFrame::LoadWindowState() {
    const OrvexOptions& options = clsOrvexApp::Get()->Options();
    m_statusBar->setVisible(options.ShowStatusBar != 0);
    m_standardBar->setVisible(options.ShowStandardBar != 0);
    m_layoutBar->setVisible(options.ShowLayoutBar != 0);
    // The frame window shows the Layout bar with its other bars only while this is set.
    clsFrameworkGlobals::Get()
        .m_bShowFormatBar[clsFormatBar::kLayoutBarId - clsFormatBar::kFirstBarId] =
        options.ShowLayoutBar != 0;
    if (m_propSheetBar) {
        m_propSheetBar->ShowBar(options.ShowPropDlgBar != 0);
    }
    m_navigatorBar->setVisible(options.ShowBirdsEyeBar != 0);
    if (GetLibraryBar()) {
        GetLibraryBar()->setVisible(options.ShowLibBar != 0);
    }
    LoadDockState(*this, kBarSection);
    clsSizingControlBar::GlobalLoadState(kBarSection);
    QRect normal;
    bool maximised = false;
    // If the text cannot be read as a placement, the window keeps the size the constructor gave
    // it.
    if (ParsePlacement(platform::Settings::GetProfileString(kSettingsSection, kWindowPos), &normal,
                       &maximised)) {
        // The first fit counts no border, because the system's frame may not be known yet.
        // FitFrameInWork repeats it with the real one.
        setGeometry(
            FrameInWork(normal, QSize(0, 0), minimumSize(), WorkAreaAt(normal.center(), *this)));
        FitFrameInWork(kFrameChecks);
        if (maximised) {
            // Set after the geometry, so that leaving the maximised state leads back to the
            // restored rectangle.
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
}

void clsMainFrame::FitFrameInWork(int checksLeft) {
    const QMargins border = OwnFrame(*this);
    // An empty border is taken as a frame not known yet. Started with checksLeft at 2, the test is
    // made now and at most twice more, kFrameCheckMs apart; after that the placement stays as it
    // is.
    if (border.isNull()) {
        if (checksLeft > 0) {
            QTimer::singleShot(kFrameCheckMs, this,
                               [this, checksLeft] { FitFrameInWork(checksLeft - 1); });
        }
        return;
    }
    // In these states the frame is not the normal rectangle, so fitting it would set the wrong
    // size.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        return;
    }
    const QRect frame = frameGeometry();
    const QSize borderSize = BorderSize(border);
    const QRect fitted =
        FrameInWork(frame, borderSize, minimumSize(), WorkAreaAt(frame.center(), *this));
    // The fitted rectangle includes the border. resize wants the size without it, while move
    // places the outer frame, so only the size is reduced: with a border of 16 by 39 in all, a
    // frame of 816 by 639 becomes a window of 800 by 600.
    if (fitted != frame) {
        resize(fitted.size() - borderSize);
        move(fitted.topLeft());
    }
}

void clsMainFrame::closeEvent(QCloseEvent* event) {
    // Closing during the preview only ends the preview; the window stays open until it is closed
    // again.
    if (IsPreviewPlaying()) {
        OnPreviewToggle();
        event->ignore();
        return;
    }
    // Comes before the saving: when a frame window refuses to close, the main window stays open
    // and nothing is written.
    if (!ClosePageFrames()) {
        event->ignore();
        return;
    }
    // The options live in the application object, so without it there is nowhere to save them.
    if (clsOrvexApp::Get()) {
        SaveWindowState();
    }
    clsCatalogMainFrame::closeEvent(event);
}
