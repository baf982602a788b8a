// The frame view as a library-aware view, in the running program: Add To Library makes the
// selection an item of the active library, copied objects also travel as a library item,
// and a new image object without a file gets its picture through the library's image
// editing (a picture file or a new image).

#include "AppFixture.h"

#include "app/MainFrame.h"
#include "app/NewImageDlg.h"
#include "app/Orvex.h"
#include "app/PageView.h"
#include "image/ExtDib.h"
#include "layout/LumenDoc.h"
#include "layout/ObjectPayload.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogTransfer.h"
#include "library/LibraryBar.h"
#include "objects/BitmapObj.h"
#include "objects/DrawingTools.h"
#include "objects/OwnedObjArray.h"
#include "objects/RectObj.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/SpinNumberEdit.h"
#include "platform/ClipboardFormats.h"
#include "platform/Serializable.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Outcome = platform::PictureChoice::Outcome;
constexpr unsigned kAddToLibrary = clsCatalogView::kAddToLibrary;

class LibraryViewTest : public AppFixture {
protected:
    // Any setting the program should find must be stored before InitInstance. IsNotFirstTime400 at
    // 1 makes this a later run rather than a first one. A failed ASSERT here ends SetUp, and the
    // test body is then skipped.
    void SetUp() override {
        AppFixture::SetUp();
        platform::RegisterArchivedClasses();
        Store("IsNotFirstTime400", 1);
        app = std::make_unique<clsOrvexApp>();
        ASSERT_TRUE(app->InitInstance({}));
        main = GetMainFrame();
        view = main->ActivePageView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // The program goes before the base fixture is torn down, because destroying it writes its
        // options back to the settings.
        app.reset();
        AppFixture::TearDown();
    }
    // Looks the frame up again on each call, so the list follows the document's current frame. A
    // reference kept across a frame change would still point at the earlier frame's objects.
    clsOwnedObjArray& Objects() { return main->ActiveDocument()->GetCurrentFrame()->GetObjects(); }
    // The raw pointer is taken before the move, because the view owns the box once AddObject has
    // it. The caller only borrows the result. The new box is also left selected, and the tests
    // rely on that instead of selecting it themselves.
    clsRectObj* AddBox(const QString& name) {
        auto box = std::make_unique<clsRectObj>();
        const platform::Rect rect(20, 20, 80, 60);
        box->InitNew(view, &rect, true);
        box->m_name = name;
        clsRectObj* added = box.get();
        EXPECT_TRUE(view->AddObject(std::move(box), true));
        return added;
    }
    // The active library, opened from a new file in the pane.
    clsCatalog* OpenLibrary(const QString& name) {
        // The pane opens existing files, so an empty catalog is saved under the path first. The
        // returned library belongs to the pane's list and may be null, so callers check it before
        // use.
        const QString path = folder.filePath(name);
        EXPECT_EQ(clsCatalog().SaveAs(path), 0);
        clsCatalogManager* pane = main->GetLibraryBar()->GetCatalogManager();
        EXPECT_TRUE(pane->OpenLibrary(path));
        return pane->Libraries().GetActiveLibrary();
    }

    // Declared before app, so the scripted answers are in place when the program starts and
    // outlive it.
    testsupport::ScriptedPrompts prompts;
    QTemporaryDir folder;
    std::unique_ptr<clsOrvexApp> app;
    clsMainFrame* main = nullptr;
    clsPageView* view = nullptr;
};

TEST_F(LibraryViewTest, AddToLibraryMakesTheSelectionAnItemOfTheActiveLibrary) {
    clsCatalog* library = OpenLibrary(QStringLiteral("Shapes.qlb"));
    ASSERT_NE(library, nullptr);
    EXPECT_FALSE(main->Router().Query(kAddToLibrary).enabled); // nothing selected
    AddBox(QStringLiteral("Box"));
    // No selection step is needed between the two queries: adding the box selected it, and that
    // alone turns the command from disabled to enabled.
    ASSERT_TRUE(main->Router().Query(kAddToLibrary).enabled);
    ASSERT_TRUE(main->Router().Route(kAddToLibrary));

    ASSERT_EQ(library->GetItemCount(), 1);
    const clsCatalogObj* item = library->GetItem(0);
    EXPECT_EQ(item->GetName(), "Box");
    ASSERT_EQ(item->GetBlockCount(), 1);
    EXPECT_EQ(item->GetBlock(0).formatName, platform::kLayoutObjectsFormatName);
    // The block holds the box as the page-objects format writes it.
    clsObjArray selection;
    // The expected bytes are written a second time from the frame's own box, independently of the
    // command. The comparison therefore also needs the payload of an unchanged object to come out
    // the same each time.
    selection.Add(Objects()[0]);
    EXPECT_EQ(item->GetBlock(0).data, WriteObjectPayload(selection));
    // Saved at once.
    clsCatalog reread;
    // A separate catalog reads the file from disk, so an item that existed only in the open
    // library's memory would not count.
    ASSERT_EQ(reread.OpenLibraryFile(library->GetPath()), 0);
    EXPECT_EQ(reread.GetItemCount(), 1);

    // A read-only library takes nothing: the command is disabled.
    const QString locked = folder.filePath(QStringLiteral("Locked.qlb"));
    ASSERT_EQ(clsCatalog().SaveAs(locked), 0);
    // The file is written first, then locked, then opened. The box is still selected at that
    // point, so the disabled command can only come from the library that has just become active.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
    ASSERT_TRUE(main->GetLibraryBar()->GetCatalogManager()->OpenLibrary(locked));
    EXPECT_FALSE(main->Router().Query(kAddToLibrary).enabled);
}

TEST_F(LibraryViewTest, CopiedObjectsAlsoOfferOneLibraryItem) {
    AddBox(QStringLiteral("First"));
    QMimeData data;
    view->FillDataSource(data);
    const QString layoutType = platform::MimeTypeOfFormatName(platform::kLayoutObjectsFormatName);
    ASSERT_TRUE(data.hasFormat(layoutType));
    const auto item = ReadLibraryObject(data.data(platform::kLibraryObjectMimeType));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "First");
    ASSERT_EQ(item->GetBlockCount(), 1);
    // The item's block and the layout format on the clipboard must be the same bytes, so a paste
    // gives the same objects whichever format the receiver takes.
    EXPECT_EQ(item->GetBlock(0).data, data.data(layoutType));
    // With nothing selected, no format at all may be offered, not even an empty payload.
    view->DeselectAll(false);
    QMimeData none;
    view->FillDataSource(none);
    EXPECT_TRUE(none.formats().isEmpty());
}

class ImageToolTest : public LibraryViewTest {
protected:
    // Places an image object as the Image tool does without a file.
    void PlaceImage() { view->InsertObject(100, 100, kToolImage, false, true); }
    int ImageCount() {
        int count = 0;
        for (int i = 0; i < Objects().GetSize(); ++i) {
            count += dynamic_cast<clsBitmapObj*>(Objects()[i]) ? 1 : 0;
        }
        return count;
    }
    // The unchecked cast holds because callers first assert that ImageCount() is 1 in a frame that
    // starts without objects. The reference lives as long as that object.
    const clsExtDib& FirstPicture() { return static_cast<clsBitmapObj*>(Objects()[0])->Picture(); }
};

TEST_F(ImageToolTest, ANewImageObjectTakesTheChosenPictureFile) {
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    // Width and height differ, so swapped sides would show in the checks on the object's bounds.
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path, "PNG"));
    prompts.ExpectPath(path);
    PlaceImage();
    ASSERT_EQ(ImageCount(), 1);
    EXPECT_EQ(FirstPicture().GetFileName(), path);
    EXPECT_EQ(Objects()[0]->GetBoundRect(false).Width(), 24);
    EXPECT_EQ(Objects()[0]->GetBoundRect(false).Height(), 16);

    // Cancelled: no object.
    const std::optional<QString> cancelled;
    prompts.ExpectPath(cancelled);
    PlaceImage();
    EXPECT_EQ(ImageCount(), 1);
}

TEST_F(ImageToolTest, NewImageInThePictureDialogGivesTheObjectTheEditedImage) {
    prompts.ExpectPicture({Outcome::NewImage, {}});
    // Handlers are set before PlaceImage because the dialogs run inside that call: the picture
    // prompt answers with a new image, then the size dialog opens, then the editor.
    testsupport::WhenModal([](QDialog& dialog) {
        auto* sizes = dynamic_cast<clsNewImageDlg*>(&dialog);
        ASSERT_NE(sizes, nullptr);
        sizes->WidthEdit()->SetValue(40);
        sizes->HeightEdit()->SetValue(30);
        // The editor opens once the sizes are accepted, so its handler has to be waiting before
        // sizes->accept() is called.
        testsupport::WhenModal([](QDialog& editor) {
            ASSERT_NE(dynamic_cast<clsPaintBitmapEditDlg*>(&editor), nullptr);
            editor.accept();
        });
        sizes->accept();
    });
    PlaceImage();
    ASSERT_EQ(ImageCount(), 1);
    EXPECT_EQ(FirstPicture().GetWidth(), 40);
    // A made picture has its own source kind, which tells it from one that was loaded from a file.
    EXPECT_EQ(FirstPicture().GetSourceKind(), clsExtDib::kindMade);
    EXPECT_EQ(Objects()[0]->GetBoundRect(false).Width(), 40);
}

} // namespace
