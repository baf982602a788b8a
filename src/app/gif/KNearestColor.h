#pragma once
// The nearest entry of a colour table to a colour, by squared distance in RGB, ties going
// to the lowest index: FindNearestColor scans the whole table; KNearestColor gives the same
// answers faster by scanning only the entries that can be nearest to anything in the colour's
// cell (a 16 x 16 x 16 block of colours), four at a time (eight with AVX2), nearest to the
// cell first, and stopping at the first four that cannot come closer than the best found.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// KNearestColor::FindWide is there: eight entries at a time with AVX2 where the processor has it.
#define KNEARESTCOLOR_HAS_AVX2 1
#include <immintrin.h>
#endif

// The index of the nearest of count RGBQUAD entries (blue, green, red, reserved) to the
// colour, each channel first clamped to 0..255; 0 when there are no entries.
uint8_t FindNearestColor(const uint8_t* table, int count, int red, int green, int blue);

class KNearestColor {
public:
    // The table (count RGBQUAD entries, at most 256) must outlive the finder. Threads may
    // share the finder: a cell's list is made by the first Finds that need it, and the first one
    // made is kept.
    KNearestColor(const uint8_t* table, int count);
    // A finder for no entries, until it is given a table.
    KNearestColor();
    ~KNearestColor();
    KNearestColor(const KNearestColor&) = delete;
    KNearestColor& operator=(const KNearestColor&) = delete;

    // Finds in another table from now on; no Find may run meanwhile. The room of the lists
    // is kept, so a finder given one table after another does not ask for fresh memory each
    // time.
    void SetTable(const uint8_t* table, int count);

    uint8_t Find(uint8_t red, uint8_t green, uint8_t blue) const {
        const auto [first, end] = List(red, green, blue);
        if (first == end) {
            return 0; // no entries
        }
        return Nearest(first, end, uint32_t(red) << 4, uint32_t(green) << 4, uint32_t(blue) << 4);
    }

#ifdef KNEARESTCOLOR_HAS_AVX2
    // Whether the processor has AVX2, which FindWide needs.
    static bool HasWide() {
        return __builtin_cpu_supports("avx2");
    }
    // Find with AVX2, eight entries at a time: only where HasWide. It is inlined only into
    // functions compiled for AVX2 too.
    __attribute__((target("avx2"))) uint8_t FindWide(uint8_t red, uint8_t green,
                                                     uint8_t blue) const {
        const auto [first, end] = List(red, green, blue);
        if (first == end) {
            return 0; // no entries
        }
        return NearestWide(first, end, uint32_t(red) << 4, uint32_t(green) << 4,
                           uint32_t(blue) << 4);
    }
#endif

private:
    // Four entries of a cell's list side by side, as their distances are computed: each
    // channel times 16 in a 16-bit lane, so that a sum of squared differences comes out times
    // 256, with room for the index below it. A list whose length is not a multiple of four is
    // padded with copies of its first entry, which cannot change the nearest.
    struct alignas(16) Quad {
        int16_t redGreen[8];  // red, green of each entry
        int16_t blueIndex[8]; // blue, index of each entry
        // The squared distance from the first entry to the nearest colour of the cell times
        // 256, in every lane; the other three are no nearer to the cell.
        int32_t bound[4];
    };

#ifdef __SSE2__
    // The smaller of each pair of signed 32-bit lanes (SSE2 has no instruction for it).
    static __m128i Minimum(__m128i a, __m128i b) {
        const __m128i greater = _mm_cmpgt_epi32(a, b);
        return _mm_xor_si128(a, _mm_and_si128(greater, _mm_xor_si128(a, b)));
    }
    // The smallest of the four lanes in each lane.
    static __m128i SmallestInEveryLane(__m128i lanes) {
        lanes = Minimum(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
        return Minimum(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
    }
#endif

    // The index of the nearest entry of the quads to the colour (each channel times 16). Each
    // squared distance times 256 has its entry's index added, so that the smallest of these
    // keys is the nearest entry with the lowest index. The quads are ordered by their bounds:
    // once a bound is beyond the best key, no later entry can be nearer or tie.
    static uint8_t Nearest(const Quad* first, const Quad* end, uint32_t red16, uint32_t green16,
                           uint32_t blue16) {
#ifdef __SSE2__
        const __m128i colourRedGreen = _mm_set1_epi32(int((green16 << 16) | red16));
        const __m128i colourBlue = _mm_set1_epi32(int(blue16));
        const __m128i low = _mm_set1_epi32(0xFFFF), one = _mm_set1_epi32(0x10000);
        const auto keys = [&](const Quad& quad) {
            const __m128i redGreen = _mm_sub_epi16(
                _mm_load_si128(reinterpret_cast<const __m128i*>(quad.redGreen)), colourRedGreen);
            // (blue difference, index) times (blue difference, 1).
            const __m128i blueIndex = _mm_sub_epi16(
                _mm_load_si128(reinterpret_cast<const __m128i*>(quad.blueIndex)), colourBlue);
            const __m128i blueOne = _mm_or_si128(_mm_and_si128(blueIndex, low), one);
            return _mm_add_epi32(_mm_madd_epi16(redGreen, redGreen),
                                 _mm_madd_epi16(blueIndex, blueOne));
        };
        __m128i best = keys(*first);
        for (const Quad* quad = first + 1;
             quad < end &&
             _mm_movemask_epi8(_mm_cmpgt_epi32(
                 _mm_load_si128(reinterpret_cast<const __m128i*>(quad->bound)), best)) == 0;
             ++quad) {
            best = Minimum(best, keys(*quad));
        }
        return uint8_t(_mm_cvtsi128_si32(SmallestInEveryLane(best)));
#else
        int32_t best = INT32_MAX;
        for (const Quad* quad = first; quad < end && quad->bound[0] <= best; ++quad) {
            for (int lane = 0; lane < 4; ++lane) {
                const int dr = quad->redGreen[2 * lane] - int(red16),
                          dg = quad->redGreen[2 * lane + 1] - int(green16),
                          db = quad->blueIndex[2 * lane] - int(blue16);
                best = std::min(best, dr * dr + dg * dg + db * db + quad->blueIndex[2 * lane + 1]);
            }
        }
        return uint8_t(best);
#endif
    }

#ifdef KNEARESTCOLOR_HAS_AVX2
    // Eight 16-bit lanes from a, then eight from b.
    __attribute__((target("avx2"))) static __m256i Both(const int16_t* a, const int16_t* b) {
        return _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(a))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(b)), 1);
    }
    // The keys of two quads side by side, as Nearest's.
    __attribute__((target("avx2"))) static __m256i
    WideKeys(const Quad& a, const Quad& b, __m256i colourRedGreen, __m256i colourBlue) {
        const __m256i redGreen = _mm256_sub_epi16(Both(a.redGreen, b.redGreen), colourRedGreen);
        const __m256i blueIndex = _mm256_sub_epi16(Both(a.blueIndex, b.blueIndex), colourBlue);
        const __m256i blueOne = _mm256_or_si256(
            _mm256_and_si256(blueIndex, _mm256_set1_epi32(0xFFFF)), _mm256_set1_epi32(0x10000));
        return _mm256_add_epi32(_mm256_madd_epi16(redGreen, redGreen),
                                _mm256_madd_epi16(blueIndex, blueOne));
    }

    // Nearest with two quads at a time; the second of the last pair is the first again when
    // the quads are odd in number.
    __attribute__((target("avx2"))) static uint8_t NearestWide(const Quad* first, const Quad* end,
                                                               uint32_t red16, uint32_t green16,
                                                               uint32_t blue16) {
        const __m256i colourRedGreen = _mm256_set1_epi32(int((green16 << 16) | red16));
        const __m256i colourBlue = _mm256_set1_epi32(int(blue16));
        __m256i best =
            WideKeys(first[0], first + 1 < end ? first[1] : first[0], colourRedGreen, colourBlue);
        for (const Quad* pair = first + 2; pair < end; pair += 2) {
            const __m256i bound = _mm256_broadcastsi128_si256(
                _mm_load_si128(reinterpret_cast<const __m128i*>(pair->bound)));
            if (_mm256_movemask_epi8(_mm256_cmpgt_epi32(bound, best)) != 0) {
                break;
            }
            best = _mm256_min_epi32(best, WideKeys(pair[0], pair + 1 < end ? pair[1] : pair[0],
                                                   colourRedGreen, colourBlue));
        }
        __m128i lanes =
            _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
        lanes = _mm_min_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)));
        lanes = _mm_min_epi32(lanes, _mm_shuffle_epi32(lanes, _MM_SHUFFLE(2, 3, 0, 1)));
        return uint8_t(_mm_cvtsi128_si32(lanes));
    }
#endif

    // The colour's cell's quads, the list made first if it is not yet.
    std::pair<const Quad*, const Quad*> List(uint8_t red, uint8_t green, uint8_t blue) const {
        const uint32_t cell = (uint32_t(red >> 4) << 8) | (uint32_t(green >> 4) << 4) | (blue >> 4);
        uint64_t list = m_cells[cell].load(std::memory_order_acquire);
        if (list == 0) {
            list = MakeCell(cell);
        }
        const Quad* const first = m_quads.get() + (list >> 32);
        return {first, first + (uint32_t(list) - 1)};
    }

    struct ChannelDistances;
    static constexpr int kCells = 16 * 16 * 16;

    // Makes the cell's list and keeps it unless another thread kept one meanwhile: every entry
    // whose nearest distance to the cell is at most the smallest farthest distance of any entry (no
    // other entry can be nearest to, or tie with the nearest for, a colour in the cell), ordered by
    // that distance and then by index. Returns the cell's list (see m_cells).
    uint64_t MakeCell(uint32_t cell) const;

    const uint8_t* m_table = nullptr;
    int m_count = 0;
    std::unique_ptr<std::array<ChannelDistances, 3>> m_distances; // red, green, blue
    mutable std::mutex m_making;
    // The lists of the cells made so far, one after the other, with room for every cell's:
    // m_room quads.
    std::unique_ptr<Quad[]> m_quads;
    size_t m_room = 0;
    mutable size_t m_nQuads = 0;
    // For each cell made, where its list starts in m_quads (high 32 bits) and its length in
    // quads plus 1 (low 32 bits); 0 for a cell not made yet.
    mutable std::array<std::atomic<uint64_t>, kCells> m_cells{};
};
