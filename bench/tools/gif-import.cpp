// gif-import FILE.gif: the GIF frame import as a user runs it, against the program's own
// decoder on the same file. When FILE.gif does not exist it is made first: 380 frames of
// 472x298, smooth gradients with moving blobs and grain, reduced and written by the program.
// Prints the frames imported, the seconds the decoder takes to decode every image of the
// file (the best of three runs), the seconds the import takes (an image object inserted
// from the file into a new animation of the file's size, offscreen with the frame list
// shown, which makes every further image a frame; the best of three runs) and their ratio.

#include "BenchProgram.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/PageView.h"
#include "app/gif/GifWriter.h"
#include "app/gif/KColorReduction.h"
#include "common/OrvexOptions.h"
#include "objects/DrawingTools.h"
#include "platform/PackedDib.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/StderrPrompts.h"
#include "platform/imagekit/GifDecoder.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/PictureReader.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

namespace kit = platform::imagekit;

constexpr int kFrames = 380;
constexpr int kWidth = 472;
constexpr int kHeight = 298;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Frame i of a short clip: a gradient, two blobs moving across it, and grain.
QImage ClipFrame(int i) {
    QImage frame(kWidth, kHeight, QImage::Format_RGB32);
    uint32_t seed = 12345u + uint32_t(i) * 7919u;
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            const int dx = x - kWidth / 2, dy = y - kHeight / 2;
            const int radial = std::max(0, 255 - int(std::sqrt(double(dx * dx + dy * dy))));
            row[x] = qRgb(std::clamp(x * 255 / kWidth + grain, 0, 255),
                          std::clamp(radial + grain, 0, 255),
                          std::clamp(y * 255 / kHeight + grain, 0, 255));
        }
    }
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int x = (i * 3) % (kWidth - 120);
    painter.setBrush(QColor(230, 180 - i / 3, 60 + i / 3));
    painter.drawEllipse(x, 60, 120, 120);
    painter.setBrush(QColor(40, 90 + i / 4, 200));
    painter.drawEllipse(kWidth - x - 100, 150, 100, 100);
    return frame;
}

bool MakeClip(const QString& path) {
    clsGifWriter writer(path);
    bool written = writer.WriteGifHeader(kWidth, kHeight, 0, 0);
    for (int i = 0; written && i < kFrames; ++i) {
        written = writer.WriteGifFrame(ReducePictureTo256Colors(ClipFrame(i)), 4,
                                       platform::kColorNone, 0, 0);
    }
    return written && writer.WriteGifTrailer();
}

// Decodes every image of the file; the number of images.
int DecodeAll(const QString& path) {
    kit::ImageBudget budget;
    kit::GifDecoder decoder(kit::ReadPictureFile(path), budget);
    decoder.ReadFirstImage();
    int images = 1;
    while (decoder.ReadNextImage()) {
        ++images;
    }
    return images;
}

} // namespace

int main(int argc, char** argv) {
    platform::IgnoreFileSizeSignal();
    const bench::OwnSettings settings;
    QApplication application(argc, argv);
    platform::StderrPrompts prompts;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: gif-import FILE.gif\n");
        return 2;
    }
    const QString path = QFileInfo(arguments[0]).absoluteFilePath();
    if (!QFileInfo::exists(path) && !MakeClip(path)) {
        std::fprintf(stderr, "%s: not made\n", qPrintable(path));
        return 1;
    }

    double decodeSeconds = 1e9;
    int images = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        images = DecodeAll(path);
        decodeSeconds = std::min(decodeSeconds, SecondsSince(start));
    }

    platform::RegisterArchivedClasses();
    bench::StoreOption("IsNotFirstTime400", 1);
    // Image objects at the opacity a first run gives them.
    bench::StoreOption("DfltOpacity", OrvexOptions().DfltOpacity);
    kit::ImageBudget budget;
    const kit::GifDecoder screen(kit::ReadPictureFile(path), budget);
    bench::StoreOption("PageSizeX", screen.ScreenWidth());
    bench::StoreOption("PageSizeY", screen.ScreenHeight());
    clsOrvexApp app;
    if (!app.InitInstance({}) || !app.MainFrame()->ActivePageView()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // The best of three imports, each into a new animation, as the decoding is timed.
    double importSeconds = 1e9;
    std::vector<double> importRuns;
    int imported = 0;
    for (int run = 0; run < 3; ++run) {
        if (run > 0 && !app.NewAnimation()) {
            std::fprintf(stderr, "no new animation\n");
            return 1;
        }
        // The frame list is shown, as it is to a user who watches the frames arrive.
        if (!app.MainFrame()->IsBirdsEyeBarVisible()) {
            app.MainFrame()->OnViewFrameList();
        }
        QApplication::processEvents();
        clsOrvex* animation = app.MainFrame()->ActiveDocument();
        const int before = animation->GetFrameCount();
        const auto start = std::chrono::steady_clock::now();
        app.MainFrame()->ActivePageView()->InsertObjectAt(0, 0, kToolImage, path);
        importRuns.push_back(SecondsSince(start));
        importSeconds = std::min(importSeconds, importRuns.back());
        imported = animation->GetFrameCount() - before + 1;
        animation->SetModifiedFlag(false);
        if (!app.CloseOpenAnimation()) {
            std::fprintf(stderr, "the animation did not close\n");
            return 1;
        }
    }

    std::printf("%d images decoded, %d imported as frames of %dx%d\n", images, imported,
                screen.ScreenWidth(), screen.ScreenHeight());
    std::printf("import runs %.3f s, %.3f s, %.3f s\n", importRuns[0], importRuns[1],
                importRuns[2]);
    std::printf("decode %.3f s, import %.3f s, import / decode %.2f\n", decodeSeconds,
                importSeconds, importSeconds / decodeSeconds);
    return imported == images ? 0 : 1;
}
