/*
 * Joins a number field and two arrow buttons into one widget. Button clicks and the Up and Down
 * keys all go through Step and SetValue, which rewrite the field's text; the field's own
 * textChanged then raises Changed, so typing and stepping report alike.
 */
#include "paint/SpinNumberEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

clsSpinNumberEdit::clsSpinNumberEdit(QWidget* parent)
    : QWidget(parent), m_edit(new clsNumberEdit(this)), m_up(new QToolButton(this)),
      m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    // Without NoFocus a click on an arrow would take the focus from the field and raise Left in
    // the middle of editing.
    for (QToolButton* arrow : {m_up, m_down}) {
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(16, 11);
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addLayout(arrows);
    m_edit->setMaximumWidth(60);
    setFocusProxy(m_edit);
    m_edit->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(m_edit, &QLineEdit::textChanged, this, &clsSpinNumberEdit::Changed);
}

void clsSpinNumberEdit::SetRange(int minimum, int maximum) {
    m_edit->SetRange(minimum, maximum, true, true);
}

void clsSpinNumberEdit::SetValue(int value) {
    // Clamping makes a step at a limit stay there: with a range of 1 to 9, Step(1) from 9 sets 9
    // again, and the unchanged text raises no Changed.
    m_edit->setText(QString::number(std::clamp(value, m_edit->GetMinimum(), m_edit->GetMaximum())));
}

void clsSpinNumberEdit::Step(int steps) {
    SetValue(Value() + steps);
}

bool clsSpinNumberEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The event is not consumed, so the field still does its own focus handling.
            emit Left();
        }
    }
    return QWidget::eventFilter(watched, event);
}
