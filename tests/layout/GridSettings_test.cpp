/*
 * Drives clsGridSettingsDlg through its two edit fields and its buttons, without running it as a
 * modal dialog. The result has two destinations, the packed word passed to the constructor and the
 * grid size in the environment's options, and the tests look at both. A ScriptedPrompts object
 * answers the message box that a refused value raises, and a RecordingOpener catches the help
 * page. The environment is created before the dialog.
 */
#include "LayoutDoubles.h"

#include "layout/GridSettingsDlg.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Typed values and what the dialog makes of them: refused with a message (the field in
// error keeps the dialog open), or the two values stored in the options and the word.
TEST(GridSettingsDlg, RefusesWhatIsNoIntegerInTheRangeAndStoresBothOnOk) {
    const QString range = QStringLiteral("Please enter an integer between 2 and 100.");
    const QString integer = QStringLiteral("Please enter an integer.");
    // The limits themselves, 2 and 100, are accepted, while 1, 101 and 0 get the range message.
    // Text that is no whole number, such as "2.5" or an empty field, gets the other message.
    // Blanks around a number do no harm.
    const struct {
        const char* width;
        const char* height;
        QString message; // empty: accepted
    } cases[] = {
        {"1", "10", range},  {"101", "10", range},   {"20", "0", range}, {"abc", "10", integer},
        {"", "10", integer}, {"2.5", "10", integer}, {"20", "10", {}},   {" 2 ", "100", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        TestEnvironment env;
        testsupport::ScriptedPrompts prompts;
        env.options.GridWidth = 8;
        env.options.GridHeight = 6;
        // The low 16 bits hold the width and the high 16 bits the height, so this is 8 by 6, the
        // same as the options set above.
        uint32_t word = 0x00060008;
        clsGridSettingsDlg dialog(&word);
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text(), "8");
        EXPECT_EQ(edits[1]->text(), "6");
        edits[0]->setText(QString::fromLatin1(c.width));
        edits[1]->setText(QString::fromLatin1(c.height));
        if (!c.message.isEmpty()) {
            // The answer must be waiting before accept() is called, since the box comes up inside
            // that call.
            prompts.ExpectMessageBox(platform::IDOK);
        }
        dialog.accept();
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            const int width = QString::fromLatin1(c.width).trimmed().toInt();
            const int height = QString::fromLatin1(c.height).toInt();
            EXPECT_EQ(word & 0xFFFF, uint32_t(width));
            EXPECT_EQ(word >> 16, uint32_t(height));
            EXPECT_EQ(env.options.GridWidth, width);
            EXPECT_EQ(env.options.GridHeight, height);
        } else {
            ASSERT_EQ(prompts.Prompts().size(), 1u);
            EXPECT_EQ(prompts.Prompts()[0].text, c.message);
            // A refusal must leave the dialog open and both destinations at 8 by 6, even when only
            // one field is wrong.
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(word, 0x00060008u);
            EXPECT_EQ(env.options.GridWidth, 8);
            EXPECT_EQ(env.options.GridHeight, 6);
        }
    }
}

TEST(GridSettingsDlg, CancelChangesNothingAndHelpOpensThePageWindowTopic) {
    TestEnvironment env;
    testsupport::RecordingOpener opener;
    uint32_t word = 0;
    clsGridSettingsDlg dialog(&word);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text(), "&OK");
    buttons->button(QDialogButtonBox::Help)->click();
    // A value in the allowed range, so only the Cancel button can keep it from being stored.
    dialog.findChildren<QLineEdit*>()[0]->setText(QStringLiteral("50"));
    buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(word, 0u);
    // Default-constructed options give the expected width without repeating the number here.
    EXPECT_EQ(env.options.GridWidth, OrvexOptions().GridWidth);
    ASSERT_EQ(opener.Opened().size(), 1);
    EXPECT_TRUE(opener.Opened()[0].toLocalFile().endsWith("/help/1-PageWindow.htm"));
}

} // namespace
