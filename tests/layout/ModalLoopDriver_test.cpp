// The real mouse loop and the input that comes in the same round of events as the release
// that ends it: a slow step (a large picture repainted) lets a double click's second press
// arrive before the first click's loop has returned.

#include "layout/ModalLoopDriver.h"
#include "layout/TrackingLoop.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Follows the mouse until the release.
class FollowingLoop : public clsTrackingLoop {
public:
    void OnMouseMove(platform::Point, Qt::KeyboardModifiers) override {}
    void OnRelease(platform::Point, Qt::KeyboardModifiers) override { released = true; }
    void OnCancel() override {}
    bool released = false;
};

// A press runs a mouse loop, as a press on the page does; a double click opens a modal
// dialog, as a double click on a picture opens the Image Editor.
class LoopingWidget : public QWidget {
public:
    struct Opened {
        QWidget* grabber;
        bool loopRunning;
    };
    std::vector<Opened> dialogs;
    int loopsReleased = 0;
    std::vector<QEvent::Type> handled;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        handled.push_back(event->type());
        FollowingLoop loop;
        if (ModalLoopDriver::Run(this, loop) && loop.released) {
            ++loopsReleased;
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override { handled.push_back(event->type()); }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        handled.push_back(event->type());
        QDialog dialog(this);
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            dialogs.push_back({QWidget::mouseGrabber(), ModalLoopDriver::IsRunning()});
            dialog.reject();
        });
        dialog.exec();
    }
};

TEST(ModalLoopDriverTest, ADialogOfInputThatCameWithTheLoopsEndOpensOnceTheLoopHasLetGo) {
    LoopingWidget widget;
    widget.resize(200, 150);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QPoint at(60, 40);
    // The first click's release and the second click of the double click, all in one
    // round: the first click's loop has ended but not yet returned.
    QTimer::singleShot(0, &widget, [&widget, at] {
        QTest::mouseMove(&widget, at + QPoint(1, 0));
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
        QTest::mousePress(&widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(&widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, at);
    });
    // Should a loop wait for a release that never comes, Esc ends it rather than hangs.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &widget, [&widget] {
        if (ModalLoopDriver::IsRunning()) {
            ADD_FAILURE() << "a mouse loop waits for a release that the user gave";
            QTest::keyClick(&widget, Qt::Key_Escape);
        }
    });
    guard.start(2000);
    QTest::mousePress(&widget, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    guard.stop();

    ASSERT_EQ(widget.dialogs.size(), 1u) << "the double click opens its dialog once";
    EXPECT_EQ(widget.dialogs[0].grabber, nullptr) << "the loop has let go of the mouse";
    EXPECT_FALSE(widget.dialogs[0].loopRunning);
    EXPECT_EQ(widget.loopsReleased, 2) << "each press ran its loop to its release";
    // The second click's events came in the order the user gave them; the loops took the
    // releases.
    EXPECT_EQ(widget.handled,
              (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonPress,
                                         QEvent::MouseButtonDblClick}));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
