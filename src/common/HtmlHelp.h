#pragma once
// The help pages (HTML files in the data folder's help/ folder) and the one entry point
// through which they are opened. When the help is missing, the entry point remembers that
// at its first use and every later call does nothing.

#include <QString>

class HtmlHelp {
public:
    enum class Command { DisplayTopic, DisplayIndex };

    static constexpr const char* kContentsPage = "contents.htm";
    static constexpr const char* kIndexPage = "help-index.htm";

    // Help in the given folder (with or without a trailing '/').
    explicit HtmlHelp(QString helpFolder);

    // Opens the topic's page (the contents page for an empty topic), or the index page.
    // False when the help is missing (from then on without looking again) or the page
    // could not be opened.
    bool Open(Command command, const QString& topic = QString());
    bool HasFailed() const { return m_state == State::Failed; }

    // The program's help, in the data folder.
    static HtmlHelp& Get();

private:
    enum class State { Untried, Loaded, Failed };

    QString m_folder;
    State m_state = State::Untried;
};

void ShowHelpContents();
void ShowHelpIndex();
// Opens the named page of the help, e.g. "1-PageWindow.htm".
void ShowHelpTopic(const QString& topic);
// Opens the maker's web page in the browser; failures are not reported.
void OpenMakerWebPage();
