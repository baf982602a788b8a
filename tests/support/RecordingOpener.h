#pragma once
// Records the pages the program opens while it lives, in place of the desktop's opener.

#include "platform/UrlOpener.h"

#include <QList>
#include <QUrl>

namespace testsupport {

class RecordingOpener {
public:
    RecordingOpener() {
        m_previous = platform::SetUrlOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    ~RecordingOpener() { platform::SetUrlOpener(std::move(m_previous)); }
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

    const QList<QUrl>& Opened() const { return m_opened; }

private:
    platform::UrlOpener m_previous;
    QList<QUrl> m_opened;
};

} // namespace testsupport
