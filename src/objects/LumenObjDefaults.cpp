// The per-class default files of the layout objects.

#include "common/Messages.h"
#include "objects/LumenObj.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/ArchiveError.h"
#include "platform/SaveFile.h"
#include "platform/StringTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <memory>
#include <new>
#include <set>
#include <utility>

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
// half-read behind; null, with why in the user's words, when the record is not one sound
// record of the class.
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
            throw platform::ArchiveError(platform::ArchiveError::Kind::generic,
                                         QStringLiteral("it goes on after the object it holds"));
        }
    } catch (const platform::ArchiveError& error) {
        *why = error.Message();
        return nullptr;
    } catch (const std::bad_alloc&) {
        *why = platform::StringTable::Text(CommonText::kOutOfMemory);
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
    QByteArray bytes;
    if (file.size() > kMaxDefaultFileBytes) {
        why = QStringLiteral("The file is larger than the default file of an object can be.");
    } else {
        bytes = file.readAll();
        loaded = LoadDefault(cls, bytes, &why);
    }
    if (!loaded) {
        // The object takes the program's own defaults. The file is read for every new
        // object of its class: the user hears of a damaged one once, until it changes.
        static std::set<std::pair<QString, size_t>> reported;
        if (reported.emplace(path, qHash(bytes) ^ size_t(file.size())).second) {
            ShowUnreadableFileMessage(
                QStringLiteral("The default file of new objects of this kind cannot be read; "
                               "they take the program's own defaults."),
                path, why);
        }
        return false;
    }
    CopyFrom(*loaded);
    return true;
}
