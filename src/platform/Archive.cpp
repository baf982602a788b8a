/*
 * Stores and loads numbers, strings and linked objects through a QIODevice. Writes end in
 * WriteBytes, which throws FileError when the device takes too little; reads end in ReadRaw, which
 * throws ArchiveError when too few bytes are left. Classes and objects share one sequence of index
 * numbers, given out in the order they are met, so loading must repeat the order of the storing
 * calls for references to resolve. An object's Serialize calls back into the same archive for the
 * objects it holds.
 */
#include "platform/Archive.h"

#include "platform/ByteOrder.h"
#include "platform/SaveFile.h"
#include "platform/Serializable.h"
#include "platform/Win1252.h"

#include <QFileDevice>
#include <QIODevice>
#include <cstring>
#include <memory>

namespace platform {
namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
// Stands in the place of an index to say that a u32 index follows. It cannot be a short index
// itself: with the class bit set it would equal kNewClassTag.
constexpr uint16_t kBigIndexTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;
constexpr uint16_t kUnicodeMarker = 0xFFFE;
constexpr uint32_t kMaxClassNameLength = 63;
// Far deeper than any real nesting of groups, and far below what the stack can take.
constexpr int kMaxReadDepth = 1000;

} // namespace

Archive::Archive(QIODevice* device, Mode mode, int fileVersion)
    : m_device(device), m_mode(mode), m_fileVersion(fileVersion) {
    if (mode == Mode::Load && !device->isSequential()) {
        m_loadSize = device->size();
    }
}

Archive::~Archive() = default;

// --- plain values ---

void Archive::WriteU8(uint8_t v) {
    const char byte = static_cast<char>(v);
    WriteBytes(&byte, 1);
}

void Archive::WriteU16(uint16_t v) {
    char bytes[2];
    qToLittleEndian(v, bytes);
    WriteBytes(bytes, sizeof bytes);
}

void Archive::WriteU32(uint32_t v) {
    char bytes[4];
    qToLittleEndian(v, bytes);
    WriteBytes(bytes, sizeof bytes);
}

void Archive::WriteF32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    WriteU32(bits);
}

void Archive::WriteF64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    // Low half first, which makes the eight bytes one little-endian double: 1.0 goes out as
    // 0x00000000, then 0x3FF00000.
    WriteU32(static_cast<uint32_t>(bits));
    WriteU32(static_cast<uint32_t>(bits >> 32));
}

uint8_t Archive::ReadU8() {
    char byte = 0;
    ReadRaw(&byte, 1);
    return static_cast<uint8_t>(byte);
}

uint16_t Archive::ReadU16() {
    char bytes[2];
    ReadRaw(bytes, sizeof bytes);
    return U16(bytes);
}

uint32_t Archive::ReadU32() {
    char bytes[4];
    ReadRaw(bytes, sizeof bytes);
    return U32(bytes);
}

float Archive::ReadF32() {
    const uint32_t bits = ReadU32();
    float v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double Archive::ReadF64() {
    // The low half is read in a statement of its own because two ReadU32 calls within one
    // expression could run in either order.
    const uint64_t low = ReadU32();
    const uint64_t bits = low | (static_cast<uint64_t>(ReadU32()) << 32);
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// --- raw bytes ---

void Archive::WriteBytes(const char* data, qint64 size) {
    if (size > 0 && m_device->write(data, size) != size) {
        WriteFailed();
    }
}

void Archive::WriteFailed() const {
    // Only a file device has a name to report; for others the path stays empty and FileError words
    // its message without one.
    const auto* file = qobject_cast<const QFileDevice*>(m_device);
    throw FileError(file ? file->fileName() : QString(), WriteFailureReason(*m_device));
}

QByteArray Archive::ReadBytes(qint64 size) {
    if (size < 0) {
        throw ArchiveError(ArchiveError::Kind::generic, QStringLiteral("it gives a negative size"));
    }
    // Done ahead of the allocation, so a damaged length ends as endOfFile instead of a request for
    // gigabytes.
    Require(size);
    QByteArray bytes(size, Qt::Uninitialized);
    ReadRaw(bytes.data(), size);
    return bytes;
}

qint64 Archive::BytesLeft() const {
    // A sequential device has no known end, so only the bytes it holds ready at this moment count
    // as left.
    if (m_loadSize < 0) {
        return m_device->bytesAvailable();
    }
    return m_loadSize - m_device->pos();
}

void Archive::Flush() {
    // Every value goes to the device as it is written (the device does the buffering),
    // so the device already stands at the archive's logical position.
}

void Archive::Require(qint64 size) const {
    if (size > BytesLeft()) {
        throw ArchiveError(ArchiveError::Kind::endOfFile,
                           QStringLiteral("%1 bytes needed, %2 left").arg(size).arg(BytesLeft()));
    }
}

void Archive::ReadRaw(char* out, qint64 size) {
    Require(size);
    if (m_device->read(out, size) != size) {
        throw ArchiveError(ArchiveError::Kind::endOfFile, m_device->errorString());
    }
}

// --- strings and counts ---

void Archive::WriteLengthForm(uint32_t length) {
    // 0xFF announces a longer form, so 254 is the largest one-byte length. 255 becomes 0xFF and a
    // u16. 65534 would look like the Unicode marker in a u16, so it already takes the u32 form,
    // after 0xFF and 0xFFFF.
    if (length < 0xFF) {
        WriteU8(static_cast<uint8_t>(length));
    } else if (length < kUnicodeMarker) {
        WriteU8(0xFF);
        WriteU16(static_cast<uint16_t>(length));
    } else {
        WriteU8(0xFF);
        WriteU16(0xFFFF);
        WriteU32(length);
    }
}

std::optional<uint32_t> Archive::ReadLengthForm() {
    const uint8_t shortLength = ReadU8();
    if (shortLength < 0xFF) {
        return shortLength;
    }
    const uint16_t length = ReadU16();
    if (length == kUnicodeMarker) {
        return std::nullopt;
    }
    if (length < 0xFFFF) {
        return length;
    }
    return ReadU32();
}

void Archive::WriteString(const QString& text) {
    if (const auto bytes = ToWin1252(text)) {
        WriteLengthForm(static_cast<uint32_t>(bytes->size()));
        WriteBytes(*bytes);
        return;
    }
    // The marker is followed by a second, ordinary length. A single character outside Windows-1252
    // is stored as FF, FE FF, 01 and its two bytes; one that needs a surrogate pair counts as 2.
    WriteU8(0xFF);
    WriteU16(kUnicodeMarker);
    WriteLengthForm(static_cast<uint32_t>(text.size()));
    for (QChar c : text) {
        WriteU16(c.unicode());
    }
}

QString Archive::ReadString() {
    if (const auto length = ReadLengthForm()) {
        return FromWin1252(ReadBytes(*length));
    }
    // The marker has been read, so a true length must come next; a second marker means damage.
    const auto units = ReadLengthForm();
    if (!units) {
        throw ArchiveError(ArchiveError::Kind::generic,
                           QStringLiteral("a text in it is stored wrongly"));
    }
    // Widened before doubling, since a length above 0x7FFFFFFF would overflow 32 bits.
    const QByteArray bytes = ReadBytes(qint64{*units} * 2);
    QString text(static_cast<qsizetype>(*units), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        text[i] = QChar(U16(bytes.constData() + 2 * i));
    }
    return text;
}

void Archive::WriteCount(uint32_t count) {
    // Unlike string lengths, counts have no Unicode marker to avoid: 65534 still fits the u16, and
    // 65535 is the first to need the u32.
    if (count < 0xFFFF) {
        WriteU16(static_cast<uint16_t>(count));
    } else {
        WriteU16(0xFFFF);
        WriteU32(count);
    }
}

uint32_t Archive::ReadCount(uint32_t minElementSize) {
    uint32_t count = ReadU16();
    if (count == 0xFFFF) {
        count = ReadU32();
    }
    // Refuses a count that the rest of the data cannot hold before a caller sizes anything by it.
    // With a minElementSize of 8, a count of 1000 needs 8000 bytes left.
    const qint64 needed = qint64{count} * minElementSize;
    if (needed > BytesLeft()) {
        throw ArchiveError(ArchiveError::Kind::endOfFile,
                           QStringLiteral("a count of %1, more than the %2 bytes left hold")
                               .arg(count)
                               .arg(BytesLeft()));
    }
    return count;
}

// --- classes and objects ---

void Archive::WriteIndexTag(uint32_t index, bool isClass) {
    // Index 5 is written as 0x8005 for a class and 0x0005 for an object. From 0x7FFF on, the
    // escape value comes first and the class mark moves to the top bit of the u32.
    if (index < kBigIndexTag) {
        WriteU16(static_cast<uint16_t>(isClass ? (kClassTag | index) : index));
    } else {
        WriteU16(kBigIndexTag);
        WriteU32(isClass ? (kBigClassTag | index) : index);
    }
}

void Archive::WriteClass(const RuntimeClass* cls) {
    if (const auto found = m_storedIndex.constFind(cls); found != m_storedIndex.cend()) {
        WriteIndexTag(*found, true);
        return;
    }
    const auto nameLength = static_cast<uint32_t>(std::strlen(cls->name));
    if (nameLength > kMaxClassNameLength) {
        throw ArchiveError(ArchiveError::Kind::badClass,
                           QStringLiteral("class name too long: %1").arg(cls->name));
    }
    WriteU16(kNewClassTag);
    WriteU16(cls->schema);
    WriteU16(static_cast<uint16_t>(nameLength));
    WriteBytes(cls->name, nameLength);
    // The size is taken before the insertion, so the first entry gets 1 and 0 stays free for null.
    // ReadNewClass must add its entry at the same point of the sequence.
    m_storedIndex.insert(cls, static_cast<uint32_t>(m_storedIndex.size() + 1));
}

// For two plain objects of one class, the class gets index 1 and the first object 2; the second is
// written as class tag 0x8001 and gets 3. Writing the first again gives just 0x0002. Objects are
// known by address, so they must stay alive while the archive is storing: another object at a
// reused address would be taken for the old one.
void Archive::WriteObject(const Serializable* object) {
    if (!object) {
        WriteU16(0);
        return;
    }
    if (const auto found = m_storedIndex.constFind(object); found != m_storedIndex.cend()) {
        WriteIndexTag(*found, false);
        return;
    }
    WriteClass(&object->GetRuntimeClass());
    // Numbered before its body is written, so an object that leads back to itself ends in a
    // back-reference instead of endless recursion, and the objects inside it get later numbers, as
    // in ReadNewObject.
    m_storedIndex.insert(object, static_cast<uint32_t>(m_storedIndex.size() + 1));
    // Serialize serves both directions; when storing it only reads the object.
    const_cast<Serializable*>(object)->Serialize(*this);
}

Archive::Tag Archive::ReadTag(uint16_t first) {
    Tag tag;
    // Must be tested first, because 0xFFFF also has the class bit set and would otherwise pass for
    // a class index.
    if (first == kNewClassTag) {
        tag.newClass = true;
    } else if (first == kBigIndexTag) {
        const uint32_t big = ReadU32();
        tag.isClass = (big & kBigClassTag) != 0;
        tag.index = big & ~kBigClassTag;
    } else {
        tag.isClass = (first & kClassTag) != 0;
        tag.index = first & ~kClassTag;
    }
    return tag;
}

const RuntimeClass* Archive::ReadNewClass() {
    const uint16_t schema = ReadU16();
    const uint16_t nameLength = ReadU16();
    if (nameLength > kMaxClassNameLength) {
        throw ArchiveError(ArchiveError::Kind::badClass,
                           QStringLiteral("class name of %1 characters").arg(nameLength));
    }
    const QByteArray name = ReadBytes(nameLength);
    const RuntimeClass* cls = ClassRegistry::Find(name);
    if (!cls) {
        throw ArchiveError(ArchiveError::Kind::badClass,
                           QStringLiteral("unknown class %1").arg(QString::fromLatin1(name)));
    }
    // The schema must match exactly; older and newer ones are both refused.
    if (cls->schema != schema) {
        throw ArchiveError(ArchiveError::Kind::badSchema,
                           QStringLiteral("class %1 with schema %2, expected %3")
                               .arg(QString::fromLatin1(name))
                               .arg(schema)
                               .arg(cls->schema));
    }
    m_loaded.push_back({cls, nullptr});
    return cls;
}

const RuntimeClass* Archive::ClassOf(const Tag& tag, const RuntimeClass* requiredBase) {
    const RuntimeClass* cls = nullptr;
    if (tag.newClass) {
        cls = ReadNewClass();
    } else if (tag.isClass && tag.index < m_loaded.size()) {
        cls = m_loaded[tag.index].cls;
    }
    // Also catches an index that names an object or the null entry, since neither has a class set.
    if (!cls) {
        throw ArchiveError(ArchiveError::Kind::badIndex,
                           QStringLiteral("no class at index %1").arg(tag.index));
    }
    // Checked before ReadNewObject runs, so an object of an unwanted class is never created.
    if (requiredBase && !cls->IsDerivedFrom(requiredBase)) {
        throw ArchiveError(
            ArchiveError::Kind::badClass,
            QStringLiteral("class %1 does not derive from %2")
                .arg(QString::fromLatin1(cls->name), QString::fromLatin1(requiredBase->name)));
    }
    return cls;
}

const RuntimeClass* Archive::ReadClass(const RuntimeClass* requiredBase) {
    return ClassOf(ReadTag(ReadU16()), requiredBase);
}

Serializable* Archive::ReadObject(const RuntimeClass* requiredBase) {
    const uint16_t first = ReadU16();
    if (first == 0) {
        return nullptr;
    }
    const Tag tag = ReadTag(first);
    if (tag.newClass || tag.isClass) {
        return ReadNewObject(ClassOf(tag, requiredBase));
    }
    // An entry with a class set is a class record, which cannot stand for an object.
    if (tag.index >= m_loaded.size() || m_loaded[tag.index].cls) {
        throw ArchiveError(ArchiveError::Kind::badIndex,
                           QStringLiteral("no object at index %1").arg(tag.index));
    }
    // Within a cycle this may be an object whose Serialize is still running, so its fields may be
    // only partly read. It is null for an object whose reading failed.
    Serializable* object = m_loaded[tag.index].object;
    if (object && requiredBase && !object->IsKindOf(*requiredBase)) {
        throw ArchiveError(ArchiveError::Kind::badClass,
                           QStringLiteral("object of class %1 does not derive from %2")
                               .arg(QString::fromLatin1(object->GetRuntimeClass().name),
                                    QString::fromLatin1(requiredBase->name)));
    }
    return object;
}

Serializable* Archive::ReadOwnedObject(const RuntimeClass* requiredBase) {
    const uint16_t first = ReadU16();
    if (first == 0) {
        return nullptr;
    }
    const Tag tag = ReadTag(first);
    // A bare object index would give the same pointer to a second owner.
    if (!tag.newClass && !tag.isClass) {
        throw ArchiveError(ArchiveError::Kind::badIndex,
                           QStringLiteral("object %1 stored a second time").arg(tag.index));
    }
    return ReadNewObject(ClassOf(tag, requiredBase));
}

Serializable* Archive::ReadNewObject(const RuntimeClass* cls) {
    if (!cls->create) {
        throw ArchiveError(ArchiveError::Kind::badClass,
                           QStringLiteral("class %1 cannot be created").arg(cls->name));
    }
    // Levels are counted from 0, so 1000 nested objects are accepted and the next one inside them
    // throws.
    if (m_readDepth >= kMaxReadDepth) {
        throw ArchiveError(ArchiveError::Kind::generic,
                           QStringLiteral("it holds objects nested too deeply"));
    }
    // Holds the object until the end, so an exception from Serialize deletes it.
    std::unique_ptr<Serializable> object(cls->create());
    // Kept as an index, not a reference, because nested reads append to m_loaded and may move its
    // entries.
    const size_t index = m_loaded.size();
    // Entered before the body is read, to match the numbering of WriteObject and let the body
    // refer back to its own object.
    m_loaded.push_back({nullptr, object.get()});
    ++m_readDepth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_readDepth;
        // Later back-references must not reach the deleted object.
        m_loaded[index].object = nullptr;
        throw;
    }
    --m_readDepth;
    return object.release();
}

} // namespace platform
