// The per-class default files of the layout objects.

#include "objects/LumenObj.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtDebug>
#include <memory>
#include <new>

namespace {

// A default file larger than this is not read: an image object's record holds its picture,
// which the picture readers cap well below it.
constexpr qint64 kMaxDefaultFileBytes = 256 * 1024 * 1024;

bool StoreDefault(clsLumenObj& object, const QString& path) {
    QDir().mkpath(platform::ConfigFolder());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        platform::Archive ar(&file, platform::Archive::Mode::Store);
        object.Serialize(ar);
        ar.Flush();
    }
    return platform::CommitSaveFile(file);
}

// Reads the record into a new object of the class, so that a damaged file leaves nothing
// half-read behind; null when the record is not one sound record of the class.
std::unique_ptr<clsLumenObj> LoadDefault(const platform::RuntimeClass& cls, const QByteArray& bytes,
                                         QString* why) {
    std::unique_ptr<clsLumenObj> loaded(static_cast<clsLumenObj*>(cls.create()));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        platform::Archive ar(&buffer, platform::Archive::Mode::Load);
        loaded->Serialize(ar);
        if (ar.BytesLeft() != 0) {
            *why = QStringLiteral("%1 bytes after the record").arg(ar.BytesLeft());
            return nullptr;
        }
    } catch (const platform::ArchiveError& error) {
        *why = QString::fromUtf8(error.what());
        return nullptr;
    } catch (const std::bad_alloc&) {
        *why = QStringLiteral("out of memory");
        return nullptr;
    }
    return loaded;
}

} // namespace

QString clsLumenObj::GetDefaultFileName() const {
    return QString::fromLatin1(GetRuntimeClass().name);
}

QString clsLumenObj::GetDefaultFilePath() const {
    return platform::ConfigFolder() + GetDefaultFileName();
}

bool clsLumenObj::SerializeDefault(int mode) {
    const QString path = GetDefaultFilePath();
    if (mode == kStoreDefault) {
        return StoreDefault(*this, path);
    }
    const platform::RuntimeClass& cls = GetRuntimeClass();
    QFile file(path);
    if (!cls.create || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QString why;
    std::unique_ptr<clsLumenObj> loaded;
    if (file.size() > kMaxDefaultFileBytes) {
        why = QStringLiteral("the file is too large");
    } else {
        loaded = LoadDefault(cls, file.readAll(), &why);
    }
    if (!loaded) {
        qWarning().noquote() << "Default file" << path << "ignored:" << why;
        return false;
    }
    CopyFrom(*loaded);
    return true;
}
