#include "platform/imagekit/GifDecoder.h"

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <cstring>
#include <new>

namespace platform::imagekit {

namespace {

constexpr const char* kFormat = "GIF";
constexpr int kMaxCodes = 4096; // codes are at most 12 bits wide

[[noreturn]] void Damaged(const char* why) {
    throw ImageKitError(QStringLiteral("The GIF file is damaged: %1.").arg(QLatin1String(why)));
}

// The image rows in the order the code stream delivers them: top to bottom, or the four
// interlace passes (every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd
// from 1).
std::vector<int> RowOrder(int height, bool interlaced) {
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

} // namespace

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

void GifDecoder::SkipDataBlocks() {
    while (!m_in.AtEnd()) {
        const uint8_t length = m_in.U8();
        if (length == 0) {
            return;
        }
        m_in.Skip(std::min<size_t>(length, m_in.Left()));
    }
}

void GifDecoder::ReadDataBlocks() {
    m_codeBytes.clear();
    while (!m_in.AtEnd()) {
        const uint8_t length = m_in.U8();
        if (length == 0) {
            return;
        }
        const size_t n = std::min<size_t>(length, m_in.Left());
        const uint8_t* bytes = m_in.Take(n);
        m_codeBytes.insert(m_codeBytes.end(), bytes, bytes + n);
    }
}

std::optional<GifImage> GifDecoder::ReadNextImage() {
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
        ReadDataBlocks();
        if (width == 0 || height == 0) {
            if (!m_imageRead) {
                Damaged("its first picture has no pixels");
            }
            continue; // nothing to show
        }
        m_imageRead = true;
        const qint64 pixels = qint64(width) * height;
        image.picture = m_budget.AllocateImage(width, height, QImage::Format_Indexed8, kFormat);
        image.picture.setColorTable(QList<QRgb>(table->begin(), table->end()));
        image.state = m_state;
        // Rows that follow each other without padding are decoded in place; others go
        // through a buffer and are put in their rows afterwards.
        const bool interlaced = packed & 0x40;
        const bool inPlace = !interlaced && image.picture.bytesPerLine() == width;
        uint8_t* indices = image.picture.bits();
        if (!inPlace) {
            // Putting the rows in place is a second pass over the picture.
            m_budget.ChargeWork(pixels, kFormat);
            try {
                m_indices.resize(static_cast<size_t>(pixels));
            } catch (const std::bad_alloc&) {
                throw ImageKitError(
                    QStringLiteral("There is not enough memory to read the GIF picture."));
            }
            indices = m_indices.data();
        }
        const size_t count = static_cast<size_t>(pixels);
        const size_t decoded = DecodeLzw(minCodeSize, indices, count);
        image.complete = decoded == count;
        if (!image.complete) {
            const int fill = m_state.transparent ? m_state.transparentIndex : m_backgroundIndex;
            std::memset(indices + decoded, fill, count - decoded);
        }
        if (m_state.transparent) {
            const QRgb key = (*table)[static_cast<size_t>(m_state.transparentIndex)];
            image.transparentColor = RGB(qRed(key), qGreen(key), qBlue(key));
        }
        if (!inPlace) {
            const uint8_t* from = indices;
            for (int row : RowOrder(height, interlaced)) {
                std::memcpy(image.picture.scanLine(row), from, static_cast<size_t>(width));
                from += width;
            }
        }
        return image;
    }
    return std::nullopt;
}

size_t GifDecoder::DecodeLzw(int minCodeSize, uint8_t* out, size_t count) {
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    for (int code = 0; code < clearCode; ++code) {
        m_prefix[code] = 0;
        m_suffix[code] = static_cast<uint8_t>(code);
        m_first[code] = static_cast<uint8_t>(code);
        m_length[code] = 1;
    }
    int codeSize = minCodeSize + 1;
    int nextCode = clearCode + 2;
    int oldCode = -1; // none since the last clear code

    const uint8_t* data = m_codeBytes.data();
    const size_t size = m_codeBytes.size();
    size_t pos = 0;
    uint64_t bits = 0;
    int bitCount = 0;
    size_t done = 0;
    while (done < count) {
        if (bitCount < codeSize) {
            while (bitCount <= 56 && pos < size) {
                bits |= uint64_t(data[pos++]) << bitCount;
                bitCount += 8;
            }
            if (bitCount < codeSize) {
                break; // the data ends without an end code
            }
        }
        const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;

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
            out[done++] = static_cast<uint8_t>(code);
            oldCode = code;
            continue;
        }
        if (code > nextCode) {
            break; // refers to a string that does not exist yet
        }
        if (nextCode < kMaxCodes) {
            // The new string is the previous one followed by the first index of this one,
            // which for the code being defined right now is the previous one's first.
            const int first = code < nextCode ? m_first[code] : m_first[oldCode];
            m_prefix[nextCode] = static_cast<uint16_t>(oldCode);
            m_suffix[nextCode] = static_cast<uint8_t>(first);
            m_first[nextCode] = m_first[oldCode];
            m_length[nextCode] = static_cast<uint16_t>(m_length[oldCode] + 1);
            ++nextCode;
            if (nextCode == (1 << codeSize) && codeSize < 12) {
                ++codeSize;
            }
        }
        // Write the string backwards from its last index; past the end of the picture
        // only its start is kept.
        size_t length = m_length[code];
        int c = code;
        if (length > count - done) {
            for (size_t skip = length - (count - done); skip > 0; --skip) {
                c = m_prefix[c];
            }
            length = count - done;
        }
        uint8_t* p = out + done + length;
        while (p > out + done + 1) {
            *--p = m_suffix[c];
            c = m_prefix[c];
        }
        out[done] = m_suffix[c];
        done += length;
        oldCode = code;
    }
    return done;
}

GifImage GifDecoder::ReadFirstImage() {
    std::optional<GifImage> image = ReadNextImage();
    if (!image) {
        throw ImageKitError(QStringLiteral("The GIF file holds no picture."));
    }
    return std::move(*image);
}

QImage DecodeGif(const QByteArray& data, ImageBudget& budget) {
    return GifDecoder(data, budget).ReadFirstImage().picture;
}

} // namespace platform::imagekit
