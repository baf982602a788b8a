/*
 * Types into a plain window and into a modal dialog to show which keys get through while a
 * UserInputBlocker exists.
 */
#include "app/UserInputBlocker.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(UserInputBlocker, DropsTypingIntoTheWindowsButAMessageOpenedDuringTheWorkTakesItsAnswer) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    QDialog message;
    auto* answer = new QLineEdit(&message);
    message.setModal(true);
    {
        UserInputBlocker blocker;
        QTest::keyClicks(edit, QStringLiteral("ab"));
        EXPECT_TRUE(edit->text().isEmpty());
        message.show();
        QTest::keyClicks(answer, QStringLiteral("ok"));
        EXPECT_EQ(answer->text(), QStringLiteral("ok"));
        message.hide();
    }
    // The blocker ended with its block. The keys dropped earlier are not replayed, or the text
    // would be "abab".
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

} // namespace
