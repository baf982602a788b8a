/*
 * Runs dockable sizing bars in a real main window and compares three things: the size a bar shows,
 * the size it keeps for each docking direction, and what is stored in the settings. The tests
 * build a Frame, add bars through it and mostly poll for a result, because dock layouts settle
 * through the event loop. Positions travel through SaveDockState and LoadDockState, sizes through
 * GlobalSaveState and GlobalLoadState, and a full restore needs both pairs. The settings store and
 * the static bar registry outlive a single test, so groups are cleared around each one and
 * registry counts assume no leftover bars.
 */
#include "controls/BarState.h"
#include "controls/SizingControlBar.h"
#include "platform/Settings.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using platform::Settings;

namespace {

// Also serves as a prefix: a bar's sizes go to a sibling group such as "Bar-SCBar-59425", not to a
// child of "Bar".
const QString kSection = QStringLiteral("Bar");

struct Frame {
    Frame() {
        window.setCentralWidget(new QWidget);
        window.resize(900, 700);
    }
    // The id must be the same when a window is rebuilt, since the settings group of the bar's
    // sizes is derived from it. The function returns a pointer, so it checks with EXPECT_TRUE;
    // ASSERT_TRUE compiles only in functions returning void.
    clsSizingControlBar2* AddBar(unsigned id, uint32_t side, QSize size) {
        auto* bar = new clsSizingControlBar2;
        bar->setWidget(new QTextEdit);
        EXPECT_TRUE(bar->Create(QStringLiteral("Bar %1").arg(id), &window, size, true, id, side));
        return bar;
    }
    void Show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QMainWindow window;
};

class SizingBarTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Store().remove(kSection); }
    // Removing "Bar" alone would leave the sibling groups with the bars' sizes behind, so every
    // top-level group with that prefix goes. The loop walks a list already taken from the store,
    // which makes removing groups inside it harmless.
    void TearDown() override {
        for (const QString& group : Settings::Store().childGroups()) {
            if (group.startsWith(kSection)) {
                Settings::Store().remove(group);
            }
        }
    }
};

TEST_F(SizingBarTest, BarsDockOnEachSideAtTheirSizesAndFloat) {
    Frame frame;
    auto* left = frame.AddBar(59429, clsSizingControlBar::kAlignLeft, QSize(180, 200));
    auto* top = frame.AddBar(59425, clsSizingControlBar::kAlignTop, QSize(260, 120));
    auto* right = frame.AddBar(59430, clsSizingControlBar::kAlignRight, QSize(150, 200));
    auto* bottom = frame.AddBar(59431, clsSizingControlBar::kAlignBottom, QSize(200, 90));
    frame.Show();
    EXPECT_EQ(4u, clsSizingControlBar::Registry().size());
    // A bar at the left or right is measured by its width, one at the top or bottom by its height;
    // the other dimension follows the frame. Each wait handles events for up to two seconds until
    // the layout has settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return left->width() == 180; }, 2000)) << left->width();
    EXPECT_TRUE(QTest::qWaitFor([&] { return right->width() == 150; }, 2000)) << right->width();
    EXPECT_TRUE(QTest::qWaitFor([&] { return top->height() == 120; }, 2000)) << top->height();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bottom->height() == 90; }, 2000)) << bottom->height();
    EXPECT_TRUE(top->IsRowHorizontal());
    EXPECT_TRUE(left->IsRowVertical());
    // In a horizontal row the caption stands upright.
    EXPECT_TRUE(top->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar));
    EXPECT_FALSE(left->features().testFlag(QDockWidget::DockWidgetVerticalTitleBar));
    // Floating, a bar takes its floating size.
    left->setFloating(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return left->size() == QSize(180, 200); }, 2000))
        << left->width() << "x" << left->height();
    EXPECT_TRUE(left->IsFloatingBar());
    delete left;
    // After the delete the pointer serves just as an address to look up and must not be
    // dereferenced. The result -1 means not registered, and the count falls from 4 to 3.
    EXPECT_EQ(-1, clsSizingControlBar::FindSizingBar(left));
    EXPECT_EQ(3u, clsSizingControlBar::Registry().size());
}

TEST_F(SizingBarTest, ASmallFrameShowsItsBarsSmallerAndGrownBackAtTheirSizes) {
    Frame frame;
    auto* left = frame.AddBar(59429, clsSizingControlBar::kAlignLeft, QSize(200, 200));
    auto* right = frame.AddBar(59430, clsSizingControlBar::kAlignRight, QSize(200, 200));
    auto* bottom = frame.AddBar(59431, clsSizingControlBar::kAlignBottom, QSize(200, 150));
    // Makes the later check stricter: the bar's own minimum height equals its full height of 150,
    // yet the small frame must still push it below that.
    bottom->SetMinimumBarSize(QSize(150, 150));
    frame.Show();
    QWidget* centre = frame.window.centralWidget();
    const auto sizes = [&] {
        return std::vector<int>{left->width(), right->width(), bottom->height()};
    };
    const std::vector<int> given{200, 200, 150};
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizes() == given; }, 2000)) << sizes()[0];

    // The bars take more than half of a frame of 700 by 600, and keep their sizes while
    // the centre has its room.
    frame.window.resize(700, 600);
    // No change is expected here, so there is no condition to poll for; a fixed wait gives a wrong
    // shrink the time to appear.
    QTest::qWait(50);
    EXPECT_EQ(sizes(), given);

    // In a small frame the bars give way to the centre, also below their own minimum,
    // each side in proportion; what the user chose is kept.
    frame.window.resize(420, 260);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return centre->width() >= clsSizingControlBar::kCentreRoom.width() &&
                   centre->height() >= clsSizingControlBar::kCentreRoom.height();
        },
        2000))
        << centre->width() << "x" << centre->height();
    // Both side bars want 200, so proportional shares are equal; one pixel is left for rounding.
    EXPECT_NEAR(left->width(), right->width(), 1);
    EXPECT_GT(left->width(), clsSizingControlBar::kMinimumSize.width());
    EXPECT_LT(bottom->height(), 150);
    // VertSize holds the size kept for docking at the left or right, HorzSize the one for top or
    // bottom. If shrinking wrote into them, the bars could not grow back below.
    EXPECT_EQ(left->VertSize().width(), 200);
    EXPECT_EQ(right->VertSize().width(), 200);
    EXPECT_EQ(bottom->HorzSize().height(), 150);

    frame.window.resize(900, 700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizes() == given; }, 2000))
        << sizes()[0] << " " << sizes()[1] << " " << sizes()[2];
}

TEST_F(SizingBarTest, SizesAreSavedAndLoadedNeverBelowTheMinimum) {
    Frame frame;
    // The bar is not shown, so the saved numbers come straight from this size and not from a
    // layout.
    auto* bar = frame.AddBar(59425, clsSizingControlBar::kAlignLeft, QSize(260, 300));
    clsSizingControlBar::GlobalSaveState(kSection);
    const QString key = QStringLiteral("Bar-SCBar-59425");
    EXPECT_EQ(clsSizingControlBar::SizeSection(kSection, 59425), key);
    EXPECT_EQ(260, Settings::GetProfileInt(key, QStringLiteral("sizeHorzCX"), 0));
    EXPECT_EQ(300, Settings::GetProfileInt(key, QStringLiteral("sizeFloatCY"), 0));
    // Four kinds of bad entry: 10 is too small and loads as 33, 0 loads as 32, 1 << 30 is cut to
    // kMaxStoredSize, and the removed sizeVertCY leaves the height of 300.
    Settings::WriteProfileInt(key, QStringLiteral("sizeVertCX"), 10);
    Settings::WriteProfileInt(key, QStringLiteral("sizeHorzCY"), 0);
    Settings::WriteProfileInt(key, QStringLiteral("sizeFloatCX"), 1 << 30);
    Settings::Store().remove(key + QStringLiteral("/sizeVertCY"));
    clsSizingControlBar::GlobalLoadState(kSection);
    EXPECT_EQ(QSize(33, 300), bar->VertSize());
    EXPECT_EQ(QSize(260, 32), bar->HorzSize());
    EXPECT_EQ(clsSizingControlBar::kMaxStoredSize, bar->FloatSize().width());
}

TEST_F(SizingBarTest, TheLayoutAndSizesComeBackInANewWindow) {
    {
        Frame frame;
        auto* a = frame.AddBar(59425, clsSizingControlBar::kAlignRight, QSize(200, 200));
        auto* b = frame.AddBar(59429, clsSizingControlBar::kAlignLeft, QSize(200, 200));
        frame.Show();
        // Adding a bar that is already docked moves it, so the saved area differs from the right
        // side where the second window creates it.
        frame.window.addDockWidget(Qt::BottomDockWidgetArea, a);
        // Once the bar has settled at its kept size, the user makes it 140 high.
        ASSERT_TRUE(QTest::qWaitFor([&] { return a->height() == 200; }, 2000)) << a->height();
        frame.window.resizeDocks({a}, {140}, Qt::Vertical);
        frame.window.resizeDocks({b}, {230}, Qt::Horizontal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return a->HorzSize().height() == 140; }, 2000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return b->VertSize().width() == 230; }, 2000));
        // Hidden before saving, so that both the hidden state and the width of 230 have to
        // survive.
        b->hide();
        SaveDockState(frame.window, kSection);
        clsSizingControlBar::GlobalSaveState(kSection);
    }
    Frame frame;
    auto* a = frame.AddBar(59425, clsSizingControlBar::kAlignRight, QSize(200, 200));
    auto* b = frame.AddBar(59429, clsSizingControlBar::kAlignLeft, QSize(200, 200));
    // The bars exist with their old ids before this call, because a stored layout arranges bars
    // and does not create them.
    ASSERT_TRUE(LoadDockState(frame.window, kSection));
    frame.Show();
    clsSizingControlBar::GlobalLoadState(kSection);
    EXPECT_EQ(Qt::BottomDockWidgetArea, frame.window.dockWidgetArea(a));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->height() == 140; }, 2000)) << a->height();
    EXPECT_FALSE(b->isVisible());
    // The new bar was created 200 wide, so 230 can come only from the settings, even though the
    // bar stays hidden.
    EXPECT_EQ(230, b->VertSize().width());
}

TEST_F(SizingBarTest, ADamagedOrForeignLayoutIsIgnoredWhole) {
    Frame frame;
    auto* a = frame.AddBar(59425, clsSizingControlBar::kAlignRight, QSize(200, 200));
    frame.Show();
    QByteArray state = frame.window.saveState(1);
    // Half a state, plain noise, and a whole state whose version number is 7; QMainWindow refuses
    // a state when its version differs from the one asked for. After each refusal the bar must
    // still be visible at the right, so nothing was applied in part.
    const QByteArray cases[] = {
        state.left(state.size() / 2), QByteArray(64, '\xFF'),
        frame.window.saveState(7), // another layout version
    };
    for (QByteArray damaged : cases) {
        Settings::SetValue(kSection, QStringLiteral("DockState"), damaged);
        EXPECT_FALSE(LoadDockState(frame.window, kSection));
        EXPECT_EQ(Qt::RightDockWidgetArea, frame.window.dockWidgetArea(a));
        EXPECT_TRUE(a->isVisible());
    }
    // A text value under the same key must be refused as well.
    Settings::SetValue(kSection, QStringLiteral("DockState"), QStringLiteral("text"));
    EXPECT_FALSE(LoadDockState(frame.window, kSection));
}

TEST_F(SizingBarTest, TheCloseButtonHidesTheBarAndTheCaptionFollowsTheFocus) {
    Frame frame;
    auto* bar = frame.AddBar(59425, clsSizingControlBar::kAlignLeft, QSize(200, 200));
    auto* outside = new QLineEdit(frame.window.centralWidget());
    frame.Show();
    bar->widget()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->IsCaptionActive(); }, 2000));
    outside->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->IsCaptionActive(); }, 2000));
    // The close button's rectangle is read next and used for the click, so the layout has to be at
    // rest first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->width() == 200; }, 2000));
    QWidget* caption = bar->titleBarWidget();
    ASSERT_TRUE(caption->rect().contains(bar->CloseButton().Rect()));
    const QPoint close = bar->CloseButton().Rect().center();
    QTest::mouseMove(caption, close);
    QTest::mouseClick(caption, Qt::LeftButton, Qt::NoModifier, close);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(0, clsSizingControlBar::FindSizingBar(bar)); // hidden, not destroyed
}

} // namespace
