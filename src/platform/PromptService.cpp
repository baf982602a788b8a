/*
 * Puts the program's questions to the user through one replaceable service, which shows Qt dialogs
 * unless another has been installed. A call goes to the installed service or to the built-in one;
 * the built-in one picks the window to ask over, builds and runs the dialog, and turns Qt's answer
 * into the ids, optionals and outcomes that callers know. The installed service, the parent window
 * and the picture dialog are globals here, so setting one affects the whole program.
 */
#include "platform/PromptService.h"

#include "platform/FontDialogChoice.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {
namespace {

// Not owned: whoever installs a service keeps it alive until another, or null, takes its place.
PromptService* g_installed = nullptr;
// Turns null by itself when the window is destroyed, after which Parent() falls back on the active
// window.
QPointer<QWidget> g_parent;
QtPromptService::PictureDialog g_pictureDialog;

QtPromptService& QtService() {
    static QtPromptService service;
    return service;
}

// The window a prompt belongs to, which it stays above. While a modal dialog is up (the
// Image Editor, say), the window of it the user works in: the dialog itself or a window it
// owns (the Text Editor); a prompt owned by the main window would bring the main window up
// over the dialog. Else the main window.
QWidget* Parent() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QWidget* active = QApplication::activeWindow();
        // Climbs from the active window through its owners. If the climb meets the modal dialog,
        // the active window is that dialog or belongs to it. With no active window the loop does
        // not run, and the dialog itself becomes the parent.
        for (QWidget* owner = active; owner != nullptr; owner = owner->parentWidget()) {
            if (owner == modal) {
                return active;
            }
        }
        return modal;
    }
    if (g_parent) {
        return g_parent;
    }
    return QApplication::activeWindow();
}

struct ButtonChoice {
    QMessageBox::StandardButton button;
    int result;
};

// Lists the buttons in the order in which MB_DEFBUTTON2 and MB_DEFBUTTON3 count them. MB_YESNO |
// MB_ICONQUESTION is 0x24, whose low four bits give 0x4: Yes and No. A type not listed here gets a
// lone OK.
std::vector<ButtonChoice> ButtonsOf(unsigned flags) {
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

// The icon is a number held in four bits, not a flag each: MB_ICONWARNING (0x30) contains the bits
// of both MB_ICONERROR (0x10) and MB_ICONQUESTION (0x20), so the masked value has to be compared
// whole.
QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The caller must pass the result on to RunFileDialog, which deletes it. Empty fields of the
// request leave Qt's own defaults in force.
QFileDialog* MakeFileDialog(const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    auto* dialog = new QFileDialog(Parent(), request.title, request.directory);
    dialog->setAcceptMode(mode);
    if (!request.filters.isEmpty()) {
        dialog->setNameFilters(request.filters);
    }
    if (!request.defaultExtension.isEmpty()) {
        dialog->setDefaultSuffix(request.defaultExtension);
    }
    if (!request.fileName.isEmpty()) {
        dialog->selectFile(request.fileName);
    }
    return dialog;
}

std::optional<QString> RunFileDialog(QFileDialog* dialog) {
    // Deletes the dialog on every return, instead of leaving it to live as long as its parent
    // window.
    std::unique_ptr<QFileDialog> owner(dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog->selectedFiles().first();
}

// Adds the "&Default" button to a dialog's button box; pressing it ends the dialog
// with Rejected and sets the flag.
void AddDefaultButton(QDialog* dialog, bool* pressed) {
    auto* button = new QPushButton(StringTable::Text(StringTable::kDefaultButton), dialog);
    // The flag is written through a pointer, so it must outlive the dialog's run; RunChoiceDialog
    // keeps it in its own frame.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, pressed] {
        *pressed = true;
        dialog->reject();
    });
    if (auto* layout = dialog->layout()) {
        layout->addWidget(button);
    }
}

// Cancel and Default both end the dialog as rejected, and only the flag tells them apart. The
// value is read on acceptance alone, while the dialog still exists; for the other outcomes it
// stays a default T, so callers must look at the outcome first.
template <typename T, typename Dialog, typename Read>
Choice<T> RunChoiceDialog(Dialog& dialog, bool offerDefault, Read read) {
    bool defaultPressed = false;
    if (offerDefault) {
        AddDefaultButton(&dialog, &defaultPressed);
    }
    Choice<T> choice;
    if (dialog.exec() == QDialog::Accepted) {
        choice.outcome = ChoiceOutcome::Chosen;
        choice.value = read(dialog);
    } else if (defaultPressed) {
        choice.outcome = ChoiceOutcome::Default;
    }
    return choice;
}

} // namespace

PromptService& PromptService::Get() {
    return g_installed ? *g_installed : QtService();
}

// Handing the returned pointer back to Install restores the earlier state, null included.
PromptService* PromptService::Install(PromptService* service) {
    PromptService* previous = g_installed;
    g_installed = service;
    return previous;
}

void PromptService::SetDialogParent(QWidget* parent) {
    g_parent = parent;
}

int QtPromptService::MessageBox(const QString& text, const QString& caption, unsigned flags) {
    QWidget* asker = Parent();
    // Held weakly because the box runs an event loop of its own, during which the asking window
    // may be destroyed.
    const QPointer<QWidget> askerWindow = asker != nullptr ? asker->window() : nullptr;
    QMessageBox box(IconOf(flags),
                    caption.isEmpty() ? StringTable::Text(StringTable::kAppName) : caption, text,
                    QMessageBox::NoButton, asker);
    const auto buttons = ButtonsOf(flags);
    for (const auto& choice : buttons) {
        box.addButton(choice.button);
    }
    // MB_YESNOCANCEL | MB_DEFBUTTON2 gives index 1, the No button. An index beyond the box's
    // buttons, such as 1 in a plain OK box, sets no default here.
    const size_t defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex < buttons.size()) {
        box.setDefaultButton(buttons[defaultIndex].button);
    }
    const int pressed = box.exec();
    // The keys go back to the window that asked, whatever window the desktop gives them to
    // once the box has closed.
    if (askerWindow && askerWindow->isVisible()) {
        askerWindow->activateWindow();
    }
    for (const auto& choice : buttons) {
        if (choice.button == pressed) {
            return choice.result;
        }
    }
    // Closed by the window's close button: the cancelling answer of the box.
    return buttons.size() == 1 ? buttons.front().result : IDCANCEL;
}

std::optional<QString> QtPromptService::GetOpenFileName(const FileDialogRequest& request) {
    QFileDialog* dialog = MakeFileDialog(request, QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}

std::optional<QString> QtPromptService::GetSaveFileName(const FileDialogRequest& request) {
    QFileDialog* dialog = MakeFileDialog(request, QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    return RunFileDialog(dialog);
}

// Asks through the virtual GetOpenFileName, so a service that overrides only that one answers
// picture requests too. NewImage never comes back this way.
PictureChoice PromptService::GetPictureFileName(const FileDialogRequest& request) {
    const std::optional<QString> path = GetOpenFileName(request);
    if (!path) {
        return {};
    }
    return {PictureChoice::Outcome::Chosen, *path};
}

// An empty function takes the picture dialog away again, and requests then go to the plain open
// dialog.
void QtPromptService::InstallPictureDialog(PictureDialog dialog) {
    g_pictureDialog = std::move(dialog);
}

PictureChoice QtPromptService::GetPictureFileName(const FileDialogRequest& request) {
    if (!g_pictureDialog) {
        return PromptService::GetPictureFileName(request);
    }
    return g_pictureDialog(request, Parent());
}

std::optional<QString> QtPromptService::BrowseForFolder(const QString& title,
                                                        const QString& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(Parent(), title, startFolder);
    // Qt gives an empty string when the user cancels.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

Choice<COLORREF> QtPromptService::ChooseColor(COLORREF initial, bool offerDefault) {
    QColorDialog dialog(ToQColor(initial), Parent());
    // The dialog shows no colour as black: OK while it shows the colour it opened at, never
    // changed, gives back the given one.
    bool changed = false;
    // Connected after the dialog has taken its opening colour, so only later changes count.
    // Picking another colour and then returning to the first counts as a change too.
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog,
                     [&changed] { changed = true; });
    return RunChoiceDialog<COLORREF>(dialog, offerDefault, [&](QColorDialog& d) {
        return changed ? FromQColor(d.selectedColor()) : initial;
    });
}

Choice<LogFont> QtPromptService::ChooseFont(const LogFont& initial, bool offerDefault,
                                            const FontApply& apply) {
    QWidget* parent = Parent();
    FontDialogChoice font(initial, parent ? parent->logicalDpiY() : 0);
    QFontDialog dialog(font.Start(), parent);
    // Opened() is told the font the dialog really shows, before the user can touch it. Apply and
    // OK both go through Chosen(), so the two hand out fonts obtained in the same way.
    font.Opened(dialog.currentFont());
    if (apply) {
        // A native font dialog has no Qt button box to find; Qt's own dialog has one that can take
        // the Apply button.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            QPushButton* button = buttons->addButton(QDialogButtonBox::Apply);
            // This may run many times before OK or Cancel. Capturing by reference holds because
            // the dialog, and the connection with it, is gone before this function returns.
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&] { apply(font.Chosen(dialog.currentFont())); });
        }
    }
    return RunChoiceDialog<LogFont>(
        dialog, offerDefault, [&font](QFontDialog& d) { return font.Chosen(d.selectedFont()); });
}

// Takes the flags before the caption, the reverse of MessageBox. The Qt service shows the
// program's name in place of an empty caption.
int ShowMessage(const QString& text, unsigned flags, const QString& caption) {
    return PromptService::Get().MessageBox(text, caption, flags);
}

} // namespace platform
