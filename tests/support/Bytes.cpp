/*
 * Builds, stores and compares byte buffers for tests. The integer and double writers all go down
 * to u8, which fixes the byte order in one place, and each writer returns the builder so that
 * calls chain. SameBytes reports a mismatch through Hex.
 */
#include "support/Bytes.h"

#include "platform/Archive.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace testsupport {

QByteArray Archived(const std::function<void(platform::Archive&)>& store) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::Archive ar(&buffer, platform::Archive::Mode::Store);
    store(ar);
    // The bytes are returned while the archive still exists, so what it holds back must reach the
    // buffer first.
    ar.Flush();
    return bytes;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Bytes& Bytes::u8(uint8_t v) {
    m_data.append(static_cast<char>(v));
    return *this;
}

Bytes& Bytes::u16(uint16_t v) {
    // Low byte first: 0x1234 is appended as 34 12.
    return u8(v & 0xFF).u8(v >> 8);
}

Bytes& Bytes::u32(uint32_t v) {
    return u16(v & 0xFFFF).u16(v >> 16);
}

Bytes& Bytes::f64(double v) {
    // Copies the bit pattern, not the value; 1.0 becomes six 00 bytes, then F0 3F.
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    u32(static_cast<uint32_t>(bits));
    return u32(static_cast<uint32_t>(bits >> 32));
}

Bytes& Bytes::raw(const QByteArray& bytes) {
    m_data.append(bytes);
    return *this;
}

Bytes& Bytes::raw(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) {
        u8(b);
    }
    return *this;
}

Bytes& Bytes::ascii(const char* text) {
    m_data.append(text);
    return *this;
}

std::string Hex(const QByteArray& bytes) {
    return bytes.toHex(' ').toStdString();
}

::testing::AssertionResult SameBytes(const QByteArray& expected, const QByteArray& actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    // Starts up to 8 bytes before the difference, but not below 0: a difference at 20 shows bytes
    // 12 to 35, one at 3 starts at 0.
    const qsizetype from = std::max<qsizetype>(0, at - 8);
    return ::testing::AssertionFailure()
           << "buffers differ at offset " << at << " (sizes " << expected.size() << " and "
           << actual.size() << ")\n  expected ..." << Hex(expected.mid(from, 24))
           << "\n  actual   ..." << Hex(actual.mid(from, 24));
}

} // namespace testsupport
