// Copying, cutting and pasting objects with the keys, between frames and from other
// programs, and dragging objects, library items, pictures, files and text onto the page.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogTransfer.h"
#include "library/CatalogWnd.h"
#include "library/LibraryBar.h"
#include "objects/DrawingTools.h"
#include "objects/TextObj.h"
#include "platform/ClipboardFormats.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using platform::Point;
using platform::Rect;

namespace {

const QString kObjectsMime = QLatin1String(platform::kLayoutObjectsMimeType);

QByteArray ClassOf(const clsLumenObj* object) {
    return object ? QByteArray(object->GetRuntimeClass().name) : QByteArray();
}

clsOwnedObjArray& PageObjects(clsOrvex* document) {
    return document->GetCurrentPage()->GetObjects();
}

const QMimeData* Clipboard() {
    return QGuiApplication::clipboard()->mimeData();
}

class ClipboardE2eTest : public E2eTest {
protected:
    // A rectangle dragged out with its tool, then picked with the Select tool.
    void DrawRectangle(const Rect& rect) {
        ChooseTool(kToolRectangle);
        Drag(
            {ClientOf(rect.TopLeft()), ClientOf(rect.CenterPoint()), ClientOf(rect.BottomRight())});
        ChooseTool(kToolSelect);
    }
    // The drag events a user's drag over a widget sends, ending in a drop unless the
    // widget refuses the data; the drop's action (IgnoreAction when refused).
    static Qt::DropAction DropOn(QWidget* target, const QMimeData& data, QPoint client,
                                 Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(client, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return Qt::IgnoreAction;
        }
        QDropEvent drop(client, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(target, &drop);
        QApplication::processEvents();
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction DropOnView(const QMimeData& data, QPoint client,
                              Qt::KeyboardModifiers keys = Qt::NoModifier) {
        return DropOn(Viewport(), data, client, keys);
    }
};

} // namespace

TEST_F(ClipboardE2eTest, ObjectsAreCopiedToAnotherFrameCutUndoneAndTakenFromOtherPrograms) {
    Start();
    ASSERT_NE(Document(), nullptr);
    DrawRectangle(Rect(20, 20, 100, 80));
    ASSERT_EQ(PageObjects(Document()).GetSize(), 1);
    Click(ClientOf({60, 50}));
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(Clipboard(), nullptr);
    const QByteArray payload = Clipboard()->data(kObjectsMime);
    // One object of a class new to the payload.
    EXPECT_EQ(payload.left(8).toHex(), QByteArray("0100ffff00000a00"));
    EXPECT_EQ(payload.mid(8, 10), QByteArray("clsRectObj"));
    EXPECT_TRUE(Clipboard()->hasImage()) << "the picture travels with the objects";

    // Into a new frame, at the same place.
    Key(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(Document()->GetCurrentIndex(), 1);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 0);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 1);
    EXPECT_EQ(ClassOf(PageObjects(Document())[0]), QByteArray("clsRectObj"));
    EXPECT_EQ(PageObjects(Document())[0]->GetBoundRect(false), Rect(20, 20, 100, 80));

    // The same bytes as another process leaves them: no picture, nothing else.
    auto foreign = new QMimeData;
    foreign->setData(kObjectsMime, payload);
    QGuiApplication::clipboard()->setMimeData(foreign);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 2);
    EXPECT_EQ(PageObjects(Document())[0]->GetBoundRect(false), Rect(20, 20, 100, 80));

    // Cut takes the pasted object away; Undo brings it back.
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(PageObjects(Document()).GetSize(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(PageObjects(Document()).GetSize(), 2);

    // Text, then a picture, as other programs put them on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("From a mail"));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 3);
    auto* text = dynamic_cast<clsTextObj*>(PageObjects(Document())[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, QStringLiteral("From a mail"));
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    QGuiApplication::clipboard()->setImage(picture);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 4);
    EXPECT_EQ(ClassOf(PageObjects(Document())[0]), QByteArray("clsBitmapObj"));

    // The first frame still holds only its own rectangle; Delete removes it.
    Key(Qt::Key_F7);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 1);
    Click(ClientOf({60, 50}));
    Key(Qt::Key_Delete);
    EXPECT_EQ(PageObjects(Document()).GetSize(), 0);
}

TEST_F(ClipboardE2eTest, ObjectsLibraryItemsPicturesFilesAndTextAreDroppedOnThePage) {
    Start();
    ASSERT_NE(Document(), nullptr);
    DrawRectangle(Rect(20, 20, 100, 80));
    // Dragged inside the view, the object moves.
    Drag({ClientOf({60, 50}), ClientOf({70, 60}), ClientOf({80, 70})});
    EXPECT_EQ(PageObjects(Document())[0]->GetBoundRect(false), Rect(40, 40, 120, 100));

    // The data a drag with Alt carries out of the view, dropped on another frame: the
    // copy is centred on the drop point; the clipboard is not touched.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Click(ClientOf({80, 70}));
    QMimeData dragged;
    View()->FillDataSource(dragged);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("kept"));
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(DropOnView(dragged, ClientOf({200, 150})), Qt::MoveAction);
    EXPECT_EQ(DropOnView(dragged, ClientOf({100, 150}), Qt::ControlModifier), Qt::CopyAction);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 2);
    EXPECT_EQ(PageObjects(Document())[1]->GetBoundRect(false), Rect(160, 120, 240, 180));
    EXPECT_EQ(PageObjects(Document())[0]->GetBoundRect(false), Rect(60, 120, 140, 180));

    // Onto a library the user opened, and from there back onto the page.
    QTemporaryDir folder;
    const QString library = folder.filePath(QStringLiteral("Shapes.qlb"));
    ASSERT_EQ(clsCatalog().SaveAs(library), 0);
    clsCatalogManager* manager = Main()->GetLibraryBar()->GetCatalogManager();
    ASSERT_TRUE(manager->OpenLibrary(library));
    clsCatalogWnd* items = manager->GetItemWindow();
    EXPECT_NE(DropOn(items->viewport(), dragged, QPoint(10, 10)), Qt::IgnoreAction);
    clsCatalog* shapes = manager->Libraries().GetActiveLibrary();
    ASSERT_EQ(shapes->GetItemCount(), 1);
    QMimeData fromLibrary;
    FillDataSource(fromLibrary, *shapes->GetItem(0));
    EXPECT_NE(DropOnView(fromLibrary, ClientOf({200, 50})), Qt::IgnoreAction);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 3);

    // A library item that holds page objects brings them, centred on the drop point.
    clsCatalogObj item;
    item.SetName(QStringLiteral("Box"));
    item.AddFormatBlock(
        platform::RegisterClipboardFormat(QLatin1String(platform::kLayoutObjectsFormatName)),
        dragged.data(kObjectsMime));
    QMimeData boxItem;
    FillDataSource(boxItem, item);
    EXPECT_NE(DropOnView(boxItem, ClientOf({200, 250})), Qt::IgnoreAction);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 4);
    EXPECT_EQ(ClassOf(PageObjects(Document())[0]), QByteArray("clsRectObj"));
    EXPECT_EQ(PageObjects(Document())[0]->GetBoundRect(false), Rect(160, 220, 240, 280));

    // A picture file from a file manager becomes an image object.
    const QString file = folder.filePath(QStringLiteral("red.png"));
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(picture.save(file));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    files.setText(file);
    EXPECT_NE(DropOnView(files, ClientOf({150, 150})), Qt::IgnoreAction);
    QTest::qWait(50);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 5);
    EXPECT_EQ(ClassOf(PageObjects(Document())[0]), QByteArray("clsBitmapObj"));

    // Text from an editor becomes a text object at the drop point.
    QMimeData text;
    text.setText(QStringLiteral("Dropped"));
    EXPECT_EQ(DropOnView(text, ClientOf({250, 200})), Qt::MoveAction);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 6);
    EXPECT_EQ(ClassOf(PageObjects(Document())[0]), QByteArray("clsTextObj"));
    EXPECT_EQ(PageObjects(Document())[0]->GetBoundRect(false).CenterPoint(), Point(250, 200));

    // While the preview plays nothing is dropped.
    Key(Qt::Key_F5);
    ASSERT_TRUE(Main()->IsPreviewPlaying());
    EXPECT_EQ(DropOnView(text, ClientOf({250, 200})), Qt::IgnoreAction);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Main()->IsPreviewPlaying());
    EXPECT_EQ(Document()->GetFrame(1)->GetObjects().GetSize(), 6);
}
