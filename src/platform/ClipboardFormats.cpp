/*
 * Gives numbers to clipboard format names and maps the names to MIME types. The numbers are
 * positions in one list for the whole process, which only grows, so a number once given keeps its
 * name.
 */
#include "platform/ClipboardFormats.h"

#include <QStringList>

namespace platform {
namespace {

constexpr uint32_t kFirstRegistered = 0xC000;
constexpr uint32_t kLastRegistered = 0xFFFF;

// Registered names; entry i has the number kFirstRegistered + i.
QStringList& Registered() {
    static QStringList names;
    return names;
}

} // namespace

uint32_t RegisterClipboardFormat(const QString& name) {
    if (name.isEmpty()) {
        return 0;
    }
    QStringList& names = Registered();
    // A name that differs only in case gets the existing number, and the first spelling is kept.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) {
            return kFirstRegistered + uint32_t(i);
        }
    }
    // The range holds 0x4000 names, numbered 0xC000 to 0xFFFF.
    if (kFirstRegistered + uint32_t(names.size()) > kLastRegistered) {
        return 0;
    }
    names.append(name);
    return kFirstRegistered + uint32_t(names.size() - 1);
}

QString GetClipboardFormatName(uint32_t format) {
    const QStringList& names = Registered();
    // The lower bound is tested first, because the unsigned subtraction would wrap for smaller
    // numbers.
    if (format < kFirstRegistered || format - kFirstRegistered >= uint32_t(names.size())) {
        return {};
    }
    return names[qsizetype(format - kFirstRegistered)];
}

QString MimeTypeOfFormatName(const QString& name) {
    if (name.compare(QLatin1String(kLibraryObjectFormatName), Qt::CaseInsensitive) == 0) {
        return QLatin1String(kLibraryObjectMimeType);
    }
    if (name.compare(QLatin1String(kLayoutObjectsFormatName), Qt::CaseInsensitive) == 0) {
        return QLatin1String(kLayoutObjectsMimeType);
    }
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(name);
}

} // namespace platform
