// The program on a real desktop: an X server with a window manager, another program's
// window beside it, and input that arrives as real X events (scripts/desktop-session runs
// these). Leaving the program for another one and coming back changes nothing the user
// sees; double clicks open the Image Editor on a large picture and cycle a Property Sheet
// choice; a modal dialog gives the keys back to the page, and one run from the Frame
// List's menu leaves the Frame menu's item working; an item of a library dragged
// onto the page lands there, and one dragged within its library moves there; a small window keeps
// every toolbar command within reach and, grown back, gives the docks back their sizes; a
// floating toolbox moves and docks by its caption; an object goes to a library with Ctrl+Alt
// where the window manager takes Alt+drag.

#include "DesktopInput.h"
#include "E2eFixture.h"

#include "app/BirdsEye.h"
#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageFrame.h"
#include "app/PageView.h"
#include "controls/ObjectBar.h"
#include "controls/ToolBar.h"
#include "layout/FrameworkGlobals.h"
#include "layout/PropertySheetWindow.h"
#include "library/Catalog.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/OwnedObjArray.h"
#include "objects/properties/PropListModel.h"
#include "paint/PaintBitmapEditDlg.h"
#include "platform/CommandIds.h"
#include "platform/CommandRouter.h"
#include "platform/Settings.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using desktop::ClickAt;
using desktop::PressKeys;
using desktop::Shot;
using desktop::WaitFor;
using desktop::Xdo;
using desktop::XdoLater;

class DesktopTest : public E2eTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "needs an X server with a window manager: run it through "
                            "scripts/desktop-session";
        }
        E2eTest::SetUp();
    }
    void TearDown() override {
        if (m_other.state() != QProcess::NotRunning) {
            m_other.kill();
            m_other.waitForFinished();
        }
        E2eTest::TearDown();
    }

    // The program started as a user starts it, its window at the top-left of the screen
    // at the size, active once the window manager has given it the focus.
    void StartOnDesktop(QSize size = QSize(960, 600)) {
        Start();
        ASSERT_NE(Document(), nullptr);
        Main()->move(0, 0);
        ResizeMainWindow(size);
        ASSERT_TRUE(ClickAt(Main()->mapToGlobal(QPoint(Main()->width() / 2, 5))))
            << "a click on the menu bar";
        ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }))
            << "the window manager gave the program the focus";
        Settle();
    }
    // The window manager makes the main window that size, as a user dragging its corner.
    void ResizeMainWindow(QSize size) {
        ASSERT_TRUE(Xdo({QStringLiteral("windowsize"), QString::number(Main()->winId()),
                         QString::number(size.width()), QString::number(size.height())}));
        ASSERT_TRUE(WaitFor([&] { return Main()->size() == size; }))
            << "the window is " << Main()->width() << "x" << Main()->height();
        Settle();
    }
    // The layout and the docked bars settle over a few rounds of events.
    static void Settle() { QTest::qWait(400); }

    // Another program's window on the screen, to the right of the main window; its X
    // window's id.
    QString StartOtherProgram() {
        m_other.start(QStringLiteral("xmessage"),
                      {QStringLiteral("-geometry"), QStringLiteral("300x160+980+40"),
                       QStringLiteral("Another program\n\n\n\n")});
        EXPECT_TRUE(m_other.waitForStarted()) << "xmessage";
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"),
                      QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                      QStringLiteral("Xmessage")});
        if (!WaitFor([&search] { return search.state() == QProcess::NotRunning; }, 10000)) {
            search.kill();
            search.waitForFinished();
            ADD_FAILURE() << "the other program's window did not show";
            return {};
        }
        return QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0);
    }
    // A modal dialog the scenario answers with real input: the input goes once the window
    // manager has placed the dialog and given it the focus. A dialog still open a while
    // later is closed, failing the scenario, so that no wait stays stuck in its loop.
    static void AwaitDialogActive(QDialog* dialog) {
        QPointer<QDialog> open(dialog);
        QTimer::singleShot(15000, dialog, [open] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << "the dialog was still open";
                open->reject();
            }
        });
        EXPECT_TRUE(WaitFor([dialog] { return dialog->isActiveWindow(); }))
            << "the window manager gave the dialog the focus";
        Settle();
    }
    QRect ViewportOnScreen() const {
        return QRect(Viewport()->mapToGlobal(QPoint()), Viewport()->size());
    }
    QToolBar* Toolbox() const { return Main()->GetActiveChildFrame()->GetToolbox(); }
    // An empty library file the user made in an earlier run.
    QString EmptyLibraryFile() {
        const QString path = m_folder.filePath(QStringLiteral("Shapes.qlb"));
        EXPECT_EQ(clsCatalog().SaveAs(path), 0);
        return path;
    }
    // The library pane's manager, the library file opened in the pane.
    clsCatalogManager* OpenLibrary(const QString& path) const {
        clsCatalogManager* manager = Main()->GetLibraryBar()->GetCatalogManager();
        EXPECT_TRUE(manager->OpenLibrary(path));
        return manager;
    }
    clsOwnedObjArray& Objects() const { return Document()->GetCurrentPage()->GetObjects(); }

    QProcess m_other;
    QTemporaryDir m_folder;
};

TEST_F(DesktopTest, LeavingTheProgramAndComingBackChangesNothing) {
    const QString other = StartOtherProgram();
    ASSERT_FALSE(other.isEmpty());
    StartOnDesktop();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    ASSERT_EQ(Objects().GetSize(), 1);
    ASSERT_TRUE(Toolbox()->isVisible());
    Settle();
    const QRect page = ViewportOnScreen();
    const QImage shown = Screen();

    // A click on the other program's window takes the focus away.
    ASSERT_TRUE(Xdo({QStringLiteral("mousemove"), QStringLiteral("--sync"),
                     QStringLiteral("--window"), other, QStringLiteral("150"), QStringLiteral("20"),
                     QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(WaitFor([] { return QApplication::activeWindow() == nullptr; }))
        << "the other program has the focus";
    Settle();
    Shot("desktop-other-program");
    EXPECT_TRUE(Toolbox()->isVisible()) << "in the background";
    EXPECT_EQ(ViewportOnScreen(), page) << "in the background";
    EXPECT_EQ(Screen(), shown) << "the page and its selection marks stay as they were";

    // A click on the rectangle brings the program back.
    ASSERT_TRUE(ClickAt(Viewport()->mapToGlobal(ClientOf({80, 60}))));
    ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));
    QTest::qWait(3 * platform::CommandRouter::kUpdateIntervalMs);
    Shot("desktop-back-in-the-program");
    EXPECT_TRUE(Toolbox()->isVisible());
    EXPECT_EQ(ViewportOnScreen(), page);
    EXPECT_TRUE(Main()->Router().Action(cmd::kToolbox)->isChecked());
    EXPECT_EQ(View()->GetFocusedObject(), Objects()[0]);

    // The next start has the toolbox too.
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDNO); // the rectangle is not saved
    Quit();
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(Stored("ShowToolbox").value_or(QVariant()).toInt(), 1);
}

TEST_F(DesktopTest, DoubleClicksOpenTheImageEditorOnALargePictureAndCycleAChoice) {
    QTemporaryDir folder;
    const QString path = testsupport::WriteOneColourPng(folder.filePath(QStringLiteral("Wide.png")),
                                                        1600, 1200, qRgb(100, 150, 250));
    testsupport::ScriptedPrompts prompts;
    Store("IsDoubleClickingEdit", 1);
    StartOnDesktop();
    prompts.ExpectPath(path);
    InsertWithImageTool();
    ASSERT_EQ(Objects().GetSize(), 1);
    ChooseTool(kToolSelect);
    Settle();

    // A double click on the picture opens the Image Editor; its Cancel button, clicked,
    // closes it, and the keys go back to the page.
    bool edited = false;
    AnswerDialog([&edited](QDialog* dialog) {
        edited = dynamic_cast<clsPaintBitmapEditDlg*>(dialog) != nullptr;
        AwaitDialogActive(dialog);
        Shot("desktop-image-editor");
        QPushButton* cancel = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            cancel = button->text() == QStringLiteral("Cancel") ? button : cancel;
        }
        ASSERT_NE(cancel, nullptr);
        XdoLater(desktop::MoveTo(cancel->mapToGlobal(cancel->rect().center())) +
                 QStringList{QStringLiteral("click"), QStringLiteral("1")});
    });
    const QPoint picture = Viewport()->mapToGlobal(ClientOf({200, 150}));
    XdoLater(desktop::MoveTo(picture) +
             QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                         QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
    ASSERT_TRUE(WaitFor(
        [&edited] { return edited && QApplication::activeModalWidget() == nullptr; }, 20000))
        << "the Image Editor opened and closed with its Cancel button";
    ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), View()) << "the keys are the page's again";
    EXPECT_TRUE(prompts.AllAnswered());

    // In the Property Sheet (Alt+Enter shows it) a double click on a choice row takes its
    // next choice.
    PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
    ASSERT_NE(bar, nullptr);
    if (!bar->IsBarVisible()) {
        ASSERT_TRUE(PressKeys(QStringLiteral("alt+Return")));
    }
    ASSERT_TRUE(WaitFor([bar] { return bar->IsBarVisible(); })) << "the Property Sheet shows";
    Settle();
    auto* sheet = dynamic_cast<clsPropSheetWnd*>(bar->GetSheet());
    ASSERT_NE(sheet, nullptr);
    clsPropListBox* list = sheet->ListBox();
    const auto* rows = qobject_cast<const clsPropListModel*>(list->model());
    ASSERT_NE(rows, nullptr);
    const int choice = FirstChoiceRow(*rows);
    ASSERT_LT(choice, rows->rowCount()) << "a picture has a choice row";
    const QModelIndex value = rows->index(choice, clsPropListModel::kValueColumn);
    list->scrollTo(value);
    Settle();
    const QString before = value.data().toString();
    const QRect name = list->visualRect(rows->index(choice, clsPropListModel::kNameColumn));
    ASSERT_TRUE(ClickAt(list->viewport()->mapToGlobal(name.center()), 2));
    ASSERT_TRUE(WaitFor([&] { return value.data().toString() != before; })) << before.toStdString();
    Shot("desktop-property-choice");
    const QString second = value.data().toString();
    // A while later, so that the next clicks make a double click of their own.
    QTest::qWait(2 * QApplication::doubleClickInterval());
    ASSERT_TRUE(ClickAt(list->viewport()->mapToGlobal(name.center()), 2));
    EXPECT_TRUE(WaitFor([&] { return value.data().toString() != second; })) << second.toStdString();
    Shot("desktop-property-choice-again");
}

TEST_F(DesktopTest, AModalDialogGivesTheKeysBackToThePage) {
    StartOnDesktop();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    ASSERT_EQ(Objects().GetSize(), 1);
    ASSERT_TRUE(ClickAt(Viewport()->mapToGlobal(ClientOf({80, 60}))));
    ASSERT_TRUE(WaitFor([this] { return QApplication::focusWidget() == View(); }));

    // File > Animation Properties by its keys; Escape closes it.
    bool shown = false;
    AnswerDialog([&shown](QDialog* dialog) {
        shown = true;
        AwaitDialogActive(dialog);
        Shot("desktop-modal-dialog");
        XdoLater({QStringLiteral("key"), QStringLiteral("Escape")});
    });
    XdoLater({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
              QStringLiteral("alt+f"), QStringLiteral("a")});
    ASSERT_TRUE(
        WaitFor([&shown] { return shown && QApplication::activeModalWidget() == nullptr; }, 10000))
        << "a dialog opened and closed";
    ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));
    EXPECT_TRUE(WaitFor([this] { return QApplication::focusWidget() == View(); }))
        << "the keys went back to the page";
    // The arrow keys move the selected rectangle again.
    const platform::Rect placed = Objects()[0]->GetBoundRect(false);
    ASSERT_TRUE(PressKeys(QStringLiteral("Right")));
    EXPECT_TRUE(WaitFor([&] { return Objects()[0]->GetBoundRect(false) != placed; }));
}

// A question answered with a key, Y, N or Return, ten times each: every time the keys reach the
// main window again at once. The question is the one about the changes of the open animation,
// asked when the user opens its file again from the File menu's list of recent files.
TEST_F(DesktopTest, AfterAQuestionAnsweredWithAKeyTheKeysReachTheMainWindow) {
    const QString path = m_folder.filePath(QStringLiteral("Walk.qlr"));
    StartOnDesktop();
    {
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectPath(path);
        Key(Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(prompts.AllAnswered());
    }
    ASSERT_TRUE(QFile::exists(path));
    const desktop::QtPrompts qtDialogs;
    int inFile = Document()->GetFrameCount();
    const auto frames = [this] { return Document() ? Document()->GetFrameCount() : -1; };
    // Ctrl+Insert, a key of the main window, adds a frame.
    const auto addFrame = [&] {
        const int before = frames();
        return PressKeys(QStringLiteral("ctrl+Insert")) &&
               WaitFor([&] { return frames() == before + 1; });
    };
    const struct {
        const char* key;
        bool saves;
    } answers[] = {{"y", true}, {"n", false}, {"Return", true}};
    for (const auto& answer : answers) {
        for (int round = 1; round <= 10; ++round) {
            SCOPED_TRACE(std::string(answer.key) + " " + std::to_string(round));
            ASSERT_TRUE(addFrame()) << "the key reached the main window";
            const int changed = frames();
            bool asked = false;
            AnswerDialog([&asked, &answer](QDialog* dialog) {
                asked = qobject_cast<QMessageBox*>(dialog) != nullptr;
                AwaitDialogActive(dialog);
                XdoLater({QStringLiteral("key"), QString::fromLatin1(answer.key)});
            });
            // File > 1, the animation's own file.
            XdoLater({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
                      QStringLiteral("alt+f"), QStringLiteral("1")});
            inFile = answer.saves ? changed : inFile;
            ASSERT_TRUE(WaitFor(
                [&] {
                    return asked && QApplication::activeModalWidget() == nullptr &&
                           frames() == inFile && !Document()->IsModified();
                },
                10000))
                << "the question was " << (asked ? "" : "not ") << "asked; frames " << frames();
        }
    }
    EXPECT_TRUE(addFrame()) << "the key reached the main window";
}

// A transition given from the Frame List's menu, chosen with the right button and a key,
// runs its dialog while the menu handles the choice; the Frame menu's item reaches the command
// afterwards.
TEST_F(DesktopTest, AFrameListMenuDialogLeavesTheFrameMenuWorking) {
    StartOnDesktop();
    ASSERT_TRUE(PressKeys(QStringLiteral("ctrl+Insert")));
    ASSERT_TRUE(PressKeys(QStringLiteral("ctrl+Insert")));
    ASSERT_TRUE(WaitFor([this] { return Document()->GetFrameCount() == 3; }));
    int asked = 0;
    const auto insert = [&asked](QDialog* dialog) {
        ++asked;
        AwaitDialogActive(dialog);
        ClickButton(dialog, QStringLiteral("&Insert"));
    };
    // The right button on the current frame's thumbnail, then I for the transition.
    clsBirdsEye* list = Navigator();
    const platform::Rect& cell = list->Cells().at(2);
    const QPoint middle(cell.left + cell.Width() / 2,
                        cell.top + cell.Height() / 2 - list->verticalScrollBar()->value());
    ASSERT_TRUE(Xdo(desktop::MoveTo(list->viewport()->mapToGlobal(middle)) +
                    QStringList{QStringLiteral("click"), QStringLiteral("3")}));
    ASSERT_TRUE(WaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
        << "the Frame List's menu opened";
    AnswerDialog(insert);
    XdoLater({QStringLiteral("key"), QStringLiteral("i")});
    ASSERT_TRUE(WaitFor(
        [&asked] { return asked == 1 && QApplication::activeModalWidget() == nullptr; }, 10000))
        << "the transition's dialog opened from the Frame List's menu";
    const int count = Document()->GetFrameCount();
    ASSERT_GT(count, 3) << "the transition's steps are frames";
    ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));

    // Frame > Insert Frame Transition by its keys.
    AnswerDialog(insert);
    XdoLater({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"),
              QStringLiteral("alt+r"), QStringLiteral("i")});
    EXPECT_TRUE(WaitFor(
        [&asked] { return asked == 2 && QApplication::activeModalWidget() == nullptr; }, 10000))
        << "Frame > Insert Frame Transition opens its dialog";
    EXPECT_GT(Document()->GetFrameCount(), count);
}

TEST_F(DesktopTest, AnItemDraggedFromALibraryLandsOnThePage) {
    const QString path = EmptyLibraryFile();
    StartOnDesktop();
    // A rectangle copied and pasted into a library the user opened.
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    Key(Qt::Key_C, Qt::ControlModifier);
    clsCatalogManager* manager = OpenLibrary(path);
    ASSERT_TRUE(Main()->Router().Route(cmd::kLibraryPaste));
    clsCatalogWnd* items = manager->GetItemWindow();
    ASSERT_EQ(items->GetLibrary()->GetItemCount(), 1);
    Settle();
    Shot("desktop-library");

    // The item is dragged with the mouse onto the page.
    const QPoint from =
        items->viewport()->mapToGlobal(items->GetItemRect(0, clsCatalogWnd::kIconBox).center());
    const QPoint to = Viewport()->mapToGlobal(ClientOf({250, 150}));
    Xdo(desktop::MoveTo(QPoint(1270, 790)));
    XdoLater(desktop::DragFromTo(from, to));
    ASSERT_TRUE(WaitFor([this] { return Objects().GetSize() == 2; }, 10000))
        << "the item landed on the page";
    Shot("desktop-library-item-dropped");
    const platform::Rect landed = Objects()[0]->GetBoundRect(false);
    EXPECT_TRUE(landed.PtInRect({250, 150})) << landed.left << "," << landed.top;
}

TEST_F(DesktopTest, AnItemDraggedWithinItsLibraryMovesThereInTheFile) {
    const QString path = EmptyLibraryFile();
    StartOnDesktop();
    // A rectangle and an ellipse copied and pasted into a library the user opened, in turn.
    clsCatalogManager* manager = OpenLibrary(path);
    for (const unsigned tool : {kToolRectangle, kToolEllipse}) {
        ChooseTool(tool);
        Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
        Key(Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(Main()->Router().Route(cmd::kLibraryPaste));
    }
    clsCatalogWnd* items = manager->GetItemWindow();
    const auto names = [](const clsCatalog& library) {
        QStringList shown;
        for (int i = 0; i < library.GetItemCount(); ++i) {
            shown << library.GetItem(i)->GetName();
        }
        return shown;
    };
    ASSERT_EQ(names(*items->GetLibrary()), (QStringList{"Rectangle1", "Ellipse1"}));
    Settle();

    // The first item dragged behind the second, into the empty part of the window.
    const QRect second = items->GetItemRect(1, clsCatalogWnd::kCell);
    const QPoint from =
        items->viewport()->mapToGlobal(items->GetItemRect(0, clsCatalogWnd::kIconBox).center());
    const QPoint to = items->viewport()->mapToGlobal(
        QPoint(std::min(second.right() + second.width() / 2, items->viewport()->width() - 4),
               second.center().y()));
    Xdo(desktop::MoveTo(QPoint(1270, 790)));
    XdoLater(desktop::DragFromTo(from, to));
    ASSERT_TRUE(WaitFor([&] { return names(*items->GetLibrary()).front() == "Ellipse1"; }, 10000))
        << "the item moved behind the other";
    EXPECT_EQ(names(*items->GetLibrary()), (QStringList{"Ellipse1", "Rectangle1"}));
    EXPECT_EQ(items->GetSelectedIndex(), 1) << "the moved item stays selected";
    // The file holds the new order at once.
    clsCatalog saved;
    ASSERT_EQ(saved.OpenLibraryFile(path), 0);
    EXPECT_EQ(names(saved), (QStringList{"Ellipse1", "Rectangle1"}));
}

TEST_F(DesktopTest, ASmallWindowKeepsEveryCommandAndGrownBackItsDocksTheirSizes) {
    StartOnDesktop();
    // Three frames, the last one current.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetFrameCount(), 3);
    ASSERT_EQ(Document()->GetCurrentIndex(), 2);
    QWidget* library = Main()->GetLibraryBar();
    auto* sheet = dynamic_cast<QWidget*>(clsFrameworkGlobals::Get().m_pPropSheetBar);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(library->isVisible());
    ASSERT_TRUE(sheet->isVisible());
    const int libraryWidth = library->width();
    const int sheetWidth = sheet->width();

    // The user makes the window small.
    ResizeMainWindow(QSize(520, 380));
    Shot("desktop-small-window");
    EXPECT_GE(Viewport()->width(), 180) << "the page keeps room beside the docks";
    EXPECT_GE(Viewport()->height(), 120) << "the page keeps room above the Frame List";
    // Every button of the docked bars is in the window or offered by its bar's overflow
    // button, which is in the window.
    const QRect window = Main()->rect();
    clsToolBar* standard = nullptr;
    for (auto* bar : Main()->findChildren<clsToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisible() || bar->isFloating()) {
            continue;
        }
        standard = bar->objectName() == QStringLiteral("Standard") ? bar : standard;
        const std::vector<int> offered = bar->OverflowButtons();
        const QWidget* more = bar->OverflowButton();
        for (int i = 0; i < bar->GetButtonCount(); ++i) {
            const ToolButton& button = bar->GetButton(i);
            if (button.IsSeparator()) {
                continue;
            }
            SCOPED_TRACE(bar->objectName().toStdString() + " command " +
                         std::to_string(button.idCommand));
            if (std::find(offered.begin(), offered.end(), i) == offered.end()) {
                const QRect rect = bar->GetItemRect(i);
                EXPECT_TRUE(window.contains(
                    QRect(bar->Strip()->mapTo(Main(), rect.topLeft()), rect.size())));
            } else {
                EXPECT_TRUE(more->isVisible());
                EXPECT_TRUE(window.contains(QRect(more->mapTo(Main(), QPoint()), more->size())));
            }
        }
    }
    ASSERT_NE(standard, nullptr);
    const std::vector<int> offered = standard->OverflowButtons();
    const int first = standard->CommandToIndex(int(cmd::kFirstFrame));
    ASSERT_NE(std::find(offered.begin(), offered.end(), first), offered.end())
        << "the First Frame button is past the window's edge";

    // First Frame, picked from the menu of the Standard toolbar's overflow button.
    QToolButton* more = standard->OverflowButton();
    const QString name = Main()->Router().Action(cmd::kFirstFrame)->text();
    bool picked = false;
    auto* poll = new QTimer(Main());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, more, name, &picked] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu != more->menu() || !menu->isActiveWindow()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        Settle();
        Shot("desktop-small-overflow-menu");
        for (QAction* item : menu->actions()) {
            if (item->text() == name) {
                picked = true;
                XdoLater(desktop::MoveTo(menu->mapToGlobal(menu->actionGeometry(item).center())) +
                         QStringList{QStringLiteral("click"), QStringLiteral("1")});
                return;
            }
        }
        menu->close();
    });
    poll->start(20);
    XdoLater(desktop::MoveTo(more->mapToGlobal(more->rect().center())) +
             QStringList{QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(WaitFor([this] { return Document()->GetCurrentIndex() == 0; }, 10000))
        << "First Frame was " << (picked ? "picked but did not run" : "not in the menu");
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }

    // Grown back, the Library and the Property Sheet take back their widths.
    ResizeMainWindow(QSize(960, 600));
    Shot("desktop-small-window-grown-back");
    EXPECT_NEAR(library->width(), libraryWidth, 3);
    EXPECT_NEAR(sheet->width(), sheetWidth, 3);
    EXPECT_FALSE(more->isVisible()) << "every button is on the bar again";
}

// The toolbox dragged off its dock by its gripper floats in a small frame with its title
// in a caption across the top; dragged by the caption it moves, and dropped on the left or
// the right side of the main window it docks there.
TEST_F(DesktopTest, AFloatingToolboxMovesByItsCaptionAndDocksOnEitherSide) {
    StartOnDesktop();
    auto* toolbox = qobject_cast<clsObjectBar*>(Toolbox());
    ASSERT_NE(toolbox, nullptr);
    const QPoint onPage = ViewportOnScreen().center();
    const QPoint sideways(-60, 40);
    const struct {
        clsObjectBar::DockSide side;
        QPoint edge; // a point of the main window's side
        const char* shot;
    } docks[] = {{clsObjectBar::kLeft, QPoint(8, Main()->height() / 2), "desktop-toolbox-left"},
                 {clsObjectBar::kRight, QPoint(Main()->width() - 8, Main()->height() / 2),
                  "desktop-toolbox-right"}};
    for (const auto& dock : docks) {
        SCOPED_TRACE(dock.shot);
        ASSERT_FALSE(toolbox->isFloating());
        const QPoint grip = toolbox->mapToGlobal(toolbox->GripperArea().center());
        ASSERT_TRUE(Xdo(desktop::DragFromTo(grip, onPage)));
        ASSERT_TRUE(WaitFor([toolbox] { return toolbox->isFloating(); })) << "dragged off";
        Settle();
        Shot("desktop-toolbox-floating");
        const QRect caption = toolbox->CaptionArea();
        ASSERT_FALSE(caption.isEmpty()) << "a caption";
        EXPECT_EQ(caption.top(), toolbox->GripperArea().top()) << "the caption is the handle";
        const int below = toolbox->Strip()->mapTo(toolbox, toolbox->GetItemRect(0).topLeft()).y();
        EXPECT_GE(below, caption.bottom()) << "the buttons stand below the caption";

        // Dragged by its caption, the toolbox goes where the mouse takes it.
        const QPoint at = toolbox->pos();
        const QPoint held = toolbox->mapToGlobal(caption.center());
        ASSERT_TRUE(Xdo(desktop::DragFromTo(held, held + sideways)));
        EXPECT_TRUE(WaitFor([&] { return toolbox->pos() == at + sideways; }))
            << "at " << toolbox->x() << "," << toolbox->y();
        EXPECT_TRUE(toolbox->isFloating());
        Shot("desktop-toolbox-moved");

        // Dropped on a side of the main window, it docks there.
        const QPoint again = toolbox->mapToGlobal(toolbox->CaptionArea().center());
        ASSERT_TRUE(Xdo(desktop::DragFromTo(again, Main()->mapToGlobal(dock.edge))));
        EXPECT_TRUE(WaitFor([&] { return toolbox->CurrentDockSide() == dock.side; }))
            << "docked at " << toolbox->CurrentDockSide();
        Settle();
        Shot(dock.shot);
        EXPECT_TRUE(toolbox->CaptionArea().isEmpty()) << "docked, the bar has its gripper";
    }
}

// The toolbox taken off its dock and docked again on each side, the Select tool in effect: after
// the float and again after the dock, one click on a tool chooses it, and a drag begun on the
// objects on the page draws that tool's object instead of moving what lies there.
TEST_F(DesktopTest, OneClickAfterTheToolboxFloatsOrDocksChoosesTheTool) {
    StartOnDesktop();
    auto* toolbox = qobject_cast<clsObjectBar*>(Toolbox());
    ASSERT_NE(toolbox, nullptr);
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    ASSERT_EQ(Objects().GetSize(), 1);
    const platform::Rect rectangle = Objects()[0]->GetBoundRect(false);
    // Floating, the toolbox stands at the bottom right of the page, clear of the drawing.
    const QRect page = ViewportOnScreen();
    const QPoint floatAt = page.bottomRight() - QPoint(page.width() / 4, page.height() / 4);
    const auto className = [](const clsLumenObj* object) {
        return std::string(object->GetRuntimeClass().name);
    };
    // One real click on the tool's button, then a drag on the page from the objects there.
    const auto drawWith = [&](unsigned tool, const char* drawn) {
        SCOPED_TRACE(drawn);
        const QRect button = toolbox->GetItemRect(toolbox->CommandToIndex(int(tool)));
        ASSERT_FALSE(button.isEmpty());
        ASSERT_TRUE(ClickAt(toolbox->Strip()->mapToGlobal(button.center())));
        const int count = Objects().GetSize();
        XdoLater(desktop::DragFromTo(Viewport()->mapToGlobal(ClientOf({60, 50})),
                                     Viewport()->mapToGlobal(ClientOf({150, 110}))));
        EXPECT_TRUE(WaitFor([&] { return Objects().GetSize() == count + 1; }, 10000))
            << "the click left the tool " << View()->GetCurrentTool() << " in effect";
        EXPECT_TRUE(WaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
        EXPECT_EQ(className(Objects()[0]), drawn);
        EXPECT_EQ(Objects()[Objects().GetSize() - 1]->GetBoundRect(false), rectangle)
            << "the rectangle stays where it was drawn";
        ChooseTool(kToolSelect);
    };
    // The row of the bars at the top, where the Standard toolbar stands.
    const auto* standard = Main()->findChild<QToolBar*>(QStringLiteral("Standard"));
    ASSERT_NE(standard, nullptr);
    const int topRow = standard->mapTo(Main(), standard->rect().center()).y();
    const struct {
        clsObjectBar::DockSide side;
        QPoint edge; // a point of the main window where the toolbox docks on that side
        unsigned afterFloat, afterDock;
        const char *floatDrawn, *dockDrawn;
        const char* shot;
    } docks[] = {
        {clsObjectBar::kLeft, QPoint(8, Main()->height() / 2), kToolEllipse, kToolLine,
         "clsCircleObj", "clsLineObj", "desktop-toolbox-docked-left"},
        {clsObjectBar::kRight, QPoint(Main()->width() - 8, Main()->height() / 2), kToolLine,
         kToolRectangle, "clsLineObj", "clsRectObj", "desktop-toolbox-docked-right"},
        {clsObjectBar::kTop, QPoint(Main()->width() / 2, topRow), kToolRectangle, kToolEllipse,
         "clsRectObj", "clsCircleObj", "desktop-toolbox-docked-top"},
    };
    for (const auto& dock : docks) {
        SCOPED_TRACE(dock.shot);
        ChooseTool(kToolSelect);
        ASSERT_FALSE(toolbox->isFloating());
        ASSERT_TRUE(Xdo(
            desktop::DragFromTo(toolbox->mapToGlobal(toolbox->GripperArea().center()), floatAt)));
        ASSERT_TRUE(WaitFor([toolbox] { return toolbox->isFloating(); })) << "dragged off";
        Settle();
        drawWith(dock.afterFloat, dock.floatDrawn);

        const QPoint caption = toolbox->mapToGlobal(toolbox->CaptionArea().center());
        ASSERT_TRUE(Xdo(desktop::DragFromTo(caption, Main()->mapToGlobal(dock.edge))));
        ASSERT_TRUE(WaitFor([&] { return toolbox->CurrentDockSide() == dock.side; }))
            << "docked at " << toolbox->CurrentDockSide();
        Settle();
        Shot(dock.shot);
        drawWith(dock.afterDock, dock.dockDrawn);
    }
}

// The main window's place kept from a run on a 1280 x 800 screen, 960 by 600 at (160, 107): on
// a screen where it fits, the window opens there; on a smaller one (1024 x 600) it is moved, and
// made smaller where it must be, so that the whole window, its frame included, is on the screen.
TEST_F(DesktopTest, TheMainWindowOpensWhollyOnTheScreen) {
    const QRect kept(160, 107, 960, 600);
    platform::Settings::WriteProfileString(QStringLiteral("Settings"), QStringLiteral("WindowPos"),
                                           clsMainFrame::FormatPlacement(kept, false));
    Start();
    const QRect frame = desktop::SettledFrame(Main());
    Shot("desktop-main-window-placed");
    const QRect work = Main()->screen()->availableGeometry();
    EXPECT_TRUE(work.contains(frame)) << desktop::Text(frame) << " on " << desktop::Text(work);
    const QMargins border(Main()->x() - frame.x(), Main()->y() - frame.y(),
                          frame.right() - Main()->geometry().right(),
                          frame.bottom() - Main()->geometry().bottom());
    if (work.contains(kept.marginsAdded(border))) {
        EXPECT_EQ(Main()->geometry(), kept) << "where it fits, the window keeps its place";
    }
}

// Alt+drag, which takes objects to a library, is the window manager's move on this desktop
// (openbox's own binding): the page's hint names Ctrl+Alt too, and with Ctrl+Alt held the
// selected rectangle is dragged into the library while the window stays where it is.
TEST_F(DesktopTest, WithCtrlAltAnObjectIsDraggedIntoALibraryWhereAltMovesTheWindow) {
    const QString path = EmptyLibraryFile();
    StartOnDesktop();
    clsCatalogWnd* items = OpenLibrary(path)->GetItemWindow();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({40, 40}), ClientOf({80, 60}), ClientOf({120, 80})});
    ChooseTool(kToolSelect);
    const QPoint rectangle = Viewport()->mapToGlobal(ClientOf({80, 60}));
    ASSERT_TRUE(ClickAt(rectangle));
    ASSERT_TRUE(WaitFor([this] { return View()->GetFocusedObject() == Objects()[0]; }));
    // The status bar shows the selected object's hint once the selection has settled.
    EXPECT_TRUE(WaitFor([this] {
        return Main()->statusBar()->currentMessage().contains(QStringLiteral("Ctrl+Alt"));
    })) << Main()->statusBar()->currentMessage().toStdString();
    Shot("desktop-library-drag-hint");

    // A while later, so that the press is not the second of a double click.
    QTest::qWait(2 * QApplication::doubleClickInterval());
    const QPoint placed = Main()->pos();
    const QPoint into = items->viewport()->mapToGlobal(items->viewport()->rect().center());
    XdoLater(QStringList{QStringLiteral("keydown"), QStringLiteral("ctrl+alt")} +
             desktop::DragFromTo(rectangle, into) +
             QStringList{QStringLiteral("keyup"), QStringLiteral("ctrl+alt")});
    ASSERT_TRUE(WaitFor([items] { return items->GetLibrary()->GetItemCount() == 1; }, 10000))
        << "the rectangle reached the library";
    Shot("desktop-library-drag-ctrl-alt");
    // The keys are let go before the next scenario.
    EXPECT_TRUE(WaitFor([] { return qApp->findChildren<QProcess*>().isEmpty(); }));
    EXPECT_EQ(QGuiApplication::queryKeyboardModifiers(), Qt::NoModifier);
    EXPECT_EQ(Main()->pos(), placed) << "the window stayed";
    EXPECT_EQ(Objects().GetSize(), 1) << "a copy went; the rectangle stays on the page";
}

} // namespace
