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
    // the table's end), of the image's own size.
    QImage picture;
    int left = 0; // position in the logical screen
    int top = 0;
    GifState state; // as it stood when the image was read
    // The colour of the transparent index in the table the image was decoded with, or
    // kColorNone when the state has no transparent index.
    COLORREF transparentColor = kColorNone;
    // False when the code stream ended or was corrupt before the last pixel; the pixels
    // after that point take the transparent index (the logical screen's background index
    // without one).
    bool complete = true;
};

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
    // The budget the file is read within, for the work done with its images.
    ImageBudget& Budget() { return m_budget; }

    // Reads the blocks up to the next image that has pixels and decodes it, keeping the
    // pixels decoded before a code stream that ends early or is corrupt; nothing when the
    // file ends first (the trailer is not needed). ImageKitError when the image's
    // descriptor or colour table is cut short, its LZW code size is not 1 to 8, it is the
    // file's first image and has no pixels, or it is larger than the budget's limits or its
    // pixels would pass the budget's work.
    std::optional<GifImage> ReadNextImage();
    // For the first image of the file: ReadNextImage, or ImageKitError when there is none.
    GifImage ReadFirstImage();

private:
    using ColorTable = std::array<QRgb, 256>;

    void ReadColorTable(ColorTable& table, int count);
    void DoExtension(uint8_t label);
    // Skips the data sub-blocks up to the terminator (or the end of the file); where they
    // start.
    size_t SkipDataBlocks();
    // Decodes the code stream of the data sub-blocks from `blocks` to the file position
    // into count indices; the number of indices decoded.
    size_t DecodeLzw(int minCodeSize, size_t blocks, uint8_t* out, size_t count);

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

    std::vector<uint8_t> m_indices;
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
