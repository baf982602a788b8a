#pragma once
// One object library: its items in display order, the file it lives in, and what of it
// is already in that file. The library file (*.qlb) is a 12-byte header ("LCAT", the
// format word, the offset of the item table) followed by item parts, 16-byte item
// records and item tables appended over time. A save appends only new and changed
// parts and a new table, then points the header at that table; after a run of such
// saves the file is rewritten whole, which drops the dead space.

#include "platform/Serializable.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QFile;
class QIODevice;
class clsCatalogObj;

class clsCatalog : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsCatalog)

public:
    static constexpr uint32_t kFormatWord = 0x01000000;
    static constexpr int kHeaderSize = 12;
    // The name of the one block of the hidden property item.
    static constexpr char kPropertyBlockName[] = "Library Property Object";

    clsCatalog();
    ~clsCatalog() override;
    clsCatalog(const clsCatalog&) = delete;
    clsCatalog& operator=(const clsCatalog&) = delete;

    // Items. Insertion clamps the index to the list; removal and moves of an index
    // outside it do nothing and answer false.
    int GetItemCount() const { return int(m_items.size()); }
    clsCatalogObj* GetItem(int index) const;
    uint32_t GetRecordOffset(int index) const { return m_items[size_t(index)].recordOffset; }
    void InsertItem(int index, std::unique_ptr<clsCatalogObj> item);
    bool RemoveItem(int index);
    // Puts the item at `from` before the item at `to` (to may be the count: last).
    bool MoveItem(int to, int from);
    void RemoveAll();

    const QString& GetPath() const { return m_strPath; }
    const QString& GetTitle() const { return m_strTitle; }
    bool IsReadOnly() const { return m_bReadOnly; }
    int GetInPlaceSaveCount() const { return m_nInPlaceSaves; }
    const clsCatalogObj& GetPropertyItem() const { return *m_pProperty; }
    // The library's own icon (the property item's); null when it has none.
    QImage GetLibraryIcon() const;

    // Reads the file; 0, or -1 with the reason in error when it cannot be opened or is
    // damaged, the library then unchanged.
    int OpenLibraryFile(const QString& path, QString* error = nullptr);
    // Asks for a library file, starting in the libraries folder or the last-used folder
    // as the options say (a file chosen in the last-used folder makes its folder the last
    // used); none when cancelled.
    static std::optional<QString> AskLibraryPath();
    // Asks for a library file that way and opens it; -1 when cancelled or the file cannot
    // be read.
    int OpenWithDialog();
    // Saves to the library's path: in place while at most `limit` saves in a row were
    // made so, else whole (through a temporary file renamed over the old one). -1 when
    // there is no path or the file cannot be created, or exists and may not be written
    // by this user; platform::FileError, with the system's reason, when writing fails. A
    // save that fails leaves the file with its old content and the library as it was.
    int SaveLibraryFile(int limit);
    // Asks for a file name and saves the library whole there; -1 when cancelled or the
    // file cannot be created (the old path kept).
    int SaveAs();
    // The same without the dialog: saves the library whole to the path. A file there
    // that this user may not write is not replaced: platform::FileError says why.
    int SaveAs(const QString& path);
    // Makes this library a deep copy of the other through the items' clipboard form:
    // the copied items are not stored yet, their record offsets are kept.
    void CopyFrom(const clsCatalog& other);

    // The library file's body on a seekable device. Storing on an empty device writes
    // the header first; on an existing file the header is left as it is until the new
    // parts and table are written and flushed, and only then is the table offset
    // patched. Loading reads into this library only when the whole file reads cleanly;
    // platform::ArchiveError when it is damaged.
    void Serialize(platform::Archive& ar) override;

private:
    struct Entry {
        std::unique_ptr<clsCatalogObj> item;
        uint32_t recordOffset = 0;
    };
    struct Offsets;

    void Store(QIODevice& file);
    // Appends the parts not stored yet and a new item table (with the header first on
    // an empty device), pushes them to the disk and returns the table's offset.
    uint32_t AppendBody(QIODevice& file);
    void PatchTableOffset(QIODevice& file, uint32_t tableOffset);
    void Load(QIODevice& file);
    Offsets SaveOffsets() const;
    void RestoreOffsets(const Offsets& offsets);
    void ForgetOffsets();
    // Appends to the open library file unless the save limit is reached or the file is
    // no library file; false when it did not.
    bool SaveInPlace(QFile& file, int limit);

    std::vector<Entry> m_items;
    QString m_strPath;
    QString m_strTitle;
    bool m_bReadOnly = false;
    int m_nInPlaceSaves = 0;
    std::unique_ptr<clsCatalogObj> m_pProperty;
    uint32_t m_dwPropertyRecord = 0;
};
