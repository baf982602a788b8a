/*
 * Write stores three strings and then four lists, each as a count followed by its strings; Read
 * takes them back in the same order. Nothing in the file names a field, so a change to the order
 * or number of fields in one function must be made in the other.
 */
#include "app/SettingFile.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QIODevice>

namespace SettingFile {
namespace {

const QString kTag = QStringLiteral("QLR100");

void WriteList(platform::Archive& ar, const QStringList& list) {
    ar.WriteCount(static_cast<uint32_t>(list.size()));
    for (const QString& text : list) {
        ar.WriteString(text);
    }
}

QStringList ReadList(platform::Archive& ar) {
    // Each string takes at least its one length byte.
    const uint32_t count = ar.ReadCount(1);
    QStringList list;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        list.append(ar.ReadString());
    }
    return list;
}

} // namespace

void Write(QIODevice* device, const OrvexOptions& options) {
    platform::Archive ar(device, platform::Archive::Mode::Store);
    ar.WriteString(kTag);
    ar.WriteString(platform::StringTable::Text(CommonText::kMakerWebAddress));
    ar.WriteString(QString());
    WriteList(ar, options.BookDirHistory);
    WriteList(ar, options.PictureDirHistory);
    WriteList(ar, options.LibraryDirHistory);
    WriteList(ar, options.OpenLibraries);
    ar.Flush();
}

std::optional<Lists> Read(QIODevice* device, QString* why) {
    try {
        platform::Archive ar(device, platform::Archive::Mode::Load);
        // The values are not compared with anything; reading them only moves the archive on to the
        // first list.
        for (int i = 0; i < 3; ++i) {
            ar.ReadString(); // the tag, the maker's address and the spare string
        }
        // Filled locally, so an error in a later list discards the earlier ones too and the caller
        // never gets a partial result.
        Lists lists;
        lists.bookDirHistory = ReadList(ar);
        lists.pictureDirHistory = ReadList(ar);
        lists.libraryDirHistory = ReadList(ar);
        lists.openLibraries = ReadList(ar);
        return lists;
    } catch (const platform::ArchiveError& error) {
        // On success why is left untouched, so the returned optional tells whether the read
        // worked.
        if (why != nullptr) {
            *why = error.Message();
        }
        return std::nullopt;
    }
}

} // namespace SettingFile
