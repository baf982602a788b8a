// The format bars: set up by their control id, their controls placed on separators, and
// their conversation with a real layout view in a main window: the boxes show what the
// selection holds and send what the user picks, each pick one undo step.

#include "BarsFixture.h"
#include "support/FrameDoubles.h"
#include "support/ScriptedPrompts.h"

#include "controls/ControlId.h"
#include "controls/CoolCombo.h"
#include "controls/FontNameCombo.h"
#include "controls/FontSizeCombo.h"
#include "controls/FormatBar.h"
#include "controls/ItemDataCombo.h"
#include "controls/NumberCombo.h"
#include "controls/TrueColorImageList.h"
#include "controls/ZoomCombo.h"
#include "layout/CharFormat.h"
#include "layout/FrameworkGlobals.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "objects/TextObj.h"
#include "platform/CommandIds.h"
#include "platform/Serializable.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using platform::RGB;

namespace {

// A main window with a frame view of an animation and a format bar docked at the top.
class FormatBarWithView : public ::testing::Test {
protected:
    // Everything the view looks up is set before it is built: the archived classes are registered
    // and the animation is the active document. The view joins the animation before
    // OnInitialUpdate runs.
    FormatBarWithView() {
        platform::RegisterArchivedClasses();
        env.activeDocument = &animation;
        view = new TestFrameView;
        // The window takes ownership of its central widget, which is why the view is made with a
        // bare new and is not deleted by the fixture.
        window.setCentralWidget(view);
        animation.AddView(view);
        view->OnInitialUpdate();
        // Hands each drawing tool's runtime class to the view under the tool's id.
        // CreateObjectForTool in Add depends on this table.
        RegisterDrawingTools([this](unsigned id, const platform::RuntimeClass& cls) {
            view->RegisterTool(id, &cls);
        });
        // A negative lfHeight gives the character height in pixels, without the line's leading;
        // the heights written in the font test follow the same convention.
        env.options.DefaultObjectFont.lfHeight = -14;
        env.options.DefaultObjectFont.SetFaceName(QStringLiteral("DejaVu Sans"));
        window.resize(700, 400);
        window.show();
        // Qt gives the keyboard focus to a widget only in the active window, and the zoom and
        // rotation test depends on a box really holding it.
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }

    // Makes a bar without a placement table. The id has to be set before Init, which chooses the
    // buttons and boxes by it, and the router has to be there before a pick can reach the view.
    // The window is the parent and deletes the bar. A failing Init is reported, but the bar is
    // returned all the same.
    clsFormatBar* MakeBar(unsigned id) {
        auto* bar = new clsFormatBar(&window);
        bar->SetBarId(id);
        EXPECT_TRUE(bar->Init());
        bar->SetCommandRouter(&routed.router);
        window.addToolBar(bar);
        bar->show();
        return bar;
    }

    // Makes an object as the tool of that id would and puts it at the given rectangle of the
    // frame. It is neither focused nor selected afterwards; tests do that themselves.
    clsLumenObj* Add(unsigned tool, const platform::Rect& rect) {
        std::unique_ptr<clsLumenObj> object = view->CreateObjectForTool(tool);
        object->InitNew(view, &rect, true);
        object->Update(true, 0);
        // The address is taken before the move, since the list owns the object from then on. The
        // returned pointer is good for as long as the object stays in the frame.
        clsLumenObj* added = object.get();
        animation.frame.GetObjects().Add(std::move(object));
        return added;
    }

    // Makes the object the only target of the bars. The old selection is dropped first, as
    // otherwise the boxes would go on reflecting several objects. The object must come from Add,
    // because the focus is set by its index in the frame's list.
    void Focus(clsLumenObj* object) {
        view->ClearSelection();
        view->SetFocusIndex(animation.frame.GetObjects().Find(object));
    }

    TestEnvironment env;
    // The order of the members matters: they are destroyed from last to first, so the window goes
    // before the router and the animation, and its view and bars can still reach both while they
    // are torn down.
    FakeAnimation animation;
    barstest::RoutedTarget routed;
    QMainWindow window;
    TestFrameView* view = nullptr;
};

TEST(FormatBar, InitSetsTheBarUpByItsIdOnly) {
    for (unsigned id : {28559u, 28565u, 28562u}) {
        clsFormatBar bar;
        bar.SetBarId(id);
        // An id that has no format bar makes Init answer false and leaves the bar without a single
        // button, so a caller can drop it without undoing anything.
        EXPECT_FALSE(bar.Init()) << id;
        EXPECT_EQ(bar.GetButtonCount(), 0);
    }
    clsFormatBar layout;
    layout.SetBarId(28561);
    ASSERT_TRUE(layout.Init());
    EXPECT_EQ(layout.windowTitle(), QStringLiteral("Layout"));
    EXPECT_EQ(layout.GetToggleCommandId(), 60591u);
    EXPECT_EQ(layout.GetButtonCount(), 17);
    EXPECT_FALSE(layout.isVisible());
    // The zoom and rotation boxes sit on the first and third separators; the Layout bar
    // has no font boxes; the arrange drop-downs cover their buttons, the zoom drop-down
    // is not made.
    EXPECT_EQ(layout.GetButton(0).idCommand, cmd::kZoomCombo);
    EXPECT_EQ(layout.GetButton(2).idCommand, cmd::kRotationBox);
    EXPECT_NE(layout.GetZoomCombo(), nullptr);
    EXPECT_NE(layout.GetRotationCombo(), nullptr);
    EXPECT_EQ(layout.GetFontNameCombo(), nullptr);
    EXPECT_EQ(layout.GetBackColorCombo(), nullptr);
    for (unsigned id : {60532u, 60534u, 60533u, 60535u, 60536u}) {
        // The separator that replaced the arrange button keeps the button's command id. The id
        // therefore finds both the place in the bar and the drop-down laid over it.
        const int index = layout.CommandToIndex(int(id));
        ASSERT_GE(index, 0);
        EXPECT_TRUE(layout.GetButton(index).IsSeparator());
        EXPECT_NE(qobject_cast<clsCoolCombo*>(layout.FindControl(int(id))), nullptr);
    }
    // Callers have to expect null from GetDropDown for a kind that the bar does not make.
    EXPECT_EQ(layout.GetDropDown(clsDropLayoutBar::kZoom), nullptr);
    EXPECT_EQ(layout.GetDropDown(clsDropLayoutBar::kOrder)->ItemCount(), 4);
}

TEST(FormatBar, LayoutBarPicturesAreDrawnWhole) {
    clsFormatBar bar;
    bar.SetBarId(28561);
    ASSERT_TRUE(bar.Init());
    const clsTrueColorImageList* images = bar.GetImageList(clsToolBar::ImageListKind::Normal);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->ImageSize(), QSize(16, 16));
    // The Ungroup picture reaches its 16th row; the button paints it.
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the alpha test below could pass on
    // leftovers.
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&picture);
        images->Draw(painter, 9, QPoint(0, 0));
    }
    bool bottomRow = false;
    for (int x = 0; x < 16; ++x) {
        // One pixel that is not fully transparent in row 15, the last of the rows 0 to 15, is
        // enough to show that the picture was not cut.
        bottomRow = bottomRow || qAlpha(picture.pixel(x, 15)) > 0;
    }
    EXPECT_TRUE(bottomRow);
    const int index = bar.CommandToIndex(cmd::kUngroup);
    // The button needs the picture's 16 rows and at least 2 more, or the last row would be painted
    // outside it.
    EXPECT_GE(bar.GetItemRect(index).height(), 16 + 2);
}

TEST(FormatBar, ClosingABarClearsItsVisibility) {
    // Element 1 is the flag of bar 28561. It starts out true so that closing the bar has something
    // to clear.
    clsFrameworkGlobals::Get().m_bShowFormatBar[1] = true;
    clsFormatBar bar;
    bar.SetBarId(28561);
    ASSERT_TRUE(bar.Init());
    bar.show();
    bar.close();
    EXPECT_FALSE(clsFrameworkGlobals::Get().m_bShowFormatBar[1]);
    // The globals outlive this test, so the flag is turned on again for the tests that run after
    // it in the same process.
    clsFrameworkGlobals::Get().m_bShowFormatBar[1] = true;
}

TEST_F(FormatBarWithView, ZoomAndRotationBoxesFollowTheViewAndReportToIt) {
    clsFormatBar* bar = MakeBar(28561);
    clsLumenObj* rect = Add(kToolRectangle, {10, 10, 60, 40});
    view->SetZoom(200);
    // The boxes take over the view's state in OnUpdateCmdUI. The test calls it by hand after each
    // change, so nothing depends on when an idle update would come.
    bar->OnUpdateCmdUI();
    EXPECT_EQ(bar->GetZoomCombo()->currentText(), QStringLiteral("200%"));
    // Nothing selected: no rotation.
    EXPECT_FALSE(bar->GetRotationCombo()->isEnabled());
    EXPECT_EQ(bar->GetRotationCombo()->currentText(), QString());

    Focus(rect);
    rect->SetAngle(30.0);
    bar->OnUpdateCmdUI();
    EXPECT_TRUE(bar->GetRotationCombo()->isEnabled());
    EXPECT_EQ(bar->GetRotationCombo()->currentText(), QStringLiteral("30"));

    // Typed values: the zoom as its leading number, the angle kept within 360.
    bar->GetZoomCombo()->setFocus();
    bar->GetZoomCombo()->setEditText(QStringLiteral("150 per cent"));
    // Return is what commits the typed text. The leading 150 is sent to the view, and the box then
    // rewrites its text as "150%".
    QTest::keyClick(bar->GetZoomCombo(), Qt::Key_Return);
    EXPECT_EQ(view->GetZoom(), 150);
    EXPECT_EQ(bar->GetZoomCombo()->currentText(), QStringLiteral("150%"));
    bar->GetZoomCombo()->setEditText(QStringLiteral("abc"));
    QTest::keyClick(bar->GetZoomCombo(), Qt::Key_Return);
    // "abc" has no leading number, so nothing is sent and the zoom stays at the 150 of the step
    // before.
    EXPECT_EQ(view->GetZoom(), 150);

    bar->GetRotationCombo()->setFocus();
    bar->GetRotationCombo()->setEditText(QStringLiteral("400"));
    // A box holding the focus is not overwritten by the update.
    bar->OnUpdateCmdUI();
    EXPECT_EQ(bar->GetRotationCombo()->currentText(), QStringLiteral("400"));
    QTest::keyClick(bar->GetRotationCombo(), Qt::Key_Return);
    EXPECT_EQ(bar->GetRotationCombo()->currentText(), QStringLiteral("360"));
    // 400 is cut to 360 and not wrapped to 40. Taking the remainder by 360 accepts a tracker that
    // holds the full turn as 0 or as 360.
    EXPECT_DOUBLE_EQ(std::fmod(rect->GetTracker()->m_dAngle, 360.0), 0.0);
    // "+90.0" from the list turns by 90.
    emit bar->GetRotationCombo()->activated(1);
    // Entry 1 is relative to the current angle, unlike a typed number. From a full turn the sum
    // comes out as 90 and not as 450.
    EXPECT_DOUBLE_EQ(rect->GetTracker()->m_dAngle, 90.0);
}

TEST_F(FormatBarWithView, ColourBoxesShowTheSelectionAndApplyOneUndoStep) {
    // The colour boxes come with a placement table that lists them.
    auto* bar = new clsFormatBar(&window);
    bar->SetBarId(28560);
    const clsFormatBarL0::ComboTable combos = {{cmd::kFillColorBox, 11}, {cmd::kLineColorBox, 12}};
    // MakeBar cannot be used here because it calls Init without a table.
    ASSERT_TRUE(bar->Init(0, 0, nullptr, &combos));
    bar->SetCommandRouter(&routed.router);
    window.addToolBar(bar);
    bar->show();
    clsItemDataCombo* fill = bar->GetBackColorCombo();
    clsItemDataCombo* line = bar->GetForeColorCombo();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(line, nullptr);
    // Both colours are read from the box's own entries. That way the box can find them again, and
    // picking entry 3 later has to give exactly this green.
    const platform::COLORREF red = fill->GetItemColor(2);
    const platform::COLORREF green = fill->GetItemColor(3);
    clsLumenObj* a = Add(kToolRectangle, {10, 10, 60, 40});
    clsLumenObj* b = Add(kToolEllipse, {70, 10, 120, 40});
    // The image stands for an object without fill and line colours, which turns both boxes off at
    // the end.
    clsLumenObj* image = Add(kToolImage, {10, 50, 60, 90});
    a->m_fillColor = red;
    b->m_fillColor = red;

    Focus(a);
    bar->OnUpdateCmdUI();
    ASSERT_GE(fill->currentIndex(), 0);
    // The focused object alone decides the colour here, as the selection list is still empty.
    EXPECT_EQ(fill->GetItemColor(fill->currentIndex()), red);
    // With two objects in the selection list the box has a colour to show only if they agree: red
    // and red gives red, red and green gives no entry (-1).
    view->GetSelectionList().Add(a);
    view->GetSelectionList().Add(b);
    bar->OnUpdateCmdUI();
    ASSERT_GE(fill->currentIndex(), 0);
    EXPECT_EQ(fill->GetItemColor(fill->currentIndex()), red);
    b->m_fillColor = green;
    bar->OnUpdateCmdUI();
    EXPECT_EQ(fill->currentIndex(), -1); // mixed

    // Emitting the signal stands for the user's pick of entry 3, without opening the list. Both
    // selected objects take the colour, although they differed before.
    emit fill->activated(3);
    EXPECT_EQ(a->m_fillColor, green);
    EXPECT_EQ(b->m_fillColor, green);
    EXPECT_TRUE(view->CanUndo());
    EXPECT_EQ(view->GetUndoDepth(), 0);

    Focus(image);
    bar->OnUpdateCmdUI();
    EXPECT_FALSE(fill->isEnabled());
    EXPECT_FALSE(line->isEnabled());
}

TEST_F(FormatBarWithView, FontBoxesShowTheFontAndRefuseBadSizes) {
    // Takes the place of the message boxes, so that a refused size does not stop the test in a
    // modal box.
    testsupport::ScriptedPrompts prompts;
    clsFormatBar* bar = MakeBar(28560);
    clsFontNameCombo* name = bar->GetFontNameCombo();
    clsFontSizeCombo* size = bar->GetFontSizeCombo();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(size, nullptr);
    // A new bar names no font.
    EXPECT_EQ(name->currentIndex(), -1);
    EXPECT_EQ(name->currentText(), QString());
    // The cast is not checked at run time; it relies on the text tool making a clsTextObj.
    auto* text = static_cast<clsTextObj*>(Add(kToolText, {10, 10, 120, 60}));
    text->m_font.LogFont().SetFaceName(QStringLiteral("DejaVu Sans"));
    text->m_font.LogFont().lfHeight = -17;
    Focus(text);
    bar->OnUpdateCmdUI();
    EXPECT_TRUE(name->isEnabled());
    EXPECT_EQ(name->GetTheText(), QStringLiteral("DejaVu Sans"));
    // -17 pixels at the screen's pixels per inch, in whole points.
    const int dpi = bar->ScreenDpi();
    // The first step gives twips, 20 to the point, and adding 10 before dividing by 20 rounds to
    // the nearest point. At 96 pixels per inch 17 pixels are 255 twips, and (255 + 10) / 20 gives
    // 13.
    EXPECT_EQ(size->currentText(), QString::number((platform::MulDiv(17, 1440, dpi) + 10) / 20));

    struct Case {
        const char* typed;
        const char* message; // null: none
        bool sent;
    } cases[] = {
        {"abc", "This is not a valid number.", false},
        {"2000", "The number must be between 1 and 1638.", false},
        {"0.5", "The number must be between 1 and 1638.", false},
        {"", nullptr, false},
        {"12.5", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the same height, so a size that is refused or empty must leave
        // exactly -17 behind.
        text->m_font.LogFont().lfHeight = -17;
        if (c.message) {
            // The answer has to be queued before the box loses the focus, as the message comes up
            // inside that event.
            prompts.ExpectMessageBox(platform::IDOK);
        }
        // The number of prompts so far lets each case prove that it raised exactly one message or
        // none; an empty box is passed over silently.
        const size_t before = prompts.Prompts().size();
        size->setEditText(QString::fromLatin1(c.typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // setEditText alone commits nothing. Leaving the box is what checks the number and sends
        // it, so the event is delivered directly, whether or not the box holds the focus.
        QApplication::sendEvent(size, &out);
        ASSERT_EQ(prompts.Prompts().size(), before + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(prompts.Prompts().back().text, QString::fromLatin1(c.message));
        }
        // 12.5 points is 250 twips.
        EXPECT_EQ(text->m_font.LogFont().lfHeight,
                  c.sent ? -platform::MulDiv(250, dpi, 1440) : -17);
    }

    // An emptied face box sends nothing; a face typed in lower case is matched to the listed
    // face, which is what is sent.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    name->setEditText(QString());
    QApplication::sendEvent(name, &out);
    EXPECT_EQ(text->m_font.LogFont().FaceName(), QStringLiteral("DejaVu Sans"));
    // The box stays empty too: leaving it does not bring the object's face back.
    EXPECT_EQ(name->currentText(), QString());
    name->setEditText(QStringLiteral("dejavu sans mono"));
    QApplication::sendEvent(name, &out);
    EXPECT_EQ(text->m_font.LogFont().FaceName(), QStringLiteral("DejaVu Sans Mono"));

    // Nothing with a font selected: the boxes are disabled.
    Focus(Add(kToolImage, {10, 70, 60, 100}));
    bar->OnUpdateCmdUI();
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(size->isEnabled());
}

} // namespace
