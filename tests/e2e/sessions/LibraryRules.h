#pragma once
// The object libraries of the library pane, worked out for the sessions' model from what the
// user did and the rules the program follows: the rows of the open libraries (a file, or an
// untitled library), the active one, the selected item and the view mode; what each library
// file holds; and the options' list of open library files, which the next start opens again.
// Opening or making a library drops the untitled ones; opening a file already open activates
// its row; closing the last row leaves a new untitled library; every change of a library is
// in its file at once.

#include "SessionModel.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rules {

// An item of a library: its name, and the objects it holds where the model knows them (an
// item the user pasted from the page's objects), else nothing.
struct LibraryItem {
    QString name;
    std::optional<std::vector<SessionModel::Object>> objects;
};

struct LibraryRow {
    QString path; // empty for an untitled library
    std::vector<LibraryItem> items;
    // A file the user may not write to: its items are copied, never changed.
    bool readOnly = false;
};

// The view modes of the item window, in the order of its menu.
enum class LibraryView { IconsAndNames, IconsOnly, NamesOnly };

struct Libraries {
    std::vector<LibraryRow> rows{LibraryRow{}};
    int active = 0;
    int selected = -1; // the selected item of the active library
    LibraryView view = LibraryView::IconsAndNames;
    // The options' list of open library files, oldest first.
    QStringList openList;
    // What each library file holds, for the files whose items the model knows.
    std::map<QString, std::vector<LibraryItem>> files;
    // The library files without write permission.
    std::set<QString> readOnlyFiles;

    LibraryRow& Active() { return rows[size_t(active)]; }
    // The row's title: the file's name without its extension, "New Library" when untitled.
    QString Title(int row) const;
    // The row shown in the item window: its selection cleared.
    void Activate(int row);
    // A new untitled library, active, the untitled ones dropped.
    void New();
    // The file (whose items the model knows) opened: its row activated when it is open, else
    // a new row, active, whose path joins the options' list; the untitled ones dropped.
    void Open(const QString& path);
    // The row closed and its path out of the options' list; the row now at its index, or
    // the last, is active, or a new untitled library when none is left.
    void Close(int row);
    // The item appended to the active library, saved to its file (which names the library
    // when it is untitled) and selected.
    void Paste(const LibraryItem& item, const QString& namedPath);
    // The selected item taken out of the active library and its file; nothing selected.
    void Remove();
    // The selected item named the words less the white space at their ends (an empty name
    // when nothing else is left), also when unchanged, and saved.
    void Rename(const QString& words);
    // The program started again: the files of the options' list opened in turn, or one
    // untitled library when there are none; the view as it comes.
    void Restarted();

private:
    void DropUntitled();
    void AddToOpenList(const QString& path);
};

} // namespace rules
