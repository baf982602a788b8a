/*
 * Turns a built-in bitmap, a picture file or BMP bytes in memory into an image that remembers its
 * source, and composes pictures onto 32-bit images. The load paths fill the pixels in the base
 * class first and call TakeSource only after that succeeds, so a failed load does not touch the
 * source kind, name and transparent colour. Copying, comparing and archiving handle those three
 * values together with the base's pixels. DrawTransparent is static and uses none of them: its
 * caller passes the key colour and the opacity.
 */
#include "image/ExtDib.h"

#include "common/FileUtil.h"
#include "image/PictureFiles.h"
#include "platform/Archive.h"
#include "platform/Progress.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"
#include "platform/imagekit/PictureReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <algorithm>
#include <array>
#include <vector>

QUILLARET_IMPLEMENT_SERIAL(clsExtDib, clsDib, 0);

using platform::COLORREF;

namespace {

// "%1\nFile not found or bad format;\nUnable to load file."
constexpr unsigned kLoadFailed = 26650;

clsExtDib::TransColorSource g_transColorSource = nullptr;

void ReportLoadFailed(const QString& path) {
    platform::ShowMessage(platform::StringTable::Text(kLoadFailed).arg(path),
                          platform::MB_OK | platform::MB_ICONWARNING);
}

// The source is asked at each call and nothing is cached, so the answer of UsesDefaultKeyColor can
// change while the image itself stays the same.
COLORREF AnimationTransColor() {
    return g_transColorSource != nullptr ? g_transColorSource() : platform::kColorNone;
}

// 7 x 7 in 16 colours: a grey tile with a dark frame and a red cross.
QImage Placeholder() {
    QImage image(7, 7, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(255, 0, 0)});
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool frame = x == 0 || y == 0 || x == 6 || y == 6;
            const bool cross = x == y || x == 6 - y;
            // The frame is tested first, so the corners, which lie on both the frame and the
            // cross, stay dark.
            image.setPixel(x, y, frame ? 1 : cross ? 3 : 2);
        }
    }
    return image;
}

// Adding 127 before the division rounds to the nearest value: s = 200, d = 100, a = 127 gives
// 38327 / 255 = 150, where plain truncation would give 149. With a in 0..255 the result lies
// between s and d, so it fits a byte.
uint8_t Blend(int s, int d, int a) {
    return uint8_t((s * a + d * (255 - a) + 127) / 255);
}

} // namespace

void clsExtDib::SetTransColorSource(TransColorSource source) {
    g_transColorSource = source;
}

QImage clsExtDib::LoadBitmapResource(const QString& name) {
    return name == QString::number(kPlaceholderBitmap) ? Placeholder() : QImage();
}

// The size must not be null, since the fallback writes the placeholder's 7 x 7 through it.
QImage clsExtDib::SelectIntoDC(QSize* size) const {
    QImage image = clsDib::SelectIntoDC(size);
    if (image.isNull()) {
        image = Placeholder();
        *size = image.size();
    }
    return image;
}

bool clsExtDib::UsesDefaultKeyColor() const {
    return platform::IsColorNone(m_crTransparent) || m_crTransparent == AnimationTransColor();
}

bool clsExtDib::LoadFromFile(const QString& path, int kind, bool report,
                             const QString& imageFolder) {
    COLORREF key = platform::kColorNone;
    if (path.startsWith(QLatin1Char('*'))) {
        // Only "*27915" names a bitmap here; another name gives a null image and a silent false,
        // whatever report says.
        const QImage bitmap = LoadBitmapResource(path.mid(1));
        // Bit count 0 is none of the supported depths, so the bitmap keeps its own.
        if (bitmap.isNull() || !CreateFromBitmap(bitmap, 0, false)) {
            return false;
        }
    } else {
        QFile file;
        if (!imageFolder.isEmpty()) {
            file.setFileName(imageFolder + QLatin1Char('/') + path);
        }
        // The first test keeps open from being tried on a file without a name. A file missing from
        // the image folder is looked for again under the bare path, and failing to open both is
        // not reported.
        if (imageFolder.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            file.setFileName(path);
            if (!file.open(QIODevice::ReadOnly)) {
                return false;
            }
        }
        if (!ReadFromFile(file, &key, 0)) {
            // The picture readers' loader has said why it could not read the file.
            const bool reported =
                GetLoader() == &LoadPictureCallback && LoaderReads(file.fileName());
            if (report && !reported) {
                ReportLoadFailed(path);
            }
            return false;
        }
    }
    // The path is recorded as the caller gave it, without the image folder. For a built-in bitmap
    // the key is still none, so the animation's colour applies.
    TakeSource(key, kind, path);
    return true;
}

bool clsExtDib::LoadFromTempBmpFileImage(QByteArray data, bool report) {
    QString path;
    // The path serves only as the recorded name and in the message. Without one the call ends
    // before the held picture is replaced.
    if (!MakeTempFilePath(path, QStringLiteral(".bmp"))) {
        return false;
    }
    if (!TakeBmpFileImage(std::move(data))) {
        if (report) {
            ReportLoadFailed(path);
        }
        return false;
    }
    TakeSource(platform::kColorNone, kindFile, path);
    return true;
}

// The key read from the picture wins over the animation's colour; when both are none, the earlier
// transparent colour stays.
void clsExtDib::TakeSource(COLORREF key, int kind, const QString& path) {
    if (!platform::IsColorNone(key)) {
        m_crTransparent = key;
    } else if (!platform::IsColorNone(AnimationTransColor())) {
        m_crTransparent = AnimationTransColor();
    }
    m_nSourceKind = kind;
    m_strFileName = path;
}

clsExtDib* clsExtDib::CopyFrom(const clsExtDib* other) {
    // A copy is never emptier than its source: the pixels go with it whatever kind the
    // source names (a picture made in memory may hold pixels under kind 0).
    clsDib::CopyFrom(other);
    m_nSourceKind = other->m_nSourceKind;
    m_strFileName = other->m_strFileName;
    m_crTransparent = other->m_crTransparent;
    return this;
}

// The cheap fields are compared first, then shared storage, and the bytes only as a last resort.
// Two images of kind kindNone are equal whatever pixels they hold.
bool clsExtDib::IsEqual(const clsExtDib* other) const {
    if (m_nSourceKind != other->m_nSourceKind || m_strFileName != other->m_strFileName ||
        m_crTransparent != other->m_crTransparent) {
        return false;
    }
    return m_nSourceKind == kindNone || GetData().isSharedWith(other->GetData()) ||
           GetData() == other->GetData();
}

// Both branches must keep the same order and widths: 16-bit kind, name, one reserved byte, 32-bit
// colour, then the base's data.
void clsExtDib::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteU16(static_cast<uint16_t>(m_nSourceKind));
        ar.WriteString(m_strFileName);
        ar.WriteU8(0);
        ar.WriteU32(m_crTransparent);
    } else {
        m_nSourceKind = ar.ReadU16();
        m_strFileName = ar.ReadString();
        ar.ReadU8(); // reserved
        m_crTransparent = ar.ReadU32();
    }
    clsDib::Serialize(ar);
}

int clsExtDib::OpacityToAlpha(int opacity) {
    // 2.55 as a double lies below 2.55, so 100 per cent would give 254: full opacity is
    // made fully opaque.
    if (opacity >= 100) {
        return 255;
    }
    // The fraction is cut off, so 50 gives 127; a negative opacity gives 0.
    return std::max(0, static_cast<int>(opacity * 2.55));
}

void clsExtDib::DrawTransparent(const QImage& source, QPoint at, QSize sourceSize, QSize destSize,
                                COLORREF transparent, QImage& destination, int opacity) {
    if (source.isNull() || destination.depth() != 32 || sourceSize.isEmpty() ||
        destSize.isEmpty()) {
        return;
    }
    // Everything below works on this clipped area, so no row or column outside the destination is
    // touched.
    const QRect area = QRect(at, destSize).intersected(destination.rect());
    if (area.isEmpty()) {
        return;
    }
    // The picture as drawn, from its top-left at `origin`: unstretched, only the part that
    // falls on the destination is converted.
    QImage picture;
    QPoint origin = at;
    if (sourceSize == destSize && source.format() == QImage::Format_Indexed8) {
        // Read through the colour table, without a converted copy.
        picture = source;
    } else if (sourceSize == destSize) {
        // For a picture at x = -3 the area starts at 0, so the copy starts at source column 3 and
        // the origin moves to the area's corner to match.
        picture = source.copy(QRect(area.topLeft() - at, area.size()))
                      .convertToFormat(QImage::Format_RGB32);
        origin = area.topLeft();
    } else {
        // A stretched picture is scaled whole and keeps its origin at `at`; clipping it is left to
        // the loop.
        picture = source.copy(QRect(QPoint(0, 0), sourceSize))
                      .convertToFormat(QImage::Format_RGB32)
                      .scaled(destSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (picture.isNull()) {
        return; // no memory for it
    }
    const bool keyed = !platform::IsColorNone(transparent);
    // Only the colour bits are compared, so the alpha byte forced into s below cannot spoil a
    // match.
    const QRgb key = platform::ToQRgb(transparent) & 0xFFFFFF;
    const int alpha = OpacityToAlpha(opacity);
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    // All 256 entries start at zero, so an index beyond a short colour table is still a valid
    // lookup and is drawn black.
    std::array<QRgb, 256> table{};
    if (indexed) {
        const QList<QRgb> colours = picture.colorTable();
        std::copy_n(colours.cbegin(), std::min<qsizetype>(colours.size(), 256), table.begin());
    }
    std::vector<QRgb> row(indexed ? size_t(area.width()) : 0);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Pixel x of the destination is in[x - first].
        const QRgb* in = nullptr;
        int first = origin.x();
        if (indexed) {
            // Points at the first visible pixel of the row. The looked-up row therefore starts at
            // the area's left edge, which is why first is changed too.
            const uchar* indices = picture.constScanLine(y - origin.y()) + area.left() - origin.x();
            for (size_t i = 0; i < row.size(); ++i) {
                row[i] = table[indices[i]];
            }
            in = row.data();
            first = area.left();
        } else {
            in = reinterpret_cast<const QRgb*>(picture.constScanLine(y - origin.y()));
        }
        auto* out = reinterpret_cast<QRgb*>(destination.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb s = in[x - first] | 0xFF000000u;
            // With a key colour the opacity plays no part.
            if (keyed) {
                if ((s & 0xFFFFFF) != key) {
                    out[x] = s;
                }
            } else if (alpha == 255) {
                out[x] = s;
            } else if (alpha > 0) {
                const QRgb d = out[x];
                // The destination's alpha moves towards opaque at the same rate: alpha 127 over a
                // fully transparent pixel gives 127.
                out[x] = qRgba(Blend(qRed(s), qRed(d), alpha), Blend(qGreen(s), qGreen(d), alpha),
                               Blend(qBlue(s), qBlue(d), alpha), Blend(255, qAlpha(d), alpha));
            }
        }
    }
}

bool clsExtDib::IsOwnPictureType(const QString& path) {
    const platform::imagekit::PictureFormat format = platform::imagekit::FormatFromExtension(path);
    return format == platform::imagekit::PictureFormat::Bmp ||
           format == platform::imagekit::PictureFormat::Icon;
}

void clsExtDib::LoadPictureCallback(QFile& file, COLORREF* keyColour, int /*flag*/,
                                    QImage& bitmap) {
    const QString path = file.fileName();
    // The drawing call gets only the path, so the file is closed first, and the caller gets it
    // back closed.
    file.close();
    QSize size(1600, 1600);
    // A named object, so that the span lasts until the drawing call has returned.
    const platform::ProgressSpan decoding(0.0, kDecodingShare);
    DrawImageFileByExtension(path, bitmap, size, 1, keyColour);
}

QString clsExtDib::ReadingProgressText() {
    return QCoreApplication::translate("clsExtDib", "Reading the picture ...  ");
}
