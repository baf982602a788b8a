#pragma once
// Colour reduction to 8 bits: an octree palette of at most 236 colours, then every pixel
// takes the index of the nearest palette colour (no dithering).

#include "app/gif/KNearestColor.h"
#include "app/gif/KPaletteGen.h"
#include "app/gif/KPixelMapper.h"
#include "platform/Color.h"
#include "platform/PackedDib.h"

#include <QByteArray>
#include <vector>

class QImage;

// What reductions made one after another share, so that each does not ask for fresh memory:
// the palette's octree and the nearest-colour finder, with their room. One reduction at a
// time uses a workspace.
struct KReductionWorkspace {
    KOctree tree;
    KNearestColor finder;
};

class KColorReduction : public KPixelMapper {
public:
    // The most colours the palette holds.
    static constexpr int kMaxColors = 236;
    // Header and 256-entry colour table of the result.
    static constexpr int kHeaderBytes = platform::PackedDib::kInfoHeaderSize + 256 * 4;
    // The entry that holds the transparent colour exactly, when one is given.
    static constexpr int kTransparentIndex = 255;

    // A reduction that works in the workspace when one is given.
    explicit KColorReduction(KReductionWorkspace* workspace = nullptr) : m_pWorkspace(workspace) {}

    // The 8-bit packed DIB of the source (BITMAPINFO followed by the bits): width and
    // height (its sign kept, so the rows keep their order) of the source, a 256-entry
    // colour table whose first entries are the palette (the rest 0), rows of width bytes
    // padded to 4. Empty for a source whose header cannot be read, whose bits do
    // not fit, or whose format is not walked (run-length encoded, other bit fields).
    // With a transparent colour, its pixels take entry kTransparentIndex, which holds that
    // colour exactly; the palette is made from the other pixels and no other pixel takes
    // that entry, however near its colour is.
    QByteArray Convert(const QByteArray& source,
                       platform::COLORREF transparent = platform::kColorNone);

    // Writes the nearest index of each pixel at the current target position.
    void MapRGB(uint8_t red, uint8_t green, uint8_t blue) override {
        *m_pCurrent++ =
            IndexOf((uint32_t(red) << 16) | (uint32_t(green) << 8) | blue, red, green, blue);
    }
    void Map24bpp(const uint8_t* row, int width) override;
    void Map32bpp(const uint8_t* row, int width) override;
    // Target row y receives source row y.
    bool StartLine(int line) override;

private:
    // A mapper writing the indices that the finder gives into rows of stride bytes; pixels
    // of the transparent colour (0xRRGGBB) take kTransparentIndex. With cached, Map32bpp keeps
    // the answers for the colours seen last: worth it where colours come back, as in a drawing
    // or a picture of few colours, not in a photograph, where most colours come once.
    KColorReduction(uint8_t* bits, int stride, const KNearestColor& finder, uint32_t transparent,
                    bool cached);

    // The finder's member function that a mapping uses.
    using FindFunction = uint8_t (KNearestColor::*)(uint8_t, uint8_t, uint8_t) const;

    template <FindFunction find = &KNearestColor::Find>
    uint8_t IndexOf(uint32_t rgb, uint8_t red, uint8_t green, uint8_t blue) const {
        return rgb == m_transparent ? uint8_t(kTransparentIndex)
                                    : (m_pFinder->*find)(red, green, blue);
    }
    // Map32bpp with the finder's find.
    template <FindFunction find> void MapRow(const uint8_t* row, int width);
#ifdef KNEARESTCOLOR_HAS_AVX2
    // Map32bpp with KNearestColor::FindWide, compiled for AVX2.
    void Map32bppWide(const uint8_t* row, int width);
#endif

    // The answers for the colours seen last, by a hash of the colour.
    struct CacheEntry {
        uint32_t rgb = 0xFFFFFFFFu; // no colour
        uint8_t index = 0;
    };
    static constexpr uint32_t kCacheSize = 1 << 14;

    KReductionWorkspace* m_pWorkspace = nullptr;
    uint8_t* m_pBits = nullptr;
    int m_nStride = 0;
    uint8_t* m_pCurrent = nullptr;
    const KNearestColor* m_pFinder = nullptr;
    uint32_t m_transparent = KPaletteGen::kNoColor;
    std::vector<CacheEntry> m_cache; // empty when not cached
#ifdef KNEARESTCOLOR_HAS_AVX2
    bool m_wide = KNearestColor::HasWide();
#endif
};

// ReduceTo8BitOctree: KColorReduction(workspace).Convert(source, transparent).
QByteArray ReduceTo8BitOctree(const QByteArray& packedDib,
                              platform::COLORREF transparent = platform::kColorNone,
                              KReductionWorkspace* workspace = nullptr);

// Replaces the picture by its 8-bit octree reduction (a 256-entry table holding at most 236
// used colours, and the transparent colour at kTransparentIndex when one is given). False,
// with the picture unchanged, when it cannot be reduced.
bool ReduceDibTo256Colors(platform::PackedDib& picture,
                          platform::COLORREF transparent = platform::kColorNone,
                          KReductionWorkspace* workspace = nullptr);
// The rendered picture (32 bits a pixel) as a packed DIB reduced by ReduceDibTo256Colors;
// the unreduced picture when it cannot be reduced.
platform::PackedDib ReducePictureTo256Colors(const QImage& picture,
                                             platform::COLORREF transparent = platform::kColorNone,
                                             KReductionWorkspace* workspace = nullptr);
