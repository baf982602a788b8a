#pragma once
// The one place where the program asks the user something: message boxes and the
// common dialogs. The real service shows Qt dialogs; tests install a scripted one.

#include "platform/Color.h"
#include "platform/LogFont.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

// Buttons, icon and default button of a message box, combined with |.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

// The button that closed a message box.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct FileDialogRequest {
    QString title;
    QString directory;
    QString fileName;
    // Filters in the form "Quillaret Files (*.qlr)", first one selected.
    QStringList filters;
    // Added to a typed name that has no extension, without the dot ("qlr").
    QString defaultExtension;
};

// How a font or colour dialog with a "&Default" button ended.
enum class ChoiceOutcome { Chosen, Default, Cancelled };

template <typename T> struct Choice {
    ChoiceOutcome outcome = ChoiceOutcome::Cancelled;
    T value{};
};

// How the picture open dialog ended: a file chosen (its path), its "New Image" button
// pressed, or cancelled.
struct PictureChoice {
    enum class Outcome { Chosen, NewImage, Cancelled };
    Outcome outcome = Outcome::Cancelled;
    QString path;
};

class PromptService {
public:
    // Told the font a font dialog shows when its Apply button is pressed.
    using FontApply = std::function<void(const LogFont&)>;

    virtual ~PromptService() = default;

    // Returns the IDxxx of the pressed button.
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    virtual std::optional<QString> GetOpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> GetSaveFileName(const FileDialogRequest& request) = 0;
    // The picture open dialog (preview, size and "New Image"); a service without one asks
    // with its plain open dialog.
    virtual PictureChoice GetPictureFileName(const FileDialogRequest& request);
    virtual std::optional<QString> BrowseForFolder(const QString& title,
                                                   const QString& startFolder) = 0;
    virtual Choice<COLORREF> ChooseColor(COLORREF initial, bool offerDefault) = 0;
    // With an apply function the dialog has an Apply button, which leaves it open.
    virtual Choice<LogFont> ChooseFont(const LogFont& initial, bool offerDefault,
                                       const FontApply& apply) = 0;

    // The service in force: the Qt one unless another was installed.
    static PromptService& Get();
    // Installs a service (tests); null restores the Qt one. Returns the previous one.
    static PromptService* Install(PromptService* service);
    // Parent window for the dialogs of the Qt service (the main window); while a modal dialog
    // is up, its dialogs belong to the window of that dialog the user is in.
    static void SetDialogParent(QWidget* parent);
};

// Shows the prompts as Qt dialogs.
class QtPromptService : public PromptService {
public:
    // Shows the picture open dialog, which lives above this layer; the program installs it.
    using PictureDialog = std::function<PictureChoice(const FileDialogRequest&, QWidget* parent)>;
    static void InstallPictureDialog(PictureDialog dialog);

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    std::optional<QString> GetOpenFileName(const FileDialogRequest& request) override;
    std::optional<QString> GetSaveFileName(const FileDialogRequest& request) override;
    PictureChoice GetPictureFileName(const FileDialogRequest& request) override;
    std::optional<QString> BrowseForFolder(const QString& title,
                                           const QString& startFolder) override;
    Choice<COLORREF> ChooseColor(COLORREF initial, bool offerDefault) override;
    Choice<LogFont> ChooseFont(const LogFont& initial, bool offerDefault,
                               const FontApply& apply) override;
};

// Convenience: a message box through the service in force.
int ShowMessage(const QString& text, unsigned flags = MB_OK | MB_ICONINFORMATION,
                const QString& caption = QString());

} // namespace platform
