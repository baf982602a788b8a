#include "app/gif/GifEncoder.h"

void clsGifEncoder::GifCompress(const uint8_t* pixels, size_t count, QByteArray& out) {
    if (count == 0) {
        return;
    }
    // At most one code per pixel, a clear code each time the table fills, the first clear
    // code, the last string and the end code; 12 bits each, and a count byte per sub-block.
    const size_t codes = count + 3 + count / (kCodeLimit - kEndCode - 1);
    const size_t codeBytes = (codes * kMaxBits + 7) / 8;
    const size_t bound = codeBytes + codeBytes / 254 + 2;
    if (m_buffer.size() < bound) {
        m_buffer.resize(bound);
    }
    Packer p{};
    p.cursor = m_buffer.data();
    GifResetPacket(p);
    p.codeBits = kInitBits;
    p.maxCode = (1 << kInitBits) - 1;
    p.nextCode = kEndCode + 1;

    // The hash shift: the table size doubled until it reaches 65536 takes 4 doublings.
    constexpr int kHashShift = 8 - 4;
    int ent = pixels[0];
    GifClearHash();
    GifOutputCode(p, kClearCode);
    for (size_t n = 1; n < count; ++n) {
        const int c = pixels[n];
        const int32_t fcode = (c << kMaxBits) + ent;
        int i = (c << kHashShift) ^ ent;
        if (m_hashKeys[i] == fcode) {
            ent = m_hashCodes[i];
            continue;
        }
        if (m_hashKeys[i] >= 0) {
            // Occupied by another string: probe with the second hash.
            const int displacement = i == 0 ? 1 : kHashSize - i;
            bool found = false;
            do {
                i -= displacement;
                if (i < 0) {
                    i += kHashSize;
                }
                if (m_hashKeys[i] == fcode) {
                    found = true;
                    break;
                }
            } while (m_hashKeys[i] > 0);
            if (found) {
                ent = m_hashCodes[i];
                continue;
            }
        }
        GifOutputCode(p, ent);
        ent = c;
        if (p.nextCode < kCodeLimit) {
            m_hashCodes[i] = static_cast<uint16_t>(p.nextCode++);
            m_hashKeys[i] = fcode;
        } else {
            GifClearBlock(p);
        }
    }
    GifOutputCode(p, ent);
    GifOutputCode(p, kEndCode);
    // Up to the count byte kept for a sub-block that got no byte.
    out.append(reinterpret_cast<const char*>(m_buffer.data()), p.blockStart - m_buffer.data());
}

inline void clsGifEncoder::GifOutputCode(Packer& p, int code) {
    if (m_trace) {
        m_trace(code, p.codeBits);
    }
    // The bits above the valid ones are always 0: codes are ORed in and bytes shifted out.
    p.accumulator |= static_cast<uint32_t>(code) << p.bitCount;
    p.bitCount += p.codeBits;
    while (p.bitCount >= 8) {
        GifCharOut(p, static_cast<uint8_t>(p.accumulator));
        p.accumulator >>= 8;
        p.bitCount -= 8;
    }
    if (p.nextCode > p.maxCode || p.clearFlag) {
        if (p.clearFlag) {
            p.codeBits = kInitBits;
            p.maxCode = (1 << kInitBits) - 1;
            p.clearFlag = false;
        } else {
            ++p.codeBits;
            p.maxCode = p.codeBits == kMaxBits ? kCodeLimit : (1 << p.codeBits) - 1;
        }
    }
    if (code == kEndCode) {
        if (p.bitCount > 0) {
            GifCharOut(p, static_cast<uint8_t>(p.accumulator));
        }
        GifFlushPacket(p);
    }
}

inline void clsGifEncoder::GifCharOut(Packer& p, uint8_t byte) {
    *p.cursor++ = byte;
    if (++p.packetCount == 254) {
        GifFlushPacket(p);
    }
}

inline void clsGifEncoder::GifFlushPacket(Packer& p) {
    if (p.packetCount > 0) {
        *p.blockStart = static_cast<uint8_t>(p.packetCount);
        GifResetPacket(p);
    }
}

inline void clsGifEncoder::GifResetPacket(Packer& p) {
    // The sub-block's count byte is filled in when the sub-block is written.
    p.blockStart = p.cursor++;
    p.packetCount = 0;
}

void clsGifEncoder::GifClearBlock(Packer& p) {
    GifClearHash();
    p.nextCode = kEndCode + 1;
    p.clearFlag = true;
    GifOutputCode(p, kClearCode);
}

void clsGifEncoder::GifClearHash() {
    m_hashKeys.fill(-1);
}
