// A user places a picture with the Image tool, then edits it through the Property Sheet's
// Edit Image button in the Image Editor, and takes the edit back with Undo.

#include "E2eFixture.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/PageView.h"
#include "image/ExtDib.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/PropertySheetWindow.h"
#include "objects/BitmapObj.h"
#include "objects/OwnedObjArray.h"
#include "objects/properties/PropListModel.h"
#include "paint/PaintBitmapEditDlg.h"
#include "paint/PaintCtrl.h"
#include "platform/StringTable.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/ScriptedPrompts.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::Point;

QRgb PictureColour(const clsExtDib& picture, int x, int y) {
    QSize size;
    return picture.SelectIntoDC(&size).pixel(x, y);
}

TEST_F(E2eTest, APlacedPictureIsEditedFromThePropertySheetAndUndone) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Sky.png"));
    QImage sky(40, 30, QImage::Format_RGB32);
    sky.fill(QColor(100, 150, 250));
    ASSERT_TRUE(sky.save(path, "PNG"));
    testsupport::ScriptedPrompts prompts;
    Start();
    ASSERT_NE(Document(), nullptr);

    // A click on the Image tool starts placing an image, which a click on the page ends;
    // the picture file is asked for then.
    prompts.ExpectPath(path);
    PlaceWithTool(clsBitmapObj::kToolId, ClientOf({50, 50}));
    clsOwnedObjArray& objects = Document()->GetCurrentFrame()->GetObjects();
    ASSERT_EQ(objects.GetSize(), 1);
    auto* image = dynamic_cast<clsBitmapObj*>(objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Picture().GetFileName(), path);
    EXPECT_EQ(image->GetBoundRect(false).Width(), 40);

    // A double click puts it in the Property Sheet, Alt+Enter shows the sheet's bar; "..."
    // of Edit Image opens the Image Editor at once.
    ChooseTool(clsLumenView::kToolSelect);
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

} // namespace
