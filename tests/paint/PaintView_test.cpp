/*
 * Checks what the paint control shows on screen and how pictures get in and out of it: zoom and
 * scrolling, loading, the clipboard, and effects with their previews. Screen tests grab the
 * viewport and locate pixels with ImageToClient, while the others read the stored image. The
 * clipboard tests share a fixture that fills the application's clipboard before each test. Their
 * message boxes are answered by scripted prompts, so an answer has to be queued before the paste
 * that asks for it.
 */
#include "PaintFixture.h"
#include "image/Dib.h"
#include "support/AllocationProbe.h"
#include "support/Bytes.h"
#include "support/Pictures.h"
#include "support/ScriptedPrompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

using namespace painttest;
using platform::Point;
using platform::Rect;
using platform::RGB;

TEST(PaintView, ZoomLevelsStepThroughTheTable) {
    PaintControl p(100);
    struct Case {
        int percent;
        bool up;
        int next;
    };
    // The result -1 means that there is no further level: 10 is the lowest and 1000 the highest. A
    // zoom between levels goes to its nearest neighbour in the given direction, so 80 leads to 100
    // or 75.
    for (const Case& c : {Case{10, false, -1}, Case{1000, true, -1}, Case{80, true, 100},
                          Case{80, false, 75}, Case{100, true, 200}, Case{25, false, 10}}) {
        EXPECT_EQ(p.ctrl.NextZoomLevel(c.percent, c.up), c.next) << c.percent << " " << c.up;
    }
    QSignalSpy mag(&p.ctrl, &clsPaintCtrl::MagChanged);
    p.ctrl.SetZoomPercent(300);
    EXPECT_EQ(mag.count(), 1);
    // Here -1 as the argument stands for the current zoom, so the step down starts from 300.
    EXPECT_EQ(p.ctrl.NextZoomLevel(-1, false), 200);
}

TEST(PaintView, ASmallImageIsCentredAndALargeOneScrolls) {
    PaintControl p(100, 100, 50);
    // The frame is added on both sides to make the viewport exactly 400 x 300, on which all the
    // numbers below rest.
    p.ctrl.resize(400 + 2 * p.ctrl.frameWidth(), 300 + 2 * p.ctrl.frameWidth());
    ASSERT_EQ(p.ctrl.viewport()->size(), QSize(400, 300));
    // Half of the free space on each axis: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    EXPECT_EQ(p.ctrl.ImageToClient(Point(0, 0)), Point(150, 125));
    EXPECT_EQ(p.ctrl.ImageToClient(Point(100, 50)), Point(250, 175));
    EXPECT_EQ(p.ctrl.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(p.ctrl.ClientToImage(Point(151, 126)), Point(1, 1));

    // At 1000 per cent the image and margins exceed the client area: it scrolls, and the
    // conversions follow the scroll position both ways.
    p.ctrl.SetZoomPercent(1000);
    QScrollBar* bar = p.ctrl.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(100);
    // Twenty pixels at tenfold size plus the margin of 8, less the 100 scrolled, is 108. The next
    // line goes back: (108 + 100 - 8) / 10 = 20.
    EXPECT_EQ(p.ctrl.ImageToClient(Point(20, 0)).x, 20 * 10 + 8 - 100);
    EXPECT_EQ(p.ctrl.ClientToImage(Point(108, 8)).x, 20);
}

TEST(PaintView, TheGridShowsFrom400PerCent) {
    PaintControl p(400, 10, 10);
    p.ctrl.GetImage().FillAll(RGB(255, 0, 0));
    p.ctrl.SetTool(kToolAreaSelection); // no frame round the image
    // A visible selection would draw its own frame and be counted as grid lines.
    p.ctrl.SetSelectionVisible(false);
    const auto gridColumns = [&] {
        const QImage shot = p.ctrl.viewport()->grab().toImage();
        const Point corner = p.ctrl.ImageToClient(Point(0, 0));
        const int y = corner.y + 2; // between two horizontal lines
        int lines = 0;
        // Walks one row of the screen and counts what is not red. At 400 per cent the lines are at
        // offsets 0, 4, 8 and so on to 40, which makes 11 for ten columns, the closing line
        // included.
        for (int x = corner.x; x <= corner.x + 10 * p.ctrl.GetZoomPercent() / 100; ++x) {
            lines += shot.pixel(x, y) != kRed;
        }
        return lines;
    };
    EXPECT_EQ(gridColumns(), 11);
    p.ctrl.SetZoomPercent(300);
    EXPECT_EQ(gridColumns(), 0);
    p.ctrl.SetZoomPercent(400);
    p.ctrl.SetGrid(false);
    EXPECT_EQ(gridColumns(), 0);
}

TEST(PaintView, TheKeyColourShowsTheBackgroundWhenTransparent) {
    PaintControl p(100, 10, 10);
    p.ctrl.SetTool(kToolPen);
    p.ctrl.GetImage().FillAll(RGB(255, 0, 255));
    p.ctrl.GetImage().SetPixelRGB(5, 5, kRed);
    p.ctrl.SetTransparentColor(RGB(255, 0, 255));
    p.ctrl.SetTransparentMode(true);
    // The grab shows what is painted on screen; the key colour is replaced there when the view is
    // drawn.
    const QImage shot = p.ctrl.viewport()->grab().toImage();
    const Point corner = p.ctrl.ImageToClient(Point(0, 0));
    // At 100 per cent an image pixel is one client pixel, so image offsets can be added directly
    // to the corner.
    EXPECT_EQ(shot.pixel(corner.x + 2, corner.y + 2), p.ctrl.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(shot.pixel(corner.x + 5, corner.y + 5), kRed);
}

TEST(PaintView, SetImageTakesAStoredBitmapAndStartsAfresh) {
    PaintControl p(100);
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    clsDib dib;
    ASSERT_TRUE(dib.CreateFromBitmap(picture, 8, true)); // RLE8: taken as the picture it shows
    p.ctrl.SetTool(kToolPen);
    // Makes an undo step and a modified image first, so the checks below show that SetImage resets
    // both.
    p.Click(1, 1);
    QSignalSpy status(&p.ctrl, &clsPaintCtrl::ImageStatusChanged);
    ASSERT_TRUE(p.ctrl.SetImage(&dib));
    EXPECT_EQ(p.ctrl.GetImageSize(), platform::Size(3, 2));
    EXPECT_EQ(p.Pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_FALSE(p.ctrl.CanUndo());
    EXPECT_FALSE(p.ctrl.IsModified());
    // Guards the call to last(), which needs at least one recorded signal.
    ASSERT_GE(status.count(), 1);
    // The bitmap was made with 8 bits, but the control reports the 32 bits of its own image.
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral(" Image:  w 3 x h 2  (32 bit color)"));
    // A null image is refused with false, yet the old picture does not stay: the control ends up
    // empty.
    EXPECT_FALSE(p.ctrl.SetImage(nullptr));
    EXPECT_TRUE(p.ctrl.GetImage().IsEmpty());
}

class PaintClipboard : public ::testing::Test {
protected:
    // Each test starts with a red 300 x 200 picture on the clipboard, larger than the 100 x 100
    // image. The clipboard belongs to the whole application, so it is set anew each time and not
    // taken from the test before.
    void SetUp() override {
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(kRed);
        QGuiApplication::clipboard()->setImage(picture);
        p.ctrl.SetTool(kToolAreaSelection);
    }
    PaintControl p{100, 100, 100};
    testsupport::ScriptedPrompts prompts;
};

TEST_F(PaintClipboard, APasteOverTheWholeImageAsksNothing) {
    ASSERT_TRUE(p.ctrl.CanPaste());
    p.ctrl.OnEditPaste();
    EXPECT_EQ(p.Pixel(0, 0), kRed);
    EXPECT_EQ(p.Pixel(99, 99), kRed);
    // The selection keeps the full size of the picture and reaches beyond the 100 x 100 image.
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(0, 0, 300, 200));
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_TRUE(p.ctrl.CanUndo());
}

TEST_F(PaintClipboard, APasteShowsTheImageWhereThePictureHasTheTransparentColour) {
    // A blue image shown with red as its transparent colour; the clipboard holds a picture
    // with a green column in the red.
    p.ctrl.GetImage().FillAll(platform::RGB(0, 0, 255));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(kRed);
    for (int y = 0; y < picture.height(); ++y) {
        picture.setPixel(5, y, qRgb(0, 255, 0));
    }
    QGuiApplication::clipboard()->setImage(picture);
    p.ctrl.SetTransparentColor(platform::RGB(255, 0, 0));
    p.ctrl.SetTransparentMode(true);
    p.ctrl.OnEditPaste();
    EXPECT_EQ(p.Pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(p.Pixel(0, 0), qRgb(0, 0, 255)) << "the image shows where the picture is red";
    EXPECT_EQ(p.Pixel(99, 99), qRgb(0, 0, 255));
    // Dragged away, the pasted pixels take their green along and still leave the blue.
    p.Drag(5, 30, 25, 30);
    // The drag moves the pixels by 20 columns, taking the green column from x = 5 to x = 25.
    EXPECT_EQ(p.Pixel(25, 30), qRgb(0, 255, 0));
    EXPECT_EQ(p.Pixel(40, 30), qRgb(0, 0, 255));
}

TEST_F(PaintClipboard, ALargerPictureIsCroppedToTheSelectionOnYes) {
    // A selection of 50 x 50 is smaller than the picture, which is what raises the question.
    p.ctrl.SetSelectionRect(Rect(10, 10, 60, 60), false);
    prompts.ExpectMessageBox(platform::IDYES);
    p.ctrl.OnEditPaste();
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.startsWith("Clipboard image is larger"));
    EXPECT_EQ(p.Pixel(10, 10), kRed);
    EXPECT_EQ(p.Pixel(59, 59), kRed);
    // Column and row 60 are the exclusive bounds of the selection, so 59 is the last one painted.
    EXPECT_EQ(p.Pixel(60, 59), kWhite);
    EXPECT_EQ(p.Pixel(59, 60), kWhite);

    // The pasted pixels are a placed selection: dragging them moves them, one undo step.
    p.Drag(30, 30, 40, 30);
    // Shifted by 10, the red square covers columns 20 to 69: 15 is uncovered and 65 newly covered.
    EXPECT_EQ(p.Pixel(15, 30), kWhite);
    EXPECT_EQ(p.Pixel(65, 30), kRed);
    // The paste and the drag after it form one record, so undoing it leaves (30, 30) white.
    EXPECT_EQ(p.UndoSteps(), 1);
    EXPECT_EQ(p.Pixel(30, 30), kWhite);
}

TEST_F(PaintClipboard, NoGivesTheClipboardSizeWithinTheImageAndCancelNothing) {
    p.ctrl.SetSelectionRect(Rect(10, 10, 60, 60), false);
    prompts.ExpectMessageBox(platform::IDCANCEL);
    p.ctrl.OnEditPaste();
    EXPECT_EQ(p.Pixel(10, 10), kWhite);
    EXPECT_FALSE(p.ctrl.CanUndo());
    prompts.ExpectMessageBox(platform::IDNO);
    p.ctrl.OnEditPaste();
    // At its own size the picture starts at the selection's corner (10, 10) and is cut off at the
    // image's edge, so it reaches (99, 99) but not (9, 9).
    EXPECT_EQ(p.Pixel(99, 99), kRed);
    EXPECT_EQ(p.Pixel(9, 9), kWhite);
}

TEST_F(PaintClipboard, ADamagedDibIsRefusedWithAMessage) {
    auto* data = new QMimeData;
    // A file header of 14 bytes and an info header of 40. The zero filling supplies the high bytes
    // of the little-endian fields, so only the low bytes are set below.
    QByteArray bmp(14 + 40, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[2] = 54;  // the file ends after the headers
    bmp[10] = 54; // pixels would start there
    bmp[14] = 40;
    bmp[18] = 4;  // width 4
    bmp[22] = 4;  // height 4
    bmp[26] = 1;  // planes
    bmp[28] = 24; // 24 bits, but no pixels follow
    data->setData("image/bmp", bmp);
    QGuiApplication::clipboard()->setMimeData(data);
    // The offered data is enough for CanPaste; the damage is found only by the paste itself.
    ASSERT_TRUE(p.ctrl.CanPaste());
    prompts.ExpectMessageBox(platform::IDOK);
    const QImage before = p.ctrl.GetImage().ToImage();
    p.ctrl.OnEditPaste();
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    // The message has to give the reason, not just report a failure.
    EXPECT_TRUE(prompts.Prompts()[0].text.contains("shorter"));
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), before);
    EXPECT_FALSE(p.ctrl.CanUndo());
}

// A few bytes claiming 16000 x 16000 pixels: refused before the selection pixels are made.
TEST_F(PaintClipboard, ADibClaimingAHugeSizeCostsNothing) {
    auto* data = new QMimeData;
    data->setData("image/bmp", testsupport::HugeClaimBmp());
    QGuiApplication::clipboard()->setMimeData(data);
    prompts.ExpectMessageBox(platform::IDOK);
    const QImage before = p.ctrl.GetImage().ToImage();
    const qint64 largest = testsupport::LargestAllocationDuring([&] { p.ctrl.OnEditPaste(); });
    // The limit is 1 MiB. Pixels of the claimed size at 32 bits would take 16000 * 16000 * 4 =
    // 1,024,000,000 bytes, so even one attempt to allocate them is noticed.
    EXPECT_LT(largest, 1 << 20);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.contains("shorter"));
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), before);
    EXPECT_FALSE(p.ctrl.CanUndo());
}

// Another program offers its picture twice: a DIB with a longer header and bit fields
// that do not fit, and a picture. The picture is pasted.
TEST_F(PaintClipboard, AnUnreadableDibGivesWayToThePictureBesideIt) {
    QByteArray bmp = testsupport::Bytes()
                         .ascii("BM")
                         .u32(14 + 124 + 8)
                         .u32(0)
                         .u32(14 + 124)
                         .u32(124)
                         .i32(2)
                         .i32(2)
                         .u16(1)
                         .u16(24)
                         .u32(3) // bit fields at 24 bits
                         .data();
    // Only 34 bytes are written above; zeros fill the rest of the header and the pixels, up to the
    // 146 bytes that the file header states.
    bmp.append(QByteArray(14 + 124 + 8 - bmp.size(), '\0'));
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    auto* data = new QMimeData;
    data->setData("image/bmp", bmp);
    data->setImageData(picture);
    QGuiApplication::clipboard()->setMimeData(data);
    p.ctrl.OnEditPaste();
    // No message may appear: a DIB that cannot be read is reported only if nothing else can be
    // pasted.
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_EQ(p.Pixel(29, 29), qRgb(0, 0, 255));
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(0, 0, 30, 30));
}

TEST_F(PaintClipboard, CutLeavesWhiteAndPutsThePictureOnTheClipboard) {
    p.ctrl.GetImage().FillAll(RGB(0, 0, 255));
    p.ctrl.SetSelectionRect(Rect(5, 5, 25, 25), false);
    ASSERT_TRUE(p.ctrl.CanCopyOrCut());
    p.ctrl.OnEditCut();
    EXPECT_EQ(p.Pixel(5, 5), kWhite);
    EXPECT_EQ(p.Pixel(24, 24), kWhite);
    EXPECT_EQ(p.Pixel(25, 25), qRgb(0, 0, 255));
    // The selection from 5 to 25 gives 20 x 20, since its right and bottom bounds are exclusive.
    EXPECT_EQ(clsDIBSection::GetClipboardBitmapSize(), platform::Size(20, 20));
    // After the cut the selection goes back to the whole image.
    EXPECT_EQ(p.ctrl.GetSelectionRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(p.UndoSteps(), 1);
}

TEST(PaintEffects, DialogPreviewsStartFromTheSavedStateAndUndoRestoresIt) {
    PaintControl p(100, 4, 4, 32);
    p.ctrl.GetImage().FillAll(RGB(100, 100, 100));
    const QImage original = p.ctrl.GetImage().ToImage();
    // Must come before the first effect: each preview is computed from this saved state, and Undo
    // returns to it.
    p.ctrl.SaveUndoState(); // as the editor does before it opens an effect dialog
    ASSERT_TRUE(p.ctrl.ApplyBrightnessContrast(10, 0));
    EXPECT_EQ(p.Pixel(0, 0), qRgb(151, 151, 151));
    ASSERT_TRUE(p.ctrl.ApplyBrightnessContrast(-10, 0)); // from the original, not from 151
    // A change of 10 shifts the grey by 51, so the original 100 gives 49; starting from the
    // preview's 151 it would give 100.
    EXPECT_EQ(p.Pixel(0, 0), qRgb(49, 49, 49));
    ASSERT_TRUE(p.ctrl.ApplyHueSaturation(0, 0));
    // Smoothing an even grey changes nothing, so the result equals the original only if the
    // earlier previews are gone.
    ASSERT_TRUE(p.ctrl.ApplySmoothness(5));
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), original);
    p.ctrl.OnEditUndo(); // Cancel
    EXPECT_EQ(p.ctrl.GetImage().ToImage(), original);
    EXPECT_TRUE(p.ctrl.CanRedo());
}

TEST(PaintEffects, RotationFollowsTheRotationOptions) {
    PaintControl p(100, 3, 2, 8);
    p.ctrl.GetImage().SetPixelRGB(0, 0, kRed);
    struct Case {
        int type;
        platform::Size size;
        Point red;
    };
    // Each case starts from the result of the one before, so their order matters. Red goes from
    // (0, 0) to (0, 2) as the first quarter turn to the left makes the image 2 x 3, and the second
    // turn takes it to (2, 1). Type 2 then swaps top and bottom, type 3 left and right, and type 4
    // moves red to the opposite corner.
    for (const Case& c : {Case{0, {2, 3}, {0, 2}}, Case{0, {3, 2}, {2, 1}}, Case{2, {3, 2}, {2, 0}},
                          Case{3, {3, 2}, {0, 0}}, Case{4, {3, 2}, {2, 1}}}) {
        p.environment.options.RotationType = c.type;
        ASSERT_TRUE(p.ctrl.ApplyRotation());
        EXPECT_EQ(p.ctrl.GetImageSize(), c.size) << c.type;
        EXPECT_EQ(p.Pixel(c.red.x, c.red.y), kRed) << c.type;
        // The image starts with 8 bits and has 32 from the first rotation on.
        EXPECT_EQ(p.ctrl.GetImage().GetBitCount(), 32);
    }
}
