// The library pane as a step: libraries opened, made, activated and closed by the Tools menu,
// a click on a row or the rows' right-button menu; items selected by a click, and copied,
// pasted from the clipboard, removed or shown in another view by the item window's
// right-button menu. The model of the libraries (LibraryRules) follows what the user did and
// is compared with the pane, and with the library files, after every step.

#include "UserSession.h"

#include "app/MainFrame.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "platform/AppPaths.h"
#include "platform/CommandRouter.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <ostream>

namespace {

clsCatalogManager* Pane(clsMainFrame* main) {
    clsLibraryBar* bar = main != nullptr ? main->GetLibraryBar() : nullptr;
    return bar != nullptr ? bar->GetCatalogManager() : nullptr;
}

// The items' names, for the report.
std::string Names(const std::vector<QString>& names) {
    std::string out = "[";
    for (const QString& name : names) {
        out += (out.size() > 1 ? ", \"" : "\"") + name.toStdString() + "\"";
    }
    return out + "]";
}

std::vector<QString> NamesOf(const std::vector<rules::LibraryItem>& items) {
    std::vector<QString> names;
    for (const rules::LibraryItem& item : items) {
        names.push_back(item.name);
    }
    return names;
}

std::vector<QString> NamesOf(const clsCatalog& library) {
    std::vector<QString> names;
    for (int i = 0; i < library.GetItemCount(); ++i) {
        names.push_back(library.GetItem(i)->GetName());
    }
    return names;
}

// The rows as titles, the active one marked, for the report.
template <typename TitleOf> std::string Rows(int count, int active, TitleOf title) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += (i > 0 ? ", " : "") + std::string(i == active ? "*" : "") + title(i).toStdString();
    }
    return "[" + out + "]";
}

} // namespace

bool UserSession::LibraryWritable(const rules::LibraryRow& row) const {
    // The user changes only the libraries of the session's folder (or untitled ones): the
    // installed sample library stays as it is for every run.
    return row.path.isEmpty() || row.path.startsWith(m_folder->path() + QLatin1Char('/'));
}

void UserSession::LibrariesFromProgram() {
    // The libraries open as the program starts, taken once as the user finds them.
    m_libraries = rules::Libraries{};
    m_sampleLibrary.clear();
    clsCatalogManager* pane = Pane(Main());
    ASSERT_NE(pane, nullptr) << "the library pane";
    const CatalogList& list = pane->Libraries();
    m_libraries.rows.clear();
    for (int i = 0; i < list.GetCount(); ++i) {
        const clsCatalog& library = *list.GetLibrary(i);
        rules::LibraryRow row{library.GetPath(), {}, library.IsReadOnly()};
        if (row.readOnly) {
            m_libraries.readOnlyFiles.insert(row.path);
        }
        for (const QString& name : NamesOf(library)) {
            row.items.push_back(rules::LibraryItem{name, std::nullopt});
        }
        if (!row.path.isEmpty()) {
            m_libraries.files[row.path] = row.items;
        }
        m_libraries.rows.push_back(row);
    }
    m_libraries.active = list.GetActiveIndex();
    m_libraries.selected = pane->GetItemWindow()->GetSelectedIndex();
    m_libraries.view = rules::LibraryView(pane->GetItemWindow()->GetViewMode());
    m_libraries.openList = ProgramEnvironment::Get().Options().OpenLibraries;
}

void UserSession::LibrariesRestarted() {
    m_libraries.Restarted();
}

QString UserSession::SampleLibraryCopy(const QString& name, bool locked) {
    const QString path = m_folder->filePath(name);
    if (m_libraries.files.contains(path)) {
        return path;
    }
    EXPECT_TRUE(
        QFile::copy(platform::DataFolder() + QLatin1String(platform::kSampleLibrary), path));
    // Read for everyone, written by the owner unless locked (the installed file may be
    // read-only).
    const QFileDevice::Permissions read =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(path, locked ? read : read | QFileDevice::WriteOwner);
    // What the sample holds, read from the file the program comes with: its items' objects
    // are not known.
    clsCatalog sample;
    EXPECT_EQ(sample.OpenLibraryFile(path), 0) << "the sample library reads";
    std::vector<rules::LibraryItem> items;
    for (const QString& item : NamesOf(sample)) {
        items.push_back(rules::LibraryItem{item, std::nullopt});
    }
    m_libraries.files[path] = items;
    if (locked) {
        m_libraries.readOnlyFiles.insert(path);
    }
    return path;
}

QString UserSession::DamagedLibrary() {
    // The first half of a library file: its item table is past the end.
    const QString path = m_folder->filePath(QStringLiteral("Damaged Library.qlb"));
    QFile sample(platform::DataFolder() + QLatin1String(platform::kSampleLibrary));
    QFile damaged(path);
    EXPECT_TRUE(sample.open(QIODevice::ReadOnly) && damaged.open(QIODevice::WriteOnly));
    damaged.write(sample.read(sample.size() / 2));
    return path;
}

std::optional<QString> UserSession::LibraryToOpen() {
    // A library file the session saved, a copy of the program's sample library (made in the
    // session's folder the first time, so that changes leave the installed one as it is),
    // Cancel, a copy the user may not write to, or a damaged file.
    std::vector<QString> files;
    for (const auto& [path, items] : m_libraries.files) {
        if (path != m_sampleLibrary && LibraryWritable(rules::LibraryRow{path, {}}) &&
            QFile::exists(path)) {
            files.push_back(path);
        }
    }
    const int size = int(files.size());
    const int choice = Random(0, size + 3);
    if (choice < size) {
        return files[size_t(choice)];
    }
    if (choice == size + 1) {
        return std::nullopt;
    }
    if (choice == size + 2) {
        return SampleLibraryCopy(QStringLiteral("Locked Library.qlb"), true);
    }
    if (choice == size + 3) {
        return DamagedLibrary();
    }
    if (m_sampleLibrary.isEmpty()) {
        m_sampleLibrary = SampleLibraryCopy(QStringLiteral("General Library.qlb"), false);
    }
    return m_sampleLibrary;
}

void UserSession::LibraryOpened(const std::function<void()>& choose) {
    const std::optional<QString> path = LibraryToOpen();
    Log("  open " + (path ? QFileInfo(*path).fileName().toStdString() : std::string("(Cancel)")));
    m_prompts->ExpectPath(path);
    // A file that does not read is named in a message, and opened no more.
    const bool damaged = path && !m_libraries.files.contains(*path);
    const size_t prompts = m_prompts->Prompts().size();
    if (damaged) {
        m_prompts->ExpectMessageBox(platform::IDOK);
    }
    choose();
    EXPECT_TRUE(m_prompts->AllAnswered()) << "Open Library asks for a file";
    if (damaged && m_prompts->Prompts().size() == prompts + 2) {
        const QString message = m_prompts->Prompts().back().text;
        EXPECT_TRUE(message.contains(*path))
            << "the message names the file: " << message.toStdString();
    }
    if (path && !damaged) {
        m_libraries.Open(*path);
    } else {
        // Cancel, or a file that did not read, shows the active library afresh, nothing
        // selected.
        m_libraries.Activate(m_libraries.active);
    }
}

void UserSession::ChooseInPaneMenu(QWidget* widget, QPoint at, const QString& text, bool expected,
                                   const char* menuName) {
    // The pane's menus run their own loop: the item is chosen with the mouse once the menu
    // shows, or the menu closed with Esc when the item is disabled.
    std::optional<bool> enabled;
    bool handled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || handled) {
            return;
        }
        handled = true;
        poll.stop();
        QAction* item = MenuItem(menu, text);
        if (item == nullptr) {
            menu->close();
            return;
        }
        enabled = item->isEnabled();
        if (*enabled) {
            ChooseWithMouse(menu, item);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    QApplication::processEvents();
    Main()->Router().UpdateAll();
    poll.start(10);
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QApplication::processEvents();
    poll.stop();
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_EQ(enabled, std::optional<bool>(expected))
        << menuName << " has " << text.toStdString() << (expected ? " enabled" : " disabled");
}

void UserSession::Library() {
    BarNeeded(rules::Bar::Library);
    clsCatalogManager* pane = Pane(Main());
    ASSERT_NE(pane, nullptr) << "the library pane";
    clsCatalogWnd* window = pane->GetItemWindow();
    QWidget* items = window->viewport();
    const int rows = int(m_libraries.rows.size());
    // A choice among the weights: the item window's menu most often.
    const auto weighted = [this](std::initializer_list<int> weights) {
        int total = 0;
        for (int weight : weights) {
            total += weight;
        }
        int roll = Random(1, total);
        int choice = 0;
        for (int weight : weights) {
            roll -= weight;
            if (roll <= 0) {
                return choice;
            }
            ++choice;
        }
        return choice - 1;
    };
    enum Way { kTools, kRowClick, kRowMenu, kItemClick, kItemMenu, kRename };
    Way way = Way(weighted({2, 1, 2, 1, 4, 2}));
    // The item window may be too short to press into when many libraries are open; an
    // empty library has no item to click.
    if (way >= kItemClick && items->height() < 8) {
        way = kTools;
    }
    if (way == kItemClick && m_libraries.Active().items.empty()) {
        way = kItemMenu;
    }

    if (way == kTools) {
        enum { kOpen, kClose, kNew };
        const int command = Random(0, 2);
        static const char* const kNames[] = {"Open Library", "Close Library", "New Library"};
        static const char* const kKeys[] = {"o", "b", "n"};
        Log(std::string("  Tools > ") + kNames[command]);
        const auto choose = [&] { Menu(QLatin1Char('t'), QString::fromLatin1(kKeys[command])); };
        if (command == kOpen) {
            LibraryOpened(choose);
        } else {
            choose();
            // Close closes the row last under the pointer, which is none or the active one
            // once a row's menu was left closed: the active library.
            command == kClose ? m_libraries.Close(m_libraries.active) : m_libraries.New();
        }
        BackToView();
        return;
    }

    if (way == kRowClick || way == kRowMenu) {
        const int row = Random(0, rows - 1);
        const QPoint at = pane->GetRowRect(row).center();
        if (way == kRowClick) {
            Log("  click on library row " + std::to_string(row + 1));
            QTest::mouseClick(pane, Qt::LeftButton, {}, at);
            QApplication::processEvents();
            m_libraries.Activate(row);
            BackToView();
            return;
        }
        static const char* const kItems[] = {"&Activate", "&Open Library...", "&New Library",
                                             "Clo&se Library"};
        const int choice = Random(0, 3);
        const QString text = QString::fromLatin1(kItems[choice]);
        const bool expected = choice != 0 || row != m_libraries.active;
        Log("  row " + std::to_string(row + 1) + " menu > " + text.toStdString() +
            (expected ? "" : " (disabled)"));
        const auto choose = [&] {
            ChooseInPaneMenu(pane, at, text, expected, "the library row's menu");
        };
        if (choice == 1) {
            LibraryOpened(choose);
        } else {
            choose();
            if (choice == 0 && expected) {
                m_libraries.Activate(row);
            } else if (choice == 2) {
                m_libraries.New();
            } else if (choice == 3) {
                m_libraries.Close(row);
            }
        }
        BackToView();
        return;
    }

    // In the item window: an item the pointer is on, or a place where none is.
    const rules::LibraryRow& library = m_libraries.Active();
    const auto part = m_libraries.view == rules::LibraryView::NamesOnly ? clsCatalogWnd::kNameBox
                                                                        : clsCatalogWnd::kIconBox;
    std::vector<int> shown;
    for (int i = 0; i < int(library.items.size()); ++i) {
        if (items->rect().contains(window->GetItemRect(i, part))) {
            shown.push_back(i);
        }
    }
    if (way == kRename) {
        // A click on a selected item's name, which the user sees, renames it in one of the
        // session's libraries (an item not yet selected is clicked first); the icons-only view
        // shows no names. Else an item is selected.
        std::vector<int> named;
        for (int i = 0; i < int(library.items.size()); ++i) {
            if (items->rect().contains(window->GetItemRect(i, clsCatalogWnd::kNameBox))) {
                named.push_back(i);
            }
        }
        if (LibraryWritable(library) && m_libraries.view != rules::LibraryView::IconsOnly &&
            !named.empty()) {
            if (std::find(named.begin(), named.end(), m_libraries.selected) == named.end()) {
                ClickLibraryItem(window, Pick(named), clsCatalogWnd::kNameBox);
            }
            RenameLibraryItem(window);
            return;
        }
        way = library.items.empty() ? kItemMenu : kItemClick;
    }
    if (way == kItemClick) {
        // A click on the selected item's name would rename it: the user clicks another one.
        std::erase_if(shown, [&](int i) {
            return i == m_libraries.selected && part == clsCatalogWnd::kNameBox;
        });
        if (shown.empty()) {
            return;
        }
        ClickLibraryItem(window, Pick(shown), part);
        BackToView();
        return;
    }
    QPoint at;
    int pressed = -1;
    if (!shown.empty() && Random(0, 3) != 0) {
        pressed = Pick(shown);
        at = window->GetItemRect(pressed, part).center();
    } else {
        const QRect inside = items->rect().adjusted(3, 3, -3, -3);
        for (const QPoint corner : {inside.bottomRight(), inside.bottomLeft(), inside.topRight()}) {
            at = window->HitTest(corner) < 0 ? corner : at;
        }
        if (window->HitTest(at) >= 0 || at.isNull()) {
            if (shown.empty()) {
                return;
            }
            pressed = Pick(shown);
            at = window->GetItemRect(pressed, part).center();
        }
    }
    // The right press selects the item under the pointer, or nothing.
    m_libraries.selected = pressed;
    static const char* const kItems[] = {"&Copy",
                                         "&Paste",
                                         "&Remove",
                                         "&View Icons and Names",
                                         "View &Icons Only",
                                         "View N&ames Only",
                                         "&Open Library...",
                                         "&New Library",
                                         "Clo&se Library"};
    int choice = weighted({2, 3, 2, 1, 1, 1, 1, 1, 1});
    const bool writable = LibraryWritable(library);
    const bool selectedKnown = pressed >= 0 && library.items[size_t(pressed)].objects.has_value();
    // Copy only what the model knows; change only the session's own libraries.
    if ((choice == 0 && pressed >= 0 && !selectedKnown) ||
        ((choice == 1 || choice == 2) && !writable)) {
        choice = 3 + Random(0, 2);
    }
    const QString text = QString::fromLatin1(kItems[choice]);
    const bool clipboardOffers = !m_clipboard.empty() || m_clipboardPicture.has_value();
    // A read-only library is copied from, never changed.
    const bool expected = choice == 0   ? pressed >= 0
                          : choice == 1 ? clipboardOffers && !library.readOnly
                          : choice == 2 ? pressed >= 0 && !library.readOnly
                                        : true;
    Log("  " + (pressed >= 0 ? "item " + std::to_string(pressed + 1) : std::string("no item")) +
        " menu > " + text.toStdString() + (expected ? "" : " (disabled)"));
    std::optional<QString> named;
    if (choice == 1 && expected && library.path.isEmpty()) {
        // An untitled library is saved at once: the user names its file, or cancels, which
        // takes the paste back.
        if (Random(0, 3) != 0) {
            named = NewPath("library", "qlb");
        }
        Log(named ? "  saved as " + QFileInfo(*named).fileName().toStdString()
                  : std::string("  naming cancelled"));
        m_prompts->ExpectPath(named);
    }
    const auto choose = [&] {
        ChooseInPaneMenu(items, at, text, expected, "the library item window's menu");
    };
    if (choice == 6) {
        LibraryOpened(choose);
        BackToView();
        return;
    }
    choose();
    EXPECT_TRUE(m_prompts->AllAnswered()) << "a paste into an untitled library names its file";
    if (!expected) {
        BackToView();
        return;
    }
    switch (choice) {
    case 0: {
        // The item's objects are on the clipboard, for a paste on the page.
        m_clipboard = *library.items[size_t(pressed)].objects;
        m_clipboardPicture.reset();
        break;
    }
    case 1:
        if (!library.path.isEmpty() || named) {
            rules::LibraryItem item;
            if (m_clipboardPicture) {
                item.name = QStringLiteral("Bitmap");
            } else {
                // Named after the first of the copied objects in page order.
                item.name = QString::fromStdString(m_clipboard.front().Name());
                item.objects = m_clipboard;
            }
            m_libraries.Paste(item, named.value_or(QString()));
        }
        break;
    case 2:
        m_libraries.Remove();
        break;
    case 3:
    case 4:
    case 5:
        m_libraries.view = rules::LibraryView(choice - 3);
        break;
    case 7:
        m_libraries.New();
        break;
    case 8:
        // The row last under the pointer is none, or the active one: it is closed.
        m_libraries.Close(m_libraries.active);
        break;
    default:
        break;
    }
    BackToView();
}

void UserSession::ClickLibraryItem(clsCatalogWnd* window, int item, clsCatalogWnd::ItemPart part) {
    Log("  click on library item " + std::to_string(item + 1));
    QTest::mouseClick(window->viewport(), Qt::LeftButton, {},
                      window->GetItemRect(item, part).center());
    QApplication::processEvents();
    m_libraries.selected = item;
}

void UserSession::RenameLibraryItem(clsCatalogWnd* window) {
    const QRect name = window->GetItemRect(m_libraries.selected, clsCatalogWnd::kNameBox);
    QTest::mouseClick(window->viewport(), Qt::LeftButton, {}, name.center());
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    const bool started = window->IsRenaming() && editor != nullptr && editor != window;
    const bool readOnly = m_libraries.Active().readOnly;
    EXPECT_EQ(started, !readOnly) << "a click on the selected item's name starts its rename"
                                  << (readOnly ? " (the library is read-only)" : "");
    if (!started || readOnly) {
        Log("  click on the name of library item " + std::to_string(m_libraries.selected + 1));
        BackToView();
        return;
    }
    // The words replace the whole name, which the editor starts with selected: a name, one
    // with blanks at its ends, blanks only, nothing, or in the icons' view two lines (Shift
    // and Enter starts a new line there).
    static const char* const kWords[] = {"Sunrise", "  Blue sky  ", "   "};
    const bool lines = m_libraries.view == rules::LibraryView::IconsAndNames;
    const int words = Random(0, lines ? 4 : 3);
    QString typed;
    if (words < 3) {
        typed = QString::fromLatin1(kWords[words]);
        QTest::keyClicks(editor, typed);
    } else if (words == 3) {
        QTest::keyClick(editor, Qt::Key_Delete);
    } else {
        QTest::keyClicks(editor, QStringLiteral("Top"));
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor, QStringLiteral("bottom"));
        typed = QStringLiteral("Top\r\nbottom");
    }
    const bool cancelled = Random(0, 3) == 0;
    QTest::keyClick(editor, cancelled ? Qt::Key_Escape : Qt::Key_Return);
    QApplication::processEvents();
    Log("  rename library item " + std::to_string(m_libraries.selected + 1) + " to \"" +
        QString(typed).replace(QLatin1String("\r\n"), QLatin1String(" / ")).toStdString() + "\"" +
        (cancelled ? " and Esc" : ""));
    EXPECT_FALSE(window->IsRenaming()) << "Enter or Esc ends the rename";
    if (!cancelled) {
        m_libraries.Rename(typed);
    }
    BackToView();
}

void UserSession::CompareLibraries(std::ostream& problems) {
    clsCatalogManager* pane = Pane(Main());
    if (pane == nullptr) {
        problems << "there is no library pane\n";
        return;
    }
    const CatalogList& list = pane->Libraries();
    const int count = int(m_libraries.rows.size());
    bool rowsMatch = list.GetCount() == count && list.GetActiveIndex() == m_libraries.active;
    for (int i = 0; rowsMatch && i < count; ++i) {
        rowsMatch = list.GetLibrary(i)->GetPath() == m_libraries.rows[size_t(i)].path &&
                    pane->GetTitle(i) == m_libraries.Title(i);
    }
    if (!rowsMatch) {
        problems << "the library rows are "
                 << Rows(list.GetCount(), list.GetActiveIndex(),
                         [&](int i) { return pane->GetTitle(i); })
                 << ", the model has "
                 << Rows(count, m_libraries.active, [&](int i) { return m_libraries.Title(i); })
                 << "\n";
    } else {
        const std::vector<QString> shown = NamesOf(*list.GetActiveLibrary());
        const std::vector<QString> model = NamesOf(m_libraries.Active().items);
        if (shown != model) {
            problems << "the active library holds " << Names(shown) << ", the model has "
                     << Names(model) << "\n";
        }
        if (list.GetActiveLibrary()->IsReadOnly() != m_libraries.Active().readOnly) {
            problems << "the active library is " << (m_libraries.Active().readOnly ? "not " : "")
                     << "read-only, the model has it "
                     << (m_libraries.Active().readOnly ? "" : "not ") << "read-only\n";
        }
    }
    const clsCatalogWnd* window = pane->GetItemWindow();
    if (window->GetSelectedIndex() != m_libraries.selected) {
        problems << "library item " << window->GetSelectedIndex() + 1
                 << " is selected, the model has " << m_libraries.selected + 1 << "\n";
    }
    if (window->GetViewMode() != int(m_libraries.view)) {
        problems << "the library items are shown in view " << window->GetViewMode()
                 << ", the model has " << int(m_libraries.view) << "\n";
    }
    const QStringList& open = ProgramEnvironment::Get().Options().OpenLibraries;
    if (open != m_libraries.openList) {
        problems << "the options list the open libraries " << open.join(u", ").toStdString()
                 << ", the model has " << m_libraries.openList.join(u", ").toStdString() << "\n";
    }
    // The files hold what the model says, read afresh.
    for (const auto& [path, items] : m_libraries.files) {
        clsCatalog file;
        if (file.OpenLibraryFile(path) != 0) {
            problems << "the library file " << path.toStdString() << " does not read\n";
            continue;
        }
        const std::vector<QString> held = NamesOf(file);
        if (held != NamesOf(items)) {
            problems << "the library file " << QFileInfo(path).fileName().toStdString() << " holds "
                     << Names(held) << ", the model has " << Names(NamesOf(items)) << "\n";
        }
    }
}
