// What the main window's bars look like and keep between runs: the toolbox comes back on the
// side it was left or floating where it was left, a Layout bar turned off stays off, the
// first run fits the sample frame under toolbar rows one button high, the preview leaves
// every bar in its place, the frame window shows the program's icon, and the customise
// dialog lines its names up in full.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/PageFrame.h"
#include "app/PageView.h"
#include "controls/IconSet.h"
#include "controls/ObjectBar.h"
#include "objects/DrawingTools.h"
#include "platform/Settings.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

namespace {

const QString kBarSection = QStringLiteral("Bar");

class BarStateTest : public E2eTest {
protected:
    clsObjectBar* Toolbox() const {
        return qobject_cast<clsObjectBar*>(Main()->GetActiveChildFrame()->GetToolbox());
    }
    QToolBar* BarNamed(const QString& name) const {
        return Main()->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
    }
    QToolBar* StandardBar() const { return BarNamed(QStringLiteral("Standard")); }
    QToolBar* LayoutBar() const { return BarNamed(QStringLiteral("Bar28561")); }
    // Where a widget stands in the main window.
    QRect Place(const QWidget* widget) const {
        return QRect(widget->mapTo(Main(), QPoint()), widget->size());
    }
    // Quits; the untouched animation closes without asking to be saved.
    void QuitWithoutSaving() {
        Quit();
        EXPECT_TRUE(prompts.AllAnswered());
    }
    // The main window at a size, once its docks and bars have settled.
    void ResizeMain(QSize size) {
        Main()->resize(size);
        QTest::qWait(50);
        QApplication::processEvents();
    }

    testsupport::ScriptedPrompts prompts;
};

TEST_F(BarStateTest, TheToolboxComesBackOnTheSideItWasLeft) {
    const struct {
        Qt::ToolBarArea area;
        int stored;
    } cases[] = {
        {Qt::LeftToolBarArea, clsObjectBar::kLeft},
        {Qt::RightToolBarArea, clsObjectBar::kRight},
        {Qt::TopToolBarArea, clsObjectBar::kTop},
        {Qt::BottomToolBarArea, clsObjectBar::kBottom},
    };
    // Shown, or turned off with View > Toolbox (it keeps its side all the same).
    for (const int shown : {1, 0}) {
        Store("ShowToolbox", shown);
        // A later run whose toolbox was last left at the left.
        platform::Settings::WriteProfileInt(kBarSection, QStringLiteral("DockBar"),
                                            clsObjectBar::kLeft);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "shown " << shown << ", side " << c.stored);
            Start();
            ASSERT_NE(Toolbox(), nullptr);
            EXPECT_EQ(Toolbox()->isVisible(), shown != 0);
            if (Main()->toolBarArea(Toolbox()) != c.area) {
                // As the toolbox dropped on that side.
                Main()->addToolBar(c.area, Toolbox());
                QApplication::processEvents();
            }
            QuitWithoutSaving();
            EXPECT_EQ(platform::Settings::GetProfileInt(kBarSection, QStringLiteral("DockBar"), -1),
                      c.stored);

            Start();
            ASSERT_NE(Toolbox(), nullptr);
            EXPECT_EQ(Main()->toolBarArea(Toolbox()), c.area);
            QuitWithoutSaving();
        }
    }
}

TEST_F(BarStateTest, AFloatingToolboxComesBackFloatingWhereItWasLeft) {
    const auto storeFloating = [](QPoint at) {
        platform::Settings::WriteProfileInt(kBarSection, QStringLiteral("DockBar"),
                                            clsObjectBar::kFloating);
        platform::Settings::WriteProfileInt(kBarSection, QStringLiteral("FloatLeft"), at.x());
        platform::Settings::WriteProfileInt(kBarSection, QStringLiteral("FloatTop"), at.y());
    };
    // A later run whose toolbox was left floating, two columns wide.
    storeFloating(QPoint(300, 200));
    platform::Settings::WriteProfileInt(kBarSection, QStringLiteral("Columns"), 2);
    Start();
    ASSERT_NE(Toolbox(), nullptr);
    EXPECT_TRUE(Toolbox()->isFloating());
    EXPECT_TRUE(Toolbox()->isVisible());
    EXPECT_EQ(Toolbox()->pos(), QPoint(300, 200));
    EXPECT_EQ(Toolbox()->Columns(), 2);
    // The user drags it elsewhere and quits.
    Toolbox()->move(QPoint(420, 260));
    QApplication::processEvents();
    const QSize shape = Toolbox()->size();
    QuitWithoutSaving();

    Start();
    ASSERT_NE(Toolbox(), nullptr);
    EXPECT_TRUE(Toolbox()->isFloating());
    EXPECT_EQ(Toolbox()->pos(), QPoint(420, 260));
    EXPECT_EQ(Toolbox()->size(), shape);
    // A click on its button still chooses the tool.
    ChooseTool(kToolRectangle);
    EXPECT_EQ(View()->GetCurrentTool(), unsigned(kToolRectangle));
    QuitWithoutSaving();

    // Left on a screen that is no longer there: it comes back on the screen.
    storeFloating(QPoint(9000, -7000));
    Start();
    ASSERT_NE(Toolbox(), nullptr);
    EXPECT_TRUE(Toolbox()->isFloating());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(Toolbox()->frameGeometry()))
        << Toolbox()->frameGeometry().x() << "," << Toolbox()->frameGeometry().y();
    QuitWithoutSaving();
}

TEST_F(BarStateTest, ALayoutBarTurnedOffStaysOff) {
    Store("ShowLayoutBar", 1);
    Start();
    ASSERT_NE(LayoutBar(), nullptr);
    EXPECT_TRUE(LayoutBar()->isVisible());
    ChooseMenuItem(QLatin1Char('v'), QStringLiteral("a")); // View > Layout Toolbar
    EXPECT_FALSE(LayoutBar()->isVisible());
    QuitWithoutSaving();

    Start();
    EXPECT_FALSE(LayoutBar()->isVisible()) << "the new frame window leaves it off";
    // Nor does a preview bring it back.
    Key(Qt::Key_F5);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(LayoutBar()->isVisible());
    ChooseMenuItem(QLatin1Char('v'), QStringLiteral("a"));
    EXPECT_TRUE(LayoutBar()->isVisible());
    QuitWithoutSaving();

    Start();
    EXPECT_TRUE(LayoutBar()->isVisible());
}

TEST_F(BarStateTest, TheFirstRunShowsTheSampleFrameUnderToolbarRowsOneButtonHigh) {
    // The very first run: nothing stored, the sample animation opens.
    platform::RegisterArchivedClasses();
    app = std::make_unique<clsOrvexApp>();
    ASSERT_TRUE(app->InitInstance({}));
    ASSERT_NE(Document(), nullptr);
    // Three quarters of a 1280 by 800 screen, as the window takes there.
    ResizeMain(QSize(960, 600));
    EXPECT_EQ(Main()->width(), 960) << "the toolbar rows fit in the window's width";
    clsObjectBar* toolbox = Toolbox();
    ASSERT_NE(toolbox, nullptr);
    EXPECT_EQ(Main()->toolBarArea(toolbox), Qt::TopToolBarArea);
    // Docked at the top, the toolbox is one row of buttons, no higher than the Standard
    // toolbar beside it.
    EXPECT_EQ(toolbox->GetItemRect(0).top(),
              toolbox->GetItemRect(toolbox->GetButtonCount() - 1).top());
    EXPECT_LE(toolbox->height(), StandardBar()->height());
    // The bars above the view take one row each: the Standard toolbar's with the toolbox,
    // and the Layout bar's.
    const int barsHeight = Place(Viewport()).top() - Main()->menuBar()->height();
    EXPECT_LT(barsHeight, 2 * StandardBar()->height() + 24);
    // The sample frame is seen whole, at 100 %.
    const platform::Size frame = app->Options().PageSize();
    EXPECT_GE(Viewport()->width(), frame.cx);
    EXPECT_GE(Viewport()->height(), frame.cy);

    // Too small a window for the frame: the view scrolls to the rest of it.
    ResizeMain(QSize(640, 420));
    ASSERT_LT(Viewport()->height(), frame.cy);
    EXPECT_TRUE(View()->verticalScrollBar()->isVisible());
    EXPECT_GT(View()->verticalScrollBar()->maximum(), 0);
}

TEST_F(BarStateTest, ThePreviewLeavesEveryBarInItsPlace) {
    for (const char* bar : {"ShowStandardBar", "ShowLayoutBar", "ShowToolbox"}) {
        Store(bar, 1);
    }
    Start();
    const std::vector<QWidget*> watched = {StandardBar(), LayoutBar(), Toolbox(), Viewport()};
    std::vector<QRect> before;
    for (QWidget* widget : watched) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        before.push_back(Place(widget));
    }
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    QTest::qWait(50);
    for (size_t i = 0; i < watched.size(); ++i) {
        EXPECT_EQ(Place(watched[i]), before[i]) << watched[i]->objectName().toStdString();
    }
    EXPECT_FALSE(Toolbox()->isEnabled()) << "no tool is chosen while the preview plays";
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Main()->IsPreviewPlaying());
    QTest::qWait(50);
    for (size_t i = 0; i < watched.size(); ++i) {
        EXPECT_EQ(Place(watched[i]), before[i]) << watched[i]->objectName().toStdString();
    }
    EXPECT_TRUE(Toolbox()->isEnabled());
}

TEST_F(BarStateTest, TheMaximisedFrameWindowShowsTheProgramIcon) {
    Start();
    QWidget* corner = Main()->menuBar()->cornerWidget(Qt::TopLeftCorner);
    ASSERT_NE(corner, nullptr) << "the frame window's icon at the left of the menu bar";
    const QSize size(16, 16);
    EXPECT_EQ(corner->windowIcon().pixmap(size).toImage(),
              clsIconSet::ProgramIcon().pixmap(size).toImage());
}

TEST_F(BarStateTest, TheCustomiseDialogLinesUpItsNamesAndShowsThemWhole) {
    Store("ShowLayoutBar", 1);
    Start();
    auto* bar = qobject_cast<clsToolBar*>(LayoutBar());
    ASSERT_NE(bar, nullptr);
    bool checked = false;
    AnswerDialog([&checked](QDialog* dialog) {
        for (QListWidget* list : dialog->findChildren<QListWidget*>()) {
            bool sawSeparator = false;
            for (int row = 0; row < list->count(); ++row) {
                const QListWidgetItem* item = list->item(row);
                sawSeparator = sawSeparator || item->text() == QStringLiteral("Separator");
                // Every row has a picture (an empty one for a separator), so every name starts
                // at the same place.
                EXPECT_FALSE(item->icon().isNull()) << item->text().toStdString();
            }
            EXPECT_TRUE(sawSeparator);
            EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
        }
        checked = true;
        dialog->reject();
    });
    // A double click on a separator of the bar opens its customise dialog.
    int separator = 0;
    while (separator < bar->GetButtonCount() &&
           !(bar->GetButton(separator).IsSeparator() && bar->GetButton(separator).idCommand == 0)) {
        ++separator;
    }
    ASSERT_LT(separator, bar->GetButtonCount());
    QTest::mouseDClick(bar->Strip(), Qt::LeftButton, {}, bar->GetItemRect(separator).center());
    EXPECT_TRUE(checked);
}

} // namespace
