#include "layout/ModalLoopDriver.h"

#include "layout/TrackingLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace {

bool g_running = false;

class LoopFilter : public QObject {
public:
    LoopFilter(QWidget* view, clsTrackingLoop& loop, QEventLoop& events)
        : m_view(view), m_loop(loop), m_events(events) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_done) {
            return false;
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
    void End() {
        m_done = true;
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
    events.exec();
    view->releaseMouse();
    timer.stop();
    qApp->removeEventFilter(&filter);
    g_running = false;
    return true;
}

bool ModalLoopDriver::IsRunning() {
    return g_running;
}
