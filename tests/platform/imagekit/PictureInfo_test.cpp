// picture-info on real and broken files: one line per file, never a crash.

#include "support/Bytes.h"
#include "support/Giflib.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the picture-info program as a process of its own and compares what it prints: a line for
// each path given, in the same order, beginning with the path and ": ". One test writes good,
// damaged, unsupported and missing files and expects exact texts; the other walks the sample
// folder and checks only how the lines begin. Both expect exit code 0, since an unreadable picture
// is an answer and not a failure of the program.
struct InfoRun {
    int exitCode = -1;
    QStringList lines;
};

InfoRun PictureInfo(const QStringList& files) {
    QProcess process;
    process.start(QStringLiteral(QUILLARET_TOOLS_DIR "/picture-info"), files);
    EXPECT_TRUE(process.waitForFinished(120000));
    InfoRun run;
    // The exit code means nothing after a crash, so a crash becomes -1, which the expected 0 never
    // matches.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty string; dropping the last keeps one entry per
    // printed line.
    if (!run.lines.isEmpty() && run.lines.last().isEmpty()) {
        run.lines.removeLast();
    }
    return run;
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& data) {
    return testsupport::WriteFile(dir.filePath(QLatin1String(name)), data);
}

} // namespace

TEST(PictureInfoTest, PrintsSizeAndFramesOrTheReadersMessage) {
    QTemporaryDir dir;
    testsupport::GiflibFile gif;
    gif.width = 5;
    gif.height = 4;
    gif.globalPalette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int i = 0; i < 3; ++i) {
        testsupport::GiflibImage image;
        image.width = 5;
        image.height = 4;
        // 5 x 4 pixels need 20 indices; i & 1 makes the frames black, white, black.
        image.indices.assign(20, static_cast<uint8_t>(i & 1));
        gif.images.push_back(image);
    }
    QImage png(7, 2, QImage::Format_RGB32);
    png.fill(Qt::blue);
    const QString pngPath = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(png.save(pngPath));
    const QStringList files = {
        Write(dir, "anim.gif", testsupport::WriteWithGiflib(gif)),
        pngPath,
        Write(dir, "cut.gif", QByteArray("GIF89a")),
        Write(dir, "notes.txt", QByteArray("text")),
        dir.filePath(QStringLiteral("missing.bmp")),
    };
    const InfoRun run = PictureInfo(files);
    EXPECT_EQ(run.exitCode, 0);
    const QStringList expected = {
        files[0] + QStringLiteral(": 5 x 4, 3 frames"),
        files[1] + QStringLiteral(": 7 x 2, 1 frame"),
        files[2] + QStringLiteral(": The GIF file is damaged: the data ends too early."),
        files[3] + QStringLiteral(": The picture format is not supported."),
        files[4] + QStringLiteral(": The file cannot be opened."),
    };
    EXPECT_EQ(run.lines, expected);
}

TEST(PictureInfoTest, AnswersEveryCorpusFile) {
    const QDir corpus(QStringLiteral(QUILLARET_CORPUS_DIR));
    if (!corpus.exists()) {
        GTEST_SKIP() << "no sample files at " << QUILLARET_CORPUS_DIR;
    }
    QStringList files;
    // Folders still to be read wait here: a folder found goes to the end of the queue, a file into
    // the list, until no folder is left.
    QStringList pending = {corpus.absolutePath()};
    while (!pending.isEmpty()) {
        const QDir dir(pending.takeFirst());
        for (const QFileInfo& info :
             dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            (info.isDir() ? pending : files).append(info.absoluteFilePath());
        }
    }
    const InfoRun run = PictureInfo(files);
    EXPECT_EQ(run.exitCode, 0);
    // Must stop the test on a mismatch, as the loop below indexes the lines by the files'
    // positions.
    ASSERT_EQ(run.lines.size(), files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        EXPECT_TRUE(run.lines[i].startsWith(files[i] + QStringLiteral(": ")))
            << run.lines[i].toStdString();
    }
}
