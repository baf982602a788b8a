#include "app/gif/GifEncoder.h"

#include <algorithm>
#include <cstring>

namespace {

// The first slot of a string in the 5003-slot table: the table size doubled until it reaches
// 65536 takes 4 doublings, so the index is shifted by 8 - 4.
constexpr int kHashShift = 8 - 4;

int ExactFirstSlot(int index, int prefix) {
    return (index << kHashShift) ^ prefix;
}

} // namespace

inline void clsGifEncoder::Packer::Put(int code) {
    if (trace != nullptr) {
        (*trace)(code, codeBits);
    }
    accumulator |= static_cast<uint64_t>(code) << bitCount;
    bitCount += codeBits;
    if (bitCount >= 32) {
        for (int k = 0; k < 4; ++k) {
            cursor[k] = static_cast<uint8_t>(accumulator >> (8 * k));
        }
        cursor += 4;
        accumulator >>= 32;
        bitCount -= 32;
    }
    if (nextCode > maxCode) {
        ++codeBits;
        maxCode = codeBits == kMaxBits ? kCodeLimit : (1 << codeBits) - 1;
    }
}

void clsGifEncoder::Packer::PutClear() {
    Put(kClearCode);
    codeBits = kInitBits;
    maxCode = (1 << kInitBits) - 1;
}

void clsGifEncoder::Packer::Finish() {
    for (; bitCount > 0; bitCount -= 8) {
        *cursor++ = static_cast<uint8_t>(accumulator);
        accumulator >>= 8;
    }
}

inline int clsGifEncoder::SparseTable::Find(int index, int prefix, uint32_t& slot) const {
    constexpr uint32_t kMask = (uint32_t{1} << kBits) - 1;
    const uint32_t key = static_cast<uint32_t>(index << kMaxBits | prefix);
    // Neighbouring prefixes spread 4 slots apart, so the runs of filled slots stay short; the
    // index, not on the chain from one lookup to the next, is mixed in with a multiply.
    uint32_t at = static_cast<uint32_t>(prefix) << 2 ^
                  (static_cast<uint32_t>(index) * 0x9E3779B1u) >> (32 - kBits);
    for (;;) {
        const uint32_t entry = m_slots[at];
        // The code when the slot holds the key: 1 to 4095 only then (an empty slot gives
        // 0 for key 0).
        const uint32_t code = entry ^ key << kMaxBits;
        if (code - 1 < kCodeLimit - 1) {
            return static_cast<int>(code);
        }
        if (entry == 0) {
            slot = at;
            return 0;
        }
        at = (at + 1) & kMask;
    }
}

inline int clsGifEncoder::ExactTable::Probe(int32_t key) const {
    int i = ExactFirstSlot(key >> kMaxBits, key & (kCodeLimit - 1));
    if (m_keys[size_t(i)] == key || m_keys[size_t(i)] < 0) {
        return i;
    }
    // Occupied by another string: probe with the second hash. The probe stops at an empty
    // slot and also at the string of key 0.
    const int displacement = i == 0 ? 1 : kHashSize - i;
    do {
        i -= displacement;
        if (i < 0) {
            i += kHashSize;
        }
        if (m_keys[size_t(i)] == key) {
            return i;
        }
    } while (m_keys[size_t(i)] > 0);
    return i;
}

void clsGifEncoder::GifCompress(const uint8_t* pixels, size_t count, QByteArray& out) {
    if (count == 0) {
        return;
    }
    // At most one code per pixel, a clear code each time the table fills, the first clear
    // code, the last string and the end code; 12 bits each.
    const size_t codes = count + 3 + count / (kCodeLimit - kEndCode - 1);
    const size_t bound = (codes * kMaxBits + 7) / 8;
    if (m_buffer.size() < bound) {
        m_buffer.resize(bound);
    }
    Packer p{};
    p.cursor = m_buffer.data();
    p.codeBits = kInitBits;
    p.maxCode = (1 << kInitBits) - 1;
    p.trace = m_trace ? &m_trace : nullptr;

    int ent = pixels[0];
    StartBlock(p);
    size_t n = 1;
    while (n < count) {
        n = CompressSparse(pixels, n, count, ent, p);
        if (n < count) {
            RebuildExactTable(p.nextCode);
            n = CompressExact(pixels, n, count, ent, p);
        }
    }
    p.Put(ent);
    p.Put(kEndCode);
    p.Finish();

    // The code stream in sub-blocks of 254 bytes, the last one shorter.
    const uint8_t* from = m_buffer.data();
    size_t left = static_cast<size_t>(p.cursor - from);
    const qsizetype start = out.size();
    out.resize(start + static_cast<qsizetype>(left + (left + 253) / 254));
    char* to = out.data() + start;
    while (left > 0) {
        const size_t length = std::min<size_t>(left, 254);
        *to++ = static_cast<char>(length);
        std::memcpy(to, from, length);
        to += length;
        from += length;
        left -= length;
    }
}

size_t clsGifEncoder::CompressSparse(const uint8_t* pixels, size_t n, size_t count, int& ent,
                                     Packer& packer) {
    // Local copies, so the loop keeps them in registers.
    int prefix = ent;
    Packer p = packer;
    for (; n < count; ++n) {
        const int c = pixels[n];
        uint32_t slot = 0;
        if (const int code = m_sparse.Find(c, prefix, slot)) {
            prefix = code;
            continue;
        }
        const bool added = p.nextCode < kCodeLimit;
        if (added && ExactFirstSlot(c, prefix) == 0) {
            // The string "0, 0" cannot take slot 0: from here the exact table decides.
            if (c == 0 && m_slotZeroTaken) {
                break;
            }
            m_slotZeroTaken = true;
        }
        p.Put(prefix);
        if (added) {
            m_sparse.Set(slot, static_cast<uint32_t>(c << kMaxBits | prefix), p.nextCode++);
        } else {
            StartBlock(p);
        }
        prefix = c;
    }
    ent = prefix;
    packer = p;
    return n;
}

size_t clsGifEncoder::CompressExact(const uint8_t* pixels, size_t n, size_t count, int& ent,
                                    Packer& p) {
    for (; n < count; ++n) {
        const int c = pixels[n];
        const int32_t key = c << kMaxBits | ent;
        const int slot = m_exact.Probe(key);
        if (m_exact.Holds(slot, key)) {
            ent = m_exact.Code(slot);
            continue;
        }
        p.Put(ent);
        ent = c;
        if (p.nextCode < kCodeLimit) {
            m_exact.Set(slot, key, p.nextCode++);
        } else {
            StartBlock(p);
            return n + 1;
        }
    }
    return n;
}

void clsGifEncoder::StartBlock(Packer& p) {
    m_sparse.Clear();
    m_slotZeroTaken = false;
    p.nextCode = kEndCode + 1;
    p.PutClear();
}

void clsGifEncoder::RebuildExactTable(int nextCode) {
    // Lookups never change the table, so adding the strings again in the order they came
    // leaves each in the slot it took then.
    std::array<uint32_t, kCodeLimit> keys;
    m_sparse.KeysByCode(keys);
    m_exact.Clear();
    for (int code = kEndCode + 1; code < nextCode; ++code) {
        const auto key = static_cast<int32_t>(keys[size_t(code)]);
        m_exact.Set(m_exact.Probe(key), key, code);
    }
}

void clsGifEncoder::SparseTable::KeysByCode(std::array<uint32_t, kCodeLimit>& keys) const {
    for (const uint32_t entry : m_slots) {
        if (entry != 0) {
            keys[entry & (kCodeLimit - 1)] = entry >> kMaxBits;
        }
    }
}
