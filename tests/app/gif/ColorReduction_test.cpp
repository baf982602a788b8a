// Octree colour reduction: the cases of its rules as a table, the pixel formats it walks,
// the shape of the 8-bit result, and random pictures checked against a plain octree written
// out step by step (every addition counted along the path, one reduction pass per
// threshold, the whole table scanned for each pixel).

#include "app/gif/KColorReduction.h"
#include "app/gif/KNearestColor.h"
#include "app/gif/KOctree.h"
#include "app/gif/KPaletteGen.h"
#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "support/Bytes.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

using testsupport::Bytes;

namespace {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A BITMAPINFOHEADER: one plane, image size and resolutions 0.
Bytes DibHeader(int width, int height, int bitCount, uint32_t compression = 0,
                uint32_t colorsUsed = 0) {
    Bytes b;
    b.u32(40).i32(width).i32(height).u16(1).u16(uint16_t(bitCount)).u32(compression);
    return b.u32(0).u32(0).u32(0).u32(colorsUsed).u32(0);
}

// A packed DIB of the bit count (24 or 32) whose pixels are given top row first; stored
// bottom-up unless topDown.
QByteArray MakeDib(int width, int height, const std::vector<Rgb>& pixels, int bitCount = 32,
                   bool topDown = false) {
    const int bytesPerPixel = bitCount / 8;
    const int stride = (width * bitCount + 31) / 32 * 4;
    QByteArray dib = DibHeader(width, topDown ? -height : height, bitCount).data();
    dib.append(stride * height, '\0');
    auto* p = reinterpret_cast<uint8_t*>(dib.data());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = p + 40 + stride * (topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Rgb& c = pixels[size_t(y * width + x)];
            row[x * bytesPerPixel] = c.b;
            row[x * bytesPerPixel + 1] = c.g;
            row[x * bytesPerPixel + 2] = c.r;
        }
    }
    return dib;
}

// The reduced DIB read back: its palette, its indices top row first, and its header.
struct Reduced {
    std::vector<Rgb> palette;
    std::vector<uint8_t> indices;
    int32_t width = 0, height = 0;
    int stride = 0;
    QByteArray bytes;
};

Reduced Read(const QByteArray& dib) {
    Reduced out;
    out.bytes = dib;
    const auto* p = reinterpret_cast<const uint8_t*>(dib.constData());
    out.width = int32_t(platform::U32(p + 4));
    out.height = int32_t(platform::U32(p + 8));
    out.stride = (out.width + 3) / 4 * 4;
    const int rows = std::abs(out.height);
    // Used entries come first; the first all-zero entry past them ends the list only
    // when every later entry is zero too.
    int used = 256;
    while (used > 0 && platform::U32(p + 40 + 4 * (used - 1)) == 0) {
        --used;
    }
    for (int i = 0; i < used; ++i) {
        out.palette.push_back({p[40 + 4 * i + 2], p[40 + 4 * i + 1], p[40 + 4 * i]});
    }
    for (int y = 0; y < rows; ++y) {
        const int stored = out.height < 0 ? y : rows - 1 - y;
        for (int x = 0; x < out.width; ++x) {
            out.indices.push_back(p[1064 + stored * out.stride + x]);
        }
    }
    return out;
}

// The octree of the rules, one heap node per tree node.
struct RefNode {
    bool leaf = false;
    uint32_t count = 0, r = 0, g = 0, b = 0;
    std::unique_ptr<RefNode> child[8];
};

class RefOctree {
public:
    void Add(Rgb c) {
        RefNode* node = &root;
        for (int m = 128;; m /= 2) {
            ++node->count;
            node->r += c.r;
            node->g += c.g;
            node->b += c.b;
            if (node->leaf) {
                return;
            }
            const int i = 4 * ((c.r & m) != 0) + 2 * ((c.g & m) != 0) + ((c.b & m) != 0);
            if (!node->child[i]) {
                node->child[i] = std::make_unique<RefNode>();
                node->child[i]->leaf = m == 2;
                leaves += m == 2;
            }
            node = node->child[i].get();
        }
    }
    std::vector<Rgb> Palette(int limit) {
        for (uint32_t t = 1; leaves > limit; ++t) {
            Reduce(root, t);
        }
        std::vector<Rgb> out;
        Gen(root, out);
        return out;
    }

private:
    void Reduce(RefNode& n, uint32_t t) {
        bool allLeaves = true;
        for (auto& c : n.child) {
            if (c && !c->leaf) {
                Reduce(*c, t);
            }
            allLeaves = allLeaves && (!c || c->leaf);
        }
        if (allLeaves && n.count <= t) {
            for (auto& c : n.child) {
                leaves -= c != nullptr;
                c.reset();
            }
            n.leaf = true;
            ++leaves;
            return;
        }
        for (auto& c : n.child) {
            if (c && c->leaf && c->count <= t) {
                const std::unique_ptr<RefNode> gone = std::move(c);
                --leaves;
                RefNode* to = &n;
                do {
                    for (auto& first : to->child) {
                        if (first) {
                            to = first.get();
                            break;
                        }
                    }
                    to->count += gone->count;
                    to->r += gone->r;
                    to->g += gone->g;
                    to->b += gone->b;
                } while (!to->leaf);
            }
        }
    }
    void Gen(const RefNode& n, std::vector<Rgb>& out) {
        if (n.leaf) {
            out.push_back({uint8_t((n.count / 2 + n.r) / n.count),
                           uint8_t((n.count / 2 + n.g) / n.count),
                           uint8_t((n.count / 2 + n.b) / n.count)});
            return;
        }
        for (const auto& c : n.child) {
            if (c) {
                Gen(*c, out);
            }
        }
    }

    RefNode root;
    int leaves = 0;
};

int ScanNearest(const std::vector<Rgb>& palette, Rgb c) {
    int best = 0, bestDistance = INT32_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

// Checks the reduction of the pixels against the plain octree and the full scan.
void ExpectLikeTheRules(int width, int height, const std::vector<Rgb>& pixels, int bitCount = 32) {
    const Reduced out = Read(ReduceTo8BitOctree(MakeDib(width, height, pixels, bitCount)));
    RefOctree reference;
    for (const Rgb& c : pixels) {
        reference.Add(c);
    }
    const std::vector<Rgb> palette = reference.Palette(KColorReduction::kMaxColors);
    ASSERT_LE(palette.size(), 236u);
    // Entries equal to 0, 0, 0 at the end of the palette cannot be told from the padding.
    std::vector<Rgb> expected = palette;
    while (!expected.empty() && expected.back() == Rgb{0, 0, 0}) {
        expected.pop_back();
    }
    ASSERT_EQ(out.palette, expected) << width << "x" << height << " at " << bitCount << " bits";
    for (size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_EQ(out.indices[i], ScanNearest(palette, pixels[i])) << "pixel " << i;
    }
}

// The finder's ways to find, each to give the same answers: Find, and FindWide where the
// processor has AVX2.
struct FindWay {
    const char* name;
    uint8_t (KNearestColor::*find)(uint8_t, uint8_t, uint8_t) const;
};
std::vector<FindWay> FindWays() {
    std::vector<FindWay> ways{{"Find", &KNearestColor::Find}};
#ifdef KNEARESTCOLOR_HAS_AVX2
    if (KNearestColor::HasWide()) {
        ways.push_back({"FindWide", &KNearestColor::FindWide});
    }
#endif
    return ways;
}

// Whether the finder's way gives the full scan's answer for every colour of a grid: each
// channel from its first value up in its steps.
testing::AssertionResult MatchesTheFullScan(const KNearestColor& finder, const FindWay& way,
                                            const std::vector<uint8_t>& table, int count,
                                            std::array<int, 3> first, std::array<int, 3> step) {
    for (int r = first[0]; r < 256; r += step[0]) {
        for (int g = first[1]; g < 256; g += step[1]) {
            for (int b = first[2]; b < 256; b += step[2]) {
                const uint8_t found = (finder.*way.find)(uint8_t(r), uint8_t(g), uint8_t(b));
                const uint8_t scanned = FindNearestColor(table.data(), count, r, g, b);
                if (found != scanned) {
                    return testing::AssertionFailure()
                           << way.name << ", " << count << " entries, colour " << r << "," << g
                           << "," << b << ": " << int(found) << " against " << int(scanned);
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST(ColorReduction, FollowsTheRulesOfTheOctree) {
    struct Case {
        const char* what;
        int width;
        std::vector<Rgb> pixels;
        std::vector<Rgb> palette;
        std::vector<uint8_t> indices;
    };
    const std::vector<Case> cases = {
        {"one colour", 2, {{255, 0, 0}, {255, 0, 0}}, {{255, 0, 0}}, {0, 0}},
        {"a shared leaf gives the rounded average",
         2,
         {{200, 100, 50}, {201, 101, 51}},
         {{201, 101, 51}},
         {0, 0}},
        {"halves round upwards", 2, {{10, 0, 0}, {11, 0, 0}}, {{11, 0, 0}}, {0, 0}},
        {"depth first, red bit first",
         3,
         {{0, 0, 255}, {255, 0, 0}, {0, 255, 0}},
         {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}},
         {0, 2, 1}},
    };
    for (const Case& c : cases) {
        const Reduced out =
            Read(ReduceTo8BitOctree(MakeDib(c.width, int(c.pixels.size()) / c.width, c.pixels)));
        EXPECT_EQ(out.palette, c.palette) << c.what;
        EXPECT_EQ(out.indices, c.indices) << c.what;
        // The rest of the 256-entry table is zero.
        EXPECT_EQ(out.bytes.mid(40 + 4 * int(c.palette.size()), 4 * (256 - int(c.palette.size()))),
                  QByteArray(4 * (256 - int(c.palette.size())), '\0'))
            << c.what;
    }
}

// 236 colours of two pixels each in leaves of their own, and one more leaf of one pixel
// beside one of them: one pass at threshold 1 folds it into that sibling.
TEST(ColorReduction, FoldsTheOnlySinglePixelLeafIntoItsSibling) {
    std::vector<Rgb> pixels;
    for (int i = 0; i < 236; ++i) {
        const Rgb c{uint8_t(4 * (i % 16)), uint8_t(4 * (i / 16)), 200};
        pixels.push_back(c);
        pixels.push_back(c);
    }
    // (0, 0, 200) has its leaf at blue bits 1100100x; (0, 0, 202) differs at bit 1 only, so
    // its leaf is the next child of the same depth-6 node.
    pixels.push_back({0, 0, 202});
    const Reduced out = Read(ReduceTo8BitOctree(MakeDib(int(pixels.size()), 1, pixels)));
    ASSERT_EQ(out.palette.size(), 236u);
    // The sibling took the pixel: (2 x 200 + 202 + 1) / 3 = 201.
    EXPECT_EQ(out.palette[0], (Rgb{0, 0, 201}));
    EXPECT_EQ(out.indices.back(), 0);
    ExpectLikeTheRules(int(pixels.size()), 1, pixels);
}

TEST(ColorReduction, TheTransparentColourKeepsAnExactEntryOfItsOwn) {
    // 236 colours twice each fill the palette; the transparent colour (0, 0, 202) would share
    // a depth-7 node with (0, 0, 200) and (0, 0, 203), and an average would replace it.
    std::vector<Rgb> others;
    for (int i = 0; i < 236; ++i) {
        const Rgb c{uint8_t(4 * (i % 16)), uint8_t(4 * (i / 16)), 200};
        others.push_back(c);
        others.push_back(c);
    }
    others.push_back({0, 0, 203}); // nearer to the transparent colour than to any other
    std::vector<Rgb> pixels = others;
    const Rgb transparent{0, 0, 202};
    pixels.insert(pixels.begin() + 5, 3, transparent);
    const int width = int(pixels.size());
    const QByteArray dib = MakeDib(width, 1, pixels);
    const Reduced out = Read(ReduceTo8BitOctree(dib, platform::RGB(0, 0, 202)));
    ASSERT_EQ(out.palette.size(), 256u);
    EXPECT_EQ(out.palette[KColorReduction::kTransparentIndex], transparent);
    for (int x = 0; x < width; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(out.indices[size_t(x)] == KColorReduction::kTransparentIndex,
                  pixels[size_t(x)] == transparent);
    }
    // The other colours get the palette they get without the transparent pixels.
    const Reduced alone = Read(ReduceTo8BitOctree(MakeDib(int(others.size()), 1, others)));
    ASSERT_EQ(alone.palette.size(), 236u);
    EXPECT_EQ(std::vector<Rgb>(out.palette.begin(), out.palette.begin() + 236), alone.palette);

    // Without a transparent colour the entry is not kept.
    const Reduced plain = Read(ReduceTo8BitOctree(dib, platform::kColorNone));
    EXPECT_EQ(plain.bytes, ReduceTo8BitOctree(dib));
    EXPECT_LT(plain.palette.size(), 256u); // entry 255 unused
}

TEST(ColorReduction, NearestColourTiesGoToTheLowestIndex) {
    uint8_t table[8 * 4] = {};
    // Entries 3 and 7 lie 10 either side of (100, 100, 100) in red; the others far away.
    for (int i = 0; i < 8; ++i) {
        table[4 * i + 2] = 250;
    }
    table[4 * 3 + 2] = 90, table[4 * 3 + 1] = 100, table[4 * 3] = 100;
    table[4 * 7 + 2] = 110, table[4 * 7 + 1] = 100, table[4 * 7] = 100;
    EXPECT_EQ(FindNearestColor(table, 8, 100, 100, 100), 3);
    // Clamped before the scan; no entries gives 0.
    EXPECT_EQ(FindNearestColor(table, 8, 300, -5, 0), 0);
    EXPECT_EQ(FindNearestColor(table, 0, 1, 2, 3), 0);
    for (const FindWay& way : FindWays()) {
        EXPECT_EQ((KNearestColor(table, 8).*way.find)(100, 100, 100), 3) << way.name;
        EXPECT_EQ((KNearestColor(table, 0).*way.find)(1, 2, 3), 0) << way.name;
    }
}

// Tables whose entries sit on a coarse grid, with repeats, so that many colours lie equally
// near several entries; the finder must give the full scan's answer for every colour tried.
TEST(ColorReduction, NearestColourFinderMatchesTheFullScan) {
    std::mt19937 random(5);
    for (const int count : {1, 2, 17, 236, 256}) {
        std::vector<uint8_t> table(4 * size_t(count));
        for (int i = 0; i < count; ++i) {
            for (int channel = 0; channel < 3; ++channel) {
                table[4 * size_t(i) + size_t(channel)] = uint8_t(17 * (random() % 16));
            }
        }
        for (const FindWay& way : FindWays()) {
            const KNearestColor finder(table.data(), count);
            ASSERT_TRUE(MatchesTheFullScan(finder, way, table, count, {0, 1, 2}, {5, 6, 7}));
        }
    }
}

// One finder given table after table, longer and shorter, most of lengths that do not fill
// its groups of four, with entries at 0 and 255 and repeats of earlier entries (so that ties
// decide): it must give the full scan's answer for colours across the whole range, its ends
// included, whatever it was given before.
TEST(ColorReduction, AFinderGivenTableAfterTableMatchesTheFullScan) {
    for (const FindWay& way : FindWays()) {
        std::mt19937 random(9);
        KNearestColor finder;
        for (const int count : {256, 5, 1, 236, 2, 3, 7}) {
            std::vector<uint8_t> table(4 * size_t(count));
            for (int i = 0; i < count; ++i) {
                uint8_t* entry = table.data() + 4 * i;
                if (i > 0 && random() % 4 == 0) {
                    std::copy_n(table.data() + 4 * (random() % unsigned(i)), 4, entry);
                    continue;
                }
                for (int channel = 0; channel < 3; ++channel) {
                    const unsigned pick = random() % 4;
                    entry[channel] = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(random());
                }
            }
            finder.SetTable(table.data(), count);
            ASSERT_TRUE(MatchesTheFullScan(finder, way, table, count, {0, 0, 0}, {3, 5, 17}));
        }
    }
}

TEST(ColorReduction, WalksSixteenBitAndPaletteFormats) {
    struct Case {
        const char* what;
        bool is565;
        Rgb expected;
    };
    // 5-5-5 0x7FFF and 5-6-5 0xFFFF are white with the low bits dropped.
    const Case cases[] = {
        {"5-5-5", false, {248, 248, 248}},
        {"5-6-5", true, {248, 252, 248}},
    };
    for (const Case& c : cases) {
        // One pixel; 5-6-5 is told by its bit fields.
        Bytes dib = DibHeader(1, 1, 16, c.is565 ? 3 : 0);
        if (c.is565) {
            dib.u32(0xF800).u32(0x07E0).u32(0x001F);
        }
        dib.u16(c.is565 ? 0xFFFF : 0x7FFF).u16(0);
        const Reduced out = Read(ReduceTo8BitOctree(dib.data()));
        EXPECT_EQ(out.palette, std::vector<Rgb>{c.expected}) << c.what;
    }
    // A 4-bit picture with a table of two (blue, red) whose third pixel is beyond the table:
    // that pixel reads as black.
    Bytes four = DibHeader(3, 1, 4, 0, 2);
    four.u32(0x0000FF).u32(0xFF0000); // blue, red (RGBQUAD: blue byte first)
    four.u8(0x10).u8(0x50).u16(0);
    const Reduced out = Read(ReduceTo8BitOctree(four.data()));
    EXPECT_EQ(out.palette.size(), 3u);
    EXPECT_EQ(out.palette[1], (Rgb{0, 0, 255}));
    EXPECT_EQ(out.palette[2], (Rgb{255, 0, 0}));
    EXPECT_EQ(out.indices, (std::vector<uint8_t>{2, 1, 0}));
}

TEST(ColorReduction, KeepsTheRowOrderAndPadsRows) {
    const std::vector<Rgb> pixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9},
                                     {255, 0, 0}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255},
                                     {0, 0, 255}, {255, 0, 0}};
    for (bool topDown : {false, true}) {
        for (int bitCount : {24, 32}) {
            const Reduced out = Read(ReduceTo8BitOctree(MakeDib(5, 2, pixels, bitCount, topDown)));
            EXPECT_EQ(out.width, 5);
            EXPECT_EQ(out.height, topDown ? -2 : 2);
            EXPECT_EQ(out.stride, 8);
            EXPECT_EQ(out.bytes.size(), 1064 + 2 * 8);
            // Header: 40, 1 plane, 8 bits, no compression, sizes and counts 0.
            const auto* p = reinterpret_cast<const uint8_t*>(out.bytes.constData());
            EXPECT_EQ(platform::U32(p), 40u);
            EXPECT_EQ(platform::U16(p + 12), 1u);
            EXPECT_EQ(platform::U16(p + 14), 8u);
            for (int at = 16; at < 40; at += 4) {
                EXPECT_EQ(platform::U32(p + at), 0u) << at;
            }
            for (size_t i = 0; i < pixels.size(); ++i) {
                EXPECT_EQ(out.palette[out.indices[i]], pixels[i]) << i;
            }
        }
    }
}

TEST(ColorReduction, RefusesWhatItCannotWalk) {
    QByteArray rle =
        platform::PackedDib::FromImage(QImage(4, 4, QImage::Format_RGB32), 8, true).Bytes();
    EXPECT_TRUE(ReduceTo8BitOctree(rle).isEmpty());
    // Bits shorter than the header promises, and a header alone.
    QByteArray dib = MakeDib(4, 4, std::vector<Rgb>(16, Rgb{1, 2, 3}));
    EXPECT_TRUE(ReduceTo8BitOctree(dib.left(dib.size() - 1)).isEmpty());
    EXPECT_TRUE(ReduceTo8BitOctree(dib.left(20)).isEmpty());
    platform::PackedDib empty;
    EXPECT_FALSE(ReduceDibTo256Colors(empty));
}

TEST(ColorReduction, RandomPicturesMatchThePlainOctree) {
    std::mt19937 random(1234);
    for (int round = 0; round < 60; ++round) {
        const int width = 1 + int(random() % 40), height = 1 + int(random() % 40);
        // Few colours, many colours, and colours clustered near each other.
        const int kind = round % 3;
        std::vector<Rgb> colours;
        const int colourCount = kind == 0 ? 1 + int(random() % 20) : 2000;
        for (int i = 0; i < colourCount; ++i) {
            const uint32_t v = random();
            colours.push_back(kind == 2 ? Rgb{uint8_t(100 + v % 24), uint8_t(50 + (v >> 8) % 24),
                                              uint8_t(200 + (v >> 16) % 24)}
                                        : Rgb{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
        }
        std::vector<Rgb> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.push_back(colours[random() % colours.size()]);
        }
        ExpectLikeTheRules(width, height, pixels);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The tree reduced to few leaves, so that it goes through many passes and a pass makes
// leaves of nodes whose only child is a leaf, of chains of such nodes, and of their parents,
// and folds into first children that are inner nodes; the palette is the plain octree's at
// every limit.
TEST(ColorReduction, FewLeavesMatchThePlainOctree) {
    std::mt19937 random(7);
    const auto pixels = [&random](int count, int spread, int colours) {
        std::vector<Rgb> palette, out;
        for (int i = 0; i < colours; ++i) {
            const uint32_t v = random();
            palette.push_back({uint8_t(64 + v % spread), uint8_t(32 + (v >> 8) % spread),
                               uint8_t(128 + (v >> 16) % spread)});
        }
        // Uneven counts: colour i is drawn about twice as often as colour i + 1.
        for (int i = 0; i < count; ++i) {
            size_t k = 0;
            while (k + 1 < palette.size() && random() % 2 != 0) {
                ++k;
            }
            out.push_back(palette[k]);
        }
        return out;
    };
    struct Case {
        const char* what;
        std::vector<Rgb> pixels;
    };
    const std::vector<Case> cases = {
        {"one colour", std::vector<Rgb>(5, Rgb{9, 200, 77})},
        {"two colours apart", {{0, 0, 0}, {0, 0, 0}, {255, 255, 255}}},
        {"two colours of one depth-6 node", {{8, 8, 8}, {8, 8, 8}, {8, 8, 10}}},
        {"colours near each other", pixels(300, 8, 40)},
        {"colours far apart", pixels(300, 128, 40)},
        {"many colours", pixels(2000, 160, 600)},
    };
    for (const Case& c : cases) {
        for (const int limit : {1, 2, 3, 5, 8, 13, 40}) {
            KOctree tree;
            for (const Rgb& p : c.pixels) {
                tree.AddColor(p.r, p.g, p.b);
            }
            std::vector<uint8_t> table(4 * size_t(limit));
            const int n = tree.BuildPalette(table.data(), limit, limit);
            std::vector<Rgb> palette;
            for (int i = 0; i < n; ++i) {
                palette.push_back(
                    {table[4 * size_t(i) + 2], table[4 * size_t(i) + 1], table[4 * size_t(i)]});
            }
            RefOctree reference;
            for (const Rgb& p : c.pixels) {
                reference.Add(p);
            }
            EXPECT_EQ(palette, reference.Palette(limit)) << c.what << ", " << limit << " leaves";
        }
    }
}

// Flat areas, as on a screen: runs of one colour from one pixel to more than a row, longer
// and shorter than the longest run the tree takes at once, across rows, and beside pixels of
// the transparent colour. Every pixel of a run is counted: the colours are many, so the
// counts decide what the reduction folds.
TEST(ColorReduction, RunsOfOneColourMatchThePlainOctree) {
    std::mt19937 random(31);
    std::vector<Rgb> colours;
    for (int i = 0; i < 1500; ++i) {
        const uint32_t v = random();
        colours.push_back({uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
    }
    const int width = 300, height = 200;
    std::vector<Rgb> pixels;
    const int lengths[] = {1, 2, 3, 255, 256, 257, 512, 513, 700};
    while (pixels.size() < size_t(width * height)) {
        const int length =
            random() % 4 == 0 ? lengths[random() % std::size(lengths)] : 1 + int(random() % 40);
        pixels.insert(pixels.end(), size_t(length), colours[random() % colours.size()]);
    }
    pixels.resize(size_t(width * height));
    for (const int bitCount : {24, 32}) {
        ExpectLikeTheRules(width, height, pixels, bitCount);
    }
    // The transparent colour's runs stay out of the palette: it is the plain octree's of the
    // other pixels.
    const Rgb transparent{1, 2, 3};
    for (size_t at = 0; at + 300 < pixels.size(); at += 997) {
        std::fill_n(pixels.begin() + ptrdiff_t(at), 1 + at % 300, transparent);
    }
    RefOctree others;
    for (const Rgb& c : pixels) {
        if (!(c == transparent)) {
            others.Add(c);
        }
    }
    const Reduced out =
        Read(ReduceTo8BitOctree(MakeDib(width, height, pixels), platform::RGB(1, 2, 3)));
    ASSERT_EQ(out.palette.size(), 256u);
    EXPECT_EQ(std::vector<Rgb>(out.palette.begin(), out.palette.begin() + 236),
              others.Palette(KColorReduction::kMaxColors));
}

// Large enough to be worked on in several bands at once.
TEST(ColorReduction, LargePicturesMatchThePlainOctree) {
    std::mt19937 random(99);
    std::vector<Rgb> pixels;
    const int width = 600, height = 500;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t noise = random();
            pixels.push_back({uint8_t(x * 255 / width + noise % 8), uint8_t(y * 255 / height),
                              uint8_t((x + y) / 5 + (noise >> 8) % 16)});
        }
    }
    ExpectLikeTheRules(width, height, pixels);
}

// One workspace reducing picture after picture, as an export's worker does: each result is
// the one a reduction of its own gives, whatever the workspace reduced before (a larger
// picture with many colours, a transparent colour, a picture of one colour).
TEST(ColorReduction, AWorkspaceReusedGivesEachPictureItsOwnResult) {
    std::mt19937 random(31);
    const auto picture = [&random](int width, int height, int spread) {
        std::vector<Rgb> pixels;
        for (int i = 0; i < width * height; ++i) {
            const uint32_t v = random();
            pixels.push_back({uint8_t(i % width + v % spread),
                              uint8_t(i / width + (v >> 8) % spread),
                              uint8_t(90 + (v >> 16) % spread)});
        }
        return MakeDib(width, height, pixels);
    };
    struct Case {
        QByteArray dib;
        platform::COLORREF transparent;
    };
    const QByteArray first = picture(300, 200, 64);
    const Case cases[] = {
        {first, platform::kColorNone},
        {picture(40, 30, 8), platform::kColorNone},
        {first, platform::RGB(10, 20, 90)},
        {MakeDib(3, 2, std::vector<Rgb>(6, Rgb{255, 0, 0})), platform::kColorNone},
        {picture(120, 90, 200), platform::kColorNone},
        {first, platform::kColorNone},
    };
    KReductionWorkspace workspace;
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ReduceTo8BitOctree(cases[i].dib, cases[i].transparent, &workspace),
                  ReduceTo8BitOctree(cases[i].dib, cases[i].transparent))
            << "picture " << i;
    }
}
