#include "platform/PromptService.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

// Presses the message box button with the given text as soon as the box is shown.
void PressWhenShown(const QString& buttonText) {
    QTimer::singleShot(0, [buttonText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(u'&') == buttonText) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << buttonText.toStdString();
        box->reject();
    });
}

} // namespace

TEST(QtPromptService, MessageBoxAnswersWithThePressedButton) {
    QtPromptService service;
    struct Case {
        unsigned flags;
        const char* press;
        int expected;
    } cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_YESNO | MB_ICONQUESTION, "No", IDNO},
        {MB_YESNOCANCEL, "Cancel", IDCANCEL},
        {MB_RETRYCANCEL, "Retry", IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, "Ignore", IDIGNORE},
    };
    for (const auto& c : cases) {
        PressWhenShown(QString::fromLatin1(c.press));
        EXPECT_EQ(service.MessageBox(QStringLiteral("text"), QString(), c.flags), c.expected)
            << c.press;
    }
}

TEST(ScriptedPrompts, AnswersInOrderAndRecords) {
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(IDYES);
    prompts.ExpectPath(QStringLiteral("/tmp/a.qlr"));
    prompts.ExpectColor({ChoiceOutcome::Default, 0});
    EXPECT_EQ(ShowMessage(QStringLiteral("Save?"), MB_YESNO), IDYES);
    EXPECT_EQ(PromptService::Get().GetSaveFileName({}), QStringLiteral("/tmp/a.qlr"));
    EXPECT_EQ(PromptService::Get().ChooseColor(RGB(1, 2, 3), true).outcome, ChoiceOutcome::Default);
    EXPECT_TRUE(prompts.AllAnswered());
    ASSERT_EQ(prompts.Prompts().size(), 3u);
    EXPECT_EQ(prompts.Prompts()[0].text, QStringLiteral("Save?"));
    EXPECT_EQ(prompts.Prompts()[0].flags, unsigned(MB_YESNO));
}

TEST(ScriptedPrompts, UnexpectedPromptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(ShowMessage(QStringLiteral("surprise")), "unexpected prompt: surprise");
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectPath(QString());
    // An answer of the wrong kind is a failure too.
    EXPECT_NONFATAL_FAILURE(ShowMessage(QStringLiteral("box")), "unexpected prompt: box");
}

namespace {

// The fields of a font in one line, for the messages of a failed comparison.
std::string Text(const LogFont& f) {
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10")
        .arg(f.lfHeight)
        .arg(f.lfWidth)
        .arg(f.lfWeight)
        .arg(f.lfItalic)
        .arg(f.lfUnderline)
        .arg(f.lfStrikeOut)
        .arg(f.lfCharSet)
        .arg(f.lfOutPrecision)
        .arg(f.lfPitchAndFamily)
        .arg(f.FaceName())
        .toStdString();
}

LogFont Font(const char* face, int32_t height, int32_t weight, bool italic) {
    LogFont font;
    font.SetFaceName(QString::fromLatin1(face));
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    // Fields the dialog has no control for come back as they went in.
    font.lfCharSet = 1;
    font.lfOutPrecision = 3;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 34;
    return font;
}

struct FontCase {
    const char* what;
    LogFont given;
    int shownPoints;
    // What the user does in the open dialog; nothing when empty.
    std::function<void(QFontDialog&)> change;
    LogFont expected;
};

// The dialog shows the same face and size in the style picked from its list.
std::function<void(QFontDialog&)> PickSize(int points) {
    return [points](QFontDialog& dialog) {
        QFont font = dialog.currentFont();
        font.setPointSize(points);
        dialog.setCurrentFont(font);
    };
}

} // namespace

// The Qt font dialog opens at the given font and OK gives back what the user left alone
// exactly: faces installed and not, regular, bold, italic and a weight between two styles.
TEST(QtPromptService, FontDialogOpensAtTheGivenFontAndOkKeepsWhatWasLeftAlone) {
    // "Bookman Old Style" is not installed: a face of the machine stands in for it.
    const char* missing = "Bookman Old Style";
    ASSERT_FALSE(QFontDatabase::families().contains(QString::fromLatin1(missing)));
    const auto with = [](LogFont font, const std::function<void(LogFont&)>& change) {
        change(font);
        return font;
    };
    const LogFont dejaVu = Font("DejaVu Sans", -21, 400, false);
    const LogFont bookman = Font(missing, -16, 700, true);
    const FontCase cases[] = {
        {"DejaVu Sans, regular, 16 points", dejaVu, 16, {}, dejaVu},
        {"DejaVu Sans, bold italic", Font("DejaVu Sans", -13, 700, true), 10, {}, {}},
        {"Liberation Sans, a weight between its styles",
         with(Font("Liberation Sans", -24, 600, false), [](LogFont& f) { f.lfUnderline = 1; }),
         18,
         {},
         {}},
        {"a cell height", Font("Liberation Sans", 20, 400, true), 15, {}, {}},
        {"a face not installed, bold italic", bookman, 12, {}, bookman},
        {"a face not installed, another size picked", bookman, 12, PickSize(20),
         with(bookman, [](LogFont& f) { f.lfHeight = -27; })},
        {"another face picked", dejaVu, 16,
         [](QFontDialog& dialog) {
             QFont font(QStringLiteral("Liberation Sans"));
             font.setStyleName(QStringLiteral("Regular"));
             font.setPointSize(16);
             dialog.setCurrentFont(font);
         },
         with(dejaVu, [](LogFont& f) { f.SetFaceName(QStringLiteral("Liberation Sans")); })},
    };
    QWidget owner;
    PromptService::SetDialogParent(&owner);
    QtPromptService service;
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.what);
        const LogFont expected = c.expected.FaceName().isEmpty() ? c.given : c.expected;
        const QFontInfo drawn(c.given.ToQFont());
        bool shown = false;
        testsupport::WhenModal([&](QDialog& d) {
            shown = true;
            auto& dialog = static_cast<QFontDialog&>(d);
            const QFont at = dialog.currentFont();
            EXPECT_EQ(at.family(), drawn.family());
            // The style drawn for the weight and slant.
            EXPECT_EQ(at.styleName(), drawn.styleName());
            EXPECT_EQ(at.italic(), drawn.italic());
            EXPECT_EQ(at.pointSize(), c.shownPoints);
            EXPECT_EQ(at.underline(), c.given.lfUnderline != 0);
            if (c.change) {
                c.change(dialog);
            }
            dialog.accept();
        });
        const Choice<LogFont> choice = service.ChooseFont(c.given, false, {});
        ASSERT_TRUE(shown);
        EXPECT_EQ(choice.outcome, ChoiceOutcome::Chosen);
        EXPECT_EQ(Text(choice.value), Text(expected));
        EXPECT_EQ(choice.value, expected);
    }
    PromptService::SetDialogParent(nullptr);
}

// The Qt colour dialog shows no colour as black: OK without a change gives back the colour
// it was given, no colour included, and a colour picked there is the one given back.
TEST(QtPromptService, ColorDialogOkWithoutAChangeGivesBackTheColourGiven) {
    const struct {
        const char* what;
        COLORREF given;
        // The colours picked in the dialog, in turn.
        std::vector<QColor> picked;
        COLORREF expected;
    } cases[] = {
        {"no colour", kColorNone, {}, kColorNone},
        {"red", RGB(255, 0, 0), {}, RGB(255, 0, 0)},
        {"no colour, blue picked", kColorNone, {QColor(0, 0, 255)}, RGB(0, 0, 255)},
        {"no colour, blue then black picked",
         kColorNone,
         {QColor(0, 0, 255), QColor(0, 0, 0)},
         RGB(0, 0, 0)},
    };
    QWidget owner;
    PromptService::SetDialogParent(&owner);
    QtPromptService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WhenModal([&c](QDialog& d) {
            auto& dialog = static_cast<QColorDialog&>(d);
            for (const QColor& colour : c.picked) {
                dialog.setCurrentColor(colour);
            }
            dialog.accept();
        });
        const Choice<COLORREF> choice = service.ChooseColor(c.given, false);
        EXPECT_EQ(choice.outcome, ChoiceOutcome::Chosen);
        EXPECT_EQ(choice.value, c.expected);
    }
    PromptService::SetDialogParent(nullptr);
}
