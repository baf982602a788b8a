/*
 * Runs the application from start-up to exit: it loads the options, builds the main window, opens
 * or creates the first animation and writes the options back in the destructor. An animation
 * reaches the workspace either through OpenDocumentFile, which reads the file into a detached
 * frame window first, or through NewAnimation, which builds a one-frame document in place. Both
 * paths share the options record with the imported transparent colour, whose earlier value is held
 * aside until an animation is opened or a new one is begun. InitInstance has to load the options
 * before it creates the window and plans the first document.
 */
#include "app/OrvexApp.h"

#include "app/AnimProperties.h"
#include "app/FirstDocument.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexEnvironment.h"
#include "app/PageFrame.h"
#include "app/SettingFile.h"
#include "app/UserInputBlocker.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/PathUtil.h"
#include "controls/ImageFilePreviewDlg.h"
#include "platform/AppPaths.h"
#include "platform/Document.h"
#include "platform/PictureHeap.h"
#include "platform/PromptService.h"
#include "platform/SaveFile.h"
#include "platform/Settings.h"
#include "propsheet/PropSheetWnd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QSaveFile>
#include <stdexcept>
#include <utility>

namespace {

// Set by the constructor and cleared at the end of the destructor; it does not own the object.
clsOrvexApp* g_app = nullptr;

// Appended directly to the program folder, whose trailing '/' separates the two.
const QString kGeneralLibrary = QStringLiteral("General.qlb");
const QString kSettingsUnreadable = QStringLiteral("The settings file cannot be read.");

// Tells the user of a settings file that was not read whole: what was wrong, what was kept
// and where the damaged file now is.
void ReportDamagedSettings(const platform::SettingsFileDamage& damage) {
    // A filled unreadableWhy means nothing could be read. With "Access denied" in it the message
    // says "Access denied. The program starts with its own settings."; when it is empty, the text
    // about partly kept settings is used.
    const bool unreadable = !damage.unreadableWhy.isEmpty();
    const QString why =
        unreadable ? QStringLiteral("%1. The program starts with its own settings.")
                         .arg(damage.unreadableWhy)
                   : QStringLiteral("Some of its lines are not settings: the settings that could "
                                    "be read are kept, the others are lost.");
    ShowUnreadableFileMessage(unreadable ? kSettingsUnreadable
                                         : QStringLiteral("The settings file is damaged."),
                              damage.path, why + u'\n' + KeptAsideText(damage.keptAs));
}

} // namespace

// The environment is installed while the members are initialised, and the one it replaces is
// remembered so that the destructor can put it back.
clsOrvexApp::clsOrvexApp(QString programFolder)
    : m_environment(std::make_unique<OrvexEnvironment>(*this)),
      m_previousEnvironment(ProgramEnvironment::Install(m_environment.get())),
      m_programFolder(std::move(programFolder)) {
    Q_ASSERT(g_app == nullptr);
    g_app = this;
}

// The order matters: the options are saved while the main window still exists, and the window is
// destroyed while the environment and Get() still work, because its teardown may use them.
clsOrvexApp::~clsOrvexApp() {
    if (m_optionsLoaded) {
        m_recentFiles.WriteList();
        SaveOptions();
    }
    // The sink captures this object, so it must be gone before the object is.
    platform::Document::SetRecentFileSink(nullptr);
    platform::PromptService::SetDialogParent(nullptr);
    m_mainFrame.reset();
    // The members are destroyed after this body, so m_environment is still alive here and is never
    // left installed once freed.
    ProgramEnvironment::Install(m_previousEnvironment);
    g_app = nullptr;
}

clsOrvexApp* clsOrvexApp::Get() {
    return g_app;
}

clsMainFrame* GetMainFrame() {
    return g_app ? g_app->MainFrame() : nullptr;
}

bool clsOrvexApp::InitInstance(const QStringList& arguments) {
    if (!CheckAvailableMemory()) {
        return false;
    }
    // A write past the file-size limit fails ("File too large") instead of ending the
    // program with the unsaved animation: the save reports it and keeps the old file.
    platform::IgnoreFileSizeSignal();
    platform::KeepPictureBuffersInHeap();
    QCoreApplication::setOrganizationName(QStringLiteral("Orlend-soft"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillaret"));
    LoadOptions();
    m_recentFiles.ReadList();
    // Installed after the stored list was read, so files opened from here on are added to that
    // list.
    platform::Document::SetRecentFileSink([this](const QString& path) { m_recentFiles.Add(path); });
    InstallPropertySheetFactory();
    clsImageFilePreviewDlg::Install();
    // The member is assigned only when the window's constructor has returned; until then
    // GetMainFrame() gives null.
    m_mainFrame = std::make_unique<clsMainFrame>();
    platform::PromptService::SetDialogParent(m_mainFrame.get());
    m_mainFrame->LoadWindowState();
    m_mainFrame->show();
    // Asks the window system for the present key state. The state Qt keeps from processed events
    // could be out of date this early.
    const bool shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    OpenFirstDocument(
        PlanFirstDocument(arguments, m_options.IsNotFirstTime400 == 0, m_programFolder, shiftHeld));
    return true;
}

// An existing file ends the choice whether or not it opens. A missing file falls through to a new
// animation if the plan allows one, and a missing sample does so without the file check.
void clsOrvexApp::OpenFirstDocument(const FirstDocumentPlan& plan) {
    if (!plan.fileToOpen.isEmpty()) {
        if (QFileInfo::exists(plan.fileToOpen)) {
            // A file that exists but cannot be read leaves the program without a document.
            OpenAnimationFile(plan.fileToOpen);
            return;
        }
        if (!plan.isSample) {
            CheckFileExists(plan.fileToOpen, true);
        }
    }
    if (plan.newAnimationOtherwise) {
        NewAnimation();
    }
}

clsPageFrame* clsOrvexApp::NewPageFrame() {
    auto* frame = new clsPageFrame(std::make_unique<clsOrvex>());
    m_mainFrame->AddPageFrame(frame);
    return frame;
}

bool clsOrvexApp::OpenAnimationFile(const QString& path) {
    if (!CheckFileExists(path, true) || !OpenDocumentFile(path)) {
        return false;
    }
    if (m_options.OptionsDefaultDirType == 0) {
        m_options.OptionsBookFileDir = GetFolderOfPath(path);
    }
    return true;
}

// Until the read succeeds the unique_ptr owns the frame, so a failed open destroys it together
// with its document.
bool clsOrvexApp::OpenDocumentFile(const QString& path) {
    if (!m_mainFrame) {
        return false;
    }
    UserInputBlocker blocker;
    // The animation's window is put in the workspace once the file has been read and the
    // animation that is open has closed; an open that fails or is cancelled leaves the
    // workspace as it was.
    auto frame = std::make_unique<clsPageFrame>(std::make_unique<clsOrvex>());
    // The main window gets a plain pointer for the duration of the read; it is cleared before the
    // failure return, which would otherwise leave it dangling.
    m_mainFrame->SetOpeningFrame(frame.get());
    m_opening = true;
    const bool opened = frame->GetDocument()->OnOpenDocument(path);
    m_opening = false;
    m_mainFrame->SetOpeningFrame(nullptr);
    if (!opened) {
        return false;
    }
    // The workspace holds the window now.
    frame.release();
    // The opened animation's settings are the options now.
    m_transColorBeforeImport.reset();
    return true;
}

bool clsOrvexApp::NewAnimation() {
    if (!m_mainFrame) {
        return false;
    }
    // Done before the dialog, so that it starts from the user's own colour. If the options held
    // red and an import changed them to blue, red is back here and nothing is held aside any more.
    if (m_transColorBeforeImport) {
        m_options.TransColor = *std::exchange(m_transColorBeforeImport, std::nullopt);
    }
    if (m_options.SkipStartDlg != 0) {
        clsAnimProperties dialog(m_options, m_mainFrame.get());
        dialog.SetNewFileMode(true);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        // Kept in the options for the new animation; saved with them later.
        StoreAnimationSettings(dialog.GetSettings(), m_options);
    }
    clsPageFrame* frame = NewPageFrame();
    clsOrvex* document = frame->GetDocument();
    document->OnNewDocument();
    document->ResetFrames(true);
    document->RefreshPageView();
    document->RefreshFrameList(false, true, true);
    // Comes after the first frame was added, so an untouched new animation counts as unmodified.
    document->SetModifiedFlag(false);
    frame->setWindowTitle(document->GetTitle());
    return true;
}

bool clsOrvexApp::CloseOpenAnimation() {
    return !m_mainFrame || m_mainFrame->ClosePageFrames();
}

void clsOrvexApp::LoadOptions() {
    m_optionsLoaded = true;
    if (const auto damage = platform::Settings::Open()) {
        OrvexOptions::RestoreSavedMark();
        ReportDamagedSettings(*damage);
    }
    if (m_options.LoadValues(m_programFolder)) {
        LoadSettingFile();
    }
}

// The held-aside colour goes into a copy, so the open animation keeps its imported colour in
// m_options while the earlier one is stored.
void clsOrvexApp::SaveOptions() {
    if (m_transColorBeforeImport) {
        OrvexOptions kept = m_options;
        kept.TransColor = *m_transColorBeforeImport;
        kept.SaveValues();
    } else {
        m_options.SaveValues();
    }
    SaveSettingFile();
}

// Only the first import records the old colour. Starting from red, imports of blue and then green
// leave green in the options and red held aside.
void clsOrvexApp::TakeImportedTransColor(platform::COLORREF color) {
    if (!m_transColorBeforeImport) {
        m_transColorBeforeImport = m_options.TransColor;
    }
    m_options.TransColor = color;
}

// Built on first use and kept, so the returned reference stays valid as long as this object.
const QString& clsOrvexApp::SettingFilePath() {
    if (m_settingFilePath.isEmpty()) {
        m_settingFilePath = platform::ConfigFolder() + QLatin1String(SettingFile::kFileName);
    }
    return m_settingFilePath;
}

bool clsOrvexApp::LoadSettingFile() {
    const QString& path = SettingFilePath();
    bool read = false;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        QString why;
        // The lists are replaced only when Read delivers a result, so a damaged file cannot leave
        // some of them new and others old.
        if (auto lists = SettingFile::Read(&file, &why)) {
            m_options.BookDirHistory = std::move(lists->bookDirHistory);
            m_options.PictureDirHistory = std::move(lists->pictureDirHistory);
            m_options.LibraryDirHistory = std::move(lists->libraryDirHistory);
            m_options.OpenLibraries = std::move(lists->openLibraries);
            read = true;
        } else {
            // Start-up goes on without the lists; the damaged file is not written over when
            // the lists are saved.
            file.close();
            ShowUnreadableFileMessage(kSettingsUnreadable, path,
                                      why + u'\n' +
                                          KeptAsideText(platform::SetDamagedFileAside(path)));
        }
    }
    // On a first run the general library is added even when there was no settings file; the return
    // value still tells only whether one was read.
    if (m_options.IsNotFirstTime400 == 0) {
        m_options.OpenLibraries.append(m_programFolder + kGeneralLibrary);
    }
    return read;
}

bool clsOrvexApp::SaveSettingFile() {
    const QString& path = SettingFilePath();
    // QSaveFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    bool written = false;
    if (file.open(QIODevice::WriteOnly)) {
        // QSaveFile writes to a temporary file until it is committed. If Write throws, the commit
        // is skipped and the previous settings file stays as it was.
        try {
            SettingFile::Write(&file, m_options);
            written = platform::CommitSaveFile(file);
        } catch (const std::runtime_error&) {
            written = false;
        }
    }
    if (!written) {
        platform::ShowMessage(QStringLiteral("The Setting file cannot be written. Please make "
                                             "sure it's not read-only.\nFile: %1")
                                  .arg(path),
                              platform::MB_OK);
    }
    return written;
}

bool clsOrvexApp::AddOpenLibrary(const QString& path) {
    return m_options.AddOpenLibrary(path);
}

bool clsOrvexApp::RemoveOpenLibrary(const QString& path) {
    return m_options.RemoveOpenLibrary(path);
}
