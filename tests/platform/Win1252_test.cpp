/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 text in both directions, and the
 * refusal of text that has no byte form.
 */
#include "platform/Win1252.h"

#include <gtest/gtest.h>

using platform::FromWin1252;
using platform::ToWin1252;

TEST(Win1252, EveryByteRoundTrips) {
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap after 255 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    const QString text = FromWin1252(all);
    ASSERT_EQ(text.size(), 256);
    const auto back = ToWin1252(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(Win1252, MapsTheHighControlRange) {
    struct Case {
        unsigned char byte;
        char16_t character;
    };
    // Bytes without an assigned character, 0x81 and 0x8D here, keep their own value as code point,
    // which is what lets every byte round-trip.
    const Case cases[] = {
        {0x41, u'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
        {0x92, 0x2019}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(FromWin1252(byte), QString(QChar(c.character))) << int(c.byte);
        EXPECT_EQ(ToWin1252(QString(QChar(c.character))), byte) << int(c.byte);
    }
}

TEST(Win1252, RefusesTextWithACharacterThatDoesNotMap) {
    // U+0080 is not byte 0x80 (that is the euro sign).
    for (char16_t c : {char16_t(0x0080), char16_t(0x0100), char16_t(0x03A9), char16_t(0x20AD)}) {
        // The bad character sits mid-text, so a result cut short before it would fail too.
        EXPECT_FALSE(ToWin1252(QStringLiteral("ab") + QChar(c) + QStringLiteral("cd"))) << int(c);
    }
}
