/*
 * Turns GIF descriptions into file bytes through giflib and back, all in memory, and composes the
 * frames a viewer would show. giflib reaches the bytes through callbacks and its UserData: a
 * growing QByteArray when writing, an Input with its read position when reading. Pixel indices go
 * in and come out in rows from the top, also for interlaced images. Composing uses the description
 * alone, so it serves one made by hand as well as one read back.
 */
#include "support/Giflib.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>

namespace testsupport {

namespace {

struct Input {
    const QByteArray* bytes;
    qsizetype pos = 0;
};

// Near the end it hands out only what is left: of 10 bytes, at position 8 and asked for 5, it
// copies 2 and returns 2. giflib takes a count below the one asked for as a failed read, so
// truncated data is refused.
int ReadBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* in = static_cast<Input*>(gif->UserData);
    const int n = static_cast<int>(std::min<qsizetype>(count, in->bytes->size() - in->pos));
    std::memcpy(out, in->bytes->constData() + in->pos, static_cast<size_t>(n));
    in->pos += n;
    return n;
}

int WriteBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), count);
    return count;
}

// A colour map of the palette's size rounded up to a power of two; nullptr for none.
ColorMapObject* MakeMap(const std::vector<QRgb>& palette) {
    if (palette.empty()) {
        return nullptr;
    }
    int size = 2;
    while (size < static_cast<int>(palette.size())) {
        size *= 2;
    }
    // The entries past the palette stay black: 5 colours give a map of 8 with 3 black ones, and 1
    // colour a map of 2. GifMakeMapObject returns null for a count that is no power of two.
    std::vector<GifColorType> colors(static_cast<size_t>(size), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) {
        colors[i] = GifColorType{static_cast<GifByteType>(qRed(palette[i])),
                                 static_cast<GifByteType>(qGreen(palette[i])),
                                 static_cast<GifByteType>(qBlue(palette[i]))};
    }
    return GifMakeMapObject(size, colors.data());
}

// The padding of MakeMap comes back too: a palette written with 5 colours is read with 8. No map
// gives an empty palette, the description's sign for none.
std::vector<QRgb> ToPalette(const ColorMapObject* map) {
    std::vector<QRgb> palette;
    if (map != nullptr) {
        for (int i = 0; i < map->ColorCount; ++i) {
            palette.push_back(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
        }
    }
    return palette;
}

} // namespace

QByteArray WriteWithGiflib(const GiflibFile& file) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteBytes, &error);
    if (gif == nullptr) {
        return {};
    }
    // Must come before the screen descriptor, since giflib writes the version stamp together with
    // it.
    EGifSetGifVersion(gif, file.gif89);
    ColorMapObject* global = MakeMap(file.globalPalette);
    bool ok = EGifPutScreenDesc(gif, file.width, file.height, 8, 0, global) == GIF_OK;
    GifFreeMapObject(global);
    if (ok && file.loopCount >= 0) {
        // The leading 1 marks the loop sub-block; the count follows in 16 bits, low byte first:
        // 300 becomes 44, 1. A count of 0 is still written, only a negative one leaves the block
        // out.
        const GifByteType loop[3] = {1, static_cast<GifByteType>(file.loopCount & 0xFF),
                                     static_cast<GifByteType>(file.loopCount >> 8)};
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
             EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    for (const GiflibImage& image : file.images) {
        if (!ok) {
            break;
        }
        if (image.hasControl) {
            GraphicsControlBlock gcb{image.disposal, false, image.delay,
                                     image.transparentIndex < 0 ? NO_TRANSPARENT_COLOR
                                                                : image.transparentIndex};
            GifByteType block[4];
            EGifGCBToExtension(&gcb, block);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
        }
        // giflib drops its copy of the previous local table unfreed when an image has none.
        GifFreeMapObject(gif->Image.ColorMap);
        // Cleared because giflib frees a map it still finds here before storing the next local
        // one, which would free this one twice.
        gif->Image.ColorMap = nullptr;
        ColorMapObject* local = MakeMap(image.localPalette);
        ok = ok && EGifPutImageDesc(gif, image.left, image.top, image.width, image.height,
                                    image.interlaced, local) == GIF_OK;
        GifFreeMapObject(local);
        // giflib takes the rows in file order: the interlace passes when interlaced.
        std::vector<int> rows;
        // For a height of 10 the passes give rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        // Without interlacing the single pass runs from row 0 in steps of 1.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (image.interlaced ? 4 : 1); ++pass) {
            for (int row = image.interlaced ? start[pass] : 0; row < image.height;
                 row += image.interlaced ? step[pass] : 1) {
                rows.push_back(row);
            }
        }
        for (int row : rows) {
            // A copy of the row, as EGifPutLine wants a writable pointer and the description is
            // const. The image must hold width x height indices.
            std::vector<GifPixelType> line(
                image.indices.begin() + static_cast<ptrdiff_t>(row) * image.width,
                image.indices.begin() + static_cast<ptrdiff_t>(row + 1) * image.width);
            ok = ok && EGifPutLine(gif, line.data(), image.width) == GIF_OK;
        }
    }
    // Nor does closing free the last image's copy.
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
    EGifCloseFile(gif, &error);
    // A failure at any step gives an empty array, not the part written so far.
    return ok ? out : QByteArray();
}

std::optional<GiflibFile> ReadWithGiflib(const QByteArray& bytes) {
    Input input{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, ReadBytes, &error);
    if (gif == nullptr) {
        return std::nullopt;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    GiflibFile file;
    file.gif89 = bytes.mid(3, 3) == "89a";
    file.width = gif->SWidth;
    file.height = gif->SHeight;
    file.globalPalette = ToPalette(gif->SColorMap);
    // The looping block: the sub-block after "NETSCAPE2.0", kept with the image after it.
    auto findLoop = [&file](const ExtensionBlock* blocks, int count) {
        // giflib keeps each sub-block as an entry of its own, so the name and its data are looked
        // for as neighbours. A later match replaces an earlier one.
        for (int e = 0; e + 1 < count; ++e) {
            const ExtensionBlock& next = blocks[e + 1];
            if (blocks[e].Function == APPLICATION_EXT_FUNC_CODE && blocks[e].ByteCount == 11 &&
                std::memcmp(blocks[e].Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
                next.Bytes[0] == 1) {
                file.loopCount = next.Bytes[1] | (next.Bytes[2] << 8);
            }
        }
    };
    // These are the extensions after the last image. They are searched first, so a looping block
    // kept with an image takes precedence.
    findLoop(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int i = 0; i < gif->ImageCount; ++i) {
        findLoop(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        GiflibImage image;
        image.left = saved.ImageDesc.Left;
        image.top = saved.ImageDesc.Top;
        image.width = saved.ImageDesc.Width;
        image.height = saved.ImageDesc.Height;
        image.interlaced = saved.ImageDesc.Interlace;
        image.localPalette = ToPalette(saved.ImageDesc.ColorMap);
        // DGifSlurp has already put interlaced rows in order from the top.
        image.indices.assign(saved.RasterBits,
                             saved.RasterBits + static_cast<size_t>(image.width) * image.height);
        GraphicsControlBlock gcb;
        // Fails when the image has no graphic control extension; the description then keeps its
        // defaults, with hasControl false.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            image.hasControl = true;
            image.disposal = gcb.DisposalMode;
            image.delay = gcb.DelayTime;
            image.transparentIndex = gcb.TransparentColor;
        }
        file.images.push_back(std::move(image));
    }
    // Frees the saved images and colour maps, so everything must have been copied out before.
    DGifCloseFile(gif, &error);
    return file;
}

std::vector<QImage> ComposedFrames(const GiflibFile& file) {
    std::vector<QImage> frames;
    QImage canvas(file.width, file.height, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    for (const GiflibImage& image : file.images) {
        const std::vector<QRgb>& palette =
            image.localPalette.empty() ? file.globalPalette : image.localPalette;
        const QImage before = canvas;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int index = image.indices[size_t(y * image.width + x)];
                // The transparent index is tested before the palette is read, so it may lie beyond
                // the palette; an index that is drawn may not. With -1 no index matches, and every
                // pixel on the screen is drawn.
                if (index != image.transparentIndex &&
                    canvas.rect().contains(image.left + x, image.top + y)) {
                    canvas.setPixel(image.left + x, image.top + y, palette[size_t(index)]);
                }
            }
        }
        // Taken before the disposal, which shows only from the next frame on: an image of disposal
        // 2 is in its own frame and gone from the following one.
        frames.push_back(canvas);
        if (image.disposal == 2) {
            // The whole rectangle is cleared, including pixels the image left undrawn through its
            // transparent index.
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    if (canvas.rect().contains(image.left + x, image.top + y)) {
                        canvas.setPixel(image.left + x, image.top + y, qRgba(0, 0, 0, 0));
                    }
                }
            }
        } else if (image.disposal == 3) {
            canvas = before;
        }
    }
    return frames;
}

// hasControl is set even for disposal 0, delay 0 and no transparent index, so the extension is
// always written.
GiflibImage SolidImage(int left, int top, int width, int height, uint8_t index, int disposal,
                       int delay, int transparentIndex) {
    GiflibImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.indices.assign(size_t(width * height), index);
    image.hasControl = true;
    image.disposal = disposal;
    image.delay = delay;
    image.transparentIndex = transparentIndex;
    return image;
}

} // namespace testsupport
