// The frame dialogs: the Move Frame number kept within the animation, the Delete Frames
// warning's answers, and the New Image size proposed from what was last confirmed.

#include "AnimationFixture.h"

#include "app/DeletePageDlg.h"
#include "app/MovePageDlg.h"
#include "app/NewImageDlg.h"
#include "paint/SpinNumberEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

TEST(MovePageDlg, BringsATypedNumberIntoTheAnimationAndKeepsTheFocus) {
    struct Case {
        const char* typed;
        int expected;
        bool clamped;
    };
    // With five frames, 9 comes down to 5 and 0 goes up to 1, while 3 is in range and stays. The
    // last case is too big for a 32-bit int and must still end at 5.
    for (const Case& c : {Case{"9", 5, true}, Case{"0", 1, true}, Case{"3", 3, false},
                          Case{"99999999999", 5, true}}) {
        clsMovePageDlg dialog(5);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // Keyboard focus needs an active window; without this wait the focus check below could
        // fail for reasons unrelated to the clamping.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QSpinBox* number = dialog.NumberEdit();
        EXPECT_EQ(number->value(), 1);
        number->setFocus();
        // The typed digits must replace the initial 1; added to it, a 3 would read as 13 or 31 and
        // be clamped.
        number->selectAll();
        QTest::keyClicks(number, QString::fromLatin1(c.typed));
        // Leaving the edit (Tab to the buttons).
        QTest::keyClick(number, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(dialog.Number(), c.expected) << c.typed;
        EXPECT_EQ(number->text().toInt(), c.expected) << c.typed;
        // A corrected number holds the focus despite the Tab; an accepted one lets it move on.
        EXPECT_EQ(number->hasFocus(), c.clamped) << c.typed;
    }
    // One frame: the spin's range is 1 to 1.
    clsMovePageDlg single(1);
    EXPECT_EQ(single.NumberEdit()->minimum(), 1);
    EXPECT_EQ(single.NumberEdit()->maximum(), 1);
}

TEST(DeletePageDlg, ShowsTheWarningFlagAndReturnsItsState) {
    clsDeletePageDlg dialog(true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Warning"));
    EXPECT_TRUE(dialog.ShowWarning());
    // The state is read back from the open dialog, with no button pressed.
    dialog.findChild<QCheckBox*>()->setChecked(false);
    EXPECT_FALSE(dialog.ShowWarning());
}

TEST_F(AnimationTest, NewImageProposesTheSizeLastConfirmed) {
    Options().NewImageSizeX = 200;
    Options().NewImageSizeY = 200;
    bool asked = false;
    // The first function acts on the dialog that the second one opens. The cast is unchecked, so
    // that dialog has to be a clsNewImageDlg.
    WithDialog(
        [](QDialog& dialog) {
            auto& sizes = static_cast<clsNewImageDlg&>(dialog);
            EXPECT_EQ(sizes.WidthEdit()->Edit()->GetMaximum(), 1600);
            EXPECT_EQ(sizes.HeightEdit()->Edit()->GetMinimum(), 1);
            sizes.WidthEdit()->SetValue(64);
            sizes.HeightEdit()->SetValue(48);
            dialog.accept();
        },
        [&] { asked = AskNewImageSize(Options()); });
    EXPECT_TRUE(asked);
    WithDialog(
        [](QDialog& dialog) {
            auto& sizes = static_cast<clsNewImageDlg&>(dialog);
            EXPECT_EQ(sizes.ImageWidth(), 64);
            EXPECT_EQ(sizes.ImageHeight(), 48);
            // This width is set only to be discarded: after the reject the options still hold 64.
            sizes.WidthEdit()->SetValue(10);
            dialog.reject();
        },
        [&] { asked = AskNewImageSize(Options()); });
    EXPECT_FALSE(asked);
    EXPECT_EQ(Options().NewImageSizeX, 64);
}
