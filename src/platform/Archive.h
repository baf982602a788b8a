#pragma once
// The archive format of every stored file (documents, libraries, the settings file,
// object default files) and of the object clipboard. Little-endian, no header, no
// padding; objects written by pointer carry a class record on their class's first
// occurrence and are written once, later occurrences being back-references.
//
// One archive serves one direction: a class's Serialize routine branches on
// IsStoring(). Each archive carries its own file version (100, 300 or 400), which the
// routines read to decide which fields are present.

#include "platform/ArchiveError.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

namespace platform {

class Serializable;
struct RuntimeClass;

class Archive {
public:
    enum class Mode { Store, Load };
    static constexpr int kCurrentFileVersion = 400;

    // The archive does not own the device, which must be open in the matching mode.
    Archive(QIODevice* device, Mode mode, int fileVersion = kCurrentFileVersion);
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    ~Archive();

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }
    int FileVersion() const { return m_fileVersion; }
    void SetFileVersion(int version) { m_fileVersion = version; }

    // Plain values. Reading past the end raises ArchiveError::endOfFile.
    void WriteU8(uint8_t v);
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteF32(float v);
    void WriteF64(double v);
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadF32();
    double ReadF64();

    // Raw bytes, no length.
    void WriteBytes(const char* data, qint64 size);
    void WriteBytes(const QByteArray& bytes) { WriteBytes(bytes.constData(), bytes.size()); }
    // Exactly size bytes; refuses (before allocating) when fewer are left.
    QByteArray ReadBytes(qint64 size);

    // Length-prefixed strings: Windows-1252 bytes when every character maps, else the
    // UTF-16 form (0xFF, 0xFFFE marker, then the length in UTF-16 units). Both are read.
    void WriteString(const QString& text);
    QString ReadString();

    // Element counts: u16 below 0xFFFF, else 0xFFFF and a u32.
    void WriteCount(uint32_t count);
    // Reads a count and checks that count * minElementSize bytes are left.
    uint32_t ReadCount(uint32_t minElementSize = 1);

    // Objects by pointer. Null writes as 0; a known object writes its index.
    void WriteObject(const Serializable* object);
    // Reads an object written by WriteObject. The first occurrence creates the object:
    // the caller owns it. A back-reference returns the object read before (not owned by
    // the caller a second time). Null for a null record. The class must derive from
    // requiredBase when one is given (ArchiveError::badClass otherwise).
    Serializable* ReadObject(const RuntimeClass* requiredBase = nullptr);
    template <typename T> T* ReadObjectAs() { return static_cast<T*>(ReadObject(&T::classInfo)); }
    // Reads an object that the caller takes over (a page's objects, a document's frames):
    // null for a null record, else a new object. A back-reference, whose object is owned
    // already, raises ArchiveError::badIndex.
    Serializable* ReadOwnedObject(const RuntimeClass* requiredBase);
    template <typename T> T* ReadOwnedObjectAs() {
        return static_cast<T*>(ReadOwnedObject(&T::classInfo));
    }

    // A class record alone (no object), as written before an object's body.
    void WriteClass(const RuntimeClass* cls);
    const RuntimeClass* ReadClass(const RuntimeClass* requiredBase = nullptr);

    // Bytes left to read (loading only). A device that is not sequential is measured once,
    // when the archive is made: asking a file for its size costs a system call.
    qint64 BytesLeft() const;
    // Pushes everything written so far to the device; Device() is then positioned at
    // the archive's logical position and may be read or written directly.
    void Flush();
    QIODevice* Device() const { return m_device; }
    // Raises the FileError of a write to the device that failed, with the system's reason
    // (the disk full, the file too large), for those who write to Device() directly.
    [[noreturn]] void WriteFailed() const;

private:
    // A class or object reference as read: a new class record, or an index in the
    // shared index space, marked as naming a class or an object.
    struct Tag {
        bool newClass = false;
        bool isClass = false;
        uint32_t index = 0;
    };

    void Require(qint64 size) const;
    void ReadRaw(char* out, qint64 size);
    // The string length forms; a u16 of 0xFFFE (the Unicode marker) reads as nothing.
    std::optional<uint32_t> ReadLengthForm();
    void WriteLengthForm(uint32_t length);
    void WriteIndexTag(uint32_t index, bool isClass);
    Tag ReadTag(uint16_t first);
    const RuntimeClass* ReadNewClass();
    const RuntimeClass* ClassOf(const Tag& tag, const RuntimeClass* requiredBase);
    Serializable* ReadNewObject(const RuntimeClass* cls);

    QIODevice* m_device;
    Mode m_mode;
    int m_fileVersion;
    // Loading from a device that is not sequential: its size; -1 otherwise.
    qint64 m_loadSize = -1;
    // Storing: what has an index (classes and objects); the next index is size() + 1.
    QHash<const void*, uint32_t> m_storedIndex;
    // Loading: index -> class or object read. Entry 0 stands for null; in every other
    // entry exactly one of the two is set. The next index is size().
    struct LoadedEntry {
        const RuntimeClass* cls = nullptr;
        Serializable* object = nullptr;
    };
    std::vector<LoadedEntry> m_loaded{LoadedEntry{}};
    // Objects being read inside one another, bounded so a damaged file cannot exhaust
    // the stack.
    int m_readDepth = 0;
};

} // namespace platform
