// The drop-down button, its grid popup, the colour picker with its table and popup, and
// the numeric edit, driven with mouse and key events on the offscreen platform.

#include "BarsFixture.h"
#include "support/ScriptedPrompts.h"

#include "controls/ColorPicker.h"
#include "controls/ColorTable.h"
#include "controls/CoolCombo.h"
#include "controls/NumberEdit.h"
#include "platform/CommandIds.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <set>

using platform::COLORREF;
using platform::RGB;
using Popup = clsCoolComboPopup;

namespace {

// The codes a control or popup sent, in order.
std::vector<int> Codes(const QSignalSpy& spy, int codeArgument) {
    std::vector<int> codes;
    // The argument index depends on the sender. The popup sends an id, the code and then the item,
    // so its code is at 1; the drop-down button sends the code at 0 and its data at 1.
    for (const QList<QVariant>& call : spy) {
        codes.push_back(call[codeArgument].toInt());
    }
    return codes;
}

// A popup of count cells in 13 columns with the buttons asked for, on a host window.
struct PopupHost {
    PopupHost(int count, bool text, int extras, int selection = Popup::kNoItem) {
        host.resize(100, 30);
        host.show();
        popup = new Popup(&host);
        // The spy must exist before Create(), which already sends kOpened. The expected code lists
        // below start with that code.
        spy = std::make_unique<QSignalSpy>(popup, &Popup::Notified);
        Popup::Setup setup;
        setup.at = host.mapToGlobal(QPoint(0, 30));
        setup.itemCount = count;
        setup.selection = selection;
        // A null string leaves the text button out.
        setup.textButton = text ? QStringLiteral("Text") : QString();
        for (int i = 0; i < extras; ++i) {
            setup.extraButtons << QStringLiteral("Extra %1").arg(i);
        }
        popup->Create(setup);
    }
    void Key(Qt::Key key) { QTest::keyClick(popup, key); }

    // Members are destroyed in reverse order, so the host outlives the spy and the pointer to the
    // popup.
    QWidget host;
    // Becomes null when the popup is deleted on closing, so a test can still ask about it
    // afterwards.
    QPointer<Popup> popup;
    std::unique_ptr<QSignalSpy> spy;
};

// Down to cell (0, 0), right to (0, 12), then down to (1, 12), which does not exist.
std::vector<Qt::Key> ToLastColumn() {
    std::vector<Qt::Key> keys{Qt::Key_Down};
    // Twelve steps lead from column 0 to column 12. With 20 items the second row holds 13 to 19,
    // so the last Down aims at 25, which is missing.
    keys.insert(keys.end(), 12, Qt::Key_Right);
    keys.push_back(Qt::Key_Down);
    return keys;
}

TEST(GridPopup, ArrowKeysMoveTheHighlightAcrossGridAndButtons) {
    struct Case {
        const char* what;
        int count;
        bool text;
        int extras;
        std::vector<Qt::Key> keys;
        // Cells count from 0 row by row, extra button n is 1000 + n, and the text button has a
        // constant of its own.
        int hot;
    } cases[] = {
        {"down from nothing", 20, true, 1, {Qt::Key_Down}, 0},
        {"down into a missing cell goes to the extra button", 20, true, 1, ToLastColumn(), 1000},
        {"the same without buttons goes to the first cell", 20, false, 0, ToLastColumn(), 0},
        {"right at the end of a partial row wraps within the row",
         20,
         false,
         0,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
          Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
         13},
        {"up from the first row reaches the text button",
         20,
         true,
         1,
         {Qt::Key_Down, Qt::Key_Up},
         Popup::kTextButtonItem},
        {"up from nothing goes to the last extra button", 20, true, 2, {Qt::Key_Up}, 1001},
        {"left from the first cell goes to the text button",
         20,
         true,
         0,
         {Qt::Key_Down, Qt::Key_Left},
         Popup::kTextButtonItem},
        {"left from nothing goes to the last item", 20, false, 0, {Qt::Key_Left}, 19},
        {"down past the last extra button goes to the text button",
         20,
         true,
         1,
         {Qt::Key_Up, Qt::Key_Down},
         Popup::kTextButtonItem},
        {"up from extra button 0 goes to the last row", 20, false, 1, {Qt::Key_Up, Qt::Key_Up}, 13},
    };
    // In the wrapping case the two Downs reach cells 0 and 13, six Rights reach 19, the last item,
    // and the seventh returns to 13, the start of the same row, not to cell 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupHost p(c.count, c.text, c.extras);
        for (Qt::Key key : c.keys) {
            p.Key(key);
        }
        // The arrow keys must leave the popup open, so a null pointer here is a failure and must
        // not be dereferenced below.
        ASSERT_TRUE(p.popup);
        EXPECT_EQ(p.popup->GetHot(), c.hot);
    }
}

TEST(GridPopup, EnterChoosesTheHighlightAndEscOrAClickOutsideCancels) {
    {
        PopupHost p(20, true, 1);
        // The first Right goes from nothing to cell 0 and the second to cell 1, which gives two
        // highlight codes before the choice.
        p.Key(Qt::Key_Right);
        p.Key(Qt::Key_Right);
        p.Key(Qt::Key_Return);
        // The popup may be deleted already or just hidden; either counts as closed.
        EXPECT_FALSE(p.popup && p.popup->isVisible());
        const std::vector<int> codes = Codes(*p.spy, 1);
        EXPECT_EQ(codes, (std::vector<int>{Popup::kOpened, Popup::kHotItem, Popup::kHotItem,
                                           Popup::kItemChosen, Popup::kClosed}));
        // Entry 3 is the kItemChosen notification, and its argument 2 is the chosen item.
        EXPECT_EQ(p.spy->at(3)[2].toInt(), 1);
    }
    {
        PopupHost p(20, true, 1);
        p.Key(Qt::Key_Escape);
        EXPECT_EQ(Codes(*p.spy, 1),
                  (std::vector<int>{Popup::kOpened, Popup::kCancelled, Popup::kClosed}));
    }
    {
        // Qt closes a popup on a press outside it.
        PopupHost p(20, true, 1);
        // The press goes to the window and not to the widget, so that it passes through Qt's own
        // handling of popups.
        QWindow* window = p.popup->windowHandle();
        ASSERT_NE(window, nullptr);
        // The point is in the popup's own coordinates, 40 pixels beyond its lower right corner in
        // both directions.
        const QPoint outside = p.popup->rect().bottomRight() + QPoint(40, 40);
        // The popup and its window are gone after the press.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, outside);
        QCoreApplication::processEvents();
        EXPECT_EQ(Codes(*p.spy, 1),
                  (std::vector<int>{Popup::kOpened, Popup::kCancelled, Popup::kClosed}));
    }
    {
        // A release inside on no item (the gap of a partial last row) cancels too.
        PopupHost p(20, false, 0);
        // Item 19 sits in row 1, column 6. One cell further right would be item 20, which does not
        // exist.
        const QPoint gap = p.popup->CellRect(19).center() + QPoint(p.popup->CellSize().width(), 0);
        QTest::mouseMove(p.popup, gap);
        QTest::mouseClick(p.popup, Qt::LeftButton, Qt::NoModifier, gap);
        // No kHotItem appears, so the move over the gap highlighted nothing.
        EXPECT_EQ(Codes(*p.spy, 1),
                  (std::vector<int>{Popup::kOpened, Popup::kCancelled, Popup::kClosed}));
    }
}

TEST(GridPopup, SelectionNamingAMissingItemShowsNone) {
    // A number is kept only if its item exists: 1000 needs an extra button, kTextButtonItem needs
    // the text button, and 20 cells end at 19. The temporary host lives to the end of the
    // expression, so the popup still exists while GetSel() runs.
    EXPECT_EQ(PopupHost(20, false, 0, 1000).popup->GetSel(), Popup::kNoItem);
    EXPECT_EQ(PopupHost(20, false, 0, Popup::kTextButtonItem).popup->GetSel(), Popup::kNoItem);
    EXPECT_EQ(PopupHost(20, true, 1, 1000).popup->GetSel(), 1000);
    EXPECT_EQ(PopupHost(20, false, 0, 20).popup->GetSel(), Popup::kNoItem);
}

TEST(GridPopup, TearingOffMakesAFloatingWindowThatStaysAfterAChoice) {
    QWidget host;
    host.show();
    auto* popup = new Popup(&host);
    QSignalSpy spy(popup, &Popup::Notified);
    Popup::Setup setup;
    setup.at = host.mapToGlobal(QPoint(0, 0));
    setup.itemCount = 6;
    setup.columns = 3;
    setup.tearOff = true;
    setup.title = QStringLiteral("Tools");
    popup->Create(setup);
    const QRect strip = popup->StripRect();
    ASSERT_FALSE(strip.isEmpty());
    // The press must land on the strip; the move that follows, away from it, tears the popup off.
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, strip.center());
    QTest::mouseMove(popup, popup->CellRect(4).center());
    ASSERT_TRUE(popup->IsFloating());
    EXPECT_EQ(Codes(spy, 1), (std::vector<int>{Popup::kOpened, Popup::kTornOff}));
    // The same point again, on purpose: the first move was used up by the tearing off and
    // highlighted nothing, as the codes above show. This one sets the highlight that the click
    // then chooses.
    QTest::mouseMove(popup, popup->CellRect(4).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(4).center());
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(popup->isVisible());
    // No kClosed follows the choice or the Escape. A floating popup still reports both, but its
    // window stays until close() is called.
    EXPECT_EQ(Codes(spy, 1), (std::vector<int>{Popup::kOpened, Popup::kTornOff, Popup::kHotItem,
                                               Popup::kItemChosen, Popup::kCancelled}));
    popup->close();
}

TEST(GridPopup, ButtonsWiderThanANarrowGridShowTheirWholeTextsWithTheGridCentred) {
    QWidget host;
    host.show();
    auto* popup = new Popup(&host);
    QSignalSpy spy(popup, &Popup::Notified);
    Popup::Setup setup;
    setup.at = host.mapToGlobal(QPoint(0, 0));
    setup.itemCount = 6;
    setup.columns = 3;
    setup.textButton = QStringLiteral("Default");
    setup.extraButtons = {QStringLiteral("Arrowhead Settings...")};
    popup->Create(setup);
    const QFontMetrics metrics(popup->font());
    const QRect extra = popup->ExtraButtonRect(0);
    // Strictly wider than the text alone, so the label is not cut off. The text button must take
    // the same width although its own text is shorter.
    EXPECT_GT(extra.width(), metrics.horizontalAdvance(setup.extraButtons[0]));
    EXPECT_EQ(popup->TextButtonRect().width(), extra.width());
    EXPECT_TRUE(popup->rect().contains(extra));
    // Centred to within a pixel (an odd difference cannot split evenly).
    const QRect first = popup->CellRect(0);
    const QRect last = popup->CellRect(2);
    EXPECT_NEAR(first.left() - extra.left(), extra.right() - last.right(), 1);
    // Clicks find the moved cells, and the margin beside the grid holds none.
    QTest::mouseMove(popup, QPoint(extra.left() + 1, popup->CellRect(3).center().y()));
    QTest::mouseMove(popup, popup->CellRect(5).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(5).center());
    // One kHotItem for two moves: the one into the margin beside cell 3 sent nothing.
    EXPECT_EQ(Codes(spy, 1), (std::vector<int>{Popup::kOpened, Popup::kHotItem, Popup::kItemChosen,
                                               Popup::kClosed}));
    EXPECT_EQ(spy[2][2].toInt(), 5);
}

TEST(GridPopup, CommandItemsRunTheirCommandsAndZeroIsASeparator) {
    barstest::RoutedTarget routed;
    routed.target.Answer(cmd::kAlignLeft, true);
    // A command that answers as disabled and a separator look the same to IsItemEnabled(); both
    // give false below.
    routed.target.Answer(cmd::kAlignRight, false);
    QWidget host;
    host.show();
    auto* popup = new Popup(&host, &routed.router);
    QSignalSpy spy(popup, &Popup::Notified);
    Popup::Setup setup;
    setup.itemCount = 3;
    setup.columns = 1;
    // Commands belong to items by position: item 0 runs the first, item 1 is the separator and
    // item 2 has the disabled one.
    setup.commands = {cmd::kAlignLeft, 0, cmd::kAlignRight};
    popup->Create(setup);
    EXPECT_TRUE(popup->IsItemEnabled(0));
    EXPECT_FALSE(popup->IsItemEnabled(1));
    EXPECT_FALSE(popup->IsItemEnabled(2));
    // Only the start is compared, so the label may go on after the command's name.
    EXPECT_TRUE(popup->Label(0).startsWith(QStringLiteral("Align Left")));
    QTest::mouseMove(popup, popup->CellRect(0).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(0).center());
    EXPECT_EQ(routed.target.ran, (std::vector<unsigned>{cmd::kAlignLeft}));
    // kItemChosen is missing: an item with a command runs it through the router and does not
    // report a choice to the owner.
    EXPECT_EQ(Codes(spy, 1), (std::vector<int>{Popup::kOpened, Popup::kHotItem, Popup::kClosed}));
}

// --- the drop-down button -----------------------------------------------------------------

struct ComboHost {
    // The control becomes a child of the host, which then deletes it, so tests pass a plain new
    // object. The parent is set before host.show(), because showing the host also shows its
    // children.
    explicit ComboHost(clsCoolCombo* control) : combo(control) {
        combo->setParent(&host);
        combo->setGeometry(0, 0, 40, 22);
        host.show();
        spy = std::make_unique<QSignalSpy>(combo, &clsCoolCombo::Notified);
    }
    void ClickFace() {
        QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->FaceRect().center());
    }
    void PressArrow() {
        // The popup must still be open after the release, since the tests look at it right after
        // this call.
        QTest::mousePress(combo, Qt::LeftButton, Qt::NoModifier, combo->ArrowRect().center());
        QTest::mouseRelease(combo, Qt::LeftButton, Qt::NoModifier, combo->ArrowRect().center());
    }
    QWidget host;
    clsCoolCombo* combo;
    std::unique_ptr<QSignalSpy> spy;
};

TEST(CoolCombo, FaceClicksCycleThroughTheItemsAndTheTextButton) {
    for (bool text : {false, true}) {
        SCOPED_TRACE(text);
        ComboHost h(new clsCoolCombo);
        h.combo->SetItemCount(3);
        if (text) {
            h.combo->SetTextButton(QStringLiteral("Auto"));
        }
        h.combo->SetCurSel(0);
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            h.ClickFace();
            seen.push_back(h.combo->GetCurSel());
        }
        // The text button is one more stop between the last item and the first. Four clicks from 0
        // therefore end at 0 with it and at 1 without it.
        EXPECT_EQ(seen, text ? (std::vector<int>{1, 2, Popup::kTextButtonItem, 0})
                             : (std::vector<int>{1, 2, 0, 1}));
    }
    // Nothing happens from none or an extra button.
    for (int selection : {int(Popup::kNoItem), 1000}) {
        ComboHost h(new clsCoolCombo);
        h.combo->SetItemCount(3);
        h.combo->SetCurSel(selection);
        h.ClickFace();
        EXPECT_EQ(h.combo->GetCurSel(), selection);
        EXPECT_TRUE(h.spy->isEmpty());
    }
}

TEST(CoolCombo, CommandItemsRunFromThePopupAndTheFaceUnlessDisabled) {
    barstest::RoutedTarget routed;
    routed.target.Answer(cmd::kZoomIn, true);
    routed.target.Answer(cmd::kZoomOut, true);
    ComboHost h(new clsCoolCombo);
    h.combo->SetCommandRouter(&routed.router);
    ASSERT_TRUE(h.combo->LoadItemImages(27991, 18));
    // The loaded images set the item count. Two commands are given for three items, so item 2 is
    // left without one.
    EXPECT_EQ(h.combo->ItemCount(), 3);
    h.combo->SetItemCommands({cmd::kZoomIn, cmd::kZoomOut});
    h.ClickFace();
    QCoreApplication::processEvents(); // the command is posted
    EXPECT_EQ(routed.target.ran, (std::vector<unsigned>{cmd::kZoomIn}));

    h.PressArrow();
    clsCoolComboPopup* popup = h.combo->Popup();
    ASSERT_NE(popup, nullptr);
    // The third item has no command of its own: a separator line.
    EXPECT_FALSE(popup->IsItemEnabled(2));
    QTest::mouseMove(popup, popup->CellRect(1).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(1).center());
    // No events are run before this check: the popup runs its command at once, while the face
    // posts it.
    EXPECT_EQ(routed.target.ran, (std::vector<unsigned>{cmd::kZoomIn, cmd::kZoomOut}));
    EXPECT_EQ(h.combo->Popup(), nullptr);

    routed.target.Answer(cmd::kZoomIn, false);
    // kZoomOut still answers as enabled, yet turning off kZoomIn alone makes the button
    // unavailable.
    EXPECT_FALSE(h.combo->IsAvailable());
    h.ClickFace();
    QCoreApplication::processEvents();
    // Events have run by now, so a command posted by the click would have made the count 3.
    EXPECT_EQ(routed.target.ran.size(), 2u);
}

// --- the colour picker ----------------------------------------------------------------------

TEST(ColorTable, HoldsEveryWebSafeColourOnceAndAGreyColumn) {
    const std::vector<ColorTableEntry> table = ColorTable::BuiltIn();
    // 18 rows of 13: twelve columns hold the 216 colours, which are 6 steps for each of red, green
    // and blue, and the last column adds 18 greys.
    ASSERT_EQ(table.size(), 234u);
    // The table is stored row by row, so row 5, column 6 is entry 71.
    const auto at = [&table](int row, int column) { return table[size_t(row * 13 + column)]; };
    EXPECT_EQ(at(0, 0).Color(), RGB(0xFF, 0xFF, 0x00));
    EXPECT_EQ(at(0, 11).Color(), RGB(0xCC, 0xFF, 0x00));
    EXPECT_EQ(at(17, 0).Color(), RGB(0x33, 0x00, 0x00));
    EXPECT_EQ(at(17, 11).Color(), RGB(0, 0, 0));
    EXPECT_EQ(at(5, 6).Color(), RGB(0xCC, 0x00, 0xFF));
    EXPECT_EQ(at(7, 12).Color(), RGB(0xAA, 0xAA, 0xAA));
    std::set<COLORREF> safe;
    for (int row = 0; row < 18; ++row) {
        for (int column = 0; column < 12; ++column) {
            safe.insert(at(row, column).Color());
            EXPECT_EQ(at(row, column).reserved, 0);
        }
    }
    // The set drops duplicates. 216 cells went in, so a size of 216 means that no colour occurs
    // twice.
    EXPECT_EQ(safe.size(), 216u);
    const auto named = std::find_if(table.begin(), table.end(), [](const ColorTableEntry& e) {
        return e.Color() == RGB(0x33, 0x66, 0x99);
    });
    ASSERT_NE(named, table.end());
    // The name gives the same colour in hex and in decimal: 0x33, 0x66 and 0x99 are 51, 102 and
    // 153. It is compared as a C string, so the array must end in a zero.
    EXPECT_STREQ(named->name.data(), "#336699 51,102,153");
}

TEST(ColorPicker, ChoicesFromThePopupReachTheOwnerAndTheFace) {
    // Must live through the whole test: the colour dialog asked for further down gets its scripted
    // answer from here.
    testsupport::ScriptedPrompts prompts;
    auto* picker = new clsColorPicker;
    ComboHost h(picker);
    EXPECT_EQ(picker->GetColor(), platform::kColorNone);
    EXPECT_EQ(picker->GetCurSel(), Popup::kNoItem);

    // A cell: its colour.
    h.PressArrow();
    auto* popup = qobject_cast<clsColorPickerPopup*>(picker->Popup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetSel(), Popup::kTextButtonItem); // none is the text button
    // Cell 14 is row 1, column 1, and the cell number is also the index into the built-in table.
    QTest::mouseMove(popup, popup->CellRect(14).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(14).center());
    const COLORREF cell = ColorTable::BuiltIn()[14].Color();
    EXPECT_EQ(picker->GetColor(), cell);
    // The choice, then the popup's closing.
    const auto beforeLast = [&h] { return h.spy->at(h.spy->size() - 2); };
    EXPECT_EQ(h.spy->back()[0].toInt(), int(Popup::kClosed));
    EXPECT_EQ(beforeLast()[0].toInt(), int(Popup::kItemChosen));
    // The signal carries the colour as an int, so it is cast back before it is compared with the
    // unsigned value.
    EXPECT_EQ(static_cast<COLORREF>(beforeLast()[1].toInt()), cell);

    // "Transparent": no colour.
    h.PressArrow();
    popup = qobject_cast<clsColorPickerPopup*>(picker->Popup());
    // The popup finds the current colour in its table and opens with that cell selected.
    EXPECT_EQ(popup->GetSel(), 14);
    QTest::mouseMove(popup, popup->TextButtonRect().center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->TextButtonRect().center());
    EXPECT_EQ(picker->GetColor(), platform::kColorNone);
    EXPECT_EQ(beforeLast()[0].toInt(), int(Popup::kTextButton));
    EXPECT_EQ(static_cast<COLORREF>(beforeLast()[1].toInt()), platform::kColorNone);

    // "More Colors...": the colour dialog, through the prompt service, with the owner's
    // custom colours.
    std::array<COLORREF, 16> custom{};
    int asked = 0;
    // The query hands out a pointer into the array, so the array must outlive the dialog. One
    // dialog asks for it once.
    picker->SetCustomColorsQuery([&](COLORREF) {
        ++asked;
        return custom.data();
    });
    // Set up before the click, because the dialog is asked for and answered while the click is
    // handled.
    prompts.ExpectColor({platform::ChoiceOutcome::Chosen, RGB(12, 34, 56)});
    h.PressArrow();
    popup = qobject_cast<clsColorPickerPopup*>(picker->Popup());
    QTest::mouseMove(popup, popup->ExtraButtonRect(0).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->ExtraButtonRect(0).center());
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(picker->GetColor(), RGB(12, 34, 56));
    EXPECT_EQ(picker->Popup(), nullptr);

    // A colour not in the table opens the popup on "More Colors...".
    h.PressArrow();
    // 12, 34, 56 is neither a grey nor made of steps of 51, so no cell matches and the first extra
    // button is selected.
    EXPECT_EQ(picker->Popup()->GetSel(), 1000);
    QTest::keyClick(picker->Popup(), Qt::Key_Escape);
    EXPECT_EQ(picker->Popup(), nullptr);
}

TEST(ColorPicker, FaceRepeatsTheChosenColourWhenAsked) {
    auto* picker = new clsColorPicker;
    ComboHost h(picker);
    picker->SetFaceAppliesChosenColor(true);
    h.PressArrow();
    clsCoolComboPopup* popup = picker->Popup();
    QTest::mouseMove(popup, popup->CellRect(3).center());
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->CellRect(3).center());
    // Drops what the popup sent, so that the next entry can come only from the click on the face.
    h.spy->clear();
    h.ClickFace();
    ASSERT_EQ(h.spy->size(), 1);
    EXPECT_EQ(static_cast<COLORREF>(h.spy->at(0)[1].toInt()), ColorTable::BuiltIn()[3].Color());
    // SetColor with none after a colour: the none look, selection 0.
    picker->SetColor(platform::kColorNone);
    // A new picker has no colour either but reports kNoItem, so the selection does not follow from
    // the colour alone.
    EXPECT_EQ(picker->GetCurSel(), 0);
}

TEST(ColorPicker, OpenColorPopupServesAnotherOwner) {
    QWidget owner;
    owner.show();
    clsColorPicker picker;
    std::array<COLORREF, 16> custom{};
    clsColorPickerPopup* popup =
        picker.OpenColorPopup(owner.mapToGlobal(QPoint()), &owner, 7, RGB(0xFF, 0xFF, 0x00), false,
                              QString(), custom.data(), false);
    ASSERT_NE(popup, nullptr);
    // Attached after the popup has opened, so kOpened is not recorded and entry 0 belongs to the
    // Right key.
    QSignalSpy spy(popup, &Popup::Notified);
    EXPECT_EQ(popup->GetSel(), 0);
    // The given colour selects cell 0 but does not highlight it. Right therefore starts from
    // nothing and lands on cell 0, not on 1.
    QTest::keyClick(popup, Qt::Key_Right);
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_GE(spy.size(), 2);
    // The id given to OpenColorPopup comes back as the first argument of the notification.
    EXPECT_EQ(spy.at(0)[0].toInt(), 7);
    EXPECT_EQ(spy.at(1)[1].toInt(), int(Popup::kItemChosen));
    // A colour popup sends the chosen colour as the third argument, where a plain grid popup sends
    // the item number.
    EXPECT_EQ(static_cast<COLORREF>(spy.at(1)[2].toInt()), ColorTable::BuiltIn()[0].Color());
}

// --- the numeric edit -------------------------------------------------------------------------

TEST(NumberEdit, EnteredTextStaysInRangeWithoutLeadingZeros) {
    struct Case {
        int minimum, maximum;
        bool strip;
        const char* entered;
        const char* shown;
        int value;
        // Set for the rows where the range changes the number. Dropping zeros makes no sound, as
        // "007" becoming "7" shows.
        bool beeped;
    } cases[] = {
        {1, 1600, true, "0", "1", 1, true},
        {1, 1600, true, "1700", "1600", 1600, true},
        {0, 1600, true, "007", "7", 7, false},
        {0, 1600, false, "007", "007", 7, false},
        {0, 100, true, "000", "0", 0, false},
        {1, 1600, true, "12a", "12a", 12, false},
        // A minus sign survives the zero removal, so negative numbers can be entered.
        {-10, 10, true, "-07", "-7", -7, false},
        {-10, 10, true, "-20", "-10", -10, true},
        {-5, 5, true, "-", "-", 0, false},
    };
    // A number outside the range becomes the nearer limit: 1700 turns into 1600, and -20 into -10.
    // Text after the number stays, so "12a" is shown unchanged and read as 12. "000" keeps one
    // zero, and a lone minus reads as 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        clsNumberEdit edit;
        edit.SetRange(c.minimum, c.maximum, true, c.strip);
        QSignalSpy beeps(&edit, &clsNumberEdit::Beeped);
        // setText() is checked like typed input, so text set by the program cannot leave the range
        // either.
        edit.setText(QString::fromLatin1(c.entered));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(edit.GetValue(), c.value);
        EXPECT_EQ(!beeps.isEmpty(), c.beeped);
    }
}

TEST(NumberEdit, NegativeNumbersCanBeTypedAndAnEmptyFieldCannotBeLeft) {
    QWidget window;
    auto* edit = new clsNumberEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // Focus changes take effect only in an active window, and activateWindow() is just a request
    // that may be met later.
    QApplication::setActiveWindow(&window);
    edit->SetRange(-10, 10, false, true);
    edit->setFocus();
    // After the first key the field holds only a minus sign, which has to survive until the digit
    // comes.
    QTest::keyClicks(edit, QStringLiteral("-8"));
    EXPECT_EQ(edit->text(), QStringLiteral("-8"));
    EXPECT_EQ(edit->GetValue(), -8);
    // Zeros go, the caret goes to the start.
    edit->setText(QStringLiteral("-005"));
    EXPECT_EQ(edit->text(), QStringLiteral("-5"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    edit->clear();
    other->setFocus();
    QCoreApplication::processEvents();
    // The empty field is filled with the minimum of its range, and the focus comes back from the
    // other edit.
    EXPECT_EQ(edit->text(), QStringLiteral("-10"));
    EXPECT_TRUE(edit->hasFocus());
}

TEST(NumberEdit, NumbersTypedKeyByKeyKeepTheirSign) {
    struct Case {
        const char* keys;
        const char* shown;
        int value;
    } cases[] = {
        {"-05", "-5", -5},
        {"-0", "-0", 0},
        {"-10", "-10", -10},
        {"-11", "-10", -10},
    };
    // The text is checked after each key. "-0" has to stay as it is so that the 5 can still
    // follow; "-05" then becomes "-5". For "-11" the first two keys give a valid -1, and the third
    // takes it below the minimum, so "-10" is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        clsNumberEdit edit;
        edit.SetRange(-10, 10, false, true);
        QTest::keyClicks(&edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(edit.GetValue(), c.value);
    }
}

TEST(NumberEdit, LeadingNumberReadsAsTheCLibraryDoes) {
    // Leading blanks and a sign are accepted, and reading stops at the first character that is not
    // a digit. Without any digit the result is 0.
    EXPECT_EQ(clsNumberEdit::LeadingNumber(QStringLiteral("  -12x")), -12);
    EXPECT_EQ(clsNumberEdit::LeadingNumber(QStringLiteral("+8")), 8);
    EXPECT_EQ(clsNumberEdit::LeadingNumber(QStringLiteral("x1")), 0);
    // Numbers too large for an int stop at its limits and do not wrap round. The lowest value
    // below is written as a subtraction because 2147483648 by itself does not fit in an int.
    EXPECT_EQ(clsNumberEdit::LeadingNumber(QStringLiteral("99999999999999")), 2147483647);
    EXPECT_EQ(clsNumberEdit::LeadingNumber(QStringLiteral("-99999999999999")), -2147483647 - 1);
}

} // namespace
