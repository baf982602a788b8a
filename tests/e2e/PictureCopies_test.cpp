// A picture that comes from another program through the clipboard is marked with where it
// came from and keeps its pixels through every copy: Copy and Paste, Duplicate Frames and
// an undo step.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/BitmapObj.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

namespace {

// The pictures of the images on the frame, front-most first.
std::vector<QByteArray> Pictures(clsPage* frame) {
    std::vector<QByteArray> pictures;
    clsOwnedObjArray& objects = frame->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        if (const auto* image = dynamic_cast<const clsBitmapObj*>(objects[i])) {
            pictures.push_back(image->Picture().GetData());
        }
    }
    return pictures;
}

TEST_F(E2eTest, APastedPictureKeepsItsPixelsThroughEveryCopy) {
    Start();
    ASSERT_NE(Document(), nullptr);
    QImage made(24, 16, QImage::Format_RGB32);
    made.fill(QColor(10, 120, 230));
    QGuiApplication::clipboard()->setImage(made);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Pictures(Document()->GetCurrentPage()).size(), 1u);
    const auto* image = dynamic_cast<clsBitmapObj*>(View()->GetFocusedObject());
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->Picture().GetSourceKind(), clsExtDib::kindNone);
    const QByteArray pixels = image->Picture().GetData();
    ASSERT_FALSE(pixels.isEmpty());

    // Copy and Paste of the image object.
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Pictures(Document()->GetCurrentPage()), (std::vector<QByteArray>{pixels, pixels}));
    // Undone and redone.
    Key(Qt::Key_Z, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Pictures(Document()->GetCurrentPage()), (std::vector<QByteArray>{pixels, pixels}));
    // Frame > Duplicate Frames.
    ChooseMenuItem(QLatin1Char('r'), QStringLiteral("u"));
    ASSERT_EQ(Document()->GetFrameCount(), 2);
    EXPECT_EQ(Pictures(Document()->GetFrame(1)), (std::vector<QByteArray>{pixels, pixels}));
}

} // namespace
