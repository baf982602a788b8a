#include "app/gif/KNearestColor.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kCells = 16 * 16 * 16;
constexpr int kCellWidth = 16;

// The distances along one channel from v to the nearest and the farthest value of
// [low, low + 15].
void ChannelDistances(int v, int low, int& nearest, int& farthest) {
    const int high = low + kCellWidth - 1;
    nearest = v < low ? low - v : (v > high ? v - high : 0);
    farthest = std::max(std::abs(v - low), std::abs(v - high));
}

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

KNearestColor::KNearestColor(const uint8_t* table, int count)
    : m_table(table), m_count(std::clamp(count, 0, 256)), m_cellStart(kCells, -1),
      m_cellSize(kCells, 0) {}

void KNearestColor::BuildCell(uint32_t cell) {
    const int lowRed = int(cell >> 8) * kCellWidth;
    const int lowGreen = int((cell >> 4) & 15) * kCellWidth;
    const int lowBlue = int(cell & 15) * kCellWidth;
    int nearest[256];
    int smallestFarthest = INT_MAX;
    for (int i = 0; i < m_count; ++i) {
        const uint8_t* entry = m_table + 4 * i;
        int nr, fr, ng, fg, nb, fb;
        ChannelDistances(entry[2], lowRed, nr, fr);
        ChannelDistances(entry[1], lowGreen, ng, fg);
        ChannelDistances(entry[0], lowBlue, nb, fb);
        nearest[i] = nr * nr + ng * ng + nb * nb;
        smallestFarthest = std::min(smallestFarthest, fr * fr + fg * fg + fb * fb);
    }
    m_cellStart[cell] = int32_t(m_candidates.size());
    for (int i = 0; i < m_count; ++i) {
        if (nearest[i] <= smallestFarthest) {
            m_candidates.push_back(uint8_t(i));
        }
    }
    m_cellSize[cell] = uint16_t(m_candidates.size() - size_t(m_cellStart[cell]));
}
