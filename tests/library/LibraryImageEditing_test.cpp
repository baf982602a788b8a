// Image values edited through the library's Property Sheet: at once in the Image Editor,
// or by the load step of its image dialog; a double click in that dialog opens the editor.

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "image/ExtDib.h"
#include "library/LibraryImageDlg.h"
#include "library/LibraryPropSheet.h"
#include "support/ScriptedPrompts.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Options of the test's own and an Image Editor that turns the image into a 3 x 2 bitmap
// and answers as scripted.
class EditingEnvironment : public ProgramEnvironment {
public:
    EditingEnvironment() { m_previous = Install(this); }
    ~EditingEnvironment() override { Install(m_previous); }
    OrvexOptions& Options() override { return options; }
    bool EditImage(clsExtDib& image) override {
        ++edits;
        if (accept) {
            QImage edited(3, 2, QImage::Format_RGB32);
            edited.fill(Qt::red);
            image.CreateFromBitmap(edited, 24, false);
            image.SetSourceKind(clsExtDib::kindMade);
        }
        return accept;
    }

    OrvexOptions options;
    bool accept = true;
    int edits = 0;

private:
    ProgramEnvironment* m_previous = nullptr;
};

class LibraryImageEditingTest : public ::testing::Test {
protected:
    EditingEnvironment env;
    testsupport::ScriptedPrompts prompts;
    clsLibraryPropSheet sheet{nullptr};
    std::unique_ptr<clsExtDib> image = std::make_unique<clsExtDib>();
    bool changed = false;
};

TEST_F(LibraryImageEditingTest, EditAtOnceOpensTheEditorAndAnswersWhatItDid) {
    for (const bool accept : {true, false}) {
        env.accept = accept;
        EXPECT_EQ(sheet.EditBitmapValue(image, &changed, nullptr, true), accept);
    }
    EXPECT_EQ(env.edits, 2);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_TRUE(prompts.Prompts().empty());
}

TEST_F(LibraryImageEditingTest, OtherwiseThePictureDialogOffersAFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QImage picture(9, 5, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path, "PNG"));
    prompts.ExpectPath(std::nullopt);
    EXPECT_FALSE(sheet.EditBitmapValue(image, &changed, nullptr, false));
    EXPECT_FALSE(changed);
    prompts.ExpectPath(path);
    EXPECT_TRUE(sheet.EditBitmapValue(image, &changed, nullptr, false));
    EXPECT_TRUE(changed);
    EXPECT_EQ(image->GetWidth(), 9);
    EXPECT_EQ(image->GetFileName(), path);
    EXPECT_EQ(env.edits, 0);
}

TEST_F(LibraryImageEditingTest, ADoubleClickInTheDialogOpensTheEditor) {
    clsLibraryImageDlg dialog(image);
    dialog.show();
    QTest::mouseDClick(&dialog, Qt::LeftButton);
    EXPECT_EQ(env.edits, 1);
}

} // namespace
