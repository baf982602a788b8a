/*
 * Builds the byte blocks of an animated GIF and writes them to a file that takes its place only
 * when committed. The free functions turn sizes, palettes and pixels into bytes; clsGifWriter
 * sends those bytes through Append to its QSaveFile. WriteGifHeader must come first, since it
 * opens the file, then the frames, then WriteGifTrailer, which commits. A frame can also be
 * encoded elsewhere with another encoder and handed over ready-made to WriteEncodedFrame.
 */
#include "app/gif/GifWriter.h"

#include "app/gif/KColorReduction.h"
#include "common/Messages.h"
#include "platform/PackedDib.h"
#include "platform/SaveFile.h"

#include <QSaveFile>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// GIF stores its 16-bit numbers low byte first: 300 (0x012C) goes out as 2C 01. Bits above the
// sixteenth are dropped.
void PutWord(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

constexpr int kMaxGifSide = 0xFFFF;
constexpr int kUnmatchedTransparentIndex = 0xFF;

} // namespace

QByteArray GifHeaderBytes(int width, int height, int repeatType, int repeatTimes) {
    QByteArray out("GIF89a");
    PutWord(out, width);
    PutWord(out, height);
    out.append('\x70'); // no global table, colour resolution 7, table size field 0
    out.append('\0');   // background index
    out.append('\0');   // aspect
    // A repeatType of 0 writes a loop count of 0, which players take as endless. Another type
    // writes repeatTimes, so 3 gives the bytes 03 00; with repeatTimes 0 the whole block is left
    // out and the file asks for no repeat.
    if (repeatType == 0 || repeatTimes != 0) {
        out.append("\x21\xFF\x0B", 3);
        out.append("NETSCAPE2.0");
        out.append("\x03\x01", 2);
        PutWord(out, repeatType == 0 ? 0 : repeatTimes);
        out.append('\0');
    }
    return out;
}

QByteArray GifEncodeFrame(const GifFrame& frame, clsGifEncoder& encoder) {
    const size_t count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
    QByteArray out;
    // Control block 8 bytes, image descriptor 10, palette 256 * 3 = 768, code size and end byte 2,
    // and half a byte a pixel as a guess for the compressed data. A 100 x 100 frame reserves 5788;
    // the array still grows if that is too little.
    out.reserve(static_cast<qsizetype>(8 + 10 + 768 + 2 + count / 2));
    out.append("\x21\xF9\x04", 3);
    // Disposal 2 (restore to background), no user input, bit 0: transparent index given.
    out.append(frame.transparentIndex >= 0 ? '\x09' : '\x08');
    PutWord(out, frame.delay);
    // An index of -1 becomes 255 here, which readers ignore because the flag bit above is clear.
    out.append(static_cast<char>(frame.transparentIndex & 0xFF));
    out.append('\0');
    out.append('\x2C');
    PutWord(out, frame.left);
    PutWord(out, frame.top);
    PutWord(out, frame.width);
    PutWord(out, frame.height);
    out.append('\x87'); // local table of 256 entries, not interlaced
    for (const QRgb color : frame.palette) {
        out.append(static_cast<char>(qRed(color)));
        out.append(static_cast<char>(qGreen(color)));
        out.append(static_cast<char>(qBlue(color)));
    }
    out.append('\x08'); // LZW minimum code size
    encoder.GifCompress(frame.pixels, count, out);
    out.append('\0');
    return out;
}

int FindTransparentIndex(const GifPalette& palette, platform::COLORREF color) {
    if (platform::IsColorNone(color)) {
        return -1;
    }
    const QRgb wanted = platform::ToQRgb(color);
    for (size_t i = 0; i < palette.size(); ++i) {
        // Alpha is forced to opaque before comparing, so an entry whose alpha byte is 0 can still
        // match. The lowest matching index wins.
        if ((palette[i] | 0xFF000000u) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QByteArray GifEncodeRasterFrame(const platform::PackedDib& raster, int delay,
                                platform::COLORREF transparent, int left, int top,
                                clsGifEncoder& encoder) {
    if (raster.IsNull() || raster.BitCount() != 8 ||
        raster.CompressionType() != platform::PackedDib::BI_RGB) {
        return {};
    }
    const int64_t width = raster.Width();
    const int64_t height = std::abs(int64_t{raster.Height()});
    const std::vector<QRgb> table = raster.ColorTable();
    const platform::PackedDib::Rows rows = raster.PictureRows();
    // The sides must fit the 16-bit fields of the frame, and a table of more than 256 entries
    // would run past the palette it is copied into. The empty array returned makes
    // WriteEncodedFrame report false.
    if (width <= 0 || height <= 0 || width > kMaxGifSide || height > kMaxGifSide ||
        table.size() > 256 || rows.top == nullptr) {
        return {};
    }
    GifFrame frame;
    frame.width = static_cast<int>(width);
    frame.height = static_cast<int>(height);
    frame.left = left;
    frame.top = top;
    frame.delay = delay;
    frame.palette.fill(qRgb(0, 0, 0));
    std::copy(table.begin(), table.end(), frame.palette.begin());
    // The GIF takes the rows top row first, one after the other.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    // DIB rows are padded to 4 bytes, so a row 5 pixels wide takes 8. Moving by rows.step but
    // copying only width bytes leaves the padding out, as the encoder reads width * height pixels
    // without gaps.
    for (int64_t row = 0; row < height; ++row) {
        std::copy_n(rows.top + row * rows.step, width, pixels.begin() + row * width);
    }
    frame.pixels = pixels.data();
    // The reduction keeps the transparent colour's own entry; colours of the picture that
    // came out equal to it elsewhere in the palette stay opaque. Without an entry of that
    // colour the last index, which the at most 236 colours of the reduction leave unused,
    // is named transparent, so the frame still says it has a transparent colour.
    if (!platform::IsColorNone(transparent)) {
        // The reserved entry is tried before the search, which would stop at an equal colour with
        // a lower index and make that one see-through instead.
        const QRgb reserved = frame.palette[KColorReduction::kTransparentIndex];
        const int found = reserved == platform::ToQRgb(transparent)
                              ? KColorReduction::kTransparentIndex
                              : FindTransparentIndex(frame.palette, transparent);
        frame.transparentIndex = found >= 0 ? found : kUnmatchedTransparentIndex;
    }
    return GifEncodeFrame(frame, encoder);
}

clsGifWriter::clsGifWriter(QString path) : m_path(std::move(path)) {}

clsGifWriter::~clsGifWriter() = default;

bool clsGifWriter::WriteGifHeader(int width, int height, int repeatType, int repeatTimes) {
    m_file = std::make_unique<QSaveFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        // With no file held, later writes fail in Append instead of reaching an unopened file.
        m_file.reset();
        ShowCannotCreateFileMessage(m_path);
        return false;
    }
    return Append(GifHeaderBytes(width, height, repeatType, repeatTimes));
}

bool clsGifWriter::WriteGifFrame(const GifFrame& frame) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0 ||
        frame.width > kMaxGifSide || frame.height > kMaxGifSide) {
        return false;
    }
    return Append(GifEncodeFrame(frame, m_encoder));
}

bool clsGifWriter::WriteGifFrame(const platform::PackedDib& raster, int delay,
                                 platform::COLORREF transparent, int left, int top) {
    return WriteEncodedFrame(
        GifEncodeRasterFrame(raster, delay, transparent, left, top, m_encoder));
}

bool clsGifWriter::WriteEncodedFrame(const QByteArray& frame) {
    return !frame.isEmpty() && Append(frame);
}

bool clsGifWriter::WriteGifTrailer() {
    // Append also fails when no file is open, so m_file is not null at the commit below. A file
    // never committed is discarded by QSaveFile, leaving what stood at the path before.
    if (!Append(QByteArray(1, '\x3B'))) {
        return false;
    }
    const bool committed = platform::CommitSaveFile(*m_file);
    m_file.reset();
    return committed;
}

bool clsGifWriter::Append(const QByteArray& bytes) {
    return m_file != nullptr && m_file->write(bytes) == bytes.size();
}
