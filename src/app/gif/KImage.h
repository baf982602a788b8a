#pragma once
// A packed DIB seen as rows of pixels that a pixel mapper visits, whatever the format.

#include "image/KDIB.h"

#include <QByteArray>

class KPixelMapper;

class KImage : public KDIB {
public:
    // Describes the packed DIB (BITMAPINFO followed by the bits), which must outlive the
    // image. False when its header cannot be read or its bits do not fit in it.
    bool Attach(const QByteArray& packedDib);

    // Walks every row in memory order (row y starts at bits + y x stride). True when every
    // row was visited or the mapper stopped at a row; false for a format it does not walk
    // (run-length encoded or bit fields other than 5-5-5, 5-6-5 and 8-8-8).
    bool MapPixels(KPixelMapper& mapper) const { return MapRows(mapper, 0, m_nHeight); }
    // The same for the rows first to end - 1.
    bool MapRows(KPixelMapper& mapper, int first, int end) const;
    // Whether MapPixels walks the format.
    bool IsWalkable() const;

    int Width() const { return m_nWidth; }
    // The number of rows (the stored height may be negative for a top-down DIB).
    int Rows() const { return m_nHeight; }
};
