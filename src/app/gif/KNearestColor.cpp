#include "app/gif/KNearestColor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace {

constexpr int kCellsPerChannel = 16;
constexpr int kCellWidth = 256 / kCellsPerChannel;
constexpr int kCells = kCellsPerChannel * kCellsPerChannel * kCellsPerChannel;

// The squared distances along one channel from each entry's value to the nearest and the
// farthest value of each cell's range [low, low + 15].
struct ChannelDistances {
    std::array<std::array<uint32_t, 256>, kCellsPerChannel> nearest;
    std::array<std::array<uint32_t, 256>, kCellsPerChannel> farthest;

    ChannelDistances(const uint8_t* table, int count, int byte) {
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

} // namespace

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

KNearestColor::KNearestColor(const uint8_t* table, int count) : m_cellStart(kCells + 1, 0) {
    count = std::clamp(count, 0, 256);
    if (count == 0) {
        return; // every cell's list is empty: Find answers 0
    }
    const auto red = std::make_unique<ChannelDistances>(table, count, 2);
    const auto green = std::make_unique<ChannelDistances>(table, count, 1);
    const auto blue = std::make_unique<ChannelDistances>(table, count, 0);
    std::array<uint32_t, 256> nearest;
    m_candidates.reserve(size_t(kCells) * 16);
    for (uint32_t cell = 0; cell < kCells; ++cell) {
        const auto& nr = red->nearest[cell >> 8];
        const auto& ng = green->nearest[(cell >> 4) & 15];
        const auto& nb = blue->nearest[cell & 15];
        const auto& fr = red->farthest[cell >> 8];
        const auto& fg = green->farthest[(cell >> 4) & 15];
        const auto& fb = blue->farthest[cell & 15];
        uint32_t smallestFarthest = UINT32_MAX;
        for (int i = 0; i < count; ++i) {
            nearest[size_t(i)] = nr[size_t(i)] + ng[size_t(i)] + nb[size_t(i)];
            smallestFarthest =
                std::min(smallestFarthest, fr[size_t(i)] + fg[size_t(i)] + fb[size_t(i)]);
        }
        const size_t first = m_candidates.size();
        for (int i = 0; i < count; ++i) {
            if (nearest[size_t(i)] <= smallestFarthest) {
                const uint8_t* entry = table + 4 * i;
                m_candidates.push_back(
                    {nearest[size_t(i)], entry[2], entry[1], entry[0], uint8_t(i)});
            }
        }
        std::sort(m_candidates.begin() + ptrdiff_t(first), m_candidates.end(),
                  [](const Candidate& a, const Candidate& b) {
                      return a.bound != b.bound ? a.bound < b.bound : a.index < b.index;
                  });
        m_cellStart[cell + 1] = uint32_t(m_candidates.size());
    }
}
