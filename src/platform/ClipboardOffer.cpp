/*
 * Answers what the clipboard offers from a data object that has the same format names but empty
 * contents. The change signal only marks this copy stale, and the next question rebuilds it, so
 * several changes in a row cost one read.
 */
#include "platform/ClipboardOffer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <memory>

namespace platform {
namespace {

// The formats of the last data seen, refreshed at the first question after a change.
class FormatCache : public QObject {
public:
    explicit FormatCache(QClipboard* clipboard) : m_clipboard(clipboard) {
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard) {
                m_stale = true;
            }
        });
    }

    const QMimeData& Formats() {
        if (m_stale) {
            // Cleared before the read, so a change signalled while reading marks the copy stale
            // again.
            m_stale = false;
            auto formats = std::make_unique<QMimeData>();
            if (const QMimeData* data = m_clipboard->mimeData()) {
                for (const QString& format : data->formats()) {
                    formats->setData(format, QByteArray());
                }
            }
            m_formats = std::move(formats);
        }
        return *m_formats;
    }

private:
    QClipboard* m_clipboard;
    std::unique_ptr<QMimeData> m_formats = std::make_unique<QMimeData>();
    bool m_stale = true;
};

} // namespace

const QMimeData& ClipboardOffer::Formats() {
    // One cache for the application's clipboard, going with it.
    static QPointer<FormatCache> cache;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The QPointer turns null when the clipboard destroys its child, so a later call makes a new
    // cache.
    if (!cache) {
        cache = new FormatCache(clipboard);
        cache->setParent(clipboard);
    }
    return cache->Formats();
}

} // namespace platform
