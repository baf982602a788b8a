#include "app/gif/KNearestColor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>

namespace {

constexpr int kCellsPerChannel = 16;
constexpr int kCellWidth = 256 / kCellsPerChannel;

} // namespace

// The squared distances along one channel from each entry's value to the nearest and the
// farthest value of each cell's range [low, low + 15].
struct KNearestColor::ChannelDistances {
    std::array<std::array<uint32_t, 256>, kCellsPerChannel> nearest;
    std::array<std::array<uint32_t, 256>, kCellsPerChannel> farthest;

    // Entries past the count are given distances beyond any entry's, so that a scan four
    // entries at a time neither keeps them nor takes their farthest distance.
    void Measure(const uint8_t* table, int count, int byte) {
        constexpr uint32_t kBeyond = 1u << 28; // three of them still fit a signed lane
        for (int k = 0; k < kCellsPerChannel; ++k) {
            const int low = k * kCellWidth, high = low + kCellWidth - 1;
            for (int i = 0; i < count; ++i) {
                const int v = table[4 * i + byte];
                const int n = v < low ? low - v : (v > high ? v - high : 0);
                const int f = std::max(v - low, high - v);
                nearest[size_t(k)][size_t(i)] = uint32_t(n * n);
                farthest[size_t(k)][size_t(i)] = uint32_t(f * f);
            }
            std::fill(nearest[size_t(k)].begin() + count, nearest[size_t(k)].end(), kBeyond);
            std::fill(farthest[size_t(k)].begin() + count, farthest[size_t(k)].end(), kBeyond);
        }
    }
};

uint8_t FindNearestColor(const uint8_t* table, int count, int red, int green, int blue) {
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    int best = INT_MAX;
    uint8_t result = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = table + 4 * i;
        int d = (red - entry[2]) * (red - entry[2]);
        if (d > best) {
            continue;
        }
        d += (green - entry[1]) * (green - entry[1]);
        if (d > best) {
            continue;
        }
        d += (blue - entry[0]) * (blue - entry[0]);
        if (d >= best) {
            continue;
        }
        best = d;
        result = uint8_t(i);
    }
    return result;
}

KNearestColor::KNearestColor() : m_distances(new std::array<ChannelDistances, 3>) {}

KNearestColor::KNearestColor(const uint8_t* table, int count) : KNearestColor() {
    SetTable(table, count);
}

void KNearestColor::SetTable(const uint8_t* table, int count) {
    m_table = table;
    m_count = std::clamp(count, 0, 256);
    for (int channel = 0; channel < 3; ++channel) {
        // Red is byte 2 of an entry, blue byte 0.
        (*m_distances)[size_t(channel)].Measure(table, m_count, 2 - channel);
    }
    const size_t room = size_t(kCells) * size_t(std::max((m_count + 3) / 4, 1));
    if (m_room < room) {
        // Left uninitialised: only the part that lists are written to is touched.
        m_quads.reset(new Quad[room]);
        m_room = room;
    }
    m_nQuads = 0;
    for (std::atomic<uint64_t>& cell : m_cells) {
        cell.store(0, std::memory_order_relaxed);
    }
}

KNearestColor::~KNearestColor() = default;

uint64_t KNearestColor::MakeCell(uint32_t cell) const {
    // The list is made without the lock, so that threads mapping side by side do not wait
    // for each other's lists; the lock is held only to put the list in place.
    // Plain references: the lambdas below use them, and clang 14 cannot capture a structured
    // binding.
    const ChannelDistances &red = (*m_distances)[0], &green = (*m_distances)[1],
                           &blue = (*m_distances)[2];
    const size_t r = cell >> 8, g = (cell >> 4) & 15, b = cell & 15;
    struct Candidate {
        uint32_t bound;
        uint8_t index;
    };
    std::array<Candidate, 256> candidates;
    Candidate* const first = candidates.data();
    Candidate* last = first;
#ifdef __SSE2__
    // Four entries at a time, up to the count rounded up.
    const size_t count = (size_t(m_count) + 3) & ~size_t(3);
    const auto sum = [&](auto ChannelDistances::*distances, size_t i) {
        const auto lanes = [i](const std::array<uint32_t, 256>& row) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.data() + i));
        };
        return _mm_add_epi32(
            _mm_add_epi32(lanes((red.*distances)[r]), lanes((green.*distances)[g])),
            lanes((blue.*distances)[b]));
    };
    __m128i smallestFarthest = _mm_set1_epi32(INT32_MAX);
    for (size_t i = 0; i < count; i += 4) {
        smallestFarthest = Minimum(smallestFarthest, sum(&ChannelDistances::farthest, i));
    }
    smallestFarthest = SmallestInEveryLane(smallestFarthest);
    for (size_t i = 0; i < count; i += 4) {
        const __m128i nearest = sum(&ChannelDistances::nearest, i);
        // One bit for each entry kept (the lowest of its lane's four in the byte mask); few are.
        unsigned kept =
            ~unsigned(_mm_movemask_epi8(_mm_cmpgt_epi32(nearest, smallestFarthest))) & 0x1111u;
        if (kept != 0) {
            alignas(16) std::array<uint32_t, 4> bounds;
            _mm_store_si128(reinterpret_cast<__m128i*>(bounds.data()), nearest);
            for (; kept != 0; kept &= kept - 1) {
                const size_t lane = size_t(std::countr_zero(kept)) / 4;
                *last++ = {bounds[lane], uint8_t(i + lane)};
            }
        }
    }
#else
    std::array<uint32_t, 256> nearest;
    uint32_t smallestFarthest = UINT32_MAX;
    for (size_t i = 0; i < size_t(m_count); ++i) {
        nearest[i] = red.nearest[r][i] + green.nearest[g][i] + blue.nearest[b][i];
        smallestFarthest = std::min(smallestFarthest, red.farthest[r][i] + green.farthest[g][i] +
                                                          blue.farthest[b][i]);
    }
    // Each entry is written and kept by moving on past it, without a branch: few of them are.
    for (int i = 0; i < m_count; ++i) {
        *last = {nearest[size_t(i)], uint8_t(i)};
        last += nearest[size_t(i)] <= smallestFarthest;
    }
#endif
    std::sort(first, last, [](const Candidate& a, const Candidate& b) {
        return a.bound != b.bound ? a.bound < b.bound : a.index < b.index;
    });
    const size_t length = size_t(last - first);
    const size_t quads = (length + 3) / 4;
    std::array<Quad, 64> made;
    for (size_t q = 0; q < quads; ++q) {
        Quad& quad = made[q];
        for (size_t lane = 0; lane < 4; ++lane) {
            // Past the end of the list, copies of its first entry.
            const Candidate& candidate = 4 * q + lane < length ? first[4 * q + lane] : first[0];
            const uint8_t* entry = m_table + 4 * size_t(candidate.index);
            quad.redGreen[2 * lane] = int16_t(entry[2] << 4);
            quad.redGreen[2 * lane + 1] = int16_t(entry[1] << 4);
            quad.blueIndex[2 * lane] = int16_t(entry[0] << 4);
            quad.blueIndex[2 * lane + 1] = int16_t(candidate.index);
            quad.bound[lane] = int32_t(first[4 * q].bound << 8);
        }
    }
    const std::lock_guard<std::mutex> lock(m_making);
    if (const uint64_t kept = m_cells[cell].load(std::memory_order_acquire)) {
        return kept; // another thread made it meanwhile
    }
    std::copy(made.begin(), made.begin() + ptrdiff_t(quads), m_quads.get() + m_nQuads);
    const uint64_t list = (uint64_t(m_nQuads) << 32) | uint64_t(quads + 1);
    m_nQuads += quads;
    m_cells[cell].store(list, std::memory_order_release);
    return list;
}
