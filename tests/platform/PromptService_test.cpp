#include "platform/PromptService.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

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
