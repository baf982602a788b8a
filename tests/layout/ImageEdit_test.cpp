// Editing an image object's picture from the page: the double click and the Edit Image
// command open the Image Editor; OK is one undo step of the page, Cancel changes nothing.

#include "LayoutDoubles.h"

#include "image/ExtDib.h"
#include "objects/BitmapObj.h"
#include "objects/UndoSnapshot.h"
#include "objects/properties/PropBitmap.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "platform/CommandRouter.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

// The page holds one image object whose 8 by 6 picture is all white. It is both selected and
// focused, so the double click and the command find it without further set-up.
class ImageEditTest : public ::testing::Test {
protected:
    ImageEditTest() {
        // Connects the environment's hook to the real editor dialog; a test can put another
        // function there.
        f.env.editImage = [](clsExtDib& image) { return clsPaintBitmapEditDlg::EditImage(image); };
        f.env.options.IsDoubleClickingEdit = 1;
        auto object = std::make_unique<clsBitmapObj>();
        const Rect rect(20, 20, 60, 50);
        object->InitNew(f.view.get(), &rect, false);
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::white);
        object->Picture().CreateFromBitmap(picture, 24, false);
        object->Picture().SetSourceKind(clsExtDib::kindMade);
        image = object.get();
        f.Objects().Add(std::move(object));
        image->SetRect(rect);
        f.view->DeselectAll(false);
        image->Select(true);
        f.view->SetFocusIndex(0);
    }
    // The editor, once open, paints a red pixel and ends with OK or Cancel.
    void AnswerEditor(bool ok) {
        // The timer fires only once events are processed, which happens inside the editor's modal
        // loop. AnswerEditor must therefore be called before the action that opens the editor, or
        // nothing would close it.
        QTimer::singleShot(0, [ok] {
            auto* editor = qobject_cast<clsPaintBitmapEditDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            // Pixel 2,1 turns from white to red, and this is the pixel the tests read afterwards.
            editor->PaintCtrl().GetImage().SetPixelRGB(2, 1, qRgb(255, 0, 0));
            ok ? editor->accept() : editor->reject();
        });
    }
    QRgb PicturePixel(int x, int y) {
        QSize size;
        // The qualified call runs clsDib's own version, whatever a derived class declares under
        // that name.
        return image->Picture().clsDib::SelectIntoDC(&size).pixel(x, y);
    }
    void DoubleClick() {
        // The page point 30,30 lies inside the image's rectangle and is converted to client
        // coordinates for the mouse event.
        QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {},
                           f.view->DocToClient(platform::Point(30, 30)).ToQPoint());
    }

    LayoutFixture f;
    clsBitmapObj* image = nullptr;
};

} // namespace

TEST_F(ImageEditTest, DoubleClickEditsThePictureAsOneUndoStepOfThePage) {
    const Rect rect = image->GetBoundRect(false);
    AnswerEditor(true);
    DoubleClick();
    EXPECT_EQ(PicturePixel(2, 1), qRgb(255, 0, 0));
    // A new picture must not move or resize the object on the page.
    EXPECT_EQ(image->GetBoundRect(false), rect);
    ASSERT_EQ(f.view->undoCodes.size(), 1u);
    EXPECT_EQ(f.view->undoCodes[0], unsigned(clsUndoSnapshot::kEditImage));

    f.view->OnEditUndo();
    // The object is fetched from the page again, as the pointer kept by the fixture may not name
    // the one the undo put back.
    auto* restored = static_cast<clsBitmapObj*>(f.Objects()[0]);
    QSize size;
    EXPECT_EQ(restored->Picture().clsDib::SelectIntoDC(&size).pixel(2, 1), qRgb(255, 255, 255));
}

TEST_F(ImageEditTest, CancelLeavesThePictureAndTheHistory) {
    AnswerEditor(false);
    DoubleClick();
    EXPECT_EQ(PicturePixel(2, 1), qRgb(255, 255, 255));
    EXPECT_TRUE(f.view->undoCodes.empty());
    EXPECT_FALSE(f.view->CanUndo());

    // With double-click editing off, the double click edits nothing.
    f.env.options.IsDoubleClickingEdit = 0;
    // Replacing the hook makes an unwanted opening fail the test at once, where the real dialog
    // would wait for an answer that nobody has scheduled.
    f.env.editImage = [](clsExtDib&) -> bool {
        ADD_FAILURE() << "the editor opened";
        return false;
    };
    DoubleClick();
}

TEST_F(ImageEditTest, TheEditImageCommandServesASingleSelectedImage) {
    platform::CommandUpdate update;
    update.id = cmd::kEditImage;
    ASSERT_TRUE(f.view->OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);
    AnswerEditor(true);
    EXPECT_TRUE(f.view->OnCommand(cmd::kEditImage));
    EXPECT_EQ(PicturePixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(f.view->undoCodes.size(), 1u);

    f.view->DeselectAll(false);
    // Set to true beforehand, so that a false afterwards can only have come from the view.
    update.enabled = true;
    f.view->OnUpdateCommand(update);
    EXPECT_FALSE(update.enabled);
}

TEST_F(ImageEditTest, TheEditImageValueEditsItsOwnCopy) {
    // The value is given the object's picture, which Apply() writes to; until then the editor
    // works on what GetCurrent() returns.
    clsPropBitmap value(&image->Picture(), clsBitmapObj::kPropEditImage);
    AnswerEditor(true);
    ASSERT_TRUE(value.EditImage());
    QSize size;
    EXPECT_EQ(value.GetCurrent().clsDib::SelectIntoDC(&size).pixel(2, 1), qRgb(255, 0, 0));
    // The object's picture changes only when the sheet applies the value.
    EXPECT_EQ(PicturePixel(2, 1), qRgb(255, 255, 255));
    value.Apply();
    EXPECT_EQ(PicturePixel(2, 1), qRgb(255, 0, 0));
}
