#pragma once
// Bounded little-endian reading of a byte buffer. Every read checks the bytes that
// are left and raises ImageKitError with the format's name when the data ends early.

#include "platform/ByteOrder.h"
#include "platform/imagekit/ImageKitError.h"

#include <QByteArray>
#include <cstdint>

namespace platform::imagekit {

class ByteReader {
public:
    ByteReader(const QByteArray& data, const char* formatName)
        : m_data(reinterpret_cast<const uint8_t*>(data.constData())),
          m_size(static_cast<size_t>(data.size())), m_format(formatName) {}
    ByteReader(const uint8_t* data, size_t size, const char* formatName)
        : m_data(data), m_size(size), m_format(formatName) {}

    size_t Size() const { return m_size; }
    size_t Pos() const { return m_pos; }
    size_t Left() const { return m_size - m_pos; }
    const uint8_t* Data() const { return m_data; }
    bool AtEnd() const { return m_pos >= m_size; }

    void Seek(size_t pos) {
        if (pos > m_size) {
            Damaged("an offset lies past the end of the file");
        }
        m_pos = pos;
    }
    void Skip(size_t count) { Seek(Need(count) + count); }
    // The address of the next count bytes, which are then consumed.
    const uint8_t* Take(size_t count) {
        const size_t at = Need(count);
        m_pos += count;
        return m_data + at;
    }
    uint8_t U8() { return *Take(1); }
    uint16_t U16() { return platform::U16(Take(2)); }
    uint32_t U32() { return platform::U32(Take(4)); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    [[noreturn]] void Damaged(const char* why) const {
        throw ImageKitError(QStringLiteral("The %1 file is damaged: %2.")
                                .arg(QLatin1String(m_format), QLatin1String(why)));
    }

private:
    size_t Need(size_t count) const {
        if (count > m_size - m_pos) {
            Damaged("the data ends too early");
        }
        return m_pos;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    const char* m_format;
};

} // namespace platform::imagekit
