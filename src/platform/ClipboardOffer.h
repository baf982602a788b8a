#pragma once
// What the system clipboard offers, by format, kept from the clipboard's change signal.
// The command update pass asks several times a second whether Paste can take the
// clipboard; each question put to the clipboard itself is a request to the window system,
// while the offer changes only when some program puts new data on the clipboard.

class QMimeData;

namespace platform {

class ClipboardOffer {
public:
    // The formats the clipboard offers, without their data: hasText, hasImage, hasUrls
    // and hasFormat answer as the clipboard's own data would. Read from the clipboard
    // once after each change, at the first question.
    static const QMimeData& Formats();
};

} // namespace platform
