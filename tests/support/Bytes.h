#pragma once
// Byte-buffer helpers for golden files: write expected bytes as readable lists.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace platform {
class Archive;
}

namespace testsupport {

// Little-endian builder: Bytes().u8(1).u16(0xFFFF).str("abc")...
class Bytes {
public:
    Bytes& u8(uint8_t v);
    Bytes& u16(uint16_t v);
    Bytes& u32(uint32_t v);
    Bytes& i16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& f64(double v);
    Bytes& raw(const QByteArray& bytes);
    Bytes& raw(std::initializer_list<uint8_t> bytes);
    // The raw Latin-1 bytes of the text, without a length.
    Bytes& ascii(const char* text);

    const QByteArray& data() const { return m_data; }
    operator const QByteArray&() const { return m_data; }

private:
    QByteArray m_data;
};

// The bytes an archive in storing mode (the current file version) writes through the
// function.
QByteArray Archived(const std::function<void(platform::Archive&)>& store);

// Writes the bytes to a new file at the path (a failure fails the test); returns the path.
QString WriteFile(const QString& path, const QByteArray& bytes);

// The whole file at the path; empty when it cannot be read (as when it does not exist).
QByteArray ReadFile(const QString& path);

// "ff 00 1a ..." for failure messages.
std::string Hex(const QByteArray& bytes);

// Compares two buffers; on a difference, says where and shows both around it.
::testing::AssertionResult SameBytes(const QByteArray& expected, const QByteArray& actual);

} // namespace testsupport
