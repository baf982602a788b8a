#pragma once
// What the benchmarks that run the program's entry points share: the program with its main
// window on the offscreen platform, a user who answers every question with OK or No, the
// processor time, elapsed time and memory of one step, and a background load of busy
// processes. Each measured case runs in a child process of its own (a fresh home folder,
// nothing left from an earlier case), which prints one line that the parent reads back.

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "platform/PromptService.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/Settings.h"
#include "support/JpegWriter.h"
#include "support/RealContent.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace programruns {

// Answers every question as a user who wants nothing more: OK, No; counts the messages and
// remembers the last one.
class Answers : public platform::PromptService {
public:
    int MessageBox(const QString& text, const QString&, unsigned flags) override {
        last = text.simplified();
        ++count;
        return (flags & platform::MB_TYPEMASK) == platform::MB_YESNO ? platform::IDNO
                                                                     : platform::IDOK;
    }
    std::optional<QString> GetOpenFileName(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> GetSaveFileName(const platform::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> BrowseForFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    platform::Choice<platform::COLORREF> ChooseColor(platform::COLORREF, bool) override {
        return {};
    }
    platform::Choice<platform::LogFont> ChooseFont(const platform::LogFont&, bool,
                                                   const FontApply&) override {
        return {};
    }
    QString last;
    int count = 0;
};

// The busy processes of the background load the comparisons run under besides quietly: the
// environment's BENCH_LOAD, none when it is not set.
inline int LoadProcesses() {
    return std::max(0, qEnvironmentVariableIntValue("BENCH_LOAD"));
}

// A background load for as long as it lives: that many busy-load processes (a compiler's
// way with memory, see bench/tools/busy-load.cpp), started at once and given a second to
// take hold before the first measurement, and ended with it.
class BackgroundLoad {
public:
    BackgroundLoad(const QString& program, int processes) {
        for (int i = 0; i < processes; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProgram(program);
            process->start();
            if (process->waitForStarted()) {
                m_processes.push_back(std::move(process));
            }
        }
        QThread::sleep(1);
    }
    ~BackgroundLoad() {
        for (const auto& process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }
    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    // Whether every process asked for runs.
    bool Running(int processes) const { return int(m_processes.size()) == processes; }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// Kilobytes of a line of /proc/self/status.
inline double StatusKb(const char* field) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').front().toDouble();
        }
    }
    return 0;
}

// Seconds of the processor the program has used, user and system.
inline double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What one step cost: processor and elapsed seconds, the most memory it held above what
// the program held before, and what it still holds after (the allocator's free memory given
// back first).
struct Cost {
    double cpu = 0;
    double wall = 0;
    double peakMb = 0;
    double heldMb = 0;
};

inline Cost Measure(const std::function<void()>& step) {
    malloc_trim(0);
    const double before = StatusKb("VmRSS:");
    // Lowers the peak of the resident memory to what is resident now.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
    const double processorBefore = ProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    step();
    Cost cost;
    cost.wall = double(timer.nsecsElapsed()) / 1e9;
    cost.cpu = ProcessorSeconds() - processorBefore;
    cost.peakMb = (StatusKb("VmHWM:") - before) / 1024;
    malloc_trim(0);
    cost.heldMb = (StatusKb("VmRSS:") - before) / 1024;
    return cost;
}

// The middle of the values (the upper one of the two middles of an even count).
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The median of one field of the items.
template <typename Item> double MedianOf(const std::vector<Item>& items, double Item::*field) {
    std::vector<double> values;
    for (const Item& item : items) {
        values.push_back(item.*field);
    }
    return Median(values);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The program as a user starts it: the main window with a new animation, its first-run
// questions answered; then warmed by inserting a small photograph into its one frame, which
// the step to be measured takes place in.
class Program {
public:
    explicit Program(QApplication& application) {
        platform::RegisterArchivedClasses();
        platform::Settings::SetValue(QStringLiteral("Options"), QStringLiteral("IsNotFirstTime400"),
                                     1);
        platform::PromptService::Install(&answers);
        m_ready = m_app.InitInstance({});
        for (int round = 0; round < 20; ++round) {
            application.processEvents();
        }
        const QString warm = m_folder.filePath(QStringLiteral("warm.jpg"));
        m_ready =
            m_ready && WriteFile(warm, testsupport::WriteJpeg(realcontent::Photo(64, 48), false));
        if (clsPageView* view = View()) {
            view->InsertObjectAt(10, 10, kToolImage, warm);
            view->viewport()->repaint();
            application.processEvents();
        }
        answers.count = 0;
    }
    ~Program() { platform::PromptService::Install(nullptr); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    clsPageView* View() const {
        clsMainFrame* main = GetMainFrame();
        return m_ready && main ? main->ActivePageView() : nullptr;
    }
    clsOrvex* Animation() const {
        clsMainFrame* main = GetMainFrame();
        return m_ready && main ? main->ActiveDocument() : nullptr;
    }
    // The small photograph the program was warmed with.
    QString WarmPicture() const { return m_folder.filePath(QStringLiteral("warm.jpg")); }
    // The objects of the current frame (the small photograph's among them).
    int Objects() const {
        clsPage* frame = Animation()->GetFrame(Animation()->GetCurrentIndex());
        return frame ? frame->GetObjects().GetSize() : 0;
    }

    Answers answers;

private:
    QTemporaryDir m_folder;
    clsOrvexApp m_app;
    bool m_ready = false;
};

// Puts the BMP file's bytes on the clipboard, as another program copies a bitmap.
inline void CopyBitmapFile(const QString& path) {
    auto* data = new QMimeData;
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    data->setData(QStringLiteral("image/bmp"), file.readAll());
    QGuiApplication::clipboard()->setMimeData(data);
}

// What a child reports of its case: the cost, the objects of the frame, the frames the step
// added and the messages it showed (the last one's text).
struct Outcome {
    Cost cost;
    int objects = 0;
    int framesAdded = 0;
    int messages = 0;
    QString lastMessage;

    void Print() const {
        std::printf("%.3f\t%.3f\t%.1f\t%.1f\t%d\t%d\t%d\t%s\n", cost.cpu, cost.wall, cost.peakMb,
                    cost.heldMb, objects, framesAdded, messages, qPrintable(lastMessage.left(150)));
        std::fflush(stdout);
    }
    QString Describe() const {
        return QStringLiteral("objects %1, frames added %2, messages %3%4")
            .arg(objects)
            .arg(framesAdded)
            .arg(messages)
            .arg(lastMessage.isEmpty() ? QString() : QStringLiteral(": ") + lastMessage);
    }
};

// What the rounds of one case gave: its costs and the last round's outcome; failed when a
// round could not run.
struct CaseRounds {
    std::vector<Cost> costs;
    Outcome last;
    bool failed = false;
};

// Runs the program again with the case's name and file, in a home folder of its own, and
// gives the outcome it printed; nothing when it failed.
inline std::optional<Outcome> RunChild(const QString& program, const char* name,
                                       const QString& path) {
    QTemporaryDir home;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("TMPDIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setReadChannel(QProcess::StandardOutput);
    child.start(program, {QString::fromLatin1(name), path});
    child.waitForFinished(-1);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList fields =
        lines.isEmpty() ? QStringList() : lines.back().split(QLatin1Char('\t'));
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || fields.size() < 8) {
        return std::nullopt;
    }
    Outcome outcome;
    outcome.cost = {fields[0].toDouble(), fields[1].toDouble(), fields[2].toDouble(),
                    fields[3].toDouble()};
    outcome.objects = fields[4].toInt();
    outcome.framesAdded = fields[5].toInt();
    outcome.messages = fields[6].toInt();
    outcome.lastMessage = fields[7];
    return outcome;
}

// The main of a program of cases: without a case, runAll (given the program's path); with
// a case's name and file, that case in this process (what runAll runs in each child).
template <typename CaseList, typename RunAll, typename RunCase>
int Main(int argc, char** argv, const CaseList& cases, RunAll runAll, RunCase runCase) {
    platform::IgnoreFileSizeSignal();
    if (argc < 3) {
        QCoreApplication application(argc, argv);
        return runAll(QCoreApplication::applicationFilePath());
    }
    QApplication application(argc, argv);
    for (const auto& test : cases) {
        if (qstrcmp(test.name, argv[1]) == 0) {
            return runCase(test, QString::fromLocal8Bit(argv[2]), application);
        }
    }
    std::fprintf(stderr, "no case %s\n", argv[1]);
    return 2;
}

} // namespace programruns
