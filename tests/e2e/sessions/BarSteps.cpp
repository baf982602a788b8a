// The bars of the main window and the Property Sheet as steps: each shown or hidden by its
// key or by the View menu with the mouse, a hidden bar shown again by the user who needs it,
// and the program quit and started again, which brings every bar back as it was.

#include "UserSession.h"

#include "app/BirdsEyeBar.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/PageFrame.h"
#include "controls/FormatBar.h"
#include "library/LibraryBar.h"
#include "platform/CommandRouter.h"
#include "platform/PromptService.h"
#include "propsheet/PropSheetBar.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <ostream>

using rules::Bar;

namespace {

// The window of the bar; null when there is none.
QWidget* BarWindow(clsMainFrame& main, Bar bar) {
    switch (bar) {
    case Bar::FrameList:
        return main.findChild<clsBirdsEyeBar*>();
    case Bar::Toolbox: {
        clsPageFrame* frame = main.GetActiveChildFrame();
        return frame != nullptr ? frame->GetToolbox() : nullptr;
    }
    case Bar::Library:
        return main.GetLibraryBar();
    case Bar::StatusBar:
        return main.statusBar();
    case Bar::StandardToolbar:
        return main.findChild<QToolBar*>(QStringLiteral("Standard"));
    case Bar::LayoutToolbar:
        return main.findChild<QToolBar*>(QStringLiteral("Bar%1").arg(clsFormatBar::kLayoutBarId));
    case Bar::PropertySheet:
        return main.findChild<clsPropSheetBar*>();
    }
    return nullptr;
}

// How the report names the bar's window.
std::string WindowName(Bar bar) {
    return bar == Bar::PropertySheet ? "the Property Sheet" : "the " + std::string(BarName(bar));
}

// The item of the menu that shows and hides the bar; null when it has none.
QAction* BarItem(QMenu* menu, Bar bar) {
    QAction* item = nullptr;
    for (QAction* action : menu->actions()) {
        item = platform::CommandRouter::IdOf(action) == rules::BarCommand(bar) ? action : item;
    }
    return item;
}

} // namespace

void UserSession::Bars() {
    const Bar bar = rules::kBars[size_t(Random(0, int(rules::kBars.size()) - 1))];
    const rules::BarKey key = rules::KeyOf(bar);
    const bool byKey = key.key != 0 && Random(0, 1) == 1;
    const bool show = !m_bars[bar];
    Log("  " + std::string(rules::BarName(bar)) + (show ? " shown" : " hidden") +
        (byKey ? " by its key" : " by the View menu"));
    if (byKey) {
        Press(key.key, Qt::KeyboardModifiers(key.modifiers));
    } else {
        ChooseBarInViewMenu(bar);
    }
    // The document is not touched: no change to save, nothing for Undo.
    m_bars[bar] = show;
    // Now and then the user quits and starts again with the bars as they left them.
    if (Random(0, 3) == 3) {
        Restart();
    }
}

void UserSession::ChooseBarInViewMenu(Bar bar) {
    // The commands follow what changed before the user opens the menu.
    QApplication::processEvents();
    Main()->Router().UpdateAll();
    QMenu* menu = MenuOfKey(QLatin1Char('v'));
    ASSERT_NE(menu, nullptr);
    QAction* item = BarItem(menu, bar);
    ASSERT_NE(item, nullptr) << "the View menu has " << rules::BarName(bar);
    menu->popup(Main()->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    ChooseWithMouse(menu, item);
    // A click on a disabled item leaves the menu open; the user closes it.
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

void UserSession::BarNeeded(Bar bar) {
    if (m_bars[bar]) {
        return;
    }
    Log("  View > " + std::string(rules::BarName(bar)) + " shown again to use it");
    ChooseBarInViewMenu(bar);
    m_bars[bar] = true;
}

void UserSession::Restart() {
    QString path = Document()->GetPathName();
    // The user quits by closing the window, having saved what they want to keep (a file to
    // start with), or by File > Exit, which asks to save an edited animation: Cancel keeps
    // the program running, Yes saves it (under a name the user gives when it has none).
    const bool byExit = Random(0, 1) == 1 && m_model.modified;
    if (byExit) {
        const int button = ExpectSaveQuestion(path, false);
        Log("  File > Exit");
        Menu(QLatin1Char('f'), QStringLiteral("x"));
        EXPECT_TRUE(m_prompts->AllAnswered()) << "File > Exit after an edit asks to save";
        if (button == platform::IDCANCEL) {
            ASSERT_NE(Main(), nullptr) << "Cancel keeps the program running";
            ASSERT_NE(Document(), nullptr) << "Cancel keeps the animation open";
            return;
        }
        ASSERT_TRUE(QFile::exists(path)) << "Yes saves the animation before quitting";
        m_model.modified = false;
        NoteSaved();
        app.reset();
    } else {
        if (path.isEmpty() || m_model.modified) {
            Save(path.isEmpty());
            path = Document()->GetPathName();
        }
        ASSERT_FALSE(path.isEmpty());
        Quit();
    }
    Log("  the program quit and started again with " + QFileInfo(path).fileName().toStdString());
    rules::Restarted(m_bars);
    // The options come back as they were stored, the default object font by its face and
    // size alone.
    m_options.DefaultObjectFont = OrvexOptions::MakeDefaultObjectFont(
        -m_options.DefaultObjectFont.lfHeight, m_options.DefaultObjectFont.FaceName());
    Start({path});
    SettleAfterOpen();
    ASSERT_NE(Document(), nullptr);
    ASSERT_EQ(Document()->GetPathName(), path) << "the file the program started with";
    LibrariesRestarted();
    m_model.Go(0);
    ResetBaseline();
}

void UserSession::CompareBars(std::ostream& problems) {
    Main()->Router().UpdateAll();
    QMenu* menu = MenuOfKey(QLatin1Char('v'));
    for (Bar bar : rules::kBars) {
        const bool model = m_bars[bar];
        QWidget* window = BarWindow(*Main(), bar);
        if ((window != nullptr && window->isVisible()) != model) {
            problems << WindowName(bar) << (model ? " is hidden" : " is shown") << "\n";
        }
        QAction* item = menu != nullptr ? BarItem(menu, bar) : nullptr;
        if ((item != nullptr && item->isChecked()) != model) {
            problems << "View > " << rules::BarName(bar)
                     << (model ? " has no check mark" : " has a check mark") << "\n";
        }
    }
}

void UserSession::BarsAsBefore(const rules::BarsShown& before) {
    for (Bar bar : rules::kBars) {
        if (m_bars[bar] != before[bar]) {
            Log("  View > " + std::string(rules::BarName(bar)) +
                (before[bar] ? " shown again" : " hidden again") + " as before the open");
            ChooseBarInViewMenu(bar);
            m_bars[bar] = before[bar];
        }
    }
}
