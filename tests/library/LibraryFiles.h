#pragma once
// Library files and payloads laid out by hand from the file format's tables, and a
// temporary folder for the files the tests write.

#include "support/Bytes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <vector>

namespace librarytest {

// One stored block: format id, format name, bytes.
struct BlockBytes {
    uint32_t id;
    const char* name;
    QByteArray data;
};

// Part forms.
QByteArray NamePart(const QByteArray& name);
QByteArray NullRef();
// A clsDib by object reference with its full class record.
QByteArray DibRef(const QByteArray& bmp);
// The data part (also the start of the clipboard form).
QByteArray DataPart(const std::vector<BlockBytes>& blocks);
// The property item that a new library carries.
std::vector<BlockBytes> PropertyBlocks();

// A 1 x 1... 2 x 1 1-bit mask, black (opaque) then white (transparent), by hand.
QByteArray MaskBmp();

// Builds a library file the way the format says: header, then whatever is appended.
class LibraryLayout {
public:
    LibraryLayout();
    // Appends the four parts of an item and its record; returns the record's offset.
    uint32_t AddItem(const QByteArray& name, const QByteArray& imagePart,
                     const QByteArray& maskPart, const std::vector<BlockBytes>& blocks);
    uint32_t AddPropertyItem() { return AddItem("", NullRef(), NullRef(), PropertyBlocks()); }
    // Appends raw bytes; returns their offset.
    uint32_t Append(const QByteArray& bytes);
    // Appends a table of the item records and the property record and points the
    // header at it; returns the table's offset.
    uint32_t AddTable(const std::vector<uint32_t>& records);
    const QByteArray& Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A library file with an item of each name, each holding one small block, then the property
// item.
QByteArray LibraryOf(const QStringList& names);

// The three golden libraries.
QByteArray EmptyLibrary();
// "Text" (text block, an icon), "Bitmap" (a packed DIB, no icon), "Box" (a block of
// the page-objects format), and the property item.
QByteArray LibraryOfSeveralKinds();

class TempFolder {
public:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes) const;
    static QByteArray Read(const QString& path);

private:
    QTemporaryDir m_dir;
};

void RegisterLibraryClasses();

// The answer of a cancelled file dialog.
std::optional<QString> Cancelled();

} // namespace librarytest
