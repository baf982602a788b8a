#include "app/gif/KPaletteGen.h"

#include "app/gif/KImage.h"
#include "app/gif/RowBands.h"

#include <memory>
#include <vector>

void KPaletteGen::Map24bpp(const uint8_t* row, int width) {
    for (const uint8_t* end = row + 3 * width; row != end; row += 3) {
        m_tree.AddColor(row[2], row[1], row[0]);
    }
}

void KPaletteGen::Map32bpp(const uint8_t* row, int width) {
    for (const uint8_t* end = row + 4 * width; row != end; row += 4) {
        m_tree.AddColor(row[2], row[1], row[0]);
    }
}

int GeneratePalette(const QByteArray& packedDib, uint8_t* out, int maxEntries) {
    KImage image;
    if (!image.Attach(packedDib) || !image.IsWalkable()) {
        return 0;
    }
    // Each band of rows fills a tree of its own; the trees are then added together, which
    // gives the tree that one walk over every row gives.
    const std::vector<RowBand> bands = SplitRows(image.Rows(), image.Width());
    std::vector<std::unique_ptr<KPaletteGen>> generators(bands.size());
    RunBands(bands, [&](size_t i) {
        generators[i] = std::make_unique<KPaletteGen>();
        image.MapRows(*generators[i], bands[i].first, bands[i].end);
    });
    KOctree& tree = generators.front()->Tree();
    for (size_t i = 1; i < generators.size(); ++i) {
        tree.Merge(generators[i]->Tree());
        generators[i].reset();
    }
    return tree.BuildPalette(out, maxEntries, maxEntries);
}
