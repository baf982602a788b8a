#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr unsigned kNew = 57600;

// The items of a menu as their texts, an empty text for a separator.
QStringList ItemTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* item : menu->actions()) {
        texts << (item->isSeparator() ? QString() : item->text());
    }
    return texts;
}

TEST(MainFrame, MenuBarShowsTheMenusOfTheMainMenu) {
    clsMainFrame frame;
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Quillaret"));

    const std::pair<QString, QStringList> expected[] = {
        {"&File",
         {"&New...\tCtrl+N", "&Open...\tCtrl+O", "", "P&rint Setup...", "", "Recent File", "",
          "E&xit"}},
        {"&View",
         {"&Frame List\tShift+F1", "Li&brary\tShift+F3", "Stat&us Bar", "",
          "&Standard Toolbar\tShift+F4", "", "Object Proper&ties\tAlt+Enter"}},
        {"&Tools", {"&Open Library", "Close Li&brary", "&New Library"}},
        {"&Help",
         {"&5 Easy Steps to Create...", "&Help File...\tF1", "&Index...", "",
          "Orlend-soft on the &Web", "", "&About Quillaret..."}},
    };
    const QList<QAction*> popups = frame.menuBar()->actions();
    ASSERT_EQ(popups.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < popups.size(); ++i) {
        EXPECT_EQ(popups[i]->text(), expected[i].first);
        ASSERT_NE(popups[i]->menu(), nullptr);
        EXPECT_EQ(ItemTexts(popups[i]->menu()), expected[i].second) << i;
    }
}

TEST(MainFrame, StartsAtThreeQuartersOfTheScreen) {
    clsMainFrame frame;
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    EXPECT_EQ(frame.size(), screen * 3 / 4);
}

TEST(MainFrame, OpeningAMenuEnablesOnlyHandledCommands) {
    clsMainFrame frame;
    QMenu* file = frame.menuBar()->actions()[0]->menu();
    QAction* newAction = frame.Router().Action(kNew);
    QAction* exitAction = frame.Router().Action(clsMainFrame::kExit);
    newAction->setEnabled(true);
    exitAction->setEnabled(false);

    Q_EMIT file->aboutToShow();
    EXPECT_FALSE(newAction->isEnabled()); // no handler yet
    EXPECT_TRUE(exitAction->isEnabled());
}

TEST(MainFrame, StatusBarShowsThePromptOfTheHoveredItem) {
    clsMainFrame frame;
    frame.Router().Action(kNew)->showStatusText(frame.menuBar());
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Create a new animation"));
}

TEST(MainFrame, ExitClosesTheWindowAndEndsTheEventLoop) {
    clsMainFrame frame;
    frame.show();
    QTimer::singleShot(0, &frame,
                       [&frame] { frame.Router().Action(clsMainFrame::kExit)->trigger(); });
    // Only a safeguard against a hang: a working Exit ends the loop at once with 0.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(frame.isVisible());
}

} // namespace
