// Animated cursors (RIFF "ACON"): the first icon frame. The shared corpus holds none;
// the seeds wrap a small icon, made from a bitmap the program writes, in the chunks.

#include "FuzzTarget.h"

#include "platform/ByteOrder.h"
#include "platform/PackedDib.h"
#include "platform/imagekit/IconDecoder.h"
#include "platform/imagekit/ImageBudget.h"

#include <QImage>

namespace {

QByteArray Chunk(const char* id, const QByteArray& body) {
    QByteArray chunk(id, 4);
    platform::PutU32(chunk, uint32_t(body.size()));
    chunk += body;
    if (body.size() % 2 != 0) {
        chunk.append('\0');
    }
    return chunk;
}

QList<QByteArray> AnimatedCursors() {
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // An icon image is a DIB of twice the height (colour rows, then the AND mask rows).
    QByteArray dib = platform::PackedDib::FromImage(picture, 24).Bytes();
    dib[8] = 8; // the height, 4, doubled
    dib += QByteArray(4 * 4, '\0');
    QByteArray icon;
    for (uint16_t word : {0, 2, 1}) { // reserved, cursor, one image
        platform::PutU16(icon, word);
    }
    icon += QByteArray("\x04\x04\x00\x00", 4);
    platform::PutU16(icon, 1); // hot spot
    platform::PutU16(icon, 1);
    platform::PutU32(icon, uint32_t(dib.size()));
    platform::PutU32(icon, 22);
    icon += dib;
    const QByteArray header = QByteArray(36, '\0');
    const QByteArray frames = QByteArray("fram") + Chunk("icon", icon);
    const QByteArray body = QByteArray("ACON") + Chunk("anih", header) + Chunk("LIST", frames);
    return {Chunk("RIFF", body)};
}

} // namespace

QUILLARET_FUZZ_TARGET(ani, QStringList{"ani"}, AnimatedCursors) {
    platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
    platform::imagekit::DecodeAnimatedCursor(input, budget);
}
