#include "platform/imagekit/IconDecoder.h"

#include "platform/ByteOrder.h"
#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/DibDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/PngDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::imagekit {

QImage DecodeIcon(const QByteArray& data, ImageBudget& budget, int preferredSize) {
    ByteReader r(data, "icon");
    const uint16_t reserved = r.U16();
    const uint16_t type = r.U16();
    const uint16_t count = r.U16();
    if (reserved != 0 || (type != 1 && type != 2)) {
        r.Damaged("it is no icon or cursor file");
    }
    if (count == 0) {
        r.Damaged("it holds no image");
    }
    struct Entry {
        int size;
        int depth;
        uint32_t offset;
    };
    Entry best{};
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = r.Take(16);
        // A width or height byte of 0 stands for 256.
        const int w = e[0] == 0 ? 256 : e[0];
        const int h = e[1] == 0 ? 256 : e[1];
        const Entry entry{std::max(w, h), type == 1 ? int(U16(e + 6)) : 0, U32(e + 12)};
        const int distance = std::abs(entry.size - preferredSize);
        const int bestDistance = std::abs(best.size - preferredSize);
        if (!found || distance < bestDistance ||
            (distance == bestDistance && entry.depth > best.depth)) {
            best = entry;
            found = true;
        }
    }
    // The stated byte count is often wrong (too small) in files that the system reads;
    // each image runs from its offset and bounds itself within the rest of the file.
    if (best.offset >= r.Size()) {
        r.Damaged("an image lies outside the file");
    }
    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    if (data.mid(best.offset, 8) == pngSignature) {
        return DecodePng(data.mid(best.offset), budget).convertToFormat(QImage::Format_ARGB32);
    }
    return DecodeIconDib(data, best.offset, r.Size() - best.offset, budget);
}

QImage DecodeAnimatedCursor(const QByteArray& data, ImageBudget& budget, int preferredSize) {
    ByteReader r(data, "animated cursor");
    if (r.Left() < 12) {
        r.Damaged("it is no animated cursor file");
    }
    const uint8_t* riff = r.Take(4);
    r.Skip(4); // the RIFF size: the chunks are bounded by the data itself
    const uint8_t* form = r.Take(4);
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(form, "ACON", 4) != 0) {
        r.Damaged("it is no animated cursor file");
    }
    // Walks the chunks, entering LIST "fram", up to the first "icon" chunk.
    while (r.Left() >= 8) {
        const uint8_t* id = r.Take(4);
        const uint32_t size = r.U32();
        if (std::memcmp(id, "LIST", 4) == 0) {
            r.Skip(4); // the list type; its chunks follow
            continue;
        }
        if (size > r.Left()) {
            r.Damaged("a chunk lies outside the file");
        }
        if (std::memcmp(id, "icon", 4) == 0) {
            return DecodeIcon(data.mid(static_cast<qsizetype>(r.Pos()), size), budget,
                              preferredSize);
        }
        r.Skip(std::min<size_t>(r.Left(), size + (size & 1)));
    }
    r.Damaged("it holds no frame");
}

} // namespace platform::imagekit
