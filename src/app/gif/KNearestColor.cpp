#include "app/gif/KNearestColor.h"

#include <algorithm>
#include <array>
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

    void Measure(const uint8_t* table, int count, int byte) {
        for (int k = 0; k < kCellsPerChannel; ++k) {
            const int low = k * kCellWidth, high = low + kCellWidth - 1;
            for (int i = 0; i < count; ++i) {
                const int v = table[4 * i + byte];
                const int n = v < low ? low - v : (v > high ? v - high : 0);
                const int f = std::max(v - low, high - v);
                nearest[size_t(k)][size_t(i)] = uint32_t(n * n);
                farthest[size_t(k)][size_t(i)] = uint32_t(f * f);
            }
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
    const size_t room = size_t(kCells) * size_t(std::max(m_count, kSideBySide));
    if (m_room < room) {
        // Left uninitialised: only the part that lists are written to is touched.
        m_candidates.reset(new Candidate[room]);
        m_room = room;
    }
    m_nCandidates = 0;
    for (std::atomic<uint64_t>& cell : m_cells) {
        cell.store(0, std::memory_order_relaxed);
    }
}

KNearestColor::~KNearestColor() = default;

uint64_t KNearestColor::MakeCell(uint32_t cell) const {
    // The list is made without the lock, so that threads mapping side by side do not wait
    // for each other's lists; the lock is held only to put the list in place.
    const auto& [red, green, blue] = *m_distances;
    const size_t r = cell >> 8, g = (cell >> 4) & 15, b = cell & 15;
    std::array<uint32_t, 256> nearest;
    uint32_t smallestFarthest = UINT32_MAX;
    for (size_t i = 0; i < size_t(m_count); ++i) {
        nearest[i] = red.nearest[r][i] + green.nearest[g][i] + blue.nearest[b][i];
        smallestFarthest = std::min(smallestFarthest, red.farthest[r][i] + green.farthest[g][i] +
                                                          blue.farthest[b][i]);
    }
    std::array<Candidate, 256> candidates;
    Candidate* const first = candidates.data();
    Candidate* last = first;
    for (int i = 0; i < m_count; ++i) {
        if (nearest[size_t(i)] <= smallestFarthest) {
            const uint8_t* entry = m_table + 4 * i;
            *last++ = {nearest[size_t(i)] << 8, entry[2], entry[1], entry[0], uint8_t(i)};
        }
    }
    std::sort(first, last, [](const Candidate& a, const Candidate& b) {
        return a.bound != b.bound ? a.bound < b.bound : a.index < b.index;
    });
    const size_t length = size_t(last - first);
    const std::lock_guard<std::mutex> lock(m_making);
    if (const uint64_t made = m_cells[cell].load(std::memory_order_acquire)) {
        return made; // another thread made it meanwhile
    }
    Candidate* const list = m_candidates.get() + m_nCandidates;
    std::copy(first, last, list);
    // A list shorter than kSideBySide is padded with copies of its first entry.
    size_t room = length;
    for (; room != 0 && room < size_t(kSideBySide); ++room) {
        list[room] = list[0];
    }
    const uint64_t made = (uint64_t(m_nCandidates) << 32) | uint64_t(length + 1);
    m_nCandidates += room;
    m_cells[cell].store(made, std::memory_order_release);
    return made;
}
