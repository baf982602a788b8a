#include "common/BmpFile.h"

#include "common/Messages.h"
#include "platform/PackedDib.h"

#include <QFile>

bool SaveDibAsBmpFile(const platform::PackedDib& dib, const QString& path) {
    if (dib.SaveDibAsBmpFile(path)) {
        return true;
    }
    ShowCannotCreateFileMessage(path);
    return false;
}

bool SaveDibAsTempBmpFile(const platform::PackedDib& dib, const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && dib.WriteBmp(file)) {
        return true;
    }
    ShowCannotCreateFileMessage(path);
    return false;
}
