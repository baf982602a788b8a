#pragma once
// The application object: owns the options record and the program-wide run-time values,
// sets the program up at start and saves the options on the way out.

#include "common/OrvexOptions.h"
#include "platform/AppPaths.h"

#include <QString>
#include <QStringList>
#include <memory>

class OrvexEnvironment;
class ProgramEnvironment;
class clsMainFrame;
class clsPageFrame;
struct FirstDocumentPlan;

class clsOrvexApp {
public:
    // The one application object of the process; reachable through Get() while it lives.
    // programFolder: the folder of the read-only data, with a trailing '/'.
    explicit clsOrvexApp(QString programFolder = platform::DataFolder());
    clsOrvexApp(const clsOrvexApp&) = delete;
    clsOrvexApp& operator=(const clsOrvexApp&) = delete;
    // Saves the options, unless start-up ended before they were loaded (saving then would
    // replace the user's options with the defaults).
    ~clsOrvexApp();

    static clsOrvexApp* Get();

    // Start-up: the memory check, the options, the document template, the main window,
    // then the first document. arguments: the command line without the program name.
    // False ends the program.
    bool InitInstance(const QStringList& arguments);

    // Opens the animation file in a frame window of its own, which replaces the open one;
    // false when the file is missing or cannot be read (the open animation then stays).
    bool OpenAnimationFile(const QString& path);
    // A new animation of one frame in a frame window of its own.
    bool NewAnimation();

    // The main window; none before start-up made it.
    clsMainFrame* MainFrame() const { return m_mainFrame.get(); }

    OrvexOptions& Options() { return m_options; }
    const OrvexOptions& Options() const { return m_options; }

    // The registry values, then the settings file.
    void LoadOptions();
    // The registry values, then the settings file.
    void SaveOptions();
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

    OrvexOptions m_options;
    // Everything below the application reads the options and the run-time flags through
    // it while the application lives.
    std::unique_ptr<OrvexEnvironment> m_environment;
    ProgramEnvironment* m_previousEnvironment = nullptr;
    std::unique_ptr<clsMainFrame> m_mainFrame;
    bool m_optionsLoaded = false;
    QString m_programFolder;
    QString m_settingFilePath;
};

// The application's main window, or none before it exists.
clsMainFrame* GetMainFrame();
