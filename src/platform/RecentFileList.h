#pragma once
// The recent-file list: the paths of the documents opened or saved last, newest first, kept
// in a profile section as "File1", "File2", ... Its entries are the menu commands that
// follow the File menu's "Recent File" item.

#include "platform/CommandIds.h"

#include <QString>
#include <QStringList>

namespace platform {

class RecentFileList {
public:
    // The commands of the entries: the first, and the last one any list may use.
    static constexpr unsigned kFirstCommand = cmd::kRecentFile;
    static constexpr unsigned kLastCommand = 57631;

    // A list of at most `size` entries (up to the 16 commands) kept in the section.
    RecentFileList(QString section, int size);

    int GetSize() const { return m_size; }
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    const QString& operator[](int index) const { return m_paths[index]; }
    const QStringList& Paths() const { return m_paths; }

    // The path becomes the first entry; an entry equal to it moves up, and a full list
    // drops its last entry. An empty path is not added.
    void Add(const QString& path);
    void Remove(int index);

    // The entry of a command; -1 when the command names no entry.
    int IndexOfCommand(unsigned id) const;
    // The menu item of an entry: "&1 " and the path (its ampersands doubled), a long path
    // shortened in its middle.
    QString MenuText(int index) const;

    // Reads the entries from the section (empty ones are skipped); writes them, removing
    // those beyond the list's end.
    void ReadList();
    void WriteList() const;

private:
    QString m_section;
    int m_size;
    QStringList m_paths;
};

} // namespace platform
