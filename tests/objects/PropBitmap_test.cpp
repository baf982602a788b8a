// The image property: deep copies of the bound picture, apply and revert through the
// image's own copy, its text accessors, and the image object's "Edit Image" entry.

#include "ObjectDoubles.h"

#include "objects/BitmapObj.h"
#include "objects/properties/PropBitmap.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

// A w x h picture of one colour, made in the program.
void Paint(clsExtDib& image, QRgb colour, int w = 4, int h = 3) {
    QImage bitmap(w, h, QImage::Format_RGB32);
    bitmap.fill(colour);
    // A failed ASSERT in a helper only leaves the helper. The calling test would run on with a
    // picture that was not filled and whose source kind was not set.
    ASSERT_TRUE(image.CreateFromBitmap(bitmap, 24, false));
    image.SetSourceKind(clsExtDib::kindMade);
}

// Reads the top left pixel alone, which stands for the whole picture because Paint fills it with
// one colour. The picture must hold at least one pixel; the size is asked for only because the
// call takes it.
QRgb PixelOf(const clsExtDib& image) {
    QSize size;
    return image.SelectIntoDC(&size).pixel(0, 0);
}

TEST(PropBitmap, IsAnImageValueOnTheBrowseButton) {
    clsExtDib picture;
    // The value keeps the address it is given and later writes through it, so the picture is
    // declared first and outlives it. The second argument is the property id, from which the name
    // "Edit Image" comes.
    clsPropBitmap value(&picture, 27264);
    EXPECT_EQ(value.GetKind(), clsPropObj::kImage);
    EXPECT_EQ(value.GetControlId(), clsPropObj::kBrowseButton);
    EXPECT_EQ(value.GetBrowseCaptionId(), 26655u);
    EXPECT_FALSE(value.HasRangeCheck());
    EXPECT_FALSE(value.HasPopup());
    EXPECT_EQ(value.GetValueText(), QStringLiteral("..."));
    EXPECT_EQ(value.GetName(), QStringLiteral("Edit Image"));
}

TEST(PropBitmap, KeepsItsOwnCopiesOfThePicture) {
    clsExtDib picture;
    Paint(picture, qRgb(255, 0, 0));
    // Set before the value is made, so that the initial copy holds this colour too and Revert can
    // bring it back at the end of the test.
    picture.SetTransparentColor(0x00FF00);
    clsPropBitmap value(&picture, 27264);
    ASSERT_EQ(PixelOf(value.GetCurrent()), qRgb(255, 0, 0));
    EXPECT_TRUE(value.GetInitial().IsEqual(&picture));

    // Changing the picture leaves both copies alone until a refresh.
    Paint(picture, qRgb(0, 0, 255));
    EXPECT_EQ(PixelOf(value.GetCurrent()), qRgb(255, 0, 0));
    EXPECT_EQ(PixelOf(value.GetInitial()), qRgb(255, 0, 0));
    // Refresh reads the picture again and returns whether the current value changed by it. The
    // first call finds blue where red was held; the second finds nothing new and returns false.
    EXPECT_TRUE(value.Refresh());
    EXPECT_EQ(PixelOf(value.GetCurrent()), qRgb(0, 0, 255));
    EXPECT_FALSE(value.Refresh());

    // The initial value still restores the first picture with its transparent colour.
    value.Revert();
    // Revert writes the initial copy straight into the bound picture; no Apply is needed. The
    // Refresh above replaced only the current copy, so the initial one is still red.
    EXPECT_EQ(PixelOf(picture), qRgb(255, 0, 0));
    EXPECT_EQ(picture.GetTransparentColor(), 0x00FF00u);

    clsExtDib untouched;
    Paint(untouched, qRgb(1, 2, 3));
    // Id 0 makes an unbound value: although the picture holds 4 x 3 pixels, nothing is read from
    // it and the current copy stays without kind or data.
    clsPropBitmap unbound(&untouched, 0);
    EXPECT_EQ(unbound.GetCurrent().GetSourceKind(), clsExtDib::kindNone);
    EXPECT_EQ(unbound.GetCurrent().GetDataSize(), 0u);
}

TEST(PropBitmap, CopiesAndAppliesThroughTheImage) {
    clsExtDib red;
    clsExtDib blue;
    Paint(red, qRgb(255, 0, 0));
    Paint(blue, qRgb(0, 0, 255));
    clsPropBitmap a(&red, 27264);
    clsPropBitmap b(&blue, 27264);
    EXPECT_FALSE(a.IsEqual(b));

    a.CopyValue(b);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_EQ(PixelOf(red), qRgb(255, 0, 0)); // only the current value changed
    a.Apply();
    EXPECT_TRUE(red.IsEqual(&blue));

    // Neither CopyValue nor Apply touched the initial copy of a, so red comes back although both
    // its current value and its picture had become blue.
    a.Revert();
    EXPECT_EQ(PixelOf(red), qRgb(255, 0, 0));
    // Writes the current value of b into the picture bound to a in one step, without a CopyValue
    // and an Apply.
    a.ApplyValueOf(b);
    EXPECT_TRUE(red.IsEqual(&blue));

    // Values of other types never compare equal or copy into an image.
    int number = 3;
    clsPropInt other(&number, 27136, false, 0, 10);
    EXPECT_FALSE(a.IsEqual(other));
}

TEST(PropBitmap, TextIsTheFileNameOnlyWhileLinked) {
    struct Case {
        int kind;
        bool gives;
    };
    for (const Case c : {Case{clsExtDib::kindNone, false}, Case{clsExtDib::kindMade, false},
                         Case{clsExtDib::kindFile, false}, Case{clsExtDib::kindFileOther, true}}) {
        clsExtDib picture;
        picture.SetSourceKind(c.kind);
        picture.SetFileName(QStringLiteral("Pics/Sun.BMP"));
        clsPropBitmap value(&picture, 27264);
        // Starts with some text so that a refusal is seen to empty it as well as to return false.
        QString text = QStringLiteral("stale");
        EXPECT_EQ(value.GetText(&text), c.gives) << c.kind;
        EXPECT_EQ(text, c.gives ? QStringLiteral("Pics/Sun.BMP") : QString()) << c.kind;
    }

    // Writing names the file and links the bound picture to it; its pixels stay.
    clsExtDib picture;
    // Paint leaves the picture as kindMade, for which GetText gives nothing. SetText has to change
    // the kind as well as the name before the text can be read back, and it does so without an
    // Apply.
    Paint(picture, qRgb(0, 128, 0));
    clsPropBitmap value(&picture, 27264);
    EXPECT_TRUE(value.SetText(QStringLiteral("logo.png")));
    EXPECT_EQ(picture.GetFileName(), QStringLiteral("logo.png"));
    EXPECT_EQ(picture.GetSourceKind(), clsExtDib::kindFileOther);
    EXPECT_EQ(PixelOf(picture), qRgb(0, 128, 0));
    QString text;
    EXPECT_TRUE(value.GetText(&text));
    EXPECT_EQ(text, QStringLiteral("logo.png"));
}

class ImageObjectEditImage : public ::testing::Test {
protected:
    ImageObjectEditImage() : view(&page) {
        RegisterTestClasses();
        env.currentPage = &page;
        // The object's box is 40 by 30 while its picture is 4 by 3, so a width of 4, 6 or 8 in the
        // tests below can only come from the picture.
        const Rect rect(0, 0, 40, 30);
        obj.InitNew(&view, &rect, false);
        Paint(obj.Picture(), qRgb(255, 0, 0));
    }

    // Members are destroyed in reverse order: the object goes first, while the view, page and
    // environment it was set up with still exist.
    FakeEnvironment env;
    FakePage page;
    FakeView view;
    clsBitmapObj obj;
};

TEST_F(ImageObjectEditImage, ListsEditImageAfterTheBoxProperties) {
    clsPropList list;
    obj.GetProperties(list, true);
    QStringList names;
    for (int i = 0; i < list.GetSize(); ++i) {
        names << list[i]->GetName();
    }
    // The list comparison checks the order as well as the names, so moving a property in the image
    // object's list breaks this test.
    EXPECT_EQ(names,
              (QStringList{"(Name)", "Left", "Top", "Width", "Height", "Edit Image", "Layout",
                           "Keep Aspect Ratio", "Opacity (0-100)", "Transparent Color"}));
}

TEST_F(ImageObjectEditImage, EditImageIsBoundToThePicture) {
    std::unique_ptr<clsPropObj> value = obj.CreateProperty(clsBitmapObj::kPropEditImage, false);
    // The cast gives null for another type of value, and the ASSERT then stops the test before it
    // is used. The unique_ptr keeps ownership; image only borrows.
    auto* image = dynamic_cast<clsPropBitmap*>(value.get());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->GetCurrent().IsEqual(&obj.Picture()));

    clsExtDib edited;
    // The new size differs from 4 x 3, so the width shows that Apply replaces the whole picture
    // and that Revert brings back the old size with the old colour.
    Paint(edited, qRgb(0, 0, 255), 8, 8);
    image->SetCurrent(edited);
    image->Apply();
    EXPECT_EQ(obj.Picture().GetWidth(), 8);
    EXPECT_EQ(PixelOf(obj.Picture()), qRgb(0, 0, 255));
    image->Revert();
    EXPECT_EQ(obj.Picture().GetWidth(), 4);
    EXPECT_EQ(PixelOf(obj.Picture()), qRgb(255, 0, 0));
}

// Acquiring a picture from a file changes the picture in place, so an Edit Image value made
// before still reads and writes the object's picture.
TEST_F(ImageObjectEditImage, EditImageStaysBoundWhenAPictureIsAcquired) {
    std::unique_ptr<clsPropObj> value = obj.CreateProperty(clsBitmapObj::kPropEditImage, false);
    auto* image = dynamic_cast<clsPropBitmap*>(value.get());
    ASSERT_NE(image, nullptr);

    // The directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    QImage green(6, 2, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    const QString png = dir.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(green.save(png, "PNG"));
    obj.SetImageFile(true, png);
    ASSERT_TRUE(obj.AcquireContent());
    EXPECT_EQ(obj.Picture().GetWidth(), 6);
    EXPECT_EQ(PixelOf(obj.Picture()), qRgb(0, 255, 0));
    // A true result shows that the value still reaches the object's picture: its current copy was
    // the red one and it now finds the green one. If acquiring put a new picture object in place
    // of the old, the address held here would no longer lead to it.
    EXPECT_TRUE(image->Refresh());
    EXPECT_TRUE(image->GetCurrent().IsEqual(&obj.Picture()));
    image->Revert();
    EXPECT_EQ(obj.Picture().GetWidth(), 4);
    EXPECT_EQ(PixelOf(obj.Picture()), qRgb(255, 0, 0));
}

} // namespace
