// Linked into every benchmark program: as in the program, a write past the file-size limit of
// the session fails ("File too large") instead of the limit's signal ending the run, for the
// benchmarks write animations, pictures and GIF files. The benchmark library owns main, so
// this happens as the program is loaded.

#include "platform/SaveFile.h"

namespace {

[[maybe_unused]] const bool kFileSizeSignalIgnored = [] {
    platform::IgnoreFileSizeSignal();
    return true;
}();

} // namespace
