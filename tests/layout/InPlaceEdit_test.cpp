// Editing a text object's text in place: what opens the editor and with which text and
// caret, the zoom below which it stays closed, the keys that end it with or without the
// text, line breaks and tabs, the Edit commands it takes, and the one undo step it leaves.

#include "LayoutDoubles.h"

#include "layout/FrameworkGlobals.h"
#include "layout/InPlaceEdit.h"
#include "objects/DrawingTools.h"
#include "objects/GroupInfo.h"
#include "objects/LumenViewObj.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/CommandIds.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

// The page holds one selected text object, "Hi", in the rectangle 20,20 - 120,60, which is why
// presses at 30,30 hit it. The editor belongs to the view, and the helpers reach it through there.
class InPlaceEditTest : public ::testing::Test {
protected:
    InPlaceEditTest() {
        f.RegisterTools();
        f.view->SetGridOn(false);
        // A negative height gives the character height, here 10 pixels. It is set before the
        // object is created, and the zoom limit tested below follows from it.
        f.env.options.DefaultObjectFont.lfHeight = -10;
        f.env.options.DefaultObjectFont.SetFaceName(QStringLiteral("DejaVu Sans"));
        std::unique_ptr<clsLumenObj> object = f.view->CreateObjectForTool(kToolText);
        const Rect rect(20, 20, 120, 60);
        object->InitNew(f.view.get(), &rect, true);
        text = static_cast<clsTextObj*>(object.get());
        text->m_text = QStringLiteral("Hi");
        f.Objects().Add(std::move(object));
        f.Select({text});
    }
    // Closes an editor that a failed check left open, without writing its text, while the view
    // still exists. With nothing open the call just returns false.
    ~InPlaceEditTest() override { Editor().EndEdit(false, 0); }

    clsInPlaceEdit& Editor() { return f.view->GetInPlaceEdit(); }
    // Null while no editor is open, so Caret() may only be called during editing.
    QPlainTextEdit* Control() { return Editor().GetControl(); }
    int Caret() { return Control()->textCursor().position(); }

    LayoutFixture f;
    clsTextObj* text = nullptr;
};

TEST_F(InPlaceEditTest, ATypedCharacterJoinsTheTextAndAClickPutsTheCaretFirst) {
    // A typed character is added at the end with the caret behind it, so "Hia" has the caret at 3.
    // Enter opens the editor too but adds nothing and leaves the caret at 0.
    struct Case {
        QChar typed;
        QString shown;
        int caret;
    } const cases[] = {
        {QLatin1Char('a'), QStringLiteral("Hia"), 3},
        {QLatin1Char('-'), QStringLiteral("Hi-"), 3},
        {QLatin1Char('.'), QStringLiteral("Hi."), 3},
        {QLatin1Char('\r'), QStringLiteral("Hi"), 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(f.view->OnTypedCharacter(c.typed, Qt::NoModifier)) << int(c.typed.unicode());
        EXPECT_TRUE(Editor().IsEditing(clsInPlaceEdit::kCtrlId));
        EXPECT_EQ(Control()->toPlainText(), c.shown);
        EXPECT_EQ(Caret(), c.caret) << int(c.typed.unicode());
        // Dropping the text keeps the object at "Hi" for the next case.
        Editor().EndEdit(false, 0);
    }
    // The first two arguments are the place of the click in page coordinates, and a null QChar
    // says that no character was typed.
    ASSERT_TRUE(Editor().BeginEdit(30, 30, text, QChar()));
    EXPECT_EQ(Control()->toPlainText(), QStringLiteral("Hi"));
    EXPECT_EQ(Caret(), 0);
    EXPECT_TRUE(Editor().IsPointInEditRect(30, 30));
    EXPECT_FALSE(Editor().IsPointInEditRect(200, 30));
    Editor().EndEdit(false, 0);

    // A click beside the text, a Tab and an object without text open nothing.
    EXPECT_FALSE(Editor().BeginEdit(200, 200, text, QChar()));
    EXPECT_FALSE(Editor().BeginEdit(30, 30, text, QLatin1Char('\t')));
    TestBox* box = f.AddBox(Rect(0, 100, 50, 150), platform::RGB(1, 2, 3));
    EXPECT_FALSE(Editor().BeginEdit(10, 110, box, QLatin1Char('a')));
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(Control(), nullptr);
}

TEST_F(InPlaceEditTest, TheEditorShowsTheFillAndGreyOnlyWithoutOne) {
    // A fill in the animation's transparent colour is still a fill: the editor shows it.
    const platform::COLORREF green = platform::RGB(0, 255, 0);
    f.env.options.TransColor = green;
    struct Case {
        platform::COLORREF fill;
        QColor shown;
    } const cases[] = {
        {platform::RGB(10, 20, 30), QColor(10, 20, 30)},
        {green, QColor(0, 255, 0)},
        {platform::kColorNone, QColor(0xD4, 0xD4, 0xD4)},
    };
    for (const Case& c : cases) {
        text->m_fillColor = c.fill;
        ASSERT_TRUE(Editor().BeginEdit(30, 30, text, QChar()));
        // The base colour of the palette is the background of the control.
        EXPECT_EQ(Control()->palette().color(QPalette::Base), c.shown) << c.fill;
        Editor().EndEdit(false, 0);
    }
}

TEST_F(InPlaceEditTest, TypingStartsOnlyOnALoneFocusedObjectWithoutShift) {
    EXPECT_FALSE(f.view->OnTypedCharacter(QLatin1Char('A'), Qt::ShiftModifier));
    TestBox* box = f.AddBox(Rect(0, 100, 50, 150), platform::RGB(1, 2, 3));
    f.Select({text, box});
    EXPECT_FALSE(f.view->OnTypedCharacter(QLatin1Char('a'), Qt::NoModifier));
    f.view->ClearSelection();
    EXPECT_FALSE(f.view->OnTypedCharacter(QLatin1Char('a'), Qt::NoModifier));
    // A refused character must not leave an editor open behind it.
    EXPECT_FALSE(Editor().IsEditing());
}

TEST_F(InPlaceEditTest, TextUnderNinePixelsIsNotEditedInPlace) {
    // A 10-pixel font at 80 per cent: 80 < 900 / 10. The editor says so before it is asked
    // to open, and the view's zoom steps decide it (90 per cent is just enough).
    struct Case {
        int zoom;
        bool edited;
    } const cases[] = {{80, false}, {90, true}, {100, true}};
    for (const Case& c : cases) {
        f.view->SetZoom(c.zoom);
        // Makes sure that the zoom asked for was really taken, as the limit is checked right at
        // its edge.
        ASSERT_EQ(f.view->GetZoom(), c.zoom);
        EXPECT_EQ(Editor().CanEdit(*text), c.edited) << c.zoom;
        EXPECT_EQ(f.view->OnTypedCharacter(QLatin1Char('a'), Qt::NoModifier), c.edited) << c.zoom;
        // Closes what the typed character opened, so that BeginEdit is tried from the same state
        // as it was.
        Editor().EndEdit(false, 0);
        EXPECT_EQ(Editor().BeginEdit(30, 30, text, QChar()), c.edited) << c.zoom;
        Editor().EndEdit(false, 0);
    }
    EXPECT_FALSE(Editor().CanEdit(*f.AddBox(Rect(0, 100, 50, 150), platform::RGB(1, 2, 3))))
        << "an object without a text";

    // A font that leaves its height to the system is taken at the height it shows with.
    platform::LogFont& objectFont = clsFrameworkGlobals::Get().m_lfObjectFont;
    // These globals are one object for the whole process, so a changed height would reach later
    // tests. The checks up to the restoring line are EXPECTs, which do not leave the test early
    // when they fail.
    const platform::LogFont kept = objectFont;
    objectFont.lfHeight = 0;
    text->m_font.LogFont().lfHeight = 0;
    // The height is set to 0 in all three places, the framework's font, the object's own and the
    // root object's, so that GetLogFont has none to return.
    f.animation.frame.GetRootObject()->m_frameFont.LogFont().lfHeight = 0;
    platform::LogFont lf;
    text->GetLogFont(&lf, true);
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_TRUE(Editor().BeginEdit(30, 30, text, QChar()));
    // The control must end up with a real size in pixels, although the font asked for had a height
    // of 0.
    EXPECT_GT(Control()->font().pixelSize(), 0);
    objectFont = kept;
}

TEST_F(InPlaceEditTest, EscDropsTheTextAndEnterWritesItAsOneStep) {
    ASSERT_TRUE(f.view->OnTypedCharacter(QLatin1Char('x'), Qt::NoModifier));
    QTest::keyClick(Control(), Qt::Key_Escape);
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(text->m_text, QStringLiteral("Hi"));
    EXPECT_TRUE(f.view->undoCodes.empty());

    ASSERT_TRUE(f.view->OnTypedCharacter(QLatin1Char('x'), Qt::NoModifier));
    QTest::keyClicks(Control(), QStringLiteral("yz"));
    QTest::keyClick(Control(), Qt::Key_Return);
    EXPECT_FALSE(Editor().IsEditing());
    EXPECT_EQ(text->m_text, QStringLiteral("Hixyz"));
    // The character that opened the editor and the two typed into it make one step together.
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{clsUndoSnapshot::kTextEdit});

    // Unchanged text is a step too; the Esc command drops the text.
    ASSERT_TRUE(Editor().BeginEdit(30, 30, text, QChar()));
    EXPECT_TRUE(Editor().EndEdit(true, 0));
    EXPECT_EQ(f.view->undoCodes.size(), 2u);
    ASSERT_TRUE(f.view->OnTypedCharacter(QLatin1Char('q'), Qt::NoModifier));
    // The Esc command overrides the true that asks for the text to be written, so the step count
    // stays at 2.
    EXPECT_TRUE(Editor().EndEdit(true, clsInPlaceEdit::kEscapeCommand));
    EXPECT_EQ(text->m_text, QStringLiteral("Hixyz"));
    EXPECT_EQ(f.view->undoCodes.size(), 2u);
    EXPECT_FALSE(Editor().EndEdit(true, 0)) << "nothing is being edited";

    // The first undo takes back the step with the unchanged text and the second the change from
    // "Hi" to "Hixyz".
    f.view->OnEditUndo();
    f.view->OnEditUndo();
    EXPECT_EQ(static_cast<clsTextObj*>(f.Objects()[0])->m_text, QStringLiteral("Hi"));
}

TEST_F(InPlaceEditTest, LineBreaksAreStoredAsCarriageReturnAndLineFeed) {
    text->m_text = QStringLiteral("one\r\ntwo");
    ASSERT_TRUE(f.view->OnTypedCharacter(QLatin1Char('!'), Qt::NoModifier));
    // The control works with a single line feed, and the pair is put back when the text is
    // written.
    EXPECT_EQ(Control()->toPlainText(), QStringLiteral("one\ntwo!"));
    // Enter with Shift or with Ctrl breaks the line and keeps the editor open, so these two leave
    // an empty line between them.
    QTest::keyClick(Control(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(Control(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(Editor().IsEditing());
    QTest::keyClick(Control(), Qt::Key_Tab);
    QTest::keyClicks(Control(), QStringLiteral("3"));
    // With the framework's setting Enter alone breaks the line as Ctrl+Enter does.
    clsFrameworkGlobals::Get().m_dwEnterEndsEdit = clsFrameworkGlobals::kEnterEndsEditKey;
    QTest::keyClick(Control(), Qt::Key_Return);
    // The setting is shared by the whole process and goes back to 0 at once; the next Enter then
    // ends the editing again.
    clsFrameworkGlobals::Get().m_dwEnterEndsEdit = 0;
    EXPECT_TRUE(Editor().IsEditing());
    QTest::keyClick(Control(), Qt::Key_Return);
    // After "two!" come the two breaks, the tab and the 3, then the break from Enter under the
    // setting. The Enter that ends the editing adds nothing.
    EXPECT_EQ(text->m_text, QStringLiteral("one\r\ntwo!\r\n\r\n\t3\r\n"));
}

TEST_F(InPlaceEditTest, EditCommandsActOnTheOpenControl) {
    ASSERT_TRUE(Editor().BeginEdit(30, 30, text, QChar()));
    Control()->selectAll();
    bool enabled = false;
    // The return value says whether the editor takes the command at all, and the flag whether it
    // is enabled: Select All further down is taken but disabled.
    ASSERT_TRUE(Editor().QueryCommand(cmd::kEditCopy, &enabled));
    EXPECT_TRUE(enabled);
    // For an edit command EndEdit acts on the control and leaves it open, despite its name and the
    // true.
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kEditCopy));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Hi"));
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kEditDelete));
    EXPECT_EQ(Control()->toPlainText(), QString());
    ASSERT_TRUE(Editor().QueryCommand(cmd::kEditUndo, &enabled));
    EXPECT_TRUE(enabled);
    // This is the control's own undo; the view's history is not touched, as the empty list of
    // codes confirms below.
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kEditUndo));
    EXPECT_EQ(Control()->toPlainText(), QStringLiteral("Hi"));
    // Moving the caret drops any selection, so that the paste adds to "Hi" and does not replace
    // it.
    Control()->moveCursor(QTextCursor::End);
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kEditPaste));
    EXPECT_EQ(Control()->toPlainText(), QStringLiteral("HiHi"));
    Control()->selectAll();
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kEditCut));
    EXPECT_EQ(Control()->toPlainText(), QString());
    // Select All and Redo do nothing.
    ASSERT_TRUE(Editor().QueryCommand(cmd::kEditSelectAll, &enabled));
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kEditSelectAll));
    EXPECT_TRUE(Editor().IsEditing());
    EXPECT_TRUE(f.view->undoCodes.empty());

    // Any other command ends the editing with the text.
    EXPECT_TRUE(Editor().EndEdit(true, cmd::kAlignLeft));
    EXPECT_FALSE(Editor().IsEditing());
    // The Cut before had emptied the control, so the text written is empty too.
    EXPECT_EQ(text->m_text, QString());
    EXPECT_FALSE(Editor().QueryCommand(cmd::kEditCopy, &enabled));
}

TEST_F(InPlaceEditTest, APressBesideTheTextEndsTheEditingWithIt) {
    for (const bool right : {true, false}) {
        text->m_text = QStringLiteral("Hi");
        // The press beside the text in the round before may have changed the selection, and typing
        // needs the text object alone in it.
        f.Select({text});
        ASSERT_TRUE(f.view->OnTypedCharacter(QLatin1Char('z'), Qt::NoModifier));
        const auto press = [this, right](Point page) {
            const Point client = f.view->DocToClient(page);
            if (right) {
                f.view->OnRButtonDown(client);
            } else {
                // A left press may start a tracking loop, so a script that cancels it at once is
                // waiting. Assigning the list also drops a script that the press before did not
                // use.
                f.view->scripts = {{{LoopStep::kCancel, client}}};
                f.view->HandleLButtonDown(Qt::NoModifier, client);
            }
        };
        press(Point(30, 30));
        EXPECT_TRUE(Editor().IsEditing()) << "a press in the text is the control's";
        press(Point(300, 200));
        EXPECT_FALSE(Editor().IsEditing());
        EXPECT_EQ(text->m_text, QStringLiteral("Hiz")) << right;
    }
}

TEST_F(InPlaceEditTest, AShortEditingRectangleGetsOneLine) {
    text->m_editRect = Rect(20, 20, 120, 25);
    // The editing rectangle is 5 pixels high, too low for a line. The editor keeps its left, top
    // and right sides and gets the height of one line plus 2: with a line of 12 it would reach
    // from 20 down to 34.
    ASSERT_TRUE(Editor().BeginEdit(30, 22, text, QChar()));
    const int line = QFontMetrics(Control()->font()).height();
    EXPECT_EQ(Control()->geometry(),
              f.view->DocToClientRect(Rect(20, 20, 120, 22 + line), true).ToQRect());
}

TEST_F(InPlaceEditTest, APressIntoAGroupMembersTextEditsIt) {
    TestBox* box = f.AddBox(Rect(150, 20, 200, 60), platform::RGB(1, 2, 3));
    f.Select({text, box});
    f.view->MakeGroup(f.view->GetSelectionList(), false);
    f.view->HandleLButtonDown(Qt::NoModifier, f.view->DocToClient(Point(30, 30)));
    EXPECT_TRUE(Editor().IsEditing());
    // The press edits the member itself although the whole group is selected.
    EXPECT_EQ(Editor().GetObject(), text);
    Editor().EndEdit(false, 0);

    // With member texts kept from in-place editing the press drags the group instead.
    text->GetOwnGroupInfo()->m_flags[2] = false;
    const Point client = f.view->DocToClient(Point(30, 30));
    f.view->scripts = {{{LoopStep::kCancel, client}}};
    f.view->HandleLButtonDown(Qt::NoModifier, client);
    EXPECT_FALSE(Editor().IsEditing());
    // Only the second press ran a tracking loop; the first went straight to the editor.
    EXPECT_EQ(f.view->loopsRun, 1);
}

} // namespace
