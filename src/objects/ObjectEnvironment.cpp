/*
 * Gives objects one access point to application state through a single global pointer. With
 * nothing installed, Get falls back to a built-in environment without page or view, so callers
 * must handle null from those two.
 */
#include "objects/ObjectEnvironment.h"

#include <utility>

namespace {

class DetachedEnvironment final : public ObjectEnvironment {
public:
    LayoutPage* GetCurrentPage() override { return nullptr; }
    LayoutViewServices* GetActiveLayoutView() override { return nullptr; }
    bool IsPreviewPlaying() const override { return false; }
    bool IsEditingBackground() const override { return false; }
    ObjectOptions& Options() override { return m_options; }
    const platform::LogFont& DefaultObjectFont() const override { return m_font; }

private:
    ObjectOptions m_options;
    platform::LogFont m_font;
};

DetachedEnvironment& Detached() {
    // Built on first use and then shared, so option changes made through it persist.
    static DetachedEnvironment detached;
    return detached;
}

ObjectEnvironment* g_installed = nullptr;

} // namespace

ObjectEnvironment& ObjectEnvironment::Get() {
    return g_installed ? *g_installed : Detached();
}

ObjectEnvironment* ObjectEnvironment::Install(ObjectEnvironment* environment) {
    // Callers can pass the returned pointer back later to restore the previous environment.
    return std::exchange(g_installed, environment);
}
