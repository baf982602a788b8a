// The Image Editor's windows on a real desktop (scripts/desktop-session runs these, also on
// a small screen): the editor opens with the size the user left it and wholly on the
// screen, however often it opens.

#include "DesktopInput.h"
#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/OwnedObjArray.h"
#include "paint/PaintBitmapEditDlg.h"
#include "platform/CommandIds.h"
#include "platform/Settings.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using desktop::ClickAt;
using desktop::Shot;
using desktop::WaitFor;
using desktop::Xdo;
using desktop::XdoLater;
using platform::Settings;

const QString kEditorSection = QStringLiteral("PaintDlg:28101");
const QString kTextEditorSection = QStringLiteral("PaintDlg:28104");

std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// The window's frame as the window manager has settled it: framed, and unchanged for a
// moment.
QRect SettledFrame(QWidget* window) {
    QRect last;
    int steady = 0;
    WaitFor(
        [&] {
            const QRect frame = window->frameGeometry();
            steady = frame == last && frame != window->geometry() ? steady + 1 : 0;
            last = frame;
            return steady >= 6;
        },
        8000);
    return window->frameGeometry();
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
