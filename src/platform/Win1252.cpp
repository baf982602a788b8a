/*
 * Converts between Windows-1252 bytes and UTF-16 text, one byte to one code unit. Bytes 0x80 to
 * 0x9F go through a table that the way back searches; the others keep their value.
 */
#include "platform/Win1252.h"

#include <array>

namespace platform {
namespace {

// Characters of bytes 0x80 to 0x9F; the unassigned bytes stand for themselves.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t CharOf(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) {
        return kHighControls[b - 0x80];
    }
    return b;
}

// U+20AC is found at index 0 and gives 0x80. U+0080 itself is not in the table, so it has no byte,
// while U+0081 gives 0x81.
std::optional<char> ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

} // namespace

QString FromWin1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        text.append(QChar(CharOf(static_cast<unsigned char>(b))));
    }
    return text;
}

std::optional<QByteArray> ToWin1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        // One character without a byte discards the whole result.
        auto b = ByteOf(c.unicode());
        if (!b) {
            return std::nullopt;
        }
        bytes.append(*b);
    }
    return bytes;
}

QByteArray ToWin1252Lossy(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        // A character stored as a surrogate pair is two code units and becomes two question marks.
        bytes.append(ByteOf(c.unicode()).value_or('?'));
    }
    return bytes;
}

} // namespace platform
