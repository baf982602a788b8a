// Items made from dropped and pasted data, and the change transaction around them.

#include "LibraryFiles.h"
#include "image/Dib.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogObj.h"
#include "library/CatalogTransfer.h"
#include "platform/ClipboardFormats.h"
#include "platform/PackedDib.h"
#include "support/ScriptedPrompts.h"

#include <QMimeData>
#include <gtest/gtest.h>

using namespace librarytest;

namespace {

// Turns dropped or pasted data into library items and checks the transaction that adds and saves
// them. Made calls MakeItemFromData directly to look at the item's name, blocks and icon; the
// later tests go through DropDataObject and read its outcome. For saved drops they open the file
// again with a fresh clsCatalog. Answers to path prompts and message boxes must be queued in
// m_prompts before the drop that raises them.
constexpr int kIconSize = 32;

// A single dark blue, opaque because qRgb sets full alpha, so one pixel is enough to tell that a
// text item took this icon.
QImage TextIcon() {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 0, 128));
    return icon;
}

class CatalogTransferTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterLibraryClasses(); }

    // A list whose active library lives in a file of the folder.
    void OpenLibraryFile(CatalogList& list, const QString& name) {
        // The file is written first and then opened, so the library has a path and a drop can be
        // saved without asking for a name.
        auto library = std::make_unique<clsCatalog>();
        ASSERT_EQ(library->OpenLibraryFile(m_folder.Write(name, EmptyLibrary())), 0);
        list.ActivateLibrary(list.AddLibrary(std::move(library)));
    }

    // Gives null when the data holds nothing that an item can be made from.
    std::unique_ptr<clsCatalogObj> Made(const QMimeData& data) {
        return MakeItemFromData(data, TextIcon(), kIconSize);
    }

    TempFolder m_folder;
    testsupport::ScriptedPrompts m_prompts;
};

TEST_F(CatalogTransferTest, TextBecomesAnItemNamedAfterItsStart) {
    // Line breaks stay in the name, other control characters become spaces, a null character ends
    // it, and 200 letters are cut to 64. The literal with \x01 is split because the "c" after it
    // would otherwise be read as another hex digit.
    const struct {
        QString text;
        QString name;
    } cases[] = {
        {"two\r\nlines", "two\r\nlines"},
        {"a\tb\x01"
         "c",
         "a b c"},
        {QString(200, 'x'), QString(64, 'x')},
        {QString("ab") + QChar(0) + "cd", "ab"},
        {QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xe6\x96\x87"),
         QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xe6\x96\x87")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QMimeData data;
        data.setText(c.text);
        const std::unique_ptr<clsCatalogObj> item = Made(data);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetName(), c.name);
        ASSERT_EQ(item->GetBlockCount(), 1);
        EXPECT_EQ(item->GetBlock(0).formatId, uint32_t(platform::CF_TEXT));
        EXPECT_TRUE(item->GetBlock(0).data.endsWith('\0'));
        EXPECT_EQ(item->CreateIcon().pixel(5, 5), qRgb(0, 0, 128));
    }
    QMimeData data;
    // The name keeps such characters, but the text block has one byte for each: the euro sign
    // becomes 0x80, the other character a question mark, and the closing null makes three bytes.
    data.setText(QString::fromUtf8("\xe2\x82\xac\xe6\x96\x87"));
    EXPECT_EQ(Made(data)->GetBlock(0).data, QByteArray("\x80?\0", 3)); // euro maps, the rest not
}

TEST_F(CatalogTransferTest, APictureBecomesABitmapItem) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    QMimeData data;
    data.setImageData(picture);
    const std::unique_ptr<clsCatalogObj> item = Made(data);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "Bitmap");
    ASSERT_EQ(item->GetBlockCount(), 1);
    EXPECT_EQ(item->GetBlock(0).formatId, uint32_t(platform::CF_DIB));
    const QImage stored = platform::PackedDib::FromPacked(item->GetBlock(0).data).ToImage();
    EXPECT_EQ(stored.size(), picture.size());
    EXPECT_EQ(stored.pixel(39, 19), picture.pixel(39, 19));
    // Only the width of 40 exceeds the icon size, and that is enough for stretching. Had the
    // 20-pixel height led to centring, this corner would be transparent.
    EXPECT_EQ(item->CreateIcon().pixel(0, 0), qRgb(10, 200, 30)); // stretched, opaque

    // And it travels as a picture again.
    QMimeData source;
    FillDataSource(source, *item);
    EXPECT_TRUE(source.hasImage());
}

TEST_F(CatalogTransferTest, TheLibraryObjectComesFirstAndOtherDataMakesNothing) {
    clsCatalogObj original;
    original.SetName("Rect");
    original.AddFormatBlock(platform::RegisterClipboardFormat("Quillaret"), "objects");
    original.AddFormatBlock(platform::CF_TEXT, QByteArray("words\0", 6));
    // A second block of the same format. The plain text offered is that of the first, but the
    // item's own form carries both, hence the four blocks in the copy.
    original.AddFormatBlock(platform::CF_TEXT, QByteArray("later\0", 6));
    // The block's name equals that of the clipboard form. If it were offered under that name, it
    // would overwrite the serialized item and Made could not read the copy back.
    original.SetBlock("Library Object", "not the item"); // the item's own form stays
    QMimeData source;
    FillDataSource(source, original);
    EXPECT_TRUE(source.hasFormat("application/x-quillaret"));
    EXPECT_EQ(source.text(), "words");
    const std::unique_ptr<clsCatalogObj> copy = Made(source);
    ASSERT_NE(copy, nullptr);
    // The source offers text as well; an item made from that would be called "words".
    EXPECT_EQ(copy->GetName(), "Rect");
    EXPECT_EQ(copy->GetBlockCount(), 4);

    QMimeData other;
    other.setData("application/x-something", "x");
    EXPECT_FALSE(OffersLibraryData(other));
    EXPECT_EQ(Made(other), nullptr);
    CatalogList list;
    // Data of an unknown kind is passed over without a prompt, unlike a damaged library object,
    // which brings up a message.
    EXPECT_EQ(DropDataObject(list, other, 0, TextIcon(), kIconSize), DropOutcome::kNoItem);
    EXPECT_TRUE(m_prompts.Prompts().empty());
}

TEST_F(CatalogTransferTest, ADropIsSavedAtOnceAndPastingTwiceGivesTwoItems) {
    CatalogList list;
    OpenLibraryFile(list, "lib.qlb");
    clsCatalogObj original;
    original.SetName("Star");
    original.SetBlock("Some Format", "data");
    QMimeData source;
    FillDataSource(source, original);

    EXPECT_EQ(DropDataObject(list, source, 0, TextIcon(), kIconSize), DropOutcome::kSaved);
    // The same source is dropped again, so the second item has to be built anew from the data and
    // not shared with or taken for the first.
    EXPECT_EQ(DropDataObject(list, source, 1, TextIcon(), kIconSize), DropOutcome::kSaved);
    clsCatalog reread;
    ASSERT_EQ(reread.OpenLibraryFile(m_folder.Path("lib.qlb")), 0);
    ASSERT_EQ(reread.GetItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reread.GetItem(i)->GetName(), "Star");
        EXPECT_EQ(reread.GetItem(i)->GetBlock(0).data, "data");
    }
}

TEST_F(CatalogTransferTest, AnUntitledLibraryAsksForAFileNameFirst) {
    QMimeData data;
    data.setText("note");
    {
        CatalogList list; // one untitled library
        m_prompts.ExpectPath(Cancelled());
        // Cancelling the file name undoes the insertion too: the library stays empty and keeps its
        // untitled name.
        EXPECT_EQ(DropDataObject(list, data, 0, TextIcon(), kIconSize), DropOutcome::kRolledBack);
        EXPECT_EQ(list.GetActiveLibrary()->GetItemCount(), 0);
        EXPECT_EQ(list.GetActiveLibrary()->GetTitle(), "New Library");
    }
    // A new list, so that this half also starts from an untitled library.
    CatalogList list;
    const QString path = m_folder.Path("named.qlb");
    m_prompts.ExpectPath(path);
    EXPECT_EQ(DropDataObject(list, data, 0, TextIcon(), kIconSize), DropOutcome::kSaved);
    // The title is the file name without folder and extension: "named.qlb" gives "named".
    EXPECT_EQ(list.GetActiveLibrary()->GetTitle(), "named");
    clsCatalog reread;
    ASSERT_EQ(reread.OpenLibraryFile(path), 0);
    EXPECT_EQ(reread.GetItem(0)->GetName(), "note");
    EXPECT_TRUE(m_prompts.AllAnswered());
}

TEST_F(CatalogTransferTest, ADamagedLibraryObjectIsRefusedWithAMessage) {
    CatalogList list;
    OpenLibraryFile(list, "lib.qlb");
    QMimeData data;
    data.setData(platform::kLibraryObjectMimeType,
                 QByteArray("\xff\xff\x00\x00\x0d\x00clsCatalogObj\x05", 20));
    // Usable text lies beside the damaged object, yet the drop must stop with a message. Falling
    // back to the text would quietly give the user a different item from the one copied.
    data.setText("the text is not used instead");
    m_prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_EQ(DropDataObject(list, data, 0, TextIcon(), kIconSize), DropOutcome::kNoItem);
    EXPECT_EQ(list.GetActiveLibrary()->GetItemCount(), 0);
    // The refusal comes before any change, so the file still equals the empty library byte for
    // byte.
    EXPECT_EQ(TempFolder::Read(m_folder.Path("lib.qlb")), EmptyLibrary());
    ASSERT_EQ(m_prompts.Prompts().size(), 1u);
    // Either wording passes, since the reader may report bad content or simply run out of bytes.
    EXPECT_TRUE(m_prompts.Prompts()[0].text.contains("damaged") ||
                m_prompts.Prompts()[0].text.contains("end of file"));
}

} // namespace
