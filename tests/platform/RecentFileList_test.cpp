/*
 * Checks the recent file list on its own, through the settings store and in the File menu. Added
 * paths go to the front, and an entry's position gives its command ID, counted up from
 * kFirstCommand, and its number in the menu. WriteList and ReadList carry the order through the
 * numbered File entries of one section. For the menu, a command target wraps a list, so that the
 * router can ask it for the texts and send it the chosen command.
 */
#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"
#include "platform/RecentFileList.h"
#include "platform/Settings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <gtest/gtest.h>
#include <memory>

using platform::RecentFileList;

namespace {

const QString kSection = QStringLiteral("Recent File List Test");

// Clears the section before each test as well as after, so entries left by a run that broke off
// can't reach ReadList.
class RecentFileListTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Settings::Store().remove(kSection); }
    void TearDown() override { platform::Settings::Store().remove(kSection); }
};

TEST_F(RecentFileListTest, NewestFirstAtMostItsSizeAndAReopenedPathMovesUp) {
    RecentFileList list(kSection, 8);
    for (int i = 1; i <= 9; ++i) {
        list.Add(QStringLiteral("/a/%1.qlr").arg(i));
    }
    // An empty path is ignored: the count stays 8 and 9 stays in front.
    list.Add(QString());
    ASSERT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list[0], "/a/9.qlr");
    EXPECT_EQ(list[7], "/a/2.qlr"); // the oldest, 1, dropped out
    // 5 stands at index 4, so 9, 8, 7 and 6 each move down one place, while 4, 3 and 2 stay where
    // they are.
    list.Add(QStringLiteral("/a/5.qlr"));
    EXPECT_EQ(list.Paths(), QStringList({"/a/5.qlr", "/a/9.qlr", "/a/8.qlr", "/a/7.qlr", "/a/6.qlr",
                                         "/a/4.qlr", "/a/3.qlr", "/a/2.qlr"}));
    // Letter case tells paths apart.
    list.Add(QStringLiteral("/A/5.qlr"));
    EXPECT_EQ(list[0], "/A/5.qlr");
    EXPECT_EQ(list[1], "/a/5.qlr");

    EXPECT_EQ(list.IndexOfCommand(RecentFileList::kFirstCommand), 0);
    EXPECT_EQ(list.IndexOfCommand(RecentFileList::kFirstCommand + 7), 7);
    list.Remove(7);
    // An index outside the list changes nothing, so the two calls together take away one entry.
    list.Remove(42);
    EXPECT_EQ(list.GetCount(), 7);
    // The ID is answered by the present count, not the capacity: with seven entries, index 7 gives
    // -1.
    EXPECT_EQ(list.IndexOfCommand(RecentFileList::kFirstCommand + 7), -1);
    EXPECT_EQ(list.IndexOfCommand(RecentFileList::kFirstCommand - 1), -1);
}

TEST_F(RecentFileListTest, KeptInItsProfileSectionAcrossRuns) {
    {
        RecentFileList list(kSection, 8);
        list.Add(QStringLiteral("/x/old.qlr"));
        list.Add(QStringLiteral("/x/new.qlr"));
        list.WriteList();
    }
    EXPECT_EQ(platform::Settings::GetProfileString(kSection, QStringLiteral("File1")),
              "/x/new.qlr");
    EXPECT_EQ(platform::Settings::GetProfileString(kSection, QStringLiteral("File2")),
              "/x/old.qlr");
    // A gap or a repeated entry in the stored section is skipped.
    platform::Settings::WriteProfileString(kSection, QStringLiteral("File4"), "/x/more.qlr");
    // File3 is now the gap and File5 repeats File1, so five slots yield three paths.
    platform::Settings::WriteProfileString(kSection, QStringLiteral("File5"), "/x/new.qlr");
    RecentFileList list(kSection, 8);
    list.ReadList();
    EXPECT_EQ(list.Paths(), QStringList({"/x/new.qlr", "/x/old.qlr", "/x/more.qlr"}));
    // Writing a shorter list removes the entries beyond its end.
    list.Remove(0);
    // Two paths remain and take File1 and File2; File5, stored before this write, must go too.
    list.WriteList();
    EXPECT_FALSE(platform::Settings::Value(kSection, QStringLiteral("File3")).has_value());
    EXPECT_FALSE(platform::Settings::Value(kSection, QStringLiteral("File5")).has_value());
}

TEST(RecentFileListMenu, EntriesShowNumberedWithAmpersandsDoubledAndLongPathsShortened) {
    RecentFileList list(kSection, 4);
    // 11 + 80 + 9 = 100 characters, well over the 60 allowed after the three of the "&2 " prefix.
    const QString longPath =
        QStringLiteral("/home/user/") + QString(80, QLatin1Char('d')) + QStringLiteral("/Walk.qlr");
    list.Add(longPath);
    list.Add(QStringLiteral("/x/Tom & Jerry.qlr"));
    // Qt takes a single ampersand in a menu text as the mnemonic mark, so the name's own is
    // doubled to show as one.
    EXPECT_EQ(list.MenuText(0), "&1 /x/Tom && Jerry.qlr");
    const QString shortened = list.MenuText(1);
    EXPECT_TRUE(shortened.startsWith("&2 /home/user/ddd")) << shortened.toStdString();
    EXPECT_TRUE(shortened.contains("...")) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith("d/Walk.qlr")) << shortened.toStdString();
    EXPECT_LE(shortened.size(), 3 + 60);
}

// The File menu's "Recent File" item shows the first entry; the further entries that the
// chain answers for follow it each time the menu opens.
class RecentTarget : public platform::CommandTarget {
public:
    bool OnCommand(unsigned id) override {
        ran.push_back(id);
        return list.IndexOfCommand(id) >= 0;
    }
    // For an empty list the first ID is still answered, which keeps its item in the menu,
    // disabled. A later ID past the end returns false, and that ends the listing.
    bool OnUpdateCommand(platform::CommandUpdate& update) override {
        const int index = list.IndexOfCommand(update.id);
        if (index < 0) {
            update.enabled = false;
            return update.id == RecentFileList::kFirstCommand;
        }
        update.text = list.MenuText(index);
        return true;
    }
    RecentFileList list{kSection, 8};
    std::vector<unsigned> ran;
};

TEST(RecentFileListMenu, TheFileMenuListsEveryEntryAndRoutesTheChosenOne) {
    platform::CommandRouter router;
    RecentTarget target;
    router.SetChain([&target] { return std::vector<platform::CommandTarget*>{&target}; });
    std::unique_ptr<QMenuBar> bar(platform::BuildMenuBar(
        platform::CommandTable::Menu(platform::CommandTable::kMainMenu), router));
    QMenu* file = bar->actions()[0]->menu();
    const auto texts = [file] {
        QStringList out;
        for (QAction* action : file->actions()) {
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return out;
    };
    // An empty list: the item stands there, disabled.
    Q_EMIT file->aboutToShow();
    QAction* first = router.Action(RecentFileList::kFirstCommand);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_EQ(first->text(), "Recent File");

    target.list.Add(QStringLiteral("/b.qlr"));
    target.list.Add(QStringLiteral("/c.qlr"));
    target.list.Add(QStringLiteral("/d.qlr"));
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(texts(), QStringList({"&New...\tCtrl+N", "&Open...\tCtrl+O", "-", "P&rint Setup...",
                                    "-", "&1 /d.qlr", "&2 /c.qlr", "&3 /b.qlr", "-", "E&xit"}));
    // Opening again lists the entries afresh, not twice.
    target.list.Remove(2);
    Q_EMIT file->aboutToShow();
    // The separator at index 7 shows that the third entry is gone.
    EXPECT_EQ(texts().mid(5, 3), QStringList({"&1 /d.qlr", "&2 /c.qlr", "-"}));

    // Index 6 is "&2 /c.qlr", the second entry, hence kFirstCommand + 1.
    file->actions()[6]->trigger();
    first->trigger();
    EXPECT_EQ(target.ran, (std::vector<unsigned>{RecentFileList::kFirstCommand + 1,
                                                 RecentFileList::kFirstCommand}));
}

} // namespace
