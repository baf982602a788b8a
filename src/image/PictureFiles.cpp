#include "image/PictureFiles.h"

#include "common/ProgramEnvironment.h"
#include "platform/PromptService.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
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

} // namespace

bool DrawImageFileByExtension(const QString& path, QImage& bitmap, QSize& size, int flag,
                              platform::COLORREF* keyColour, bool quiet) {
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
        kit::ImageBudget budget;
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
            bitmap = OnWhite(size, image, budget, name);
            break;
        }
        case kit::PictureFormat::Gif: {
            kit::GifDecoder decoder(data, budget);
            const kit::GifImage first = decoder.ReadFirstImage();
            size = first.picture.size();
            bitmap = budget.ConvertImage(first.picture, QImage::Format_RGB32, name);
            if (keyColour != nullptr && !platform::IsColorNone(first.transparentColor)) {
                *keyColour = first.transparentColor;
            }
            if (flag != 0 && decoder.IsVersion89a()) {
                ProgramEnvironment::Get().GifReadFrames(decoder, first);
            }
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
        default: {
            const QImage image = kit::DecodePicture(data, format, budget);
            size = image.size();
            bitmap = OnWhite(size, image, budget, name);
            break;
        }
        }
    } catch (const kit::ImageKitError& e) {
        report(e.Text());
        bitmap = QImage();
        return false;
    }
    return true;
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
