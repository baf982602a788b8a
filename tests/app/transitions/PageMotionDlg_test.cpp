/*
 * Drives the transition dialog as a user would, with mouse and keys, and checks what it returns
 * and what its preview paints. A test makes a Dialog, hands Run a function of user actions, and
 * reads m_effect and GetSpeed once the modal loop has ended. The preview's waits go to a callback
 * that records the milliseconds and a picture, so a test sees the animation step by step without
 * its delays. The picture on show carries over from one dialog to the next, so tests compare
 * pictures with one another and not with a fixed one.
 */
#include "app/transitions/PageMotionDlg.h"
#include "platform/PromptService.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The dialog with the preview's waits recorded instead of waited.
struct Dialog {
    clsPageMotionDlg dialog;
    std::vector<int> waits;
    // What the preview showed at each wait.
    std::vector<QImage> atWaits;

    // The callback keeps this, so the object has to stay at its address while the dialog can play.
    // It adds to both vectors in one go, so atWaits[i] is the picture shown at waits[i].
    Dialog(int effect, int speed) : dialog(effect, speed) {
        dialog.SetPreviewWait([this](int milliseconds) {
            waits.push_back(milliseconds);
            atWaits.push_back(Preview());
        });
    }
    QComboBox* List() { return dialog.findChild<QComboBox*>(QStringLiteral("effectList")); }
    QSlider* Slider() { return dialog.findChild<QSlider*>(QStringLiteral("speedSlider")); }
    QWidget* PreviewControl() { return dialog.findChild<QWidget*>(QStringLiteral("preview")); }
    QImage Preview() {
        // One fixed format, since images of different formats compare as unequal.
        return PreviewControl()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    void Click(const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    // Runs the dialog modally while `act` does what a user would; the dialog is cancelled
    // when `act` leaves it open.
    int Run(const std::function<void()>& act) {
        // DoModal blocks until the dialog closes, so the actions are queued first and run from its
        // event loop.
        QTimer::singleShot(0, &dialog, [&] {
            act();
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        return dialog.DoModal();
    }
};

} // namespace

TEST(PageMotionDlg, OpensWithTheEffectSelectedAndTheSliderAtTheSpeed) {
    struct Row {
        int effect, speed;
        const char* selected;
        // The slider runs against the speed: position = 4 - speed, so speed 3 stands at 1 and
        // speed 0, the fastest, at 4.
        int position;
    } const rows[] = {{33, 2, "Fade - Dissolve", 2}, {-1, 3, "", 1}, {5, 0, "Cover Left", 4}};
    for (const Row& row : rows) {
        Dialog d(row.effect, row.speed);
        const int result = d.Run([&] {
            EXPECT_EQ(d.List()->count(), 48);
            EXPECT_EQ(d.List()->currentText(), QString::fromLatin1(row.selected));
            EXPECT_EQ(d.List()->currentIndex(), row.effect);
            EXPECT_EQ(d.Slider()->value(), row.position);
            EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("Frame Transition"));
            QTest::keyClick(&d.dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(result, platform::IDCANCEL) << row.effect;
        EXPECT_TRUE(d.waits.empty()) << "opening plays nothing";
    }
}

TEST(PageMotionDlg, DraggingTheSliderRightPlaysAPreviewAndInsertReturnsTheFastestSpeed) {
    Dialog d(33, 2);
    const int result = d.Run([&] {
        QSlider* slider = d.Slider();
        const int y = slider->height() / 2;
        // Speed 2 puts the handle at 2, the middle of 0 to 4, so a press at half the width takes
        // hold of it.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, y));
        QTest::mouseMove(slider, QPoint(slider->width() - 1, y));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, y));
        EXPECT_EQ(slider->value(), 4);
        // The release played the dissolve at the new speed: 5 steps of 100 ms.
        EXPECT_EQ(d.waits, std::vector<int>(5, 100));
        d.Click(QStringLiteral("&Insert"));
    });
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(d.dialog.m_effect, 33);
    EXPECT_EQ(d.dialog.GetSpeed(), 0);
}

TEST(PageMotionDlg, KeyboardChangesPlayForTheListButNotForTheSlider) {
    Dialog d(36, 2);
    const int result = d.Run([&] {
        d.Slider()->setFocus();
        QTest::keyClick(d.Slider(), Qt::Key_Home); // the slowest speed, without a preview
        EXPECT_TRUE(d.waits.empty());
        QTest::keyClick(d.List(), Qt::Key_Down); // "Wipe Left - Fast-in, Slow-out"
        // Home left the slider at 0, which is speed 4: 20 steps, where the tests at speed 0 count
        // 5.
        EXPECT_EQ(d.waits.size(), 20u);
        d.Click(QStringLiteral("&Insert"));
    });
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_EQ(d.dialog.m_effect, 37);
    EXPECT_EQ(d.dialog.GetSpeed(), 4);
}

TEST(PageMotionDlg, TwoPreviewsInARowEndOnTheOpeningPicture) {
    QImage opening, afterOne, afterTwo;
    Dialog d(36, 0); // Wipe Left, 5 steps
    d.Run([&] {
        opening = d.Preview();
        QTest::mouseClick(d.PreviewControl(), Qt::LeftButton);
        afterOne = d.Preview();
        QTest::mouseClick(d.PreviewControl(), Qt::LeftButton);
        afterTwo = d.Preview();
        d.Click(QStringLiteral("&Cancel"));
    });
    EXPECT_NE(afterOne, opening);
    EXPECT_EQ(afterTwo, opening);
    // Two previews of 5 steps. Stopping the test here on a mismatch keeps atWaits[0] below from
    // reading an empty vector.
    ASSERT_EQ(d.waits, std::vector<int>(10, 100));
    // After the first step the left fifth (26 columns) shows the new picture.
    const QImage& first = d.atWaits[0];
    EXPECT_EQ(first.copy(0, 0, 26, first.height()), afterOne.copy(0, 0, 26, first.height()));
    // Columns 26 to 133 still show the old picture: a fifth of 134 columns is 26 in whole numbers.
    EXPECT_EQ(first.copy(26, 0, 108, first.height()), opening.copy(26, 0, 108, first.height()));

    // The picture on show outlives the dialog: one more preview, and the next dialog opens
    // with the picture it ended on.
    Dialog once(36, 0);
    // The first dialog ended on its opening picture, so this single preview ends on afterOne. Run
    // then cancels the open dialog, which does not undo the change.
    once.Run([&] { QTest::mouseClick(once.PreviewControl(), Qt::LeftButton); });
    Dialog next(-1, 0);
    next.Run([&] { EXPECT_EQ(next.Preview(), afterOne); });
}

TEST(PageMotionDlg, WithoutAnEffectTheClickShowsThePictureAndInsertReturnsNone) {
    Dialog d(-1, 1);
    const int result = d.Run([&] {
        const QImage before = d.Preview();
        QTest::mouseClick(d.PreviewControl(), Qt::LeftButton);
        EXPECT_EQ(d.Preview(), before);
        d.Click(QStringLiteral("&Insert"));
    });
    EXPECT_EQ(result, platform::IDOK);
    EXPECT_TRUE(d.waits.empty());
    EXPECT_EQ(d.dialog.m_effect, -1);
    EXPECT_EQ(d.dialog.GetSpeed(), 1);
}
