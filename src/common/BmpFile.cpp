/*
 * Leaves the writing to the DIB itself and adds the message on failure.
 */
#include "common/BmpFile.h"

#include "common/Messages.h"
#include "platform/PackedDib.h"

bool SaveDibAsBmpFile(const platform::PackedDib& dib, const QString& path) {
    if (dib.SaveDibAsBmpFile(path)) {
        return true;
    }
    ShowCannotCreateFileMessage(path);
    return false;
}
