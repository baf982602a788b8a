#include "image/KeyColour.h"

#include "image/ExtDib.h"
#include "platform/PackedDib.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The colour nearest `colour` that is neither `key` nor `kept`: the colour itself when it is
// neither, else one step of one channel away (blue first, then green, then red).
QRgb KeptApart(QRgb colour, QRgb key, QRgb kept) {
    colour |= 0xFF000000u;
    if (colour != key && colour != kept) {
        return colour;
    }
    // Each channel a step up, or down where it cannot go up; two of the six colours at
    // most are taken.
    for (const int shift : {0, 8, 16}) {
        for (const int step : {1, -1}) {
            const int channel = int((colour >> shift) & 0xFFu) + step;
            if (channel < 0 || channel > 255) {
                continue;
            }
            const QRgb near = (colour & ~(0xFFu << shift)) | (QRgb(channel) << shift);
            if (near != key && near != kept) {
                return near;
            }
        }
    }
    return colour; // not reached: a channel has room both ways or three colours are free
}

} // namespace

platform::COLORREF HoldSeeThrough(QImage& picture, platform::COLORREF file,
                                  platform::COLORREF animation, platform::COLORREF fallback) {
    const platform::COLORREF key = !platform::IsColorNone(file)        ? file
                                   : !platform::IsColorNone(animation) ? animation
                                                                       : fallback;
    if (picture.format() != QImage::Format_ARGB32) {
        picture.convertTo(QImage::Format_ARGB32);
    }
    // Whether it has see-through pixels: the first one tells.
    bool seeThrough = false;
    for (int y = 0; y < picture.height() && !seeThrough; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        seeThrough = std::any_of(line, line + picture.width(),
                                 [](QRgb pixel) { return qAlpha(pixel) == 0; });
    }
    if (!seeThrough && platform::IsColorNone(animation)) {
        // Every pixel shows, and no colour is kept from them: the picture is as it is.
        picture.reinterpretAsFormat(QImage::Format_RGB32);
        return platform::kColorNone;
    }
    // A colour of none stands for no pixel: the other one does in its place. Without
    // see-through pixels the key stands for none either.
    const QRgb keptPixel =
        platform::IsColorNone(animation) ? 0 : platform::ToQRgb(animation) | 0xFF000000u;
    const QRgb keyPixel = seeThrough ? platform::ToQRgb(key) | 0xFF000000u : keptPixel;
    const QRgb apart = platform::IsColorNone(animation) ? keyPixel : keptPixel;
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x] | 0xFF000000u;
            if (qAlpha(line[x]) == 0) {
                line[x] = keyPixel;
            } else if (pixel == keyPixel || pixel == apart) {
                line[x] = KeptApart(pixel, keyPixel, apart);
            } else {
                line[x] = pixel;
            }
        }
    }
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return seeThrough ? key : platform::kColorNone;
}

bool KeepApart(clsExtDib& picture, platform::COLORREF seeThrough, platform::COLORREF kept) {
    using platform::PackedDib;
    uint32_t fileSize = 0;
    uint32_t bitsAt = 0;
    if (platform::IsColorNone(kept) || seeThrough == kept || picture.GetBitCount() != 24 ||
        picture.IsCompressed() ||
        !PackedDib::ReadBmpFileHeader(picture.GetData(), fileSize, bitsAt)) {
        return false;
    }
    const int64_t width = picture.GetWidth();
    const int64_t rows = std::abs(int64_t(picture.GetHeight()));
    const int64_t rowBytes = PackedDib::RowBytes(width, 24);
    if (width <= 0 || int64_t(bitsAt) + rows * rowBytes > picture.GetData().size()) {
        return false;
    }
    const QRgb keptPixel = platform::ToQRgb(kept) | 0xFF000000u;
    const QRgb keyPixel =
        platform::IsColorNone(seeThrough) ? keptPixel : platform::ToQRgb(seeThrough) | 0xFF000000u;
    const QRgb apart = KeptApart(keptPixel, keyPixel, keptPixel);
    // The stored bytes, shared until the first pixel that moves copies them; rows of blue,
    // green and red bytes in whichever order they are stored.
    QByteArray data = picture.GetData();
    const auto* read = reinterpret_cast<const uint8_t*>(data.constData()) + bitsAt;
    uint8_t* write = nullptr;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t at = row * rowBytes; at < row * rowBytes + width * 3; at += 3) {
            if (read[at] != qBlue(keptPixel) || read[at + 1] != qGreen(keptPixel) ||
                read[at + 2] != qRed(keptPixel)) {
                continue;
            }
            if (write == nullptr) {
                write = reinterpret_cast<uint8_t*>(data.data()) + bitsAt;
                read = write;
            }
            write[at] = uint8_t(qBlue(apart));
            write[at + 1] = uint8_t(qGreen(apart));
            write[at + 2] = uint8_t(qRed(apart));
        }
    }
    clsDib rekeyed;
    if (write == nullptr || !rekeyed.CreateFromBmpFileImage(std::move(data))) {
        return false;
    }
    rekeyed.SetLoader(picture.GetLoader());
    rekeyed.SetAuxFlag(picture.GetAuxFlag());
    picture.CopyFrom(static_cast<const clsDib*>(&rekeyed));
    return true;
}
