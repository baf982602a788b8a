#include "app/gif/GifFrameComposer.h"

#include "platform/PackedDib.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kit = platform::imagekit;

namespace {

constexpr const char* kFormat = "GIF";
constexpr QRgb kOpaque = 0xFF000000u;

qint64 PixelsOf(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The buffers the decoder holds for an image: its index picture and the indices it
// decodes before they are put in place.
qint64 DecoderBytes(const kit::GifImage& image) {
    return 2 * qint64(image.picture.width()) * image.picture.height();
}

[[noreturn]] void TooMuchMemory() {
    throw kit::ImageKitError(
        QStringLiteral("Its frames would take more than %1 MB of memory, the most one import "
                       "may add.")
            .arg(clsGifFrameComposer::kMaxImportBytes >> 20),
        kit::ImageKitError::Cause::Limit);
}

bool KeepsCanvas(int disposal) {
    return disposal == 2 || disposal == 3;
}

} // namespace

qint64 clsGifFrameComposer::StoredBytes(QSize size) {
    return platform::PackedDib::kFileHeaderSize + platform::PackedDib::kInfoHeaderSize +
           platform::PackedDib::RowBytes(size.width(), 24) * size.height();
}

clsGifFrameComposer::clsGifFrameComposer(QSize screen, const kit::GifImage& first,
                                         kit::ImageBudget& budget)
    : m_budget(budget), m_firstTransparent(first.transparentColor) {
    const QSize shown = kit::GifShownSize(screen, first, budget.Limits());
    // A screen past the limits: the first image's extent, and the first picture is the image
    // alone.
    const QSize size = shown.isEmpty()
                           ? QSize(first.left + first.size.width(), first.top + first.size.height())
                           : shown;
    m_canvas = budget.AllocateImage(size.width(), size.height(), QImage::Format_ARGB32, kFormat);
    m_canvas.fill(Qt::transparent);
    m_fixedBytes = 4 * PixelsOf(m_canvas.rect()) + DecoderBytes(first);
    // The first picture as its image object holds it and shows it.
    const QSize firstPicture = shown.isEmpty() ? first.size : shown;
    m_frameBytes = StoredBytes(firstPicture) + 4 * PixelsOf(QRect(QPoint(), firstPicture));
    if (HeldBytes() > kMaxImportBytes) {
        TooMuchMemory();
    }
    // Given back to the background or the empty canvas before it, the first image leaves
    // the canvas empty.
    if (!KeepsCanvas(first.state.disposal)) {
        const QRect area = AreaOf(first);
        m_budget.ChargeWork(PixelsOf(area), kFormat);
        Draw(first, qint64(first.size.width()) * first.size.height(), m_canvas, QPoint());
        m_shown = area;
    }
}

QRect clsGifFrameComposer::AreaOf(const kit::GifImage& image) const {
    return QRect(QPoint(image.left, image.top), image.size).intersected(m_canvas.rect());
}

void clsGifFrameComposer::Hold(const QRect& part, const kit::GifImage& image) {
    // The image's buffers and the frame's picture while it is added.
    const qint64 passing = std::max(m_passingBytes, DecoderBytes(image) + 4 * PixelsOf(part));
    const qint64 frameBytes = StoredBytes(part.size());
    if (m_fixedBytes + passing + m_frameBytes + frameBytes > kMaxImportBytes) {
        TooMuchMemory();
    }
    m_passingBytes = passing;
    m_frameBytes += frameBytes;
}

qint64 clsGifFrameComposer::Draw(const kit::GifImage& image, qint64 pixels, QImage& target,
                                 QPoint origin) const {
    if (image.picture.isNull()) {
        return 0;
    }
    std::array<QRgb, 256> colours{};
    const QList<QRgb> table = image.picture.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
        colours[size_t(i)] = table[i] | kOpaque;
    }
    const int width = image.size.width();
    const int transparent = image.state.transparent ? image.state.transparentIndex : -1;
    const QRect area = AreaOf(image);
    const int first = area.left() - image.left; // the columns that fall on the canvas
    const int last = area.right() - image.left;
    const bool ontoCanvas = &target == &m_canvas;
    const std::vector<int> rows = kit::GifRowOrder(image.size.height(), image.interlaced);
    qint64 uncovered = 0;
    for (size_t k = 0; k < rows.size() && qint64(k) * width < pixels; ++k) {
        const int row = rows[k];
        const int y = image.top + row;
        if (y < area.top() || y > area.bottom() || row >= image.picture.height()) {
            continue;
        }
        const int end = int(std::min<qint64>(last, pixels - qint64(k) * width - 1));
        const uchar* from = image.picture.constScanLine(row);
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y - origin.y()));
        const auto* canvas = reinterpret_cast<const QRgb*>(m_canvas.constScanLine(y));
        for (int x = first; x <= end; ++x) {
            const int index = from[x];
            if (index == transparent) {
                continue;
            }
            const int at = image.left + x;
            if (!ontoCanvas && qAlpha(canvas[at]) == 0) {
                ++uncovered;
            }
            to[at - origin.x()] = colours[size_t(index)];
        }
    }
    return uncovered;
}

QImage clsGifFrameComposer::Cut(const QRect& part, qint64& transparent) {
    QImage picture =
        m_budget.AllocateImage(part.width(), part.height(), QImage::Format_ARGB32, kFormat);
    transparent = 0;
    for (int y = 0; y < part.height(); ++y) {
        const auto* from =
            reinterpret_cast<const QRgb*>(m_canvas.constScanLine(part.top() + y)) + part.left();
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::copy(from, from + part.width(), to);
        transparent +=
            std::count_if(from, from + part.width(), [](QRgb pixel) { return qAlpha(pixel) == 0; });
    }
    return picture;
}

void clsGifFrameComposer::Clear(const QRect& part) {
    m_budget.ChargeWork(PixelsOf(part), kFormat);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_canvas.scanLine(y));
        std::fill(line + part.left(), line + part.right() + 1, QRgb(0));
    }
}

GifComposedFrame clsGifFrameComposer::Compose(const kit::GifImage& image) {
    const QRect area = AreaOf(image);
    // The rows the image's code stream reached: only they are drawn.
    const QRect reached =
        QRect(QPoint(image.left, image.top), image.picture.size()).intersected(m_canvas.rect());
    const bool keepsCanvas = KeepsCanvas(image.state.disposal);
    // The frame shows what the canvas shows with the image drawn over it.
    QRect part = m_shown.united(reached);
    if (part.isEmpty()) {
        part = QRect(0, 0, 1, 1); // nothing shows: a transparent pixel stands for the frame
    }
    Hold(part, image);
    // The image drawn; the frame is charged as it is cut from the canvas.
    m_budget.ChargeWork(std::min(image.decoded, PixelsOf(reached)), kFormat);

    GifComposedFrame frame;
    frame.delay = image.state.delay;
    frame.left = std::min(part.left(), kMaxPosition);
    frame.top = std::min(part.top(), kMaxPosition);
    frame.transparentColor = !platform::IsColorNone(image.transparentColor) ? image.transparentColor
                                                                            : m_firstTransparent;
    if (keepsCanvas) {
        // The image is drawn onto the frame alone: the canvas stays as it was before it.
        frame.picture = Cut(part, frame.seeThrough);
        frame.seeThrough -= Draw(image, image.decoded, frame.picture, part.topLeft());
        if (image.state.disposal == 2 && m_shown.intersects(area)) {
            Clear(m_shown.intersected(area));
            if (area.contains(m_shown)) {
                m_shown = QRect();
            }
        }
    } else {
        Draw(image, image.decoded, m_canvas, QPoint());
        m_shown = part;
        frame.picture = Cut(part, frame.seeThrough);
    }
    return frame;
}
