// Arranging objects in the real main window: every arrange command of the Object menu on
// three objects of different sizes (each one undo step), grouping and regrouping, rotating
// from the menu, the Formatting bar and by dragging a handle, joining lines into a polyline,
// and editing a text object's text in place.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "controls/NumberCombo.h"
#include "layout/InPlaceEdit.h"
#include "objects/DrawingTools.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/TextObj.h"
#include "platform/CommandRouter.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>

using platform::Point;
using platform::Rect;

namespace {

class ArrangeE2e : public E2eTest {
protected:
    // The objects of the frame, front-most first.
    clsLumenObj* At(int index) const { return Document()->GetCurrentPage()->GetObjects()[index]; }
    int Count() const { return Document()->GetCurrentPage()->GetObjects().GetSize(); }
    Rect RectAt(int index) const { return At(index)->GetBoundRect(false); }
    void Draw(unsigned tool, const Rect& r) {
        ChooseTool(tool);
        Drag({ClientOf(r.TopLeft()), ClientOf(r.CenterPoint()), ClientOf(r.BottomRight())});
    }
    // An item of an Object submenu whose items have no keys: the submenu opens with its
    // first item active.
    void ChooseByArrows(const QString& submenuKeys, int downs) {
        ChooseMenuItem(QLatin1Char('o'), submenuKeys);
        for (int i = 0; i < downs; ++i) {
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        }
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    // Types an angle into the Formatting bar's rotation box and presses Enter.
    void EnterAngle(const QString& angle) {
        clsNumberCombo* box = nullptr;
        for (clsNumberCombo* combo : Main()->findChildren<clsNumberCombo*>()) {
            box = combo->isVisible() ? combo : box;
        }
        ASSERT_NE(box, nullptr);
        QTest::qWait(2 * platform::CommandRouter::kUpdateIntervalMs);
        ASSERT_TRUE(box->isEnabled());
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, angle);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A user's double click: a click, then the second press as a double click.
    void DoubleClickAt(QPoint client) {
        Click(client);
        QMouseEvent press(QEvent::MouseButtonDblClick, client, Viewport()->mapToGlobal(client),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, client, Viewport()->mapToGlobal(client),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Viewport(), &release);
        QApplication::processEvents();
    }
    clsInPlaceEdit& Editor() const { return View()->GetInPlaceEdit(); }
};

TEST_F(ArrangeE2e, EveryArrangeCommandIsOneUndoStep) {
    Start();
    ASSERT_NE(View(), nullptr);
    // Drawn back to front: the first drawn is the back-most.
    Draw(kToolRectangle, {20, 20, 100, 80});
    Draw(kToolRectangle, {150, 40, 190, 60});
    Draw(kToolRectangle, {60, 120, 80, 200});
    ASSERT_EQ(Count(), 3);
    const Rect big = RectAt(2);
    const Rect wide = RectAt(1);
    const Rect tall = RectAt(0);
    ChooseTool(kToolSelect);
    Click(ClientOf(big.CenterPoint()));
    Click(ClientOf(wide.CenterPoint()), Qt::ControlModifier);
    Click(ClientOf(tall.CenterPoint()), Qt::ControlModifier);
    ASSERT_EQ(View()->GetSelectionList().GetSize(), 3);
    ASSERT_EQ(View()->GetFocusedObject(), At(2)) << "the first picked is the reference";

    struct Case {
        QString keys;
        Rect wide;
        Rect tall;
    } const cases[] = {
        {"al", {20, 40, 60, 60}, {20, 120, 40, 200}},
        {"ar", {60, 40, 100, 60}, {80, 120, 100, 200}},
        {"at", {150, 20, 190, 40}, {60, 20, 80, 100}},
        {"ab", {150, 60, 190, 80}, {60, 0, 80, 80}},
        {"av", {150, 40, 190, 60}, {60, 10, 80, 90}},
        {"ah", {40, 40, 80, 60}, {50, 120, 70, 200}},
        {"mw", {150, 40, 230, 60}, {60, 120, 140, 200}},
        {"mh", {150, 40, 190, 100}, {60, 120, 80, 180}},
        {"mb", {150, 40, 230, 100}, {60, 120, 140, 180}},
        // Across: 20 to 190 less 140 wide, two gaps of 15.
        {"ea", {150, 40, 190, 60}, {115, 120, 135, 200}},
        // Down: 20 to 200 less 160 tall, two gaps of 10.
        {"ed", {150, 90, 190, 110}, {60, 120, 80, 200}},
    };
    for (const Case& c : cases) {
        ChooseMenuItem(QLatin1Char('o'), c.keys);
        EXPECT_EQ(RectAt(1), c.wide) << c.keys.toStdString();
        EXPECT_EQ(RectAt(0), c.tall) << c.keys.toStdString();
        Undo();
        EXPECT_EQ(RectAt(2), big) << c.keys.toStdString();
        EXPECT_EQ(RectAt(1), wide) << c.keys.toStdString();
        EXPECT_EQ(RectAt(0), tall) << c.keys.toStdString();
    }
    // Center in Frame moves the whole selection, the reference too: its bounds are
    // 20,20 - 190,200.
    const platform::Size frame = ProgramEnvironment::Get().Options().PageSize();
    const Point offset((frame.cx - 170) / 2 - 20, (frame.cy - 180) / 2 - 20);
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("ch"));
    EXPECT_EQ(RectAt(2), Rect(20 + offset.x, 20, 100 + offset.x, 80));
    EXPECT_EQ(RectAt(0), Rect(60 + offset.x, 120, 80 + offset.x, 200));
    Undo();
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("cv"));
    EXPECT_EQ(RectAt(2), Rect(20, 20 + offset.y, 100, 80 + offset.y));
    EXPECT_EQ(RectAt(1), Rect(150, 40 + offset.y, 190, 60 + offset.y));
    Undo();
    EXPECT_EQ(RectAt(2), big);

    // The drawing order of one object: Bring to Front (the third item of Order, which has
    // no keys of its own) and Send Backward by its key.
    Click(ClientOf({300, 220}));
    Click(ClientOf(big.CenterPoint()));
    ASSERT_EQ(View()->GetFocusIndex(), 2);
    ChooseByArrows(QStringLiteral("o"), 2);
    EXPECT_EQ(RectAt(0), big);
    Undo();
    EXPECT_EQ(RectAt(2), big);
    Click(ClientOf({300, 220}));
    Click(ClientOf(tall.CenterPoint()));
    Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(RectAt(1), tall);
    EXPECT_EQ(RectAt(0), wide);
}

TEST_F(ArrangeE2e, GroupUngroupRegroupAndRotate) {
    Store("ShowLayoutBar", 1); // the rotation box is on the Layout bar
    Start();
    Draw(kToolRectangle, {20, 20, 80, 60});
    Draw(kToolEllipse, {120, 20, 160, 100});
    ChooseTool(kToolSelect);
    Click(ClientOf({50, 40}));
    Click(ClientOf({140, 60}), Qt::ControlModifier);
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("gg"));
    ASSERT_GE(At(0)->m_groupId, 1);
    EXPECT_EQ(At(0)->m_groupId, At(1)->m_groupId);
    clsGroupInfo* record =
        At(1)->GetOwnGroupInfo() ? At(1)->GetOwnGroupInfo() : At(0)->GetOwnGroupInfo();
    ASSERT_NE(record, nullptr);
    const QString name = record->m_groupName;
    EXPECT_FALSE(name.isEmpty());

    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("gu"));
    EXPECT_EQ(At(0)->m_groupId, -1);
    EXPECT_EQ(At(1)->m_groupId, -1);
    Click(ClientOf({300, 220})); // nothing selected
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("gr"));
    ASSERT_GE(At(0)->m_groupId, 1);
    EXPECT_EQ(At(0)->m_groupId, At(1)->m_groupId);
    EXPECT_EQ(View()->GetSelectionList().GetSize(), 2);

    // The group turns as a whole by the Formatting bar's rotation box, and back with
    // Un-rotate; Rotate Right is for ungrouped objects.
    EnterAngle(QStringLiteral("90"));
    EXPECT_DOUBLE_EQ(At(0)->GetTracker()->m_dAngle, 90.0);
    EXPECT_DOUBLE_EQ(At(1)->GetTracker()->m_dAngle, 90.0);
    EXPECT_NE(RectAt(1), Rect(20, 20, 80, 60)) << "the members turn about the frame's centre";
    EXPECT_FALSE(Main()->Router().Query(cmd::kRotateRight).enabled);
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("rn"));
    EXPECT_DOUBLE_EQ(At(0)->GetTracker()->m_dAngle, 0.0);
    EXPECT_DOUBLE_EQ(At(1)->GetTracker()->m_dAngle, 0.0);

    // One object: Rotate Right from the menu, then an angle past a half turn.
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("gu"));
    Click(ClientOf({300, 220}));
    Click(ClientOf(RectAt(1).CenterPoint()));
    ASSERT_EQ(View()->GetFocusedObject(), At(1));
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("rt"));
    EXPECT_DOUBLE_EQ(At(1)->GetTracker()->m_dAngle, 90.0);
    EnterAngle(QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(At(1)->GetTracker()->m_dAngle, -160.0);
}

TEST_F(ArrangeE2e, FreeRotateTurnsTheObjectByItsHandle) {
    Start();
    Draw(kToolRectangle, {100, 60, 200, 140});
    ChooseTool(kToolSelect);
    Click(ClientOf({150, 100}));
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("rf"));
    ASSERT_TRUE(View()->IsFreeRotateMode());
    // The top-right handle carried a quarter turn round the centre (150, 100).
    Drag({ClientOf({200, 60}), ClientOf({215, 90}), ClientOf({210, 120}), ClientOf({190, 150})});
    const double angle = At(0)->GetTracker()->m_dAngle;
    EXPECT_GT(angle, 45.0);
    EXPECT_LT(angle, 135.0);
    Undo();
    EXPECT_DOUBLE_EQ(At(0)->GetTracker()->m_dAngle, 0.0);
}

TEST_F(ArrangeE2e, GroupJoinsLinesWhoseEndsMeetIntoAPolyline) {
    Start();
    Draw(kToolLine, {20, 20, 80, 20});
    Draw(kToolLine, {82, 22, 120, 80});
    ChooseTool(kToolSelect);
    Click(ClientOf({50, 20}));
    Click(ClientOf({101, 51}), Qt::ControlModifier);
    ASSERT_EQ(View()->GetSelectionList().GetSize(), 2);
    ChooseTool(kToolPolyline);
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("gg"));
    ASSERT_EQ(Count(), 1);
    EXPECT_TRUE(At(0)->IsKindOf(clsPolyLineObj::classInfo));
    Undo();
    ASSERT_EQ(Count(), 2);
    EXPECT_FALSE(At(0)->IsKindOf(clsPolyLineObj::classInfo));
}

TEST_F(ArrangeE2e, TextIsEditedInPlace) {
    Start();
    Draw(kToolText, {40, 40, 200, 100});
    ASSERT_EQ(Count(), 1);
    auto* text = dynamic_cast<clsTextObj*>(At(0));
    ASSERT_NE(text, nullptr);
    ChooseTool(kToolSelect);
    Click(ClientOf({300, 220}));
    Click(ClientOf({100, 70}));
    const QString before = text->m_text;

    // Typing starts the editor with the character; Shift+Enter breaks the line.
    Key(Qt::Key_A);
    ASSERT_TRUE(Editor().IsEditing());
    QPlainTextEdit* control = Editor().GetControl();
    EXPECT_EQ(control->toPlainText(), before + "a");
    QTest::keyClick(control, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(control, QStringLiteral("b-c."));
    // Ctrl+Z belongs to the text while it is edited.
    QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Editor().IsEditing());
    QTest::keyClicks(control, QStringLiteral("d"));
    const QString typed = control->toPlainText();
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(text->m_text, QString(typed).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    EXPECT_TRUE(text->m_text.startsWith(before + "a\r\n"));
    Undo();
    text = dynamic_cast<clsTextObj*>(At(0));
    EXPECT_EQ(text->m_text, before) << "one undo step";

    // A double click opens it at the start; Esc drops what was typed.
    DoubleClickAt(ClientOf({100, 70}));
    ASSERT_TRUE(Editor().IsEditing());
    EXPECT_EQ(Editor().GetControl()->textCursor().position(), 0);
    QTest::keyClicks(Editor().GetControl(), QStringLiteral("xyz"));
    QTest::keyClick(Editor().GetControl(), Qt::Key_Escape);
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(text->m_text, before);

    // A click outside writes the text.
    DoubleClickAt(ClientOf({100, 70}));
    ASSERT_TRUE(Editor().IsEditing());
    QTest::keyClicks(Editor().GetControl(), QStringLiteral("Q"));
    Click(ClientOf({300, 220}));
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(text->m_text, "Q" + before);
}

} // namespace
