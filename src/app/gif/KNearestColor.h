#pragma once
// The nearest entry of a colour table to a colour, by squared distance in RGB, ties going
// to the lowest index: FindNearestColor scans the whole table; KNearestColor gives the same
// answers faster by scanning only the entries that can be nearest to anything in the colour's
// cell (a 16 x 16 x 16 block of colours), nearest to the cell first, and stopping at the first
// entry that cannot come closer than the best found.

#include <algorithm>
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
        const uint32_t cell = (uint32_t(red >> 4) << 8) | (uint32_t(green >> 4) << 4) | (blue >> 4);
        uint64_t list = m_cells[cell].load(std::memory_order_acquire);
        if (list == 0) {
            list = MakeCell(cell);
        }
        const Candidate* const first = m_candidates.get() + (list >> 32);
        const Candidate* const end = first + (uint32_t(list) - 1);
        if (first == end) {
            return 0; // no entries
        }
        // The first kSideBySide entries (a shorter list is padded with copies of its first) are
        // compared at once. Each distance is compared with its index below it, so that ties go
        // to the lowest index.
        const uint32_t r = red, g = green, b = blue;
        uint32_t best = std::min(std::min(Key(first[0], r, g, b), Key(first[1], r, g, b)),
                                 std::min(Key(first[2], r, g, b), Key(first[3], r, g, b)));
        // The list is ordered by the distance to the cell: once that is beyond the best
        // distance, no later entry can be nearer or tie.
        for (const Candidate* candidate = first + kSideBySide;
             candidate < end && candidate->bound <= best; ++candidate) {
            best = std::min(best, Key(*candidate, r, g, b));
        }
        return uint8_t(best);
    }

private:
    // An entry that can be nearest to a colour of a cell, with its squared distance to the
    // nearest colour of the cell times 256.
    struct Candidate {
        uint32_t bound;
        uint8_t red, green, blue, index;
    };
    static constexpr int kSideBySide = 4;

    // The squared distance from the colour to the candidate times 256 plus its index.
    static uint32_t Key(const Candidate& candidate, uint32_t red, uint32_t green, uint32_t blue) {
        const int dr = int(red) - candidate.red, dg = int(green) - candidate.green,
                  db = int(blue) - candidate.blue;
        return (uint32_t(dr * dr + dg * dg + db * db) << 8) | candidate.index;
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
    // The lists of the cells made so far, one after the other (each at least kSideBySide long),
    // with room for every cell's: m_room candidates.
    std::unique_ptr<Candidate[]> m_candidates;
    size_t m_room = 0;
    mutable size_t m_nCandidates = 0;
    // For each cell made, where its list starts in m_candidates (high 32 bits) and its length
    // plus 1 (low 32 bits); 0 for a cell not made yet.
    mutable std::array<std::atomic<uint64_t>, kCells> m_cells{};
};
