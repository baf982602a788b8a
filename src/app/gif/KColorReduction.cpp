#include "app/gif/KColorReduction.h"

#include "app/gif/KImage.h"
#include "app/gif/KPaletteGen.h"
#include "app/gif/RowBands.h"
#include "platform/PackedDib.h"

#include <algorithm>
#include <climits>

KColorReduction::KColorReduction(uint8_t* bits, int stride, const KNearestColor& finder,
                                 uint32_t transparent, bool cached)
    : m_pBits(bits), m_nStride(stride), m_pCurrent(bits), m_pFinder(&finder),
      m_transparent(transparent), m_cache(cached ? kCacheSize : 0) {}

bool KColorReduction::StartLine(int line) {
    m_pCurrent = m_pBits + ptrdiff_t(line) * m_nStride;
    return true;
}

void KColorReduction::Map24bpp(const uint8_t* row, int width) {
    uint8_t* out = m_pCurrent;
    for (const uint8_t* end = row + 3 * width; row != end; row += 3) {
        *out++ = IndexOf(PixelColor<3>(row), row[2], row[1], row[0]);
    }
    m_pCurrent = out;
}

template <KColorReduction::FindFunction find>
void KColorReduction::MapRow(const uint8_t* row, int width) {
    uint8_t* out = m_pCurrent;
    const bool cached = !m_cache.empty();
    uint32_t last = KPaletteGen::kNoColor;
    uint8_t index = 0;
    for (const uint8_t* end = row + 4 * width; row != end; row += 4) {
        const uint32_t rgb = PixelColor<4>(row);
        // A run of one colour is looked up once; colours seen before, from the cache.
        if (rgb != last) {
            last = rgb;
            if (cached) {
                CacheEntry& entry = m_cache[(rgb ^ (rgb >> 11)) & (kCacheSize - 1)];
                if (entry.rgb != rgb) {
                    entry.rgb = rgb;
                    entry.index = IndexOf<find>(rgb, row[2], row[1], row[0]);
                }
                index = entry.index;
            } else {
                index = IndexOf<find>(rgb, row[2], row[1], row[0]);
            }
        }
        *out++ = index;
    }
    m_pCurrent = out;
}

void KColorReduction::Map32bpp(const uint8_t* row, int width) {
#ifdef KNEARESTCOLOR_HAS_AVX2
    if (m_wide) {
        Map32bppWide(row, width);
        return;
    }
#endif
    MapRow<&KNearestColor::Find>(row, width);
}

#ifdef KNEARESTCOLOR_HAS_AVX2
// Flattened, so that FindWide is inlined into the loop, compiled for AVX2 as it is.
__attribute__((target("avx2"), flatten)) void KColorReduction::Map32bppWide(const uint8_t* row,
                                                                            int width) {
    MapRow<&KNearestColor::FindWide>(row, width);
}
#endif

QByteArray KColorReduction::Convert(const QByteArray& source, platform::COLORREF transparent) {
    KImage image;
    if (!image.Attach(source) || !image.IsWalkable()) {
        return {};
    }
    const int width = image.Width();
    const int rows = image.Rows();
    const int64_t stride = platform::PackedDib::RowBytes(width, 8);
    if (stride * rows > INT32_MAX - kHeaderBytes) {
        return {};
    }
    // The header; the table and the rows are filled in place.
    platform::PackedDib::InfoHeader info;
    info.width = width;
    // A top-down source (negative height) gives a top-down result.
    info.height = image.m_nRowStep > 0 ? -rows : rows;
    info.bitCount = 8;
    QByteArray head;
    platform::PackedDib::AppendInfoHeader(head, info);
    QByteArray dib(qsizetype(kHeaderBytes + stride * rows), '\0');
    std::copy(head.cbegin(), head.cend(), dib.begin());
    auto* header = reinterpret_cast<uint8_t*>(dib.data());
    uint8_t* table = header + platform::PackedDib::kInfoHeaderSize;
    uint32_t skipped = KPaletteGen::kNoColor;
    if (!platform::IsColorNone(transparent)) {
        skipped = platform::ToQRgb(transparent) & 0x00FFFFFFu;
        platform::PackedDib::PutTableColor(table + 4 * kTransparentIndex, skipped);
    }
    KReductionWorkspace ownWorkspace;
    KReductionWorkspace& workspace = m_pWorkspace ? *m_pWorkspace : ownWorkspace;
    const int count = GeneratePalette(source, table, kMaxColors, skipped, &workspace.tree);
    uint8_t* bits = header + kHeaderBytes;
    // Bands of rows are mapped side by side, sharing one finder.
    KNearestColor& finder = workspace.finder;
    finder.SetTable(table, count);
    // Where the colours made more leaves than a quarter of the pixels, at most three pixels in
    // four have a colour seen before, and the photographs that do so have far fewer: the
    // cache then costs more than it saves.
    const bool cached = workspace.tree.LeavesMade() <= size_t(width) * size_t(rows) / 4;
    const std::vector<RowBand> bands = SplitRows(rows, width);
    RunBands(bands, [&](size_t i) {
        KColorReduction mapper(bits, int(stride), finder, skipped, cached);
        image.MapRows(mapper, bands[i].first, bands[i].end);
    });
    return dib;
}

QByteArray ReduceTo8BitOctree(const QByteArray& packedDib, platform::COLORREF transparent,
                              KReductionWorkspace* workspace) {
    return KColorReduction(workspace).Convert(packedDib, transparent);
}

bool ReduceDibTo256Colors(platform::PackedDib& picture, platform::COLORREF transparent,
                          KReductionWorkspace* workspace) {
    const QByteArray reduced = ReduceTo8BitOctree(picture.Bytes(), transparent, workspace);
    if (reduced.isEmpty()) {
        return false;
    }
    picture = platform::PackedDib::FromPacked(reduced);
    return true;
}

platform::PackedDib ReducePictureTo256Colors(const QImage& picture, platform::COLORREF transparent,
                                             KReductionWorkspace* workspace) {
    platform::PackedDib raster = platform::PackedDib::FromImage(picture, 32);
    ReduceDibTo256Colors(raster, transparent, workspace);
    return raster;
}
