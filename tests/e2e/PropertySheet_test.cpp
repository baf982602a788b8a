// The Property Sheet as a user works with it: values typed into its rows change the object
// on the page, and Undo and Redo take the change back and give it again; it shows the rows
// of what is current, also after the preview and after Save as GIF; Tab starts an edit.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "layout/FrameworkGlobals.h"
#include "layout/PropertySheetWindow.h"
#include "objects/DrawingTools.h"
#include "objects/LumenObj.h"
#include "objects/OwnedObjArray.h"
#include "objects/properties/PropListModel.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/ScriptedPrompts.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

using platform::Point;
using platform::Rect;

class PropertySheetTest : public E2eTest {
protected:
    // View > Object Properties, when the sheet is hidden.
    void ShowPropertySheet() {
        PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
        ASSERT_NE(bar, nullptr);
        if (!bar->IsBarVisible()) {
            Key(Qt::Key_Return, Qt::AltModifier);
        }
        ASSERT_TRUE(bar->IsBarVisible());
    }
    // The object at the page point picked with the Select tool, after a click beside every
    // object, and the sheet shown.
    void PickAndShowSheet(platform::Point page) {
        ChooseTool(kToolSelect);
        Click(ClientOf({300, 200}));
        Click(ClientOf(page));
        ShowPropertySheet();
    }
    clsPropListBox* List() const {
        auto* sheet =
            dynamic_cast<clsPropSheetWnd*>(clsFrameworkGlobals::Get().m_pPropSheetBar->GetSheet());
        return sheet ? sheet->ListBox() : nullptr;
    }
    // The row of the name, -1 when the sheet shows none.
    int RowOf(const QString& name) const {
        const QAbstractItemModel* rows = List()->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row, 0).data().toString() == name) {
                return row;
            }
        }
        return -1;
    }
    QString Shown(const QString& name) const {
        const int row = RowOf(name);
        return row < 0 ? QString() : List()->model()->index(row, 1).data().toString();
    }
    // A click on the row's name, the value typed and Return.
    void Type(const QString& name, const QString& value) {
        clsPropListBox* list = List();
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << "no row " << name.toStdString();
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QApplication::processEvents();
        // The first key starts the edit; the rest go to the edit it opens.
        QTest::keyClicks(list, value.left(1));
        QApplication::processEvents();
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << "typing on the row " << name.toStdString();
        QTest::keyClicks(edit, value.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    clsLumenObj* Frontmost() const {
        clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
        return objects.GetSize() > 0 ? objects[0] : nullptr;
    }
};

struct TypedPosition {
    unsigned tool;
    const char* angle;
    const char* row;
    int value;
};

class TurnedObjectTest : public PropertySheetTest,
                         public ::testing::WithParamInterface<TypedPosition> {};

TEST_P(TurnedObjectTest, TypedLeftOrTopMovesItByTheDifference) {
    const TypedPosition& typed = GetParam();
    const QString row = QString::fromLatin1(typed.row);
    const bool left = row == QStringLiteral("Left");
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    ChooseTool(typed.tool);
    Drag({ClientOf({100, 60}), ClientOf({150, 90}), ClientOf({200, 120})});
    if (typed.tool == kToolText) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Turned"));
    }
    PickAndShowSheet({150, 90});
    const QByteArray drawn = DocumentBytes();
    ASSERT_NO_FATAL_FAILURE(Type(QStringLiteral("Rotation Angle"), typed.angle));
    clsLumenObj* object = Frontmost();
    ASSERT_NE(object, nullptr);
    const Rect turned = object->GetBoundRect(false);
    const int seen = Shown(row).toInt();
    ASSERT_EQ(seen, left ? turned.left : turned.top);
    const QByteArray before = DocumentBytes();

    ASSERT_NO_FATAL_FAILURE(Type(row, QString::number(typed.value)));
    // The typed side is where it was typed, the other stays; the turned points round toward
    // zero, so below zero the size may differ by a pixel.
    const Rect now = object->GetBoundRect(false);
    EXPECT_EQ(left ? now.left : now.top, typed.value);
    EXPECT_EQ(left ? now.top : now.left, left ? turned.top : turned.left);
    EXPECT_NEAR(now.Width(), turned.Width(), 1);
    EXPECT_NEAR(now.Height(), turned.Height(), 1);
    EXPECT_EQ(Shown(row), QString::number(typed.value));
    const QByteArray after = DocumentBytes();
    EXPECT_NE(after, before);

    // The sheet's changes to one object follow each other as one undo step.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(DocumentBytes(), drawn);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(DocumentBytes(), after);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurnedObjectTest,
                         ::testing::Values(TypedPosition{kToolRectangle, "30", "Left", 200},
                                           TypedPosition{kToolRectangle, "30", "Top", 150},
                                           TypedPosition{kToolRectangle, "30", "Left", -60},
                                           TypedPosition{kToolRectangle, "45", "Top", -30},
                                           TypedPosition{kToolEllipse, "70", "Left", 13},
                                           TypedPosition{kToolText, "300", "Top", 5}));

// Save as GIF clears the selection, so that no selection marks reach the frames: the sheet
// then shows the frame, and a click on the object picks it again.
TEST_F(PropertySheetTest, AfterSaveAsGifTheSheetShowsTheFrameAndAClickPicksTheObject) {
    Start();
    ChooseMenuItem('v', QStringLiteral("i")); // Zoom In
    ChooseTool(kToolRectangle);
    Drag({ClientOf({100, 60}), ClientOf({150, 90}), ClientOf({200, 120})});
    PickAndShowSheet({150, 90});
    ASSERT_GE(RowOf(QStringLiteral("Left")), 0);

    QTemporaryDir dir;
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectPath(dir.filePath(QStringLiteral("still.gif")));
    ChooseMenuItem('f', QStringLiteral("g"));
    ASSERT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(View()->GetFocusedObject(), nullptr);
    EXPECT_GE(RowOf(QStringLiteral("Display Time (1/100th sec)")), 0) << "the frame's rows";
    EXPECT_LT(RowOf(QStringLiteral("Left")), 0) << "no row of the rectangle";

    Click(ClientOf({150, 90}));
    EXPECT_EQ(View()->GetFocusedObject(), Frontmost()) << "the click picks the rectangle";
    EXPECT_GE(RowOf(QStringLiteral("Left")), 0);
}

TEST_F(PropertySheetTest, AfterThePreviewTheSheetShowsTheCurrentFrame) {
    Start();
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetCurrentIndex(), 2);
    ShowPropertySheet();
    Click(ClientOf({200, 150}));
    const QString displayTime = QStringLiteral("Display Time (1/100th sec)");
    ASSERT_NO_FATAL_FAILURE(Type(displayTime, QStringLiteral("70")));
    const QString name = Shown(QStringLiteral("(Frame Name)"));
    ASSERT_FALSE(name.isEmpty());

    Click(ClientOf({200, 150}));
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    QTest::qWait(100);
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_EQ(Document()->GetCurrentIndex(), 2);
    EXPECT_EQ(Shown(QStringLiteral("(Frame Name)")), name);
    EXPECT_EQ(Shown(displayTime), QStringLiteral("70"));
}

// Tab released in the list starts the edit of the current row, except the release of the
// Tab that ended an edit.
TEST_F(PropertySheetTest, TabStartsAnEditUnlessItEndedOne) {
    Start();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    PickAndShowSheet({80, 60});
    clsPropListBox* list = List();
    const auto* rows = qobject_cast<const clsPropListModel*>(list->model());
    ASSERT_NE(rows, nullptr);
    const int choice = FirstChoiceRow(*rows);
    ASSERT_LT(choice, rows->rowCount()) << "a rectangle has a choice row";
    const auto editing = [list] {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && focus != list && list->isAncestorOf(focus);
    };

    // A double click on the choice row takes its next choice; Tab then edits the row.
    const QString before = Shown(rows->index(choice, 0).data().toString());
    const QRect cell = list->visualRect(rows->index(choice, clsPropListModel::kNameColumn));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    ASSERT_NE(Shown(rows->index(choice, 0).data().toString()), before);
    ASSERT_FALSE(editing());
    QTest::keyClick(list, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(editing()) << "Tab after the double click";
    // An edit ended with Escape; Tab edits the row again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_FALSE(editing());
    QTest::keyClick(list, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(editing()) << "Tab after an edit ended with Escape";

    // Tab pressed in the edit ends it; its release in the list starts nothing.
    QWidget* edit = QApplication::focusWidget();
    ASSERT_NE(edit, nullptr);
    QTest::keyPress(edit, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_FALSE(editing());
    QTest::keyRelease(list, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(editing()) << "the release of the Tab that ended the edit";
    // The next Tab does.
    QTest::keyClick(list, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(editing()) << "the next Tab";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(PropertySheetTest, ANameLongerThanItsColumnShowsWholeWhereTheMouseRests) {
    Start();
    ShowPropertySheet();
    Click(ClientOf({300, 200})); // nothing selected: the frame's rows
    const QString name = QStringLiteral("Display Time (1/100th sec)");
    clsPropListBox* list = List();
    const int row = RowOf(name);
    ASSERT_GE(row, 0);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    // At the sheet's size as the program comes, the name is wider than its column.
    ASSERT_GT(list->fontMetrics().horizontalAdvance(name), cell.width());
    QHelpEvent hover(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &hover);
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

// In a small window the sheet is narrow: a click in a value, which starts its edit there,
// leaves every name in view from its first letter.
TEST_F(PropertySheetTest, InASmallWindowAClickInAValueKeepsTheNamesInView) {
    Start();
    // The main window as an 800 x 600 screen holds it.
    Main()->resize(800, 560);
    QApplication::processEvents();
    ChooseTool(kToolText);
    Drag({ClientOf({60, 40}), ClientOf({120, 70}), ClientOf({180, 100})});
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Small"));
    PickAndShowSheet({120, 70});
    clsPropListBox* list = List();
    ASSERT_NE(list, nullptr);
    for (const char* name : {"Width", "Left", "(Name)"}) {
        SCOPED_TRACE(name);
        const int row = RowOf(QString::fromLatin1(name));
        ASSERT_GE(row, 0);
        const QModelIndex value = list->model()->index(row, clsPropListModel::kValueColumn);
        list->scrollTo(value);
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(value).center());
        QApplication::processEvents();
        ASSERT_EQ(list->EditedRow(), row) << "the click edits the value";
        EXPECT_EQ(list->visualRect(list->model()->index(row, 0)).left(), 0)
            << "the names column starts at the list's left edge";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

} // namespace
