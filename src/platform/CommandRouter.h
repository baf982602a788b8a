#pragma once
// Command routing: one QAction per command id, a chain of command targets that handle the
// commands, and the update pass that asks the same chain whether each command is enabled,
// marked, or shown with another text.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QEvent;
class QMimeData;
class QTimer;

namespace platform {

// What an update handler says about one command. A handler that answers without changing
// anything leaves its command enabled and unmarked.
struct CommandUpdate {
    enum Check : int {
        kUnchecked = 0,
        kChecked = 1,
        // Shown as checked: an action has no third state. The mark tells that the setting
        // is on for part of what the command acts on.
        kIndeterminate = 2,
    };

    unsigned id = 0;
    bool enabled = true;
    int check = kUnchecked;
    std::optional<QString> text; // a new item text, "&Name\tKey" like the table's
    // A request may carry a question of its own to the handler that answers it: a position
    // and its largest value, and data it hands over (not owned).
    int index = 0;
    int maxIndex = 0;
    const QMimeData* dataSource = nullptr;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs the command; true when this target handles it.
    virtual bool OnCommand(unsigned id) = 0;
    // Fills in the state of the command; true when this target handles it. A target that
    // handles a command answers its update too, or the command is disabled.
    virtual bool OnUpdateCommand(CommandUpdate& update) = 0;
};

class CommandRouter : public QObject {
    Q_OBJECT

public:
    // The targets a command is offered to, in order; asked afresh for every command and
    // update, so the chain can follow the active window.
    using Chain = std::function<std::vector<CommandTarget*>()>;

    // How long after the user (or one of the program's timers) did something the update
    // pass runs over every action; at most that often while things happen, and never
    // while nothing does.
    static constexpr int kUpdateIntervalMs = 250;

    // Builds the actions of every command of the command table.
    explicit CommandRouter(QObject* parent = nullptr);
    ~CommandRouter() override;

    void SetChain(Chain chain);

    // The command's action; null for an id that is not in the command table.
    QAction* Action(unsigned id) const;
    // Every action, by ascending command id.
    QList<QAction*> Actions() const;
    // The command id of one of the router's actions; 0 for any other action.
    static unsigned IdOf(const QAction* action);

    // Offers the command along the chain until a target handles it, unless the chain says it
    // is disabled. An exception thrown by the handler is reported to the user and stops
    // there. True when a target handled the command.
    bool Route(unsigned id);
    // Asks the chain for the state of the command: the first target that answers decides;
    // with none, the command is disabled.
    CommandUpdate Query(unsigned id) const;
    // The same for a request that carries fields of its own; with no answer it comes back
    // disabled and otherwise as it was sent.
    CommandUpdate Query(const CommandUpdate& request) const;
    // Route and Query along a given list of targets (a popup menu's owner, say).
    static bool RouteAlong(const std::vector<CommandTarget*>& targets, unsigned id);
    static CommandUpdate QueryAlong(const std::vector<CommandTarget*>& targets,
                                    const CommandUpdate& request);
    // Shows an update on an action: enabled, check mark and, when it gives one, the text.
    static void Apply(const CommandUpdate& update, QAction& action);
    // The update pass over the actions: enabled, check mark and, when a handler gives one,
    // the text.
    void Update(const QList<QAction*>& actions) const;
    // The pass over every action; then Updated() lets the bars take their buttons' states.
    void UpdateAll();

signals:
    // A pass over every command has just run.
    void Updated();

protected:
    // Input, focus and activation changes, the program's timers and a change of the
    // clipboard's data ask for a pass.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Starts the wait for the next pass unless one is already waiting.
    void RequestUpdate();

    Chain m_chain;
    std::map<unsigned, QAction*> m_actions; // children of the router
    QTimer* m_timer;
};

} // namespace platform
