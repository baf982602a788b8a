#include "platform/ArchiveError.h"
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
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <stdexcept>

using platform::CommandRouter;
using platform::CommandTable;
using platform::CommandTarget;
using platform::CommandUpdate;

namespace {

constexpr unsigned kNew = 57600;
constexpr unsigned kOpen = 57601;
constexpr unsigned kPreview = 32879;

// A target that handles the commands it was given, answers their updates with a fixed
// state, and records what ran.
class FakeTarget : public CommandTarget {
public:
    void Handle(unsigned id, CommandUpdate state = {}) { m_handled[id] = state; }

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
        router.SetChain([this] { return chain; });
    }

    CommandRouter router;
    FakeTarget first;
    FakeTarget second;
    std::vector<CommandTarget*> chain{&first, &second};
};

TEST_F(CommandRouterTest, TriggeredActionGoesToTheFirstTargetThatHandlesIt) {
    first.Handle(kNew);
    second.Handle(kNew);
    second.Handle(kOpen);

    router.Action(kNew)->trigger();
    router.Action(kOpen)->trigger();
    EXPECT_EQ(first.ran, (std::vector<unsigned>{kNew}));
    EXPECT_EQ(second.ran, (std::vector<unsigned>{kOpen}));

    // The chain is asked afresh each time: with the first target gone the second gets it.
    chain = {&second};
    EXPECT_TRUE(router.Route(kNew));
    EXPECT_EQ(second.ran, (std::vector<unsigned>{kOpen, kNew}));
}

TEST_F(CommandRouterTest, CommandNobodyHandlesIsDisabledAndNeverRuns) {
    first.Handle(kNew);
    router.UpdateAll();
    EXPECT_TRUE(router.Action(kNew)->isEnabled());
    EXPECT_FALSE(router.Action(kOpen)->isEnabled());
    EXPECT_FALSE(router.Route(kOpen));

    // A command disabled by its handler is not run, even when its action is stale.
    first.Handle(kPreview, State(false));
    router.Action(kPreview)->setEnabled(true);
    EXPECT_FALSE(router.Route(kPreview));
    EXPECT_TRUE(first.ran.empty());
    router.Update({router.Action(kPreview)});
    EXPECT_FALSE(router.Action(kPreview)->isEnabled());
}

TEST_F(CommandRouterTest, UpdatePassAppliesEnabledCheckAndText) {
    struct Case {
        CommandUpdate state;
        bool enabled, checkable, checked;
        QString text;
    };
    const QString original = CommandTable::Text(kPreview);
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
        first.Handle(kPreview, c.state);
        router.UpdateAll();
        const QAction* action = router.Action(kPreview);
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.state.check;
        EXPECT_EQ(action->isCheckable(), c.checkable) << c.state.check;
        EXPECT_EQ(action->isChecked(), c.checked) << c.state.check;
        EXPECT_EQ(action->text(), c.text);
    }
}

TEST_F(CommandRouterTest, FailingHandlerIsReportedAndFailingUpdateDisables) {
    using platform::ArchiveError;
    using platform::FileError;
    const std::pair<std::function<void()>, QString> failures[] = {
        {[] { throw std::runtime_error("The disk is full."); }, "The disk is full."},
        {[] { throw std::bad_alloc(); }, "Out of memory."},
        {[] { throw FileError("/tmp/a.qlr", "Permission denied"); },
         "The file /tmp/a.qlr could not be accessed: Permission denied"},
        {[] { throw ArchiveError(ArchiveError::Kind::endOfFile, "frame 3"); },
         "Unexpected end of file."},
        {[] { throw 42; }, "The command could not be completed."},
    };
    testsupport::ScriptedPrompts prompts;
    first.Handle(kNew);
    second.Handle(kNew);
    for (const auto& [failure, message] : failures) {
        prompts.ExpectMessageBox(platform::IDOK);
        first.failure = failure;
        router.Action(kNew)->trigger();
        ASSERT_FALSE(prompts.Prompts().empty());
        EXPECT_EQ(prompts.Prompts().back().text, message);
        EXPECT_TRUE(prompts.Prompts().back().flags & platform::MB_ICONERROR);
    }
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_TRUE(second.ran.empty()); // a failure ends the routing

    first.throwOnUpdate = true;
    router.UpdateAll();
    EXPECT_FALSE(router.Action(kNew)->isEnabled());
    EXPECT_EQ(prompts.Prompts().size(), std::size(failures));
}

TEST_F(CommandRouterTest, MenusShareOneActionPerCommandAndUpdateBeforeShowing) {
    std::unique_ptr<QMenuBar> main(
        platform::BuildMenuBar(CommandTable::Menu(CommandTable::kMainMenu), router));
    std::unique_ptr<QMenuBar> animation(
        platform::BuildMenuBar(CommandTable::Menu(CommandTable::kAnimationMenu), router));

    EXPECT_EQ(router.Actions().size(), qsizetype(CommandTable::CommandIds().size()));
    QMenu* mainFile = main->actions()[0]->menu();
    QMenu* animationFile = animation->actions()[0]->menu();
    EXPECT_EQ(mainFile->actions()[0], router.Action(kNew));
    EXPECT_EQ(animationFile->actions()[0], router.Action(kNew));

    // Opening a menu runs the update pass over its items.
    first.Handle(kNew);
    Q_EMIT mainFile->aboutToShow();
    EXPECT_TRUE(router.Action(kNew)->isEnabled());
    EXPECT_FALSE(router.Action(kOpen)->isEnabled());

    // A shared action shows the text of the menu being opened.
    constexpr unsigned kOpenLibrary = 60680;
    QMenu* mainTools = main->actions()[2]->menu();
    QMenu* animationTools = animation->actions()[6]->menu();
    Q_EMIT animationTools->aboutToShow();
    EXPECT_EQ(router.Action(kOpenLibrary)->text(), QStringLiteral("&Open Library..."));
    Q_EMIT mainTools->aboutToShow();
    EXPECT_EQ(router.Action(kOpenLibrary)->text(), QStringLiteral("&Open Library"));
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
    ASSERT_EQ(object.size(), 14);
    EXPECT_EQ(object[5]->text(), QStringLiteral("&Order"));
    QStringList order;
    for (QAction* item : object[5]->menu()->actions()) {
        order << item->text();
    }
    EXPECT_EQ(order, QStringList({"Bring Forward\tCtrl + Num +", "Send Backward\tCtrl + Num -",
                                  "Bring to Front", "Send to Back"}));
    EXPECT_EQ(object[13], router.Action(60416));
}

TEST(CommandTable, EveryCommandHasTextPromptAndToolTip) {
    CommandRouter router;
    for (unsigned id : CommandTable::CommandIds()) {
        const QAction* action = router.Action(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_TRUE(platform::StringTable::Find(id)) << id;
        EXPECT_FALSE(action->text().isEmpty()) << id;
        EXPECT_FALSE(action->statusTip().isEmpty()) << id;
        EXPECT_FALSE(action->toolTip().isEmpty()) << id;
        EXPECT_FALSE(action->toolTip().contains(u'\n')) << id;
    }
    EXPECT_EQ(router.Action(kNew)->statusTip(), QStringLiteral("Create a new animation"));
    EXPECT_EQ(router.Action(kNew)->toolTip(), QStringLiteral("New"));
    // Its entry has no tool tip part: the item text stands in.
    EXPECT_EQ(router.Action(60439)->toolTip(), QStringLiteral("Bring to Front"));
}

TEST(CommandTable, ToolbarButtonsAreCommandsInGroups) {
    const std::vector<unsigned>& buttons = CommandTable::StandardToolbar();
    ASSERT_EQ(buttons.size(), 33u);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), CommandTable::kSeparator), 6);
    EXPECT_EQ(buttons.front(), kNew);
    EXPECT_EQ(buttons[27], 32922u); // Stop, the only command of no menu
    EXPECT_EQ(CommandTable::Text(32922), QStringLiteral("&Stop\tEsc"));
}

TEST(CommandTable, AcceleratorsBecomeShortcuts) {
    const std::pair<unsigned, QKeySequence> table[] = {
        {57600, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {57601, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {57603, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {57607, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {57643, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {57644, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {57635, QKeySequence(Qt::CTRL | Qt::Key_X)},
        {57634, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {57637, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {57642, QKeySequence(Qt::CTRL | Qt::Key_A)},
        {57632, QKeySequence(Qt::Key_Delete)},
        {32993, QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {60601, QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
        {60602, QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        {60416, QKeySequence(Qt::ALT | Qt::Key_Return)},
        {32922, QKeySequence(Qt::Key_Escape)},
        {32915, QKeySequence(Qt::Key_F1)},
        {33026, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {60431, QKeySequence(Qt::SHIFT | Qt::Key_F2)},
        {60686, QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {59392, QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {33052, QKeySequence(Qt::Key_F4)},
        {32879, QKeySequence(Qt::Key_F5)},
        {32884, QKeySequence(Qt::Key_F7)},
        {32885, QKeySequence(Qt::Key_F8)},
        {32886, QKeySequence(Qt::Key_F9)},
        {32887, QKeySequence(Qt::Key_F10)},
    };
    CommandRouter router;
    qsizetype total = 0;
    for (const auto& [id, key] : table) {
        EXPECT_EQ(router.Action(id)->shortcuts(), QList<QKeySequence>{key}) << id;
    }
    for (const QAction* action : router.Actions()) {
        total += action->shortcuts().size();
        // An item that shows a key label has that key.
        if (action->text().contains(u'\t')) {
            EXPECT_FALSE(action->shortcuts().isEmpty()) << action->text().toStdString();
        }
    }
    EXPECT_EQ(total, qsizetype(std::size(table)));
}

TEST_F(CommandRouterTest, KeysReachTheChainInTheActiveWindow) {
    QWidget window;
    window.addActions(router.Actions());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const std::pair<unsigned, QKeyCombination> keys[] = {
        {kNew, Qt::CTRL | Qt::Key_N},
        {60601, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus},
        {33026, Qt::SHIFT | Qt::Key_F1},
        {32922, QKeyCombination(Qt::Key_Escape)},
    };
    for (const auto& [id, key] : keys) {
        first.Handle(id);
    }
    router.UpdateAll();
    for (const auto& [id, key] : keys) {
        QTest::keyClick(&window, key.key(), key.keyboardModifiers());
    }
    // The main keyboard's plus is another key.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(first.ran, (std::vector<unsigned>{kNew, 60601, 33026, 32922}));
}

TEST_F(CommandRouterTest, ARequestCarriesItsOwnFieldsThereAndBack) {
    // A handler that answers a question put in the request's index.
    class Answering : public CommandTarget {
    public:
        bool OnCommand(unsigned) override { return false; }
        bool OnUpdateCommand(CommandUpdate& update) override {
            if (update.id != kNew || update.maxIndex != 0) {
                return false;
            }
            update.index = update.index == -3 ? 1 : 0;
            return true;
        }
    } answering;
    CommandUpdate request;
    request.id = kNew;
    request.index = -3;
    EXPECT_FALSE(router.Query(request).enabled); // nobody answers: disabled, index kept
    EXPECT_EQ(router.Query(request).index, -3);
    chain = {&first, &answering};
    EXPECT_EQ(router.Query(request).index, 1);
    EXPECT_TRUE(router.Query(request).enabled);
}

TEST_F(CommandRouterTest, APopupMenuTakesItsStatesFromItsTargetAndRunsOnIt) {
    constexpr unsigned kActivate = 60683;
    constexpr unsigned kNewLibrary = 60679;
    const platform::MenuResource& resource = CommandTable::Menu(CommandTable::kLibraryRowMenu);
    ASSERT_EQ(resource.size(), 1u);
    second.Handle(kActivate, State(false));
    second.Handle(kNewLibrary, State(true, CommandUpdate::kChecked));
    QWidget owner;
    std::unique_ptr<QMenu> menu(platform::BuildPopupMenu(resource[0], second, &owner));
    Q_EMIT menu->aboutToShow();
    QStringList items;
    for (QAction* action : menu->actions()) {
        items << QStringLiteral("%1 %2%3")
                     .arg(action->text())
                     .arg(action->isEnabled() ? "on" : "off")
                     .arg(action->isChecked() ? " checked" : "");
    }
    // Close Library has no handler in the target: disabled.
    EXPECT_EQ(items, QStringList({"&Activate off", " on", "&Open Library... off",
                                  "&New Library on checked", "Clo&se Library off"}));
    menu->actions()[3]->trigger();
    EXPECT_EQ(second.ran, (std::vector<unsigned>{kNewLibrary}));
    EXPECT_TRUE(first.ran.empty()); // the router's chain is not asked
}

} // namespace
