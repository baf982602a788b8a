#pragma once
// The application object: owns the options record, the recent-file list and the
// program-wide run-time values, sets the program up at start and saves the options on the
// way out. It is the last command target of the main window: the file commands New, Open
// and the recent files, Print Setup, Options, the help commands and the about box.

#include "common/OrvexOptions.h"
#include "platform/AppPaths.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/RecentFileList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class OrvexEnvironment;
class ProgramEnvironment;
class QPrinter;
class clsMainFrame;
class clsPageFrame;
struct FirstDocumentPlan;

class clsOrvexApp : public platform::CommandTarget {
public:
    enum Text : unsigned {
        kStrExtension = 313,      // "qlr"
        kStrWrongExtension = 314, // "Please select a Quillaret file with file extension ..."
    };
    // The number of entries of the recent-file list.
    static constexpr int kRecentFiles = 8;
    // The settings section that keeps the recent-file list.
    static constexpr const char* kRecentFileSection = "Recent File List";

    // The one application object of the process; reachable through Get() while it lives.
    // programFolder: the folder of the read-only data, with a trailing '/'.
    explicit clsOrvexApp(QString programFolder = platform::DataFolder());
    clsOrvexApp(const clsOrvexApp&) = delete;
    clsOrvexApp& operator=(const clsOrvexApp&) = delete;
    // Saves the options, unless start-up ended before they were loaded (saving then would
    // replace the user's options with the defaults).
    ~clsOrvexApp() override;

    static clsOrvexApp* Get();

    // Start-up: the memory check, the options, the document template, the main window,
    // then the first document. arguments: the command line without the program name.
    // False ends the program.
    bool InitInstance(const QStringList& arguments);

    // Opens the animation file in a frame window of its own, which replaces the open one;
    // false when the file is missing or cannot be read (the open animation then stays). In
    // last-used-folder mode an opened file's folder becomes the fixed document folder too.
    bool OpenAnimationFile(const QString& path);
    // A new animation of one frame in a frame window of its own. When SkipStartDlg is set
    // the Animation Properties dialog comes first and its values become the options; its
    // Cancel makes no animation (false).
    bool NewAnimation();
    // Closes the animation that is open, asking to save it; true when none is open then.
    bool CloseOpenAnimation();
    // The file dialog for an animation, starting in the folder. True with the chosen path;
    // a file without the ".qlr" extension is refused with a message.
    bool PromptForAnimationFile(QString& path, const QString& initialFolder);

    // --- commands ---
    void OnFileNew();
    void OnFileOpen();
    // Opens the recent file of the command; an entry that cannot be opened leaves the list.
    void OnOpenRecentFile(unsigned id);
    // The page set-up dialog on the printer of the Print commands.
    void OnPrintSetup();
    // The Options dialog; OK stores its values and saves the options.
    void OnOptions();
    void OnAbout();
    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;

    platform::RecentFileList& RecentFiles() { return m_recentFiles; }
    // The printer that Print, Print Preview and Print Setup share; what is set up in it is
    // kept for the run.
    QPrinter& Printer();

    // The main window; none before start-up made it.
    clsMainFrame* MainFrame() const { return m_mainFrame.get(); }

    OrvexOptions& Options() { return m_options; }
    const OrvexOptions& Options() const { return m_options; }

    // The registry values, then the settings file.
    void LoadOptions();
    // The registry values, then the settings file.
    void SaveOptions();
    // The open animation takes the transparent colour a GIF import offered. The animations
    // made after it take the one the options held before, which is the one saved with them:
    // a colour taken for one file's pictures is not every new animation's, in which objects
    // of that colour are not drawn. The animation's own settings chosen or opened end that.
    void TakeImportedTransColor(platform::COLORREF color);
    void ForgetTransColorBeforeImport() { m_transColorBeforeImport.reset(); }
    // True when the file was read. A damaged file leaves the lists as they were.
    bool LoadSettingFile();
    // True when the file was written; otherwise a message names the file.
    bool SaveSettingFile();
    // The settings file's full path in the user's configuration folder.
    const QString& SettingFilePath();
    // The folder of the program's read-only data (help, samples), with a trailing '/'.
    const QString& ProgramFolder() const { return m_programFolder; }

    void SetSnapToGrid(bool snap) { m_options.SnapToGrid = snap ? 1 : 0; }
    void SetGridWidth(int width) { m_options.GridWidth = width; }
    void SetGridHeight(int height) { m_options.GridHeight = height; }
    // Adds or removes a library path of the open-library list; false for an empty path.
    bool AddOpenLibrary(const QString& path);
    bool RemoveOpenLibrary(const QString& path);
    const platform::LogFont& GetDefaultObjectLogFont() const { return m_options.DefaultObjectFont; }
    QString GetBookFileDir() const { return m_options.OptionsBookFileDir; }
    QString GetPictureFileDir() const { return m_options.OptionsPictureFileDir; }
    QString GetLibraryFileDir() const { return m_options.OptionsLibraryFileDir; }

    // Run-time values that several parts of the program read or set.
    QString m_fileTag;                // tag of the document file being read or written
    bool m_opening = false;           // a document is being opened
    bool m_writingGif = false;        // frames are rendered for a GIF file
    bool m_renderingToBitmap = false; // a frame is rendered into a bitmap
    bool m_editingBackground = false; // the background frame is being edited
    int m_previewLoopsLeft = 1;
    bool m_askTransparentColor = true; // GIF import still asks about a differing key colour
    int m_importLeft = 0;              // placement and display time of the GIF frame imported
    int m_importTop = 0;
    int m_importDisplayTime = 0;
    bool m_inTransition = false; // a frame transition is rendered

private:
    void OpenFirstDocument(const FirstDocumentPlan& plan);
    // A frame window with a new, empty animation document, put in the main window.
    clsPageFrame* NewPageFrame();
    // Reads the file into a new frame window, which replaces the open one; a file that
    // cannot be read is reported and its window goes.
    bool OpenDocumentFile(const QString& path);

    OrvexOptions m_options;
    // The options' transparent colour before an import gave the open animation another.
    std::optional<platform::COLORREF> m_transColorBeforeImport;
    // Everything below the application reads the options and the run-time flags through
    // it while the application lives.
    std::unique_ptr<OrvexEnvironment> m_environment;
    ProgramEnvironment* m_previousEnvironment = nullptr;
    std::unique_ptr<clsMainFrame> m_mainFrame;
    bool m_optionsLoaded = false;
    platform::RecentFileList m_recentFiles{QString::fromLatin1(kRecentFileSection), kRecentFiles};
    QString m_programFolder;
    QString m_settingFilePath;
    std::unique_ptr<QPrinter> m_printer; // made when first used
};

// The application's main window, or none before it exists.
clsMainFrame* GetMainFrame();
