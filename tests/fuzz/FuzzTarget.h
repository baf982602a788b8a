#pragma once
// One fuzz target per reader of outside data, one file per target in targets/. A target
// file holds one QUILLARET_FUZZ_TARGET: its name, the extensions of the shared corpus's
// files that seed it, the files the program writes itself that seed it (or nullptr), and
// the body that reads one input. The same file builds into a libFuzzer program (`make
// fuzz`) and into the replay program that `make test` runs over every target's seeds and
// saved regressions (regressions/<name>/).
//
//   QUILLARET_FUZZ_TARGET(png, QStringList{"png"}, nullptr) {
//       platform::imagekit::ImageBudget budget(fuzzsupport::FuzzLimits());
//       platform::imagekit::DecodePng(input, budget);
//   }
//
// The reader's own refusals (ImageKitError, ArchiveError, FileError) are expected; any
// other exception, a sanitizer report, a slow input or a large allocation is a finding.

#include "platform/imagekit/ImageLimits.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

struct FuzzTarget {
    const char* name;
    // Seeds from the shared corpus: its files with these extensions (lower case).
    QStringList corpusExtensions;
    // Seeds the program writes itself; nullptr when it writes no such files.
    QList<QByteArray> (*programSeeds)();
    // Reads one input.
    void (*run)(const QByteArray& input);
};

// Adds the target to the replay program's list.
struct Registration {
    explicit Registration(const FuzzTarget* target);
};

// The targets of this program.
const QList<const FuzzTarget*>& Targets();

// What every reader needs, made once: an offscreen GUI application (fonts, painting) and
// the archived classes; and, as in every program that writes files, a write past the
// file-size limit fails instead of ending the run.
void Prepare();

// Runs the target over one input as libFuzzer and the replay program do: the input lies
// in a buffer of exactly its size, and the reader's own refusals are caught. False when
// the reader refused the input.
bool RunOne(const FuzzTarget& target, const uint8_t* data, size_t size);

// The picture readers work within these while fuzzing: well below the program's, so that
// any picture the kit accepts decodes within libFuzzer's time and memory limits. The code
// paths are the program's: only the numbers are smaller.
platform::imagekit::ImageLimits FuzzLimits();

} // namespace fuzzsupport

#ifdef QUILLARET_LIBFUZZER
#define QUILLARET_FUZZ_ENTRY(TARGET)                                                               \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                      \
        fuzzsupport::RunOne(TARGET, data, size);                                                   \
        return 0;                                                                                  \
    }
#else
#define QUILLARET_FUZZ_ENTRY(TARGET)                                                               \
    static const fuzzsupport::Registration kRegistration_##TARGET{&TARGET};
#endif

#define QUILLARET_FUZZ_TARGET(NAME, EXTENSIONS, SEEDS)                                             \
    static void FuzzRun_##NAME(const QByteArray& input);                                           \
    static const fuzzsupport::FuzzTarget kFuzzTarget_##NAME{#NAME, EXTENSIONS, SEEDS,              \
                                                            FuzzRun_##NAME};                       \
    QUILLARET_FUZZ_ENTRY(kFuzzTarget_##NAME)                                                       \
    static void FuzzRun_##NAME(const QByteArray& input)
