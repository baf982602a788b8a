#include "image/PictureFiles.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "image/KeyColour.h"
#include "platform/PromptService.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/JpegDecoder.h"
#include "platform/imagekit/PictureReader.h"

#include <QPainter>

namespace kit = platform::imagekit;

namespace {

// A white picture of the size with the image drawn over it at the top-left, charged to
// the file's budget: a new picture, filled, then drawn over.
QImage OnWhite(QSize size, const QImage& image, kit::ImageBudget& budget, const char* name) {
    QImage canvas = budget.AllocateImage(size.width(), size.height(), QImage::Format_RGB32, name);
    budget.ChargeWork(qint64(size.width()) * size.height(), name);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    return canvas;
}

// The picture as RGB32 with its transparent parts over white, as OnWhite draws it: an
// opaque RGB32 picture as it is, one with alpha made opaque in its own pixels (one pass,
// premultiplying ARGB32 on the way), any other converted once.
QImage Opaque(QImage image, kit::ImageBudget& budget, const char* name) {
    if (image.format() == QImage::Format_RGB32) {
        return image;
    }
    if (!image.hasAlphaChannel()) {
        return budget.ConvertImage(image, QImage::Format_RGB32, name);
    }
    const qint64 pixels = qint64(image.width()) * image.height();
    if (image.format() != QImage::Format_ARGB32_Premultiplied &&
        image.format() != QImage::Format_ARGB32) {
        // Other formats with alpha become premultiplied in new pixels.
        budget.ChargeWork(pixels, name);
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            throw kit::ImageKitError(
                QStringLiteral("There is not enough memory to read the %1 picture.")
                    .arg(QLatin1String(name)),
                kit::ImageKitError::Cause::Limit);
        }
    }
    budget.ChargeWork(pixels, name);
    const bool straight = image.format() == QImage::Format_ARGB32;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Over white each premultiplied channel gains what the alpha leaves uncovered.
            const QRgb p = straight ? qPremultiply(line[x]) : line[x];
            const uint32_t uncovered = 255 - qAlpha(p);
            line[x] = 0xFF000000u | (p + uncovered * 0x010101u);
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

// The first picture of a GIF as a viewer shows it, ARGB32 with alpha 0 where it shows
// nothing: its logical screen (grown to hold the first image) with the image at its place,
// or the image alone when the limits take no picture of the screen's size. `at` receives
// where the picture's top-left stands on the screen.
QImage GifFirstPicture(const kit::GifDecoder& decoder, const kit::GifImage& first,
                       kit::ImageBudget& budget, QPoint& at) {
    QImage image = first.picture;
    QList<QRgb> table = image.colorTable();
    for (QRgb& colour : table) {
        colour |= 0xFF000000u;
    }
    if (first.state.transparent && first.state.transparentIndex < table.size()) {
        table[first.state.transparentIndex] &= 0x00FFFFFFu;
    }
    image.setColorTable(table);
    const QImage shown = budget.ConvertImage(image, QImage::Format_ARGB32, "GIF");
    const QSize screen = kit::GifShownSize(QSize(decoder.ScreenWidth(), decoder.ScreenHeight()),
                                           first, budget.Limits());
    at = QPoint(first.left, first.top);
    if (screen.isEmpty() || screen == shown.size()) {
        return shown;
    }
    QImage canvas =
        budget.AllocateImage(screen.width(), screen.height(), QImage::Format_ARGB32, "GIF");
    budget.ChargeWork(qint64(screen.width()) * screen.height(), "GIF");
    canvas.fill(Qt::transparent);
    for (int y = 0; y < shown.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
        std::copy(from, from + shown.width(),
                  reinterpret_cast<QRgb*>(canvas.scanLine(first.top + y)) + first.left);
    }
    at = QPoint();
    return canvas;
}

// DrawImageFileByExtension, with a JPEG decoded at the smallest of its reduced scales that
// still covers `reduceTo` when that is given.
bool RenderPictureFile(const QString& path, QImage& bitmap, QSize& size, int flag,
                       platform::COLORREF* keyColour, bool quiet, QSize reduceTo) {
    bitmap = QImage();
    const kit::PictureFormat format = kit::FormatFromExtension(path);
    auto report = [&](const QString& text) {
        if (!quiet) {
            platform::ShowMessage(text, platform::MB_OK | platform::MB_ICONERROR);
        }
    };
    if (format == kit::PictureFormat::Unknown) {
        report(QStringLiteral("Please make sure image file %1 has a supported file extension.")
                   .arg(path));
        return false;
    }
    try {
        const QByteArray data = kit::ReadPictureFile(path);
        kit::ImageBudget budget(kit::LimitsFor(format));
        const char* name = kit::FormatName(format);
        switch (format) {
        case kit::PictureFormat::Bmp: {
            // A bitmap that cannot be read gets the bitmap route's own message.
            QImage image;
            try {
                image = kit::DecodePicture(data, format, budget);
            } catch (const kit::ImageKitError&) {
                report(QStringLiteral("Bad file format.\n\n%1").arg(path));
                return false;
            }
            size = image.size();
            bitmap = Opaque(std::move(image), budget, name);
            break;
        }
        case kit::PictureFormat::Gif: {
            kit::GifDecoder decoder(data, budget);
            const kit::GifImage first = decoder.ReadFirstImage();
            QPoint at;
            QImage picture = GifFirstPicture(decoder, first, budget, at);
            size = picture.size();
            if (flag != 0 && decoder.IsVersion89a()) {
                ProgramEnvironment::Get().GifReadFrames(path, decoder, first,
                                                        platform::Point(at.x(), at.y()));
            }
            // Keyed once the import has asked whether the animation takes the file's
            // transparent colour.
            const platform::COLORREF key = HoldSeeThrough(
                picture, first.transparentColor, ProgramEnvironment::Get().Options().TransColor,
                decoder.BackgroundColor());
            if (keyColour != nullptr && !platform::IsColorNone(key)) {
                *keyColour = key;
            }
            bitmap = std::move(picture);
            break;
        }
        case kit::PictureFormat::Icon:
        case kit::PictureFormat::Cursor:
        case kit::PictureFormat::AnimatedCursor: {
            // Icons and cursors come out 32 x 32 with the image at its own size.
            const QImage icon = kit::DecodePicture(data, format, budget);
            size = QSize(32, 32);
            bitmap = OnWhite(size, icon, budget, name);
            break;
        }
        case kit::PictureFormat::Jpeg: {
            QSize stored;
            QImage image = kit::DecodeJpegToCover(data, budget, reduceTo, &stored);
            size = stored;
            bitmap = Opaque(std::move(image), budget, name);
            break;
        }
        default: {
            QImage image = kit::DecodePicture(data, format, budget);
            size = image.size();
            bitmap = Opaque(std::move(image), budget, name);
            break;
        }
        }
    } catch (const kit::ImageKitError& e) {
        report(QStringLiteral("%1\n\n%2").arg(e.Text(), path));
        bitmap = QImage();
        return false;
    }
    return true;
}

} // namespace

bool DrawImageFileByExtension(const QString& path, QImage& bitmap, QSize& size, int flag,
                              platform::COLORREF* keyColour, bool quiet) {
    return RenderPictureFile(path, bitmap, size, flag, keyColour, quiet, QSize());
}

QImage PreviewPictureFile(const QString& path, QSize fit, QSize& size) {
    QImage bitmap;
    QSize stored;
    if (!RenderPictureFile(path, bitmap, stored, 0, nullptr, true, fit)) {
        return {};
    }
    size = stored;
    return bitmap;
}

void BlitBitmapToRect(QPainter* dc, const QImage* bitmap, int left, int top, int right,
                      int bottom) {
    if (dc == nullptr || bitmap == nullptr) {
        return;
    }
    const QPainter::CompositionMode mode = dc->compositionMode();
    dc->setCompositionMode(QPainter::CompositionMode_Source);
    dc->drawImage(QPoint(left, top), *bitmap, QRect(0, 0, right - left, bottom - top));
    dc->setCompositionMode(mode);
}
