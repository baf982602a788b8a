#include "app/PageFrame.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/PageView.h"
#include "controls/IconSet.h"
#include "controls/ObjectBar.h"
#include "layout/PropertySheetWindow.h"
#include "platform/StringTable.h"

#include <QCloseEvent>
#include <QTimer>

clsPageFrame::clsPageFrame(std::unique_ptr<clsOrvex> document, QWidget* parent)
    : clsLumenFrame(parent), m_document(std::move(document)), m_view(new clsPageView) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_view);
    m_document->AddView(m_view);
    RegisterLayoutView(m_view);
    setWindowTitle(m_document->GetTitle());
}

void clsPageFrame::UpdateTitle() {
    const clsOrvexApp* app = clsOrvexApp::Get();
    const QString prefix = app && app->m_editingBackground
                               ? platform::StringTable::Text(clsMainFrame::kStrBackgroundPrefix)
                               : QString();
    setWindowTitle(prefix + m_document->GetTitle());
}

clsPageFrame::~clsPageFrame() {
    // The view goes before the document it shows.
    delete m_view;
}

QToolBar* clsPageFrame::NewToolbox(QMainWindow* mainWindow) {
    auto* toolbox = new clsObjectBar(kToolbox, mainWindow);
    // A bar of its own, apart from the Standard toolbar.
    toolbox->setObjectName(QStringLiteral("Toolbox"));
    return toolbox;
}

bool clsPageFrame::SetupToolboxButtons() {
    auto* toolbox = qobject_cast<clsObjectBar*>(GetToolbox());
    clsMainFrame* main = GetMainFrame();
    if (!toolbox || !main) {
        return false;
    }
    toolbox->SetButtons(GetToolboxButtons());
    toolbox->SetColumns(-1);
    toolbox->SetSizes(25, 25, 18, 18);
    toolbox->LoadTrueColorToolBar(18, clsIconSet::kToolboxNormal, clsIconSet::kToolboxHot,
                                  clsIconSet::kToolboxDisabled);
    toolbox->SetCommandRouter(&main->Router());
    return true;
}

void clsPageFrame::closeEvent(QCloseEvent* event) {
    clsMainFrame* main = GetMainFrame();
    if (main && m_document->GetPlayState() == clsOrvex::kPlaying) {
        // The main window's close stops the preview and keeps everything open.
        event->ignore();
        QTimer::singleShot(0, main, &QWidget::close);
        return;
    }
    if (!m_document->SaveModified()) {
        event->ignore();
        return;
    }
    clsLumenFrame::closeEvent(event);
    if (event->isAccepted()) {
        // The window itself goes once the event loop is back, after a dialog that follows
        // the close (New, Open) has ended; the animation's rows and thumbnails go now.
        const PropertySheetWindow* sheet = m_view->GetPropertySheet();
        if (sheet && sheet->GetOwnerView() == m_view) {
            m_view->ClosePropertySheet();
        }
        if (main) {
            main->RelayoutNavigator();
        }
    }
}
