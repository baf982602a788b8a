// What a user set in one run is there in the next: the Standard toolbar shown from the View
// menu stays shown, and hidden with its key stays hidden.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "support/ScriptedPrompts.h"

#include <QToolBar>

namespace {

class RestartTest : public E2eTest {
protected:
    QToolBar* StandardBar() const {
        return Main()->findChild<QToolBar*>(QStringLiteral("Standard"));
    }
    // Where the view's top edge stands on the screen: lower while the toolbar is shown.
    int ViewTop() const { return Viewport()->mapToGlobal(QPoint()).y(); }
    // Quits without saving the new animation (a new animation holds a frame added to it).
    void QuitWithoutSaving() {
        prompts.ExpectMessageBox(platform::IDNO);
        Quit();
        EXPECT_TRUE(prompts.AllAnswered());
    }

    testsupport::ScriptedPrompts prompts;
};

TEST_F(RestartTest, TheStandardToolbarKeepsItsVisibilityAcrossRuns) {
    // The stored options of the first run say nothing of the bar: it starts hidden.
    Start();
    ASSERT_NE(StandardBar(), nullptr);
    ASSERT_FALSE(StandardBar()->isVisible());
    const int topWithoutBar = ViewTop();
    ChooseMenuItem(QLatin1Char('v'), QStringLiteral("s")); // View > Standard Toolbar
    EXPECT_TRUE(StandardBar()->isVisible());
    QuitWithoutSaving();

    Start();
    EXPECT_TRUE(StandardBar()->isVisible());
    EXPECT_GT(ViewTop(), topWithoutBar) << "the bar takes room above the view";
    Key(Qt::Key_F4, Qt::ShiftModifier); // Standard Toolbar
    EXPECT_FALSE(StandardBar()->isVisible());
    QuitWithoutSaving();

    Start();
    EXPECT_FALSE(StandardBar()->isVisible());
    EXPECT_EQ(ViewTop(), topWithoutBar);
}

} // namespace
