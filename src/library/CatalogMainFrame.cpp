/*
 * Connects the main window to the library bar: it creates the bar on demand, hands it the command
 * router, puts it at the head of the command chain and handles the one command that toggles it.
 * The bar pointer may be null, so each use outside creation checks it first.
 */
#include "library/CatalogMainFrame.h"

#include "common/ProgramEnvironment.h"
#include "library/LibraryBar.h"

clsCatalogMainFrame::clsCatalogMainFrame(QWidget* parent)
    : QMainWindow(parent), m_router(std::make_unique<platform::CommandRouter>()) {}

clsCatalogMainFrame::~clsCatalogMainFrame() = default;

// The search starts with the widget itself, so a frame passed in is returned as it is; a null
// widget gives null.
clsCatalogMainFrame* clsCatalogMainFrame::Of(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<clsCatalogMainFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

bool clsCatalogMainFrame::CreateLibraryBar() {
    if (m_pLibraryBar == nullptr) {
        m_pLibraryBar = new clsLibraryBar(this);
    }
    return true;
}

bool clsCatalogMainFrame::CreateLibraryPane(const QString& caption, QSize size) {
    if (!CreateLibraryBar()) {
        return false;
    }
    const QString title = caption.isEmpty() ? QStringLiteral("Library") : caption;
    if (!m_pLibraryBar->Create(title, this, size, true, kLibraryBarId,
                               clsSizingControlBar::kAlignTop)) {
        return false;
    }
    // The router stays owned by the frame; the bar gets only a plain pointer to it.
    m_pLibraryBar->SetCommandRouter(m_router.get());
    return true;
}

void clsCatalogMainFrame::OnShowLibraryBar() {
    if (m_pLibraryBar != nullptr && m_pLibraryBar->isHidden()) {
        m_pLibraryBar->show();
    }
}

std::vector<platform::CommandTarget*>
clsCatalogMainFrame::LibraryFirst(std::vector<platform::CommandTarget*> targets) const {
    if (m_pLibraryBar != nullptr) {
        targets.insert(targets.begin(), m_pLibraryBar);
    }
    return targets;
}

bool clsCatalogMainFrame::OnCommand(unsigned id) {
    if (id != kViewLibrary) {
        return false;
    }
    if (m_pLibraryBar != nullptr) {
        // isHidden tells whether the bar itself was hidden, whereas isVisible would also be false
        // while the main window is not shown.
        m_pLibraryBar->setVisible(m_pLibraryBar->isHidden());
    }
    // The command counts as handled even without a bar, so it goes no further down the chain.
    return true;
}

bool clsCatalogMainFrame::OnUpdateCommand(platform::CommandUpdate& update) {
    if (update.id != kViewLibrary) {
        return false;
    }
    const bool shown = m_pLibraryBar != nullptr && !m_pLibraryBar->isHidden();
    update.enabled = m_pLibraryBar != nullptr && !ProgramEnvironment::Get().IsPreviewPlaying();
    update.check = shown ? platform::CommandUpdate::kChecked : platform::CommandUpdate::kUnchecked;
    return true;
}
