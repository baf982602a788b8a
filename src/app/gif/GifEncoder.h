#pragma once
// The LZW encoder of GIF image data: variable-width codes from 9 to 12 bits for 8-bit
// indices, a clear code when the table is full, and data sub-blocks of 254 bytes. Each
// encoder object holds its own state, so frames can be encoded side by side with one encoder
// each.
//
// The codes are those of an open-addressing hash table of 5003 slots with double hashing,
// whose probe stops at an empty slot or at the slot of the string "index 0, index 0" (its
// key is 0). While that string is absent from the table, or sits in its own first slot 0,
// the table behaves exactly as a plain dictionary, and a sparse table of 16K slots, which
// seldom probes, gives the same codes faster. Only when that string must go elsewhere (slot
// 0 already holds another string) is the 5003-slot table rebuilt from the strings of the
// block in code order and used until the next clear code.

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
    // Packs codes of the current width, least significant bit first, into one run of bytes,
    // and keeps the next free code that decides the width.
    struct Packer {
        uint8_t* cursor;
        uint64_t accumulator; // the bits not yet stored; those above bitCount are 0
        int bitCount;
        int codeBits;
        int maxCode;
        int nextCode;
        const CodeTrace* trace; // null when no one traces

        void Put(int code);
        void PutClear();
        void Finish();
    };

    // The strings of the block as a plain dictionary: 16K slots of (key << 12 | code), 0
    // when empty, with linear probing. A string's key is (index << 12) + code of its prefix.
    class SparseTable {
    public:
        // Room for every prefix code shifted by 2.
        static constexpr int kBits = kMaxBits + 2;
        void Clear() { m_slots.fill(0); }
        // The code of the string with the key, or 0 with slot set to where it would go.
        int Find(int index, int prefix, uint32_t& slot) const;
        void Set(uint32_t slot, uint32_t key, int code) {
            m_slots[slot] = key << kMaxBits | static_cast<uint32_t>(code);
        }
        // Every string's key at its code.
        void KeysByCode(std::array<uint32_t, kCodeLimit>& keys) const;

    private:
        std::array<uint32_t, size_t{1} << kBits> m_slots{};
    };

    // The 5003-slot table with its probe rule.
    class ExactTable {
    public:
        void Clear() { m_keys.fill(-1); }
        // Where the probe for the key stops: its slot when it is found, else the slot a
        // new string goes into.
        int Probe(int32_t key) const;
        bool Holds(int slot, int32_t key) const { return m_keys[size_t(slot)] == key; }
        int Code(int slot) const { return m_codes[size_t(slot)]; }
        void Set(int slot, int32_t key, int code) {
            m_keys[size_t(slot)] = key;
            m_codes[size_t(slot)] = static_cast<uint16_t>(code);
        }

    private:
        std::array<int32_t, kHashSize> m_keys{};
        std::array<uint16_t, kHashSize> m_codes{};
    };

    // Each returns the position of the first pixel it leaves to the other; ent is the code
    // of the string being extended.
    size_t CompressSparse(const uint8_t* pixels, size_t n, size_t count, int& ent, Packer& p);
    size_t CompressExact(const uint8_t* pixels, size_t n, size_t count, int& ent, Packer& p);
    void StartBlock(Packer& p);
    void RebuildExactTable(int nextCode);

    std::vector<uint8_t> m_buffer; // the code stream of the frame, reused
    SparseTable m_sparse;
    bool m_slotZeroTaken = false; // a string of the block has first slot 0 in the exact table
    ExactTable m_exact;
    CodeTrace m_trace;
};
