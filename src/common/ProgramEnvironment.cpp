/*
 * Holds the pointer to the installed environment and hands out a built-in detached one while that
 * pointer is null. The installer must keep its object alive until another is installed.
 */
#include "common/ProgramEnvironment.h"

#include "common/OrvexOptions.h"
#include "platform/AppPaths.h"
#include "platform/LogFont.h"

#include <utility>

namespace {

class DetachedEnvironment final : public ProgramEnvironment {
public:
    OrvexOptions& Options() override { return m_options; }

private:
    OrvexOptions m_options;
};

ProgramEnvironment* g_installed = nullptr;

} // namespace

const platform::LogFont& ProgramEnvironment::DefaultObjectFont() const {
    static const platform::LogFont none;
    return none;
}

QString ProgramEnvironment::ProgramFolder() const {
    return platform::DataFolder();
}

ProgramEnvironment& ProgramEnvironment::Get() {
    // Built on the first call and kept, so option changes made while detached are still there
    // after an installed environment is removed.
    static DetachedEnvironment detached;
    return g_installed ? *g_installed : detached;
}

ProgramEnvironment* ProgramEnvironment::Install(ProgramEnvironment* environment) {
    // Handing the returned pointer to a later Install call restores the earlier environment.
    return std::exchange(g_installed, environment);
}
