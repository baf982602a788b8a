#pragma once
// A small archived picture: a packed DIB (info header, colour table, bits) with the
// palette of its colour table, written to and read from an archive as a BMP file image
// straight through the archive's device.

#include "platform/Serializable.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <cstdint>

class QIODevice;

class clsImage : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsImage)

public:
    clsImage() = default;
    ~clsImage() override = default;
    clsImage(const clsImage&) = delete;
    clsImage& operator=(const clsImage&) = delete;

    void Release();
    // Flushes the archive, then writes or reads the BMP file image on its device at the
    // archive's position. A picture that cannot be written or read raises ArchiveError.
    void Serialize(platform::Archive& ar) override;

    // A BMP file header (bfSize 0, bfOffBits = 54 + 4 x colours), the header block as
    // held, then the bits. False when there is no picture or the device takes fewer bytes.
    bool WriteBmp(QIODevice& file) const;
    // Reads a BMP file image written so. False, with the picture released, when it does
    // not start with a BMP file header, its header is not a 40-byte info header, its header block
    // is too short for its colour table, or the data is shorter than its bits.
    bool ReadBmp(QIODevice& file);

    // The colour count: biClrUsed, else 2, 16 or 256 for 1, 4 and 8 bits, 0 for 16, 24
    // and 32 bits; other bit counts leave it unchanged.
    void CountColors(int bitCount);
    // For a 40-byte header: biSizeImage, or biHeight x the padded row size when it is 0.
    void ComputeImageSize();
    // The palette of the colour table; false when there are no colours.
    bool CreatePaletteFromTable();

    const QByteArray& GetHeader() const { return m_header; }
    const QByteArray& GetBits() const { return m_bits; }
    uint32_t GetImageSize() const { return m_nImageSize; }
    uint32_t GetColorCount() const { return m_nColors; }
    const QList<QRgb>& GetPalette() const { return m_palette; }

private:
    uint32_t Field(int offset) const;
    // The header's width, height and bit count describe a picture the image kit can hold.
    bool HasReadableSize() const;

    QByteArray m_header; // info header and colour table
    QByteArray m_bits;
    uint32_t m_nImageSize = 0;
    uint32_t m_nColors = 0;
    QList<QRgb> m_palette;
};
