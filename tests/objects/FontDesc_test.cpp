// The font record: text form, comparison and archive form.

#include "ObjectDoubles.h"

#include "objects/FontDesc.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

using platform::LogFont;

// Thirteen numbers and a face name, joined by commas. Writing the font back must give the same
// text, character for character.
TEST(FontDesc, TextFormRoundTrips) {
    const QString text = QStringLiteral("-11,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif");
    LogFont font;
    ASSERT_TRUE(clsFontDesc::FromText(&font, text));
    // The numbers are the fields in declaration order.
    EXPECT_EQ(font.lfHeight, -11);
    // The weight is the fifth number, after height, width, escapement and orientation.
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 0);
    EXPECT_EQ(font.lfOutPrecision, 1);
    EXPECT_EQ(font.lfClipPrecision, 2);
    EXPECT_EQ(font.lfQuality, 1);
    EXPECT_EQ(font.lfPitchAndFamily, 34);
    EXPECT_EQ(font.FaceName(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(clsFontDesc::ToText(font), text);
}

TEST(FontDesc, FromTextCases) {
    // The face is checked on failure too: with only 12 numbers the call returns false but has
    // already set Arial. In the first case Foo is passed over and the blank before Bar is kept.
    struct Case {
        const char* text;
        bool ok;
        const char* face;
    } cases[] = {
        // The face is what follows the last comma.
        {"-11,0,0,0,400,0,0,0,0,1,2,1,34,Foo, Bar", true, " Bar"},
        {"-11,0,0,0,400,0,0,0,0,1,2,1,Arial", false, "Arial"}, // 12 numbers
        {"-11 0 0", false, ""},                                // no comma
        {"-11,0,0,0,400,0,0,0,0,1,2,1,34,", false, ""},        // no face name
        {"-11,0,0,0,400,0,0,0,0,1,2,1,34,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true,
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}, // cut to 31 characters
    };
    for (const auto& c : cases) {
        LogFont font;
        // A weight that no case contains shows that even a refused text wipes the old font.
        font.lfWeight = 999; // cleared first
        EXPECT_EQ(clsFontDesc::FromText(&font, QString::fromLatin1(c.text)), c.ok) << c.text;
        EXPECT_EQ(font.FaceName(), QString::fromLatin1(c.face)) << c.text;
        EXPECT_NE(font.lfWeight, 999);
    }
}

TEST(FontDesc, SameFontIgnoresWidthEscapementUnderlineAndStrikeOut) {
    clsFontDesc a;
    ASSERT_TRUE(a.SetText(QStringLiteral("-12,0,0,0,400,0,0,0,0,3,2,1,49,Courier New")));
    clsFontDesc b = a;
    b.LogFont().lfUnderline = 1;
    b.LogFont().lfStrikeOut = 1;
    b.LogFont().lfWidth = 7;
    b.LogFont().lfEscapement = 900;
    // The face name is compared without regard to case.
    b.LogFont().SetFaceName(QStringLiteral("courier new"));
    EXPECT_TRUE(a.IsSameFont(b));
    // Italic, unlike the fields changed above, makes it a different font.
    b.LogFont().lfItalic = 1;
    EXPECT_FALSE(a.IsSameFont(b));
    a.Clear();
    EXPECT_TRUE(a.IsEmpty());
    a.CopyFont(b);
    // Compared field by field, because IsSameFont would not notice a lost underline or width.
    EXPECT_EQ(a.LogFont(), b.LogFont());
}

TEST(FontDesc, ArchiveFormDropsTheFieldsItDoesNotCarry) {
    clsFontDesc font;
    // The fields that are not stored get nonzero values here, so writing one by mistake would
    // change the bytes.
    ASSERT_TRUE(font.SetText(QStringLiteral("-12,5,900,900,700,1,1,1,0,3,2,1,49,Courier New")));
    const QByteArray bytes = StoreWith([&](platform::Archive& ar) { font.Serialize(ar); });
    testsupport::Bytes expected;
    // Height and weight take 32 bits each, then come italic, underline, pitch and family, and the
    // face name after its length of 11. Character set, the two precisions and quality follow the
    // name.
    expected.i32(-12).i32(700).u8(1).u8(1).u8(49).u8(11).ascii("Courier New");
    expected.u8(0).u8(3).u8(2).u8(1);
    EXPECT_TRUE(testsupport::SameBytes(expected, bytes));

    clsFontDesc read;
    read.LogFont().lfWidth = 3;
    LoadWith(bytes, 400, [&](platform::Archive& ar) { read.Serialize(ar); });
    // The fonts still count as the same, since the comparison ignores the dropped width,
    // escapement, orientation and strike-out.
    EXPECT_TRUE(read.IsSameFont(font));
    EXPECT_EQ(read.LogFont().lfStrikeOut, 0); // strike-out is not stored
    EXPECT_EQ(read.LogFont().lfWidth, 0);     // loading clears the whole font first
    EXPECT_EQ(read.LogFont().lfEscapement, 0);
}
