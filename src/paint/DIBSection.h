#pragma once
// The paint editor's image store: one uncompressed device-independent bitmap of 1, 4, 8,
// 16 (5-5-5), 24 or 32 bits per pixel, its header, its colour table (up to 8 bits) and
// a logical palette, with the pixel memory addressed directly (rows bottom-up, each
// padded to 4 bytes). It is created, copied, loaded from BMP files, drawn onto painters
// and into other stores, painted on by the paint tools' primitives, exchanged with the
// clipboard, and changed by the image effects.
//
// The pixels are held in a BMP file image, which copies of the store (the undo records,
// the snapshot of a preview) and the picture handed back to the page share: a copy costs
// nothing until one of them is written to, which then copies the pixels once. The store
// notes which tiles of its pixels are written, so that a preview puts back only what it
// changed.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/ImageLimits.h"

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QMimeData;
class QPainter;
namespace platform {
struct LogFont;
}

// The fields of a BITMAPINFOHEADER.
struct DibInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// How Draw copies: as it is, upside down, or mirrored left to right.
enum DibFlip : int { kFlipNone = 0, kFlipUpsideDown = 1, kFlipMirror = 2 };

// Text layout flags of DrawText (the system's DT_ values).
enum DibTextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOPREFIX = 0x800,
};

// PALETTERGB white and black: the nearest colour of the image's colours.
inline constexpr platform::COLORREF kPaletteWhite = 0x02FFFFFF;
inline constexpr platform::COLORREF kPaletteBlack = 0x02000000;
// The text colour that stands for the system's window-text colour.
inline constexpr platform::COLORREF kSystemTextColor = 0xFF000000;
// What GetPixel answers outside the image.
inline constexpr platform::COLORREF kInvalidColor = 0xFFFFFFFF;

class clsDIBSection {
public:
    clsDIBSection() = default;
    clsDIBSection(const clsDIBSection&) = delete;
    clsDIBSection& operator=(const clsDIBSection&) = delete;

    // 2, 16 and 256 colours for 1, 4 and 8 bits; 0 for the deeper formats.
    static int ColorsForBitCount(int bitCount);

    // Building. Each replaces the store's contents; a refusal leaves the store empty and
    // GetLastError() says why.
    // The header (40 bytes, planes 1, BI_RGB, positive sizes within the image kit's
    // limits), up to ColorsForBitCount entries of colour table, and at least height x
    // row size bytes of pixels, of which that many are copied.
    bool Create(const DibInfoHeader& header, const std::vector<QRgb>& colorTable,
                const uint8_t* bits, size_t bitsSize);
    // A .bmp file: the file header, a 40-byte info header, the colour table, the pixels at their
    // offset (the smaller of the stated and the available size is read).
    bool LoadBmpFile(const QString& path);
    // A BMP file image in memory (a clipboard DIB), with the same checks, taking also the
    // longer info headers and bit fields that other programs write: plain masks as they
    // are, others as the picture they show.
    bool LoadBmpFileImage(const QByteArray& file);
    // The other's image; its pixels are shared until either store is written to.
    bool CopyFrom(const clsDIBSection& other);
    // The store as a packed DIB: its 40-byte info header, its colour table (one RGBQUAD
    // per colour) and its rows; empty for an empty store.
    QByteArray ToPackedDib() const;
    // The store as a BMP file image: the file header, then the packed DIB; it shares the
    // store's pixels. Empty for an empty store.
    QByteArray ToBmpFile() const;
    // The picture at its own depth: 1 bit (mono), 8 bits (indexed), 16 (RGB555), 24
    // (RGB888/BGR888), otherwise 32.
    bool CreateFromBitmap(const QImage& bitmap);
    // A new white image; its colours are the palette given or the default palette of the
    // colour count (planes x bit count).
    bool CreateBlank(int width, int height, int planes, int bitCount,
                     const std::vector<QRgb>* palette = nullptr);
    void Clear();
    // The limits every size the store takes passes, before anything is allocated: the
    // program's picture limits unless others are given (fuzzing reads within smaller ones).
    void SetReadLimits(const platform::imagekit::ImageLimits& limits) { m_limits = limits; }
    // The data of a file or clipboard payload refused by the last build or paste.
    const QString& GetLastError() const { return m_error; }

    bool IsEmpty() const { return m_file.isEmpty(); }
    int GetWidth() const { return m_header.biWidth; }
    int GetHeight() const { return m_header.biHeight; }
    int GetBitCount() const { return m_header.biBitCount; }
    int GetPlanes() const { return m_header.biPlanes; }
    platform::Size GetSize() const { return {GetWidth(), GetHeight()}; }
    int GetColorCount() const { return m_colorCount; }
    std::vector<QRgb> GetColorTable() const;
    int GetRowSize() const { return m_rowSize; }
    // Row r of the pixel memory, row 0 being the bottom line of the picture. The writable
    // one counts the whole image as changed.
    uint8_t* GetRowBits(int r);
    const uint8_t* GetRowBits(int r) const { return Bits() + size_t(r) * size_t(m_rowSize); }

    // The changes since ForgetChanges, put back by RestoreChangesFrom: a preview drawn on
    // the image is taken back by restoring, from a copy made when its tracking began, the
    // tiles it wrote (the whole image after a change of its size, depth or every pixel).
    void ForgetChanges();
    bool RestoreChangesFrom(const clsDIBSection& original);

    // Palettes. The colour table entries from the first, up to the colour count; false
    // when the store has no table or count is 0 or above 256.
    bool SetColorTable(int count, const QRgb* entries);
    // The logical palette (1 to 256 entries) and, as far as it reaches, the colour table.
    bool SetPalette(const std::vector<QRgb>& palette);
    // The logical palette becomes the 256-entry default palette.
    bool RebuildPalette();
    // The logical palette; empty when there is none.
    const std::vector<QRgb>& GetLogPalette() const { return m_palette; }

    // Pixels, (0, 0) being the top-left corner.
    QRgb PixelRGB(int x, int y) const;
    // Writes the colour, or the nearest colour of the table for 1 to 8 bits.
    void SetPixelRGB(int x, int y, QRgb color);
    platform::COLORREF GetPixel(int x, int y) const;
    // The whole picture, or the part of it inside the region, as RGB32; with a step, every
    // step-th pixel of every step-th row from the region's corner.
    QImage ToImage() const;
    QImage ToImage(const platform::Rect& region, int step = 1) const;

    // Drawing onto a painter. The source point defaults to (0, 0) and the size to the
    // whole image; the size is cut to what lies inside the image. Only the part the
    // painter's device (within its clip) shows is taken from the store; a picture drawn
    // smaller by two times or more is taken every so many pixels.
    bool Draw(QPainter& dc, int x, int y, const platform::Point* source = nullptr,
              const platform::Size* size = nullptr, int flip = kFlipNone) const;
    // The whole image stretched into the rectangle; smooth when halftone is set.
    bool StretchDraw(QPainter& dc, int x, int y, int width, int height, bool& halftone) const;
    // Draw, leaving the key-coloured pixels out (kColorNone: Draw).
    bool DrawTransparent(QPainter& dc, int x, int y, platform::COLORREF key,
                         const platform::Point* source = nullptr,
                         const platform::Size* size = nullptr) const;
    bool StretchDrawTransparent(QPainter& dc, int x, int y, int width, int height,
                                platform::COLORREF key, bool halftone) const;
    // The same into another store, clipped to clip (the whole target when null); colours
    // become the target's nearest colours, indices are copied between equal tables.
    bool Draw(clsDIBSection& target, int x, int y, const platform::Point* source = nullptr,
              const platform::Size* size = nullptr, int flip = kFlipNone,
              const platform::Rect* clip = nullptr) const;
    bool StretchDraw(clsDIBSection& target, int x, int y, int width, int height,
                     bool halftone) const;
    bool DrawTransparent(clsDIBSection& target, int x, int y, platform::COLORREF key,
                         const platform::Point* source = nullptr,
                         const platform::Size* size = nullptr) const;

    // Drawing into the image, image coordinates; true when something was drawn.
    bool SetPoint(int x, int y, int width, platform::COLORREF color);
    bool DrawLine(int x1, int y1, int x2, int y2, int width, platform::COLORREF color);
    void DrawArrow(int x1, int y1, int x2, int y2, int width, platform::COLORREF color,
                   int arrowType, int arrowPosition, int arrowLength, int arrowWidth, int penWidth);
    bool FloodFill(int x, int y, platform::COLORREF color);
    bool FillRect(const platform::Rect& rect, platform::COLORREF color);
    bool FillAll(platform::COLORREF color);
    bool DrawRectangle(int x1, int y1, int x2, int y2, int width, platform::COLORREF color,
                       bool filled, bool rounded);
    bool DrawEllipse(int x1, int y1, int x2, int y2, int width, platform::COLORREF color,
                     bool filled);
    bool DrawText(const QString& text, const platform::Rect& rect, unsigned format,
                  platform::COLORREF color, const platform::LogFont* font = nullptr);

    // Clipboard. The rectangle's pixels (the whole image when null) as a picture.
    bool CopyToClipboard(const platform::Rect* rect = nullptr) const;
    // Reads the picture the data offers into the store: its picture form first, then its
    // DIB (image/bmp, any info header, bit fields); a form that cannot be read gives way
    // to the next. A damaged or oversized picture is refused before anything is made for
    // it: false, the store empty and GetLastError saying why (nothing when no picture is
    // offered).
    bool ReadMimeData(const QMimeData& data);
    // The clipboard's picture, read as ReadMimeData reads it, drawn at the rectangle's
    // corner and clipped to it (the whole image when null). A refused one changes nothing
    // (GetLastError).
    bool PasteFromClipboard(const platform::Rect* rect, bool usePalette);
    bool PasteFromMimeData(const QMimeData& data, const platform::Rect* rect, bool usePalette);
    bool PasteDib(const QByteArray& bmpFile, const platform::Rect* rect, bool usePalette);
    // A picture already read, drawn so; with usePalette a picture with a colour table
    // gives this store its colours.
    bool PastePicture(const clsDIBSection& picture, const platform::Rect* rect, bool usePalette);
    // Pastes the picture over a key-coloured background and draws the result with the key
    // left out, so the picture's key-coloured pixels and what it does not cover stay
    // unchanged.
    bool PasteTransparent(const clsDIBSection& picture, const platform::Rect* rect,
                          platform::COLORREF key, bool usePalette);
    static bool ClipboardHasBitmap();
    // The size of the clipboard's picture as ReadMimeData would read it: its picture
    // form's, else its DIB's when the DIB's header is sound; (0, 0) when there is none.
    static platform::Size GetClipboardBitmapSize();
    static bool MimeDataHasBitmap(const QMimeData& data);
    static platform::Size MimeDataBitmapSize(const QMimeData& data);

    // Image effects (see DIBSectionEffects.cpp); the caller saves undo states and repaints.
    bool AdjustBrightnessContrast(int brightness, int contrast);
    bool MakeNegative();
    bool MakeGrayScale();
    bool Colorize(int hue, int saturation);
    bool Smooth(int level);
    bool Convolve3x3(const std::array<int, 9>& kernel, int divisor, int strength);
    bool Rotate(double degrees, platform::COLORREF background);
    bool Flip(int mode);
    bool Resample(int width, int height, int planes, int bitCount, const platform::Point* source,
                  bool stretch, bool halftone, bool black);
    // The colour-space conversions of Colorize, every scale 0..255.
    static void RGBToHLS(int r, int g, int b, int& h, int& l, int& s);
    static QRgb HLSToRGB(int l, int s, int h);
    static float HLSValue(float low, float high, float hue);

private:
    // Builds from the DIB the layout found in data, whose pixels may take at most
    // bitsLength bytes (any number when negative). With whole, data is a BMP file image,
    // shared when it is one as the store makes it.
    bool CreateFromLayout(const QByteArray& data, const platform::PackedDib::Layout& dib,
                          qint64 bitsLength, bool whole = false);
    // Takes the BMP file image as the store's own when it holds the header's picture in the
    // store's form exactly (see Headers); false (the store cleared) otherwise.
    bool Adopt(const QByteArray& file, const DibInfoHeader& header,
               const std::vector<QRgb>& colorTable);
    bool Refuse(const QString& why);
    int NearestColorIndex(QRgb color) const;
    // The colour a COLORREF paints with: its red, green and blue, or the table's nearest.
    QRgb PaintColor(platform::COLORREF color) const;
    // The disc inside the rectangle, in the colour, its edge smoothed as lines' edges are: a
    // line from a point to itself (the disc of its round caps), an ellipse its pen fills.
    bool PaintDisc(const QRectF& outer, QRgb color);
    // Paints the part of the image inside bounds through a painter on RGB32 copies of it,
    // then writes back the pixels whose colour changed. Given the region the painting can
    // change (reach), only the tiles near it are painted, and those wholly inside covered
    // (part of reach, where the painting puts its one opaque colour) take that colour.
    bool PaintRegion(platform::Rect bounds, const std::function<void(QPainter&)>& paint,
                     const QPainterPath& reach = {}, const QPainterPath& covered = {},
                     QRgb color = 0);
    // The painting on an RGB32 copy of the rectangle (inside the image), written back.
    void PaintRect(const platform::Rect& r, const std::function<void(QPainter&)>& paint);
    // Gives the colour to every pixel of the rectangle (inside the image) that differs.
    void CoverRect(const platform::Rect& r, QRgb color);
    void WriteChangedPixels(const QImage& before, const QImage& after, platform::Point at);
    // Applies a colour function to every pixel (16 to 32 bits) or table entry (1 to 8).
    void MapColors(const std::function<QRgb(QRgb)>& map);
    // The copy of src (source rectangle, already cut) to (x, y) of the target.
    void Blit(clsDIBSection& target, const platform::Rect& src, platform::Point at, int flip,
              platform::COLORREF key, const platform::Rect& clip) const;
    // The source rectangle of the part of src that the painter shows when src is drawn at
    // `at` (flipped so); empty when none is shown.
    platform::Rect VisibleSource(const QPainter& dc, const platform::Rect& src, platform::Point at,
                                 int flip) const;
    // The part of the picture that the painter shows of it stretched into the target: the
    // source rectangle it comes from, with every step-th pixel taken (smoothed, the mean of
    // four samples half a step apart).
    QImage VisibleStretched(const QPainter& dc, const QRect& target, bool halftone,
                            platform::Rect& shownSource, int& step) const;
    // The picture stretched into the rectangle, the key colour (unless none) left out.
    void DrawStretched(QPainter& dc, int x, int y, int width, int height, bool halftone,
                       platform::COLORREF key) const;
    // Writes the picture's colours over the image, keeping bit count and colour table.
    void ReplacePixels(const QImage& picture);
    // A new white store for Flip and Resample, with the palette its bit count takes.
    bool CreateTarget(clsDIBSection& target, int width, int height, int planes, int bitCount) const;

    // The header's size, depth and colours as the store keeps them, without pixels.
    void SetLayout(const DibInfoHeader& header, const std::vector<QRgb>& colorTable);
    // SetLayout, and a BMP file image of its headers with rows not yet written, which the
    // caller writes; false (the store cleared) without the memory.
    bool Allocate(const DibInfoHeader& header, const std::vector<QRgb>& colorTable);
    // The file header, info header and colour table the store's BMP file image starts with.
    QByteArray Headers() const;
    const uint8_t* Bits() const {
        return reinterpret_cast<const uint8_t*>(m_file.constData()) + m_bitsAt;
    }
    // The pixels for writing: copied first when they are shared.
    uint8_t* WritableBits();

    friend class DibPixels;

    // Which tiles of kTile x kTile pixels were written since the tracking began; every one
    // when `all` is set.
    struct Changes {
        static constexpr int kTile = 64;
        std::vector<uint8_t> tiles;
        int across = 0;
        bool all = true;
        void Mark(int x, int y) {
            if (!all) {
                tiles[size_t(y / kTile) * size_t(across) + size_t(x / kTile)] = 1;
            }
        }
        void MarkAll() {
            all = true;
            tiles.clear();
        }
    };

    DibInfoHeader m_header;
    std::array<QRgb, 256> m_colorTable{};
    int m_colorCount = 0;
    int m_rowSize = 0;
    // The BMP file image (see Headers) and where its rows start in it.
    QByteArray m_file;
    int m_bitsAt = 0;
    Changes m_changes;
    std::vector<QRgb> m_palette;
    QString m_error;
    platform::imagekit::ImageLimits m_limits;
};

// The rotation kinds of the Rotation dialog: 0 left (90 degrees), 1 right (270), 2 invert
// (flip top to bottom), 3 mirror (left to right), 4 upside down (180), any other by the
// degrees; rotations fill with the background colour.
bool RotateByKind(clsDIBSection& image, int kind, int degrees, platform::COLORREF background);
