/*
 * Checks small helpers for paths, string lists and numbers, mostly with tables of an input and its
 * expected results. The path helpers take both slash and backslash as separators, on whatever
 * platform they run. Helpers that change something take it by reference or pointer, and the path
 * and list ones return whether they changed it.
 */
#include "common/NumberUtil.h"
#include "common/PathUtil.h"
#include "common/StringListUtil.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* folder;
    const char* fileName;
    const char* lowerExtension;
    const char* baseName;
};

// Without a separator past the first character, folder and file name are both the whole path. The
// extension is lowered and cut to four characters, dot included, so .JPEG reads .jpe; the base
// name ends at the last dot, so My.Anim.htm gives My.Anim.
TEST(PathUtil, SplitsPathsAtEitherSeparator) {
    const PathCase cases[] = {
        {"C:\\Images\\a.gif", "C:\\Images\\", "a.gif", ".gif", "a"},
        {"/home/u/a.gif", "/home/u/", "a.gif", ".gif", "a"},
        {"a.gif", "a.gif", "a.gif", ".gif", "a"},
        // A separator in first place does not split.
        {"\\a.gif", "\\a.gif", "\\a.gif", ".gif", "a"},
        {"/x/Photo.JPEG", "/x/", "Photo.JPEG", ".jpe", "Photo"},
        {"/x/a.tiff", "/x/", "a.tiff", ".tif", "a"},
        // Dots in folder names do not make an extension.
        {"C:\\dir.old\\file", "C:\\dir.old\\", "file", "", ""},
        {"/home/u.v/readme", "/home/u.v/", "readme", "", ""},
        {"/x/My.Anim.htm", "/x/", "My.Anim.htm", ".htm", "My.Anim"},
        {"mixed\\sub/name.Qlr", "mixed\\sub/", "name.Qlr", ".qlr", "name"},
        {"", "", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(GetFolderOfPath(path), QString::fromUtf8(c.folder));
        EXPECT_EQ(GetFileNameOfPath(path), QString::fromUtf8(c.fileName));
        EXPECT_EQ(GetLowerExtension(path), QString::fromUtf8(c.lowerExtension));
        EXPECT_EQ(GetPathBaseName(path), QString::fromUtf8(c.baseName));
    }
}

TEST(PathUtil, EnsureExtensionAppendsOnlyWhenMissing) {
    struct Case {
        const char* path;
        const char* extension;
        bool appended;
        const char* result;
    } const cases[] = {
        {"/x/anim.GIF", ".gif", false, "/x/anim.GIF"},
        // Cut to four characters, ".gifx" reads as ".gif".
        {"/x/anim.gifx", ".gif", false, "/x/anim.gifx"},
        {"/x/anim", ".gif", true, "/x/anim.gif"},
        {"/x.gif/anim", ".gif", true, "/x.gif/anim.gif"},
        {"/x/page", ".HTM", true, "/x/page.htm"},
        {"/x/page.Htm", ".htm", false, "/x/page.Htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        QString path = QString::fromUtf8(c.path);
        const QString extension = QString::fromUtf8(c.extension);
        // The .gif rows go through the GIF helper and the others through the general one. A path
        // that already has the extension keeps its own case, and an added one is written in lower
        // case, so .HTM gives page.htm.
        const bool appended = extension == QLatin1String(".gif")
                                  ? EnsureGifExtension(path)
                                  : EnsureFileExtension(path, extension);
        EXPECT_EQ(appended, c.appended);
        EXPECT_EQ(path, QString::fromUtf8(c.result));
    }
}

TEST(StringListUtil, AddUniqueStringKeepsTenNewestExactEntries) {
    QStringList list;
    EXPECT_FALSE(AddUniqueString(list, QString()));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(AddUniqueString(list, QStringLiteral("/d%1").arg(i)));
    }
    // A duplicate is refused, so the list stays at ten and nothing is pushed out.
    EXPECT_FALSE(AddUniqueString(list, QStringLiteral("/d5")));
    ASSERT_EQ(list.size(), 10);

    // The 11th entry drops the oldest; a case variant is a different entry.
    EXPECT_TRUE(AddUniqueString(list, QStringLiteral("/D5")));
    ASSERT_EQ(list.size(), 10);
    // /d1 was at the front, where the oldest stands; new entries join at the back.
    EXPECT_EQ(list.front(), QStringLiteral("/d2"));
    EXPECT_EQ(list.back(), QStringLiteral("/D5"));

    EXPECT_TRUE(RemoveString(list, QStringLiteral("/d5")));
    EXPECT_FALSE(RemoveString(list, QStringLiteral("/d5")));
    EXPECT_EQ(list.size(), 9);
    EXPECT_TRUE(list.contains(QStringLiteral("/D5")));
}

TEST(StringListUtil, FirstLineEndsAtACarriageReturnAfterTheStart) {
    EXPECT_EQ(GetFirstLine(QStringLiteral("one\r\ntwo")), QStringLiteral("one"));
    EXPECT_EQ(GetFirstLine(QStringLiteral("whole")), QStringLiteral("whole"));
    // A carriage return at index 0 does not end the line, so the text comes back whole.
    EXPECT_EQ(GetFirstLine(QStringLiteral("\rlead")), QStringLiteral("\rlead"));
}

TEST(NumberUtil, SmallHelpers) {
    const struct {
        int a, b, result;
    } divisions[] = {{7, 2, 4}, {6, 2, 3}, {0, 5, 0}, {1, 5, 1}, {2147483647, 1, 2147483647}};
    // 7 / 2 is 3.5 and gives 4. The largest int divided by 1 must come through, which a + b worked
    // out first would overflow.
    for (const auto& d : divisions) {
        EXPECT_EQ(DivRoundUp(d.a, d.b), d.result) << d.a << " / " << d.b;
    }

    int v = -5;
    ClampValue(&v, 1, 50);
    EXPECT_EQ(v, 1);
    v = 99;
    ClampValue(&v, 1, 50);
    EXPECT_EQ(v, 50);

    const uint8_t bytes[3] = {0x11, 0x22, 0x33};
    uint8_t r = 0, g = 0, b = 0;
    SplitRgb(bytes, &r, &g, &b);
    EXPECT_EQ(r, 0x11);
    EXPECT_EQ(g, 0x22);
    EXPECT_EQ(b, 0x33);

    using platform::Point;
    using platform::Rect;
    // Right and bottom are the largest coordinates themselves, not one past them, so a single
    // point gives a rectangle of equal corners.
    EXPECT_EQ(GetPointsBoundingRect({Point(5, 7)}), Rect(5, 7, 5, 7));
    EXPECT_EQ(GetPointsBoundingRect({Point(5, -7), Point(-2, 3), Point(4, 9)}), Rect(-2, -7, 5, 9));
    EXPECT_EQ(GetPointsBoundingRect({}), Rect());
}

} // namespace
