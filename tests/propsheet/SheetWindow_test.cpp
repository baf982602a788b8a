// The Property Sheet window and its bar: Alt+Enter, the preview, the floating window without
// the bar, the bar's state in the settings, and the default names of groups.

#include "SheetFixture.h"

#include "controls/BarState.h"
#include "controls/ControlId.h"
#include "layout/FrameworkGlobals.h"
#include "objects/GroupInfo.h"
#include "objects/RectObj.h"
#include "platform/Settings.h"
#include "propsheet/PropSheetBar.h"
#include "propsheet/PropSheetWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

using platform::CommandUpdate;
using platform::Point;
using platform::Rect;

namespace {

TEST(SheetWindow, AltEnterHidesAndShowsTheBar) {
    SheetFixture f;
    ASSERT_NE(f.bar, nullptr);
    // The activated view made the window and put it in the bar.
    ASSERT_NE(f.Sheet(), nullptr);
    EXPECT_EQ(f.bar->GetSheet(), f.view->GetPropertySheet());
    EXPECT_FALSE(f.Sheet()->isWindow());
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kChecked);

    f.PressAltEnter();
    EXPECT_FALSE(f.bar->IsBarVisible());
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kUnchecked);
    f.PressAltEnter();
    EXPECT_TRUE(f.bar->IsBarVisible());
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kChecked);

    // While the frame view handles its right button the command does nothing.
    f.view->SetCommandLock(0);
    f.view->OnCommand(cmd::kProperties);
    EXPECT_TRUE(f.bar->IsBarVisible());
}

TEST(SheetWindow, ThePreviewEmptiesTheDockedSheet) {
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    f.ClickObject(*box);
    ASSERT_GT(f.Model().rowCount(), 0);

    f.animation.playState = AnimationDocument::kPlaying;
    f.view->UpdatePropertySheet();
    // Still shown in its bar, but empty: no rows, an empty and disabled object list.
    EXPECT_TRUE(f.Sheet()->IsHiddenInBar());
    EXPECT_TRUE(f.Sheet()->isVisible());
    EXPECT_EQ(f.Model().rowCount(), 0);
    EXPECT_TRUE(f.Sheet()->IsEmpty());
    EXPECT_EQ(f.Sheet()->ObjectCombo()->count(), 0);
    EXPECT_FALSE(f.Sheet()->ObjectCombo()->isEnabled());
    EXPECT_FALSE(f.PropertiesState().enabled);

    f.animation.playState = 0;
    f.view->UpdatePropertySheet();
    EXPECT_FALSE(f.Sheet()->IsHiddenInBar());
    EXPECT_EQ(f.ValueOf("(Name)"), "Box");
    EXPECT_TRUE(f.Sheet()->ObjectCombo()->isEnabled());
}

TEST(SheetWindow, WithoutTheBarTheViewHasAFloatingWindow) {
    clsFrameworkGlobals::Get().m_ptPropSheet = Point(-1, 1);
    SheetFixture f(SheetFixture::kFloating);
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    f.Add<clsRectObj>(Rect(120, 30, 190, 70), "Other");
    f.ClickObject(*box);
    EXPECT_EQ(f.Sheet(), nullptr);
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kUnchecked);

    f.PressAltEnter();
    ASSERT_NE(f.Sheet(), nullptr);
    EXPECT_TRUE(f.Sheet()->isWindow());
    EXPECT_TRUE(f.Sheet()->isVisible());
    EXPECT_EQ(f.ValueOf("(Name)"), "Box");
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kChecked);

    // Closed, it leaves its place for the next one.
    f.Sheet()->move(123, 77);
    f.PressAltEnter();
    EXPECT_EQ(f.Sheet(), nullptr);
    EXPECT_EQ(clsFrameworkGlobals::Get().m_ptPropSheet, Point(123, 77));
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kUnchecked);
    f.PressAltEnter();
    ASSERT_NE(f.Sheet(), nullptr);
    EXPECT_EQ(f.Sheet()->pos(), QPoint(123, 77));

    // A pinned window follows the selection; an unpinned one closes when it changes.
    auto* pin =
        qobject_cast<QAbstractButton*>(FindControlById(f.Sheet(), clsPropSheetWnd::kPinButton));
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->isVisible());
    QTest::mouseClick(pin, Qt::LeftButton);
    f.ClickPage(Point(150, 50));
    ASSERT_NE(f.Sheet(), nullptr);
    EXPECT_EQ(f.ValueOf("(Name)"), "Other");
    QTest::mouseClick(pin, Qt::LeftButton);
    f.ClickPage(Point(50, 50));
    EXPECT_EQ(f.Sheet(), nullptr);

    // The window's own close button closes it through the view.
    f.PressAltEnter();
    ASSERT_NE(f.Sheet(), nullptr);
    f.Sheet()->close();
    QApplication::processEvents();
    EXPECT_EQ(f.Sheet(), nullptr);
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kUnchecked);
}

TEST(SheetWindow, TheBarKeepsItsStateInTheSettings) {
    {
        SheetFixture f;
        f.PressAltEnter();
        ASSERT_FALSE(f.bar->IsBarVisible());
        SaveDockState(f.window, "Bar");
        clsSizingControlBar::GlobalSaveState("Bar");
    }
    EXPECT_EQ(platform::Settings::GetProfileInt("Bar-SCBar-59425", "sizeHorzCY", 0), 300);
    SheetFixture f;
    ASSERT_TRUE(f.bar->IsBarVisible());
    EXPECT_TRUE(LoadDockState(f.window, "Bar"));
    EXPECT_FALSE(f.bar->IsBarVisible());
    EXPECT_EQ(f.PropertiesState().check, CommandUpdate::kUnchecked);
    platform::Settings::Store().remove("Bar");
    platform::Settings::Store().remove("Bar-SCBar-59425");
}

TEST(SheetWindow, GroupsGetDefaultNamesUnlessNamed) {
    SheetFixture f;
    auto* a = f.Add<clsRectObj>(Rect(10, 10, 40, 40), "A");
    auto* b = f.Add<clsRectObj>(Rect(50, 10, 80, 40), "B");
    f.ClickObject(*a);
    f.ClickObject(*b, Qt::ControlModifier);
    ASSERT_EQ(f.view->GetSelectionList().GetSize(), 2);
    clsObjArray members = f.view->GetSelectionList();
    f.view->MakeGroup(members, false);
    const int id = a->m_groupId;
    ASSERT_GE(id, 0);
    EXPECT_EQ(a->GetGroupInfo()->m_groupName, QStringLiteral("Group%1").arg(id));

    // A waiting record that has a name keeps it.
    auto named = std::make_unique<clsGroupInfo>();
    named->m_groupName = "Mine";
    f.view->SetPendingGroup(std::move(named));
    f.view->MakeGroup(members, false);
    EXPECT_EQ(a->GetGroupInfo()->m_groupName, "Mine");

    // New ids for pasted groups: the user's name stays, an empty name takes the new id.
    auto* c = f.Add<clsRectObj>(Rect(10, 60, 40, 90), "C");
    auto* d = f.Add<clsRectObj>(Rect(50, 60, 80, 90), "D");
    c->m_groupId = 5;
    d->m_groupId = 5;
    c->SetGroupInfo(std::make_unique<clsGroupInfo>());
    c->GetGroupInfo()->m_groupName = "Pasted";
    a->GetGroupInfo()->m_groupName.clear();
    clsObjArray& selection = f.view->GetSelectionList();
    selection.RemoveAll();
    for (clsLumenObj* object : {static_cast<clsLumenObj*>(c), static_cast<clsLumenObj*>(d),
                                static_cast<clsLumenObj*>(a), static_cast<clsLumenObj*>(b)}) {
        selection.Add(object);
    }
    f.view->AssignNewGroupIds();
    EXPECT_NE(c->m_groupId, 5);
    EXPECT_EQ(c->GetGroupInfo()->m_groupName, "Pasted");
    EXPECT_NE(a->m_groupId, id);
    EXPECT_EQ(a->GetGroupInfo()->m_groupName, QStringLiteral("Group%1").arg(a->m_groupId));
}

} // namespace
