// The main window's bars as a user finds them: each docked on its side, the docked Property
// Sheet showing the current frame from the start, and the Standard toolbar shown from the
// View menu, or hidden with its key, as it was left in the run before.

#include "E2eFixture.h"

#include "app/BirdsEyeBar.h"
#include "app/MainFrame.h"
#include "app/PageView.h"
#include "layout/PropertySheetWindow.h"
#include "library/LibraryBar.h"
#include "propsheet/PropSheetBar.h"
#include "support/ScriptedPrompts.h"

#include <QComboBox>
#include <QToolBar>

namespace {

class BarsTest : public E2eTest {
protected:
    QToolBar* StandardBar() const {
        return Main()->findChild<QToolBar*>(QStringLiteral("Standard"));
    }
    // Where the view's top edge stands on the screen: lower while the toolbar is shown.
    int ViewTop() const { return Viewport()->mapToGlobal(QPoint()).y(); }
    // Quits; the untouched new animation closes without asking to be saved.
    void QuitWithoutSaving() {
        Quit();
        EXPECT_TRUE(prompts.AllAnswered());
    }

    testsupport::ScriptedPrompts prompts;
};

TEST_F(BarsTest, TheStandardToolbarKeepsItsVisibilityAcrossRuns) {
    // The program comes with the bar shown.
    Start();
    ASSERT_NE(StandardBar(), nullptr);
    ASSERT_TRUE(StandardBar()->isVisible());
    const int topWithBar = ViewTop();
    ChooseMenuItem(QLatin1Char('v'), QStringLiteral("s")); // View > Standard Toolbar
    EXPECT_FALSE(StandardBar()->isVisible());
    QuitWithoutSaving();

    Start();
    EXPECT_FALSE(StandardBar()->isVisible());
    EXPECT_LT(ViewTop(), topWithBar) << "the bar took room above the view";
    Key(Qt::Key_F4, Qt::ShiftModifier); // Standard Toolbar
    EXPECT_TRUE(StandardBar()->isVisible());
    QuitWithoutSaving();

    Start();
    EXPECT_TRUE(StandardBar()->isVisible());
    EXPECT_EQ(ViewTop(), topWithBar);
}

TEST_F(BarsTest, EachBarIsDockedOnItsSide) {
    Start();
    auto* sheet = Main()->findChild<clsPropSheetBar*>();
    auto* navigator = Main()->findChild<clsBirdsEyeBar*>();
    ASSERT_TRUE(sheet && navigator && Main()->GetLibraryBar());
    EXPECT_EQ(Main()->dockWidgetArea(sheet), Qt::RightDockWidgetArea);
    EXPECT_EQ(sheet->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(Main()->dockWidgetArea(navigator), Qt::BottomDockWidgetArea);
    EXPECT_EQ(Main()->dockWidgetArea(Main()->GetLibraryBar()), Qt::LeftDockWidgetArea);
}

TEST_F(BarsTest, TheDockedPropertySheetShowsTheCurrentFrameFromTheStart) {
    Store("ShowPropDlgBar", 1);
    Start();
    PropertySheetWindow* sheet = View()->GetPropertySheet();
    ASSERT_NE(sheet, nullptr) << "the view fills the docked sheet once its window is active";
    EXPECT_FALSE(sheet->IsEmpty());
    auto* objects = sheet->Window()->findChild<QComboBox*>();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->currentText(), QStringLiteral("Frame1"));
    Key(Qt::Key_Insert, Qt::ControlModifier); // Add New Frame
    EXPECT_EQ(objects->currentText(), QStringLiteral("Frame2"));
}

} // namespace
