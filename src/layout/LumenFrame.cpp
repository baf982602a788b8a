#include "layout/LumenFrame.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/DrawingTools.h"
#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

using platform::CommandUpdate;

namespace {

// Takes the bar out of its dock as a window of its own at the point, as a bar the user
// drags off floats; a point off every screen is moved onto the primary screen.
void FloatToolBar(QToolBar* bar, QPoint at) {
    if (QGuiApplication::screenAt(at) == nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const QSize size = bar->sizeHint();
            at.setX(std::clamp(at.x(), area.left(),
                               std::max(area.left(), area.right() - size.width())));
            at.setY(std::clamp(at.y(), area.top(),
                               std::max(area.top(), area.bottom() - size.height())));
        }
    }
    bar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bar->move(at);
    emit bar->topLevelChanged(true);
}

} // namespace

clsLumenFrame::clsLumenFrame(QWidget* parent) : QMdiSubWindow(parent) {
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates /*before*/, Qt::WindowStates now) {
                OnWorkspaceActivation(now.testFlag(Qt::WindowActive));
            });
}

void clsLumenFrame::OnWorkspaceActivation(bool active) {
    // The workspace also takes the active mark from its window when the whole program
    // loses the focus (another program's window, a dialog), and gives it back when the
    // program has it again. Only one frame giving way to another, or going, counts: the
    // frame stays the active one while the program is in the background. Another
    // program taking the focus is seen first as no window of this one having it, while
    // the main window is still the active one; a dialog of the program, as the main
    // window no longer being active.
    if (active == m_bActiveChild) {
        return;
    }
    if (!active && (QGuiApplication::focusWindow() == nullptr || !window()->isActiveWindow())) {
        return;
    }
    m_bActiveChild = active;
    OnActivationChanged(active);
}

clsLumenFrame::~clsLumenFrame() {
    // The window's own teardown changes its state: this frame is no longer there to hear it.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    delete m_pToolbox.data();
    std::vector<clsLumenFrame*>& frames = clsFrameworkGlobals::Get().m_arrFrames;
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

QMainWindow* clsLumenFrame::MainWindow() const {
    return qobject_cast<QMainWindow*>(window());
}

void clsLumenFrame::OnActivationChanged(bool active) {
    if (active && m_bFirstActivation) {
        m_bFirstActivation = false;
        clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
        globals.m_arrFrames.push_back(this);
        ++globals.m_nFramesCreated;
    }
    UpdateBarsForActivation(active);
    // The view follows its frame, which has no other view: activated the first time, it
    // fills the docked Property Sheet.
    if (m_pLayoutView) {
        m_pLayoutView->OnActivateView(active, false);
    }
}

std::vector<unsigned> clsLumenFrame::GetToolboxButtons() const {
    const uint32_t* table = GetToolTable();
    return std::vector<unsigned>(table + 1, table + 1 + table[0]);
}

bool clsLumenFrame::CreateToolbox() {
    QMainWindow* main = MainWindow();
    if (!main) {
        return false;
    }
    m_pToolbox = NewToolbox(main);
    if (!m_pToolbox) {
        return false;
    }
    if (!SetupToolboxButtons()) {
        delete m_pToolbox.data();
        return false;
    }
    m_pToolbox->setWindowTitle(platform::StringTable::Text(kToolboxTitle));
    m_pToolbox->setAllowedAreas(Qt::AllToolBarAreas);
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    globals.m_bShowToolbox = options.ShowToolbox != 0;
    // The first run docks it at the top; later runs where it was left, floating at the
    // point it was left at.
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    const bool floating = options.IsNotFirstTime400 != 0 && globals.m_nToolboxDock == 0;
    if (options.IsNotFirstTime400 != 0) {
        switch (globals.m_nToolboxDock) {
        case 0x2000:
            area = Qt::TopToolBarArea;
            break;
        case 0x4000:
            area = Qt::RightToolBarArea;
            break;
        case 0:
        case 0x1000:
            area = Qt::LeftToolBarArea;
            break;
        default:
            area = Qt::BottomToolBarArea;
            break;
        }
    }
    main->addToolBar(area, m_pToolbox);
    if (floating) {
        FloatToolBar(m_pToolbox, globals.m_ptToolbox.ToQPoint());
    }
    m_pToolbox->setVisible(globals.m_bShowToolbox);
    return true;
}

bool clsLumenFrame::IsToolboxTool(unsigned id) const {
    const std::vector<unsigned> tools = GetToolboxButtons();
    return std::find(tools.begin(), tools.end(), id) != tools.end();
}

bool clsLumenFrame::OnSelectTool(unsigned tool) {
    if (tool >= kFirstSelectAlias && tool <= kLastSelectAlias) {
        tool = kSelectTool;
    }
    if (tool != kSelectTool && !(tool >= kFirstNonObjectTool && tool <= kLastNonObjectTool) &&
        !IsToolboxTool(tool)) {
        return false;
    }
    m_nCurTool = tool;
    return true;
}

void clsLumenFrame::RegisterLayoutView(clsLumenView* view) {
    if (m_bFirstActivation) {
        if (!m_pLayoutView) {
            m_pLayoutView = view;
        }
        return;
    }
    view->DeselectAll(false);
}

bool clsLumenFrame::IsViewEditable() const {
    return m_pLayoutView && m_pLayoutView->IsEditable();
}

QToolBar* clsLumenFrame::GetFormatBar(int n) const {
    QMainWindow* main = MainWindow();
    if (!main || n < 0 || n >= clsFrameworkGlobals::kFormatBarCount) {
        return nullptr;
    }
    const QString name = QStringLiteral("Bar%1").arg(kFirstFormatBarId + unsigned(n));
    return main->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
}

void clsLumenFrame::UpdateBarsForActivation(bool activate) {
    if (!m_pLayoutView) {
        return;
    }
    ShowFrameBars(activate && IsViewEditable() && !isMinimized());
}

void clsLumenFrame::ShowFrameBars(bool show) {
    if (!m_pLayoutView || m_bBarsShown == show) {
        return;
    }
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    if (show) {
        if (!m_pToolbox) {
            CreateToolbox();
        } else {
            m_pToolbox->setVisible(globals.m_bShowToolbox);
            OnSelectTool(m_nCurTool);
        }
        m_pLayoutView->RefreshAllObjects();
    } else if (m_pToolbox) {
        m_pToolbox->hide();
    }
    m_bBarsShown = show;
    if (show || globals.m_bHideBarsOnDeactivate) {
        // The Layout bar is format bar 1: the flag of its own toggle counts as well, so a bar
        // the user turned off stays off.
        if (QToolBar* layoutBar = GetLayoutBar();
            layoutBar && globals.m_bShowLayoutBar && globals.m_bShowFormatBar[1]) {
            layoutBar->setVisible(show);
        }
    }
}

void clsLumenFrame::ShowPageSizeInStatusBar() {
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    platform::Rect rect(0, 0, options.PageSizeX, options.PageSizeY);
    if (m_pLayoutView && m_pLayoutView->AreSnapPointsShown()) {
        rect = platform::Rect(1, 1, rect.right / std::max(1, options.GridWidth),
                              rect.bottom / std::max(1, options.GridHeight));
    }
    ProgramEnvironment::Get().ShowObjectRect(rect);
}

void clsLumenFrame::OnEditView() {
    if (!m_pLayoutView) {
        return;
    }
    const bool editable = m_pLayoutView->IsEditable();
    if (editable) {
        m_pLayoutView->DeselectAll(false);
    }
    // The bars come back as soon as the view can be edited again, and go while it
    // cannot (the preview plays).
    ShowFrameBars(editable);
    m_pLayoutView->viewport()->update();
}

void clsLumenFrame::OnDocumentSaved(const QString& /*path*/) {
    // The views have nothing to do after a save, and an autosave file ("~name" beside the
    // document, AutosaveName) is never removed: the program writes none, so such a file is
    // the user's own.
}

QString clsLumenFrame::AutosaveName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf('/'));
    QString name = path;
    name.insert(cut + 1, QLatin1Char('~'));
    return name;
}

void clsLumenFrame::ToggleBar(bool& flag, QToolBar* bar) {
    flag = !flag;
    if (bar) {
        bar->setVisible(flag);
    }
}

void clsLumenFrame::UpdateBarToggle(CommandUpdate& update, bool& flag, QToolBar* bar) const {
    update.enabled = IsViewEditable() && bar;
    if (update.enabled) {
        flag = bar->isVisible();
    }
    update.check = update.enabled && flag ? 1 : 0;
}

bool clsLumenFrame::OnCommand(unsigned id) {
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    if (id == kEditView) {
        OnEditView();
        return true;
    }
    if (id == kToolbox) {
        ToggleBar(globals.m_bShowToolbox, m_pToolbox);
        return true;
    }
    if (id == kLayoutBar) {
        ToggleBar(globals.m_bShowLayoutBar, GetLayoutBar());
        return true;
    }
    if (id >= kFirstFormatBar && id <= kLastFormatBar) {
        const int n = int(id - kFirstFormatBar);
        ToggleBar(globals.m_bShowFormatBar[size_t(n)], GetFormatBar(n));
        return true;
    }
    if (IsViewEditable() && OnSelectTool(id)) {
        return true;
    }
    // While a text is edited in place, the Edit commands act on it and any other command
    // ends the editing.
    return m_pLayoutView && m_pLayoutView->GetInPlaceEdit().EndEdit(true, id);
}

bool clsLumenFrame::OnUpdateCommand(CommandUpdate& update) {
    clsFrameworkGlobals& globals = clsFrameworkGlobals::Get();
    const unsigned id = update.id;
    if (m_pLayoutView && m_pLayoutView->IsEditable() &&
        m_pLayoutView->GetInPlaceEdit().QueryCommand(id, &update.enabled)) {
        return true;
    }
    if (id == kEditView) {
        update.check = IsViewEditable() ? 1 : 0;
        return true;
    }
    if (id == kToolbox) {
        UpdateBarToggle(update, globals.m_bShowToolbox, m_pToolbox);
        return true;
    }
    if (id == kLayoutBar) {
        UpdateBarToggle(update, globals.m_bShowLayoutBar, GetLayoutBar());
        return true;
    }
    if (id >= kFirstFormatBar && id <= kLastFormatBar) {
        const int n = int(id - kFirstFormatBar);
        UpdateBarToggle(update, globals.m_bShowFormatBar[size_t(n)], GetFormatBar(n));
        return true;
    }
    if ((id >= kFirstSelectAlias && id <= kLastSelectAlias) || id == kSelectTool ||
        IsToolboxTool(id) || (id >= kFirstNonObjectTool && id <= kLastNonObjectTool)) {
        // The tool update: enabled while the view is editable for Select, a tool with an
        // object class and the non-object tools; checked when it is the current tool.
        const bool editable = IsViewEditable();
        const bool known = id == kSelectTool ||
                           (id >= kFirstNonObjectTool && id <= kLastNonObjectTool) ||
                           (m_pLayoutView && m_pLayoutView->HasTool(id));
        update.enabled = editable && known;
        update.check = id == m_nCurTool ? 1 : 0;
        return true;
    }
    return false;
}
