#pragma once
// The LZW encoder of GIF image data: variable-width codes from 9 to 12 bits for 8-bit
// indices, an open-addressing hash table of 5003 slots with double hashing, a clear code
// when the table is full, and data sub-blocks of 254 bytes. Each encoder object holds its
// own state, so frames can be encoded side by side with one encoder each.

#include <QByteArray>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class clsGifEncoder {
public:
    static constexpr int kMaxBits = 12;
    static constexpr int kCodeLimit = 4096;
    static constexpr int kHashSize = 5003;
    static constexpr int kInitBits = 9;
    static constexpr int kClearCode = 256;
    static constexpr int kEndCode = 257;

    // Called with every code as it is emitted and the width in bits it is written with.
    using CodeTrace = std::function<void(int code, int bits)>;
    void SetCodeTrace(CodeTrace trace) { m_trace = std::move(trace); }

    // Appends the code stream of count pixel indices (rows one after the other) to out as
    // data sub-blocks: a count byte, then 1 to 254 bytes. The LZW minimum code size byte
    // before it (8) and the block terminator after it are the caller's.
    void GifCompress(const uint8_t* pixels, size_t count, QByteArray& out);

private:
    // The code packer and the sub-block being filled, kept in local variables while a
    // frame is encoded.
    struct Packer {
        uint8_t* cursor;     // next byte of the output
        uint8_t* blockStart; // the count byte of the sub-block being filled
        int packetCount;     // bytes in that sub-block
        uint32_t accumulator;
        int bitCount;
        int codeBits;
        int maxCode;
        int nextCode;
        bool clearFlag;
    };

    void GifOutputCode(Packer& p, int code);
    static void GifCharOut(Packer& p, uint8_t byte);
    static void GifFlushPacket(Packer& p);
    static void GifResetPacket(Packer& p);
    void GifClearBlock(Packer& p);
    void GifClearHash();

    std::vector<uint8_t> m_buffer; // the code stream of the frame, reused
    std::array<int32_t, kHashSize> m_hashKeys{};
    std::array<uint16_t, kHashSize> m_hashCodes{};
    CodeTrace m_trace;
};
