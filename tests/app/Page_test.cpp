// One frame: where its picture lies in the thumbnail, the thumbnail and the 8-bit export
// raster drawn through the frame view, what a copy keeps, and what a frame read from a file
// takes from the options.

#include "AnimationFixture.h"

#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"
#include "platform/Archive.h"
#include "platform/ByteOrder.h"

#include <QBuffer>

using platform::Rect;

// The thumbnail is 120 x 90. One scale, the smaller of the two ratios, serves both sides: 400 x
// 100 takes 0.3 and becomes 120 x 30. Spare height is split above and below, spare width is left
// at the right. Right and bottom edges are exclusive, and lengths are cut to whole pixels, so 10 x
// 1600 gets a width of 0 and an empty rectangle.
TEST(FitThumbnailRect, FitsTheAnimationIntoTheThumbnail) {
    struct Case {
        platform::Size animation;
        Rect expected;
    };
    const Case cases[] = {
        {{400, 100}, Rect(0, 30, 120, 60)}, // 120 x 30, rows 30 to 59
        {{100, 300}, Rect(0, 0, 30, 90)},   // 30 x 90 at the left edge
        {{320, 240}, Rect(0, 0, 120, 90)},
        {{486, 60}, Rect(0, 38, 120, 52)}, // 60 x 120 / 486 = 14.8 -> 14
        {{10, 1600}, Rect(0, 0, 0, 90)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitThumbnailRect(c.animation), c.expected)
            << c.animation.cx << "x" << c.animation.cy;
    }
}

class PageTest : public AnimationTest {
protected:
    // A red frame with a blue box at (10, 10, 30, 30).
    clsPage* RedFrameWithBlueBox() {
        MakeFrames(1, 0);
        clsPage* frame = Doc().GetFrame(0);
        frame->GetRootObject()->m_fillColor = platform::RGB(255, 0, 0);
        auto box = std::make_unique<clsRectObj>();
        const Rect rect(10, 10, 30, 30);
        box->InitNew(view.get(), &rect, false);
        box->m_fillColor = platform::RGB(0, 0, 255);
        box->m_lineColor = platform::kColorNone;
        frame->GetObjects().Add(std::move(box));
        frame->DrawThumbnail();
        return frame;
    }
};

TEST_F(PageTest, TheThumbnailShowsTheFrameOnGrey) {
    ShowInView();
    struct Case {
        int width, height;
        QPoint inside, outside;
    };
    // At scale 0.3 the box covers only pixels 3 to 8 each way from the picture's corner, so both
    // inside points meet the frame's red. The outside points lie above row 30 of the wide picture
    // and right of column 29 of the tall one.
    for (const Case& c :
         {Case{400, 100, {100, 45}, {60, 20}}, Case{100, 300, {20, 80}, {60, 45}}}) {
        Options().PageSizeX = c.width;
        Options().PageSizeY = c.height;
        clsPage* frame = RedFrameWithBlueBox();
        EXPECT_EQ(frame->GetThumbnail().pixel(c.inside), qRgb(255, 0, 0)) << c.width;
        EXPECT_EQ(frame->GetThumbnail().pixel(c.outside), clsPage::kThumbnailGrey) << c.width;
    }
    // The frame's cell is repainted in a visible navigator.
    windows->navigatorVisible = true;
    Doc().GetFrame(0)->DrawThumbnail();
    EXPECT_EQ(windows->navigator.invalidated.back(), 0);
}

// ShowInView is left out here. DrawThumbnail then leaves the thumbnail plain white, with neither
// the grey surround nor the red frame, and the capture leaves the export raster null.
TEST_F(PageTest, NothingIsDrawnWithoutAFrameView) {
    clsPage* frame = RedFrameWithBlueBox();
    EXPECT_EQ(frame->GetThumbnail().pixel(60, 45), qRgb(255, 255, 255));
    frame->CapturePageRaster();
    EXPECT_TRUE(frame->GetExportRaster().IsNull());
}

TEST_F(PageTest, TheExportRasterIsTheFrameInEightBits) {
    ShowInView();
    Options().PageSizeX = 40;
    Options().PageSizeY = 30;
    clsPage* frame = RedFrameWithBlueBox();
    frame->CapturePageRaster();
    const platform::PackedDib& raster = frame->GetExportRaster();
    ASSERT_FALSE(raster.IsNull());
    EXPECT_EQ(raster.Width(), 40);
    EXPECT_EQ(raster.Height(), 30);
    EXPECT_EQ(raster.BitCount(), 8);
    const QImage image = raster.ToImage();
    // On the 40 x 30 page (2, 2) lies outside the box and (20, 20) within it. Both colours must
    // come through the reduction to 8 bits exactly.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
    // While a GIF is written, a frame without colour shows the transparent colour.
    frame->GetRootObject()->m_fillColor = platform::kColorNone;
    Options().TransColor = platform::RGB(0, 255, 0);
    // The flag is raised only around the capture, which is when the missing colour is replaced.
    // Green differs from the red and blue already in the raster, so a stale capture would fail.
    app->m_writingGif = true;
    frame->CapturePageRaster();
    app->m_writingGif = false;
    EXPECT_EQ(frame->GetExportRaster().ToImage().pixel(2, 2), qRgb(0, 255, 0));
}

TEST_F(PageTest, AThumbnailIsDrawnWhenFirstShown) {
    ShowInView();
    clsPage* frame = RedFrameWithBlueBox();
    // Dropping the stored picture puts the frame back to an undrawn state. GetThumbnail then
    // answers plain white without drawing, while ShownThumbnail draws.
    clsPage::Thumbnails().Remove(frame);
    EXPECT_EQ(frame->GetThumbnail().pixel(60, 45), qRgb(255, 255, 255));
    const QImage shown = frame->ShownThumbnail();
    // Equal cache keys mean the same image data, which equal pixels would not prove: a second
    // drawing would look alike but carry a new key.
    EXPECT_EQ(shown.pixel(60, 45), qRgb(255, 0, 0));
    // Shown again, it is the thumbnail drawn before.
    EXPECT_EQ(frame->ShownThumbnail().cacheKey(), shown.cacheKey());
    EXPECT_EQ(frame->GetThumbnail().cacheKey(), shown.cacheKey());
}

TEST_F(PageTest, TheThumbnailFollowsAChangeOfOrder) {
    ShowInView();
    windows->navigatorVisible = true;
    Options().PageSizeX = 40;
    Options().PageSizeY = 30;
    // A green box over the blue one's lower right corner; the thumbnail is 3 times the page.
    clsPage* frame = RedFrameWithBlueBox();
    auto over = std::make_unique<clsRectObj>();
    const Rect rect(20, 20, 40, 30);
    over->InitNew(view.get(), &rect, false);
    over->m_fillColor = platform::RGB(0, 255, 0);
    over->m_lineColor = platform::kColorNone;
    // Index 0 is the front, so green covers blue where they overlap, page pixels 20 to 29 each
    // way. Times 3 that is 60 to 89 in the thumbnail, and (75, 75) lies in the middle.
    frame->GetObjects().InsertAt(0, std::move(over));
    frame->DrawThumbnail();
    const QPoint overlap(75, 75);
    ASSERT_EQ(frame->GetThumbnail().pixel(overlap), qRgb(0, 255, 0));

    struct Step {
        int focus; // the object picked, by its place from the front
        unsigned command;
        QRgb shown;
    };
    // Each step starts from the order the last one left, and with two boxes each command swaps
    // them. Green goes to the back, blue goes back a step, blue at place 1 comes to the front,
    // then green at place 1 comes forward.
    const Step steps[] = {
        {0, cmd::kSendToBack, qRgb(0, 0, 255)},
        {0, cmd::kSendBackward, qRgb(0, 255, 0)},
        {1, cmd::kBringToFront, qRgb(0, 0, 255)},
        {1, cmd::kBringForward, qRgb(0, 255, 0)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        // Cleared for each step, so that the comparison below demands exactly one repaint of cell
        // 0.
        windows->navigator.invalidated.clear();
        view->OnSelectFromPropertySheet(step.focus);
        if (step.command == cmd::kSendToBack || step.command == cmd::kBringToFront) {
            view->ChangeOrder(step.command);
        } else {
            view->ChangeOrderStep(step.command);
        }
        // The loop never calls DrawThumbnail, so the new colour shows that the order command
        // redrew the thumbnail itself.
        EXPECT_EQ(frame->GetThumbnail().pixel(overlap), step.shown);
        EXPECT_EQ(windows->navigator.invalidated, std::vector<int>{0});
    }
}

TEST_F(PageTest, ThePreviewConvertsEachCaptureOnce) {
    ShowInView();
    Options().PageSizeX = 40;
    Options().PageSizeY = 30;
    clsPage* frame = RedFrameWithBlueBox();
    // Drawing the thumbnail makes no preview picture; it stays null until a raster is captured.
    EXPECT_TRUE(frame->PreviewPicture().isNull());
    frame->CapturePageRaster();
    const QImage first = frame->PreviewPicture();
    EXPECT_EQ(first.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(frame->PreviewPicture().cacheKey(), first.cacheKey());
    // A new capture is converted afresh.
    frame->GetRootObject()->m_fillColor = platform::RGB(0, 255, 0);
    frame->CapturePageRaster();
    EXPECT_EQ(frame->PreviewPicture().pixel(2, 2), qRgb(0, 255, 0));
}

TEST_F(PageTest, ACopyKeepsAllButTheExportRaster) {
    ShowInView();
    clsPage* frame = RedFrameWithBlueBox();
    frame->m_name = QStringLiteral("intro");
    frame->GetRootObject()->m_displayTime = 77;
    frame->SetTransitionEffect(12);
    frame->SetTransitionSpeed(4);
    // Captured before the copy is made, so that the original has a raster which the copy can be
    // seen to lack.
    frame->CapturePageRaster();
    const std::unique_ptr<clsPage> copy = ClonePage(frame);
    ASSERT_NE(copy.get(), nullptr);
    EXPECT_EQ(copy->GetOwner(), &Doc());
    EXPECT_EQ(copy->m_name, QStringLiteral("intro"));
    EXPECT_EQ(copy->GetRootObject()->m_name, frame->GetRootObject()->m_name);
    EXPECT_EQ(copy->GetRootObject()->m_fillColor, platform::RGB(255, 0, 0));
    EXPECT_EQ(copy->GetRootObject()->m_displayTime, 77);
    EXPECT_EQ(copy->GetTransitionEffect(), 12);
    EXPECT_EQ(copy->GetTransitionSpeed(), 4);
    ASSERT_EQ(copy->GetObjects().GetSize(), 1);
    // The objects are copied too, not shared: the copy holds its own box at another address, with
    // the same bounds.
    EXPECT_NE(copy->GetObjects()[0], frame->GetObjects()[0]);
    EXPECT_EQ(copy->GetObjects()[0]->GetBoundRect(false), Rect(10, 10, 30, 30));
    // QImage compares pixels here, and nothing has drawn the copy, so its thumbnail came over from
    // the original.
    EXPECT_EQ(copy->GetThumbnail(), frame->GetThumbnail());
    EXPECT_TRUE(copy->GetExportRaster().IsNull());
    EXPECT_EQ(ClonePage(nullptr).get(), nullptr);
}

TEST_F(PageTest, AFrameReadFromAFileTakesItsTransitionFromTheOptions) {
    MakeFrames(1, 0);
    clsPage* frame = Doc().GetFrame(0);
    frame->SetTransitionEffect(5);
    frame->SetTransitionPending(true);
    frame->m_name = QStringLiteral("named");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The block ends the storing archive before the buffer is rewound and read by the second
        // one.
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        ar.WriteObject(frame);
    }
    // Changed after storing, and unlike the effect of 5 set on the frame, so 21 and 3 can only
    // have been taken from the options during loading.
    Options().PageEffect = 21;
    Options().PageSpeed = 3;
    buffer.seek(0);
    platform::Archive ar(&buffer, platform::Archive::Mode::Load);
    // The caller owns the frame read. It belongs to no document yet, hence the null owner below.
    const std::unique_ptr<clsPage> read(ar.ReadOwnedObjectAs<clsPage>());
    ASSERT_NE(read.get(), nullptr);
    EXPECT_EQ(read->m_name, QStringLiteral("named"));
    EXPECT_EQ(read->GetTransitionEffect(), 21);
    EXPECT_EQ(read->GetTransitionSpeed(), 3);
    EXPECT_FALSE(read->IsTransitionPending());
    EXPECT_EQ(read->GetOwner(), nullptr);
}
