#include "app/gif/GifEncoder.h"

void clsGifEncoder::GifCompress(const uint8_t* pixels, size_t count, QByteArray& out) {
    if (count == 0) {
        return;
    }
    m_out = &out;
    m_accumulator = 0;
    m_bitCount = 0;
    m_codeBits = kInitBits;
    m_maxCode = (1 << kInitBits) - 1;
    m_nextCode = kEndCode + 1;
    m_clearFlag = false;
    GifResetPacket();

    // The hash shift: the table size doubled until it reaches 65536 takes 4 doublings.
    constexpr int kHashShift = 8 - 4;
    int ent = pixels[0];
    GifClearHash();
    GifOutputCode(kClearCode);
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
        GifOutputCode(ent);
        ent = c;
        if (m_nextCode < kCodeLimit) {
            m_hashCodes[i] = static_cast<uint16_t>(m_nextCode++);
            m_hashKeys[i] = fcode;
        } else {
            GifClearBlock();
        }
    }
    GifOutputCode(ent);
    GifOutputCode(kEndCode);
    m_out = nullptr;
}

void clsGifEncoder::GifOutputCode(int code) {
    if (m_trace) {
        m_trace(code, m_codeBits);
    }
    m_accumulator &= (1u << m_bitCount) - 1;
    m_accumulator |= static_cast<uint32_t>(code) << m_bitCount;
    m_bitCount += m_codeBits;
    while (m_bitCount >= 8) {
        GifCharOut(static_cast<uint8_t>(m_accumulator));
        m_accumulator >>= 8;
        m_bitCount -= 8;
    }
    if (m_nextCode > m_maxCode || m_clearFlag) {
        if (m_clearFlag) {
            m_codeBits = kInitBits;
            m_maxCode = (1 << kInitBits) - 1;
            m_clearFlag = false;
        } else {
            ++m_codeBits;
            m_maxCode = m_codeBits == kMaxBits ? kCodeLimit : (1 << m_codeBits) - 1;
        }
    }
    if (code == kEndCode) {
        while (m_bitCount > 0) {
            GifCharOut(static_cast<uint8_t>(m_accumulator));
            m_accumulator >>= 8;
            m_bitCount -= 8;
        }
        GifFlushPacket();
    }
}

void clsGifEncoder::GifCharOut(uint8_t byte) {
    m_packet[static_cast<size_t>(m_packetCount++)] = byte;
    if (m_packetCount >= 254) {
        GifFlushPacket();
    }
}

void clsGifEncoder::GifFlushPacket() {
    if (m_packetCount > 0) {
        m_out->append(static_cast<char>(m_packetCount));
        m_out->append(reinterpret_cast<const char*>(m_packet.data()), m_packetCount);
        GifResetPacket();
    }
}

void clsGifEncoder::GifClearBlock() {
    GifClearHash();
    m_nextCode = kEndCode + 1;
    m_clearFlag = true;
    GifOutputCode(kClearCode);
}

void clsGifEncoder::GifClearHash() {
    m_hashKeys.fill(-1);
}
