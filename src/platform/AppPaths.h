#pragma once
// Where the program's files live. Read-only data (help pages, samples) is installed under
// share/quillaret beside the program's bin folder; a build tree lays the same data out in
// share/quillaret of its build folder. Files the program writes (the settings file, default
// files) go to the user's configuration folder; the user's changed copies of shipped data
// (a sample library the user added to) go to the user's data folder.

#include <QString>

namespace platform {

// The first run's sample animation and library, below the read-only data folder.
inline constexpr char kSamplesFolder[] = "Samples400";
inline constexpr char kSampleAnimation[] = "Samples400/Sample.qlr";
inline constexpr char kSampleLibrary[] = "Samples400/General Library.qlb";

// The read-only data folder, with a trailing '/'.
QString DataFolder();
// The user's configuration folder of the program, with a trailing '/'; not created here.
QString ConfigFolder();
// The user's data folder of the program, with a trailing '/'; not created here.
QString UserDataFolder();

} // namespace platform
