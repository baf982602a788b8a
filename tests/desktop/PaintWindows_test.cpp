// The Image Editor's windows on a real desktop (scripts/desktop-session runs these, also on
// a small screen): the editor opens with the size the user left it and wholly on the
// screen, however often it opens; its Text Editor opens beside the picture, clear of the
// text box; and the font dialog of the Text Editor leaves the editors above the main
// window.

#include "DesktopInput.h"
#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/OwnedObjArray.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/PaintToolsBar.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QFontDialog>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using desktop::ClickAt;
using desktop::SettledFrame;
using desktop::Shot;
using desktop::Text;
using desktop::WaitFor;
using desktop::Xdo;
using desktop::XdoLater;
using platform::Settings;

const QString kEditorSection = QStringLiteral("PaintDlg:28101");
const QString kTextEditorSection = QStringLiteral("PaintDlg:28104");

// The program's windows from the bottom of the window manager's stack to its top.
QStringList Stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QStringList ids;
    for (const QString& id : out.mid(out.indexOf('#') + 1).split(',', Qt::SkipEmptyParts)) {
        ids << QString::number(id.trimmed().toULongLong(nullptr, 16));
    }
    return ids;
}

// Whether the window manager stacks the window above the other.
::testing::AssertionResult Above(const QStringList& stacking, QWidget* upper, QWidget* lower) {
    const qsizetype u = stacking.indexOf(QString::number(upper->winId()));
    const qsizetype l = stacking.indexOf(QString::number(lower->winId()));
    if (u < 0 || l < 0) {
        return ::testing::AssertionFailure() << "not stacked: " << u << ", " << l;
    }
    if (u < l) {
        return ::testing::AssertionFailure() << upper->windowTitle().toStdString() << " is below "
                                             << lower->windowTitle().toStdString();
    }
    return ::testing::AssertionSuccess();
}

QPushButton* ButtonOf(QWidget* window, const QString& text) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->text().remove('&') == QString(text).remove('&') && button->isVisible()) {
            return button;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

QPoint Middle(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// Once a modal dialog of the type is up and the window manager has given it the focus, it
// is handed to the function, which works in it with real input; one still open after the
// time is closed, failing the scenario, so that no wait stays stuck in its loop.
template <typename Dialog>
void WhenShown(QObject* context, int closeWithinMs, const std::function<void(Dialog*)>& answer) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, closeWithinMs, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        QPointer<QDialog> open(dialog);
        QTimer::singleShot(closeWithinMs, dialog, [open] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << open->windowTitle().toStdString() << " was still open";
                open->reject();
            }
        });
        EXPECT_TRUE(WaitFor([dialog] { return dialog->isActiveWindow(); }))
            << "the window manager gave " << dialog->windowTitle().toStdString() << " the focus";
        answer(dialog);
    });
    poll->start(10);
}

class PaintWindowsTest : public E2eTest {
protected:
    void SetUp() override {
        if (!desktop::OnDesktop()) {
            GTEST_SKIP() << desktop::kNeedsDesktop;
        }
        E2eTest::SetUp();
        ForgetPlacements();
    }
    void TearDown() override {
        E2eTest::TearDown();
        ForgetPlacements();
    }
    static void ForgetPlacements() {
        for (const QString& section : {kEditorSection, kTextEditorSection}) {
            Settings::Store().remove(section);
        }
    }

    // The program started as a user starts it, its window at the top-left of the screen,
    // with a picture on its page that a double click edits.
    void StartWithPicture(QSize picture) {
        const QString path =
            testsupport::WriteOneColourPng(m_folder.filePath(QStringLiteral("Picture.png")),
                                           picture.width(), picture.height(), qRgb(100, 150, 250));
        Store("IsDoubleClickingEdit", 1);
        testsupport::ScriptedPrompts prompts;
        Start();
        ASSERT_NE(Document(), nullptr);
        Main()->move(0, 0);
        ASSERT_TRUE(ClickAt(Main()->mapToGlobal(QPoint(Main()->width() / 2, 5))))
            << "a click on the menu bar";
        ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));
        prompts.ExpectPath(path);
        InsertWithImageTool();
        ASSERT_EQ(Document()->GetCurrentPage()->GetObjects().GetSize(), 1);
        ChooseTool(cmd::kToolSelect); // the page's Select tool (its tools' names are the Image
                                      // Editor's here)
        EXPECT_TRUE(prompts.AllAnswered());
        QTest::qWait(400);
    }

    // A double click on the picture opens the Image Editor; the scenario works in it and
    // closes it.
    void InImageEditor(const std::function<void(clsPaintBitmapEditDlg*)>& work) {
        bool opened = false;
        WhenShown<clsPaintBitmapEditDlg>(Main(), 60000, [&opened, work](auto* editor) {
            opened = true;
            work(editor);
        });
        const QPoint picture = Viewport()->mapToGlobal(ClientOf({60, 40}));
        XdoLater(desktop::MoveTo(picture) +
                 QStringList{QStringLiteral("click"), QStringLiteral("--repeat"),
                             QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                             QStringLiteral("1")});
        ASSERT_TRUE(WaitFor(
            [&opened] { return opened && QApplication::activeModalWidget() == nullptr; }, 90000))
            << "the Image Editor opened and closed";
        ASSERT_TRUE(WaitFor([this] { return Main()->isActiveWindow(); }));
    }

    // The Image Editor's Cancel button, clicked.
    static void Cancel(QDialog* editor) {
        if (QPushButton* cancel = ButtonOf(editor, QStringLiteral("&Cancel"))) {
            XdoLater(desktop::MoveTo(Middle(cancel)) +
                     QStringList{QStringLiteral("click"), QStringLiteral("1")});
        } else {
            editor->reject();
        }
    }

    static QRect Work() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir m_folder;
};

} // namespace

// Opened and closed five times, the Image Editor keeps its size: the size it had, and then
// the size the user gave it. It lies wholly on the screen, its OK and Cancel buttons with
// it, also when the placement stored comes from a larger screen.
TEST_F(PaintWindowsTest, TheImageEditorOpensAsItWasLeftWhollyOnTheScreen) {
    // As a larger screen left it, partly off this one.
    Settings::WriteProfileInt(kEditorSection, QStringLiteral("X"), 300);
    Settings::WriteProfileInt(kEditorSection, QStringLiteral("Y"), 200);
    Settings::WriteProfileInt(kEditorSection, QStringLiteral("Width"), 1250);
    Settings::WriteProfileInt(kEditorSection, QStringLiteral("Height"), 780);
    StartWithPicture(QSize(300, 200));
    const QRect work = Work();
    std::vector<QRect> opened;
    QRect left; // as the user left it at the second opening
    QSize resized;
    for (int opening = 1; opening <= 5; ++opening) {
        SCOPED_TRACE(opening);
        InImageEditor([&](clsPaintBitmapEditDlg* editor) {
            const QRect frame = SettledFrame(editor);
            opened.push_back(frame);
            Shot(qPrintable(QStringLiteral("desktop-image-editor-opening-%1").arg(opening)));
            EXPECT_TRUE(work.contains(frame)) << Text(frame) << " on " << Text(work);
            for (const QString& text : {QStringLiteral("&OK"), QStringLiteral("&Cancel")}) {
                if (QPushButton* button = ButtonOf(editor, text)) {
                    const QRect shown(button->mapToGlobal(QPoint()), button->size());
                    EXPECT_TRUE(work.contains(shown))
                        << text.toStdString() << " at " << Text(shown);
                }
            }
            if (opening == 2) {
                // The user makes it larger, as by dragging its corner.
                resized = (editor->minimumSize() + QSize(40, 20))
                              .boundedTo(work.size() - (frame.size() - editor->size()));
                EXPECT_TRUE(
                    Xdo({QStringLiteral("windowsize"), QString::number(editor->winId()),
                         QString::number(resized.width()), QString::number(resized.height())}));
                EXPECT_TRUE(WaitFor([&] { return editor->size() == resized; }))
                    << editor->width() << "x" << editor->height();
                left = SettledFrame(editor);
                Shot("desktop-image-editor-resized");
            }
            Cancel(editor);
        });
    }
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0].size(), QSize(1250, 780).boundedTo(work.size())) << Text(opened[0]);
    EXPECT_EQ(opened[1], opened[0]) << "the second opening, as the first closed";
    for (size_t i = 2; i < opened.size(); ++i) {
        EXPECT_EQ(opened[i], left)
            << "opening " << i + 1 << ": " << Text(opened[i]) << ", left " << Text(left);
    }
    // The profile holds the window with its frame, as it was left.
    EXPECT_EQ(Settings::GetProfileInt(kEditorSection, QStringLiteral("X"), -1), left.x());
    EXPECT_EQ(Settings::GetProfileInt(kEditorSection, QStringLiteral("Y"), -1), left.y());
    EXPECT_EQ(Settings::GetProfileInt(kEditorSection, QStringLiteral("Width"), -1), left.width());
    EXPECT_EQ(Settings::GetProfileInt(kEditorSection, QStringLiteral("Height"), -1), left.height());
}

// The Text Editor opens beside the picture, clear of the text box drawn; its Font... button
// opens the font dialog above it, and the main window stays below the Image Editor and the
// Text Editor while the dialog is open and after it closes.
TEST_F(PaintWindowsTest, TheTextEditorOpensBesideThePictureAndItsFontDialogKeepsTheEditorsUp) {
    StartWithPicture(QSize(240, 150));
    const QRect work = Work();
    InImageEditor([&](clsPaintBitmapEditDlg* editor) {
        SettledFrame(editor);
        clsPaintCtrl& ctrl = editor->PaintCtrl();
        // The Add Text tool's button, clicked; a text box dragged on the picture.
        auto* tools = editor->findChild<clsPaintToolsBar*>();
        ASSERT_NE(tools, nullptr);
        const int index = tools->CommandToIndex(int(clsPaintToolsBar::kAddText));
        ASSERT_GE(index, 0);
        ASSERT_TRUE(ClickAt(tools->Strip()->mapToGlobal(tools->GetItemRect(index).center())));
        ASSERT_TRUE(WaitFor([&ctrl] { return ctrl.GetTool() == kToolAddText; }));
        const QRect picture = ctrl.ScreenRectOf(platform::Rect(0, 0, 240, 150));
        ASSERT_FALSE(picture.isEmpty());
        const QPoint from = picture.topLeft() + QPoint(30, 30);
        ASSERT_TRUE(Xdo(desktop::DragFromTo(from, from + QPoint(150, 60))));
        auto* text = editor->findChild<clsPaintTextFmtBar*>();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(WaitFor([text] { return text->isVisible(); })) << "the Text Editor opens";
        const QRect textFrame = SettledFrame(text);
        const QRect textBox = ctrl.TextBoxOnScreen();
        Shot("desktop-text-editor");
        EXPECT_TRUE(work.contains(textFrame)) << Text(textFrame);
        EXPECT_FALSE(textFrame.intersects(textBox))
            << "the Text Editor " << Text(textFrame) << " over the text box " << Text(textBox);
        EXPECT_FALSE(textFrame.intersects(picture))
            << "the Text Editor " << Text(textFrame) << " over the picture " << Text(picture);
        EXPECT_FALSE(text->windowTitle().contains(QStringLiteral("System")))
            << text->windowTitle().toStdString();
        // The keys typed in the Image Editor go to the text.
        ASSERT_TRUE(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                         QStringLiteral("Hi")}));
        EXPECT_TRUE(WaitFor([text] { return text->VisibleBox()->toPlainText() == "Hi"; }));

        // Font... with the program's own font dialog; Escape closes it.
        const desktop::QtPrompts qtDialogs;
        bool seen = false;
        WhenShown<QFontDialog>(editor, 15000, [&](QFontDialog* fonts) {
            seen = true;
            QTest::qWait(500);
            Shot("desktop-text-editor-font-dialog");
            const QStringList stacking = Stacking();
            EXPECT_TRUE(Above(stacking, editor, Main())) << "while the font dialog is open";
            EXPECT_TRUE(Above(stacking, text, Main())) << "while the font dialog is open";
            EXPECT_TRUE(Above(stacking, fonts, text));
            XdoLater({QStringLiteral("key"), QStringLiteral("Escape")});
        });
        QPushButton* font = ButtonOf(text, QStringLiteral("&Font..."));
        ASSERT_NE(font, nullptr);
        XdoLater(desktop::MoveTo(Middle(font)) +
                 QStringList{QStringLiteral("click"), QStringLiteral("1")});
        EXPECT_TRUE(
            WaitFor([&] { return seen && QApplication::activeModalWidget() == editor; }, 20000))
            << "the font dialog opened and closed";
        QTest::qWait(500);
        Shot("desktop-text-editor-after-font-dialog");
        const QStringList stacking = Stacking();
        EXPECT_TRUE(Above(stacking, editor, Main())) << "after the font dialog";
        EXPECT_TRUE(Above(stacking, text, Main())) << "after the font dialog";
        EXPECT_TRUE(text->isVisible());

        // Moved by the user, the Text Editor opens there again for the next text box.
        const QPoint place = work.topLeft() + QPoint(10, 10);
        ASSERT_TRUE(Xdo({QStringLiteral("windowmove"), QString::number(text->winId()),
                         QString::number(place.x()), QString::number(place.y())}));
        ASSERT_TRUE(WaitFor([text, textFrame] { return text->frameGeometry() != textFrame; }));
        const QRect moved = SettledFrame(text);
        EXPECT_TRUE(text->IsPlacedByUser());
        if (QPushButton* ok = ButtonOf(text, QStringLiteral("&OK"))) {
            ASSERT_TRUE(ClickAt(Middle(ok)));
        }
        ASSERT_TRUE(WaitFor([text] { return !text->isVisible(); }));
        const QPoint next = picture.topLeft() + QPoint(60, 80);
        ASSERT_TRUE(Xdo(desktop::DragFromTo(next, next + QPoint(100, 40))));
        ASSERT_TRUE(WaitFor([text] { return text->isVisible(); }));
        EXPECT_EQ(SettledFrame(text), moved);
        Shot("desktop-text-editor-where-left");
        Cancel(editor);
    });
}
