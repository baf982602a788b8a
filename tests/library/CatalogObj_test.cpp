// Library items: blocks, icons and the "Library Object" clipboard form.

#include "LibraryFiles.h"
#include "image/Dib.h"
#include "library/CatalogObj.h"
#include "library/CatalogTransfer.h"
#include "platform/ArchiveError.h"
#include "platform/ClipboardFormats.h"
#include "support/Pictures.h"

#include <QMimeData>
#include <QPainter>
#include <gtest/gtest.h>

using namespace librarytest;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

// Checks a library item on its own: its named data blocks, the remembered offsets of its parts,
// its icon, and the byte form in which it crosses the clipboard. The icon tests make plain
// pictures with Filled and DibOf and judge the result by single pixels of CreateIcon. For the
// clipboard form, TextItemPayload builds one good payload by hand; one test reads it and writes it
// back, and the next bends or cuts the same bytes and expects ArchiveError. The fixture registers
// the library classes before each test.
class CatalogObjTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterLibraryClasses(); }
};

// Uses EXPECT because a fatal ASSERT needs a function that returns void. After a failed conversion
// the caller therefore still gets a dib, and the test runs on with it.
std::unique_ptr<clsDib> DibOf(const QImage& image) {
    auto dib = std::make_unique<clsDib>();
    EXPECT_TRUE(dib->CreateFromBitmap(image, 24, false));
    return dib;
}

QImage Filled(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST_F(CatalogObjTest, BlocksAreFoundByTheirExactName) {
    clsCatalogObj item;
    item.SetBlock("Library Object", "a");
    item.SetBlock("Other", "b");
    // Setting a name that exists removes the old block and appends the new one, so the order is
    // now "Other" at 0 and "Library Object" at 1. An index held from before such a call may point
    // at a different block.
    item.SetBlock("Library Object", "c"); // replaces, goes last
    ASSERT_EQ(item.GetBlockCount(), 2);
    EXPECT_EQ(item.FindBlock("Library Object"), 1);
    EXPECT_EQ(item.GetBlock(1).data, "c");
    EXPECT_EQ(item.FindBlock("library object"), -1);
    // RemoveBlock matches case exactly, as FindBlock does, and returns the index the block had, or
    // -1 when nothing matched.
    EXPECT_EQ(item.RemoveBlock("LIBRARY OBJECT"), -1);
    EXPECT_EQ(item.RemoveBlock("Other"), 0);
    EXPECT_EQ(item.GetBlockCount(), 1);

    item.AddFormatBlock(platform::RegisterClipboardFormat("Quillaret"), "x");
    item.AddFormatBlock(platform::CF_TEXT, "t");
    // One block is left at index 0, so the two added ones are 1 and 2. A registered format gets
    // its name back from its id; the predefined CF_TEXT has none and leaves the name empty.
    EXPECT_EQ(item.GetBlock(1).formatName, "Quillaret");
    EXPECT_EQ(item.GetBlock(2).formatName, "");
}

TEST_F(CatalogObjTest, EachChangeForgetsWhereItsPartIsStored) {
    // Indexed by Part. The values are nonzero and all different, so an offset that is wrongly
    // cleared or moved to another part shows up; 0 means the part is not stored.
    const std::array<uint32_t, clsCatalogObj::kPartCount> stored = {12, 13, 15, 17};
    const struct {
        const char* what;
        std::function<void(clsCatalogObj&)> change;
        // The parts whose offset must drop to 0. The rest must keep theirs: a rename gives {0 for
        // the name, the others unchanged}, while one icon change clears both image and mask.
        std::vector<int> cleared;
    } cases[] = {
        {"rename", [](clsCatalogObj& i) { i.SetName("n"); }, {clsCatalogObj::kNamePart}},
        {"icon",
         [](clsCatalogObj& i) { i.SetIconBitmaps(Filled(2, 2, Qt::red)); },
         {clsCatalogObj::kImagePart, clsCatalogObj::kMaskPart}},
        {"add block", [](clsCatalogObj& i) { i.SetBlock("x", "y"); }, {clsCatalogObj::kDataPart}},
        {"remove block",
         [](clsCatalogObj& i) { i.RemoveBlock("Library Property Object"); },
         {clsCatalogObj::kDataPart}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsCatalogObj item;
        // The block has to be set before the offsets, because SetBlock itself clears the data
        // offset. It also gives the "remove block" case something to remove.
        item.SetBlock("Library Property Object", QByteArray(1, '\0'));
        item.SetPartOffsets(stored);
        EXPECT_TRUE(item.IsStoredWhole());
        c.change(item);
        EXPECT_FALSE(item.IsStoredWhole());
        for (int part = 0; part < clsCatalogObj::kPartCount; ++part) {
            const bool cleared =
                std::find(c.cleared.begin(), c.cleared.end(), part) != c.cleared.end();
            EXPECT_EQ(item.GetPartOffset(clsCatalogObj::Part(part)),
                      cleared ? 0u : stored[size_t(part)])
                << part;
        }
    }
}

TEST_F(CatalogObjTest, ALargerPictureIsStretchedToAnOpaqueIcon) {
    QImage picture = Filled(64, 48, Qt::blue);
    clsCatalogObj item;
    ASSERT_TRUE(item.SetIconFromDib(*DibOf(picture), nullptr, 32));
    EXPECT_EQ(item.GetIconImage()->GetBitCount(), 24);
    EXPECT_EQ(item.GetIconMask()->GetBitCount(), 1);
    const QImage icon = item.CreateIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // A stretch that kept the 64 x 48 proportions would fill 32 x 24 pixels, rows 4 to 27 when
    // centred. Rows 0, 2 and 31 lie outside that band, so blue there proves that the picture fills
    // the whole square.
    for (QPoint p : {QPoint(0, 0), QPoint(31, 31), QPoint(16, 2)}) {
        EXPECT_EQ(icon.pixel(p), qRgb(0, 0, 255)) << p.x() << "," << p.y();
    }
}

TEST_F(CatalogObjTest, ASmallerPictureIsCentredOnATransparentGround) {
    clsCatalogObj item;
    // The margin is (32 - 16) / 2 = 8, so the picture covers pixels 8 to 23 both ways. The points
    // below are its first and last corner, then pixels just outside it and the icon's own corners.
    ASSERT_TRUE(item.SetIconFromDib(*DibOf(Filled(16, 16, Qt::green)), nullptr, 32));
    const QImage icon = item.CreateIcon();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.pixel(8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(icon.pixel(23, 23), qRgb(0, 255, 0));
    for (QPoint p : {QPoint(7, 8), QPoint(24, 23), QPoint(0, 0), QPoint(31, 31)}) {
        EXPECT_EQ(qAlpha(icon.pixel(p)), 0) << p.x() << "," << p.y();
    }

    // A mask of the picture's size decides inside the picture's rectangle.
    QImage mask = Filled(16, 16, Qt::black);
    // White in a mask means transparent and black means opaque. The temporary painter ends with
    // this statement, so the drawing is finished before the mask is read.
    QPainter(&mask).fillRect(0, 0, 8, 16, Qt::white);
    clsCatalogObj masked;
    ASSERT_TRUE(masked.SetIconFromDib(*DibOf(Filled(16, 16, Qt::green)), DibOf(mask).get(), 32));
    // Subtracting the margin of 8 gives the mask pixel: (9, 9) falls on (1, 1) in the white half,
    // (20, 9) on (12, 1) in the black half.
    EXPECT_EQ(qAlpha(masked.CreateIcon().pixel(9, 9)), 0);
    EXPECT_EQ(masked.CreateIcon().pixel(20, 9), qRgb(0, 255, 0));
}

TEST_F(CatalogObjTest, IconsFromPicturesWithAlphaAndDrawing) {
    QImage glyph(4, 4, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    // qRgb sets alpha to 255, so this is the one opaque pixel in a transparent glyph.
    glyph.setPixel(1, 1, qRgb(255, 0, 0));
    clsCatalogObj item;
    item.SetIconFromHandle(glyph);
    QImage target = Filled(8, 8, Qt::white);
    {
        // The painter lives in its own block so that it has finished with the target before the
        // pixels are read.
        QPainter dc(&target);
        item.DrawIcon(dc, 0, 0, 8); // stretched twice
    }
    // Drawing 4 x 4 at size 8 makes each source pixel 2 x 2, so the red one at (1, 1) covers 2 to
    // 3 both ways. (5, 5) comes from the transparent (2, 2) and leaves the white ground.
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(5, 5), qRgb(255, 255, 255));

    // A null picture takes the icon away instead of keeping the former one, while an empty dib is
    // refused with false.
    item.SetIconFromHandle(QImage());
    EXPECT_EQ(item.GetIconImage(), nullptr);
    EXPECT_TRUE(item.CreateIcon().isNull());
    EXPECT_FALSE(item.SetIconFromDib(clsDib(), nullptr, 32));
}

// --- the "Library Object" form ---

// The class record of a library item, as a payload starts.
Bytes ItemRecord() {
    Bytes record;
    // A new-class mark, the schema number, the length of the name and the name itself;
    // "clsCatalogObj" has 13 letters.
    record.u16(0xFFFF).u16(0).u16(13).ascii("clsCatalogObj");
    return record;
}

// An item "Text" with one text block and a 2 x 1 icon, as the clipboard carries it:
// the class record of clsDib in full at its first use, by class index at the second.
QByteArray TextItemPayload() {
    // The order is fixed: data, name, picture, mask. Classes and objects share one numbering. With
    // the high bit set, 0x8003 means a new object of class 3, whereas a plain number such as 4
    // refers back to an object already read.
    return ItemRecord()
        .raw(DataPart({{1, "", QByteArray("Hi\0", 3)}}))
        .raw(NamePart("Text"))
        .raw(DibRef(testsupport::RedBlueBmp()))
        .u16(0x8003) // clsDib: class 1 clsCatalogObj, object 2, class 3 clsDib, object 4
        .u32(uint32_t(MaskBmp().size()))
        .raw(MaskBmp());
}

TEST_F(CatalogObjTest, TheLibraryObjectFormIsReadAndWrittenByteForByte) {
    std::unique_ptr<clsCatalogObj> item = ReadLibraryObject(TextItemPayload());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "Text");
    EXPECT_EQ(item->GetBlock(0).data, QByteArray("Hi\0", 3));
    EXPECT_EQ(item->CreateIcon().size(), QSize(2, 1));
    // An item from the clipboard has no place in a library file yet, so its parts do not count as
    // stored.
    EXPECT_FALSE(item->IsStoredWhole());

    QMimeData source;
    FillDataSource(source, *item);
    EXPECT_TRUE(SameBytes(TextItemPayload(), source.data(platform::kLibraryObjectMimeType)));
    // The item's own form is listed first, so that a receiver that takes the first format it knows
    // prefers it. The text offered beside it drops the block's closing null.
    EXPECT_EQ(source.formats().first(), platform::kLibraryObjectMimeType);
    EXPECT_EQ(source.text(), "Hi");
}

TEST_F(CatalogObjTest, DamagedOrHostilePayloadsAreRefused) {
    const QByteArray good = TextItemPayload();
    // The payload ends with a 2-byte class word, a 4-byte size and the mask. Stepping back over
    // all three gives the place where the mask reference starts, so a case can keep what precedes
    // it and append another reference.
    const qsizetype maskRef = good.size() - MaskBmp().size() - 4 - 2;
    // The reference cases name objects that do exist, 4 being the picture and 2 the item, but are
    // wrong in that place. The last two claim more bytes or entries than follow, which must end in
    // an error and not in a huge allocation or a read past the end.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"null reference", Bytes().u16(0)},
        {"another class", Bytes().u16(0xFFFF).u16(0).u16(6).ascii("clsDib").u32(0)},
        {"the library class", Bytes().u16(0xFFFF).u16(0).u16(10).ascii("clsCatalog")},
        {"wrong schema", Bytes().u16(0xFFFF).u16(1).u16(13).ascii("clsCatalogObj")},
        {"mask is the picture", good.left(maskRef) + Bytes().u16(4).data()},
        {"mask is the item", good.left(maskRef) + Bytes().u16(2).data()},
        {"picture is the item",
         ItemRecord().raw(DataPart({})).raw(NamePart("x")).u16(2).u16(0).data()},
        {"format names fewer",
         ItemRecord().u16(1).u32(1).u16(0).u16(1).u32(0).raw(NamePart("x")).u16(0).u16(0).data()},
        {"block size beyond the data",
         ItemRecord().u16(1).u32(1).u16(1).u8(0).u16(1).u32(0x7FFFFFFF).data()},
        {"count beyond the data", ItemRecord().u16(0xFFFF).u32(0x10000000).data()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ReadLibraryObject(c.bytes), platform::ArchiveError);
    }
    // Tries each proper prefix, from no bytes to one byte short, so that a cut inside any field is
    // refused and never gives a half-read item.
    for (qsizetype size = 0; size < good.size(); ++size) {
        EXPECT_THROW(ReadLibraryObject(good.left(size)), platform::ArchiveError) << size;
    }
}

} // namespace
