/*
 * Keeps the rows, the active index, the stored file contents and the options' list in step as
 * libraries are opened, edited and closed. New and Open first drop the untitled rows, then settle
 * which row is active, and an edit copies the row's items into the file map.
 */
#include "LibraryRules.h"

#include <QFileInfo>
#include <algorithm>

namespace rules {

namespace {

// The options keep at most this many open library files, dropping the oldest.
constexpr qsizetype kOpenListLimit = 10;

} // namespace

QString Libraries::Title(int row) const {
    const QString& path = rows[size_t(row)].path;
    if (path.isEmpty()) {
        return QStringLiteral("New Library");
    }
    const QString name = QFileInfo(path).fileName();
    // Only the last dot counts: "a.b.qlb" gives "a.b".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void Libraries::Activate(int row) {
    active = row;
    selected = -1;
}

void Libraries::DropUntitled() {
    const LibraryRow* kept = &rows[size_t(active)];
    const bool activeStays = !kept->path.isEmpty();
    // Copied before the erase, which moves or destroys the row that kept points to.
    const QString activePath = kept->path;
    std::erase_if(rows, [](const LibraryRow& row) { return row.path.isEmpty(); });
    // The rows may now be empty, so the callers must add or activate one next.
    active = 0;
    if (activeStays) {
        for (size_t i = 0; i < rows.size(); ++i) {
            active = rows[i].path == activePath ? int(i) : active;
        }
    }
}

void Libraries::AddToOpenList(const QString& path) {
    if (openList.contains(path)) {
        return;
    }
    if (openList.size() >= kOpenListLimit) {
        // Only the list loses its oldest path; that library's row stays open.
        openList.removeFirst();
    }
    openList.append(path);
}

void Libraries::New() {
    DropUntitled();
    rows.push_back(LibraryRow{});
    Activate(int(rows.size()) - 1);
}

void Libraries::Open(const QString& path) {
    DropUntitled();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].path == path) {
            Activate(int(i));
            return;
        }
    }
    AddToOpenList(path);
    rows.push_back(LibraryRow{path, files[path], readOnlyFiles.contains(path)});
    Activate(int(rows.size()) - 1);
}

void Libraries::Close(int row) {
    openList.removeOne(rows[size_t(row)].path);
    rows.erase(rows.begin() + row);
    if (rows.empty()) {
        New();
    } else {
        // Closing the last of three rows (row 2) gives min(2, 1), so row 1 becomes active.
        Activate(std::min(row, int(rows.size()) - 1));
    }
}

void Libraries::Paste(const LibraryItem& item, const QString& namedPath) {
    LibraryRow& row = Active();
    if (row.path.isEmpty()) {
        // The path must be set first, as it is the key the items are stored under below.
        row.path = namedPath;
        AddToOpenList(namedPath);
    }
    row.items.push_back(item);
    files[row.path] = row.items;
    selected = int(row.items.size()) - 1;
}

void Libraries::Remove() {
    LibraryRow& row = Active();
    // An item must be selected: -1 would point before the first one.
    row.items.erase(row.items.begin() + selected);
    files[row.path] = row.items;
    selected = -1;
}

void Libraries::Rename(const QString& words) {
    LibraryRow& row = Active();
    row.items[size_t(selected)].name = words.trimmed();
    files[row.path] = row.items;
}

void Libraries::Restarted() {
    const QStringList list = openList;
    rows.assign(1, LibraryRow{});
    active = 0;
    for (const QString& path : list) {
        // Each path is still listed, so the list keeps its order, and the last one opened ends up
        // active.
        Open(path);
    }
    selected = -1;
    view = LibraryView::IconsAndNames;
}

} // namespace rules
