#pragma once
// Writing an animated GIF file (GIF89a) in three kinds of step: the header with the
// logical screen and the looping block, one frame per step (graphic control extension,
// image descriptor, a local colour table of 256 entries, LZW data), then the trailer. The
// file is written aside and replaces the file at the path only when the trailer step has
// written everything, so a failed export leaves an older file as it was.

#include "app/gif/GifEncoder.h"
#include "platform/Color.h"

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QSaveFile;

namespace platform {
class PackedDib;
}

using GifPalette = std::array<QRgb, 256>;

// One frame as the writer takes it.
struct GifFrame {
    const uint8_t* pixels = nullptr; // width x height indices, rows from the top
    int width = 0;
    int height = 0;
    int left = 0; // position in the logical screen
    int top = 0;
    int delay = 0;             // hundredths of a second
    int transparentIndex = -1; // -1: no transparent colour
    GifPalette palette{};
};

// The header, the logical screen descriptor (no global colour table) and, unless the
// animation repeats a number of times and that number is 0, the looping block (0 for
// repeatType 0, forever; else repeatTimes).
QByteArray GifHeaderBytes(int width, int height, int repeatType, int repeatTimes);
// A frame: graphic control extension (disposal 2), image descriptor, local colour table,
// code size 8, the LZW code stream and the block terminator.
QByteArray GifEncodeFrame(const GifFrame& frame, clsGifEncoder& encoder);
// The lowest palette index whose colour equals the colour exactly, or -1 (also for none).
int FindTransparentIndex(const GifPalette& palette, platform::COLORREF color);
// The frame of an 8-bit raster (a packed DIB with its colour table) at (left, top) as
// clsGifWriter::WriteGifFrame(raster, ...) appends it; empty for a raster it refuses.
QByteArray GifEncodeRasterFrame(const platform::PackedDib& raster, int delay,
                                platform::COLORREF transparent, int left, int top,
                                clsGifEncoder& encoder);

class clsGifWriter {
public:
    explicit clsGifWriter(QString path);
    ~clsGifWriter();

    // Creates the file and writes the header. When the file cannot be created, the
    // cannot-create-file message names the path and false is returned.
    bool WriteGifHeader(int width, int height, int repeatType, int repeatTimes);
    // Appends a frame; false when no header was written or the write fails.
    bool WriteGifFrame(const GifFrame& frame);
    // Appends a frame from an 8-bit raster (a packed DIB with its colour table) at
    // (left, top). The transparent colour, when not none, makes the palette entry of exactly
    // that colour transparent: the reduction's own entry for it (KColorReduction::
    // kTransparentIndex) when it holds it, else the lowest entry of that colour; without
    // such an entry index 255 is named transparent. False for a raster that is not 8-bit
    // or whose bits are cut short, and as WriteGifFrame.
    bool WriteGifFrame(const platform::PackedDib& raster, int delay, platform::COLORREF transparent,
                       int left, int top);
    // Appends a frame that GifEncodeRasterFrame encoded; false for an empty frame and as
    // WriteGifFrame.
    bool WriteEncodedFrame(const QByteArray& frame);
    // Appends the trailer and puts the file in place; false when anything failed since
    // the header.
    bool WriteGifTrailer();

private:
    bool Append(const QByteArray& bytes);

    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
    clsGifEncoder m_encoder;
};
