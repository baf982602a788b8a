/*
 * Builds a live main window around one animation view and drives its property sheet with simulated
 * mouse clicks and keys, so edits take the same path as a user's. A click on the page selects an
 * object, and the sheet is then fetched through the view on every call, not cached here. Rows are
 * found by their displayed name, so a lookup follows whatever the model currently lists. Reading a
 * row needs an existing sheet, since the model is reached through it.
 */
#include "SheetFixture.h"

#include "objects/LumenViewObj.h"
#include "platform/Serializable.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetBar.h"
#include "propsheet/PropSheetWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

using platform::Point;

SheetFixture::SheetFixture(Arrangement arrangement) {
    platform::RegisterArchivedClasses();
    InstallPropertySheetFactory();
    env.activeDocument = &animation;
    if (arrangement == kDocked) {
        bar = CreatePropertySheetBar(&window);
    }
    // setCentralWidget hands the view to the window, which deletes it.
    view = new TestFrameView;
    view->clickLoops = true;
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.setCentralWidget(view);
    router.SetChain([this] { return std::vector<platform::CommandTarget*>{view}; });
    window.addActions(router.Actions());
    window.resize(760, 640);
    window.show();
    QApplication::setActiveWindow(&window);
    // Without an active window QApplication::focusWidget() is null, and TypeValue relies on it to
    // find the editor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    animation.AddView(view);
    animation.frame.GetRootObject()->SetView(view);
    view->OnInitialUpdate();
    view->OnActivateView(true);
}

SheetFixture::~SheetFixture() {
    // The environment holds a bare pointer to the animation, so it is cleared before the fixture's
    // members are destroyed.
    env.activeDocument = nullptr;
}

void SheetFixture::ClickPage(Point page, Qt::KeyboardModifiers keys) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->DocToClient(page).ToQPoint());
}

void SheetFixture::ClickObject(const clsLumenObj& object, Qt::KeyboardModifiers keys) {
    ClickPage(object.GetBoundRect(false).CenterPoint(), keys);
}

void SheetFixture::PressAltEnter() {
    QTest::keyClick(&window, Qt::Key_Return, Qt::AltModifier);
}

platform::CommandUpdate SheetFixture::PropertiesState() const {
    return router.Query(cmd::kProperties);
}

clsPropSheetWnd* SheetFixture::Sheet() const {
    return dynamic_cast<clsPropSheetWnd*>(view->GetPropertySheet());
}

clsPropListBox* SheetFixture::List() const {
    return Sheet() ? Sheet()->ListBox() : nullptr;
}

const clsPropListModel& SheetFixture::Model() const {
    return Sheet()->Model();
}

QStringList SheetFixture::RowNames() const {
    QStringList names;
    for (int row = 0; row < Model().rowCount(); ++row) {
        names << Model().index(row, clsPropListModel::kNameColumn).data().toString();
    }
    return names;
}

// Gives -1 for a name not listed, and the first row if a name occurs twice.
int SheetFixture::RowOf(const QString& name) const {
    return static_cast<int>(RowNames().indexOf(name));
}

QString SheetFixture::ValueOf(const QString& name) const {
    const int row = RowOf(name);
    EXPECT_GE(row, 0) << name.toStdString();
    return Model().index(row, clsPropListModel::kValueColumn).data().toString();
}

void SheetFixture::ClickValue(const QString& name) {
    const int row = RowOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    clsPropListBox* list = List();
    // Scrolling comes first because visualRect is in viewport coordinates and would be stale
    // afterwards.
    list->scrollTo(Model().index(row, clsPropListModel::kValueColumn));
    const QRect cell = list->visualRect(Model().index(row, clsPropListModel::kValueColumn));
    // The click lands a quarter of the cell's width left of its centre: 20 pixels for a cell 80
    // wide.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      cell.center() - QPoint(cell.width() / 4, 0));
}

void SheetFixture::TypeValue(const QString& name, const QString& text, Qt::Key key) {
    ClickValue(name);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    // Selecting and deleting the old text makes the typed text replace it; an empty text leaves
    // the editor blank when the final key arrives.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, key);
}

QWidget* SheetFixture::Editor() const {
    const int row = List()->EditedRow();
    // EditedRow is negative while no edit is open, which gives null here.
    return row < 0 ? nullptr
                   : List()->indexWidget(Model().index(row, clsPropListModel::kValueColumn));
}

QStringList SheetFixture::ComboEntries() const {
    QStringList entries;
    const QComboBox* combo = Sheet()->ObjectCombo();
    for (int i = 0; i < combo->count(); ++i) {
        entries << combo->itemText(i);
    }
    return entries;
}
