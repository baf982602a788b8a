/*
 * Checks dialogs that move and stretch their controls when resized and pass their data to a hook
 * on Apply and OK, and a dock bar that is filled by the dialog it hosts. The test dialog places
 * its controls by hand, gives each an id and later ties anchors to those ids; a resize then shifts
 * the control edges by a share of the growth over the first size. The tests show the window first
 * and compare geometry afterwards.
 */
#include "controls/ControlId.h"
#include "controls/DockDialogBar.h"
#include "controls/DockedDialog.h"
#include "controls/FlexDialog.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum : int { kList = 100, kOk = 101, kStretchHalf = 102, kCorner = 103 };

// A dialog laid out as a template would place its controls: a list that stretches, an OK
// button at the bottom left, a control that widens by half the growth, one in the corner.
class AnchoredDialog : public clsFlexDialog {
public:
    explicit AnchoredDialog(void* data = nullptr) : clsFlexDialog(500, nullptr, data) {
        resize(300, 200);
        Place(kList, QRect(10, 10, 200, 120));
        Place(kOk, QRect(10, 160, 75, 25));
        Place(kStretchHalf, QRect(220, 10, 60, 20));
        Place(kCorner, QRect(220, 160, 70, 25));
        auto* apply = new QPushButton(QStringLiteral("Apply"), this);
        SetControlId(apply, kApplyId);
        apply->setGeometry(220, 130, 70, 25);
    }
    // Refused calls are counted too, and the argument is not read. The answer decides whether the
    // dialog may close.
    bool ApplyData(void*) override {
        ++applied;
        return accepts;
    }
    int applied = 0;
    bool accepts = true;

protected:
    // Runs after the constructor, so the controls to be anchored exist. The two numbers of an
    // anchor are the shares of the growth that its two edges take: 0 and 0.5 hold the left edge
    // and move the right one half as far as the dialog's.
    bool OnInitDialog() override {
        clsFlexDialog::OnInitDialog();
        AddAnchor(kList, HorzStretch, VertStretch);
        AddAnchor(kOk, HorzFixed, VertMove);
        AddAnchor(kStretchHalf, clsHorzAnchor(0, 0.5f), VertFixed);
        AddAnchor(kCorner, HorzMove, VertMove);
        return true;
    }

private:
    void Place(int id, const QRect& rect) {
        auto* control = new QPushButton(this);
        SetControlId(control, id);
        control->setGeometry(rect);
    }
};

QRect PlaceOf(const QWidget& dialog, int id) {
    return FindControlById(&dialog, id)->geometry();
}

TEST(FlexDialogTest, AnchoredControlsKeepTheirPlacesAsTheDialogGrowsAndShrinks) {
    AnchoredDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(QSize(300, 200), dialog.MinimumTrackingSize());
    EXPECT_EQ(QSize(300, 200), dialog.minimumSize());
    struct Probe {
        QSize size;
        QRect list, ok, half, corner;
    };
    // Growth is counted from 300 x 200. At 401 wide it is 101: the list widens to 301, the corner
    // control moves to 321, and half of 101 is cut to 50, so 60 becomes 110. The last size is the
    // first one again, where no rounding may be left over.
    const Probe probes[] = {
        {{401, 200}, {10, 10, 301, 120}, {10, 160, 75, 25}, {220, 10, 110, 20}, {321, 160, 70, 25}},
        {{350, 260}, {10, 10, 250, 180}, {10, 220, 75, 25}, {220, 10, 85, 20}, {270, 220, 70, 25}},
        {{300, 200}, {10, 10, 200, 120}, {10, 160, 75, 25}, {220, 10, 60, 20}, {220, 160, 70, 25}},
    };
    for (const Probe& probe : probes) {
        dialog.resize(probe.size);
        EXPECT_EQ(probe.list, PlaceOf(dialog, kList)) << probe.size.width();
        EXPECT_EQ(probe.ok, PlaceOf(dialog, kOk)) << probe.size.width();
        EXPECT_EQ(probe.half, PlaceOf(dialog, kStretchHalf)) << probe.size.width();
        EXPECT_EQ(probe.corner, PlaceOf(dialog, kCorner)) << probe.size.width();
    }
    // The window refuses a smaller size; the controls never move left of their first place.
    dialog.resize(200, 100);
    EXPECT_EQ(QSize(300, 200), dialog.size());
    EXPECT_EQ(QRect(10, 160, 75, 25), PlaceOf(dialog, kOk));
}

TEST(FlexDialogTest, ApplyAndOkHandTheDataToTheHook) {
    int data = 0;
    AnchoredDialog dialog(&data);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* apply = qobject_cast<QPushButton*>(FindControlById(&dialog, clsFlexDialog::kApplyId));
    EXPECT_FALSE(apply->isEnabled());
    dialog.SetApplyEnabled(true);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(1, dialog.applied);
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    // A refused apply keeps the dialog open and Apply enabled.
    dialog.accepts = false;
    // The click above has disabled Apply, so it is enabled again here; otherwise the refusal could
    // not be seen to leave it enabled.
    dialog.SetApplyEnabled(true);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(apply->isEnabled());
    dialog.accepts = true;
    dialog.accept();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(&data, dialog.Data());
}

TEST(FlexDialogTest, ADialogWithoutApplyOnlyRecordsTheFlag) {
    clsFlexDialog dialog(501, nullptr);
    dialog.resize(200, 100);
    dialog.show();
    // This dialog has no button with the Apply id, so the flag is all there is to set.
    dialog.SetApplyEnabled(true);
    EXPECT_TRUE(dialog.IsApplyEnabled());
}

TEST(DockDialogBarTest, TheHostedDialogFillsTheBarAndRecordsItsSize) {
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    clsDockDialogBar bar;
    ASSERT_TRUE(bar.Create(QStringLiteral("Property Sheet"), &window, QSize(260, 300), true, 59425,
                           clsSizingControlBar::kAlignTop));
    EXPECT_EQ(QSize(150, 80), bar.MinimumBarSize());
    auto* dialog = new clsDockedDialog(27700, nullptr);
    // The bar becomes the dialog's parent, and a Qt parent deletes its children, so the test does
    // not delete the dialog itself.
    bar.SetDialog(dialog);
    EXPECT_EQ(&bar, dialog->parentWidget());
    window.resize(800, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The dock layout may settle only in later events, so the test waits for it, at most two
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->width() > 200; }, 2000));
    EXPECT_EQ(bar.widget()->geometry(), dialog->geometry());
    ASSERT_TRUE(clsDockedDialog::SizeTable().contains(27700));
    // The width is in the low 16 bits and the height in the high 16: 260 x 300 would be 300 *
    // 65536 + 260 = 19661060.
    const uint32_t word = clsDockedDialog::SizeTable().at(27700);
    EXPECT_EQ(dialog->width(), static_cast<int>(word & 0xFFFF));
    EXPECT_EQ(dialog->height(), static_cast<int>(word >> 16));
}

} // namespace
