/*
 * Opens the local help pages and the maker's web page through the platform's URL opener. The help
 * functions share one HtmlHelp object, whose state leaves Untried at the first Open and then
 * stays, so help files that appear later are not noticed by that object.
 */
#include "common/HtmlHelp.h"

#include "common/Messages.h"
#include "platform/AppPaths.h"
#include "platform/StringTable.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

HtmlHelp::HtmlHelp(QString helpFolder) : m_folder(std::move(helpFolder)) {}

bool HtmlHelp::Open(Command command, const QString& topic) {
    const QDir folder(m_folder);
    if (m_state == State::Untried) {
        m_state = QFileInfo(folder.filePath(QLatin1String(kContentsPage))).isFile() ? State::Loaded
                                                                                    : State::Failed;
    }
    if (m_state == State::Failed) {
        return false;
    }
    // A topic counts only with DisplayTopic; with DisplayIndex it is ignored. The first-use check
    // covers the contents page alone, so a missing topic page does not change the state.
    QString page = QLatin1String(command == Command::DisplayIndex ? kIndexPage : kContentsPage);
    if (command == Command::DisplayTopic && !topic.isEmpty()) {
        page = topic;
    }
    return platform::OpenUrl(QUrl::fromLocalFile(folder.absoluteFilePath(page)));
}

HtmlHelp& HtmlHelp::Get() {
    static HtmlHelp help(platform::DataFolder() + QStringLiteral("help"));
    return help;
}

void ShowHelpContents() {
    HtmlHelp::Get().Open(HtmlHelp::Command::DisplayTopic);
}

void ShowHelpIndex() {
    HtmlHelp::Get().Open(HtmlHelp::Command::DisplayIndex);
}

void ShowHelpTopic(const QString& topic) {
    HtmlHelp::Get().Open(HtmlHelp::Command::DisplayTopic, topic);
}

void OpenMakerWebPage() {
    platform::OpenUrl(QUrl(platform::StringTable::Text(CommonText::kMakerWebAddress)));
}
