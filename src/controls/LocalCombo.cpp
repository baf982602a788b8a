/*
 * Matches the text of an editable combo box to its items and signals focus changes, list closing
 * and certain keys to the outside. Key presses are sorted by BarComboKeyOf before QComboBox sees
 * them; only those it does not claim reach the base class.
 */
#include "controls/LocalCombo.h"

#include "controls/BarComboKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

clsLocalCombo::clsLocalCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt's default completer would extend the typed text by itself.
    setCompleter(nullptr);
}

QString clsLocalCombo::GetTheText() const {
    // Text typed over the current item counts as no item.
    const int index = currentIndex();
    return index >= 0 && itemText(index) == currentText() ? itemText(index) : currentText();
}

void clsLocalCombo::SetTheText(const QString& text, bool exact) {
    // Every item starts with an empty text: an empty text names none of them.
    const int index =
        text.isEmpty() ? -1 : findText(text, exact ? Qt::MatchExactly : Qt::MatchStartsWith);
    if (index >= 0) {
        setCurrentIndex(index);
        return;
    }
    // The order matters: clearing the current item also empties the edit field, so the text has to
    // be written afterwards.
    if (currentIndex() >= 0) {
        setCurrentIndex(-1);
    }
    if (currentText() != text) {
        setEditText(text);
    }
}

void clsLocalCombo::LimitText(int limit) {
    m_limit = limit;
    lineEdit()->setMaxLength(limit);
}

void clsLocalCombo::hidePopup() {
    QComboBox::hidePopup();
    emit ClosedUp();
}

void clsLocalCombo::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    emit FocusIn();
}

void clsLocalCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Not while the list takes the focus for a moment.
    if (event->reason() != Qt::PopupFocusReason) {
        emit FocusOut();
    }
}

bool clsLocalCombo::event(QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QComboBox::event(event);
    }
    switch (BarComboKeyOf(*this, *static_cast<QKeyEvent*>(event))) {
    case BarComboKey::Tab:
        focusNextChild();
        return true;
    case BarComboKey::Return:
    case BarComboKey::Escape:
        emit KeyHandled(static_cast<QKeyEvent*>(event)->key());
        // True ends the handling here, so Return and Escape do not travel on to a parent widget.
        return true;
    case BarComboKey::OpenList:
        showPopup();
        return true;
    case BarComboKey::None:
        break;
    }
    return QComboBox::event(event);
}
