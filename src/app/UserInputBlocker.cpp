#include "app/UserInputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

UserInputBlocker::UserInputBlocker() : m_modalAtStart(QApplication::activeModalWidget()) {
    QCoreApplication::instance()->installEventFilter(this);
    PumpEvents();
    // What a closed dialog uncovered is painted now: the desktop's request to repaint it may
    // not have arrived yet, and the next chance to answer it comes only when the work steps.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->repaint();
        }
    }
}

UserInputBlocker::~UserInputBlocker() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool UserInputBlocker::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (QApplication::activeModalWidget() != m_modalAtStart) {
        // A message of the work is open: only it takes input, and it needs its answer.
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

void UserInputBlocker::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
