// The programs that write files, run in a session whose file-size limit (`ulimit -f`) their
// files pass: each reports "File too large" and ends as it does for any failed write,
// instead of being ended by the limit's signal.

#include "platform/AppPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Bytes a file of the session may hold: less than any of the files below.
constexpr rlim_t kFileSizeLimit = 512;

struct ProgramRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString errors;
};

// The program run with the arguments; within the file-size limit, and with the limit's signal
// as a session gives it (ending the program) when `limited`.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, bool limited) {
    QProcess process;
    if (limited) {
        process.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kFileSizeLimit;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    return {process.exitStatus(), process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

TEST(FileSizeLimitTest, AProgramWhoseFilePassesTheLimitSaysFileTooLargeAndEnds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir made(folder.filePath(QStringLiteral("made")));
    const QString maker = QStringLiteral(QUILLARET_SAMPLE_MAKER);
    ASSERT_EQ(RunProgram(maker, {made.path()}, false).exitCode, 0);
    const QString animation = made.filePath(QLatin1String(platform::kSampleAnimation));
    const QString library = made.filePath(QLatin1String(platform::kSampleLibrary));
    ASSERT_GT(QFileInfo(animation).size(), qint64(kFileSizeLimit));
    ASSERT_GT(QFileInfo(library).size(), qint64(kFileSizeLimit));

    const QString tools = QStringLiteral(QUILLARET_TOOLS_DIR);
    const struct {
        QString program;
        QStringList arguments;
    } programs[] = {
        {tools + QStringLiteral("/qlr-resave"),
         {animation, folder.filePath(QStringLiteral("a.qlr"))}},
        {tools + QStringLiteral("/qlb-resave"),
         {library, folder.filePath(QStringLiteral("l.qlb"))}},
        {maker, {folder.filePath(QStringLiteral("again"))}},
    };
    for (const auto& [program, arguments] : programs) {
        SCOPED_TRACE(program.toStdString());
        const ProgramRun run = RunProgram(program, arguments, true);
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("File too large")))
            << run.errors.toStdString();
    }
}
