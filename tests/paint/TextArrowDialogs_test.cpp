// The text tool's editor window and the Arrow Settings dialog.

#include "PaintFixture.h"
#include "objects/FontDesc.h"
#include "paint/ArrowSettingsDlg.h"
#include "paint/PaintTextFmtBar.h"
#include "paint/SpinNumberEdit.h"
#include "platform/Settings.h"
#include "support/RealChoiceDialogs.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTextEdit>
#include <QToolButton>

using namespace painttest;
using platform::LogFont;
using platform::Settings;

namespace {

const QString kSection = QStringLiteral("Text Tool");
const QString kPlacement = QStringLiteral("PaintDlg:28104");

class TextEditorTest : public ::testing::Test {
protected:
    TextEditorTest() : paint(100, 60, 30, 24) {
        Settings::Store().remove(kSection);
        Settings::Store().remove(kPlacement);
        paint.ctrl.SetTool(kToolAddText);
    }
    // The window, made and shown as the Add Text tool shows it.
    clsPaintTextFmtBar& Window() {
        if (!window) {
            window = std::make_unique<clsPaintTextFmtBar>(&paint.ctrl, nullptr);
            window->ShowEditor();
        }
        return *window;
    }

    PaintControl paint;
    std::unique_ptr<clsPaintTextFmtBar> window;
};

} // namespace

TEST_F(TextEditorTest, StartsWithTheDesktopsFontAndNamesItInTheCaption) {
    // The default font, the "System" face of height 0, is the desktop's own font at its
    // own size: the text is drawn in it and the caption names its face and size.
    const QFontInfo desktop(QGuiApplication::font());
    ASSERT_GT(desktop.pixelSize(), 0);
    const QString caption = Window().windowTitle();
    EXPECT_EQ(paint.ctrl.GetTextFont().FaceName(), desktop.family());
    EXPECT_EQ(paint.ctrl.GetTextFont().lfHeight, -desktop.pixelSize());
    EXPECT_EQ(caption.toStdString(),
              clsPaintTextFmtBar::CaptionFor(paint.ctrl.GetTextFont(), Window().logicalDpiY())
                  .toStdString());
    EXPECT_TRUE(caption.startsWith("Text Editor [" + desktop.family() + ", "));
    EXPECT_FALSE(caption.contains("System"));
    EXPECT_FALSE(caption.endsWith(", 0pt]")) << caption.toStdString();
    EXPECT_EQ(Window().VisibleBox()->font().family(), desktop.family());
    LogFont first;
    ASSERT_TRUE(clsFontDesc::FromText(&first, Settings::GetProfileString(kSection, "Font")));
    EXPECT_EQ(first.FaceName(), desktop.family()) << "the font stored is the one drawn";

    LogFont font;
    font.lfHeight = -16; // the character height: 12 points at 96 pixels an inch
    font.SetFaceName("DejaVu Sans");
    EXPECT_EQ(clsPaintTextFmtBar::CaptionFor(font, 96), "Text Editor [DejaVu Sans, 12pt]");
    font.lfHeight = 16;
    EXPECT_EQ(clsPaintTextFmtBar::CaptionFor(font, 96), "Text Editor [DejaVu Sans, 12pt]");

    // The font is stored and read back by the next window.
    Window().ApplyFont(font);
    LogFont stored;
    ASSERT_TRUE(clsFontDesc::FromText(&stored, Settings::GetProfileString(kSection, "Font")));
    EXPECT_EQ(stored.FaceName(), "DejaVu Sans");
    clsPaintTextFmtBar next(&paint.ctrl, nullptr);
    next.ShowEditor();
    EXPECT_EQ(paint.ctrl.GetTextFont().lfHeight, 16);
}

// Font... in the program's own font dialog: OK at once keeps the font as it was, and a size
// picked there is the size the caption shows.
TEST_F(TextEditorTest, TheFontDialogKeepsTheFontAndTheCaptionShowsTheSizePicked) {
    testsupport::RealChoiceDialogs prompts;
    Settings::WriteProfileString(kSection, "Font",
                                 QStringLiteral("-16,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans"));
    QPushButton* font = nullptr;
    for (QPushButton* button : Window().findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Font...")) {
            font = button;
        }
    }
    ASSERT_NE(font, nullptr);
    const LogFont before = paint.ctrl.GetTextFont();
    ASSERT_EQ(Window().windowTitle(), "Text Editor [DejaVu Sans, 12pt]");

    const auto answer = [&](int points) {
        bool shown = false;
        WhenModal([&shown, points](QDialog& dialog) {
            shown = true;
            auto& fonts = static_cast<QFontDialog&>(dialog);
            if (points != 0) {
                QFont picked = fonts.currentFont();
                picked.setPointSize(points);
                fonts.setCurrentFont(picked);
            }
            fonts.accept();
        });
        font->click();
        EXPECT_TRUE(shown);
    };
    answer(0);
    EXPECT_EQ(paint.ctrl.GetTextFont(), before);
    EXPECT_EQ(Window().windowTitle(), "Text Editor [DejaVu Sans, 12pt]");
    // Sizes whose pixel heights at 96 pixels an inch are not whole.
    for (const int points : {16, 11, 13, 9}) {
        SCOPED_TRACE(points);
        answer(points);
        EXPECT_EQ(Window().windowTitle().toStdString(),
                  QStringLiteral("Text Editor [DejaVu Sans, %1pt]").arg(points).toStdString());
        EXPECT_EQ(paint.ctrl.GetTextFont().lfWeight, 400);
        EXPECT_EQ(paint.ctrl.GetTextFont().lfItalic, 0);
    }
}

TEST_F(TextEditorTest, TypingRendersTheTextAndAlignmentMovesItWithItsSelection) {
    paint.Drag(2, 2, 55, 25); // the text box
    QTest::keyClicks(Window().VisibleBox(), "Hello");
    EXPECT_EQ(Window().VisibleBox(), Window().Box(clsPaintTextFmtBar::kLeft));
    QTextCursor cursor = Window().VisibleBox()->textCursor();
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    Window().VisibleBox()->setTextCursor(cursor);

    Window().Button(clsPaintTextFmtBar::kRightButton)->click();
    QTextEdit* right = Window().Box(clsPaintTextFmtBar::kRight);
    EXPECT_EQ(Window().VisibleBox(), right);
    EXPECT_TRUE(right->isVisibleTo(&Window()));
    EXPECT_FALSE(Window().Box(clsPaintTextFmtBar::kLeft)->isVisibleTo(&Window()));
    EXPECT_EQ(right->toPlainText(), "Hello");
    EXPECT_EQ(right->textCursor().selectedText(), "ell");
    EXPECT_EQ(paint.ctrl.GetTextFormat() & (DT_CENTER | DT_RIGHT), unsigned(DT_RIGHT));
    EXPECT_TRUE(Window().Button(clsPaintTextFmtBar::kRightButton)->isChecked());
    EXPECT_FALSE(Window().Button(clsPaintTextFmtBar::kLeftButton)->isChecked());
    EXPECT_EQ(Settings::GetProfileInt(kSection, "Alignment", -1), 2);

    // The text is in the image: something is drawn in the text box's area.
    bool drawn = false;
    const platform::Rect box = paint.ctrl.GetSelectionRect();
    for (int y = box.top; y < box.bottom && !drawn; ++y) {
        for (int x = box.left; x < box.right && !drawn; ++x) {
            drawn = paint.Pixel(x, y) != kWhite;
        }
    }
    EXPECT_TRUE(drawn);

    Window().OnClear();
    EXPECT_EQ(right->toPlainText(), "");
}

TEST_F(TextEditorTest, ReturnStartsALineInANewWindowsBoxOfEachAlignment) {
    // Return typed first into a new window's box, or once the letters typed are taken back,
    // begins a new line; the box shows the stored alignment from the start.
    for (int alignment = clsPaintTextFmtBar::kLeft; alignment <= clsPaintTextFmtBar::kRight;
         ++alignment) {
        for (const QString& before : {QString(), QStringLiteral("ab")}) {
            Settings::WriteProfileInt(kSection, "Alignment", alignment);
            clsPaintTextFmtBar window(&paint.ctrl, nullptr);
            window.ShowEditor();
            QTextEdit* box = window.VisibleBox();
            QTest::keyClicks(box, before);
            for (int i = 0; i < before.size(); ++i) {
                QTest::keyClick(box, Qt::Key_Backspace);
            }
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Q);
            EXPECT_EQ(box->toPlainText().toStdString(), "\nq")
                << alignment << " after " << before.size();
            // The caret after the letter lies in the third of the box its alignment gives.
            const int third = box->cursorRect().center().x() * 3 / box->viewport()->width();
            EXPECT_EQ(third, alignment) << alignment;
        }
    }
}

TEST_F(TextEditorTest, BoldSwitchesBetweenNormalAndBoldWeights) {
    LogFont font = paint.ctrl.GetTextFont();
    // The weight 0 of the editor's first font is drawn normal: Bold makes it bold.
    const std::pair<int, int> weights[] = {{400, 700}, {700, 400}, {600, 400}, {0, 700}};
    for (const auto& [from, to] : weights) {
        font.lfWeight = from;
        Window().ApplyFont(font);
        Window().Button(clsPaintTextFmtBar::kBold)->click();
        EXPECT_EQ(paint.ctrl.GetTextFont().lfWeight, to) << from;
        EXPECT_EQ(Window().Button(clsPaintTextFmtBar::kBold)->isChecked(), to > 400);
    }
    Window().Button(clsPaintTextFmtBar::kItalic)->click();
    EXPECT_EQ(paint.ctrl.GetTextFont().lfItalic, 1);
    Window().Button(clsPaintTextFmtBar::kUnderline)->click();
    EXPECT_EQ(paint.ctrl.GetTextFont().lfUnderline, 1);
}

TEST_F(TextEditorTest, OKKeepsTheAddTextToolAndClosingChoosesAreaSelection) {
    Window().OnOK();
    EXPECT_EQ(paint.ctrl.GetTool(), kToolAddText);
    EXPECT_FALSE(Window().IsEditorShown());

    Window().ShowEditor();
    Window().close();
    EXPECT_FALSE(Window().IsEditorShown());
    EXPECT_EQ(paint.ctrl.GetTool(), kToolAreaSelection);
}

TEST(TextEditorLink, MakesTheWindowWhenFirstShownAndTakesItAway) {
    PaintControl paint(100);
    paint.ctrl.SetTextEditor(clsPaintTextFmtBar::MakeEditor(&paint.ctrl));
    paint.ctrl.SetTool(kToolAddText);
    EXPECT_EQ(paint.ctrl.findChildren<clsPaintTextFmtBar*>().size(), 0);
    paint.Drag(2, 2, 15, 10); // places a text box and shows the editor
    const auto windows = paint.ctrl.window()->findChildren<clsPaintTextFmtBar*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    paint.ctrl.SetTool(kToolPen);
    EXPECT_FALSE(windows[0]->isVisible());
    paint.ctrl.SetTextEditor(nullptr);
    EXPECT_EQ(paint.ctrl.window()->findChildren<clsPaintTextFmtBar*>().size(), 0);
}

// The Text Editor floats beside the image: it opens clear of the picture where
// the screen leaves room, else clear of the text box; where the user moves it, it opens again.
TEST(TextEditorPlacement, OpensBesideThePictureAndWhereTheUserLeftIt) {
    Settings::Store().remove(kPlacement);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    PaintControl paint(100, 60, 30);
    paint.ctrl.move(work.topLeft() + QPoint(20, 20));
    paint.ctrl.SetTextEditor(clsPaintTextFmtBar::MakeEditor(&paint.ctrl));
    paint.ctrl.SetTool(kToolAddText);
    paint.Drag(2, 2, 50, 20);
    auto* window = paint.ctrl.window()->findChild<clsPaintTextFmtBar*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    const QRect picture = paint.ctrl.ScreenRectOf(platform::Rect(0, 0, 60, 30));
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_FALSE(window->frameGeometry().intersects(picture));
    EXPECT_TRUE(work.contains(window->frameGeometry()));

    // A picture that fills the control: the window keeps clear of the text box.
    PaintControl large(100, 600, 600);
    large.ctrl.move(work.topLeft());
    large.ctrl.SetTextEditor(clsPaintTextFmtBar::MakeEditor(&large.ctrl));
    large.ctrl.SetTool(kToolAddText);
    large.Drag(20, 20, 120, 60);
    auto* beside = large.ctrl.window()->findChild<clsPaintTextFmtBar*>();
    ASSERT_NE(beside, nullptr);
    const QRect textBox = large.ctrl.ScreenRectOf(large.ctrl.GetSelectionRect());
    ASSERT_FALSE(textBox.isEmpty());
    EXPECT_FALSE(beside->frameGeometry().intersects(textBox));
    EXPECT_TRUE(work.contains(beside->frameGeometry()));
    beside->OnOK();
    large.Drag(250, 300, 350, 340); // a text box elsewhere: the window keeps clear of it too
    EXPECT_FALSE(
        beside->frameGeometry().intersects(large.ctrl.ScreenRectOf(large.ctrl.GetSelectionRect())));

    // Moved by the user, it opens there again, also for another text box.
    EXPECT_FALSE(window->IsPlacedByUser());
    const QPoint left = work.topLeft() + QPoint(130, 90);
    window->move(left);
    QApplication::processEvents();
    EXPECT_TRUE(window->IsPlacedByUser());
    window->OnOK();
    ASSERT_FALSE(window->isVisible());
    paint.Drag(5, 5, 40, 25);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry().topLeft(), left);
    Settings::Store().remove(kPlacement);
}

TEST(ArrowSettingsDlg, ChangesReachTheOptionsAtOnceAndCancelPutsThemBack) {
    PaintEnvironment env;
    env.options.ArrowWidth = 20;
    env.options.ArrowLength = 30;
    env.options.ArrowPointType = 0;
    clsArrowSettingsDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.WidthBox()->SetValue(50);
    dialog.PositionButton(2)->click();
    dialog.PreviewArea()->repaint();
    EXPECT_EQ(env.options.ArrowWidth, 50);
    EXPECT_EQ(env.options.ArrowPointType, 2);

    // An empty length box keeps the fields until it holds a number again.
    dialog.LengthBox()->Edit()->clear();
    EXPECT_EQ(dialog.GetLength(), 30);
    dialog.LengthBox()->Edit()->setText("12");
    EXPECT_EQ(dialog.GetLength(), 12);

    dialog.reject();
    EXPECT_EQ(env.options.ArrowWidth, 20);
    EXPECT_EQ(env.options.ArrowLength, 30);
    EXPECT_EQ(env.options.ArrowPointType, 0);
}

TEST(ArrowSettingsDlg, OKStoresThePositionLengthAndWidth) {
    PaintEnvironment env;
    WhenModal([](QDialog& d) {
        auto& dialog = static_cast<clsArrowSettingsDlg&>(d);
        dialog.WidthBox()->SetValue(7);
        dialog.LengthBox()->SetValue(9);
        dialog.PositionButton(1)->click();
        dialog.accept();
    });
    EXPECT_TRUE(RunArrowSettingsDlg(nullptr));
    EXPECT_EQ(env.options.ArrowWidth, 7);
    EXPECT_EQ(env.options.ArrowLength, 9);
    EXPECT_EQ(env.options.ArrowPointType, 1);
}
