/*
 * Answers the program's dialogs from one queue shared by all kinds of prompt, and keeps a record
 * of them. A test queues answers in the order the prompts will come; an answer of the wrong type,
 * or none, fails the test. Objects install themselves over the previous service and put it back,
 * so they must be destroyed in reverse order of creation.
 */
#include "support/ScriptedPrompts.h"

#include <memory>

namespace testsupport {

ScriptedPrompts::ScriptedPrompts() {
    m_previous = platform::PromptService::Install(this);
}

ScriptedPrompts::~ScriptedPrompts() {
    platform::PromptService::Install(m_previous);
}

// Only the front answer counts, and only its type is compared, so a path queued for a folder
// dialog also answers a save dialog. On a mismatch the answer stays queued, and since ADD_FAILURE
// does not stop the test the caller gets the fallback.
template <typename T> T ScriptedPrompts::Next(RecordedPrompt prompt, T fallback) {
    m_prompts.push_back(prompt);
    if (m_answers.empty() || !std::holds_alternative<T>(m_answers.front())) {
        ADD_FAILURE() << "unexpected prompt: " << prompt.text.toStdString();
        return fallback;
    }
    T answer = std::get<T>(m_answers.front());
    m_answers.pop_front();
    return answer;
}

int ScriptedPrompts::MessageBox(const QString& text, const QString&, unsigned flags) {
    // A standing answer wins over the queue, which stays untouched.
    if (const auto standing = m_standing.find(text); standing != m_standing.end()) {
        m_prompts.push_back({RecordedPrompt::Kind::MessageBox, text, flags, {}, false, {}});
        return standing->second;
    }
    return Next<int>({RecordedPrompt::Kind::MessageBox, text, flags, {}, false, {}},
                     platform::IDCANCEL);
}

std::optional<QString> ScriptedPrompts::GetOpenFileName(const platform::FileDialogRequest& r) {
    return Next<std::optional<QString>>(
        {RecordedPrompt::Kind::OpenFile, r.title, 0, r.directory, false, {}}, std::nullopt);
}

std::optional<QString> ScriptedPrompts::GetSaveFileName(const platform::FileDialogRequest& r) {
    return Next<std::optional<QString>>(
        {RecordedPrompt::Kind::SaveFile, r.title, 0, r.directory, false, r.fileName}, std::nullopt);
}

platform::PictureChoice ScriptedPrompts::GetPictureFileName(const platform::FileDialogRequest& r) {
    // Without a PictureChoice in front the base class takes the call, and this method records
    // nothing itself.
    if (m_answers.empty() || !std::holds_alternative<platform::PictureChoice>(m_answers.front())) {
        return platform::PromptService::GetPictureFileName(r);
    }
    return Next<platform::PictureChoice>(
        {RecordedPrompt::Kind::OpenFile, r.title, 0, r.directory, false, {}}, {});
}

std::optional<QString> ScriptedPrompts::BrowseForFolder(const QString& title,
                                                        const QString& startFolder) {
    return Next<std::optional<QString>>(
        {RecordedPrompt::Kind::Folder, title, 0, startFolder, false, {}}, std::nullopt);
}

platform::Choice<platform::COLORREF> ScriptedPrompts::ChooseColor(platform::COLORREF,
                                                                  bool offerDefault) {
    return Next<platform::Choice<platform::COLORREF>>(
        {RecordedPrompt::Kind::Color, {}, 0, {}, offerDefault, {}}, {});
}

platform::Choice<platform::LogFont>
ScriptedPrompts::ChooseFont(const platform::LogFont&, bool offerDefault, const FontApply& apply) {
    // Presses of Apply run before the font prompt is recorded. Each is taken off the queue before
    // apply runs, so a prompt raised from inside it meets the next answer.
    while (!m_answers.empty() && std::holds_alternative<FontApplied>(m_answers.front())) {
        const platform::LogFont shown = std::get<FontApplied>(m_answers.front()).font;
        m_answers.pop_front();
        if (!apply) {
            ADD_FAILURE() << "the font dialog has no Apply button";
            continue;
        }
        apply(shown);
    }
    return Next<platform::Choice<platform::LogFont>>(
        {RecordedPrompt::Kind::Font, {}, 0, {}, offerDefault, {}}, {});
}

namespace {
// The run-wide service: it has no answers, so every prompt fails the running test.
std::unique_ptr<ScriptedPrompts> g_strict;
} // namespace

void ScriptedPromptsEnvironment::SetUp() {
    // A test's own ScriptedPrompts covers this one and restores it when destroyed.
    g_strict = std::make_unique<ScriptedPrompts>();
}

void ScriptedPromptsEnvironment::TearDown() {
    g_strict.reset();
}

} // namespace testsupport
