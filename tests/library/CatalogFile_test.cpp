// The library file: golden files written by hand, whole and in-place saves, and
// damaged or hostile files.

#include "LibraryFiles.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "image/Dib.h"
#include "library/Catalog.h"
#include "library/CatalogObj.h"
#include "platform/ArchiveError.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace librarytest;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

class CatalogFileTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so registering the classes has to tolerate repetition.
    // It comes before any open because picture parts name the class to create.
    void SetUp() override { RegisterLibraryClasses(); }

    // Opens the bytes as a library file; fails the test when that fails.
    QString OpenCopy(clsCatalog& library, const QByteArray& bytes, const QString& name) {
        // The file is written first and then opened by path, so the library's later in-place saves
        // go to this same copy. The check on the result is an EXPECT because an ASSERT can't be
        // used in a function that returns a value; after a failed open the test therefore carries
        // on.
        const QString path = m_folder.Write(name, bytes);
        QString error;
        EXPECT_EQ(library.OpenLibraryFile(path, &error), 0) << error.toStdString();
        return path;
    }

    TempFolder m_folder;
};

TEST_F(CatalogFileTest, GoldenFilesOpenAndSaveWholeToTheSameBytes) {
    const struct {
        const char* name;
        QByteArray bytes;
        int items;
    } cases[] = {{"empty", EmptyLibrary(), 0}, {"kinds", LibraryOfSeveralKinds(), 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsCatalog library;
        OpenCopy(library, c.bytes, QString::fromLatin1(c.name) + ".qlb");
        EXPECT_EQ(library.GetItemCount(), c.items);
        EXPECT_EQ(library.GetTitle(), QString::fromLatin1(c.name));
        // Saved under a second name, so the comparison reads what the library wrote and not the
        // input file. Equal bytes mean that the order of parts, records and table is kept as well
        // as their content.
        const QString out = m_folder.Path(QString::fromLatin1(c.name) + "-out.qlb");
        ASSERT_EQ(library.SaveAs(out), 0);
        EXPECT_TRUE(SameBytes(c.bytes, TempFolder::Read(out)));
    }
}

TEST_F(CatalogFileTest, ANewLibrarySavedIsTheEmptyLayout) {
    clsCatalog library;
    // An unsaved library has a fixed title; after SaveAs the title is the file's name without its
    // extension.
    EXPECT_EQ(library.GetTitle(), "New Library");
    const QString path = m_folder.Path("new.qlb");
    ASSERT_EQ(library.SaveAs(path), 0);
    EXPECT_TRUE(SameBytes(EmptyLibrary(), TempFolder::Read(path)));
    EXPECT_EQ(library.GetTitle(), "new");
}

TEST_F(CatalogFileTest, ItemsReadBackWithNameIconAndBlocks) {
    clsCatalog library;
    OpenCopy(library, LibraryOfSeveralKinds(), "kinds.qlb");
    const clsCatalogObj* text = library.GetItem(0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetName(), "Text");
    ASSERT_EQ(text->GetBlockCount(), 1);
    EXPECT_EQ(text->GetBlock(0).formatId, 1u);
    // The length is given because the stored text includes its closing zero, which QByteArray
    // would otherwise take as the end: five letters and the zero make 6.
    EXPECT_EQ(text->GetBlock(0).data, QByteArray("Hello\0", 6));
    // An item just read matches what the file holds, so an in-place save has nothing of it to
    // write. Copied items answer false here.
    EXPECT_TRUE(text->IsStoredWhole());
    const QImage icon = text->CreateIcon();
    ASSERT_EQ(icon.size(), QSize(2, 1));
    EXPECT_EQ(icon.pixel(0, 0), qRgb(255, 0, 0)); // mask black: the picture's red
    EXPECT_EQ(qAlpha(icon.pixel(1, 0)), 0);       // mask white: transparent
    EXPECT_EQ(library.GetItem(1)->GetIconImage(), nullptr);
    EXPECT_EQ(library.GetItem(2)->GetBlock(0).formatName, "Quillaret");
    EXPECT_EQ(library.GetItem(2)->GetBlock(0).formatId, 0xC0F1u);
    EXPECT_EQ(library.GetPropertyItem().FindBlock("Library Property Object"), 0);
}

// An item holding a "Library Object" block is the library's property item: it leaves
// the item list and is written as the table's last entry.
TEST_F(CatalogFileTest, AnItemWithALibraryObjectBlockBecomesThePropertyItem) {
    // Both data bytes are zero, so the length 2 must be given; measured as a C string the block
    // would be empty.
    const std::vector<BlockBytes> held = {{0xC0F2, "Library Object", QByteArray("\x00\x00", 2)}};
    LibraryLayout listed;
    const uint32_t a = listed.AddItem("A", NullRef(), NullRef(), {});
    const uint32_t lo =
        listed.AddItem("Own", DibRef(testsupport::RedBlueBmp()), DibRef(MaskBmp()), held);
    // Three entries are listed: A, Own and an ordinary property item at the end. Own stands in the
    // middle, so it's recognised by its block and not by its place in the table.
    listed.AddTable({a, lo, listed.AddPropertyItem()});

    // What the save should produce: Own has moved to the last entry and the ordinary property item
    // is no longer written.
    LibraryLayout expected;
    const uint32_t a2 = expected.AddItem("A", NullRef(), NullRef(), {});
    expected.AddTable(
        {a2, expected.AddItem("Own", DibRef(testsupport::RedBlueBmp()), DibRef(MaskBmp()), held)});

    clsCatalog library;
    OpenCopy(library, listed.Bytes(), "own.qlb");
    ASSERT_EQ(library.GetItemCount(), 1);
    EXPECT_EQ(library.GetPropertyItem().GetName(), "Own");
    // The library's icon comes from the property item, here the 2 x 1 picture of Own.
    EXPECT_EQ(library.GetLibraryIcon().size(), QSize(2, 1));
    const QString out = m_folder.Path("own-out.qlb");
    ASSERT_EQ(library.SaveAs(out), 0);
    EXPECT_TRUE(SameBytes(expected.Bytes(), TempFolder::Read(out)));

    // Reading the saved form gives the same split into one item and the property item, now with
    // Own already in last place, so a save and reopen changes nothing.
    clsCatalog again;
    OpenCopy(again, expected.Bytes(), "own-again.qlb");
    EXPECT_EQ(again.GetItemCount(), 1);
    EXPECT_EQ(again.GetPropertyItem().GetName(), "Own");
}

TEST_F(CatalogFileTest, SavingWithoutChangesAppendsOnlyATable) {
    const QByteArray golden = LibraryOfSeveralKinds();
    clsCatalog library;
    const QString path = OpenCopy(library, golden, "kinds.qlb");
    ASSERT_EQ(library.SaveLibraryFile(10), 0);
    QByteArray expected = golden;
    // Bytes 8 to 11 of the header hold the table's offset. The new table starts at the old end of
    // the file, so the offset becomes the old size; the earlier table stays in the file, no longer
    // referred to.
    expected.replace(8, 4, Bytes().u32(uint32_t(golden.size())).data());
    expected.append(golden.right(20)); // N = 4, three items and the property item
    EXPECT_TRUE(SameBytes(expected, TempFolder::Read(path)));
}

TEST_F(CatalogFileTest, RenamingAppendsOneNamePartAndOneRecord) {
    const QByteArray golden = LibraryOfSeveralKinds();
    clsCatalog library;
    const QString path = OpenCopy(library, golden, "kinds.qlb");
    // Must be read before the save, which gives the renamed item a new record at another offset.
    const uint32_t oldRecord = library.GetRecordOffset(1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(oldRecord);
    // A record is 16 bytes, four part offsets of 4 bytes each, with the name's offset first.
    const QByteArray oldOffsets = file.read(16);
    file.close();

    library.GetItem(1)->SetName("Picture");
    ASSERT_EQ(library.SaveLibraryFile(10), 0);

    // The appended bytes follow from the old end of the file in a fixed order: changed part,
    // changed record, table.
    const auto end = uint32_t(golden.size());
    Bytes tail;
    tail.raw(NamePart("Picture"));
    tail.u32(end).raw(oldOffsets.mid(4)); // the new record: new name, old other parts
    // The name part takes 8 bytes, one for the length and 7 for the letters of Picture, so the
    // record starts at end + 8. Its 16 bytes put the table at end + 24.
    const uint32_t table = end + 8 + 16;
    // The count of 4 includes the property item. Items 0 and 2 keep their old records; item 1
    // alone points into the appended bytes.
    tail.u32(4).u32(library.GetRecordOffset(0)).u32(end + 8).u32(library.GetRecordOffset(2));
    tail.raw(golden.right(4)); // the property record
    QByteArray expected = golden;
    expected.replace(8, 4, Bytes().u32(table).data());
    expected.append(tail);
    EXPECT_TRUE(SameBytes(expected, TempFolder::Read(path)));
    EXPECT_EQ(library.GetRecordOffset(1), end + 8);

    clsCatalog reread;
    ASSERT_EQ(reread.OpenLibraryFile(path), 0);
    EXPECT_EQ(reread.GetItem(1)->GetName(), "Picture");
    // The block is reached through an offset carried over from the old record, so this shows that
    // the untouched parts are still found.
    EXPECT_EQ(reread.GetItem(1)->GetBlock(0).formatId, 8u);
}

TEST_F(CatalogFileTest, TheSaveAfterTheLimitRewritesTheFileWhole) {
    const QByteArray golden = LibraryOfSeveralKinds();
    clsCatalog library;
    const QString path = OpenCopy(library, golden, "kinds.qlb");
    // The limit of 10 allows ten in-place saves. Each adds one table of 20 bytes, a count and four
    // offsets, even when no item has changed.
    for (int save = 1; save <= 10; ++save) {
        ASSERT_EQ(library.SaveLibraryFile(10), 0);
        EXPECT_EQ(TempFolder::Read(path).size(), golden.size() + 20 * save);
    }
    // The eleventh save finds the limit reached and writes the file anew. The ten left-over tables
    // disappear, the bytes equal the golden file again and the count of in-place saves restarts at
    // 0.
    ASSERT_EQ(library.SaveLibraryFile(10), 0);
    EXPECT_TRUE(SameBytes(golden, TempFolder::Read(path)));
    EXPECT_EQ(library.GetInPlaceSaveCount(), 0);
}

TEST_F(CatalogFileTest, TheTagIsNotCheckedButTheNextSaveRewritesWhole) {
    QByteArray other = EmptyLibrary();
    // The file opens in spite of the changed tag. An in-place save would keep that tag and append
    // a table, so equality with the empty library below shows a whole rewrite, although the limit
    // of 10 is far off.
    other.replace(0, 4, "XCAT");
    clsCatalog library;
    const QString path = OpenCopy(library, other, "tag.qlb");
    ASSERT_EQ(library.SaveLibraryFile(10), 0);
    EXPECT_TRUE(SameBytes(EmptyLibrary(), TempFolder::Read(path)));
}

TEST_F(CatalogFileTest, ItemsAreInsertedRemovedAndMoved) {
    clsCatalog library;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto item = std::make_unique<clsCatalogObj>();
        item->SetName(name);
        library.InsertItem(99, std::move(item)); // clamped: appended
    }
    const auto order = [&] {
        QString names;
        for (int i = 0; i < library.GetItemCount(); ++i) {
            names += library.GetItem(i)->GetName();
        }
        return names;
    };
    // The first argument is the target and the second the item to move. The target is a gap
    // counted before the item is taken out: with four items, 4 is the gap behind the last, and
    // moving item 1 to gap 2 leaves it where it is, which still counts as success.
    EXPECT_TRUE(library.MoveItem(0, 3));
    EXPECT_EQ(order(), "dabc");
    EXPECT_TRUE(library.MoveItem(4, 0)); // behind the last
    EXPECT_EQ(order(), "abcd");
    EXPECT_TRUE(library.MoveItem(2, 1)); // onto its own place
    EXPECT_EQ(order(), "abcd");
    // With four items the gaps run from 0 to 4 and the items from 0 to 3, so 5 is refused as a
    // target and 4 as an item to remove. Unlike InsertItem, these calls don't clamp.
    EXPECT_FALSE(library.MoveItem(5, 0));
    EXPECT_FALSE(library.RemoveItem(4));
    EXPECT_TRUE(library.RemoveItem(1));
    EXPECT_EQ(order(), "acd");
}

TEST_F(CatalogFileTest, ACopyHoldsEqualItemsThatAreNotStoredYet) {
    clsCatalog library;
    OpenCopy(library, LibraryOfSeveralKinds(), "kinds.qlb");
    clsCatalog copy;
    // The copy takes over path and record offsets, but its items count as not stored, so its next
    // save writes their parts again instead of relying on the old ones.
    copy.CopyFrom(library);
    ASSERT_EQ(copy.GetItemCount(), 3);
    EXPECT_EQ(copy.GetPath(), library.GetPath());
    EXPECT_EQ(copy.GetTitle(), "kinds");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.GetItem(i)->GetName(), library.GetItem(i)->GetName());
        EXPECT_EQ(copy.GetItem(i)->GetBlock(0).data, library.GetItem(i)->GetBlock(0).data);
        EXPECT_EQ(copy.GetRecordOffset(i), library.GetRecordOffset(i));
        EXPECT_FALSE(copy.GetItem(i)->IsStoredWhole());
    }
    EXPECT_EQ(copy.GetItem(0)->CreateIcon(), library.GetItem(0)->CreateIcon());
    // Saving the copy writes its items again; the file still reads the same.
    ASSERT_EQ(copy.SaveLibraryFile(10), 0);
    // Copy and original share one path, so the copy's save went into the original's file and that
    // path is the one to read back.
    clsCatalog reread;
    ASSERT_EQ(reread.OpenLibraryFile(library.GetPath()), 0);
    EXPECT_EQ(reread.GetItem(2)->GetName(), "Box");
}

// --- damaged and hostile files ---

struct DamagedCase {
    // Names the case in the failure output, since the cases run through one loop.
    const char* what;
    QByteArray bytes;
};

// Overwrites bytes at an offset and keeps the length, provided the patch ends within the array.
// The array is passed by value, so the golden bytes remain usable for the next case.
QByteArray Patched(QByteArray bytes, int at, const QByteArray& with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

std::vector<DamagedCase> DamagedFiles() {
    const QByteArray empty = EmptyLibrary(); // table at 72: N = 1, record 56
    // Needed for the picture cases. Its first part is the name Text at offset 12, one length byte
    // and four letters, so the picture part starts at 12 + 5. The class name follows 6 bytes
    // later, after the new-class mark, the schema and the name length, each a 16-bit word.
    const QByteArray kinds = LibraryOfSeveralKinds();
    // The empty library is 80 bytes long, and several values just miss fitting: a count of 3 needs
    // 12 bytes of offsets where 4 remain, a 16-byte record at 70 would end at 86, and a part at 80
    // starts at the very end. The huge count is chosen so that 0x40000000 * 4 wraps to 0 in 32
    // bits, which a size check done in 32 bits would let through.
    std::vector<DamagedCase> cases = {
        {"format word", Patched(empty, 4, Bytes().u32(0x02000000))},
        {"shorter than a header", empty.left(11)},
        {"table offset zero", Patched(empty, 8, Bytes().u32(0))},
        {"table offset inside the header", Patched(empty, 8, Bytes().u32(4))},
        {"table offset past the end", Patched(empty, 8, Bytes().u32(0xFFFFFFF0))},
        {"count zero", Patched(empty, 72, Bytes().u32(0))},
        {"count past the end", Patched(empty, 72, Bytes().u32(3))},
        {"count huge", Patched(empty, 72, Bytes().u32(0x40000000))},
        {"record offset past the end", Patched(empty, 76, Bytes().u32(70))},
        {"record offset zero", Patched(empty, 76, Bytes().u32(0))},
        {"part offset zero", Patched(empty, 56, Bytes().u32(0))},
        {"part offset past the end", Patched(empty, 60, Bytes().u32(80))},
        {"format names fewer than formats", Patched(empty, 23, Bytes().u16(0))},
        {"block sizes more than formats", Patched(empty, 49, Bytes().u16(2))},
        {"block size past the end", Patched(empty, 51, Bytes().u32(0x7FFFFFFF))},
        {"format count huge", Patched(empty, 17, Bytes().u16(0xFFFF).u32(0xFFFFFFFF))},
        {"name length past the end", Patched(empty, 12, Bytes().u8(0xFF).u16(0xFFFD))},
        {"unknown class in a picture part", Patched(kinds, 12 + 5 + 6, QByteArray("clsDic"))},
        {"not a bitmap in a picture part",
         Patched(kinds, 12 + 5, Bytes().u16(0xFFFF).u16(0).u16(13).ascii("clsCatalogObj"))},
        {"picture part a back-reference", Patched(kinds, 12 + 5, Bytes().u16(1))},
    };
    // Every item record pointing at the same parts: refused by the read budget.
    {
        // Each offset is valid by itself, so bounds checks don't catch this one. The single name
        // of 200 characters is listed 64 times, which asks for 12800 characters from a far smaller
        // file.
        LibraryLayout shared;
        const uint32_t record = shared.AddItem(QByteArray(200, 'x'), NullRef(), NullRef(), {});
        shared.AddTable(std::vector<uint32_t>(64, record));
        cases.push_back({"items sharing parts", shared.Bytes()});
    }
    return cases;
}

TEST_F(CatalogFileTest, DamagedFilesFailWithAReasonAndLeaveTheLibraryAsItWas) {
    for (const DamagedCase& c : DamagedFiles()) {
        SCOPED_TRACE(c.what);
        clsCatalog library;
        // A filled library is opened first, so that a failed open has something to lose: the three
        // items and the path must survive it.
        const QString good = OpenCopy(library, LibraryOfSeveralKinds(), "good.qlb");
        QString error;
        EXPECT_EQ(library.OpenLibraryFile(m_folder.Write("bad.qlb", c.bytes), &error), -1);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(library.GetItemCount(), 3);
        EXPECT_EQ(library.GetPath(), good);
    }
}

TEST_F(CatalogFileTest, EveryTruncationFailsCleanly) {
    const QByteArray golden = LibraryOfSeveralKinds();
    // Starts with an empty file and stops one byte short of the full length, which would open.
    for (qsizetype size = 0; size < golden.size(); ++size) {
        clsCatalog library;
        QString error;
        const int result =
            library.OpenLibraryFile(m_folder.Write("cut.qlb", golden.left(size)), &error);
        // The table is at the end, so any cut loses it.
        EXPECT_EQ(result, -1) << size;
        EXPECT_FALSE(error.isEmpty()) << size;
    }
}

TEST_F(CatalogFileTest, TheOpenDialogStartsInTheFolderTheOptionsName) {
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    // The options belong to the whole program, so they are copied here for the line after the loop
    // to put back.
    const OrvexOptions saved = options;
    const QString path = m_folder.Write("dialog.qlb", EmptyLibrary());
    // With type 1 the dialog starts in the library folder and the last used folder stays as it
    // was. With type 0 it starts in the last used folder, which then becomes the folder of the
    // chosen file, with a closing slash.
    const struct {
        int dirType;
        QString expectedFolder;
        QString lastUsedAfter;
    } cases[] = {
        {1, "/libraries", "/last"},
        {0, "/last", QFileInfo(path).path() + "/"},
    };
    for (const auto& c : cases) {
        options.OptionsDefaultDirType = c.dirType;
        options.OptionsLibraryFileDir = "/libraries";
        options.OptionsLastUsedDir = "/last";
        // New for each case, so the first recorded prompt belongs to this case. An answer has to
        // be queued before the call that asks for it.
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectPath(path);
        clsCatalog library;
        EXPECT_EQ(library.OpenWithDialog(), 0);
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0].folder, c.expectedFolder);
        EXPECT_EQ(options.OptionsLastUsedDir, c.lastUsedAfter);
        EXPECT_EQ(library.GetTitle(), "dialog");
        prompts.ExpectPath(Cancelled());
        EXPECT_EQ(library.OpenWithDialog(), -1);
    }
    options = saved;
}

TEST_F(CatalogFileTest, AMissingFileFailsAndNoPathCannotBeSaved) {
    clsCatalog library;
    QString error;
    EXPECT_EQ(library.OpenLibraryFile(m_folder.Path("none.qlb"), &error), -1);
    EXPECT_FALSE(error.isEmpty());
    // The failed open left the library without a path, so there is no file to save to.
    EXPECT_EQ(library.SaveLibraryFile(10), -1);
    EXPECT_EQ(library.SaveAs(m_folder.Path("no/such/folder.qlb")), -1);
    EXPECT_TRUE(library.GetPath().isEmpty());
}

} // namespace
