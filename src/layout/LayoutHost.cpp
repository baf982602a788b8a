/*
 * Keeps the one host pointer the program shares, falling back to a built-in host while none is
 * installed.
 */
#include "layout/LayoutHost.h"

namespace {

LayoutHost* g_installed = nullptr;

} // namespace

LayoutHost& LayoutHost::Get() {
    static LayoutHost shipped;
    return g_installed ? *g_installed : shipped;
}

LayoutHost* LayoutHost::Install(LayoutHost* host) {
    LayoutHost* previous = g_installed;
    g_installed = host;
    return previous;
}
