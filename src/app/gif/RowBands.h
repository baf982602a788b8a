#pragma once
// Splitting the rows of a picture into bands that threads work on side by side.

#include <cstddef>
#include <functional>
#include <vector>

struct RowBand {
    int first = 0;
    int end = 0; // one past the last row
};

// At least one band (rows 0 to rows - 1); more for large pictures, at most four, at most as
// many as the processors the program's thread pool may use, and one a processor that the pool
// leaves free (the caller's besides), none smaller than about 128 000 pixels.
std::vector<RowBand> SplitRows(int rows, int width);
// Runs work(i) for every band, on the program's worker pool and on the caller's thread, and
// waits for all; then rethrows the first failure of any band.
void RunBands(const std::vector<RowBand>& bands, const std::function<void(size_t)>& work);
