#pragma once
// GIF pictures, versions 87a and 89a: the header, the logical screen, the colour tables,
// the graphic control extension and the LZW-compressed images, read one image at a time
// from a file held in memory, all images of the file within one reading budget.

#include "platform/Color.h"
#include "platform/imagekit/ByteReader.h"

#include <QByteArray>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::imagekit {

class ImageBudget;

// The graphic control state: each graphic control extension rewrites it, and it keeps its
// values for the images after it until the next one.
struct GifState {
    bool transparent = false;
    int transparentIndex = 0;
    int delay = 0; // hundredths of a second
    bool userInput = false;
    int disposal = 0;
};

// One decoded image.
struct GifImage {
    // Indexed8 with the 256 colours of the table the image was decoded with (black past
    // the table's end), as wide as the image. The first image of a file is whole; a later
    // one holds its rows down to the last one its code stream reached. Pixels it holds that
    // were not decoded take the transparent index (the logical screen's background index
    // without one).
    QImage picture;
    int left = 0; // position in the logical screen
    int top = 0;
    QSize size; // as the image's descriptor declares it
    bool interlaced = false;
    GifState state; // as it stood when the image was read
    // The colour of the transparent index in the table the image was decoded with, or
    // kColorNone when the state has no transparent index.
    COLORREF transparentColor = kColorNone;
    // The pixels decoded, in the order of the code stream (GifRowOrder); fewer than the
    // image has when its code stream ended or was corrupt before the last pixel.
    qint64 decoded = 0;
    bool complete = true;
};

// The rows of an image in the order its code stream delivers them: top to bottom, or the
// four interlace passes (every 8th row from 0, every 8th from 4, every 4th from 2, every
// 2nd from 1).
std::vector<int> GifRowOrder(int height, bool interlaced);

struct ImageLimits;

// The size of the picture a viewer shows of a file whose logical screen and first image are
// these: the screen grown to hold the first image, or an empty size when the limits take no
// picture of that size.
QSize GifShownSize(QSize screen, const GifImage& first, const ImageLimits& limits);

class GifDecoder {
public:
    // Reads the header, the logical screen descriptor and the global colour table.
    // ImageKitError when the data is not a GIF 87a or 89a file or ends within them. Every
    // image read is charged to the budget, which must outlive the decoder: a file of a few
    // kilobytes can declare thousands of images of the largest size, and reading stops once
    // the budget is spent.
    GifDecoder(QByteArray data, ImageBudget& budget);

    bool IsVersion89a() const { return m_version89a; }
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    // The colour of the logical screen's background index in the global table.
    COLORREF BackgroundColor() const;
    // The budget the file is read within, for the work done with its images.
    ImageBudget& Budget() { return m_budget; }

    // Reads the blocks up to the next image that has pixels and decodes it, keeping the
    // pixels decoded before a code stream that ends early or is corrupt; nothing when the
    // file ends first (the trailer is not needed). Memory is taken, and work charged, as
    // the pixels are decoded: an image that declares many pixels and holds few costs the
    // few. ImageKitError when the image's descriptor or colour table is cut short, its LZW
    // code size is not 1 to 8, it is the file's first image and has no pixels, or it is
    // larger than the budget's limits or its pixels would pass the budget's work.
    std::optional<GifImage> ReadNextImage();
    // For the first image of the file: ReadNextImage with the whole picture, charged
    // whole, or ImageKitError when there is none.
    GifImage ReadFirstImage();

private:
    using ColorTable = std::array<QRgb, 256>;

    std::optional<GifImage> ReadImage(bool whole);
    void ReadColorTable(ColorTable& table, int count);
    void DoExtension(uint8_t label);
    // Skips the data sub-blocks up to the terminator (or the end of the file); where they
    // start.
    size_t SkipDataBlocks();
    // Decodes the code stream of the data sub-blocks from `blocks` to the file position
    // into at most count indices: into `whole` (count bytes) when it is given, else into
    // m_decodedBytes, which grows as the indices come; the number of indices decoded.
    size_t DecodeLzw(int minCodeSize, size_t blocks, uint8_t* whole, size_t count);
    // Puts the indices decoded into m_decodedBytes in the image's picture: the whole
    // picture, or the rows the code stream reached; none when it reached none.
    void PlaceDecodedRows(GifImage& image, bool whole, int fill);
    // Makes m_decodedBytes hold at least `bytes` bytes, first charging the budget for
    // those it adds below `pixels` (the bytes past the image's pixels are the copy's room).
    void GrowDecoded(size_t bytes, size_t pixels);

    QByteArray m_data;
    ByteReader m_in;
    bool m_version89a = false;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_backgroundIndex = 0;
    bool m_imageRead = false; // an image with pixels was read
    ColorTable m_globalTable; // all black when the file has none
    GifState m_state;
    ImageBudget& m_budget;

    // The indices of the image being decoded when they are not decoded into its picture:
    // allocated without being filled, and handed to the picture when they are its rows.
    struct FreeBytes {
        void operator()(uint8_t* bytes) const;
    };
    std::unique_ptr<uint8_t, FreeBytes> m_decodedBytes;
    size_t m_decodedSize = 0;
    // The LZW string table: where in the output each code's string stands, and its length.
    // A code stands for the string written before the code was defined followed by the
    // index written right after it, so its string is copied from there.
    std::array<uint32_t, 4096> m_start{};
    std::array<uint16_t, 4096> m_length{};
};

// The first image of a GIF file, read within the budget; ImageKitError when it cannot be
// decoded or the file holds none.
QImage DecodeGif(const QByteArray& data, ImageBudget& budget);

} // namespace platform::imagekit
