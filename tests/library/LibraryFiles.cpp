/*
 * Builds item library files in memory, byte by byte, so that tests can open libraries with known
 * contents. The free functions make the single parts, and LibraryLayout appends them and hands
 * back their offsets. An item's record holds the offsets of its four parts, the table holds the
 * offsets of the records, and the header holds the offset of the table. Items are therefore added
 * first and the table last, before the bytes are taken.
 */
#include "LibraryFiles.h"

#include "platform/Serializable.h"
#include "support/Bytes.h"
#include "support/Pictures.h"

#include <QFile>
#include <gtest/gtest.h>

using testsupport::Bytes;

namespace librarytest {

// The length is a single byte, so a name may have at most 255 bytes.
QByteArray NamePart(const QByteArray& name) {
    return Bytes().u8(uint8_t(name.size())).raw(name);
}

QByteArray NullRef() {
    return Bytes().u16(0);
}

// The class is written out in full each time: the new-class tag, schema 0, and the name's length,
// 6 for "clsDib". The bitmap follows behind its size.
QByteArray DibRef(const QByteArray& bmp) {
    return Bytes().u16(0xFFFF).u16(0).u16(6).ascii("clsDib").u32(uint32_t(bmp.size())).raw(bmp);
}

// Ids, names and sizes each form a run behind its own count; the data follows with no count, told
// apart only by the sizes. One block {0, "Some", "x"} takes 6 + 7 + 6 + 1 = 20 bytes.
QByteArray DataPart(const std::vector<BlockBytes>& blocks) {
    Bytes out;
    out.u16(uint16_t(blocks.size()));
    for (const BlockBytes& b : blocks) {
        out.u32(b.id);
    }
    out.u16(uint16_t(blocks.size()));
    for (const BlockBytes& b : blocks) {
        out.u8(uint8_t(qstrlen(b.name))).ascii(b.name);
    }
    out.u16(uint16_t(blocks.size()));
    for (const BlockBytes& b : blocks) {
        out.u32(uint32_t(b.data.size()));
    }
    for (const BlockBytes& b : blocks) {
        out.raw(b.data);
    }
    return out;
}

std::vector<BlockBytes> PropertyBlocks() {
    return {{0, "Library Property Object", QByteArray(1, '\0')}};
}

// The pixels start at 14 + 40 + 8 = 62, and one row padded to 4 bytes makes 66. 0x40 is binary
// 01000000: the left pixel is black, the right one white.
QByteArray MaskBmp() {
    return Bytes()
        .ascii("BM")
        .u32(66)
        .u32(0)
        .u32(62)
        .u32(40)
        .i32(2)
        .i32(1)
        .u16(1)
        .u16(1)
        .u32(0)
        .u32(4)
        .u32(0)
        .u32(0)
        .u32(2)
        .u32(0)
        .u32(0x000000) // index 0: black
        .u32(0xFFFFFF) // index 1: white
        .raw({0x40, 0, 0, 0});
}

LibraryLayout::LibraryLayout() {
    m_bytes = testsupport::Bytes().ascii("LCAT").raw({0, 0, 0, 1}).u32(0);
}

uint32_t LibraryLayout::Append(const QByteArray& bytes) {
    const auto offset = uint32_t(m_bytes.size());
    m_bytes.append(bytes);
    return offset;
}

uint32_t LibraryLayout::AddItem(const QByteArray& name, const QByteArray& imagePart,
                                const QByteArray& maskPart, const std::vector<BlockBytes>& blocks) {
    // The parts go in before the record, which needs their offsets. The caller gets the record's
    // offset, for AddTable.
    const uint32_t n = Append(NamePart(name));
    const uint32_t i = Append(imagePart);
    const uint32_t m = Append(maskPart);
    const uint32_t d = Append(DataPart(blocks));
    return Append(testsupport::Bytes().u32(n).u32(i).u32(m).u32(d));
}

uint32_t LibraryLayout::AddTable(const std::vector<uint32_t>& records) {
    testsupport::Bytes table;
    table.u32(uint32_t(records.size()));
    for (uint32_t record : records) {
        table.u32(record);
    }
    const uint32_t offset = Append(table);
    const QByteArray patch = testsupport::Bytes().u32(offset);
    // Fills in the header's last four bytes, zero until now, with the table's offset.
    m_bytes.replace(8, 4, patch);
    return offset;
}

QByteArray EmptyLibrary() {
    LibraryLayout file;
    file.AddTable({file.AddPropertyItem()});
    return file.Bytes();
}

QByteArray LibraryOfSeveralKinds() {
    LibraryLayout file;
    // Without its 14-byte file header the bitmap is a packed DIB.
    const QByteArray packedDib = testsupport::RedBlueBmp().mid(14);
    const uint32_t text = file.AddItem("Text", DibRef(testsupport::RedBlueBmp()),
                                       // the second picture reference repeats the record
                                       DibRef(MaskBmp()), {{1, "", QByteArray("Hello\0", 6)}});
    const uint32_t bitmap = file.AddItem("Bitmap", NullRef(), NullRef(), {{8, "", packedDib}});
    const uint32_t box =
        file.AddItem("Box", NullRef(), NullRef(), {{0xC0F1, "Quillaret", QByteArray("\x01\x02")}});
    file.AddTable({text, bitmap, box, file.AddPropertyItem()});
    return file.Bytes();
}

QString TempFolder::Write(const QString& name, const QByteArray& bytes) const {
    const QString path = Path(name);
    QFile file(path);
    // A failed open marks the test as failed but does not stop it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QByteArray TempFolder::Read(const QString& path) {
    return testsupport::ReadFile(path);
}

QByteArray LibraryOf(const QStringList& names) {
    LibraryLayout file;
    std::vector<uint32_t> records;
    for (const QString& name : names) {
        records.push_back(file.AddItem(name.toLatin1(), NullRef(), NullRef(), {{0, "Some", "x"}}));
    }
    records.push_back(file.AddPropertyItem());
    file.AddTable(records);
    return file.Bytes();
}

void RegisterLibraryClasses() {
    platform::RegisterArchivedClasses();
}

std::optional<QString> Cancelled() {
    return std::optional<QString>();
}

} // namespace librarytest
