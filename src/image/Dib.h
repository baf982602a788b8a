#pragma once
// The framework's stored bitmap: one device-independent bitmap held as a whole BMP
// file image (file header, info header, colour table, bits). It is built from pictures,
// packed DIBs, other DIBs and files, draws itself, and is archived as a 32-bit byte
// count followed by the BMP bytes.

#include "platform/Color.h"
#include "platform/Serializable.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <cstdint>

class QFile;
class QPainter;

// Reads picture files of the types clsDib does not read itself into bitmap, writing
// the picture's key colour when it has one.
using DibLoader = void (*)(QFile& file, platform::COLORREF* keyColour, int flag, QImage& bitmap);

class clsDib : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsDib)

public:
    clsDib() = default;
    // The picture of a painter's image device (see CreateFromDC).
    clsDib(QPainter& dc, int bitCount, bool rle);
    ~clsDib() override = default;
    clsDib(const clsDib&) = delete;
    clsDib& operator=(const clsDib&) = delete;

    // Building; each replaces what the object held. A failure leaves it empty.
    // The bit count when it is 1, 4, 8, 16, 24 or 32, else the bitmap's own depth;
    // with rle, 4 and 8-bit images are stored RLE4 and RLE8.
    bool CreateFromBitmap(const QImage& bitmap, int bitCount, bool rle);
    // CreateFromBitmap on the image the painter draws on (false for other devices).
    bool CreateFromDC(QPainter& dc, int bitCount, bool rle);
    // A packed DIB (info header, colour table with the bit-field masks, bits).
    bool CreateFromPackedDib(const QByteArray& packed);
    // A BMP file image the program made, taken as it is (shared, not copied) when it holds
    // at least the two headers and its bits start inside it; false (and empty) otherwise.
    bool CreateFromBmpFileImage(QByteArray data);
    // A copy of the other's bytes (when it has any), loader and flag.
    void CopyFrom(const clsDib* other);
    // The open file: through the loader for types other than .ico, .bmp and .dib,
    // else (or when that gives nothing) as an icon, else as a BMP file image.
    bool ReadFromFile(QFile& file, platform::COLORREF* keyColour, int flag);

    // Drawing: false when empty or the bits cannot be decoded.
    bool Draw(QPainter& dc, int x, int y) const;
    bool StretchDraw(QPainter& dc, int x, int y, int width, int height) const;
    // The picture ready for drawing, with its size written to size; a null image and
    // (0, 0) when empty.
    virtual QImage SelectIntoDC(QSize* size) const;
    virtual bool UsesDefaultKeyColor() const { return false; }

    // Queries.
    bool IsCompressed() const;
    uint32_t GetDataSize() const { return static_cast<uint32_t>(m_data.size()); }
    int GetWidth() const;
    int GetHeight() const;
    QSize GetSize() const { return QSize(GetWidth(), GetHeight()); }
    int GetBitCount() const { return m_nBitCount; }
    // The pixel bits (from bfOffBits); empty when there is no image.
    QByteArray GetBits() const;
    // The whole BMP file image.
    const QByteArray& GetData() const { return m_data; }
    // The 40-byte info header and the first colour entry (44 bytes); empty without image.
    QByteArray GetBitmapInfo() const;
    QByteArray GetInfoHeader() const;
    // The two colours of a 1-bit image; the getter is false for other bit counts, the
    // setter does nothing for them.
    void SetMonoColors(platform::COLORREF c0, platform::COLORREF c1);
    bool GetMonoColors(platform::COLORREF* c0, platform::COLORREF* c1) const;

    // True when ReadFromFile reads the file at the path through the loader first.
    bool LoaderReads(const QString& path) const;
    void SetLoader(DibLoader loader) { m_pfnLoader = loader; }
    DibLoader GetLoader() const { return m_pfnLoader; }
    bool GetAuxFlag() const { return m_bAuxFlag; }
    void SetAuxFlag(bool flag) { m_bAuxFlag = flag; }

    void Serialize(platform::Archive& ar) override;

    // The icon file drawn 32 x 32 over its key colour (black without one), as a 24-bit
    // picture; the key colour is the first of 16 standard colours (from the second on)
    // that no opaque pixel uses, else the least used one. Null when it is no icon.
    static QImage LoadIconAsDibSection(const QString& path, platform::COLORREF* keyColour);

protected:
    void Free();
    // The picture of the stored bits; null when empty or undecodable.
    QImage Decode() const;
    // CreateFromBmpFileImage of a BMP file image no larger than a picture file may be, as
    // reading such a file does; false (and empty) otherwise.
    bool TakeBmpFileImage(QByteArray data);

private:
    uint32_t HeaderField(int offset) const;

    QByteArray m_data;
    int m_nBitCount = 0;
    DibLoader m_pfnLoader = nullptr;
    bool m_bAuxFlag = false;
};
