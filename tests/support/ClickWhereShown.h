#pragma once
// A click at a point of an area as the window system delivers it: to the widget shown there
// (the area itself where none of its children is), at that widget's own coordinates. QTest
// takes the point (0, 0) of a widget for its middle, so that point cannot be clicked.

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

inline void ClickWhereShown(QWidget* area, QPoint point,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* shown = area->childAt(point);
    QWidget* target = shown != nullptr ? shown : area;
    const QPoint local = target->mapFrom(area, point);
    EXPECT_FALSE(local.isNull()) << "the top left pixel of a widget, which QTest cannot click";
    QTest::mouseClick(target, Qt::LeftButton, modifiers, local);
}

} // namespace testsupport
