#pragma once
// Where the program's files live. Read-only data (help pages, samples) is installed under
// share/quillaret beside the program's bin folder; in a build tree it is the source res/
// folder. Files the program writes (the settings file, default files) go to the user's
// configuration folder.

#include <QString>

namespace platform {

// The read-only data folder, with a trailing '/'.
QString DataFolder();
// The user's configuration folder of the program, with a trailing '/'; not created here.
QString ConfigFolder();

} // namespace platform
