/*
 * Passes a URL to the installed opener or, when none is set, to the desktop's handler.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {

UrlOpener& Installed() {
    static UrlOpener opener;
    return opener;
}

} // namespace

bool OpenUrl(const QUrl& url) {
    if (const UrlOpener& opener = Installed()) {
        return opener(url);
    }
    return QDesktopServices::openUrl(url);
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    // Moved out before the new one goes in, so the caller can restore it.
    UrlOpener previous = std::move(Installed());
    Installed() = std::move(opener);
    return previous;
}

} // namespace platform
