/*
 * Holds a library's items and its property item, and reads and saves them as one file: a header,
 * the records, and a table of record offsets that the header points to. A save normally appends
 * what the file does not hold yet, then a new table, and points the header at it last, so the old
 * content counts until then. When that is not possible or was done too often, SaveLibraryFile
 * writes the file anew. The offsets kept with the items tell what is already stored, so a failed
 * save puts them back.
 */
#include "library/Catalog.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/PathUtil.h"
#include "common/ProgramEnvironment.h"
#include "common/ShippedFiles.h"
#include "library/CatalogObj.h"
#include "library/LibraryFileAccess.h"
#include "platform/Archive.h"
#include "platform/ClipboardFormats.h"
#include "platform/PromptService.h"
#include "platform/SaveFile.h"
#include "platform/StringTable.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <new>

QUILLARET_IMPLEMENT_ABSTRACT(clsCatalog, platform::Serializable, 0);

using platform::Archive;
using platform::ArchiveError;
using platform::FileError;

using libraryfile::Damaged;
using libraryfile::SeekOrFail;
using libraryfile::SyncToDisk;

namespace {

enum StringId : unsigned {
    kNewLibraryTitle = 28591, // "New Library"
    kLibraryFilter = 28592,   // "Quillaret Library Files (*.qlb)"
    kLibraryExtension = 28594,
};

// The length is given because the text holds zero bytes, where a plain C string would end.
// SaveInPlace compares the start of the file with it.
const QByteArray& HeaderStart() {
    static const QByteArray start("LCAT\x00\x00\x00\x01", 8);
    return start;
}

// The file name without its folder and without the part from its last '.' on.
QString TitleOf(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Gives a new library its property item at once, since GetLibraryIcon and AppendBody use
// m_pProperty without a null test.
std::unique_ptr<clsCatalogObj> MakePropertyItem() {
    auto item = std::make_unique<clsCatalogObj>();
    item->SetBlock(QLatin1String(clsCatalog::kPropertyBlockName), QByteArray(1, '\0'));
    return item;
}

} // namespace

// What of the library is in its file, kept across a save that may fail.
struct clsCatalog::Offsets {
    // One entry per item in the order of m_items, which RestoreOffsets relies on.
    std::vector<uint32_t> records;
    std::vector<clsCatalogObj::PartOffsets> parts;
    uint32_t propertyRecord = 0;
    clsCatalogObj::PartOffsets propertyParts{};
    int inPlaceSaves = 0;
};

clsCatalog::clsCatalog()
    : m_strTitle(platform::StringTable::Text(kNewLibraryTitle)), m_pProperty(MakePropertyItem()) {}

clsCatalog::~clsCatalog() = default;

// --- items ---

clsCatalogObj* clsCatalog::GetItem(int index) const {
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].item.get() : nullptr;
}

void clsCatalog::InsertItem(int index, std::unique_ptr<clsCatalogObj> item) {
    index = std::clamp(index, 0, GetItemCount());
    // The offset 0 marks the item as not in the file, so the next save writes it.
    m_items.insert(m_items.begin() + index, Entry{std::move(item), 0});
}

bool clsCatalog::RemoveItem(int index) {
    if (index < 0 || index >= GetItemCount()) {
        return false;
    }
    // Only the list drops the item: its record stays in the file until a save writes the file
    // anew, but the next table no longer names it.
    m_items.erase(m_items.begin() + index);
    return true;
}

bool clsCatalog::MoveItem(int to, int from) {
    if (from < 0 || from >= GetItemCount() || to < 0 || to > GetItemCount()) {
        return false;
    }
    Entry entry = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    // The target counts positions before the removal, so it drops by one when the item came from
    // further up. Moving 1 to 4 in A B C D E inserts at 3 and gives A C D B E.
    m_items.insert(m_items.begin() + (from < to ? to - 1 : to), std::move(entry));
    return true;
}

void clsCatalog::RemoveAll() {
    m_items.clear();
}

QImage clsCatalog::GetLibraryIcon() const {
    return m_pProperty->CreateIcon();
}

// --- the file body ---

void clsCatalog::Serialize(Archive& ar) {
    if (ar.IsStoring()) {
        Store(*ar.Device());
    } else {
        Load(*ar.Device());
    }
}

uint32_t clsCatalog::AppendBody(QIODevice& file) {
    if (file.size() == 0) {
        Archive header(&file, Archive::Mode::Store);
        header.WriteBytes("LCAT", 4);
        header.WriteU32(kFormatWord);
        // A placeholder for the table's offset. Load refuses it, so a new file cut off before
        // PatchTableOffset is not taken for an empty library.
        header.WriteU32(0);
    }
    for (Entry& entry : m_items) {
        // Unchanged items keep their old record. No record can stand at 0, where the header is, so
        // 0 can mean unwritten.
        if (entry.recordOffset == 0 || !entry.item->IsStoredWhole()) {
            entry.recordOffset = entry.item->WriteParts(file);
        }
    }
    if (m_dwPropertyRecord == 0 || !m_pProperty->IsStoredWhole()) {
        m_dwPropertyRecord = m_pProperty->WriteParts(file);
    }
    // The table goes behind everything else, even when no item was written, so the old table stays
    // intact.
    const uint32_t end = libraryfile::SeekToEnd(file);
    Archive table(&file, Archive::Mode::Store);
    // One more than the items, because the property item's record closes the table.
    table.WriteU32(uint32_t(m_items.size() + 1));
    for (const Entry& entry : m_items) {
        table.WriteU32(entry.recordOffset);
    }
    table.WriteU32(m_dwPropertyRecord);
    // The records and the table must be on the disk before the header names them; otherwise a
    // crash could leave it pointing at nothing.
    SyncToDisk(file);
    return end;
}

void clsCatalog::PatchTableOffset(QIODevice& file, uint32_t tableOffset) {
    // The table's offset follows the four bytes of the tag and the four of the format word.
    SeekOrFail(file, 8);
    Archive(&file, Archive::Mode::Store).WriteU32(tableOffset);
    SyncToDisk(file);
}

void clsCatalog::Store(QIODevice& file) {
    PatchTableOffset(file, AppendBody(file));
}

void clsCatalog::Load(QIODevice& file) {
    const qint64 size = file.size();
    if (size < kHeaderSize) {
        Damaged(QStringLiteral("it is too short to be a library"));
    }
    SeekOrFail(file, 0);
    Archive header(&file, Archive::Mode::Load);
    header.ReadU32(); // the tag is not checked
    const uint32_t format = header.ReadU32();
    if (format != kFormatWord) {
        // Not a library: the user is told the file is not of this kind.
        throw ArchiveError(ArchiveError::Kind::badClass,
                           QStringLiteral("not a library file (format word %1)")
                               .arg(format, 8, 16, QLatin1Char('0')));
    }
    const uint32_t tableOffset = header.ReadU32();
    // Widened to 64 bits so that an offset near the top of the 32-bit range cannot wrap round and
    // pass; the 4 leaves room for the table's count.
    if (tableOffset < uint32_t(kHeaderSize) || qint64{tableOffset} + 4 > size) {
        Damaged(QStringLiteral("the list of its items is not in the file"));
    }
    SeekOrFail(file, tableOffset);
    Archive table(&file, Archive::Mode::Load);
    const uint32_t entries = table.ReadU32();
    // Checked before the vector is made, so a damaged count cannot ask for a huge amount of
    // memory. With at least one entry, items.back() below exists too.
    if (entries == 0 || qint64{entries} * 4 > table.BytesLeft()) {
        Damaged(QStringLiteral("the list of its items is cut short"));
    }
    std::vector<uint32_t> records(entries);
    for (uint32_t& record : records) {
        record = table.ReadU32();
    }
    // Live parts never overlap, so together they fit in the file.
    qint64 budget = size - kHeaderSize - 4 * (qint64{entries} + 1);
    std::vector<Entry> items;
    items.reserve(records.size());
    for (uint32_t record : records) {
        auto item = std::make_unique<clsCatalogObj>();
        item->ReadParts(file, record, budget);
        items.push_back({std::move(item), record});
    }
    // The table's last entry is the property item; an item holding a "Library Object"
    // block takes its place.
    std::unique_ptr<clsCatalogObj> property = std::move(items.back().item);
    uint32_t propertyRecord = items.back().recordOffset;
    items.pop_back();
    // The first such item wins and leaves the list; the table's last entry is then dropped.
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->item->FindBlock(QLatin1String(platform::kLibraryObjectFormatName)) >= 0) {
            property = std::move(it->item);
            propertyRecord = it->recordOffset;
            items.erase(it);
            break;
        }
    }
    // The members change only after all was read, so an exception leaves the library as it was.
    m_items = std::move(items);
    m_pProperty = std::move(property);
    m_dwPropertyRecord = propertyRecord;
}

// --- opening and saving ---

int clsCatalog::OpenLibraryFile(const QString& path, QString* error) {
    QFile file(path);
    QString reason;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        try {
            Archive ar(&file, Archive::Mode::Load);
            Serialize(ar);
        } catch (const ArchiveError& e) {
            reason = e.Message();
        } catch (const FileError& e) {
            reason = e.Message();
        } catch (const std::bad_alloc&) {
            reason = platform::StringTable::Text(CommonText::kOutOfMemory);
        }
    }
    // Archive, file and memory errors arrive here as text; other exceptions pass to the caller.
    // Path, title and the read-only state change only on success.
    if (!reason.isEmpty()) {
        if (error != nullptr) {
            *error = reason;
        }
        return -1;
    }
    const QFileInfo info(path);
    m_strPath = info.absoluteFilePath();
    m_strTitle = TitleOf(path);
    // Read-only: no write permission for the owner (as the read-only attribute), or none
    // for this user. A library the program ships is changed in the user's copy of it, so
    // its installed file's permissions do not count.
    m_bReadOnly = UserCopyOfShippedFile(path).isEmpty() &&
                  (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable());
    // The count belongs to the opened file, so it starts afresh.
    m_nInPlaceSaves = 0;
    return 0;
}

clsCatalog::Offsets clsCatalog::SaveOffsets() const {
    Offsets offsets;
    for (const Entry& entry : m_items) {
        offsets.records.push_back(entry.recordOffset);
        offsets.parts.push_back(entry.item->GetPartOffsets());
    }
    offsets.propertyRecord = m_dwPropertyRecord;
    offsets.propertyParts = m_pProperty->GetPartOffsets();
    offsets.inPlaceSaves = m_nInPlaceSaves;
    return offsets;
}

// Goes by position: no item may be added, removed or moved since the matching SaveOffsets.
void clsCatalog::RestoreOffsets(const Offsets& offsets) {
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].recordOffset = offsets.records[i];
        m_items[i].item->SetPartOffsets(offsets.parts[i]);
    }
    m_dwPropertyRecord = offsets.propertyRecord;
    m_pProperty->SetPartOffsets(offsets.propertyParts);
    m_nInPlaceSaves = offsets.inPlaceSaves;
}

// With every offset cleared, AppendBody writes all items again, as a new file needs.
void clsCatalog::ForgetOffsets() {
    for (Entry& entry : m_items) {
        entry.recordOffset = 0;
        entry.item->ClearPartOffsets();
    }
    m_dwPropertyRecord = 0;
    m_pProperty->ClearPartOffsets();
}

bool clsCatalog::SaveInPlace(QFile& file, int limit) {
    const QByteArray start = file.read(HeaderStart().size());
    // Counted before the test: with a limit of 3, three saves append and the fourth writes the
    // file anew. A limit of 0 never appends.
    ++m_nInPlaceSaves;
    if (m_nInPlaceSaves > limit || start != HeaderStart() || file.size() < kHeaderSize) {
        return false;
    }
    const qint64 oldSize = file.size();
    uint32_t tableOffset = 0;
    try {
        // Everything up to here only adds to the end, so cutting the file back to its old size
        // undoes it.
        tableOffset = AppendBody(file);
    } catch (...) {
        file.resize(oldSize); // the header still names the old table
        throw;
    }
    // Outside the try block, because the header may already name the new table when this fails;
    // cutting the file back would then remove the table.
    PatchTableOffset(file, tableOffset);
    return true;
}

// Failure has two forms: -1 when there is no path or the file may not be written or opened, and an
// exception when writing fails. Callers must handle both.
int clsCatalog::SaveLibraryFile(int limit) {
    if (m_strPath.isEmpty()) {
        return -1;
    }
    // A file this user may not write cannot be saved: neither changed in place nor
    // replaced by a new file renamed over it.
    if (!platform::WriteDenied(m_strPath).isEmpty()) {
        return -1;
    }
    // Taken before anything is written, because both ways of saving change the offsets as they go.
    const Offsets before = SaveOffsets();
    try {
        QFile file(m_strPath);
        // Unbuffered: a failed write shows at once, and cutting the file back works.
        if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
            if (SaveInPlace(file, limit)) {
                return 0;
            }
            // Closed before the new file takes its place. A file that is missing or cannot be
            // opened comes straight to the rewrite.
            file.close();
        }
        m_nInPlaceSaves = 0;
        ForgetOffsets();
        // The body is built in memory, so an error while composing it does not touch the file. The
        // empty buffer makes AppendBody write a header.
        QBuffer body;
        body.open(QIODevice::ReadWrite);
        Store(body);
        // QSaveFile writes beside the target and replaces it only on commit, so the old library
        // survives a failed write.
        QSaveFile out(m_strPath);
        if (!out.open(QIODevice::WriteOnly)) {
            // This return does not pass through the catch below, so it restores the offsets
            // itself.
            RestoreOffsets(before);
            return -1;
        }
        if (out.write(body.data()) != body.size()) {
            throw FileError(m_strPath, platform::WriteFailureReason(out));
        }
        if (QString reason; !platform::CommitSaveFile(out, &reason)) {
            throw FileError(m_strPath, reason);
        }
        return 0;
    } catch (...) {
        RestoreOffsets(before);
        throw;
    }
}

int clsCatalog::OpenWithDialog() {
    const auto chosen = AskLibraryPath();
    return chosen ? OpenLibraryFile(*chosen) : -1;
}

std::optional<QString> clsCatalog::AskLibraryPath() {
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    // Type 0 starts in the folder used last, and only then is the chosen folder remembered.
    const bool lastUsed = options.OptionsDefaultDirType == 0;
    platform::FileDialogRequest request;
    request.directory = lastUsed ? options.OptionsLastUsedDir : options.OptionsLibraryFileDir;
    request.filters = {platform::StringTable::Text(kLibraryFilter),
                       QStringLiteral("All Files (*)")};
    const auto chosen = platform::PromptService::Get().GetOpenFileName(request);
    if (chosen && lastUsed) {
        options.OptionsLastUsedDir = GetFolderOfPath(*chosen);
    }
    return chosen;
}

int clsCatalog::SaveAs() {
    platform::FileDialogRequest request;
    request.filters = {platform::StringTable::Text(kLibraryFilter)};
    request.defaultExtension = platform::StringTable::Text(kLibraryExtension);
    const auto chosen = platform::PromptService::Get().GetSaveFileName(request);
    return chosen ? SaveAs(*chosen) : -1;
}

int clsCatalog::SaveAs(const QString& path) {
    // As the dialog refuses a read-only file, no file this user may not write is replaced.
    if (const QString denied = platform::WriteDenied(path); !denied.isEmpty()) {
        // Thrown here so that the caller gets the reason; SaveLibraryFile would answer only -1.
        throw FileError(path, denied);
    }
    const QString oldPath = m_strPath;
    // SaveLibraryFile writes to m_strPath, so the new path is set first and taken back on either
    // kind of failure.
    m_strPath = path;
    try {
        // The limit 0 forces a full rewrite: the offsets describe the old file and mean nothing in
        // the new one, even if a library already stands there.
        if (SaveLibraryFile(0) != 0) {
            m_strPath = oldPath;
            return -1;
        }
    } catch (...) {
        m_strPath = oldPath;
        throw;
    }
    m_strTitle = TitleOf(path);
    return 0;
}

// Copies by writing the other library to a memory archive and reading it back, so the two share no
// items. Reading must follow the order of writing exactly.
void clsCatalog::CopyFrom(const clsCatalog& other) {
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        Archive out(&buffer, Archive::Mode::Store);
        out.WriteCount(uint32_t(other.m_items.size()));
        for (const Entry& entry : other.m_items) {
            out.WriteObject(entry.item.get());
        }
        out.WriteCount(uint32_t(other.m_items.size()));
        for (const Entry& entry : other.m_items) {
            out.WriteU32(entry.recordOffset);
        }
        out.WriteObject(other.m_pProperty.get());
    }
    buffer.seek(0);
    Archive in(&buffer, Archive::Mode::Load);
    std::vector<Entry> items(in.ReadCount(2));
    for (Entry& entry : items) {
        entry.item.reset(in.ReadObjectAs<clsCatalogObj>());
    }
    // The second count equals the first and is read only to reach the offsets behind it.
    in.ReadCount(4);
    for (Entry& entry : items) {
        entry.recordOffset = in.ReadU32();
    }
    std::unique_ptr<clsCatalogObj> property(in.ReadObjectAs<clsCatalogObj>());

    // Nothing of this library changes until the whole copy has been read.
    m_items = std::move(items);
    m_pProperty = std::move(property);
    m_strPath = other.m_strPath;
    m_strTitle = other.m_strTitle;
    m_bReadOnly = other.m_bReadOnly;
    // The record offsets go with the path, since they refer to places in that same file.
    m_dwPropertyRecord = other.m_dwPropertyRecord;
}
