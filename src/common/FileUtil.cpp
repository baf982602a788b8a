/*
 * Checks, copies, deletes and names files, and writes plain text and small binary values to a
 * device. Failures reach the user as messages through the prompt service, while the bool results
 * tell the caller whether to go on. The temporary-path search uses the existence check in its
 * silent form, and the line writer is built from the text and CR LF writers.
 */
#include "common/FileUtil.h"

#include "common/Messages.h"
#include "platform/PromptService.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtEndian>

using platform::ShowMessage;

namespace {

constexpr qint64 kCopyBlockSize = 4096;

void ReportFileError(const QString& path, const QString& reason) {
    // Both texts go in with one arg call, so a path that contains "%2" is not mistaken for the
    // place of the reason.
    ShowMessage(QStringLiteral("%1\n%2").arg(path, reason), platform::MB_ICONWARNING);
}

QString TempFolder() {
    QString folder = QDir::tempPath();
    // Callers append a file name directly: "/tmp" becomes "/tmp/", while "/" stays as it is.
    if (!folder.endsWith(u'/')) {
        folder.append(u'/');
    }
    return folder;
}

} // namespace

bool CheckFileExists(const QString& path, bool report) {
    if (QFileInfo::exists(path)) {
        return true;
    }
    if (report) {
        ShowMessage(StringWithPath(CommonText::kFileDoesNotExist, path), platform::MB_ICONWARNING);
    }
    return false;
}

bool ConfirmMakeWritable(const QString& path) {
    const QFileInfo info(path);
    // The test looks at the owner's write bit, the same bit that a Yes adds below to the other
    // permissions.
    if (!info.exists() || info.permission(QFileDevice::WriteOwner)) {
        return false;
    }
    const QString question =
        path +
        QStringLiteral(" is read-only. Do you want it to be writable that you can save changes?");
    if (ShowMessage(question, platform::MB_YESNO) == platform::IDYES) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    }
    return true;
}

bool RemoveFile(const QString& path, bool report) {
    if (QFile::remove(path)) {
        return true;
    }
    if (report) {
        ShowMessage(QStringLiteral("File access denied."), platform::MB_ICONWARNING);
    }
    return false;
}

bool CopyFileContents(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        ReportFileError(source, in.errorString());
        return false;
    }
    // QSaveFile collects the bytes in a temporary file, so the early returns below leave an
    // existing destination as it was.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        ReportFileError(destination, out.errorString());
        return false;
    }
    char block[kCopyBlockSize];
    for (;;) {
        const qint64 got = in.read(block, kCopyBlockSize);
        if (got < 0) {
            ReportFileError(source, in.errorString());
            return false;
        }
        // Zero bytes means the end of the source; an empty source stops here at once and still
        // gives an empty destination through the commit.
        if (got == 0) {
            break;
        }
        if (out.write(block, got) != got) {
            ReportFileError(destination, platform::WriteFailureReason(out));
            return false;
        }
    }
    if (QString reason; !platform::CommitSaveFile(out, &reason)) {
        ReportFileError(destination, reason);
        return false;
    }
    return true;
}

QString ResolvedFilePath(const QString& path) {
    const QFileInfo info(path);
    // The canonical path is empty for a file that does not exist; the fallback then resolves ".."
    // by text alone, without following links.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool MakeTempFilePath(QString& out, const QString& extension, int counterLimit) {
    const QString stem = TempFolder() + QStringLiteral("QLR");
    // The limit itself is not tried: 3 allows QLR1 and QLR2, and a limit of 1 or less goes
    // straight to the message.
    for (int counter = 1; counter < counterLimit; ++counter) {
        const QString path = stem + QString::number(counter) + extension;
        if (!CheckFileExists(path, false)) {
            out = path;
            return true;
        }
    }
    ShowCannotCreateTempFilesMessage();
    out.clear();
    return false;
}

bool MakeTempFileName(QString& out) {
    out.clear();
    QTemporaryFile file(TempFolder() + QStringLiteral(".qlXXXXXX.tmp"));
    // Otherwise the file would be deleted when this local object ends, and the returned name would
    // name nothing.
    file.setAutoRemove(false);
    if (!file.open()) {
        return false;
    }
    out = file.fileName();
    return true;
}

void WriteText(QIODevice* out, const QString& text) {
    out->write(text.toUtf8());
}

void WriteTextLine(QIODevice* out, const QString& text) {
    WriteText(out, text);
    WriteCrLf(out, 1);
}

void WriteCrLf(QIODevice* out, int count) {
    for (int i = 0; i < count; ++i) {
        out->write("\r\n", 2);
    }
}

bool WriteWordLE(uint16_t value, QIODevice* out) {
    char bytes[2];
    // 0x1234 goes out as 34 12, whatever the machine's own byte order.
    qToLittleEndian(value, bytes);
    return out->write(bytes, 2) == 2;
}
