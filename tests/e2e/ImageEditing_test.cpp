// A user places a picture with the Image tool, then edits it in the Image Editor, opened by
// the Property Sheet's Edit Image button or the Object menu, and takes the edit back with
// Undo; an animated GIF placed with the Image tool brings its further pictures as frames.

#include "E2eFixture.h"
#include "ImageEditorPen.h"
#include "SavedAnimation.h"

#include "app/MainFrame.h"
#include "app/NewImageDlg.h"
#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "image/ExtDib.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/PropertySheetWindow.h"
#include "objects/BitmapObj.h"
#include "objects/LumenViewObj.h"
#include "objects/OwnedObjArray.h"
#include "objects/properties/PropListModel.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "platform/StringTable.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Outcome = platform::PictureChoice::Outcome;
using platform::Point;

QImage PictureOf(const clsBitmapObj& image) {
    QSize size;
    return image.Picture().SelectIntoDC(&size).convertToFormat(QImage::Format_RGB32);
}

QRgb PictureColour(const clsExtDib& picture, int x, int y) {
    QSize size;
    return picture.SelectIntoDC(&size).pixel(x, y);
}

// The image objects of the frame, front-most first.
std::vector<clsBitmapObj*> ImagesOn(clsPage* frame) {
    std::vector<clsBitmapObj*> images;
    clsOwnedObjArray& objects = frame->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (auto* image = dynamic_cast<clsBitmapObj*>(objects[i])) {
            images.push_back(image);
        }
    }
    return images;
}

TEST_F(E2eTest, APlacedPictureIsEditedFromThePropertySheetAndUndone) {
    QTemporaryDir folder;
    const QString path = testsupport::WriteOneColourPng(folder.filePath(QStringLiteral("Sky.png")),
                                                        40, 30, qRgb(100, 150, 250));
    testsupport::ScriptedPrompts prompts;
    // The double click below puts the picture in the Property Sheet, whose button opens
    // the Image Editor; with double-click editing on (as the program comes) it would open
    // the editor at once.
    Store("IsDoubleClickingEdit", 0);
    Start();
    ASSERT_NE(Document(), nullptr);

    // A click on the Image tool starts placing an image, which a click on the page ends;
    // the picture file is asked for then.
    prompts.ExpectPath(path);
    InsertWithImageTool();
    clsOwnedObjArray& objects = Document()->GetCurrentFrame()->GetObjects();
    ASSERT_EQ(objects.GetSize(), 1);
    auto* image = dynamic_cast<clsBitmapObj*>(objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture().GetFileName(), path);
    EXPECT_EQ(image->GetBoundRect(false).Width(), 40);

    // A double click puts it in the Property Sheet, Alt+Enter shows the sheet's bar; "..."
    // of Edit Image opens the Image Editor at once.
    ChooseTool(cmd::kToolSelect);
    DoubleClick(ClientOf({55, 55}));
    PropertySheetBar* bar = clsFrameworkGlobals::Get().m_pPropSheetBar;
    ASSERT_NE(bar, nullptr);
    if (!bar->IsBarVisible()) {
        Key(Qt::Key_Return, Qt::AltModifier);
    }
    ASSERT_TRUE(bar->IsBarVisible());
    auto* sheet = dynamic_cast<clsPropSheetWnd*>(bar->GetSheet());
    ASSERT_NE(sheet, nullptr);
    const QAbstractItemModel* model = sheet->ListBox()->model();
    const QString name = platform::StringTable::Text(clsBitmapObj::kPropEditImage);
    int row = 0;
    while (row < model->rowCount() && model->index(row, 0).data().toString() != name) {
        ++row;
    }
    ASSERT_LT(row, model->rowCount());
    AnswerDialog([](QDialog* dialog) {
        auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
        ASSERT_NE(editor, nullptr);
        editor->PaintCtrl().GetImage().SetPixelRGB(0, 0, qRgb(255, 0, 0));
        editor->accept();
    });
    const QModelIndex value = model->index(row, clsPropListModel::kValueColumn);
    const QRect cell = sheet->ListBox()->visualRect(value);
    QTest::mouseClick(sheet->ListBox()->viewport(), Qt::LeftButton, {},
                      cell.center() - QPoint(cell.width() / 4, 0));
    image = dynamic_cast<clsBitmapObj*>(Document()->GetCurrentFrame()->GetObjects()[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PictureColour(image->Picture(), 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(PictureColour(image->Picture(), 1, 0), qRgb(100, 150, 250));

    // Back in the main window, Undo brings the picture as it was loaded back.
    Main()->activateWindow();
    Key(Qt::Key_Z, Qt::ControlModifier);
    image = dynamic_cast<clsBitmapObj*>(Document()->GetCurrentFrame()->GetObjects()[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PictureColour(image->Picture(), 0, 0), qRgb(100, 150, 250));
    EXPECT_TRUE(prompts.AllAnswered());
}

class PlacedPictureTest : public SavedAnimationTest {
protected:
    // A picture file of one colour.
    QString WritePicture(const char* name, int width, int height, QRgb colour) {
        return testsupport::WriteOneColourPng(dir.filePath(QString::fromLatin1(name)), width,
                                              height, colour);
    }
    int UndoSteps() { return View()->CanUndo() ? View()->GetUndoDepth() + 1 : 0; }
};

// Edit Image from the Object menu on the selected picture: the stroke drawn in the Image
// Editor is in the picture and on the screen once OK is clicked, as one undo step that
// Undo takes back whole; Cancel changes nothing.
TEST_F(PlacedPictureTest, EditImageFromTheObjectMenuIsOneUndoStep) {
    constexpr QRgb kSky = qRgb(100, 150, 250);
    const QString picture = WritePicture("Sky.png", 40, 30, kSky);
    OpenAtWork(dir.filePath(QStringLiteral("A.qlr")));
    Key(Qt::Key_F9); // the second frame
    prompts.ExpectPath(picture);
    InsertWithImageTool();
    ASSERT_EQ(ImagesOn(Document()->GetCurrentPage()).size(), 1u);
    clsBitmapObj* image = ImagesOn(Document()->GetCurrentPage())[0];
    const platform::Rect placed = image->GetBoundRect(false);
    ASSERT_EQ(placed.Width(), 40);
    ChooseTool(cmd::kToolSelect);
    Click(ClientOf({150, 225})); // nothing selected
    Click(ClientOf(placed.CenterPoint()));
    ASSERT_EQ(View()->GetFocusedObject(), image);
    const QImage before = PictureOf(*image);
    const QRgb shownBefore = PixelAt({placed.left + 3, placed.top + 3});
    const int steps = UndoSteps();

    AnswerDialog([](QDialog* dialog) { dialog->reject(); });
    ChooseMenuItem('o', QStringLiteral("i")); // Edit Image
    image = ImagesOn(Document()->GetCurrentPage())[0];
    EXPECT_EQ(PictureOf(*image), before);
    EXPECT_EQ(UndoSteps(), steps) << "Cancel takes no step";

    AnswerDialog([](QDialog* dialog) { DrawPenStrokeAndAccept(dialog, {3, 3}, {20, 3}); });
    ChooseMenuItem('o', QStringLiteral("i"));
    Main()->activateWindow();
    image = ImagesOn(Document()->GetCurrentPage())[0];
    const QImage after = PictureOf(*image);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after.pixel(3, 3), kSky) << "the stroke";
    EXPECT_NE(after.pixel(12, 3), kSky);
    EXPECT_EQ(after.pixel(30, 25), kSky) << "away from the stroke";
    EXPECT_EQ(image->GetBoundRect(false), placed);
    EXPECT_NE(PixelAt({placed.left + 3, placed.top + 3}), shownBefore) << "the view shows it";
    EXPECT_EQ(UndoSteps(), steps + 1);

    Key(Qt::Key_Z, Qt::ControlModifier);
    image = ImagesOn(Document()->GetCurrentPage())[0];
    EXPECT_EQ(PictureOf(*image), before);
    EXPECT_EQ(image->GetBoundRect(false), placed);
    EXPECT_EQ(PixelAt({placed.left + 3, placed.top + 3}), shownBefore);
    EXPECT_EQ(ObjectCounts(Document()), (Counts{2, 2, 3}));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(PictureOf(*ImagesOn(Document()->GetCurrentPage())[0]), after);
    EXPECT_TRUE(prompts.AllAnswered());
}

// Each editing in the Image Editor is an undo step of its own, also when the picture was
// just edited before: Undo takes back the last stroke only, then the one before.
TEST_F(PlacedPictureTest, EachEditingOfAPictureIsAnUndoStepOfItsOwn) {
    const QString picture = WritePicture("Sky.png", 40, 30, qRgb(100, 150, 250));
    OpenAtWork(dir.filePath(QStringLiteral("A.qlr")));
    prompts.ExpectPath(picture);
    InsertWithImageTool();
    ASSERT_EQ(ImagesOn(Document()->GetCurrentPage()).size(), 1u);
    const platform::Rect placed = ImagesOn(Document()->GetCurrentPage())[0]->GetBoundRect(false);
    ChooseTool(cmd::kToolSelect);
    Click(ClientOf({150, 225})); // nothing selected
    Click(ClientOf(placed.CenterPoint()));
    ASSERT_NE(View()->GetFocusedObject(), nullptr);
    const int steps = UndoSteps();

    std::vector<QImage> pictures{PictureOf(*ImagesOn(Document()->GetCurrentPage())[0])};
    const QPoint strokes[][2] = {{{3, 3}, {20, 3}}, {{5, 20}, {30, 20}}};
    for (const auto& stroke : strokes) {
        AnswerDialog(
            [&stroke](QDialog* dialog) { DrawPenStrokeAndAccept(dialog, stroke[0], stroke[1]); });
        ChooseMenuItem('o', QStringLiteral("i")); // Edit Image
        Main()->activateWindow();
        pictures.push_back(PictureOf(*ImagesOn(Document()->GetCurrentPage())[0]));
        ASSERT_NE(pictures.back(), pictures[pictures.size() - 2]) << "the stroke";
        EXPECT_EQ(UndoSteps(), steps + int(pictures.size()) - 1);
    }
    for (int back = 1; back <= 2; ++back) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(PictureOf(*ImagesOn(Document()->GetCurrentPage())[0]),
                  pictures[pictures.size() - 1 - size_t(back)])
            << back << " steps back";
    }
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_TRUE(prompts.AllAnswered());
}

// Image tool > New Image with its size taken, then the Image Editor left without OK (its
// Cancel button, Esc, its window's close button), or the size itself not taken (Cancel,
// Esc): no picture is placed, the frame and what would be saved are as they were, the
// animation is not marked changed, and there is no step to undo.
TEST_F(PlacedPictureTest, ANewImageLeftWithoutOkPlacesNothing) {
    const auto clickCancel = [](QDialog* dialog) {
        auto* box = dialog->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : box ? box->buttons() : QList<QAbstractButton*>()) {
            if (box->buttonRole(button) == QDialogButtonBox::RejectRole) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no Cancel button";
        dialog->reject();
    };
    const auto pressEsc = [](QDialog* dialog) {
        QWidget* focus = dialog->focusWidget();
        QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
    };
    const auto closeWindow = [](QDialog* dialog) { dialog->close(); };
    struct Way {
        const char* what;
        bool sizeTaken;
        std::function<void(QDialog*)> leave;
    };
    const Way ways[] = {
        {"the editor's Cancel", true, clickCancel},
        {"Esc in the editor", true, pressEsc},
        {"the editor's close button", true, closeWindow},
        {"the size's Cancel", false, clickCancel},
        {"Esc on the size", false, pressEsc},
    };
    OpenAtWork(dir.filePath(QStringLiteral("A.qlr")));
    Key(Qt::Key_F9); // the second frame
    ASSERT_FALSE(Document()->IsModified());
    const QByteArray saved = DocumentBytes();
    const int steps = UndoSteps();
    const QRgb corner = PixelAt({10, 10});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        bool editorShown = false;
        prompts.ExpectPicture({Outcome::NewImage, {}});
        AnswerDialog([&](QDialog* sizes) {
            ASSERT_NE(qobject_cast<clsNewImageDlg*>(sizes), nullptr);
            if (!way.sizeTaken) {
                way.leave(sizes);
                return;
            }
            AnswerDialog([&](QDialog* editor) {
                editorShown = dynamic_cast<clsPaintBitmapEditDlg*>(editor) != nullptr;
                way.leave(editor);
            });
            ClickButton(sizes, QStringLiteral("&OK"));
        });
        InsertWithImageTool();
        Settle();
        EXPECT_EQ(editorShown, way.sizeTaken);
        EXPECT_EQ(ObjectCounts(Document()), kAnimation);
        EXPECT_EQ(DocumentBytes(), saved);
        EXPECT_FALSE(Document()->IsModified());
        EXPECT_EQ(UndoSteps(), steps);
        EXPECT_EQ(PixelAt({10, 10}), corner) << "no black picture at the corner";
        EXPECT_TRUE(prompts.AllAnswered());
    }
}

// An animated GIF placed with the Image tool: its first picture goes into the image object
// on the frame being edited, which stays current, where the file puts it and shown for its
// delay; each further picture becomes a frame right after it, shown for the picture's
// delay. Saved and opened again, all of it is back.
TEST_F(PlacedPictureTest, AnAnimatedGifPlacedWithTheImageToolAddsAFrameForEachFurtherPicture) {
    const QString path = dir.filePath(QStringLiteral("A.qlr"));
    const QRgb colours[] = {qRgb(250, 200, 0), qRgb(0, 160, 80), qRgb(90, 0, 160)};
    const int delays[] = {20, 30, 45};
    testsupport::GiflibFile gif;
    gif.width = 16;
    gif.height = 12;
    gif.globalPalette = {qRgb(0, 0, 0), colours[0], colours[1], colours[2]};
    gif.loopCount = 0;
    for (int i = 0; i < 3; ++i) {
        gif.images.push_back(testsupport::SolidImage(0, 0, 16, 12, uint8_t(i + 1), 0, delays[i]));
    }
    const QString blink = testsupport::WriteFile(dir.filePath(QStringLiteral("blink.gif")),
                                                 testsupport::WriteWithGiflib(gif));

    OpenAtWork(path);
    Key(Qt::Key_F9); // the second frame
    prompts.ExpectPath(blink);
    InsertWithImageTool();
    Settle();
    const Counts inserted{2, 2, 1, 1, 3};
    ASSERT_EQ(ObjectCounts(Document()), inserted);
    EXPECT_EQ(Document()->GetCurrentIndex(), 1);
    EXPECT_TRUE(Document()->IsModified());
    // The first picture on the frame it was placed on, on the screen too.
    const std::vector<clsBitmapObj*> first = ImagesOn(Document()->GetFrame(1));
    ASSERT_EQ(first.size(), 1u);
    const platform::Rect placed = first[0]->GetBoundRect(false);
    EXPECT_EQ(placed, platform::Rect(0, 0, 16, 12));
    EXPECT_EQ(PictureOf(*first[0]).pixel(8, 6), colours[0]);
    EXPECT_EQ(PixelAt(placed.CenterPoint()), colours[0]);
    EXPECT_EQ(Document()->GetFrame(1)->GetRootObject()->m_displayTime, delays[0]);
    const auto checkFrames = [&] {
        for (int i = 1; i < 3; ++i) {
            SCOPED_TRACE(i);
            clsPage* frame = Document()->GetFrame(1 + i);
            EXPECT_EQ(frame->GetRootObject()->m_displayTime, delays[i]);
            const std::vector<clsBitmapObj*> images = ImagesOn(frame);
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0]->GetBoundRect(false), platform::Rect(0, 0, 16, 12));
            EXPECT_EQ(PictureOf(*images[0]).pixel(8, 6), colours[i]);
        }
    };
    checkFrames();

    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(CountsInFile(path), inserted);
    checkFrames();
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
