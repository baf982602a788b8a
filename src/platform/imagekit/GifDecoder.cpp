#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageLimits.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform::imagekit {

namespace {

constexpr const char* kFormat = "GIF";
constexpr int kMaxCodes = 4096; // codes are at most 12 bits wide

[[noreturn]] void Damaged(const char* why) {
    throw ImageKitError(QStringLiteral("The GIF file is damaged: %1.").arg(QLatin1String(why)));
}

// Memory for the indices as they are decoded starts at this and grows by a quarter at a
// time, so that it is charged and taken for little more than the pixels decoded; the
// allocator moves large blocks without copying them.
constexpr size_t kFirstDecodedBytes = 8 * 1024;
// The longest string a code stands for: room for one more string is made before each code.
constexpr size_t kMaxString = kMaxCodes;
// The fast string copy writes up to this many bytes past a string's end.
constexpr size_t kCopySlack = 16;

} // namespace

QSize GifShownSize(QSize screen, const GifImage& first, const ImageLimits& limits) {
    const QSize shown =
        screen.expandedTo(QSize(first.left + first.size.width(), first.top + first.size.height()));
    return limits.AcceptsSize(shown.width(), shown.height()) ? shown : QSize();
}

std::vector<int> GifRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int row = 0; row < height; ++row) {
            rows.push_back(row);
        }
        return rows;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = kStart[pass]; row < height; row += kStep[pass]) {
            rows.push_back(row);
        }
    }
    return rows;
}

void GifDecoder::FreeBytes::operator()(uint8_t* bytes) const {
    std::free(bytes);
}

GifDecoder::GifDecoder(QByteArray data, ImageBudget& budget)
    : m_data(std::move(data)), m_in(m_data, kFormat), m_budget(budget) {
    if (m_data.size() < 6 || !m_data.startsWith("GIF")) {
        throw ImageKitError(QStringLiteral("The file is not a GIF picture."));
    }
    const QByteArray version = m_data.mid(3, 3);
    if (version != "87a" && version != "89a") {
        throw ImageKitError(QStringLiteral("The GIF version %1 cannot be read.")
                                .arg(QString::fromLatin1(version.toHex())));
    }
    m_version89a = version == "89a";
    m_globalTable.fill(qRgb(0, 0, 0));
    m_in.Skip(6);
    m_screenWidth = m_in.U16();
    m_screenHeight = m_in.U16();
    const uint8_t packed = m_in.U8();
    m_backgroundIndex = m_in.U8();
    m_in.Skip(1); // aspect
    if (packed & 0x80) {
        ReadColorTable(m_globalTable, 2 << (packed & 7));
    }
}

COLORREF GifDecoder::BackgroundColor() const {
    const QRgb colour = m_globalTable[size_t(m_backgroundIndex)];
    return RGB(qRed(colour), qGreen(colour), qBlue(colour));
}

void GifDecoder::ReadColorTable(ColorTable& table, int count) {
    const uint8_t* rgb = m_in.Take(static_cast<size_t>(count) * 3);
    table.fill(qRgb(0, 0, 0));
    for (int i = 0; i < count; ++i, rgb += 3) {
        table[static_cast<size_t>(i)] = qRgb(rgb[0], rgb[1], rgb[2]);
    }
}

void GifDecoder::DoExtension(uint8_t label) {
    if (label == 0xF9 && !m_in.AtEnd()) {
        const uint8_t length = m_in.U8();
        if (length > m_in.Left()) {
            m_in.Skip(m_in.Left());
            return;
        }
        const uint8_t* block = m_in.Take(length);
        if (length >= 4) {
            m_state.disposal = (block[0] >> 2) & 7;
            m_state.userInput = (block[0] >> 1) & 1;
            m_state.delay = block[1] + 256 * block[2];
            m_state.transparent = block[0] & 1;
            if (m_state.transparent) {
                m_state.transparentIndex = block[3];
            }
        }
        if (length == 0) {
            return; // that was the terminator
        }
    }
    SkipDataBlocks();
}

size_t GifDecoder::SkipDataBlocks() {
    const size_t start = m_in.Pos();
    while (!m_in.AtEnd()) {
        const uint8_t length = m_in.U8();
        if (length == 0) {
            break;
        }
        m_in.Skip(std::min<size_t>(length, m_in.Left()));
    }
    return start;
}

std::optional<GifImage> GifDecoder::ReadNextImage() {
    return ReadImage(false);
}

std::optional<GifImage> GifDecoder::ReadImage(bool whole) {
    while (!m_in.AtEnd()) {
        const uint8_t introducer = m_in.U8();
        if (introducer == 0x21) {
            if (!m_in.AtEnd()) {
                DoExtension(m_in.U8());
            }
            continue;
        }
        if (introducer != 0x2C) {
            continue; // the trailer and stray bytes
        }
        GifImage image;
        image.left = m_in.U16();
        image.top = m_in.U16();
        const int width = m_in.U16();
        const int height = m_in.U16();
        const uint8_t packed = m_in.U8();
        const ColorTable* table = &m_globalTable;
        ColorTable localTable;
        if (packed & 0x80) {
            ReadColorTable(localTable, 1 << ((packed & 7) + 1));
            table = &localTable;
        }
        const int minCodeSize = m_in.U8();
        if (minCodeSize < 1 || minCodeSize > 8) {
            Damaged("an image has an invalid LZW code size");
        }
        const size_t blocks = SkipDataBlocks();
        if (width == 0 || height == 0) {
            if (!m_imageRead) {
                Damaged("its first picture has no pixels");
            }
            continue; // nothing to show
        }
        m_budget.CheckSize(width, height, kFormat);
        m_imageRead = true;
        image.size = QSize(width, height);
        image.interlaced = packed & 0x40;
        image.state = m_state;
        if (m_state.transparent) {
            const QRgb key = (*table)[static_cast<size_t>(m_state.transparentIndex)];
            image.transparentColor = RGB(qRed(key), qGreen(key), qBlue(key));
        }
        const int fill = m_state.transparent ? m_state.transparentIndex : m_backgroundIndex;
        const size_t count = size_t(width) * size_t(height);
        // Rows that follow each other without padding are decoded in place; others go
        // through the decoded indices and are put in their rows afterwards.
        if (whole) {
            image.picture = m_budget.AllocateImage(width, height, QImage::Format_Indexed8, kFormat);
        }
        const bool inPlace =
            whole && !image.interlaced && image.picture.bytesPerLine() == qsizetype(width);
        const size_t decoded =
            DecodeLzw(minCodeSize, blocks, inPlace ? image.picture.bits() : nullptr, count);
        image.decoded = qint64(decoded);
        image.complete = decoded == count;
        if (inPlace) {
            std::memset(image.picture.bits() + decoded, fill, count - decoded);
        } else {
            PlaceDecodedRows(image, whole, fill);
            if (image.picture.isNull()) {
                return image; // nothing was decoded: no picture
            }
        }
        image.picture.setColorTable(QList<QRgb>(table->begin(), table->end()));
        return image;
    }
    return std::nullopt;
}

void GifDecoder::PlaceDecodedRows(GifImage& image, bool whole, int fill) {
    const int width = image.size.width();
    const size_t decoded = size_t(image.decoded);
    const std::vector<int> order = GifRowOrder(image.size.height(), image.interlaced);
    const size_t rowsReached = (decoded + size_t(width) - 1) / size_t(width);
    if (rowsReached == 0) {
        m_decodedBytes.reset();
        if (whole) {
            image.picture.fill(uint(fill));
        }
        return;
    }
    // The last row reached is filled out.
    const size_t reached = rowsReached * size_t(width);
    GrowDecoded(reached, reached);
    std::memset(m_decodedBytes.get() + decoded, fill, reached - decoded);
    if (!whole && !image.interlaced) {
        // The decoded indices are the picture's rows as they stand, in memory no larger
        // than they are.
        if (void* fitted = std::realloc(m_decodedBytes.get(), reached)) {
            (void)m_decodedBytes.release();
            m_decodedBytes.reset(static_cast<uint8_t*>(fitted));
        }
        uint8_t* bytes = m_decodedBytes.release();
        image.picture = QImage(
            bytes, width, int(rowsReached), width, QImage::Format_Indexed8,
            [](void* info) { std::free(info); }, bytes);
        if (image.picture.isNull()) {
            std::free(bytes);
            throw ImageKitError(
                QStringLiteral("There is not enough memory to read the GIF picture."),
                ImageKitError::Cause::Limit);
        }
        return;
    }
    if (!whole) {
        // Down to the lowest row reached; the rows between that were not reached keep the
        // fill.
        int rowsHeld = 0;
        for (size_t k = 0; k < rowsReached; ++k) {
            rowsHeld = std::max(rowsHeld, order[k] + 1);
        }
        image.picture = m_budget.AllocateImage(width, rowsHeld, QImage::Format_Indexed8, kFormat);
    }
    if (!image.complete) {
        image.picture.fill(uint(fill));
    }
    const uint8_t* from = m_decodedBytes.get();
    for (size_t k = 0; k < rowsReached; ++k, from += width) {
        std::memcpy(image.picture.scanLine(order[k]), from, size_t(width));
    }
    m_decodedBytes.reset();
}

void GifDecoder::GrowDecoded(size_t bytes, size_t pixels) {
    const size_t had = m_decodedBytes ? m_decodedSize : 0;
    if (bytes <= had) {
        return;
    }
    // The work of decoding is charged as the room for the pixels is made.
    m_budget.ChargeWork(qint64(std::min(bytes, pixels)) - qint64(std::min(had, pixels)), kFormat);
    void* grown = std::realloc(m_decodedBytes.get(), bytes);
    if (grown == nullptr) {
        throw ImageKitError(QStringLiteral("There is not enough memory to read the GIF picture."),
                            ImageKitError::Cause::Limit);
    }
    (void)m_decodedBytes.release();
    m_decodedBytes.reset(static_cast<uint8_t*>(grown));
    m_decodedSize = bytes;
}

namespace {

// The bits of the code stream, read from the data sub-blocks in place: each block a
// length byte and that many bytes, up to the terminator or the end of the data.
class CodeBits {
public:
    CodeBits(const uint8_t* blocks, const uint8_t* end) : m_p(blocks), m_end(end) {}

    // The next code of the size; false when the data ends first.
    bool Next(int size, int& code) {
        if (m_count < size) {
            Fill();
            if (m_count < size) {
                return false;
            }
        }
        code = static_cast<int>(m_bits & ((1u << size) - 1));
        m_bits >>= size;
        m_count -= size;
        return true;
    }

private:
    // Adds whole bytes while more than 56 bits are free. The bits above the count are left
    // holding the bytes that follow (a word read at once), which adding them again keeps.
    void Fill() {
        while (m_count <= 56) {
            if (m_blockLeft == 0) {
                if (m_p >= m_end || *m_p == 0) {
                    return; // the terminator or the end of the file
                }
                const uint8_t length = *m_p++;
                m_blockLeft = std::min<size_t>(length, size_t(m_end - m_p));
                continue;
            }
            if (m_blockLeft >= 8) {
                m_bits |= qFromLittleEndian<uint64_t>(m_p) << m_count;
                const size_t bytes = size_t(64 - m_count) / 8;
                m_p += bytes;
                m_blockLeft -= bytes;
                m_count += int(bytes) * 8;
                return;
            }
            m_bits |= uint64_t(*m_p++) << m_count;
            m_count += 8;
            --m_blockLeft;
        }
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
    size_t m_blockLeft = 0;
    uint64_t m_bits = 0;
    int m_count = 0;
};

// Copies a string of the output to its end, where room for 16 bytes more is known to be.
// Read and written 16 bytes at a time: the bytes past the string are rewritten later.
inline void CopyString(uint8_t* out, size_t from, size_t to, size_t length) {
    for (size_t i = 0; i < length; i += 16) {
        uint8_t chunk[16];
        std::memcpy(chunk, out + from + i, sizeof chunk);
        std::memcpy(out + to + i, chunk, sizeof chunk);
    }
}

} // namespace

size_t GifDecoder::DecodeLzw(int minCodeSize, size_t blocks, uint8_t* whole, size_t count) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minCodeSize + 1;
    int nextCode = clearCode + 2;
    int oldCode = -1; // none since the last clear code
    // Where the previous code's string was written, and its length.
    size_t previous = 0;
    size_t previousLength = 0;

    const auto* data = reinterpret_cast<const uint8_t*>(m_data.constData());
    CodeBits codes(data + blocks, data + m_in.Pos());
    // The room written into: the whole picture, or memory that grows ahead of the indices
    // by the longest string and the copy's slack.
    const size_t most = count + kCopySlack;
    if (whole == nullptr) {
        m_decodedBytes.reset();
        GrowDecoded(std::min(kFirstDecodedBytes, most), count);
    }
    uint8_t* out = whole != nullptr ? whole : m_decodedBytes.get();
    size_t room = whole != nullptr ? count : m_decodedSize;
    size_t done = 0;
    int code = 0;
    while (done < count && codes.Next(codeSize, code)) {
        if (room - done < kMaxString + kCopySlack && room < most && whole == nullptr) {
            GrowDecoded(std::min(most, std::max(done + kMaxString + kCopySlack, room + room / 4)),
                        count);
            out = m_decodedBytes.get();
            room = m_decodedSize;
        }
        if (code == clearCode) {
            codeSize = minCodeSize + 1;
            nextCode = clearCode + 2;
            oldCode = -1;
            continue;
        }
        if (code == endCode) {
            break;
        }
        if (oldCode < 0) {
            // The first code after a clear code starts the table again: only a single
            // index can stand there.
            if (code >= clearCode) {
                break;
            }
            previous = done;
            previousLength = 1;
            out[done++] = static_cast<uint8_t>(code);
            oldCode = code;
            continue;
        }
        if (code > nextCode) {
            break; // refers to a string that does not exist yet
        }
        // The string: a single index, one written before, or (for the code being defined
        // right now) the previous string followed by its own first index. Past the end of
        // the picture only its start is kept.
        size_t length = 1;
        if (code < clearCode) {
            out[done] = static_cast<uint8_t>(code);
        } else {
            const bool defining = code == nextCode;
            const size_t from = defining ? previous : m_start[code];
            length = defining ? previousLength + 1 : m_length[code];
            const size_t kept = std::min(length, count - done);
            if (count - done >= length + 16) {
                // A string being defined is the previous one, which ends where it is
                // written, followed by its first index.
                CopyString(out, from, done, defining ? previousLength : length);
                if (defining) {
                    out[done + previousLength] = out[previous];
                }
            } else {
                for (size_t i = 0; i < kept; ++i) {
                    out[done + i] = out[from + i];
                }
            }
            length = kept;
        }
        if (nextCode < kMaxCodes) {
            // The new string is the previous one followed by the first index of this one,
            // which stands right after it in the output.
            m_start[nextCode] = static_cast<uint32_t>(previous);
            m_length[nextCode] = static_cast<uint16_t>(previousLength + 1);
            ++nextCode;
            if (nextCode == (1 << codeSize) && codeSize < 12) {
                ++codeSize;
            }
        }
        previous = done;
        previousLength = length;
        done += length;
        oldCode = code;
    }
    return done;
}

GifImage GifDecoder::ReadFirstImage() {
    std::optional<GifImage> image = ReadImage(true);
    if (!image) {
        throw ImageKitError(QStringLiteral("The GIF file holds no picture."));
    }
    return std::move(*image);
}

QImage DecodeGif(const QByteArray& data, ImageBudget& budget) {
    return GifDecoder(data, budget).ReadFirstImage().picture;
}

} // namespace platform::imagekit
