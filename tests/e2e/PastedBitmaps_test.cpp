// A user pastes bitmaps other programs put on the clipboard, on the page and into the
// Image Editor: other programs offer a picture in several forms, and write DIBs with the
// longer info headers and with bit fields.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/PageView.h"
#include "image/ExtDib.h"
#include "layout/LumenDoc.h"
#include "objects/BitmapObj.h"
#include "objects/OwnedObjArray.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "support/Bytes.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kGreen = 0xFF00C000;

// A BMP file image of 4 x 2 green pixels: a 124-byte header, 32 bits with bit fields and
// an alpha mask, as a browser copies a picture.
QByteArray GreenBitmapOfAnotherProgram() {
    testsupport::Bytes bmp;
    bmp.ascii("BM").u32(14 + 124 + 32).u32(0).u32(14 + 124);
    bmp.u32(124).i32(4).i32(2).u16(1).u16(32).u32(3).u32(32).u32(0).u32(0).u32(0).u32(0);
    bmp.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
    bmp.raw(QByteArray(124 - 56, '\0'));
    for (int pixel = 0; pixel < 8; ++pixel) {
        bmp.raw({0x00, 0xC0, 0x00, 0xFF});
    }
    return bmp.data();
}

QRgb PictureColour(const clsExtDib& picture, int x, int y) {
    QSize size;
    return picture.SelectIntoDC(&size).pixel(x, y);
}

TEST_F(E2eTest, BitmapsOfOtherProgramsArePastedOnThePageAndIntoTheImageEditor) {
    testsupport::ScriptedPrompts prompts;
    Start();
    ASSERT_NE(Document(), nullptr);

    // Ctrl+V on the page: a program offers its picture as a BMP image that cannot be read
    // and as a picture; the picture becomes an image object at (10, 10).
    QImage grey(20, 10, QImage::Format_RGB32);
    grey.fill(kGrey);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/bmp"), testsupport::HugeClaimBmp());
    data->setImageData(grey);
    QGuiApplication::clipboard()->setMimeData(data);
    Key(Qt::Key_V, Qt::ControlModifier);
    clsOwnedObjArray& objects = Document()->GetCurrentFrame()->GetObjects();
    ASSERT_EQ(objects.GetSize(), 1);
    EXPECT_EQ(objects[0]->GetBoundRect(false).GetSize(), platform::Size(20, 10));
    ChooseTool(cmd::kToolSelect);
    Click(ClientOf(objects[0]->GetBoundRect(false).CenterPoint()));

    // Object > Edit Image; Ctrl+V in the editor pastes the clipboard's bitmap at the
    // top-left corner; OK keeps it.
    data = new QMimeData;
    data->setData(QStringLiteral("image/bmp"), GreenBitmapOfAnotherProgram());
    QGuiApplication::clipboard()->setMimeData(data);
    AnswerDialog([](QDialog* dialog) {
        auto* editor = dynamic_cast<clsPaintBitmapEditDlg*>(dialog);
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(&editor->PaintCtrl(), Qt::Key_V, Qt::ControlModifier);

        editor->accept();
    });
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("i"));
    auto* image = dynamic_cast<clsBitmapObj*>(objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PictureColour(image->Picture(), 0, 0), kGreen);
    EXPECT_EQ(PictureColour(image->Picture(), 3, 1), kGreen);
    EXPECT_EQ(PictureColour(image->Picture(), 4, 1), kGrey);
    EXPECT_EQ(PictureColour(image->Picture(), 0, 2), kGrey);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
