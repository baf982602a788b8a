/*
 * Checks toolbars from the stored bytes up to the live window. Button blocks are built and parsed
 * as bytes, the look functions turn a button state and a set of colours into drawing steps without
 * a widget, and the remaining tests mostly show a bar, send it mouse events and read back button
 * states, item rectangles and painted pixels. Commands go through the router of a RoutedTarget,
 * which answers for their states and records what ran; changed answers reach the buttons in an
 * update pass. Button indexes count separators too, so in New, Open, separator, Save the last one
 * is 3.
 */
#include "BarsFixture.h"
#include "controls/ControlId.h"
#include "controls/DialogToolBar.h"
#include "controls/ToolBarEx.h"
#include "controls/TrueColorImageList.h"
#include "controls/TrueColorToolBar.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"
#include "support/Bytes.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using barstest::RoutedTarget;
using testsupport::Bytes;
using testsupport::SameBytes;
using Step = TrueColorPaintStep;

namespace {

// Fixed colours keep the expected looks independent of the palette of the machine running the
// tests.
BarColors TestColors() {
    BarColors colors;
    colors.face = QColor(0xD4, 0xD0, 0xC8);
    colors.highlight = Qt::white;
    colors.shadow = QColor(0x80, 0x80, 0x80);
    colors.light = QColor(0xE0, 0xE0, 0xE0);
    colors.selection = QColor(0x0A, 0x24, 0x6A);
    colors.text = Qt::black;
    colors.grayText = QColor(0x80, 0x80, 0x80);
    return colors;
}

TEST(ButtonBlockTest, ButtonsAreStoredInTwentyBytesEach) {
    ToolButton button{2,
                      static_cast<int32_t>(cmd::kFileSave),
                      ToolButton::kEnabled | ToolButton::kChecked,
                      ToolButton::kCheck,
                      0x11223344,
                      -1};
    ToolButton separator{8, 0, ToolButton::kEnabled | ToolButton::kWrap, ToolButton::kSeparator,
                         0, 0};
    // The block starts with a 32-bit count. A button then takes 4 bytes of image, 4 of command, 1
    // of state, 1 of style, 2 of zero padding, 4 of data and 4 of string index, 20 together, so
    // two buttons make 44 bytes. State 0x05 is enabled with checked and 0x24 is enabled with wrap;
    // the shared bit 0x04 is enabled.
    const QByteArray expected = Bytes()
                                    .u32(2)
                                    .i32(2)
                                    .u32(cmd::kFileSave)
                                    .u8(0x05)
                                    .u8(0x02)
                                    .u16(0)
                                    .u32(0x11223344)
                                    .i32(-1)
                                    .i32(8)
                                    .u32(0)
                                    .u8(0x24)
                                    .u8(0x01)
                                    .u16(0)
                                    .u32(0)
                                    .u32(0);
    EXPECT_TRUE(SameBytes(expected, BuildButtonBlock({button, separator})));
    const auto read = ParseButtonBlock(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ((std::vector<ToolButton>{button, separator}), *read);
    EXPECT_TRUE(SameBytes(Bytes().u32(0), BuildButtonBlock({})));
    // An empty list is a valid result and differs from a refusal, which gives no list at all.
    EXPECT_TRUE(ParseButtonBlock(Bytes().u32(0))->empty());
}

TEST(ButtonBlockTest, DamagedBlocksAreRefused) {
    const QByteArray one = BuildButtonBlock({ToolButton{}});
    // The first four cases are wrong by length. The last two have a wrong count: 0x0CCCCCCD times
    // 20 is 4294967300, which is just 4 in 32 bits, so a length check done in 32-bit arithmetic
    // could accept it.
    const QByteArray cases[] = {
        QByteArray(),                                   // nothing
        QByteArray("\x01\x00", 2),                      // a short count
        one.left(one.size() - 1),                       // a button cut short
        one + QByteArray(1, '\0'),                      // bytes after the last button
        Bytes().u32(0xFFFFFFFF).raw(one.mid(4)).data(), // a count far beyond the bytes
        Bytes().u32(0x0CCCCCCD).data(),                 // 20 x count wraps 32 bits
    };
    for (const QByteArray& block : cases) {
        EXPECT_FALSE(ParseButtonBlock(block)) << testsupport::Hex(block);
    }
}

struct LookCase {
    const char* name;
    TrueColorButtonState state;
    std::vector<Step::Kind> kinds;
};

// Reduces the steps to their kinds, so that the table of looks compares which steps are drawn and
// in what order. Colours, parts and offsets are checked separately by index.
std::vector<Step::Kind> KindsOf(const std::vector<Step>& steps) {
    std::vector<Step::Kind> kinds;
    for (const Step& step : steps) {
        kinds.push_back(step.kind);
    }
    return kinds;
}

TEST(TrueColorLookTest, EachStateHasItsLook) {
    TrueColorButtonState normal;
    TrueColorButtonState over = normal;
    over.over = over.cursorInside = true;
    TrueColorButtonState hot = normal;
    hot.hot = hot.cursorInside = true;
    TrueColorButtonState checked = normal;
    checked.checked = true;
    // Starts from the checked state, so this case has checked, leftDown and cursorInside set
    // together.
    TrueColorButtonState pressed = checked;
    pressed.leftDown = pressed.cursorInside = true;
    TrueColorButtonState disabled = normal;
    disabled.enabled = false;
    // The cursor is inside on purpose: a disabled button must not light up under it.
    disabled.cursorInside = true;
    TrueColorButtonState indeterminate = normal;
    indeterminate.indeterminate = true;
    TrueColorButtonState noImage = normal;
    noImage.hasImage = false;
    const LookCase cases[] = {
        {"normal", normal, {Step::Picture}},
        {"over", over, {Step::Fill, Step::Frame, Step::Picture}},
        {"hot lifts the picture over its shadow",
         hot,
         {Step::Fill, Step::Frame, Step::Fill, Step::Frame, Step::Silhouette, Step::Picture}},
        {"checked", checked, {Step::Fill, Step::Frame, Step::Picture}},
        {"pressed", pressed, {Step::Fill, Step::Frame, Step::Picture}},
        {"disabled, even under the cursor", disabled, {Step::Fill, Step::Silhouette}},
        {"indeterminate counts as hot",
         indeterminate,
         {Step::Outline, Step::Fill, Step::Frame, Step::Silhouette, Step::Picture}},
        {"no image", noImage, {}},
    };
    const BarColors colors = TestColors();
    for (const LookCase& c : cases) {
        EXPECT_EQ(c.kinds, KindsOf(TrueColorButtonLook(c.state, colors))) << c.name;
    }
    // The colours and offsets of the main looks.
    const auto hotSteps = TrueColorButtonLook(hot, colors);
    EXPECT_EQ(Adjusted(colors.selection, 75, -57), hotSteps[2].color);
    EXPECT_EQ(4, hotSteps[4].offset);
    EXPECT_EQ(3, hotSteps[5].offset);
    const auto disabledSteps = TrueColorButtonLook(disabled, colors);
    EXPECT_EQ(TrueColorBarBackground(colors), disabledSteps[0].color);
    EXPECT_EQ((Step{Step::Silhouette, colors.shadow, Step::Whole, 3}), disabledSteps[1]);
    // The checked fill uses 50 where the hot fill uses 75, with the same second value, so the two
    // states differ in colour as well as in steps.
    EXPECT_EQ(Adjusted(colors.selection, 50, -57), TrueColorButtonLook(checked, colors)[0].color);
}

TEST(TrueColorLookTest, DropDownButtonPressedOnItsArrowIsNotDrawnPressed) {
    const BarColors colors = TestColors();
    TrueColorButtonState state;
    state.dropDown = true;
    // The left button stays down through both halves of the test; just cursorOnArrow changes, and
    // that alone decides whether the main part counts as pressed.
    state.hot = state.leftDown = state.cursorInside = true;
    state.cursorOnArrow = true;
    // On the arrow: not pressed, so the raised look with the line before the arrow part.
    auto steps = TrueColorButtonLook(state, colors);
    // Compared with a plain hot button, the line and the arrow come between the first frame and
    // the second fill, so the arrow is step 3.
    EXPECT_EQ((std::vector<Step::Kind>{Step::Fill, Step::Frame, Step::ArrowLine, Step::Arrow,
                                       Step::Fill, Step::Frame, Step::Silhouette, Step::Picture}),
              KindsOf(steps));
    EXPECT_EQ(QColor(Qt::black), steps[3].color);
    // On the main part: only the main part is pressed, the arrow part framed.
    state.cursorOnArrow = false;
    steps = TrueColorButtonLook(state, colors);
    EXPECT_EQ((std::vector<Step::Kind>{Step::Fill, Step::Frame, Step::ArrowFrame, Step::Arrow,
                                       Step::Picture}),
              KindsOf(steps));
    // When pressed, the fill covers the main part instead of the whole button, and the picture
    // stays within the image part, so the arrow part is left out of the pressed look.
    EXPECT_EQ(Step::Main, steps[0].part);
    EXPECT_EQ(Step::ImagePart, steps[4].part);
}

TEST(DialogToolBarLookTest, DownOverAndEnabledGiveTheClassicLooks) {
    const BarColors colors = TestColors();
    struct Case {
        bool down, over, enabled;
        DialogButtonLook::FrameKind frame;
        QColor background;
    };
    // A button that is down without the cursor gets the light background and the inner face,
    // enabled or not. Being disabled takes away the raised frame under the cursor. Embossing
    // depends on enabled alone and the shift of 1 on down alone, which the loop works out instead
    // of listing.
    const Case cases[] = {
        {true, true, true, DialogButtonLook::Sunken, colors.face},
        {true, false, true, DialogButtonLook::SunkenWithInnerFace, colors.light},
        {false, true, true, DialogButtonLook::Raised, colors.face},
        {false, false, true, DialogButtonLook::FaceFrame, colors.face},
        {false, true, false, DialogButtonLook::None, colors.face},
        {true, false, false, DialogButtonLook::SunkenWithInnerFace, colors.light},
    };
    for (const Case& c : cases) {
        const DialogButtonLook look = DialogButtonLookOf(c.down, c.over, c.enabled, colors);
        EXPECT_EQ(c.frame, look.frame) << c.down << c.over << c.enabled;
        EXPECT_EQ(c.background, look.background);
        EXPECT_EQ(!c.enabled, look.embossed);
        EXPECT_EQ(c.down ? 1 : 0, look.shift);
    }
}

TEST(BarColorsTest, LightFallsBackToHighlightWhenItEqualsTheFace) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    // With Midlight equal to the button face, a light part would vanish against it, so the Light
    // colour takes over. At 220 against a face of 200 the two differ and Midlight is used.
    palette.setColor(QPalette::Midlight, QColor(200, 200, 200));
    palette.setColor(QPalette::Light, Qt::white);
    EXPECT_EQ(QColor(Qt::white), BarColors::FromPalette(palette).light);
    palette.setColor(QPalette::Midlight, QColor(220, 220, 220));
    EXPECT_EQ(QColor(220, 220, 220), BarColors::FromPalette(palette).light);
}

// A Standard-like bar of three buttons and a separator, shown in a window.
struct ExBar {
    // The buttons get the indexes 0 for New, 1 for Open, 2 for the separator and 3 for Save.
    // EXPECT_TRUE is used because ASSERT_TRUE cannot be used in a constructor.
    ExBar() {
        window.addToolBar(Qt::TopToolBarArea, &bar);
        bar.SetSizes(QSize(25, 25), QSize(18, 18));
        bar.SetButtons({cmd::kFileNew, cmd::kFileOpen, 0, cmd::kFileSave});
        bar.LoadTrueColorToolBar(18, 6158, 6159, 6160);
        window.resize(400, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The order of these two members matters. addToolBar makes the window the parent of the bar,
    // and members are destroyed in reverse order, so the bar goes first and detaches itself. The
    // other way round the window would delete a child that is not on the heap.
    QMainWindow window;
    clsToolBarEx bar;
};

TEST(ToolBarExTest, TheButtonUnderTheCursorLightsUpAndGoesDarkAtTheNextTick) {
    ExBar fixture;
    clsToolBarEx& bar = fixture.bar;
    barstest::MoveTo(bar, barstest::CentreOf(bar, 1));
    EXPECT_EQ(1, bar.HotButton());
    EXPECT_EQ(-1, bar.GetHotItem()); // the strip keeps no hot item of its own
    EXPECT_TRUE(bar.IsHotTimerRunning());
    const QImage lit = barstest::Painted(bar);
    // One pixel in from the corner lies inside the frame and outside the picture, so the pixel
    // shows the fill colour.
    const QPoint inside = bar.GetItemRect(1).topLeft() + QPoint(1, 1);
    EXPECT_EQ(Adjusted(BarColors::FromPalette(bar.palette()).selection, 50, -57).rgb(),
              lit.pixel(inside));
    // The cursor leaves the bar; the button stays hot until the timer's tick.
    QTest::mouseMove(&fixture.window, QPoint(300, 150));
    // Moving the mouse with QTest need not bring the strip a Leave event, so one is sent directly.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bar.Strip(), &leave);
    // Leaving does not clear the hot button at once. It stays 1 until the timer ticks and finds
    // the cursor gone, which the next line waits for.
    EXPECT_EQ(1, bar.HotButton());
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.HotButton() == -1; }, 1000)) << bar.HotButton();
    EXPECT_EQ(TrueColorBarBackground(BarColors::FromPalette(bar.palette())).rgb(),
              barstest::Painted(bar).pixel(inside));
}

TEST(ToolBarExTest, ADisabledButtonIsNeverHotAndIsASilhouette) {
    ExBar fixture;
    clsToolBarEx& bar = fixture.bar;
    // This is a copy; changing it has no effect on the bar until its state is handed back through
    // SetButtonState.
    ToolButton open = bar.GetButton(1);
    open.Set(ToolButton::kEnabled, false);
    bar.SetButtonState(1, open.fsState);
    barstest::MoveTo(bar, barstest::CentreOf(bar, 1));
    EXPECT_EQ(-1, bar.HotButton());
    // The picture is a silhouette in the shadow colour: grey only, never its own colours.
    const QImage image = barstest::Painted(bar);
    const QRect rect = bar.GetItemRect(1);
    const QRgb shadow = BarColors::FromPalette(bar.palette()).shadow.rgb();
    int shadowPixels = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            shadowPixels += pixel == shadow ? 1 : 0;
            // Red and blue may differ by up to 8 and still count as grey, while a coloured picture
            // would exceed that.
            EXPECT_LE(std::abs(qRed(pixel) - qBlue(pixel)), 8) << x << "," << y;
        }
    }
    // Without this count a button with no picture at all would pass the grey check too.
    EXPECT_GT(shadowPixels, 10);
}

TEST(ToolBarTest, TheUpdatePassTakesEachButtonsStateFromItsCommand) {
    ExBar fixture;
    clsToolBarEx& bar = fixture.bar;
    RoutedTarget routed;
    // The bar asks for command states and runs clicks through this router. The answers set below
    // do not show on the buttons until UpdateAll runs.
    bar.SetCommandRouter(&routed.router);
    routed.target.Answer(cmd::kFileNew, true, platform::CommandUpdate::kChecked);
    routed.target.Answer(cmd::kFileOpen, true, platform::CommandUpdate::kIndeterminate);
    // Save is answered by nobody: disabled.
    routed.router.UpdateAll();
    EXPECT_TRUE(bar.GetButton(0).Has(ToolButton::kChecked));
    EXPECT_TRUE(bar.GetButton(1).Has(ToolButton::kIndeterminate));
    EXPECT_FALSE(bar.GetButton(3).Has(ToolButton::kEnabled));
    // A click runs the command through the router; a disabled button runs nothing.
    barstest::Click(bar, 1);
    barstest::Click(bar, 3);
    EXPECT_EQ(std::vector<unsigned>{cmd::kFileOpen}, routed.target.ran);
    // Without a third argument the answer carries no check mark, so the pass has to clear the old
    // checked state as well as disable the button.
    routed.target.Answer(cmd::kFileNew, false);
    routed.router.UpdateAll();
    EXPECT_FALSE(bar.GetButton(0).Has(ToolButton::kEnabled));
    EXPECT_FALSE(bar.GetButton(0).Has(ToolButton::kChecked));
}

TEST(ToolBarTest, AShortDockedBarOffersTheButtonsItHasNoRoomForInItsOverflowMenu) {
    ExBar fixture;
    clsToolBarEx& bar = fixture.bar;
    RoutedTarget routed;
    bar.SetCommandRouter(&routed.router);
    routed.target.Answer(cmd::kFileOpen, true);
    routed.target.Answer(cmd::kFileSave, false);
    // A tool: a command of the bars only, with no menu item of its own.
    bar.SetButtons({cmd::kFileNew, cmd::kFileOpen, 0, cmd::kFileSave, cmd::kToolRectangle});
    routed.target.Answer(cmd::kToolRectangle, true, platform::CommandUpdate::kChecked);
    // With no menu action for the tool, its overflow entry cannot take its text from one; further
    // down it is expected to show the tool tip text.
    ASSERT_EQ(routed.router.Action(cmd::kToolRectangle), nullptr);
    // The window narrowed step by step: the tool goes first, then Save, the separator and
    // Open; New stays until the last.
    std::vector<int> firstLeftOut;
    // Small steps let each button drop out on its own. The list notes the first index left out
    // whenever it changes, which gives 4, 3, 2, 1.
    for (int width = 400; width > 20; width -= 2) {
        fixture.window.resize(width, 200);
        // The bar lays itself out again while events are handled; without this the overflow list
        // would still belong to the previous width.
        QApplication::processEvents();
        const std::vector<int> out = bar.OverflowButtons();
        if (!out.empty() && (firstLeftOut.empty() || firstLeftOut.back() != out.front())) {
            firstLeftOut.push_back(out.front());
        }
        // Stops as soon as Open is left out. The window keeps this width, and the checks below
        // rely on New alone being on the bar.
        if (!out.empty() && out.front() == 1) {
            break;
        }
    }
    EXPECT_EQ(firstLeftOut, (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(bar.OverflowButtons(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(bar.GetItemRect(0).isEmpty());
    EXPECT_TRUE(bar.GetItemRect(3).isEmpty()) << "a button left out is neither drawn nor hit";
    QToolButton* more = bar.OverflowButton();
    ASSERT_TRUE(more->isVisible());
    EXPECT_LE(more->mapTo(&fixture.window, more->rect().bottomRight()).x(), fixture.window.width());
    QMenu* menu = more->menu();
    routed.router.UpdateAll();
    // Emitted by hand, the signal makes the bar prepare its menu without opening a popup. The
    // update pass comes first so that the entries show current states.
    emit menu->aboutToShow();
    const QList<QAction*> offered = menu->actions();
    // The entries keep the order of the bar: Open, the separator, Save, then the tool.
    ASSERT_EQ(offered.size(), 4);
    EXPECT_EQ(offered[0]->text(), routed.router.Action(cmd::kFileOpen)->text());
    EXPECT_FALSE(offered[0]->icon().isNull()) << "the item shows the button's picture";
    EXPECT_TRUE(offered[1]->isSeparator());
    EXPECT_EQ(offered[2]->text(), routed.router.Action(cmd::kFileSave)->text());
    EXPECT_TRUE(offered[0]->isEnabled()) << "the menu shows the commands' states";
    EXPECT_FALSE(offered[2]->isEnabled());
    EXPECT_EQ(offered[3]->text(), platform::StringTable::ToolTip(cmd::kToolRectangle));
    EXPECT_TRUE(offered[3]->isChecked()) << "the tool in use is marked";
    // Menu entries run their commands through the same router as clicks, so both ids appear in the
    // record in the order triggered.
    offered[0]->trigger();
    offered[3]->trigger();
    EXPECT_EQ(routed.target.ran, (std::vector<unsigned>{cmd::kFileOpen, cmd::kToolRectangle}));

    // With room again, every button is on the bar.
    fixture.window.resize(400, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.OverflowButtons().empty(); }, 2000));
    EXPECT_FALSE(more->isVisible());
    EXPECT_FALSE(bar.GetItemRect(4).isEmpty());
}

TEST(TrueColorToolBarTest, ControlsOnSeparatorsHideWhileDockedAtASide) {
    QMainWindow window;
    clsTrueColorToolBar bar;
    window.addToolBar(Qt::TopToolBarArea, &bar);
    bar.SetButtons({cmd::kFileNew, 0, cmd::kFileOpen});
    // Gives the separator an id and a width of 80. The combo box gets the same id below, and that
    // match places it on the separator.
    bar.SetButtonInfo(1, 28544, ToolButton::kSeparator, 80);
    auto* combo = new QComboBox(bar.Strip());
    SetControlId(combo, 28544);
    // The combo box joined after the buttons were set, so the layout has to run again to find and
    // place it.
    bar.RecalcLayout();
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(combo->isVisible());
    // The control sits one pixel inside its place on all four sides.
    EXPECT_EQ(bar.GetItemRect(1).adjusted(1, 1, -1, -1), combo->geometry());
    // Adding the bar again moves it to the other area. In a vertical bar both the control and its
    // place disappear, and docking at the bottom brings them back.
    window.addToolBar(Qt::LeftToolBarArea, &bar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !combo->isVisible(); }, 2000));
    EXPECT_TRUE(bar.GetItemRect(1).isEmpty());
    // The other buttons stand in one column.
    EXPECT_EQ(bar.GetItemRect(0).left(), bar.GetItemRect(2).left());
    window.addToolBar(Qt::BottomToolBarArea, &bar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->isVisible(); }, 2000));
    EXPECT_EQ(bar.GetItemRect(1).adjusted(1, 1, -1, -1), combo->geometry());
}

TEST(TrueColorToolBarTest, AMissingBitmapStillGivesAnEmptyList) {
    clsTrueColorToolBar bar;
    EXPECT_TRUE(bar.LoadTrueColorToolBar(18, 9999, 9999, 0));
    // The two results differ: a bitmap that is not found gives a list with 0 images, while the 0
    // passed as the last id leaves the Disabled list null.
    ASSERT_NE(nullptr, bar.GetImageList(clsToolBar::ImageListKind::Normal));
    EXPECT_EQ(0, bar.GetImageList(clsToolBar::ImageListKind::Normal)->GetImageCount());
    EXPECT_EQ(nullptr, bar.GetImageList(clsToolBar::ImageListKind::Disabled));
}

// A window that draws the dialog toolbar's Open button itself.
class DrawingDialog : public QMainWindow, public clsToolBarCustomDrawTarget {
public:
    // The answer steers the painting. The reply to the first stage decides whether further stages
    // are sent, kSkipDefault tells the bar not to paint over the red Open button, and 0 leaves the
    // drawing to the bar.
    uint32_t OnToolBarCustomDraw(clsToolBarCustomDraw& record) override {
        stages.push_back(record.drawStage);
        if (record.drawStage == clsToolBarCustomDraw::kPrePaint) {
            return prePaintAnswer;
        }
        if (record.drawStage == clsToolBarCustomDraw::kItemPrePaint) {
            items.push_back(record.itemSpec);
            if (record.itemSpec == static_cast<int>(cmd::kFileOpen)) {
                record.painter->fillRect(record.rc, Qt::red);
                return clsToolBarCustomDraw::kSkipDefault;
            }
        }
        return 0;
    }
    uint32_t prePaintAnswer = 0;
    std::vector<uint32_t> stages;
    std::vector<int> items;
};

TEST(DialogToolBarTest, TheOwnerIsToldThePaintingStagesAndMayDrawAButton) {
    DrawingDialog dialog;
    clsDialogToolBar bar(&dialog);
    dialog.addToolBar(&bar);
    bar.SetButtons({cmd::kFileNew, 0, cmd::kFileOpen});
    auto images = std::make_shared<clsTrueColorImageList>();
    images->Create(6158, 16, 15);
    bar.SetImageList(clsToolBar::ImageListKind::Normal, images);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Without the item-draw answer only the first stage is sent.
    dialog.stages.clear();
    barstest::Painted(bar);
    EXPECT_EQ(std::vector<uint32_t>{clsToolBarCustomDraw::kPrePaint}, dialog.stages);
    dialog.prePaintAnswer =
        clsToolBarCustomDraw::kNotifyItemDraw | clsToolBarCustomDraw::kNotifyPostPaint;
    dialog.stages.clear();
    const QImage image = barstest::Painted(bar);
    // The separator is not announced: three entries on the bar give two item calls.
    EXPECT_EQ((std::vector<int>{static_cast<int>(cmd::kFileNew), static_cast<int>(cmd::kFileOpen)}),
              dialog.items);
    EXPECT_EQ(clsToolBarCustomDraw::kPostPaint, dialog.stages.back());
    EXPECT_EQ(QColor(Qt::red).rgb(), image.pixel(bar.GetItemRect(2).center()));
    // New was announced too but answered with 0, so it keeps its normal look and red stays on
    // Open.
    EXPECT_NE(QColor(Qt::red).rgb(), image.pixel(bar.GetItemRect(0).center()));
}

} // namespace
