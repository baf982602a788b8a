#pragma once
// Opens a page or file with the desktop's handler (the browser for web pages and help).
// Tests install their own opener so that nothing is launched.

#include <functional>

class QUrl;

namespace platform {

using UrlOpener = std::function<bool(const QUrl&)>;

// Opens the URL through the opener in force; false when it could not be opened.
bool OpenUrl(const QUrl& url);
// Installs an opener (null restores the desktop's); returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);

} // namespace platform
