#include "app/AnimationHost.h"

namespace {

AnimationHost* g_installed = nullptr;

} // namespace

AnimationHost& AnimationHost::Get() {
    static AnimationHost alone;
    return g_installed ? *g_installed : alone;
}

AnimationHost* AnimationHost::Install(AnimationHost* host) {
    AnimationHost* previous = g_installed;
    g_installed = host;
    return previous;
}
