/*
 * Keeps a bounded list of paths, newest first, and maps it to menu commands, menu texts and
 * profile entries. Changes stay in memory until WriteList() stores them, and ReadList() replaces
 * what is in memory.
 */
#include "platform/RecentFileList.h"

#include "platform/Settings.h"

#include <QSettings>
#include <algorithm>

namespace platform {
namespace {

// A menu item longer than this shows the path with its middle left out.
constexpr qsizetype kMaxDisplayLength = 60;

QString EntryName(int index) {
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

RecentFileList::RecentFileList(QString section, int size)
    : m_section(std::move(section)),
      m_size(std::clamp(size, 1, int(kLastCommand - kFirstCommand + 1))) {}

void RecentFileList::Add(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > m_size) {
        m_paths.removeLast();
    }
}

void RecentFileList::Remove(int index) {
    if (index >= 0 && index < GetCount()) {
        m_paths.removeAt(index);
    }
}

int RecentFileList::IndexOfCommand(unsigned id) const {
    // Checked before the subtraction, which would wrap round for an id below the first.
    if (id < kFirstCommand || id > kLastCommand) {
        return -1;
    }
    const int index = int(id - kFirstCommand);
    return index < GetCount() ? index : -1;
}

QString RecentFileList::MenuText(int index) const {
    QString path = m_paths.value(index);
    if (path.size() > kMaxDisplayLength) {
        // keep is (60 - 3) / 2 = 28, so a path of 61 characters or more shows as 28 + 3 + 28 = 59.
        const qsizetype keep = (kMaxDisplayLength - 3) / 2;
        path = path.left(keep) + QStringLiteral("...") + path.right(keep);
    }
    // Done after shortening, so that the cut cannot split a doubled ampersand.
    path.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}

void RecentFileList::ReadList() {
    m_paths.clear();
    for (int i = 0; i < m_size; ++i) {
        const QString path = Settings::GetProfileString(m_section, EntryName(i));
        if (!path.isEmpty() && !m_paths.contains(path)) {
            m_paths.append(path);
        }
    }
}

void RecentFileList::WriteList() const {
    // Runs over all m_size slots: with 3 paths in a list of 4, File1 to File3 are written and a
    // leftover File4 is removed.
    for (int i = 0; i < m_size; ++i) {
        const QString key = Settings::GroupPath(m_section) + QLatin1Char('/') + EntryName(i);
        if (i < GetCount()) {
            Settings::Store().setValue(key, m_paths[i]);
        } else {
            Settings::Store().remove(key);
        }
    }
}

} // namespace platform
