// The LZW encoder against its rule written out plainly: a 5003-slot table with double
// hashing whose probe stops at an empty slot or at the string "0, 0" (key 0), codes packed
// bit by bit into sub-blocks of 254 bytes. Where key 0 sits off its own first slot the codes
// differ from plain LZW; the crafted inputs make that happen, and a plain dictionary shows
// that they do.

#include "app/gif/GifEncoder.h"
#include "support/Bytes.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <map>
#include <random>

using testsupport::SameBytes;

namespace {

using Codes = std::vector<std::pair<int, int>>; // (code, width in bits)

// The widths: a code is written as wide as the next free code was when the code before it
// was written needs (9 to 12 bits); the first clear code is 9 bits wide.
class CodeList {
public:
    void Put(int code) {
        const int width = std::clamp(static_cast<int>(std::bit_width(unsigned(m_lastNext))), 9, 12);
        codes.emplace_back(code, width);
        m_lastNext = next;
    }
    Codes codes;
    int next = 258;

private:
    int m_lastNext = 258;
};

// The encoder's rule as it stands, one pixel at a time.
Codes ReferenceCodes(const std::vector<uint8_t>& pixels) {
    std::vector<int32_t> keys(5003, -1);
    std::vector<int> values(5003, 0);
    CodeList out;
    int ent = pixels[0];
    out.Put(256);
    for (size_t n = 1; n < pixels.size(); ++n) {
        const int c = pixels[n];
        const int32_t key = (c << 12) + ent;
        int i = (c << 4) ^ ent;
        bool found = keys[size_t(i)] == key;
        if (!found && keys[size_t(i)] >= 0) {
            const int step = i == 0 ? 1 : 5003 - i;
            do {
                i = (i - step + 5003) % 5003;
                found = keys[size_t(i)] == key;
            } while (!found && keys[size_t(i)] > 0);
        }
        if (found) {
            ent = values[size_t(i)];
            continue;
        }
        out.Put(ent);
        ent = c;
        if (out.next < 4096) {
            keys[size_t(i)] = key;
            values[size_t(i)] = out.next++;
        } else {
            std::fill(keys.begin(), keys.end(), -1);
            out.next = 258;
            out.Put(256);
        }
    }
    out.Put(ent);
    out.Put(257);
    return out.codes;
}

// Textbook LZW with the same code widths and clear codes.
Codes PlainCodes(const std::vector<uint8_t>& pixels) {
    std::map<std::pair<int, int>, int> strings;
    CodeList out;
    int ent = pixels[0];
    out.Put(256);
    for (size_t n = 1; n < pixels.size(); ++n) {
        const int c = pixels[n];
        const auto found = strings.find({ent, c});
        if (found != strings.end()) {
            ent = found->second;
            continue;
        }
        out.Put(ent);
        if (out.next < 4096) {
            strings[{ent, c}] = out.next++;
        } else {
            strings.clear();
            out.next = 258;
            out.Put(256);
        }
        ent = c;
    }
    out.Put(ent);
    out.Put(257);
    return out.codes;
}

// The codes least significant bit first, in sub-blocks of 254 bytes.
QByteArray Packed(const Codes& codes) {
    std::vector<uint8_t> bytes;
    size_t bit = 0;
    for (const auto& [code, width] : codes) {
        for (int b = 0; b < width; ++b, ++bit) {
            if (bit % 8 == 0) {
                bytes.push_back(0);
            }
            bytes.back() |= static_cast<uint8_t>(((code >> b) & 1) << (bit % 8));
        }
    }
    QByteArray blocks;
    for (size_t at = 0; at < bytes.size(); at += 254) {
        const size_t length = std::min<size_t>(254, bytes.size() - at);
        blocks.append(static_cast<char>(length));
        blocks.append(reinterpret_cast<const char*>(bytes.data() + at), qsizetype(length));
    }
    return blocks;
}

std::vector<uint8_t> Random(size_t count, int values, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(count);
    for (uint8_t& v : pixels) {
        v = static_cast<uint8_t>(random() % unsigned(values));
    }
    return pixels;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

::testing::AssertionResult SameCodes(const Codes& expected, const Codes& actual) {
    for (size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (expected[i] != actual[i]) {
            return ::testing::AssertionFailure()
                   << "code " << i << ": expected " << expected[i].first << " of "
                   << expected[i].second << " bits, got " << actual[i].first << " of "
                   << actual[i].second << " bits";
        }
    }
    if (expected.size() != actual.size()) {
        return ::testing::AssertionFailure()
               << expected.size() << " codes expected, got " << actual.size();
    }
    return ::testing::AssertionSuccess();
}

// A smooth ramp with grain, as a reduced photograph gives.
std::vector<uint8_t> Ramp(int width, int height) {
    std::mt19937 random(5);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.push_back(static_cast<uint8_t>((x + y) / 5 + int(random() % 3)));
        }
    }
    return pixels;
}

} // namespace

TEST(GifEncoderTest, CodesAndBytesFollowTheFiveThousandSlotTable) {
    // 16, 1 puts the string 16, 1 in slot 0, so the string 0, 0 goes to slot 5002. Then
    // 32, 2 (first slot 0) and 21, 157 then 5, 156 (both first slot 2501, whose probe goes
    // next to 5002) stop there and take its place; 0, 0 after that is a new string.
    const std::vector<uint8_t> throughSlotZero{16, 1, 0, 0, 32, 2, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> throughSlot2501{16, 1, 0, 0, 21, 157, 5, 156, 0, 0, 0, 0, 0};
    // Strings added before 0, 0 in another order would take other slots: as they come,
    // 3, 243 takes slot 3891, 19, 242 (first slot 3891 too) the next on its probe, 2779, and
    // 11, 173 (first slot 2779) goes on to 555; the other way round, 3, 243 would end in 1667.
    // Then 23, 209 (first slot 3335, taken by 7, 208; then 1667, then 5002) takes 1667 and
    // leaves 0, 0 in 5002.
    const std::vector<uint8_t> inOrder{3, 243, 19,  242, 11,  173, 16, 1, 0,
                                       0, 7,   208, 23,  209, 0,   0,  0, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> pixels;
        bool unlikePlainLzw; // the string 0, 0 loses its slot to another at least once
    };
    const Case cases[] = {
        {"slot 0 then 5002", throughSlotZero, true},
        {"slot 2501 then 5002", throughSlot2501, true},
        {"strings in their order", inOrder, false},
        // The same amid a block that noise began, and blocks of noise after it: each one
        // starts from a clean table.
        {"after a clear", Joined(Random(9000, 256, 1), throughSlot2501), true},
        {"then noise", Joined(throughSlotZero, Random(30000, 256, 2)), true},
        {"2 values", Random(200000, 2, 3), false},
        {"3 values", Random(200000, 3, 4), false},
        {"17 values", Random(100000, 17, 5), true},
        {"256 values", Random(30000, 256, 6), false},
        {"ramp", Ramp(640, 480), false},
        {"one pixel", {0}, false},
        {"zeros", std::vector<uint8_t>(100000, 0), false},
    };
    clsGifEncoder shared; // frames one after another, as an export writes them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Codes expected = ReferenceCodes(c.pixels);
        EXPECT_EQ(expected != PlainCodes(c.pixels), c.unlikePlainLzw);

        Codes traced;
        clsGifEncoder encoder;
        encoder.SetCodeTrace([&traced](int code, int bits) { traced.emplace_back(code, bits); });
        QByteArray out("before");
        encoder.GifCompress(c.pixels.data(), c.pixels.size(), out);
        EXPECT_TRUE(SameCodes(expected, traced));
        EXPECT_TRUE(SameBytes("before" + Packed(expected), out));

        QByteArray again;
        shared.GifCompress(c.pixels.data(), c.pixels.size(), again);
        EXPECT_TRUE(SameBytes(Packed(expected), again));
    }
}
