/*
 * Takes customizable toolbars through their cycle: load the default buttons, change them with the
 * dialog or the mouse, store the list and read it back. The list has one byte form, a count and
 * entries of fixed size, which goes into the settings under a name made from the bar's id, or into
 * an archive behind its length. The fixture's tests share one settings section, so it is cleared
 * before and after each of them. The bar stands in a shown window because the tests use item
 * positions and mouse events.
 */
#include "BarsFixture.h"
#include "controls/ControlId.h"
#include "controls/CustToolBar.h"
#include "controls/CustomizeToolBarDlg.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"
#include "platform/CommandTable.h"
#include "platform/Settings.h"
#include "support/Bytes.h"

#include <QBuffer>
#include <QComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QSettings>
#include <gtest/gtest.h>

using platform::Settings;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

constexpr unsigned kLayoutBar = 28561;
const QString kSection = QStringLiteral("Layout");

std::vector<int> IdsOf(const clsCustToolBar& bar) {
    std::vector<int> ids;
    for (const ToolButton& button : bar.Buttons()) {
        ids.push_back(button.idCommand);
    }
    return ids;
}

class CustToolBarTest : public ::testing::Test {
protected:
    // Clearing here as well matters when an earlier run was cut off before TearDown: a list left
    // behind would be read by the tests that load the section.
    void SetUp() override {
        Settings::Store().remove(kSection);
        window.addToolBar(Qt::TopToolBarArea, &bar);
        bar.SetBarId(kLayoutBar);
        ASSERT_TRUE(bar.LoadToolBar(101));
        window.resize(900, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { Settings::Store().remove(kSection); }

    // The order of these two is needed: members are destroyed in reverse, so the bar goes first
    // and leaves the window. The other way round, the window would delete the bar as its child,
    // although it is not on the heap.
    QMainWindow window;
    clsCustToolBar bar;
};

TEST_F(CustToolBarTest, TheStoredListIsTheBlockAndReadsBackByteForByte) {
    EXPECT_EQ(QStringLiteral("ToolBar State(0x6F91)"), clsCustToolBar::StateValueName(kLayoutBar));
    // Keep New, Open and the first separator.
    bar.SetButtonsFrom({bar.GetButton(0), bar.GetButton(1), bar.GetButton(3)});
    bar.SaveBarState(kSection);
    // An entry takes 20 bytes after the 4-byte count, so three entries make 64 bytes in all. An
    // entry starts with the picture number, the command id, a state byte and a style byte. For the
    // separator, style 0x01, the first field is its width, 8.
    const QByteArray expected = Bytes()
                                    .u32(3)
                                    .i32(0)
                                    .u32(cmd::kFileNew)
                                    .u8(0x04)
                                    .u8(0x00)
                                    .u16(0)
                                    .u32(0)
                                    .u32(0)
                                    .i32(1)
                                    .u32(cmd::kFileOpen)
                                    .u8(0x04)
                                    .u8(0x00)
                                    .u16(0)
                                    .u32(0)
                                    .u32(0)
                                    .i32(8)
                                    .u32(0)
                                    .u8(0x04)
                                    .u8(0x01)
                                    .u16(0)
                                    .u32(0)
                                    .u32(0);
    const auto stored = Settings::Value(kSection, clsCustToolBar::StateValueName(kLayoutBar));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(SameBytes(expected, stored->toByteArray()));
    clsCustToolBar other;
    // The id has to be set before loading, as the value's name is made from it: 28561 is 0x6F91.
    // The false below lets the section be read without being kept as the bar's own.
    other.SetBarId(kLayoutBar);
    other.LoadToolBar(101);
    other.LoadBarState(kSection, false);
    EXPECT_EQ(bar.Buttons(), other.Buttons());
    EXPECT_TRUE(other.Section().isEmpty());
}

TEST_F(CustToolBarTest, DamagedOrForeignListsAreIgnored) {
    const std::vector<ToolButton> defaults = bar.DefaultSet();
    ToolButton unknown = defaults[0];
    unknown.idCommand = 12345;
    ToolButton wrongImage = defaults[0];
    wrongImage.iBitmap = 40;
    ToolButton wideSeparator = defaults[3];
    wideSeparator.iBitmap = 1 << 30;
    const QByteArray block = BuildButtonBlock({defaults[0]});
    // One bad entry refuses the whole list, even with a good one before it. The bar held the
    // default set beforehand, so finding that set afterwards means that nothing was taken over
    // from the damaged block.
    const QByteArray cases[] = {
        block.left(block.size() - 3),
        BuildButtonBlock({defaults[0], unknown}),
        BuildButtonBlock({wrongImage}),
        BuildButtonBlock({wideSeparator}),
    };
    for (const QByteArray& damaged : cases) {
        Settings::SetValue(kSection, clsCustToolBar::StateValueName(kLayoutBar), damaged);
        bar.LoadBarState(kSection, false);
        EXPECT_EQ(defaults, bar.Buttons()) << testsupport::Hex(damaged);
    }
    // A text where the block should be is not a block either.
    Settings::SetValue(kSection, clsCustToolBar::StateValueName(kLayoutBar), QStringLiteral("x"));
    bar.LoadBarState(kSection, false);
    EXPECT_EQ(defaults, bar.Buttons());
    // A list of no buttons empties the bar.
    Settings::SetValue(kSection, clsCustToolBar::StateValueName(kLayoutBar), Bytes().u32(0).data());
    bar.LoadBarState(kSection, false);
    EXPECT_EQ(0, bar.GetButtonCount());
}

TEST_F(CustToolBarTest, ResetGivesBackTheStartOrWithCtrlTheDefaultSet) {
    clsCustomizeToolBarDlg dialog(&bar);
    const std::vector<ToolButton> defaults = bar.DefaultSet();
    // Remove New, then move Open down one place.
    dialog.CurrentList()->setCurrentRow(0);
    dialog.Remove();
    EXPECT_EQ(static_cast<int>(defaults.size()) - 1, bar.GetButtonCount());
    dialog.CurrentList()->setCurrentRow(0);
    dialog.Move(1);
    EXPECT_EQ(cmd::kFileOpen, bar.GetButton(1).idCommand);
    // New is offered again; adding it puts it before the selected button.
    QListWidget* available = dialog.AvailableList();
    ASSERT_EQ(2, available->count()); // a separator, and New
    available->setCurrentRow(1);
    // The bar now reads Save, Open, separator. Row 2 is the separator, so New goes in at 2 and the
    // separator moves on to 3.
    dialog.CurrentList()->setCurrentRow(2);
    dialog.Add();
    EXPECT_EQ(cmd::kFileNew, bar.GetButton(2).idCommand);
    const std::vector<ToolButton> changed = bar.Buttons();
    dialog.done(0);

    // A second customisation starts from the changed bar.
    {
        clsCustomizeToolBarDlg second(&bar);
        second.CurrentList()->setCurrentRow(0);
        second.Remove();
        // With false the bar returns to the buttons it had when this dialog was made, with true to
        // the default set. The two differ here, so the checks cannot stand in for each other.
        second.Reset(false);
        EXPECT_EQ(changed, bar.Buttons());
        second.Reset(true);
        EXPECT_EQ(defaults, bar.Buttons());
    }
}

TEST_F(CustToolBarTest, ChangesAreSavedToAKeptSectionWithItsSeparatorWidth) {
    Settings::WriteProfileInt(kSection, QStringLiteral("Separator Width"), 12);
    bar.LoadBarState(kSection, true);
    EXPECT_EQ(12, bar.SeparatorWidth());
    clsCustomizeToolBarDlg dialog(&bar);
    dialog.CurrentList()->setCurrentRow(0);
    dialog.Remove();
    EXPECT_EQ(12, bar.GetButton(2).iBitmap); // every plain separator takes the width
    EXPECT_EQ(12, bar.GetItemRect(2).width());
    // The test makes no save call: the section was kept by the true above, so the dialog's change
    // has already stored the list, while the dialog is still open.
    const auto stored = Settings::Value(kSection, clsCustToolBar::StateValueName(kLayoutBar));
    ASSERT_TRUE(stored);
    EXPECT_EQ(BuildButtonBlock(bar.Buttons()), stored->toByteArray());
}

TEST_F(CustToolBarTest, ShiftDragMovesAButtonAndDraggingItOffRemovesIt) {
    const QPoint from = barstest::CentreOf(bar, 0);
    const QPoint to = bar.GetItemRect(2).center() + QPoint(3, 0); // right half of Save
    QTest::mousePress(bar.Strip(), Qt::LeftButton, Qt::ShiftModifier, from);
    // Dropped on the right half of a button, the dragged one goes behind it: New, Open, Save
    // becomes Open, Save, New.
    QTest::mouseRelease(bar.Strip(), Qt::LeftButton, Qt::ShiftModifier, to);
    const std::vector<int> ids = IdsOf(bar);
    EXPECT_EQ((std::vector<int>{cmd::kFileOpen, cmd::kFileSave, cmd::kFileNew, 0}),
              std::vector<int>(ids.begin(), ids.begin() + 4));
    const int count = bar.GetButtonCount();
    QTest::mousePress(bar.Strip(), Qt::LeftButton, Qt::AltModifier, barstest::CentreOf(bar, 0));
    // Alt starts a drag as Shift does. Let go 20 pixels below the strip, the first button, now
    // Open, is taken off and Save becomes the first.
    QTest::mouseRelease(bar.Strip(), Qt::LeftButton, Qt::AltModifier,
                        QPoint(5, bar.Strip()->height() + 20));
    EXPECT_EQ(count - 1, bar.GetButtonCount());
    EXPECT_EQ(cmd::kFileSave, bar.GetButton(0).idCommand);
}

// A bar with a combo box on its first separator, as the format bars make theirs.
class ComboBar : public clsCustToolBar {
public:
    bool CreateControls() override {
        combo = new QComboBox(Strip());
        SetControlId(combo, kComboId);
        // The shared id ties the combo box to the separator at place 3, which is made 60 wide to
        // give it room. The strip is the combo box's parent and so deletes it.
        SetButtonInfo(3, kComboId, ToolButton::kSeparator, 60);
        return true;
    }
    static constexpr int kComboId = 28562;
    QComboBox* combo = nullptr;
};

TEST(CustToolBarControlsTest, AControlFollowsItsSeparatorAndHidesWithoutIt) {
    QMainWindow window;
    ComboBar bar;
    window.addToolBar(Qt::TopToolBarArea, &bar);
    bar.SetSizes(QSize(25, 25), QSize(18, 18));
    ASSERT_TRUE(bar.SetButtons(platform::CommandTable::StandardToolbar(), 6158));
    EXPECT_EQ(ComboBar::kComboId, bar.DefaultSet()[3].idCommand);
    window.resize(900, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clsCustomizeToolBarDlg dialog(&bar);
    EXPECT_TRUE(bar.combo->isVisible());
    EXPECT_TRUE(bar.GetItemRect(3).contains(bar.combo->pos()));
    dialog.CurrentList()->setCurrentRow(3);
    dialog.Remove();
    EXPECT_FALSE(bar.combo->isVisible());
    // The separator is offered again; adding it back shows the combo on it.
    ASSERT_EQ(ComboBar::kComboId, bar.OnGetButtonInfo(3)->first.idCommand);
    // The check above still finds the separator at 3 although the bar has lost it, so that index
    // does not count the bar's present buttons. Resetting to the dialog's start brings the
    // separator back, and the combo box with it.
    dialog.Reset(false);
    EXPECT_TRUE(bar.combo->isVisible());
    EXPECT_TRUE(bar.GetItemRect(3).contains(bar.combo->pos()));
}

TEST_F(CustToolBarTest, TheArchiveFormIsTheLengthThenTheBlock) {
    bar.SetButtonsFrom({bar.GetButton(0)});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        bar.Serialize(ar);
        ar.Flush();
    }
    // One button makes a block of 4 + 20 = 24 bytes. The 16-bit length before it limits a block to
    // 65535 bytes.
    const QByteArray block = BuildButtonBlock(bar.Buttons());
    EXPECT_TRUE(
        SameBytes(Bytes().u16(static_cast<uint16_t>(block.size())).raw(block), buffer.data()));
    // This bar is given no id: the archive form, unlike the one in the settings, is read without a
    // name made from it.
    clsCustToolBar other;
    other.LoadToolBar(101);
    QBuffer input(&buffer.buffer());
    input.open(QIODevice::ReadOnly);
    platform::Archive in(&input, platform::Archive::Mode::Load);
    other.Serialize(in);
    EXPECT_EQ(bar.Buttons(), other.Buttons());
}

} // namespace
