#pragma once
// A prompt service for tests: answers from a script, records every prompt, and fails
// the running test on a prompt nobody expected.

#include "platform/PromptService.h"

#include <QString>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <variant>
#include <vector>

namespace testsupport {

struct RecordedPrompt {
    enum class Kind { MessageBox, OpenFile, SaveFile, Folder, Color, Font };
    Kind kind;
    QString text; // message text or dialog title
    unsigned flags = 0;
    QString folder;             // the folder a file or folder dialog starts in
    bool offersDefault = false; // a colour or font dialog with the "&Default" button
    QString fileName;           // the name a save dialog proposes
};

class ScriptedPrompts : public platform::PromptService {
public:
    // A press of the font dialog's Apply button showing the font, before its answer.
    struct FontApplied {
        platform::LogFont font;
    };
    using Answer =
        std::variant<int, std::optional<QString>, platform::Choice<platform::COLORREF>,
                     platform::Choice<platform::LogFont>, FontApplied, platform::PictureChoice>;

    // Installs itself for its lifetime.
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Queues the answer to the next prompt of its kind: int for a message box,
    // optional path for the file and folder dialogs, a Choice for colour and font.
    void ExpectMessageBox(int answer) { m_answers.push_back(answer); }
    void ExpectPath(std::optional<QString> path) { m_answers.push_back(std::move(path)); }
    // The picture open dialog: a path answers it as ExpectPath does; this also answers
    // with its "New Image" button.
    void ExpectPicture(platform::PictureChoice c) { m_answers.push_back(std::move(c)); }
    void ExpectColor(platform::Choice<platform::COLORREF> c) { m_answers.push_back(c); }
    void ExpectFont(platform::Choice<platform::LogFont> f) { m_answers.push_back(f); }
    // The next font dialog has its Apply button pressed while it shows the font first.
    void ExpectFontApplied(const platform::LogFont& f) { m_answers.push_back(FontApplied{f}); }
    // Every message box of the text gets the answer, however often it comes, without being
    // queued: a question whose coming the test does not foresee (each one is recorded).
    void AnswerEvery(const QString& text, int answer) { m_standing[text] = answer; }

    const std::vector<RecordedPrompt>& Prompts() const { return m_prompts; }
    // True when every queued answer was used.
    bool AllAnswered() const { return m_answers.empty(); }

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    std::optional<QString> GetOpenFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> GetSaveFileName(const platform::FileDialogRequest& request) override;
    platform::PictureChoice GetPictureFileName(const platform::FileDialogRequest& request) override;
    std::optional<QString> BrowseForFolder(const QString& title,
                                           const QString& startFolder) override;
    platform::Choice<platform::COLORREF> ChooseColor(platform::COLORREF initial,
                                                     bool offerDefault) override;
    platform::Choice<platform::LogFont> ChooseFont(const platform::LogFont& initial,
                                                   bool offerDefault,
                                                   const FontApply& apply) override;

private:
    template <typename T> T Next(RecordedPrompt prompt, T fallback);

    platform::PromptService* m_previous = nullptr;
    std::deque<Answer> m_answers;
    std::map<QString, int> m_standing;
    std::vector<RecordedPrompt> m_prompts;
};

// Installed for the whole run: any prompt that a test did not script fails that test.
class ScriptedPromptsEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testsupport
