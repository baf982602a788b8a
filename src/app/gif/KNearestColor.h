#pragma once
// The nearest entry of a colour table to a colour, by squared distance in RGB, ties going
// to the lowest index: FindNearestColor scans the whole table; KNearestColor gives the same
// answers faster by scanning only the entries that can be nearest to anything in the colour's
// cell (a 16 x 16 x 16 block of colours), nearest to the cell first, and stopping at the first
// entry that cannot come closer than the best found.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// The index of the nearest of count RGBQUAD entries (blue, green, red, reserved) to the
// colour, each channel first clamped to 0..255; 0 when there are no entries.
uint8_t FindNearestColor(const uint8_t* table, int count, int red, int green, int blue);

class KNearestColor {
public:
    // The table (count RGBQUAD entries, at most 256) must outlive the finder. Threads may
    // share the finder: each cell's list is made once, by the first Find that needs it.
    KNearestColor(const uint8_t* table, int count);
    ~KNearestColor();
    KNearestColor(const KNearestColor&) = delete;
    KNearestColor& operator=(const KNearestColor&) = delete;

    uint8_t Find(uint8_t red, uint8_t green, uint8_t blue) const {
        const uint32_t cell = (uint32_t(red >> 4) << 8) | (uint32_t(green >> 4) << 4) | (blue >> 4);
        const Cell* list = m_cells[cell].load(std::memory_order_acquire);
        if (list == nullptr) {
            list = MakeCell(cell);
        }
        uint8_t result = 0;
        uint32_t best = UINT32_MAX;
        // The list is ordered by the distance to the cell: once that is beyond the best
        // distance, no later entry can be nearer or tie.
        for (const Candidate& candidate : list->candidates) {
            if (candidate.bound > best) {
                break;
            }
            const int dr = red - candidate.red, dg = green - candidate.green,
                      db = blue - candidate.blue;
            const auto d = uint32_t(dr * dr + dg * dg + db * db);
            if (d < best || (d == best && candidate.index < result)) {
                best = d;
                result = candidate.index;
            }
        }
        return result;
    }

private:
    // An entry that can be nearest to a colour of a cell, with its squared distance to the
    // nearest colour of the cell.
    struct Candidate {
        uint32_t bound;
        uint8_t red, green, blue, index;
    };
    struct Cell {
        std::vector<Candidate> candidates;
    };
    struct ChannelDistances;
    static constexpr int kCells = 16 * 16 * 16;

    // Makes the cell's list unless another thread has: every entry whose nearest distance to
    // the cell is at most the smallest farthest distance of any entry (no other entry can be
    // nearest to, or tie with the nearest for, a colour in the cell), ordered by that distance
    // and then by index.
    const Cell* MakeCell(uint32_t cell) const;

    const uint8_t* m_table;
    int m_count;
    std::unique_ptr<const std::array<ChannelDistances, 3>> m_distances; // red, green, blue
    mutable std::mutex m_making;
    mutable std::array<std::atomic<const Cell*>, kCells> m_cells{};
};
