// Move Frame from the Frame menu: the frame being edited goes to the number typed in the
// dialog, the frame that then stands at its old place is the one shown, and the new order
// is a change that is saved.

#include "SavedAnimation.h"

#include "app/MainFrame.h"
#include "app/MovePageDlg.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"

#include <QDialog>
#include <QSpinBox>
#include <QTest>

namespace {

TEST_F(SavedAnimationTest, MoveFrameFromTheFrameMenuPutsTheFrameAtTheNumberTyped) {
    const QString path = dir.filePath(QStringLiteral("A.qlr"));
    OpenAtWork(path);
    const int zoom = View()->GetZoom();
    // The frames are told apart by their object counts; each move starts from the order the
    // one before left. An empty number is the dialog cancelled.
    struct Move {
        const char* name;
        int current;
        const char* typed;
        Counts order;
    };
    const Move moves[] = {
        {"the first frame to the last place", 0, "3", {1, 3, 2}},
        {"the second frame to the first place", 1, "1", {3, 1, 2}},
        {"a number past the last is the last place", 0, "9", {1, 2, 3}},
        {"a frame to its own place", 1, "2", {1, 2, 3}},
        {"cancelled", 2, "", {1, 2, 3}},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        Key(Qt::Key_F7); // First Frame
        for (int i = 0; i < move.current; ++i) {
            Key(Qt::Key_F9); // Next Frame
        }
        ASSERT_EQ(Document()->GetCurrentIndex(), move.current);
        const QString typed = QString::fromLatin1(move.typed);
        bool asked = false;
        AnswerDialog([&asked, typed](QDialog* dialog) {
            asked = true;
            auto* dlg = qobject_cast<clsMovePageDlg*>(dialog);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->NumberEdit()->maximum(), 3);
            if (typed.isEmpty()) {
                ClickButton(dialog, QStringLiteral("&Cancel"));
                return;
            }
            dlg->NumberEdit()->selectAll();
            QTest::keyClicks(dlg->NumberEdit(), typed);
            QTest::keyClick(dlg->NumberEdit(), Qt::Key_Return);
        });
        ChooseMenuItem('r', QStringLiteral("m"));
        ASSERT_TRUE(asked);
        Main()->activateWindow(); // back from the dialog
        EXPECT_EQ(ObjectCounts(Document()), move.order);
        // The same place, showing the frame that stands there now, at the same zoom.
        EXPECT_EQ(Document()->GetCurrentIndex(), move.current);
        EXPECT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(),
                  move.order[size_t(move.current)]);
        EXPECT_EQ(View()->GetZoom(), zoom);
        EXPECT_TRUE(Document()->IsModified()) << "the first move is a change to save";
    }
    const QByteArray before = FileBytes(path);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(FileBytes(path), before);
    EXPECT_EQ(CountsInFile(path), (Counts{1, 2, 3}));
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
