// The image object: its record, acquiring a picture from a file, the aspect-ratio and
// fixed-size rules, drawing with opacity and a transparent colour, and its properties.

#include "ObjectDoubles.h"

#include "objects/BitmapObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/properties/PropList.h"
#include "platform/PackedDib.h"
#include "platform/PromptService.h"
#include "support/Bytes.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Rect;
using testsupport::Bytes;
using testsupport::RedBlueBmp;
using testsupport::SameBytes;

namespace {

class BitmapObjTest : public ::testing::Test {
protected:
    BitmapObjTest() : view(&page) {
        RegisterTestClasses();
        env.currentPage = &page;
    }

    // A new object over the rectangle holding a w x h picture (left half red, right
    // half blue), made in the program.
    std::unique_ptr<clsBitmapObj> Make(const Rect& rect, int w, int h) {
        auto obj = std::make_unique<clsBitmapObj>();
        obj->InitNew(&view, &rect, false);
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        for (int y = 0; y < h; ++y) {
            for (int x = w / 2; x < w; ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 255));
            }
        }
        obj->Picture().CreateFromBitmap(picture, 24, false);
        obj->Picture().SetSourceKind(clsExtDib::kindMade);
        return obj;
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

// The object record up to the image part: no name, the rectangle, no group, an empty
// anchor list, unrotated, then the drawing object part.
Bytes RecordHead(const Rect& r) {
    Bytes b;
    b.u8(0).i16(int16_t(r.left)).i16(int16_t(r.top)).i16(int16_t(r.right)).i16(int16_t(r.bottom));
    b.u32(400).u32(1).u32(1).i16(-1).u8(0);
    b.i16(0).i16(-1).u16(0);
    b.u8(0).f64(0.0).u32(0).u32(0);
    b.u32(0xFFFFFFFF).u32(0xFFFFFFFF).i32(1).i32(0).u32(0).u32(0);
    return b;
}

// The picture record: kind, empty name, reserved byte, no transparent colour, the DIB.
Bytes PictureRecord() {
    return Bytes().u16(1).u8(0).u8(0).u32(0xFFFFFFFF).u32(62).raw(RedBlueBmp());
}

QImage Render(clsBitmapObj& obj, QRgb background) {
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(background);
    QPainter painter(&canvas);
    obj.Paint(painter);
    return canvas;
}

} // namespace

TEST_F(BitmapObjTest, StoresItsRecordWithATaggedPictureAndReadsBothForms) {
    auto obj = Make(Rect(10, 20, 12, 21), 2, 1);
    obj->m_transparent = 0x00FF00;
    obj->m_layout = clsBitmapObj::kLayoutFixed;
    obj->m_keepAspectRatio = 0;
    obj->m_opacity = 60;
    const Bytes fields = Bytes().u32(0x00FF00).u32(255).u32(0).u32(60);
    const QByteArray tagged = Bytes()
                                  .raw(RecordHead(Rect(10, 20, 12, 21)))
                                  .raw(fields)
                                  .u16(0xFFFF)
                                  .u16(0)
                                  .u16(9)
                                  .ascii("clsExtDib")
                                  .raw(PictureRecord());
    EXPECT_TRUE(SameBytes(tagged, StoreRecord(*obj)));

    const QByteArray untagged =
        Bytes().raw(RecordHead(Rect(10, 20, 12, 21))).raw(fields).raw(PictureRecord());
    for (const QByteArray& bytes : {tagged, untagged}) {
        clsBitmapObj read;
        LoadRecord(read, bytes);
        EXPECT_EQ(read.m_transparent, 0x00FF00u);
        EXPECT_EQ(read.m_layout, 255);
        EXPECT_EQ(read.m_keepAspectRatio, 0);
        EXPECT_EQ(read.m_opacity, 60);
        EXPECT_FLOAT_EQ(read.m_aspect, 2.0f);
        EXPECT_TRUE(read.Picture().IsEqual(&obj->Picture()));
        EXPECT_TRUE(SameBytes(tagged, StoreRecord(read)));
    }
}

// A copy (Copy and Paste, Duplicate Frame, an undo record) is the same picture object: every
// property the user can set comes along with the pixels.
TEST_F(BitmapObjTest, ACopyKeepsThePictureAndEveryImageProperty) {
    auto obj = Make(Rect(10, 20, 70, 50), 4, 2);
    obj->m_transparent = platform::RGB(0, 0, 255);
    obj->m_layout = clsBitmapObj::kLayoutFixed;
    obj->m_keepAspectRatio = 0;
    obj->m_opacity = 35;
    obj->m_lineColor = platform::RGB(1, 2, 3);
    obj->m_fillColor = platform::RGB(4, 5, 6);
    const std::unique_ptr<clsLumenObj> copy = obj->Clone();
    const auto* clone = dynamic_cast<const clsBitmapObj*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_transparent, platform::RGB(0, 0, 255));
    EXPECT_EQ(clone->m_layout, int(clsBitmapObj::kLayoutFixed));
    EXPECT_EQ(clone->m_keepAspectRatio, 0);
    EXPECT_EQ(clone->m_opacity, 35);
    EXPECT_EQ(clone->m_fillColor, platform::RGB(4, 5, 6));
    EXPECT_FLOAT_EQ(clone->m_aspect, obj->m_aspect);
    EXPECT_TRUE(clone->Picture().IsEqual(&obj->Picture()));
    EXPECT_EQ(clone->GetBoundRect(false), Rect(10, 20, 70, 50));
    // The copy draws as the original does: the blue half stays see-through.
    EXPECT_EQ(Render(*const_cast<clsBitmapObj*>(clone), qRgb(0, 255, 0)),
              Render(*obj, qRgb(0, 255, 0)));
}

TEST_F(BitmapObjTest, KeepsTheAspectRatioWhileResizedUnlessTurnedOff) {
    struct Case {
        int keep;
        Rect expected;
    };
    // A 300 x 100 picture in a box resized to 200 x 200.
    for (const Case& c : {Case{1, Rect(0, 0, 200, 66)}, Case{0, Rect(0, 0, 200, 200)}}) {
        auto obj = Make(Rect(0, 0, 300, 100), 300, 100);
        obj->m_keepAspectRatio = c.keep;
        obj->m_aspect = 3.0f;
        obj->SetRect(Rect(0, 0, 200, 200));
        obj->Update(true, 0);
        EXPECT_EQ(obj->GetBoundRect(false), c.expected);
    }
}

// Whole pixels rarely hold the ratio exactly: the box the rule gives stays as it is on
// every later update (Undo and Redo update the boxes they put back).
TEST_F(BitmapObjTest, ABoxSizedToTheAspectRatioKeepsItsSizeOnTheNextUpdate) {
    struct Case {
        Rect resized;
        Rect expected;
    };
    // A 16 x 12 picture (4 : 3).
    const Case cases[] = {
        {Rect(20, 224, 30, 234), Rect(20, 224, 30, 231)}, // 10 wide: 7.5 high, taken as 7
        {Rect(0, 0, 100, 80), Rect(0, 0, 100, 74)},       // 74.99... high, taken as 74
        {Rect(0, 0, 11, 7), Rect(0, 0, 9, 7)},            // 8.25 high wanted: the width follows
        {Rect(0, 0, 40, 30), Rect(0, 0, 40, 30)},         // exactly 4 : 3
    };
    for (const Case& c : cases) {
        auto obj = Make(Rect(0, 0, 16, 12), 16, 12);
        obj->m_keepAspectRatio = 1;
        obj->m_aspect = float(16.0 / 12.0);
        obj->SetRect(c.resized);
        obj->Update(true, 0);
        EXPECT_EQ(obj->GetBoundRect(false), c.expected) << c.resized.Width();
        for (int again = 0; again < 2; ++again) {
            obj->Update(true, 0);
            EXPECT_EQ(obj->GetBoundRect(false), c.expected) << c.resized.Width() << " again";
        }
    }
}

TEST_F(BitmapObjTest, FixedOriginalSizeSnapsTheBoxBackAndCutsLargePictures) {
    auto obj = Make(Rect(0, 0, 30, 30), 30, 20);
    obj->m_layout = clsBitmapObj::kLayoutFixed;
    obj->SetRect(Rect(5, 5, 15, 45));
    obj->Update(true, 0);
    EXPECT_EQ(obj->GetBoundRect(false), Rect(5, 5, 35, 25));
    // Drawn into a smaller box in batch state (no snapping): cut, centred.
    view.batch = true;
    obj->SetRect(Rect(0, 0, 10, 10));
    const QImage canvas = Render(*obj, qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 10), qRgb(255, 255, 255));
}

TEST_F(BitmapObjTest, DrawsZoomedWithOpacityAndTheTransparentColour) {
    struct Case {
        int opacity;
        platform::COLORREF transparent;
        QRgb left;  // red half over green
        QRgb right; // blue half over green
    };
    const Case cases[] = {
        {100, platform::kColorNone, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {50, platform::kColorNone, qRgb(127, 128, 0), qRgb(0, 128, 127)},
        {0, platform::kColorNone, qRgb(0, 255, 0), qRgb(0, 255, 0)},
        {30, 0xFF0000 /*blue*/, qRgb(255, 0, 0), qRgb(0, 255, 0)}, // opacity not applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        auto obj = Make(Rect(0, 0, 2, 1), 2, 1);
        obj->m_keepAspectRatio = 0;
        obj->m_opacity = c.opacity;
        obj->m_transparent = c.transparent;
        obj->SetRect(Rect(0, 0, 20, 10)); // stretched ten times
        const QImage canvas = Render(*obj, qRgb(0, 255, 0));
        for (QPoint p : {QPoint(0, 0), QPoint(9, 9)}) {
            const QRgb got = canvas.pixel(p);
            EXPECT_NEAR(qRed(got), qRed(c.left), 1);
            EXPECT_NEAR(qGreen(got), qGreen(c.left), 1);
            EXPECT_NEAR(qBlue(got), qBlue(c.left), 1);
        }
        const QRgb right = canvas.pixel(15, 5);
        EXPECT_NEAR(qRed(right), qRed(c.right), 1);
        EXPECT_NEAR(qGreen(right), qGreen(c.right), 1);
        EXPECT_NEAR(qBlue(right), qBlue(c.right), 1);
        EXPECT_EQ(canvas.pixel(25, 5), qRgb(0, 255, 0));
    }
}

TEST_F(BitmapObjTest, KeepsThePicturesOfTheImagesDrawnLastWithinABudget) {
    PictureCache& drawn = clsBitmapObj::DrawnPictures();
    const int64_t budget = drawn.Budget();
    const int64_t onePicture = 20 * 10 * 4;
    drawn.SetBudget(3 * onePicture);
    std::vector<std::unique_ptr<clsBitmapObj>> images;
    for (int i = 0; i < 5; ++i) {
        images.push_back(Make(Rect(0, 0, 20, 10), 20, 10));
        Render(*images.back(), qRgb(0, 255, 0));
    }
    EXPECT_EQ(drawn.Count(), 3);
    EXPECT_LE(drawn.Bytes(), 3 * onePicture);
    // The first image's picture went; it is decoded again when drawn.
    EXPECT_FALSE(drawn.Contains(images.front().get()));
    const QImage again = Render(*images.front(), qRgb(0, 255, 0));
    EXPECT_EQ(again.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(again.pixel(15, 5), qRgb(0, 0, 255));
    // A picture kept for drawing follows the opacity and transparent colour set since.
    images.front()->m_opacity = 0;
    EXPECT_EQ(Render(*images.front(), qRgb(0, 255, 0)).pixel(2, 2), qRgb(0, 255, 0));
    images.front()->m_opacity = 100;
    images.front()->m_transparent = 0x0000FF; // red
    EXPECT_EQ(Render(*images.front(), qRgb(0, 255, 0)).pixel(2, 2), qRgb(0, 255, 0));
    EXPECT_EQ(Render(*images.front(), qRgb(0, 255, 0)).pixel(15, 5), qRgb(0, 0, 255));
    images.clear();
    EXPECT_EQ(drawn.Count(), 0);
    drawn.SetBudget(budget);
}

TEST_F(BitmapObjTest, AcquiresItsPictureFromAFileByExtension) {
    QTemporaryDir dir;
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("pic.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString bmp = dir.filePath(QStringLiteral("PIC.BMP"));
    ASSERT_TRUE(platform::PackedDib::FromImage(picture).SaveDibAsBmpFile(bmp));
    for (const QString& path : {png, bmp}) {
        SCOPED_TRACE(path.toStdString());
        clsBitmapObj obj;
        const Rect rect(5, 5, 6, 6);
        obj.InitNew(&view, &rect, false);
        obj.SetImageFile(true, path);
        ASSERT_TRUE(obj.AcquireContent());
        EXPECT_EQ(obj.GetBoundRect(false), Rect(5, 5, 35, 15));
        EXPECT_FLOAT_EQ(obj.m_aspect, 3.0f);
        EXPECT_EQ(obj.Picture().GetFileName(), path);
        EXPECT_FALSE(obj.m_filePending);
    }
    // A file that cannot be read: the loader reports it, the object stays as it was.
    clsBitmapObj obj;
    const Rect rect(5, 5, 6, 6);
    obj.InitNew(&view, &rect, false);
    obj.SetImageFile(true, dir.filePath(QStringLiteral("none.png")));
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(obj.AcquireContent());
    EXPECT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(obj.Picture().GetDataSize(), 0u);
    obj.SetImageFile(false, QString());
    EXPECT_FALSE(obj.AcquireContent());
    // Without a file the view's image editing gives the picture, and the box its size.
    clsExtDib given;
    ASSERT_TRUE(given.CreateFromBitmap(picture, 24, false));
    given.SetSourceKind(clsExtDib::kindMade);
    view.editedPicture = &given;
    ASSERT_TRUE(obj.AcquireContent());
    EXPECT_EQ(obj.GetBoundRect(false), Rect(5, 5, 35, 15));
    EXPECT_EQ(obj.Picture().GetSourceKind(), clsExtDib::kindMade);
}

TEST_F(BitmapObjTest, TakesItsDefaultsFromTheOptions) {
    env.options.DfltOpacity = 45;
    env.options.DfltKeepAspectRatio = false;
    clsBitmapObj obj;
    const Rect rect(0, 0, 10, 10);
    obj.InitNew(&view, &rect, true);
    EXPECT_EQ(obj.m_opacity, 45);
    EXPECT_EQ(obj.m_keepAspectRatio, 0);
    EXPECT_EQ(obj.m_transparent, platform::kColorNone);
    EXPECT_EQ(obj.m_anchors.GetAnchorCount(), 4);
}

TEST_F(BitmapObjTest, KeepsItsOpacityWithinAPerCentWhenReadOrDefaulted) {
    struct Case {
        int given;
        int kept;
    };
    for (const Case c : {Case{55, 55}, Case{1000, 100}, Case{-5, 0}, Case{INT32_MIN, 0}}) {
        SCOPED_TRACE(c.given);
        clsBitmapObj read;
        LoadRecord(read, Bytes()
                             .raw(RecordHead(Rect(0, 0, 2, 1)))
                             .u32(0xFFFFFFFF)
                             .u32(clsBitmapObj::kLayoutZoomed)
                             .u32(0)
                             .i32(c.given)
                             .raw(PictureRecord()));
        EXPECT_EQ(read.m_opacity, c.kept);

        env.options.DfltOpacity = c.given;
        clsBitmapObj made;
        const Rect rect(0, 0, 10, 10);
        made.InitNew(&view, &rect, true);
        EXPECT_EQ(made.m_opacity, c.kept);
    }
}

TEST_F(BitmapObjTest, StatusHintSaysWhatADoubleClickDoes) {
    auto obj = Make(Rect(0, 0, 10, 10), 2, 2);
    obj->ShowStatusHint(QStringLiteral("ignored"));
    EXPECT_EQ(view.statusHint, QStringLiteral("Double-click the image to edit."));
    env.options.IsDoubleClickingEdit = false;
    obj->ShowStatusHint(QStringLiteral("ignored"));
    EXPECT_EQ(view.statusHint, QStringLiteral("Double-click to set actions."));
}

TEST_F(BitmapObjTest, OffersItsPropertiesAndOpacityOnlyForASingleObject) {
    auto obj = Make(Rect(0, 0, 10, 10), 2, 2);
    clsPropList list;
    obj->GetProperties(list, true);
    for (unsigned id : {27265u, 22155u, 27175u, 27199u}) {
        EXPECT_NE(list.Find(id), nullptr) << id;
    }
    for (unsigned id : {27049u, 27154u, 27203u, 27205u, 27174u, 27155u, 27158u}) {
        EXPECT_EQ(list.Find(id), nullptr) << id;
    }
    auto other = Make(Rect(0, 0, 10, 10), 2, 2);
    view.selection.Add(obj.get());
    view.selection.Add(other.get());
    EXPECT_EQ(obj->CreateProperty(27175, true), nullptr);
}

// Updating and gathering the properties of a selected image leave its tracker as it was.
TEST_F(BitmapObjTest, StaysSelectedThroughUpdatesAndProperties) {
    auto obj = Make(Rect(0, 0, 10, 10), 2, 2);
    obj->Select(true);
    obj->Update(true, 0);
    EXPECT_TRUE(obj->IsSelected());
    clsPropList list;
    obj->GetProperties(list, true);
    EXPECT_TRUE(obj->IsSelected());
    EXPECT_EQ(obj->GetTracker()->m_nStyle, 0x10u);
}
