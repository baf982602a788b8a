#include "platform/CommandRouter.h"

#include "platform/ArchiveError.h"
#include "platform/CommandTable.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTimer>
#include <exception>
#include <new>

namespace platform {
namespace {

QList<QKeySequence> ShortcutsOf(unsigned id) {
    QList<QKeySequence> keys;
    for (const Accelerator& accelerator : CommandTable::Accelerators()) {
        if (accelerator.id == id) {
            keys.append(QKeySequence(accelerator.key));
        }
    }
    return keys;
}

// The user's words for the exception being handled; called inside a catch block.
QString FailureText() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory.");
    } catch (const ArchiveError& error) {
        return error.Message();
    } catch (const FileError& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("The command could not be completed.");
    }
}

// A QTimer, or the timer QTimer::singleShot makes for a call a while later.
bool IsProgramTimer(const QObject* receiver) {
    return qobject_cast<const QTimer*>(receiver) != nullptr ||
           qstrcmp(receiver->metaObject()->className(), "QSingleShotTimer") == 0;
}

} // namespace

CommandRouter::CommandRouter(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    for (unsigned id : CommandTable::CommandIds()) {
        auto* action = new QAction(CommandTable::Text(id), this);
        action->setData(id);
        action->setStatusTip(StringTable::Prompt(id));
        // Without a tool tip of its own, Qt shows the item text without its mnemonic.
        const QString tip = StringTable::ToolTip(id);
        if (!tip.isEmpty()) {
            action->setToolTip(tip);
        }
        action->setShortcuts(ShortcutsOf(id));
        connect(action, &QAction::triggered, this, [this, id] { Route(id); });
        m_actions.emplace(id, action);
    }
    m_timer->setSingleShot(true);
    m_timer->setInterval(kUpdateIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CommandRouter::UpdateAll);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::changed, this, &CommandRouter::RequestUpdate);
    }
    QCoreApplication::instance()->installEventFilter(this);
    RequestUpdate();
}

void CommandRouter::RequestUpdate() {
    if (!m_timer->isActive()) {
        m_timer->start();
    }
}

bool CommandRouter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
        RequestUpdate();
        break;
    case QEvent::Timer:
        // The program's own timers (the preview, the loading of a document) move it on;
        // the widgets' timers (a blinking caret, a tool tip) and this wait do not.
        if (watched != m_timer && IsProgramTimer(watched)) {
            RequestUpdate();
        }
        break;
    default:
        break;
    }
    return false;
}

CommandRouter::~CommandRouter() = default;

void CommandRouter::SetChain(Chain chain) {
    m_chain = std::move(chain);
}

QAction* CommandRouter::Action(unsigned id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QList<QAction*> CommandRouter::Actions() const {
    QList<QAction*> actions;
    actions.reserve(static_cast<qsizetype>(m_actions.size()));
    for (const auto& [id, action] : m_actions) {
        actions.append(action);
    }
    return actions;
}

unsigned CommandRouter::IdOf(const QAction* action) {
    if (action == nullptr || qobject_cast<const CommandRouter*>(action->parent()) == nullptr) {
        return 0;
    }
    return action->data().toUInt();
}

bool CommandRouter::Route(unsigned id) {
    // A key can reach a command whose action was enabled at the last pass but is no
    // longer; the handlers never see a disabled command.
    if (!m_chain || !Query(id).enabled) {
        return false;
    }
    return RouteAlong(m_chain(), id);
}

bool CommandRouter::RouteAlong(const std::vector<CommandTarget*>& targets, unsigned id) {
    try {
        for (CommandTarget* target : targets) {
            if (target->OnCommand(id)) {
                return true;
            }
        }
    } catch (...) {
        // Told to the user here: nothing is thrown back into the event loop.
        ShowMessage(FailureText(), MB_OK | MB_ICONERROR);
        return true;
    }
    return false;
}

CommandUpdate CommandRouter::Query(unsigned id) const {
    CommandUpdate request;
    request.id = id;
    return Query(request);
}

CommandUpdate CommandRouter::Query(const CommandUpdate& request) const {
    // Without a chain no target answers, and the command is disabled.
    return QueryAlong(m_chain ? m_chain() : std::vector<CommandTarget*>{}, request);
}

CommandUpdate CommandRouter::QueryAlong(const std::vector<CommandTarget*>& targets,
                                        const CommandUpdate& request) {
    try {
        for (CommandTarget* target : targets) {
            CommandUpdate update = request;
            if (target->OnUpdateCommand(update)) {
                return update;
            }
        }
    } catch (const std::exception& error) {
        // The pass runs several times a second: a failing update handler disables its
        // command rather than showing a message each time.
        qWarning("update of command %u failed: %s", request.id, error.what());
    } catch (...) {
        qWarning("update of command %u failed", request.id);
    }
    CommandUpdate disabled = request;
    disabled.enabled = false;
    return disabled;
}

void CommandRouter::Update(const QList<QAction*>& actions) const {
    for (QAction* action : actions) {
        const unsigned id = IdOf(action);
        if (id == 0) {
            continue;
        }
        Apply(Query(id), *action);
    }
}

void CommandRouter::Apply(const CommandUpdate& update, QAction& action) {
    action.setEnabled(update.enabled);
    const bool marked = update.check != CommandUpdate::kUnchecked;
    action.setCheckable(marked);
    action.setChecked(marked);
    if (update.text) {
        action.setText(*update.text);
    }
}

void CommandRouter::UpdateAll() {
    Update(Actions());
    emit Updated();
}

} // namespace platform
