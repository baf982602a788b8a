// The DIB with file name and transparency: archive forms, copies and comparison,
// loading, and drawing with a transparent colour or an opacity.

#include "image/ExtDib.h"

#include "platform/Archive.h"
#include "platform/PromptService.h"

#include "support/Bytes.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using platform::Archive;
using platform::COLORREF;
using testsupport::Bytes;
using testsupport::RedBlue;
using testsupport::RedBlueBmp;
using testsupport::SameBytes;

namespace {

// The record after any class tag: kind, name, reserved byte, colour, then the DIB.
QByteArray Record(uint16_t kind, const char* name, COLORREF colour, const QByteArray& bmp) {
    // The name length is a single byte, so names given here must stay within 255 characters. For
    // "pic.bmp" and the 62-byte bitmap the record takes 2 + 1 + 7 + 1 + 4 + 4 + 62 = 81 bytes.
    return Bytes()
        .u16(kind)
        .u8(uint8_t(strlen(name)))
        .ascii(name)
        .u8(0)
        .u32(colour)
        .u32(uint32_t(bmp.size()))
        .raw(bmp);
}

// Stands for the program's transparent-colour option. The source is a plain function that carries
// no state of its own, so the tests set the colour through this variable.
COLORREF g_transColor = platform::kColorNone;
COLORREF TransColor() {
    return g_transColor;
}

// Registers the archived classes and connects the colour option, reset to none, before each test,
// so a colour set by one test does not reach the next.
class ExtDibTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisterArchivedClasses();
        g_transColor = platform::kColorNone;
        clsExtDib::SetTransColorSource(TransColor);
    }
    // The source is set on the class and not on an object, so it would outlast the test if it were
    // not taken away here.
    void TearDown() override { clsExtDib::SetTransColorSource(nullptr); }
};

} // namespace

TEST_F(ExtDibTest, ArchivesItsFieldsBeforeTheBmpAndReadsTaggedAndUntagged) {
    clsExtDib dib;
    dib.CreateFromBitmap(RedBlue(), 24, false);
    dib.SetSourceKind(clsExtDib::kindFile);
    dib.SetFileName(QStringLiteral("pic.bmp"));
    dib.SetTransparentColor(0x00FF00);
    // Kind 2 is kindFile, as set above.
    const QByteArray record = Record(2, "pic.bmp", 0x00FF00, RedBlueBmp());

    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The archive ends with this block, before the bytes are compared and read back.
        Archive ar(&out, Archive::Mode::Store);
        ar.WriteObject(&dib);
        dib.Serialize(ar); // untagged, as an owner writes it directly
    }
    // Only the first record has a class tag in front, with the name length 9; the untagged one
    // starts directly with its kind.
    const QByteArray expected =
        Bytes().u16(0xFFFF).u16(0).u16(9).ascii("clsExtDib").raw(record).raw(record);
    EXPECT_TRUE(SameBytes(expected, bytes));

    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Archive ar(&in, Archive::Mode::Load);
    // The reads must follow the order of the writes: ReadObjectAs takes the tag and creates the
    // object, while Serialize expects a record without a tag and fills an existing object.
    std::unique_ptr<clsExtDib> tagged(ar.ReadObjectAs<clsExtDib>());
    clsExtDib untagged;
    untagged.Serialize(ar);
    for (const clsExtDib* back : {tagged.get(), &untagged}) {
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsEqual(&dib));
        EXPECT_EQ(back->GetFileName(), QStringLiteral("pic.bmp"));
        EXPECT_EQ(back->GetTransparentColor(), 0x00FF00u);
    }
    // Nothing is left over, so both ways of reading consumed exactly one record each.
    EXPECT_EQ(ar.BytesLeft(), 0);

    // An empty image of kind 0 stores a zero count.
    clsExtDib empty;
    QByteArray emptyBytes;
    QBuffer emptyOut(&emptyBytes);
    emptyOut.open(QIODevice::WriteOnly);
    Archive emptyAr(&emptyOut, Archive::Mode::Store);
    empty.Serialize(emptyAr);
    // The stored record is 2 + 1 + 1 + 4 + 4 = 12 bytes; a colour that was never set is written as
    // 0xFFFFFFFF.
    EXPECT_TRUE(SameBytes(Bytes().u16(0).u8(0).u8(0).u32(0xFFFFFFFF).u32(0), emptyBytes));
}

TEST_F(ExtDibTest, CopiesAndComparesByKindNameColourAndBytes) {
    clsExtDib a, b;
    a.CreateFromBitmap(RedBlue(), 24, false);
    b.CreateFromBitmap(RedBlue(), 8, false);
    EXPECT_TRUE(a.IsEqual(&b)); // kind 0: the bytes do not count
    // With a kind other than 0 the bytes count, and the 24-bit and 8-bit forms of the same picture
    // differ.
    a.SetSourceKind(1);
    b.SetSourceKind(1);
    EXPECT_TRUE(a.IsDifferent(&b));
    clsExtDib copy;
    copy.CopyFrom(&a);
    EXPECT_TRUE(copy.IsEqual(&a));
    b.SetSourceKind(0);
    copy.CopyFrom(&b);
    // Both are of kind 0 now, so this equality covers kind, name and colour but says nothing about
    // the pixels.
    EXPECT_TRUE(copy.IsEqual(&b));
    copy.SetFileName(QStringLiteral("Pic.bmp"));
    EXPECT_FALSE(copy.IsEqual(&b)); // names compare with case
}

TEST_F(ExtDibTest, ACopyHoldsThePixelsOfItsSourceWhateverItsKind) {
    for (int kind = clsExtDib::kindNone; kind <= clsExtDib::kindFileOther; ++kind) {
        SCOPED_TRACE(kind);
        clsExtDib source;
        ASSERT_TRUE(source.CreateFromBitmap(RedBlue(), 24, false));
        source.SetSourceKind(kind);
        source.SetTransparentColor(0x00FF00);
        clsExtDib copy;
        copy.CopyFrom(&source);
        EXPECT_EQ(copy.GetSourceKind(), kind);
        EXPECT_EQ(copy.GetTransparentColor(), 0x00FF00u);
        // The bytes are compared directly because IsEqual ignores them for kind 0, and a copy
        // without pixels would pass there.
        EXPECT_EQ(copy.GetData(), source.GetData());
        // A copy of the copy, over a picture that held other pixels, too.
        clsExtDib again;
        // The target first holds the 8-bit form, so any bytes left from it would show in the
        // comparison.
        again.CreateFromBitmap(RedBlue(), 8, false);
        again.CopyFrom(&copy);
        EXPECT_EQ(again.GetData(), source.GetData());
    }
    // An empty picture copies as an empty one over one that held pixels.
    clsExtDib empty;
    clsExtDib target;
    target.CreateFromBitmap(RedBlue(), 24, false);
    // Gives the target a kind other than kindNone, so the last check shows that the kind was
    // copied from the empty picture.
    target.SetSourceKind(clsExtDib::kindMade);
    target.CopyFrom(&empty);
    EXPECT_EQ(target.GetDataSize(), 0u);
    EXPECT_EQ(target.GetSourceKind(), clsExtDib::kindNone);
}

TEST_F(ExtDibTest, LoadsFilesResourcesAndTakesTheTransparentColour) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("pic.bmp")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RedBlueBmp());
    file.close();

    clsExtDib dib;
    // A name that starts with an asterisk and a number selects a built-in picture instead of a
    // file, and is kept as the file name. A number without a picture, such as 999 below, makes the
    // load fail.
    EXPECT_TRUE(dib.LoadFromFile(QStringLiteral("*27915"), 2, true));
    EXPECT_EQ(dib.GetSize(), QSize(7, 7));
    EXPECT_EQ(dib.GetFileName(), QStringLiteral("*27915"));
    EXPECT_FALSE(dib.LoadFromFile(QStringLiteral("*999"), 2, true));

    // Found in the image folder; the option's red becomes the transparent colour.
    g_transColor = 0x0000FF;
    // The name has no folder, so the file is found through the folder passed as the last argument.
    EXPECT_TRUE(dib.LoadFromFile(QStringLiteral("pic.bmp"), 3, true, dir.path()));
    EXPECT_EQ(dib.GetTransparentColor(), 0x0000FFu);
    EXPECT_EQ(dib.GetSourceKind(), 3);
    EXPECT_TRUE(dib.UsesDefaultKeyColor());
    // With the option none, the colour stays as it was.
    g_transColor = platform::kColorNone;
    // Replaces the red taken from the option by the load above, so the check after the next load
    // can tell a kept colour from one taken again.
    dib.SetTransparentColor(0x00FF00);
    EXPECT_TRUE(dib.LoadFromFile(dir.filePath(QStringLiteral("pic.bmp")), 2, true));
    EXPECT_EQ(dib.GetTransparentColor(), 0x00FF00u);
    EXPECT_FALSE(dib.UsesDefaultKeyColor());

    // A missing file fails quietly; a bad one is reported when asked to.
    EXPECT_FALSE(dib.LoadFromFile(dir.filePath(QStringLiteral("none.bmp")), 2, true));
    QFile junk(dir.filePath(QStringLiteral("junk.bmp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(80, 'j'));
    junk.close();
    // The last argument is false, so the failure is told by the return value alone; the scripted
    // prompts are set up only for the reporting call after it.
    EXPECT_FALSE(dib.LoadFromFile(junk.fileName(), 2, false));
    testsupport::ScriptedPrompts prompts;
    prompts.ExpectMessageBox(platform::IDOK);
    EXPECT_FALSE(dib.LoadFromFile(junk.fileName(), 2, true));
    // One message box for one failed load, with the full path in its first line.
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              junk.fileName() +
                  QStringLiteral("\nFile not found or bad format;\nUnable to load file."));
    // The failed loads left the transparent colour alone.
    EXPECT_EQ(dib.GetTransparentColor(), 0x00FF00u);
}

TEST_F(ExtDibTest, AFileThePictureReadersRefuseIsReportedOnceByThem) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray data;
        QString message;
    };
    const Case cases[] = {
        // Through the picture readers' loader: their message alone.
        {"bad.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a picture"),
         QStringLiteral("The JPEG file is damaged")},
        // A bitmap is read by the image itself, and reported by it.
        {"bad.bmp", QByteArray(80, 'j'), QStringLiteral("\nFile not found or bad format;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.data);
        file.close();
        clsExtDib dib;
        // With this loader set, the .jpg file goes through the picture readers, while .bmp is
        // still read by the image itself.
        dib.SetLoader(&clsExtDib::LoadPictureCallback);
        // Made anew for each case, so the count below covers a single load.
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessageBox(platform::IDOK);
        EXPECT_FALSE(dib.LoadFromFile(file.fileName(), 2, true));
        // Exactly one prompt: when the readers have reported the failure, LoadFromFile adds no
        // message of its own.
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_TRUE(prompts.Prompts()[0].text.contains(c.message))
            << prompts.Prompts()[0].text.toStdString();
    }
}

TEST_F(ExtDibTest, AnImageThatCannotBeShownGivesThePlaceholder) {
    clsExtDib dib;
    QSize size;
    // An empty clsDib gives a null image and a zero size here; this class gives a 7 x 7 picture
    // and its size, so a caller has something to draw.
    EXPECT_EQ(dib.SelectIntoDC(&size).size(), QSize(7, 7));
    EXPECT_EQ(size, QSize(7, 7));
}

TEST(DrawTransparentTest, OpacityBlendsWithIntegerAlphaAndHundredIsOpaque) {
    // 50 * 255 / 100 is 127.5, cut to 127.
    EXPECT_EQ(clsExtDib::OpacityToAlpha(50), 127);
    EXPECT_EQ(clsExtDib::OpacityToAlpha(100), 255);
    EXPECT_EQ(clsExtDib::OpacityToAlpha(0), 0);
    struct Case {
        int opacity;
        QSize dest;
        QRgb expected; // red over white
    };
    // At opacity 50 the alpha is 127, so white keeps 255 - 127 = 128 parts of 255. Green and blue
    // come to 128, while red is 255 in both colours and stays 255.
    const Case cases[] = {
        {100, {2, 1}, qRgb(255, 0, 0)},
        {100, {4, 2}, qRgb(255, 0, 0)}, // stretched: still fully opaque
        {50, {2, 1}, qRgb(255, 128, 128)},
        {50, {4, 2}, qRgb(255, 128, 128)},
        {0, {2, 1}, qRgb(255, 255, 255)},
    };
    QImage source(2, 1, QImage::Format_RGB32);
    source.fill(Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        QImage dest(6, 4, QImage::Format_RGB32);
        dest.fill(Qt::white);
        clsExtDib::DrawTransparent(source, QPoint(1, 1), QSize(2, 1), c.dest, platform::kColorNone,
                                   dest, c.opacity);
        EXPECT_EQ(dest.pixel(1, 1), c.expected);
        // Drawing starts at (1, 1), so the last pixel covered lies at (width, height): for a 4 x 2
        // target that is 1 + 4 - 1 = 4 and 1 + 2 - 1 = 2. The 6 x 4 destination leaves a margin
        // around it.
        EXPECT_EQ(dest.pixel(c.dest.width(), c.dest.height()), c.expected);
        EXPECT_EQ(dest.pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST(DrawTransparentTest, KeyPixelsLeaveTheDestinationAndOpacityDoesNotApply) {
    const QImage source = RedBlue();
    const QImage before = source;
    // Once at the source's size and once stretched to double height, as the key colour must hold
    // in both.
    for (QSize dest : {QSize(2, 1), QSize(2, 2)}) {
        QImage target(3, 3, QImage::Format_ARGB32_Premultiplied);
        target.fill(qRgb(0, 255, 0));
        clsExtDib::DrawTransparent(source, QPoint(0, 0), QSize(2, 1), dest, 0xFF0000 /*blue*/,
                                   target, 30);
        // With a key colour given, the opacity of 30 is ignored; blending would have mixed green
        // into this red pixel.
        EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0)); // opaque, at opacity 30
        EXPECT_EQ(target.pixel(1, 0), qRgb(0, 255, 0)); // the key: untouched
        EXPECT_EQ(target.pixel(2, 0), qRgb(0, 255, 0)); // outside
    }
    // Drawing with a key must not alter the caller's picture.
    EXPECT_EQ(source, before);
    // Drawing past the destination's edge is clipped.
    QImage small(1, 1, QImage::Format_RGB32);
    small.fill(Qt::white);
    // From x = -1 the red pixel falls outside on the left and the blue one lands on the only pixel
    // there is.
    clsExtDib::DrawTransparent(source, QPoint(-1, 0), QSize(2, 1), QSize(2, 1),
                               platform::kColorNone, small, 100);
    EXPECT_EQ(small.pixel(0, 0), qRgb(0, 0, 255));
}
