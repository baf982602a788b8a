#pragma once
// Little-endian values in byte buffers, the byte order of the bitmap, icon and archive
// formats, whatever the byte order of the machine.

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

namespace platform {

// The value in the bytes at p, which must hold all of them.
inline uint16_t U16(const void* p) {
    return qFromLittleEndian<uint16_t>(p);
}
inline uint32_t U32(const void* p) {
    return qFromLittleEndian<uint32_t>(p);
}

// The value at offset at of b, or 0 when it does not lie wholly inside b.
inline uint32_t U32At(const QByteArray& b, qsizetype at) {
    return at < 0 || at > b.size() - 4 ? 0 : U32(b.constData() + at);
}

// Appends the value's bytes to b.
inline void PutU16(QByteArray& b, uint16_t v) {
    char bytes[2];
    qToLittleEndian(v, bytes);
    b.append(bytes, sizeof bytes);
}
inline void PutU32(QByteArray& b, uint32_t v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    b.append(bytes, sizeof bytes);
}

} // namespace platform
