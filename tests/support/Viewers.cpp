#include "support/Viewers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Debian's ImageMagick 6; `convert` elsewhere on the path may be another program's.
const char* const kConvert = "/usr/bin/convert-im6.q16";
// A viewer takes seconds for a long clip or a browser's start; one that hangs fails the test.
constexpr int kViewerMs = 300'000;

QString BrowserFramesScript() {
    return QStringLiteral(QUILLARET_SUPPORT_DIR "/browser-frames");
}

// The program's standard output, or a null text (with what it said) when it failed.
QByteArray Run(const QString& program, const QStringList& arguments, QString* errors) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kViewerMs)) {
        process.kill();
        process.waitForFinished();
        *errors = QStringLiteral("%1 did not finish").arg(program);
        return {};
    }
    *errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0
               ? process.readAllStandardOutput()
               : QByteArray();
}

// ImageMagick's frames of the file and their delays.
ViewerShows ImageMagickFrames(const QString& path) {
    QTemporaryDir dir;
    QString errors;
    // Each composed frame as a PNG with its alpha, and each frame's delay on a line.
    const QByteArray delays =
        Run(QString::fromLatin1(kConvert),
            {path, QStringLiteral("-coalesce"), QStringLiteral("-write"),
             QStringLiteral("PNG32:") + dir.filePath(QStringLiteral("f%05d.png")),
             QStringLiteral("-format"), QStringLiteral("%T\n"), QStringLiteral("info:")},
            &errors);
    ViewerShows shows;
    const QList<QByteArray> lines = delays.split('\n');
    const QStringList files =
        QDir(dir.path()).entryList({QStringLiteral("f*.png")}, QDir::Files, QDir::Name);
    if (files.isEmpty() || lines.size() < files.size()) {
        shows.refusal = errors.isEmpty() ? QStringLiteral("no frames") : errors;
        return shows;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        ViewerFrame frame;
        frame.picture = QImage(dir.filePath(files[i])).convertToFormat(QImage::Format_ARGB32);
        frame.delay = lines[i].trimmed().toInt();
        shows.frames.push_back(std::move(frame));
    }
    return shows;
}

// The browser's frames of each file, in the order given; a file it refused has none.
std::vector<std::vector<QImage>> BrowserFrames(const QStringList& paths, QString* errors) {
    const QByteArray output =
        Run(QStringLiteral("/usr/bin/python3"), QStringList{BrowserFramesScript()} + paths, errors);
    std::vector<std::vector<QImage>> files;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.front() == "file" || fields.front() == "refused") {
            files.emplace_back();
        } else if (fields.front() == "frame" && fields.size() == 4 && !files.empty()) {
            const int width = fields[1].toInt();
            const int height = fields[2].toInt();
            const QByteArray rgba = QByteArray::fromHex(fields[3]);
            QImage picture(width, height, QImage::Format_ARGB32);
            if (rgba.size() != qsizetype(width) * height * 4) {
                continue;
            }
            for (int y = 0; y < height; ++y) {
                auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
                const auto* from = reinterpret_cast<const uchar*>(rgba.constData()) + y * width * 4;
                for (int x = 0; x < width; ++x, from += 4) {
                    to[x] = qRgba(from[0], from[1], from[2], from[3]);
                }
            }
            files.back().push_back(std::move(picture));
        }
    }
    if (files.size() != size_t(paths.size())) {
        files.clear();
    }
    return files;
}

// The same pixels shown, the same see-through; a channel may differ by the rounding of a
// colour conversion.
bool ShowAlike(const QImage& a, const QImage& b) {
    constexpr int kRounding = 2;
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if ((qAlpha(p) == 0) != (qAlpha(q) == 0)) {
                return false;
            }
            if (qAlpha(p) != 0 && (std::abs(qRed(p) - qRed(q)) > kRounding ||
                                   std::abs(qGreen(p) - qGreen(q)) > kRounding ||
                                   std::abs(qBlue(p) - qBlue(q)) > kRounding)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

QString MissingViewers() {
    QString errors;
    if (!QFileInfo(QString::fromLatin1(kConvert)).isExecutable() ||
        !Run(QString::fromLatin1(kConvert), {QStringLiteral("-version")}, &errors)
             .contains("ImageMagick")) {
        return QStringLiteral("ImageMagick is not installed: the Debian package imagemagick "
                              "(scripts/install-deps installs it) is the viewer GIF files are "
                              "compared with");
    }
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()) {
        return QStringLiteral("Chromium is not installed: the Debian package chromium "
                              "(scripts/install-deps installs it) decides where ImageMagick "
                              "shows a GIF otherwise than a browser");
    }
    return {};
}

std::vector<ViewerShows> ViewerFrames(const QStringList& paths) {
    if (const QString missing = MissingViewers(); !missing.isEmpty()) {
        ADD_FAILURE() << missing.toStdString();
        return {};
    }
    QString errors;
    const std::vector<std::vector<QImage>> browser = BrowserFrames(paths, &errors);
    if (browser.empty()) {
        ADD_FAILURE() << "the browser showed no frames: " << errors.toStdString();
        return {};
    }
    std::vector<ViewerShows> shown;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        ViewerShows shows = ImageMagickFrames(paths[i]);
        const std::vector<QImage>& decided = browser[size_t(i)];
        // ImageMagick refuses some files browsers show (an image that runs past the corner
        // of the screen): the browser's frames stand.
        if (shows.frames.empty()) {
            for (const QImage& picture : decided) {
                shows.browserFrames.push_back(int(shows.frames.size()));
                shows.frames.push_back(ViewerFrame{picture, -1});
            }
        }
        // A browser that stops at damage ImageMagick reads past leaves it the frames after.
        for (size_t k = 0; k < shows.frames.size() && k < decided.size(); ++k) {
            if (!ShowAlike(shows.frames[k].picture, decided[k])) {
                shows.frames[k].picture = decided[k];
                shows.browserFrames.push_back(int(k));
            }
        }
        shown.push_back(std::move(shows));
    }
    return shown;
}

} // namespace testsupport
