// The window operations of the Property Sheet and the format bars: client insets, the
// view a bar control works on, and focus inside a window.

#include "ObjectDoubles.h"

#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/properties/WindowHelpers.h"

#include <QApplication>
#include <QDockWidget>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

TEST(GetClientInset, MovesEachEdgeInByTheBorderOnThatSide) {
    // The rectangle has the frame's 100 x 50 size but starts at (200, 100), so the expected 203,
    // 103, 297, 147 also shows that the given edges are moved and not replaced by the widget's own
    // coordinates.
    QFrame frame;
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    frame.setLineWidth(3);
    frame.resize(100, 50);
    Rect r(200, 100, 300, 150);
    GetClientInset(&frame, &r);
    EXPECT_EQ(r, Rect(203, 103, 297, 147));

    // Four different margins tell the sides apart: right is 100 - 3 = 97 and bottom 50 - 4 = 46.
    QWidget plain;
    plain.setContentsMargins(1, 2, 3, 4);
    plain.resize(100, 50);
    r = Rect(0, 0, 100, 50);
    GetClientInset(&plain, &r);
    EXPECT_EQ(r, Rect(1, 2, 97, 46));

    Rect untouched(5, 6, 7, 8);
    GetClientInset(nullptr, &untouched);
    EXPECT_EQ(untouched, Rect(5, 6, 7, 8));
}

TEST(GetClientInset, LeavesOutAScrollAreasScrollBar) {
    QListWidget list;
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list.resize(200, 100);
    // The list is shown and exposed before the bar is measured, because Qt lays out a scroll
    // area's bars for the shown widget. A bar of width 0 would make the last comparison prove
    // nothing, hence the assertion on it.
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    const int border = list.frameWidth();
    const int bar = list.verticalScrollBar()->width();
    ASSERT_GT(bar, 0);
    Rect r(0, 0, 200, 100);
    GetClientInset(&list, &r);
    EXPECT_EQ(r, Rect(border, border, 200 - border - bar, 100 - border));
}

TEST(GetOwnerActiveView, IsTheLayoutViewOfTheActiveFrameForControlsOfTheMainWindow) {
    FakeEnvironment env;
    clsLumenDoc document;
    clsLumenView view;

    QMainWindow main;
    auto* bar = new QToolBar(&main);
    main.addToolBar(bar);
    auto* combo = new QLineEdit(bar);
    auto* dock = new QDockWidget(&main);
    main.addDockWidget(Qt::LeftDockWidgetArea, dock);
    auto* docked = new QLineEdit(dock);
    dock->setFloating(true); // a floating bar still belongs to its main window

    EXPECT_EQ(GetOwnerActiveView(combo), nullptr); // no active child frame
    env.activeDocument = &document;
    EXPECT_EQ(GetOwnerActiveView(combo), nullptr); // its document shows no layout view
    document.AddView(&view);
    EXPECT_EQ(GetOwnerActiveView(combo), &view);
    EXPECT_EQ(GetOwnerActiveView(docked), &view);

    QLineEdit loose; // owned by no frame
    EXPECT_EQ(GetOwnerActiveView(&loose), nullptr);
    EXPECT_EQ(GetOwnerActiveView(nullptr), nullptr);
    // The view is declared after the document and so destroyed before it; taking it out here keeps
    // the document from holding a dead view.
    document.RemoveView(&view);
}

TEST(IsFocusInside, IsTheWindowOrADescendantHoldingTheFocus) {
    QWidget window;
    auto* panel = new QWidget(&window);
    auto* inner = new QLineEdit(panel);
    auto* sibling = new QLineEdit(&window);
    window.show();
    // setFocus() in an inactive window only notes the widget for later, so the window has to be
    // active before focusWidget() can name one.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    inner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), inner);
    EXPECT_TRUE(IsFocusInside(&window));
    EXPECT_TRUE(IsFocusInside(panel));
    EXPECT_TRUE(IsFocusInside(inner));
    EXPECT_FALSE(IsFocusInside(sibling));
    EXPECT_FALSE(IsFocusInside(nullptr));

    sibling->setFocus();
    EXPECT_FALSE(IsFocusInside(panel));
    EXPECT_TRUE(IsFocusInside(sibling));

    // Hiding and deactivating the window leaves the application with no focus widget, a case in
    // which even the window itself must answer false.
    window.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(IsFocusInside(&window));
}

} // namespace
