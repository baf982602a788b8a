/*
 * Sends a dialog's widgets simulated clicks and keystrokes, selecting the old text first so that
 * the typed digits replace it.
 */
#include "DialogInput.h"

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>

void TypeNumberOver(QWidget* edit, int number) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::number(number));
}

void ClickMark(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}
