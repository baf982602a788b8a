/*
 * Tests how a command travels from an action, key or menu item to the first target in a chain that
 * handles it, and how the state that target reports comes back to the action. Fake targets record
 * what ran, so a test sets up handlers, triggers something and compares the records. The router
 * tests share a fixture with two such targets, whose chain a test may replace at any moment. The
 * CommandTable tests check the static data that the router and the menu builders draw on: menus,
 * entries, toolbar and shortcuts. Failures are observed through scripted message boxes, and the
 * update pass through the router's signal.
 */
#include "platform/ArchiveError.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"
#include "platform/StringTable.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>

using platform::CommandRouter;
using platform::CommandTable;
using platform::CommandTarget;
using platform::CommandUpdate;

namespace {

// A target that handles the commands it was given, answers their updates with a fixed
// state, and records what ran.
class FakeTarget : public CommandTarget {
public:
    // A second call for the same id replaces its state. Tests use this to change what a handler
    // answers between two update passes. The default state is an enabled command without a mark.
    void Handle(unsigned id, CommandUpdate state = {}) { m_handled[id] = state; }

    // Returning false lets the router go on to the next target. The id is recorded before the
    // failure runs, so a command whose handler throws still appears in ran.
    bool OnCommand(unsigned id) override {
        if (!m_handled.contains(id)) {
            return false;
        }
        ran.push_back(id);
        if (failure) {
            failure();
        }
        return true;
    }

    // Copies only the three state fields and leaves the rest of the request as it came. The throw
    // comes after the lookup, so even with throwOnUpdate set, a command this target does not
    // handle is passed on quietly.
    bool OnUpdateCommand(CommandUpdate& update) override {
        const auto it = m_handled.find(update.id);
        if (it == m_handled.end()) {
            return false;
        }
        if (throwOnUpdate) {
            throw std::runtime_error("broken update");
        }
        update.enabled = it->second.enabled;
        update.check = it->second.check;
        update.text = it->second.text;
        return true;
    }

    std::vector<unsigned> ran;
    std::function<void()> failure; // thrown from the command handler
    bool throwOnUpdate = false;

private:
    std::map<unsigned, CommandUpdate> m_handled;
};

// Builds the answer of a handler. Without a text the optional stays empty, which tells the router
// to leave the action's text alone; an empty string would be a text of its own.
CommandUpdate State(bool enabled, int check = CommandUpdate::kUnchecked,
                    std::optional<QString> text = std::nullopt) {
    CommandUpdate state;
    state.enabled = enabled;
    state.check = check;
    state.text = std::move(text);
    return state;
}

class CommandRouterTest : public ::testing::Test {
protected:
    CommandRouterTest() {
        // The lambda reads the chain when the router asks for it, not now, so a test can assign a
        // new chain and have it take effect on the next command. It returns a copy of the vector,
        // but the pointers in it still refer to the fixture's targets.
        router.SetChain([this] { return chain; });
    }

    CommandRouter router;
    FakeTarget first;
    FakeTarget second;
    // The order is the priority: first is asked before second.
    std::vector<CommandTarget*> chain{&first, &second};
};

TEST_F(CommandRouterTest, TriggeredActionGoesToTheFirstTargetThatHandlesIt) {
    first.Handle(cmd::kFileNew);
    second.Handle(cmd::kFileNew);
    second.Handle(cmd::kFileOpen);

    // Both targets handle File New, but only first may run it. File Open is unknown to first,
    // whose false answer sends the command on to second.
    router.Action(cmd::kFileNew)->trigger();
    router.Action(cmd::kFileOpen)->trigger();
    EXPECT_EQ(first.ran, (std::vector<unsigned>{cmd::kFileNew}));
    EXPECT_EQ(second.ran, (std::vector<unsigned>{cmd::kFileOpen}));

    // The chain is asked afresh each time: with the first target gone the second gets it.
    chain = {&second};
    EXPECT_TRUE(router.Route(cmd::kFileNew));
    EXPECT_EQ(second.ran, (std::vector<unsigned>{cmd::kFileOpen, cmd::kFileNew}));
}

TEST_F(CommandRouterTest, CommandNobodyHandlesIsDisabledAndNeverRuns) {
    first.Handle(cmd::kFileNew);
    router.UpdateAll();
    EXPECT_TRUE(router.Action(cmd::kFileNew)->isEnabled());
    EXPECT_FALSE(router.Action(cmd::kFileOpen)->isEnabled());
    // Route returns false when no target took the command, so a caller can tell this from a
    // command that ran.
    EXPECT_FALSE(router.Route(cmd::kFileOpen));

    // A command disabled by its handler is not run, even when its action is stale.
    first.Handle(cmd::kPreview, State(false));
    router.Action(cmd::kPreview)->setEnabled(true);
    // The action was just enabled by hand, so Route can only refuse by asking the handler for the
    // present state. Trusting the action would run the command and leave an entry in first.ran.
    EXPECT_FALSE(router.Route(cmd::kPreview));
    EXPECT_TRUE(first.ran.empty());
    // Update takes the list of actions to refresh, here the one that was forced out of step with
    // its handler.
    router.Update({router.Action(cmd::kPreview)});
    EXPECT_FALSE(router.Action(cmd::kPreview)->isEnabled());
}

TEST_F(CommandRouterTest, UpdatePassAppliesEnabledCheckAndText) {
    struct Case {
        CommandUpdate state;
        bool enabled, checkable, checked;
        QString text;
    };
    const QString original = CommandTable::Text(cmd::kPreview);
    // The cases run in this order on one action, and the order matters: the last one expects the
    // text that the case before it set. A new case with a text must go where the later
    // expectations allow for it.
    const Case cases[] = {
        {State(true), true, false, false, original},
        {State(false), false, false, false, original},
        {State(true, CommandUpdate::kChecked), true, true, true, original},
        // No third state on an action: shown as checked.
        {State(true, CommandUpdate::kIndeterminate), true, true, true, original},
        {State(true, CommandUpdate::kChecked, QStringLiteral("&Play\tF5")), true, true, true,
         QStringLiteral("&Play\tF5")},
        // Without a text of its own the action keeps the last one, and loses its mark.
        {State(true), true, false, false, QStringLiteral("&Play\tF5")},
    };
    for (const Case& c : cases) {
        // Replaces the answer of the previous case, so the pass sees one state at a time.
        first.Handle(cmd::kPreview, c.state);
        router.UpdateAll();
        const QAction* action = router.Action(cmd::kPreview);
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.state.check;
        // An action is checkable only while its state carries a mark. Going back to unchecked must
        // clear both properties, or the item would keep room for a mark or show an old one.
        EXPECT_EQ(action->isCheckable(), c.checkable) << c.state.check;
        EXPECT_EQ(action->isChecked(), c.checked) << c.state.check;
        EXPECT_EQ(action->text(), c.text);
    }
}

TEST_F(CommandRouterTest, FailingHandlerIsReportedAndFailingUpdateDisables) {
    using platform::ArchiveError;
    using platform::FileError;
    // Each function throws a different kind of failure, paired with the text the user should see.
    // An ordinary exception shows its own message, while bad_alloc and the end-of-file error get
    // fixed sentences, so the detail "frame 3" does not appear. The thrown int is no
    // std::exception and gets the general text.
    const std::pair<std::function<void()>, QString> failures[] = {
        {[] { throw std::runtime_error("The disk is full."); }, "The disk is full."},
        {[] { throw std::bad_alloc(); }, "Out of memory."},
        {[] { throw FileError("/tmp/a.qlr", "Permission denied"); },
         "The file /tmp/a.qlr could not be accessed: Permission denied"},
        {[] { throw ArchiveError(ArchiveError::Kind::endOfFile, "frame 3"); },
         "The file ends before all that it holds could be read: it was cut short or it is "
         "damaged."},
        {[] { throw 42; }, "The command could not be completed."},
    };
    testsupport::ScriptedPrompts prompts;
    first.Handle(cmd::kFileNew);
    second.Handle(cmd::kFileNew);
    for (const auto& [failure, message] : failures) {
        // The answer has to be queued before the trigger, because the message box opens and is
        // answered while trigger() is still running.
        prompts.ExpectMessageBox(platform::IDOK);
        first.failure = failure;
        router.Action(cmd::kFileNew)->trigger();
        // Calling back() on an empty container is undefined, so a missing prompt must end the test
        // here.
        ASSERT_FALSE(prompts.Prompts().empty());
        EXPECT_EQ(prompts.Prompts().back().text, message);
        EXPECT_TRUE(prompts.Prompts().back().flags & platform::MB_ICONERROR);
    }
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_TRUE(second.ran.empty()); // a failure ends the routing

    // An update that throws disables the command without a message: passes run again and again,
    // and a box from each would block the user. Since second also handles File New and would
    // enable it, the disabled action shows that the throw ends the search too.
    first.throwOnUpdate = true;
    router.UpdateAll();
    EXPECT_FALSE(router.Action(cmd::kFileNew)->isEnabled());
    // Still one prompt for each failure above, so the failing update added none.
    EXPECT_EQ(prompts.Prompts().size(), std::size(failures));
}

TEST_F(CommandRouterTest, MenusShareOneActionPerCommandAndUpdateBeforeShowing) {
    std::unique_ptr<QMenuBar> main(
        platform::BuildMenuBar(CommandTable::Menu(CommandTable::kMainMenu), router));
    std::unique_ptr<QMenuBar> animation(
        platform::BuildMenuBar(CommandTable::Menu(CommandTable::kAnimationMenu), router));

    // Both bars are built by now, yet there is one action for each command id: a command found in
    // both menus did not get a second one.
    EXPECT_EQ(router.Actions().size(), qsizetype(CommandTable::CommandIds().size()));
    QMenu* mainFile = main->actions()[0]->menu();
    QMenu* animationFile = animation->actions()[0]->menu();
    // These compare pointers, not texts. Because the two menus hold the same QAction, one change
    // of state shows in both.
    EXPECT_EQ(mainFile->actions()[0], router.Action(cmd::kFileNew));
    EXPECT_EQ(animationFile->actions()[0], router.Action(cmd::kFileNew));

    // Opening a menu runs the update pass over its items.
    first.Handle(cmd::kFileNew);
    // Emitting the signal by hand runs the code that a real opening would, without putting a menu
    // on the screen. File New has a handler by now and File Open has none, so the pass must tell
    // them apart.
    Q_EMIT mainFile->aboutToShow();
    EXPECT_TRUE(router.Action(cmd::kFileNew)->isEnabled());
    EXPECT_FALSE(router.Action(cmd::kFileOpen)->isEnabled());

    // A shared action shows the text of the menu being opened.
    QMenu* mainTools = main->actions()[2]->menu();
    QMenu* animationTools = animation->actions()[6]->menu();
    // The two menus word the same command differently. As there is one action, its text has to be
    // set again at each opening, and the menu opened last wins; the second opening checks that the
    // change also works the other way.
    Q_EMIT animationTools->aboutToShow();
    EXPECT_EQ(router.Action(cmd::kOpenLibrary)->text(), QStringLiteral("&Open Library..."));
    Q_EMIT mainTools->aboutToShow();
    EXPECT_EQ(router.Action(cmd::kOpenLibrary)->text(), QStringLiteral("&Open Library"));
}

TEST_F(CommandRouterTest, AnimationMenuHoldsNestedMenus) {
    std::unique_ptr<QMenuBar> bar(
        platform::BuildMenuBar(CommandTable::Menu(CommandTable::kAnimationMenu), router));
    QStringList titles;
    for (QAction* popup : bar->actions()) {
        titles << popup->text();
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&View", "F&rame", "&Object", "&Go", "&Tools",
                                   "&Help"}));

    const QList<QAction*> object = bar->actions()[4]->menu()->actions();
    // Guards the indexes 5 and 13 used below; a shorter menu would make them run past the end of
    // the list.
    ASSERT_EQ(object.size(), 14);
    // A submenu appears among its parent's items as an action that carries the title; its own
    // items are reached through menu().
    EXPECT_EQ(object[5]->text(), QStringLiteral("&Order"));
    QStringList order;
    for (QAction* item : object[5]->menu()->actions()) {
        order << item->text();
    }
    EXPECT_EQ(order, QStringList({"Bring Forward\tCtrl + Num +", "Send Backward\tCtrl + Num -",
                                  "Bring to Front", "Send to Back"}));
    EXPECT_EQ(object[13], router.Action(cmd::kProperties));
}

namespace {

// A menu's items as the user reads them: the item text, "-" for a separator, and a submenu's
// title followed by its items in brackets.
QStringList Texts(const std::vector<platform::MenuItem>& items) {
    QStringList texts;
    for (const platform::MenuItem& item : items) {
        switch (item.kind) {
        case platform::MenuItem::Kind::Separator:
            texts << QStringLiteral("-");
            break;
        case platform::MenuItem::Kind::Command:
            texts << item.text;
            break;
        case platform::MenuItem::Kind::Submenu:
            // The recursive call returns a flat list, which is appended between the brackets. A
            // File menu holding New and Exit thus becomes "&File", "[", "&New", "&Exit", "]", and
            // deeper menus nest their brackets in the same way.
            texts << item.text << QStringLiteral("[") << Texts(item.items) << QStringLiteral("]");
            break;
        }
    }
    return texts;
}

} // namespace

TEST(CommandTable, TheBarWithoutAnAnimationLeavesOutWhatNeedsOne) {
    const QStringList expected = {
        "&File",
        "[",
        "&New...\tCtrl+N",
        "&Open...\tCtrl+O",
        "-",
        "P&rint Setup...",
        "-",
        "Recent File",
        "-",
        "E&xit",
        "]",
        "&View",
        "[",
        "&Frame List\tShift+F1",
        "Li&brary\tShift+F3",
        "Stat&us Bar",
        "-",
        "&Standard Toolbar\tShift+F4",
        "-",
        "Object Proper&ties\tAlt+Enter",
        "]",
        "&Tools",
        "[",
        "&Open Library",
        "Close Li&brary",
        "&New Library",
        "]",
        "&Help",
        "[",
        "&5 Easy Steps to Create...",
        "&Help File...\tF1",
        "&Index...",
        "-",
        "Orlend-soft on the &Web",
        "-",
        "&About Quillaret...",
        "]",
    };
    EXPECT_EQ(Texts(CommandTable::Menu(CommandTable::kMainMenu)), expected);
    // The animation's bar keeps its own items between the separators the two share.
    const QStringList animation = Texts(CommandTable::Menu(CommandTable::kAnimationMenu));
    // Cuts the flat list after the first closing bracket, here at index 20, which leaves 21 texts.
    // This works because the File menu holds no submenu: the bracket of a nested menu would come
    // first and end the cut too early.
    const QStringList file = animation.mid(0, animation.indexOf(QStringLiteral("]")) + 1);
    EXPECT_EQ(file, QStringList({"&File",
                                 "[",
                                 "&New...\tCtrl+N",
                                 "&Open...\tCtrl+O",
                                 "&Close",
                                 "-",
                                 "&Save\tCtrl+S",
                                 "Save as Quillaret file...",
                                 "-",
                                 "Save as &GIF File...",
                                 "Export to &HTML File...",
                                 "-",
                                 "&Animation Properties...",
                                 "-",
                                 "&Print...\tCtrl+P",
                                 "Print Pre&view",
                                 "-",
                                 "Recent File",
                                 "-",
                                 "E&xit",
                                 "]"}));
}

TEST(CommandTable, NoMenuHasAnEmptySubmenuOrAStraySeparator) {
    // A std::function rather than auto, because the lambda calls itself for submenus and needs a
    // name with a known type. It captures that name by reference, as the object is not yet
    // constructed when the capture is made.
    const std::function<void(const std::vector<platform::MenuItem>&, unsigned)> check =
        [&check](const std::vector<platform::MenuItem>& items, unsigned resource) {
            using Kind = platform::MenuItem::Kind;
            // A failed ASSERT returns from this call of the lambda only. It keeps front() and
            // back() off an empty list, while the loop over the resources goes on to the next
            // menu.
            ASSERT_FALSE(items.empty()) << resource;
            EXPECT_NE(items.front().kind, Kind::Separator) << resource;
            EXPECT_NE(items.back().kind, Kind::Separator) << resource;
            for (size_t i = 0; i < items.size(); ++i) {
                // The test for i > 0 comes first because i is unsigned: at 0, i - 1 would wrap
                // round to a huge index.
                if (i > 0 && items[i].kind == Kind::Separator) {
                    EXPECT_NE(items[i - 1].kind, Kind::Separator) << resource;
                }
                if (items[i].kind == Kind::Submenu) {
                    check(items[i].items, resource);
                }
            }
        };
    for (unsigned resource :
         {CommandTable::kMainMenu, CommandTable::kAnimationMenu, CommandTable::kFrameContextMenu,
          CommandTable::kObjectContextMenu, CommandTable::kFrameListMenu,
          CommandTable::kLibraryItemMenu, CommandTable::kLibraryRowMenu}) {
        check(CommandTable::Menu(resource), resource);
    }
}

TEST(CommandTable, EachCommandHasOneEntry) {
    std::set<unsigned> seen;
    for (const platform::CommandEntry& entry : CommandTable::Entries()) {
        // insert() reports false in second when the id is already in the set, so a duplicate is
        // named at its second entry.
        EXPECT_TRUE(seen.insert(entry.id).second) << entry.id;
    }
    // The other direction: each id that the table lists must lead to an entry.
    for (unsigned id : CommandTable::CommandIds()) {
        EXPECT_NE(CommandTable::Find(id), nullptr) << id;
    }
}

TEST(CommandTable, EveryCommandHasTextPromptAndToolTip) {
    CommandRouter router;
    for (unsigned id : CommandTable::CommandIds()) {
        const QAction* action = router.Action(id);
        // An ASSERT, since the lines below use the pointer.
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(platform::StringTable::Find(id)) << id;
        EXPECT_FALSE(action->text().isEmpty()) << id;
        EXPECT_FALSE(action->statusTip().isEmpty()) << id;
        EXPECT_FALSE(action->toolTip().isEmpty()) << id;
        EXPECT_FALSE(action->toolTip().contains(u'\n')) << id;
    }
    // The status tip and the tool tip are different texts of one command: a long sentence and a
    // short name.
    EXPECT_EQ(router.Action(cmd::kFileNew)->statusTip(), QStringLiteral("Create a new animation"));
    EXPECT_EQ(router.Action(cmd::kFileNew)->toolTip(), QStringLiteral("New"));
    // Its entry has no tool tip part: the item text stands in.
    EXPECT_EQ(router.Action(cmd::kBringToFront)->toolTip(), QStringLiteral("Bring to Front"));
}

TEST(CommandTable, ToolbarButtonsAreCommandsInGroups) {
    const std::vector<unsigned>& buttons = CommandTable::StandardToolbar();
    // The 33 places include the 6 separators, which leaves 27 buttons. Separators share the vector
    // with the command ids, so an index such as 27 below counts them as well. The size is asserted
    // first to keep that index in range.
    ASSERT_EQ(buttons.size(), 33u);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), CommandTable::kSeparator), 6);
    EXPECT_EQ(buttons.front(), cmd::kFileNew);
    EXPECT_EQ(buttons[27], cmd::kStop); // Stop, the only command of no menu
    EXPECT_EQ(CommandTable::Text(cmd::kStop), QStringLiteral("&Stop\tEsc"));
}

TEST(CommandTable, AcceleratorsBecomeShortcuts) {
    const std::pair<unsigned, QKeySequence> table[] = {
        {cmd::kFileNew, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {cmd::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {cmd::kFileSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {cmd::kFilePrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {cmd::kEditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {cmd::kEditRedo, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {cmd::kEditCut, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {cmd::kEditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {cmd::kEditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {cmd::kEditSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {cmd::kEditDelete, QKeySequence(Qt::Key_Delete)},
        {cmd::kAddNewFrame, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {cmd::kBringForward, QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
        {cmd::kSendBackward,
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        {cmd::kProperties, QKeySequence(Qt::ALT | Qt::Key_Return)},
        {cmd::kStop, QKeySequence(Qt::Key_Escape)},
        {cmd::kHelpFile, QKeySequence(Qt::Key_F1)},
        {cmd::kFrameList, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {cmd::kToolbox, QKeySequence(Qt::SHIFT | Qt::Key_F2)},
        {cmd::kViewLibrary, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {cmd::kStandardBar, QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {cmd::kBackground, QKeySequence(Qt::Key_F4)},
        {cmd::kPreview, QKeySequence(Qt::Key_F5)},
        {cmd::kFirstFrame, QKeySequence(Qt::Key_F7)},
        {cmd::kPreviousFrame, QKeySequence(Qt::Key_F8)},
        {cmd::kNextFrame, QKeySequence(Qt::Key_F9)},
        {cmd::kLastFrame, QKeySequence(Qt::Key_F10)},
    };
    CommandRouter router;
    qsizetype total = 0;
    for (const auto& [id, key] : table) {
        // Compares the whole list, so an additional shortcut on one of these commands fails as
        // well as a wrong one.
        EXPECT_EQ(router.Action(id)->shortcuts(), QList<QKeySequence>{key}) << id;
    }
    // Adds up the shortcuts of all the router's actions. Each row of the table stands for exactly
    // one, so the total equals the number of rows only if no command outside the table has a
    // shortcut. A new accelerator therefore needs a row above.
    for (const QAction* action : router.Actions()) {
        total += action->shortcuts().size();
        // An item that shows a key label has that key.
        if (action->text().contains(u'\t')) {
            EXPECT_FALSE(action->shortcuts().isEmpty()) << action->text().toStdString();
        }
    }
    EXPECT_EQ(total, qsizetype(std::size(table)));
}

TEST_F(CommandRouterTest, ThePassFollowsWhatHappensAndNeverRunsWhileNothingDoes) {
    first.Handle(cmd::kEditCopy, State(true));
    QWidget window;
    window.show();
    int passes = 0;
    QObject::connect(&router, &CommandRouter::Updated, [&passes] { ++passes; });
    // Showing the window causes events of its own, which ask for passes. This wait lets them run
    // out before the counter is set back to 0; otherwise they would be counted in the quiet period
    // below.
    QTest::qWait(3 * CommandRouter::kUpdateIntervalMs);
    passes = 0;
    // Nothing happens: no pass, and the state a handler would now give is not asked for.
    first.Handle(cmd::kEditCopy, State(false));
    QTest::qWait(4 * CommandRouter::kUpdateIntervalMs);
    EXPECT_EQ(passes, 0);
    // The handler has answered "disabled" since the line before the wait, so an action that is
    // still enabled proves that it was not asked.
    EXPECT_TRUE(router.Action(cmd::kEditCopy)->isEnabled());

    // A key, a click and a program timer each ask for one pass, a while later.
    const std::vector<std::pair<const char*, std::function<void()>>> happenings = {
        {"key", [&window] { QTest::keyClick(&window, Qt::Key_A); }},
        {"click", [&window] { QTest::mouseClick(&window, Qt::LeftButton); }},
        {"timer", [] { QTimer::singleShot(1, [] {}); }},
    };
    for (const auto& [what, happen] : happenings) {
        passes = 0;
        happen();
        QTest::qWait(2 * CommandRouter::kUpdateIntervalMs);
        // Exactly one: a key click is a press and a release, and both must be merged into a single
        // pass. It also shows that a pass does not set off the next one, for which the two
        // intervals would leave time.
        EXPECT_EQ(passes, 1) << what;
    }
    // The passes asked for in the loop have at last fetched the state that was changed during the
    // quiet period.
    EXPECT_FALSE(router.Action(cmd::kEditCopy)->isEnabled());
}

TEST_F(CommandRouterTest, KeysReachTheChainInTheActiveWindow) {
    QWidget window;
    // Qt looks for shortcuts among the actions attached to widgets, so without this line the keys
    // would reach no command.
    window.addActions(router.Actions());
    window.show();
    QApplication::setActiveWindow(&window);
    // Activation goes through the window system and may take a while. Keys sent earlier would not
    // match a window shortcut, so the test stops if the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const std::pair<unsigned, QKeyCombination> keys[] = {
        {cmd::kFileNew, Qt::CTRL | Qt::Key_N},
        {cmd::kBringForward, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus},
        {cmd::kFrameList, Qt::SHIFT | Qt::Key_F1},
        {cmd::kStop, QKeyCombination(Qt::Key_Escape)},
    };
    for (const auto& [id, key] : keys) {
        first.Handle(id);
    }
    // Must follow the Handle calls: the pass enables the commands that now have a handler and
    // disables the rest, and a disabled action ignores its key.
    router.UpdateAll();
    for (const auto& [id, key] : keys) {
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());
    }
    // The main keyboard's plus is another key.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    // Four entries in the order of the keys: the last key press, without the keypad modifier,
    // added none.
    EXPECT_EQ(first.ran, (std::vector<unsigned>{cmd::kFileNew, cmd::kBringForward, cmd::kFrameList,
                                                cmd::kStop}));
}

TEST_F(CommandRouterTest, ARequestCarriesItsOwnFieldsThereAndBack) {
    // A handler that answers a question put in the request's index.
    class Answering : public CommandTarget {
    public:
        bool OnCommand(unsigned) override { return false; }
        bool OnUpdateCommand(CommandUpdate& update) override {
            // Answers only if the request's own fields arrive: an index of -3 gives 1, while one
            // lost on the way and reset to 0 would give 0.
            if (update.id != cmd::kFileNew || update.maxIndex != 0) {
                return false;
            }
            update.index = update.index == -3 ? 1 : 0;
            return true;
        }
    } answering;
    CommandUpdate request;
    request.id = cmd::kFileNew;
    request.index = -3;
    EXPECT_FALSE(router.Query(request).enabled); // nobody answers: disabled, index kept
    EXPECT_EQ(router.Query(request).index, -3);
    chain = {&first, &answering};
    // first does not handle File New, so its false answer passes the request on to answering with
    // the index untouched.
    EXPECT_EQ(router.Query(request).index, 1);
    // The handler set only the index; a command that someone answers counts as enabled unless the
    // handler says otherwise.
    EXPECT_TRUE(router.Query(request).enabled);
}

TEST_F(CommandRouterTest, APopupMenuTakesItsStatesFromItsTargetAndRunsOnIt) {
    const platform::MenuResource& resource = CommandTable::Menu(CommandTable::kLibraryRowMenu);
    // Makes sure that resource[0] exists.
    ASSERT_EQ(resource.size(), 1u);
    second.Handle(cmd::kActivateLibrary, State(false));
    second.Handle(cmd::kNewLibrary, State(true, CommandUpdate::kChecked));
    QWidget owner;
    // The menu is given its target directly instead of the router. It is declared after owner and
    // so destroyed first, while that widget still exists.
    std::unique_ptr<QMenu> menu(platform::BuildPopupMenu(resource[0], second, &owner));
    Q_EMIT menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions()) {
        // Joins text, state and mark in one string for each item. The separator has an empty text
        // and is enabled, so it reads as " on" in the expected list.
        items << QStringLiteral("%1 %2%3")
                     .arg(action->text())
                     .arg(action->isEnabled() ? "on" : "off")
                     .arg(action->isChecked() ? " checked" : "");
    }
    // Close Library has no handler in the target: disabled.
    EXPECT_EQ(items, QStringList({"&Activate off", " on", "&Open Library... off",
                                  "&New Library on checked", "Clo&se Library off"}));
    // Index 3 is New Library, as the separator takes index 1. Only this command may be recorded:
    // opening the menu asked for states but ran nothing.
    menu->actions()[3]->trigger();
    EXPECT_EQ(second.ran, (std::vector<unsigned>{cmd::kNewLibrary}));
    EXPECT_TRUE(first.ran.empty()); // the router's chain is not asked
}

} // namespace
