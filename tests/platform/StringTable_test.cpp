/*
 * Checks the parser of tab-separated number and text lines, its refusal of malformed ones, and
 * lookups in the built-in table.
 */
#include "platform/StringTable.h"

#include <gtest/gtest.h>

using platform::StringTable;

TEST(StringTable, ParsesEntriesEscapesAndComments) {
    QString error;
    // The doubled backslashes put a backslash and a letter in the source, not a control character;
    // the real line ends come as both LF and CRLF.
    auto entries = StringTable::Parse(
        QStringLiteral("# comment\n\n100\tPrompt\\nTip\r\n200\tA\\tB\\\\C\n"), &error);
    ASSERT_TRUE(entries) << error.toStdString();
    EXPECT_EQ(entries->size(), 2);
    EXPECT_EQ(entries->value(100), QStringLiteral("Prompt\nTip"));
    EXPECT_EQ(entries->value(200), QStringLiteral("A\tB\\C"));
}

TEST(StringTable, RefusesMalformedLines) {
    // In turn: an id that is not a number, no tab, an empty id, a negative id.
    for (const char* source : {"abc\ttext", "12 text", "\ttext", "-5\ttext"}) {
        QString error;
        EXPECT_FALSE(StringTable::Parse(QString::fromLatin1(source), &error)) << source;
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 1"))) << error.toStdString();
    }
}

TEST(StringTable, BuiltInTableSplitsPromptAndToolTip) {
    EXPECT_EQ(StringTable::Text(StringTable::kAppName), QStringLiteral("Quillaret"));
    EXPECT_EQ(StringTable::Prompt(StringTable::kDefaultButton), QStringLiteral("&Default"));
    EXPECT_EQ(StringTable::ToolTip(StringTable::kDefaultButton), QString());
    EXPECT_FALSE(StringTable::Find(1));
    EXPECT_EQ(StringTable::Text(1), QString());
}
