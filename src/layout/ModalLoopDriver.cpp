#include "layout/ModalLoopDriver.h"

#include "layout/TrackingLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <memory>
#include <optional>

namespace {

bool g_running = false;
// A loop has ended and not yet returned.
bool g_ending = false;

// Input that came after a loop had ended and before it returned, waiting to be delivered
// to its receivers in the order it came.
struct HeldEvent {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;

    void Deliver() const {
        if (receiver) {
            QCoreApplication::sendEvent(receiver, event.get());
        }
    }
};

std::deque<HeldEvent>& HeldInput() {
    static std::deque<HeldEvent> held;
    return held;
}

// Delivers the input held, one event after the other, until a loop that one of them starts
// has ended: the loop takes the input after its press (its moves and release) as it would
// have come. A double click goes right after the press before it, as Qt delivers it: once
// the press's handler, and any loop it ran, has returned.
void DeliverHeldInput() {
    std::deque<HeldEvent>& held = HeldInput();
    while (!held.empty() && !g_ending) {
        const HeldEvent input = std::move(held.front());
        held.pop_front();
        std::optional<HeldEvent> doubleClick;
        if (input.event->type() == QEvent::MouseButtonPress && !held.empty() &&
            held.front().event->type() == QEvent::MouseButtonDblClick) {
            doubleClick.emplace(std::move(held.front()));
            held.pop_front();
        }
        input.Deliver();
        if (doubleClick) {
            doubleClick->Deliver();
        }
    }
}

// Once the events waiting now have been handled.
void DeliverHeldInputLater() {
    if (!HeldInput().empty()) {
        QMetaObject::invokeMethod(
            qApp, [] { DeliverHeldInput(); }, Qt::QueuedConnection);
    }
}

class LoopFilter : public QObject {
public:
    LoopFilter(QWidget* view, clsTrackingLoop& loop, QEventLoop& events)
        : m_view(view), m_loop(loop), m_events(events) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_done) {
            return HoldBack(watched, event);
        }
        if (LosesTheMouse(watched, event)) {
            // The loop ends where the mouse last was, as a release there would end it.
            End();
            if (m_moved) {
                m_loop.OnRelease(m_last, m_modifiers);
            } else {
                m_loop.OnCancel();
            }
            return false;
        }
        if (!watched->isWidgetType()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_last = ClientPoint(*mouse);
            m_modifiers = mouse->modifiers();
            m_moved = true;
            m_loop.OnMouseMove(m_last, m_modifiers);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                End();
                m_loop.OnRelease(ClientPoint(*mouse), mouse->modifiers());
            }
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (auto* mouse = static_cast<QMouseEvent*>(event);
                mouse->button() == Qt::RightButton) {
                End();
                m_loop.OnRightButton(ClientPoint(*mouse));
            }
            return true;
        case QEvent::KeyPress:
            if (m_loop.OnKeyPress(static_cast<QKeyEvent*>(event)->key())) {
                End();
            }
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    // Input that comes after the loop ended, in the same round of events as its end, is
    // held back: handled at once it would run inside the loop, whose caller has not yet
    // applied what the loop did (a double click's second press would find the first
    // click's loop still running and its dialog would open inside it).
    bool HoldBack(QObject* watched, QEvent* event) {
        if (!watched->isWidgetType()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            HeldInput().push_back({watched, std::unique_ptr<QEvent>(event->clone())});
            return true;
        case QEvent::ShortcutOverride:
            // The key held back is offered to the shortcuts again when it is delivered.
            return true;
        default:
            return false;
        }
    }
    // The window was deactivated, the view lost the focus, the application went to the
    // background or another widget took the mouse grab.
    bool LosesTheMouse(QObject* watched, QEvent* event) const {
        switch (event->type()) {
        case QEvent::WindowDeactivate:
            return watched == m_view->window();
        case QEvent::FocusOut:
            return watched == m_view || watched == m_view->parentWidget();
        case QEvent::ApplicationStateChange:
            return QGuiApplication::applicationState() != Qt::ApplicationActive;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            return QWidget::mouseGrabber() != m_view;
        default:
            return false;
        }
    }
    platform::Point ClientPoint(const QMouseEvent& mouse) const {
        return platform::Point::FromQPoint(m_view->mapFromGlobal(mouse.globalPosition()).toPoint());
    }
    // The loop ends and gives the mouse back at once.
    void End() {
        m_done = true;
        g_ending = true;
        m_view->releaseMouse();
        m_events.quit();
    }

    QWidget* m_view;
    clsTrackingLoop& m_loop;
    QEventLoop& m_events;
    bool m_done = false;
    bool m_moved = false;
    platform::Point m_last;
    Qt::KeyboardModifiers m_modifiers;
};

} // namespace

bool ModalLoopDriver::Run(QWidget* view, clsTrackingLoop& loop) {
    if (g_running || QWidget::mouseGrabber()) {
        return false;
    }
    g_running = true;
    QEventLoop events;
    LoopFilter filter(view, loop, events);
    qApp->installEventFilter(&filter);
    QTimer timer;
    if (loop.TickInterval() > 0) {
        QObject::connect(&timer, &QTimer::timeout, [&loop] { loop.OnTick(); });
        timer.start(loop.TickInterval());
    }
    view->grabMouse();
    // Input held back by the loop before this one is this loop's.
    DeliverHeldInputLater();
    events.exec();
    view->releaseMouse();
    timer.stop();
    qApp->removeEventFilter(&filter);
    g_running = false;
    g_ending = false;
    DeliverHeldInputLater();
    return true;
}

bool ModalLoopDriver::IsRunning() {
    return g_running;
}
