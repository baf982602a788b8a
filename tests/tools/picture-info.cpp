// picture-info FILE...: reads each file through the program's picture reader and prints
// one line per file: its size and number of frames, or the reader's message.

#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"
#include "platform/imagekit/PictureReader.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

namespace kit = platform::imagekit;

namespace {

QString Describe(const QString& path) {
    const QByteArray data = kit::ReadPictureFile(path);
    const kit::PictureFormat format = kit::FormatFromExtension(path);
    QSize size;
    int frames = 1;
    kit::ImageBudget budget;
    if (format == kit::PictureFormat::Gif) {
        kit::GifDecoder decoder(data, budget);
        size = decoder.ReadFirstImage().picture.size();
        // The further images as an import reads them: up to the end or the first damage.
        try {
            while (decoder.ReadNextImage()) {
                ++frames;
            }
        } catch (const kit::ImageKitError&) {
        }
    } else {
        size = kit::DecodePicture(data, format, budget).size();
    }
    return QStringLiteral("%1 x %2, %3 %4")
        .arg(size.width())
        .arg(size.height())
        .arg(frames)
        .arg(frames == 1 ? QStringLiteral("frame") : QStringLiteral("frames"));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: picture-info FILE...\n";
        return 2;
    }
    for (const QString& path : args) {
        QString line;
        try {
            line = Describe(path);
        } catch (const kit::ImageKitError& e) {
            line = e.Text();
        } catch (const std::bad_alloc&) {
            line = QStringLiteral("There is not enough memory to read the picture.");
        }
        out << path << ": " << line.replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    }
    return 0;
}
