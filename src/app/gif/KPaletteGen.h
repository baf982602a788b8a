#pragma once
// The palette generator: every pixel of an image goes into a colour octree, which is then
// reduced to the wanted number of colours and read out as a colour table.

#include "app/gif/KOctree.h"
#include "app/gif/KPixelMapper.h"

#include <QByteArray>

class KPaletteGen final : public KPixelMapper {
public:
    // skipped: a colour (0xRRGGBB) whose pixels stay out of the tree, or kNoColor.
    static constexpr uint32_t kNoColor = 0xFFFFFFFFu;
    // With a tree given, the colours go into it (emptied first) rather than into a tree of
    // the generator's own.
    explicit KPaletteGen(uint32_t skipped = kNoColor, KOctree* tree = nullptr)
        : m_tree(tree ? *tree : m_ownTree), m_skipped(skipped) {
        m_tree.Clear();
    }

    void MapRGB(uint8_t red, uint8_t green, uint8_t blue) override {
        if (((uint32_t(red) << 16) | (uint32_t(green) << 8) | blue) != m_skipped) {
            m_tree.AddColor(red, green, blue);
        }
    }
    void Map24bpp(const uint8_t* row, int width) override;
    void Map32bpp(const uint8_t* row, int width) override;

    KOctree& Tree() { return m_tree; }

private:
    // Adds the pixels of a row of the given bytes a pixel (blue, green, red first), each run
    // of one colour at once.
    template <int Bytes> void AddRuns(const uint8_t* row, int width);
    void AddRun(uint32_t rgb, uint32_t run) {
        if (rgb != m_skipped) {
            m_tree.AddColors(rgb, run);
        }
    }

    KOctree m_ownTree;
    KOctree& m_tree;
    uint32_t m_skipped;
};

// Builds the octree palette of the packed DIB (BITMAPINFO followed by the bits) and
// writes it as RGBQUAD entries into out, which has room for maxEntries; at most maxEntries
// colours. Pixels of the skipped colour (0xRRGGBB) are left out. Returns the number of
// entries written (0 for a DIB whose pixels are not walked). The tree, when given, is the
// one used (see KPaletteGen).
int GeneratePalette(const QByteArray& packedDib, uint8_t* out, int maxEntries,
                    uint32_t skipped = KPaletteGen::kNoColor, KOctree* tree = nullptr);
