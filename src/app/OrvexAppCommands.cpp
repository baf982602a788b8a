// The application's commands: New, Open and the recent files, Print Setup, Options, the
// help commands and the about box.

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/OptionSheetDlg.h"
#include "app/OrvexApp.h"
#include "app/PageView.h"
#include "common/HtmlHelp.h"
#include "common/Messages.h"
#include "common/PathUtil.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QPageSetupDialog>
#include <QPrinter>

using platform::RecentFileList;
using platform::StringTable;

// Returns true only when path holds a name ending in the animation extension. Cancelling leaves
// path as the caller passed it, while a name with another ending empties it after a message, so
// callers must go by the result.
bool clsOrvexApp::PromptForAnimationFile(QString& path, const QString& initialFolder) {
    const QString extension = StringTable::Text(kStrExtension);
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.directory = initialFolder;
    request.filters = {QStringLiteral("Quillaret files (*.%1)").arg(extension)};
    const std::optional<QString> chosen = platform::PromptService::Get().GetOpenFileName(request);
    if (!chosen) {
        return false;
    }
    // The path is opened as chosen: letter case matters to the file system.
    path = *chosen;
    // The filter only steers the dialog, so the ending is tested here too. Case is ignored: with
    // the extension qlr, film.qlr and FILM.QLR pass, but film.qlr.txt does not.
    if (!path.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive)) {
        path.clear();
        platform::ShowMessage(StringTable::Text(kStrWrongExtension),
                              platform::MB_OK | platform::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void clsOrvexApp::OnFileNew() {
    if (CloseOpenAnimation()) {
        NewAnimation();
    }
}

void clsOrvexApp::OnFileOpen() {
    // A nonzero directory type selects the fixed folder from the options; zero selects the last
    // used folder, which this method updates once a file has been chosen.
    const QString folder = m_options.OptionsDefaultDirType != 0 ? m_options.OptionsBookFileDir
                                                                : m_options.OptionsLastUsedDir;
    QString path;
    if (!PromptForAnimationFile(path, folder)) {
        return;
    }
    OpenAnimationFile(path);
    // Whether or not the file could be read.
    if (m_options.OptionsDefaultDirType == 0) {
        m_options.OptionsLastUsedDir = GetFolderOfPath(path);
    }
}

void clsOrvexApp::OnOpenRecentFile(unsigned id) {
    const int index = m_recentFiles.IndexOfCommand(id);
    // The index is tested first, so an id with no file behind it does not close the open
    // animation.
    if (index < 0 || !CloseOpenAnimation()) {
        return;
    }
    const QString path = m_recentFiles[index];
    if (!OpenDocumentFile(path)) {
        // An entry that fails to open is dropped. It is looked up again by path, so the removal
        // does not depend on the earlier index still being right after the open attempt.
        m_recentFiles.Remove(m_recentFiles.Paths().indexOf(path));
    }
}

QPrinter& clsOrvexApp::Printer() {
    // Created on first use and then kept, so the page setup made in one dialog is still there when
    // the next one opens.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>();
    }
    return *m_printer;
}

void clsOrvexApp::OnPrintSetup() {
    QPageSetupDialog dialog(&Printer(), m_mainFrame.get());
    dialog.exec();
}

void clsOrvexApp::OnOptions() {
    clsOptionSheetDlg dialog(m_options, m_mainFrame.get());
    // The options are written out and the page repainted only after the dialog is accepted.
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (m_mainFrame) {
        if (clsPageView* view = m_mainFrame->ActivePageView()) {
            view->viewport()->update();
        }
    }
    SaveOptions();
}

void clsOrvexApp::OnAbout() {
    clsAboutDlg dialog(m_mainFrame.get());
    dialog.exec();
}

bool clsOrvexApp::OnCommand(unsigned id) {
    // Recent file ids are tried before the fixed commands. An id without a file gives a negative
    // index and goes on to the switch, whose false result tells the caller that the command was
    // not handled here.
    if (m_recentFiles.IndexOfCommand(id) >= 0) {
        OnOpenRecentFile(id);
        return true;
    }
    switch (id) {
    case cmd::kFileNew:
        OnFileNew();
        return true;
    case cmd::kFileOpen:
        OnFileOpen();
        return true;
    case cmd::kPrintSetup:
        OnPrintSetup();
        return true;
    case cmd::kOptions:
        OnOptions();
        return true;
    case cmd::kHelpFile:
        ShowHelpContents();
        return true;
    case cmd::kHelpIndex:
        ShowHelpIndex();
        return true;
    case cmd::kMakerWebPage:
        OpenMakerWebPage();
        return true;
    case cmd::kFiveEasySteps:
        ShowFiveEasySteps();
        return true;
    case cmd::kAbout:
        OnAbout();
        return true;
    default:
        return false;
    }
}

bool clsOrvexApp::OnUpdateCommand(platform::CommandUpdate& update) {
    const bool playing = m_mainFrame && m_mainFrame->IsPreviewPlaying();
    if (update.id >= RecentFileList::kFirstCommand && update.id <= RecentFileList::kLastCommand) {
        const int index = m_recentFiles.IndexOfCommand(update.id);
        if (index < 0) {
            // The first item stands, disabled, for an empty list; the others are not there.
            update.enabled = false;
            // With no recent files, the first id returns true and shows as a disabled item, while
            // the second id returns false.
            return update.id == RecentFileList::kFirstCommand;
        }
        update.text = m_recentFiles.MenuText(index);
        return true;
    }
    switch (update.id) {
    case cmd::kFileNew:
    case cmd::kFileOpen:
        update.enabled = !playing;
        return true;
    case cmd::kOptions:
        // The options need an active document, so without a main frame or an open animation the
        // command is disabled even when no preview plays.
        update.enabled = m_mainFrame && m_mainFrame->ActiveDocument() && !playing;
        return true;
    case cmd::kPrintSetup:
    case cmd::kHelpFile:
    case cmd::kHelpIndex:
    case cmd::kMakerWebPage:
    case cmd::kFiveEasySteps:
    case cmd::kAbout:
        return true;
    default:
        return false;
    }
}
