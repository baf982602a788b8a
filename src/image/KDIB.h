#pragma once
// A descriptor of a device-independent bitmap that lives elsewhere in memory: its
// geometry (size, depth, bytes per row, where the top row starts and the step from row
// to row) and its pixel format as one code, so that pixel-processing code walks the
// rows of any DIB alike. It never owns the memory it describes. Beside it: the size
// and colour-table length of packed DIBs, building one from a picture, and writing one
// as a .bmp file.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

class QImage;
class QIODevice;

class KDIB {
public:
    enum Format {
        FMT_1BPP = 0,
        FMT_2BPP = 1,
        FMT_4BPP = 2,
        FMT_4BPP_RLE = 3,
        FMT_8BPP = 4,
        FMT_8BPP_RLE = 5,
        FMT_16_555 = 6,
        FMT_16_565 = 7,
        FMT_24_888 = 8,
        FMT_32_888 = 9,
        FMT_16_MASKS = 11,
        FMT_32_MASKS = 12,
    };

    KDIB() = default;
    virtual ~KDIB() = default;
    KDIB(const KDIB&) = delete;
    KDIB& operator=(const KDIB&) = delete;

    // Describes the DIB whose header (BITMAPCOREHEADER, or a 40 or 108-byte info header)
    // starts at info, with size bytes readable from there; bits, when given, replace the
    // computed start of the pixels. False for a header that cannot be read, an unknown
    // header size or bit count, or a table or bits that run past size when no bits are
    // given.
    bool AttachDIB(const uint8_t* info, size_t size, const uint8_t* bits = nullptr);

    int m_nFormat = FMT_1BPP;
    const uint8_t* m_pInfo = nullptr;
    const uint8_t* m_pPixels = nullptr;
    const uint8_t* m_pCoreColors = nullptr; // RGBTRIPLE entries of a core header
    const uint8_t* m_pColors = nullptr;     // RGBQUAD entries of an info header
    int m_nColorCount = 0;
    int m_nImportantColors = 0;
    const uint8_t* m_pMasks = nullptr; // red, green, blue masks (32-bit each)
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nPlanes = 1;
    int m_nBitsPerPlane = 1;
    int m_nBitsPerPixel = 1;
    int m_nPixelBytes = 0;
    int m_nRowBytes = 0;
    const uint8_t* m_pFirstRow = nullptr;
    int m_nRowStep = 0;
};

// biSizeImage, or |biHeight| x the padded row size x biPlanes when it is 0.
uint32_t GetDibImageSize(const QByteArray& infoHeader);
// For more than 8 bits: biClrUsed, plus 3 with BI_BITFIELDS; else biClrUsed or 2^bits.
uint32_t GetDibColorEntries(const QByteArray& infoHeader);
// The picture as a packed DIB at the bit count and compression (BI_RGB, BI_RLE4 or
// BI_RLE8); empty for a null picture.
QByteArray BitmapToPackedDib(const QImage& bitmap, int bitCount, uint32_t compression);
// Writes a BMP file header (bfSize the whole file, bfOffBits the bits), the header with its
// colour table, then the bits (from bits, or after the header when bits is empty).
// False for a null device or a short write.
bool SavePackedDibToFile(QIODevice* file, const QByteArray& info, const QByteArray& bits = {});
// Smooth (halftone) stretching is always available here.
inline bool IsHalftoneSupported() {
    return true;
}
