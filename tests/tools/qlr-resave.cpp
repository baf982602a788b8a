// qlr-resave IN OUT: opens an animation file with the program's own document code and saves
// it as a version-400 file to OUT. Exit 0 when OUT was written; 1, with the program's message
// on stderr and OUT untouched, when IN cannot be opened or OUT cannot be written; 2 for a
// wrong command line.

#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "platform/PromptService.h"
#include "platform/Serializable.h"

#include <QApplication>
#include <cstdio>

namespace {

// The program's messages go to stderr; questions are answered No, dialogs cancelled.
class StderrPrompts : public platform::PromptService {
public:
    StderrPrompts() : m_previous(Install(this)) {}
    ~StderrPrompts() override { Install(m_previous); }

    int MessageBox(const QString& text, const QString& /*caption*/, unsigned flags) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        switch (flags & platform::MB_TYPEMASK) {
        case platform::MB_YESNO:
        case platform::MB_YESNOCANCEL:
            return platform::IDNO;
        case platform::MB_OKCANCEL:
        case platform::MB_RETRYCANCEL:
            return platform::IDCANCEL;
        default:
            return platform::IDOK;
        }
    }
    std::optional<QString> GetOpenFileName(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> GetSaveFileName(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> BrowseForFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    platform::Choice<platform::COLORREF> ChooseColor(platform::COLORREF, bool) override {
        return {};
    }
    platform::Choice<platform::LogFont> ChooseFont(const platform::LogFont&, bool) override {
        return {};
    }

private:
    platform::PromptService* m_previous;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: qlr-resave IN OUT\n");
        return 2;
    }
    platform::RegisterArchivedClasses();
    StderrPrompts prompts;
    // The options start as shipped; this program neither reads nor saves the user's.
    clsOrvexApp orvex;
    clsOrvex animation;
    if (!animation.OnOpenDocument(arguments[1]) || !animation.OnSaveDocument(arguments[2])) {
        return 1;
    }
    return 0;
}
