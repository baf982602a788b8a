#pragma once
// One item of an object library: a name, a 32 x 32 icon (a colour picture and a 1-bit
// mask) and, for each clipboard format its source offered, a block of raw data. The
// item also remembers where each of its four parts (name, icon picture, icon mask,
// data) lies in its library file, so that saving appends only what changed.

#include "platform/Serializable.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class QMimeData;
class QPainter;
class clsDib;

class clsCatalogObj : public platform::Serializable {
    QUILLARET_DECLARE_SERIAL(clsCatalogObj)

public:
    // One block of data in one clipboard format: a predefined format has its number and
    // no name, a registered one is known by its name.
    struct Block {
        uint32_t formatId = 0;
        QString formatName;
        QByteArray data;
    };
    enum Part { kNamePart, kImagePart, kMaskPart, kDataPart, kPartCount };
    using PartOffsets = std::array<uint32_t, kPartCount>;
    static constexpr int kRecordSize = 16;

    clsCatalogObj();
    ~clsCatalogObj() override;
    clsCatalogObj(const clsCatalogObj&) = delete;
    clsCatalogObj& operator=(const clsCatalogObj&) = delete;

    const QString& GetName() const { return m_strName; }
    void SetName(const QString& name);

    // Blocks, in the order they were added.
    int GetBlockCount() const { return int(m_blocks.size()); }
    const Block& GetBlock(int index) const { return m_blocks[size_t(index)]; }
    // Appends a block of the format with a copy of the data, under the format's
    // registered name (empty for predefined formats).
    void AddFormatBlock(uint32_t formatId, const QByteArray& data);
    // Replaces any block of the name by a block of format 0 under that name; 0.
    int SetBlock(const QString& name, const QByteArray& data);
    // The first block whose format name is exactly the name (letter case counts), or -1.
    int FindBlock(const QString& name) const;
    // Removes that block: 0, or -1 when there is none.
    int RemoveBlock(const QString& name);

    // The icon: a 24-bit picture and a 1-bit mask (black opaque, white transparent).
    const clsDib* GetIconImage() const { return m_pImage.get(); }
    const clsDib* GetIconMask() const { return m_pMask.get(); }
    // Copies of the two bitmaps; without a mask the icon is opaque.
    void SetIconBitmaps(const QImage& colour, const QImage& mask = QImage());
    // An s x s icon from a picture: larger pictures are stretched and opaque, smaller
    // ones centred on a transparent ground (through the mask when it has the picture's
    // size). False, the icon unchanged, when the picture cannot be decoded.
    bool SetIconFromDib(const clsDib& image, const clsDib* mask, int size);
    // The icon of a picture with alpha (transparent below half); a null picture removes
    // the icon.
    void SetIconFromHandle(const QImage& icon);
    // The icon as a picture with alpha; null when the picture or the mask is missing.
    QImage CreateIcon() const;
    // Paints the icon stretched to s x s at (x, y), leaving its transparent part.
    void DrawIcon(QPainter& dc, int x, int y, int size) const;

    // Where the parts are in the library file; 0 = not stored yet.
    uint32_t GetPartOffset(Part part) const { return m_partOffsets[part]; }
    const PartOffsets& GetPartOffsets() const { return m_partOffsets; }
    bool IsStoredWhole() const;
    void ClearPartOffsets() { m_partOffsets.fill(0); }
    void SetPartOffsets(const PartOffsets& offsets) { m_partOffsets = offsets; }
    // Appends every part not stored yet, each through an archive of its own, then the
    // record of the four offsets; returns the record's offset.
    uint32_t WriteParts(QIODevice& file);
    // Reads the record at the offset and the four parts it names. Every offset is
    // checked against the file, and the bytes read are charged to budget, which must
    // not go below 0 (parts shared by items would otherwise multiply the memory a small
    // file takes). platform::ArchiveError when the file is damaged.
    void ReadParts(QIODevice& file, uint32_t recordOffset, qint64& budget);

    // The clipboard form: the data part, the name, then the picture and the mask by
    // object reference. Loading refuses arrays of different lengths and one bitmap
    // referenced twice.
    void Serialize(platform::Archive& ar) override;

    // Offers the item in the "Library Object" format.
    void CacheAsLibraryObject(QMimeData& source) const;
    // Offers block i in its own format: text, a picture, or the MIME type of its name;
    // nothing for a predefined format that does not travel.
    void CacheBlock(QMimeData& source, int index) const;

private:
    void SerializeBlocks(platform::Archive& ar);
    void SerializeIcon(platform::Archive& ar);

    QString m_strName;
    std::unique_ptr<clsDib> m_pImage;
    std::unique_ptr<clsDib> m_pMask;
    std::vector<Block> m_blocks;
    PartOffsets m_partOffsets{};
};
