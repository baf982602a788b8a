// The replay program: runs fuzz targets over their seeds (the shared corpus's files of the
// target's extensions and the files the program writes itself) and over the inputs saved
// in regressions/<target>/, under the sanitizers of the build, so that a fixed fault stays
// fixed. It also writes a target's seeds into a folder for libFuzzer.
//
//   fuzz_replay TARGET...              replays the targets (all of them when none is named)
//   fuzz_replay --write-seeds TARGET DIR
//   fuzz_replay --list

#include "FuzzTarget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

using fuzzsupport::FuzzTarget;

struct Seed {
    QString name;
    QByteArray bytes;
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<Seed> FilesIn(const QString& folder, const QStringList& extensions) {
    QList<Seed> seeds;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString ext = QFileInfo(path).suffix().toLower();
        if (extensions.isEmpty() || extensions.contains(ext)) {
            seeds.append({path, ReadAll(path)});
        }
    }
    std::sort(seeds.begin(), seeds.end(),
              [](const Seed& a, const Seed& b) { return a.name < b.name; });
    return seeds;
}

// The seeds: corpus files of the target's extensions, then the program's own files.
QList<Seed> SeedsOf(const FuzzTarget& target) {
    QList<Seed> seeds;
    if (!target.corpusExtensions.isEmpty()) {
        seeds = FilesIn(QStringLiteral(QUILLARET_CORPUS_DIR), target.corpusExtensions);
    }
    if (target.programSeeds != nullptr) {
        const QList<QByteArray> own = target.programSeeds();
        for (qsizetype i = 0; i < own.size(); ++i) {
            seeds.append({QStringLiteral("program-%1").arg(i), own[i]});
        }
    }
    return seeds;
}

const FuzzTarget* Find(const char* name) {
    for (const FuzzTarget* target : fuzzsupport::Targets()) {
        if (qstrcmp(target->name, name) == 0) {
            return target;
        }
    }
    std::fprintf(stderr, "fuzz_replay: no target named %s\n", name);
    return nullptr;
}

void Replay(const FuzzTarget& target) {
    QList<Seed> inputs = SeedsOf(target);
    const QList<Seed> regressions =
        FilesIn(QStringLiteral(QUILLARET_FUZZ_REGRESSIONS) + QLatin1Char('/') + target.name, {});
    inputs.append(regressions);
    int refused = 0;
    for (const Seed& input : inputs) {
        if (!fuzzsupport::RunOne(target, reinterpret_cast<const uint8_t*>(input.bytes.constData()),
                                 size_t(input.bytes.size()))) {
            ++refused;
        }
    }
    std::printf("%s: %lld inputs replayed (%lld regressions), %d refused by the reader\n",
                target.name, static_cast<long long>(inputs.size()),
                static_cast<long long>(regressions.size()), refused);
}

int WriteSeeds(const FuzzTarget& target, const QString& folder) {
    QDir().mkpath(folder);
    int written = 0;
    for (const Seed& seed : SeedsOf(target)) {
        QFile file(QDir(folder).filePath(QStringLiteral("seed-%1").arg(written++)));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "fuzz_replay: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    std::printf("%s: %d seeds written to %s\n", target.name, written, qPrintable(folder));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    fuzzsupport::Prepare();
    if (argc == 2 && qstrcmp(argv[1], "--list") == 0) {
        for (const FuzzTarget* target : fuzzsupport::Targets()) {
            std::printf("%s\n", target->name);
        }
        return 0;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-seeds") == 0) {
        const FuzzTarget* target = Find(argv[2]);
        return target != nullptr ? WriteSeeds(*target, QString::fromLocal8Bit(argv[3])) : 1;
    }
    if (argc == 1) {
        for (const FuzzTarget* target : fuzzsupport::Targets()) {
            Replay(*target);
        }
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const FuzzTarget* target = Find(argv[i]);
        if (target == nullptr) {
            return 1;
        }
        Replay(*target);
    }
    return 0;
}
