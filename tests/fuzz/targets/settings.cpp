// The settings file "Quillaret.qst": folder histories and the open libraries.

#include "FuzzTarget.h"

#include "app/SettingFile.h"
#include "common/OrvexOptions.h"

#include <QBuffer>

namespace {

// The seed is made by SettingFile::Write itself, into a memory buffer, so it has the form that
// Read expects; both histories and the library list hold entries.
QList<QByteArray> ProgramSettings() {
    OrvexOptions options;
    options.BookDirHistory = {QStringLiteral("/home/a/animations"), QStringLiteral("/tmp")};
    options.PictureDirHistory = {QStringLiteral("/home/a/pictures")};
    options.OpenLibraries = {QStringLiteral("General.qlb")};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SettingFile::Write(&buffer, options);
    return {bytes};
}

} // namespace

// Read needs an open device, so the input is wrapped in a read-only buffer.
QUILLARET_FUZZ_TARGET(settings, QStringList{}, ProgramSettings) {
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    SettingFile::Read(&buffer);
}
