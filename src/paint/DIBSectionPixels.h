#pragma once
// Reading and writing single pixels of an image store by its bit count, with the
// nearest colour of the table remembered while one picture is written.

#include "paint/DIBSection.h"

#include <QHash>

// The index of the table's entry nearest to the colour (squared distance; the first
// of equals); 0 for an empty table.
int NearestIndex(const QRgb* table, int count, QRgb color);

class DibPixels {
public:
    explicit DibPixels(const clsDIBSection& dib);
    explicit DibPixels(clsDIBSection& dib);

    // The colour at (x, y), (0, 0) being top-left; the point must lie inside.
    QRgb Read(int x, int y) const;
    // The stored value: the index for 1 to 8 bits, else the packed colour.
    uint32_t RawValue(int x, int y) const;
    // The stored value for a colour: the nearest index, or the colour packed.
    uint32_t Encode(QRgb color);
    void Write(int x, int y, uint32_t value);

private:
    const uint8_t* Row(int y) const;
    // The store's row (0 the bottom one) that holds picture row y (0 the top one).
    int StoredRow(int y) const;

    const clsDIBSection& m_dib;
    uint8_t* m_bits = nullptr; // null when read-only
    clsDIBSection::Changes* m_changes = nullptr;
    int m_bitCount;
    QHash<QRgb, uint32_t> m_nearest;
};
