/*
 * Checks that a packed DIB's bits lie inside its buffer, then hands its rows to a mapper, choosing
 * the mapper's method by pixel format. Attach has to succeed first, since the walk reads through
 * the pointers and sizes it leaves without checking them again.
 */
#include "app/gif/KImage.h"

#include "app/gif/KPixelMapper.h"

#include <algorithm>

bool KImage::Attach(const QByteArray& packedDib) {
    const auto* data = reinterpret_cast<const uint8_t*>(packedDib.constData());
    if (!AttachDIB(data, size_t(packedDib.size()))) {
        return false;
    }
    // Every row of every plane must lie inside the buffer.
    const int64_t bitsBytes = int64_t(m_nRowBytes) * m_nPlanes * m_nHeight;
    // With 300-byte rows, one plane, 50 rows and bits starting at offset 40, the buffer needs at
    // least 15040 bytes.
    return (m_pPixels - data) + bitsBytes <= packedDib.size();
}

bool KImage::IsWalkable() const {
    switch (m_nFormat) {
    case FMT_1BPP:
    case FMT_2BPP:
    case FMT_4BPP:
    case FMT_8BPP:
    case FMT_16_555:
    case FMT_16_565:
    case FMT_24_888:
    case FMT_32_888:
        return m_nPlanes == 1;
    default:
        return false;
    }
}

bool KImage::MapRows(KPixelMapper& mapper, int first, int end) const {
    if (!IsWalkable()) {
        return false;
    }
    // Core tables have 3-byte entries, others 4-byte ones.
    if (m_pCoreColors) {
        mapper.SetSourceTable(m_pCoreColors, 3, m_nColorCount);
    } else {
        mapper.SetSourceTable(m_pColors, 4, m_nColorCount);
    }
    // Rows -2 to 99 of a 50-row image become 0 to 49; an empty range still returns true.
    first = std::max(first, 0);
    end = std::min(end, m_nHeight);
    for (int y = first; y < end; ++y) {
        const uint8_t* row = m_pPixels + ptrdiff_t(y) * m_nRowBytes;
        if (!mapper.StartLine(y)) {
            return true;
        }
        switch (m_nFormat) {
        case FMT_1BPP:
            mapper.Map1bpp(row, m_nWidth);
            break;
        case FMT_2BPP:
            mapper.Map2bpp(row, m_nWidth);
            break;
        case FMT_4BPP:
            mapper.Map4bpp(row, m_nWidth);
            break;
        case FMT_8BPP:
            mapper.Map8bpp(row, m_nWidth);
            break;
        case FMT_16_555:
            mapper.Map555(row, m_nWidth);
            break;
        case FMT_16_565:
            mapper.Map565(row, m_nWidth);
            break;
        case FMT_24_888:
            mapper.Map24bpp(row, m_nWidth);
            break;
        // Only FMT_32_888 gets here, so a format added to IsWalkable needs its own case.
        default:
            mapper.Map32bpp(row, m_nWidth);
            break;
        }
    }
    return true;
}
