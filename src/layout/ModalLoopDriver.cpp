#include "layout/ModalLoopDriver.h"

#include "layout/TrackingLoop.h"

#include <QApplication>
#include <QEventLoop>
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
        if (m_done || !watched->isWidgetType()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            m_loop.OnMouseMove(ClientPoint(*mouse), mouse->modifiers());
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
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                End();
                m_loop.OnCancel();
            }
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                End();
                m_loop.OnCancel();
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
