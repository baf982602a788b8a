/*
 * Splits paths by plain text scanning, without touching the disk. Folder and file name cuts start
 * from one backward search for the last separator. Extension and base name work on the part after
 * it, so a dot in a folder name is not taken for an extension.
 */
#include "common/PathUtil.h"

namespace {

qsizetype LastSeparator(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsPathSeparator(path[i])) {
            return i;
        }
    }
    return -1;
}

// The file name part, whatever the separator's position.
QString FileNamePart(const QString& path) {
    // With no separator, -1 + 1 gives 0 and the whole path is the name.
    return path.mid(LastSeparator(path) + 1);
}

} // namespace

bool IsPathSeparator(QChar c) {
    return c == u'/' || c == u'\\';
}

QString GetFolderOfPath(const QString& path) {
    const qsizetype separator = LastSeparator(path);
    return separator > 0 ? path.left(separator + 1) : path;
}

QString GetFileNameOfPath(const QString& path) {
    const qsizetype separator = LastSeparator(path);
    return separator > 0 ? path.mid(separator + 1) : path;
}

QString GetLowerExtension(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower().left(4);
}

QString GetPathBaseName(const QString& path) {
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

bool EnsureGifExtension(QString& path) {
    return EnsureFileExtension(path, QStringLiteral(".gif"));
}

bool EnsureFileExtension(QString& path, const QString& extension) {
    const QString lower = extension.toLower();
    if (GetLowerExtension(path) == lower) {
        return false;
    }
    // The extension is added, not exchanged: "a.bmp" becomes "a.bmp.gif", while "A.GIF" is left as
    // it is.
    path.append(lower);
    return true;
}
