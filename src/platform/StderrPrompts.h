#pragma once
// A prompt service for command-line programs: the program's messages go to the standard
// error, questions are answered No, dialogs cancelled. Installed for its lifetime.

#include "platform/PromptService.h"

#include <cstdio>

namespace platform {

class StderrPrompts : public PromptService {
public:
    StderrPrompts() : m_previous(Install(this)) {}
    ~StderrPrompts() override { Install(m_previous); }

    int MessageBox(const QString& text, const QString& /*caption*/, unsigned flags) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        switch (flags & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        default:
            return IDOK;
        }
    }
    std::optional<QString> GetOpenFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> GetSaveFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> BrowseForFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    Choice<COLORREF> ChooseColor(COLORREF, bool) override { return {}; }
    Choice<LogFont> ChooseFont(const LogFont&, bool, const FontApply&) override { return {}; }

private:
    PromptService* m_previous;
};

} // namespace platform
