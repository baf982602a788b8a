/*
 * Drives a page view through zooming, scrolling, painting, selecting, grouping and storing its
 * settings, and checks the outcome as coordinates, object state or pixels. Paint tests grab the
 * viewport or paint into an image, usually filled with a known colour first so that untouched
 * pixels stand out. Selection involves three things that have to agree: the view's focus index,
 * its selection list and each object's own selected flag. Options, play state and capture flags
 * live in the fixture, and tests change them directly and then paint or ask again.
 */
#include "LayoutDoubles.h"

#include "layout/FrameworkGlobals.h"
#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"
#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"
#include "support/Bytes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <cstdlib>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;
using platform::Size;

namespace {

// Colours appear in two forms because the byte orders differ. A COLORREF keeps red in its lowest
// byte, while Qt's QRgb keeps blue there and adds an alpha byte on top, so the two cannot be
// compared directly.
constexpr platform::COLORREF kRed = RGB(255, 0, 0);
constexpr platform::COLORREF kBlue = RGB(0, 0, 255);
constexpr platform::COLORREF kGreen = RGB(0, 255, 0);
constexpr QRgb kRedRgb = 0xFFFF0000;
constexpr QRgb kBlueRgb = 0xFF0000FF;
constexpr QRgb kGreenRgb = 0xFF00FF00;
constexpr QRgb kWhiteRgb = 0xFFFFFFFF;
constexpr QRgb kGreyRgb = 0xFFD4D4D4;

class LumenViewTest : public ::testing::Test {
protected:
    clsLumenView& View() { return *f.view; }
    QImage Grab() { return f.view->viewport()->grab().toImage(); }
    // The colour shown at a page point, scrolled into view first.
    QRgb ShownAt(Point page) {
        // The scroll position is chosen to put the point about 20 pixels inside the client's
        // corner. Scrolling can stop earlier at the edge of the page, so the pixel's real place is
        // asked for again through DocToClient.
        const Point device = ScaleByZoom(page, View().GetZoom());
        View().ScrollToPosition(device - Point(20, 20));
        const Point client = View().DocToClient(page);
        return Grab().pixel(client.x, client.y);
    }
    // Paints the current page at zoom 100 into an image of the page size.
    QImage PaintPageImage() {
        QImage image(f.env.options.PageSize().ToQSize(), QImage::Format_RGB32);
        // Black is used by no page colour in these tests, so a black pixel in the result was not
        // painted.
        image.fill(Qt::black);
        QPainter painter(&image);
        View().PaintPage(painter, Rect(Point(), f.env.options.PageSize()));
        return image;
    }

    LayoutFixture f;
};

TEST_F(LumenViewTest, ObjectsArePaintedBackToFrontAtEveryZoom) {
    // The object added first is in front. The boxes overlap between 40 and 60, so (50, 50) has to
    // be red, while (30, 30) and (90, 90) each lie in one box only.
    f.AddBox(Rect(20, 20, 60, 60), kRed);    // front
    f.AddBox(Rect(40, 40, 100, 100), kBlue); // back
    for (int zoom : DefaultZoomList()) {
        View().SetZoom(zoom);
        ASSERT_EQ(View().GetZoom(), zoom);
        EXPECT_EQ(ShownAt(Point(50, 50)), kRedRgb) << zoom;
        EXPECT_EQ(ShownAt(Point(30, 30)), kRedRgb) << zoom;
        EXPECT_EQ(ShownAt(Point(90, 90)), kBlueRgb) << zoom;
        EXPECT_NE(ShownAt(Point(150, 150)), kBlueRgb) << zoom;
    }
}

TEST_F(LumenViewTest, ZoomCommandsStepThroughTheListWithinTheLimits) {
    EXPECT_EQ(View().GetMinZoom(), 10);
    EXPECT_EQ(View().GetMaxZoom(), 1000);
    // From 100 the next steps in the list are 125 upwards and 75 downwards. Zoom 100 is set in
    // between so that both steps start from the same place.
    View().OnCommand(cmd::kZoomIn);
    EXPECT_EQ(View().GetZoom(), 125);
    View().OnCommand(cmd::kZoom100);
    View().OnCommand(cmd::kZoomOut);
    EXPECT_EQ(View().GetZoom(), 75);
    EXPECT_EQ(f.env.statusTexts.last(), "The frame is centered in the window when not zoomed.");

    platform::CommandUpdate update;
    update.id = cmd::kZoomIn;
    View().SetZoom(1000);
    ASSERT_TRUE(View().OnUpdateCommand(update));
    EXPECT_FALSE(update.enabled);
    View().OnCommand(cmd::kZoomIn);
    EXPECT_EQ(View().GetZoom(), 1000);

    View().SetZoom(10);
    // A new update is needed here, because the old one has already been disabled and would make
    // the check pass by itself.
    update = platform::CommandUpdate();
    update.id = cmd::kZoomOut;
    View().OnUpdateCommand(update);
    EXPECT_FALSE(update.enabled);
    update = platform::CommandUpdate();
    update.id = cmd::kZoom100;
    View().OnUpdateCommand(update);
    EXPECT_TRUE(update.enabled);
    f.animation.playState = AnimationDocument::kPlaying;
    // The update comes in enabled from the call before, so this shows that the view actively
    // disables it while the preview plays.
    View().OnUpdateCommand(update);
    EXPECT_FALSE(update.enabled);
}

TEST_F(LumenViewTest, ZoomOutsideTheLimitsChangesNothingButStillPrompts) {
    View().SetZoom(200);
    const int prompts = f.env.statusTexts.size();
    // Both values lie outside the limits of 10 and 1000. The zoom stays at 200, but each message
    // still puts one text in the status bar.
    View().OnZoomMessage(5);
    View().OnZoomMessage(2000);
    EXPECT_EQ(View().GetZoom(), 200);
    EXPECT_EQ(f.env.statusTexts.size(), prompts + 2);
    QCoreApplication::processEvents(); // the queued size update runs harmlessly

    // A large page lowers the maximum.
    f.env.options.PageSizeX = 4000;
    f.env.options.PageSizeY = 100;
    EXPECT_EQ(View().GetMaxZoom(), 800);
    View().SetZoom(1000);
    EXPECT_EQ(View().GetZoom(), 200);
}

TEST_F(LumenViewTest, WithoutAPageNoZoomChanges) {
    f.env.activeDocument = nullptr;
    // A maximum of 0 puts every positive zoom above the limit, which is why the request for 200
    // leaves the zoom at 100.
    EXPECT_EQ(View().GetMaxZoom(), 0);
    View().SetZoom(200);
    EXPECT_EQ(View().GetZoom(), 100);
    TestPageView fresh;
    EXPECT_EQ(fresh.GetTotalSize(), Size(480, 640));
}

TEST_F(LumenViewTest, ZoomKeepsThePageCentreAndSnapsTheScrollPosition) {
    const Size client = Size::FromQSize(View().viewport()->size());
    View().SetZoom(400);
    View().ScrollToPosition(Point(301, 203));
    // The page point in the middle of the client is read before and after the zoom. Without a
    // given position SetZoom keeps that point in the middle, give or take one unit lost in
    // rounding.
    const Point centre = View().ClientToDoc(Point(client.cx / 2, client.cy / 2));
    View().SetZoom(125); // no snapping at 125
    const Point after = View().ClientToDoc(Point(client.cx / 2, client.cy / 2));
    EXPECT_NEAR(after.x, centre.x, 1);
    EXPECT_NEAR(after.y, centre.y, 1);
    // The page is 320 by 240, and 125 percent of that is 400 by 300.
    EXPECT_EQ(View().GetTotalSize(), Size(400, 300));

    // At a multiple of 50 the position snaps to the zoomed grid step (8 x 2).
    View().SetZoom(200, Point(37, 37));
    EXPECT_EQ(View().GetScrollPosition(), Point(32, 32));
    View().SetZoom(125, Point(37, 37));
    EXPECT_EQ(View().GetScrollPosition(), Point(37, 37));
    // Past the end: the last position.
    View().SetZoom(125, Point(5000, 5000));
    // The last position is the zoomed page size less the client size, so no empty area comes into
    // view beyond the page.
    EXPECT_EQ(View().GetScrollPosition(), Point(400 - client.cx, 300 - client.cy));
}

TEST_F(LumenViewTest, ZoomToRectFillsTheClientAndIgnoresAnEmptyRectangle) {
    f.env.options.PageSizeX = 1000;
    f.env.options.PageSizeY = 1000;
    View().SetZoom(100);                   // the larger page keeps both scroll bars
    for (int pass = 0; pass < 2; ++pass) { // the second with the bars the first one showed
        // The view is made larger than 400 by whatever its borders and scroll bars take up, so
        // that the viewport itself measures 400 by 400. Its size has to be exact for the zoom
        // expected below.
        f.view->resize(400 + (f.view->width() - f.view->viewport()->width()),
                       400 + (f.view->height() - f.view->viewport()->height()));
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_EQ(f.view->viewport()->size(), QSize(400, 400));
    // A rectangle without width has no zoom that would make it fill the window, so the request is
    // dropped.
    View().ZoomToRect(Rect(20, 30, 20, 80));
    View().ZoomToRect(Rect());
    EXPECT_EQ(View().GetZoom(), 100);
    // Put in order, the rectangle runs from (20, 30) to (120, 80). Its width would allow 400 / 100
    // = 4 times and its height 400 / 50 = 8 times, and the smaller factor is taken so that all of
    // it fits.
    View().ZoomToRect(Rect(120, 80, 20, 30)); // 100 by 50, given the wrong way round
    EXPECT_EQ(View().GetZoom(), 400);
    // The corner (80, 120) at 400, snapped to the zoomed grid step of 32.
    EXPECT_EQ(View().GetScrollPosition(), Point(96, 128));
}

TEST_F(LumenViewTest, PageAndClientCoordinatesFollowZoomAndScroll) {
    View().SetZoom(200, Point(30, 40));
    // With a zoomed step of 16 the asked position (30, 40) becomes (32, 48). A page point is
    // doubled and the scroll position taken off, so (10, 10) gives 20 - 32 = -12 and 20 - 48 =
    // -28.
    ASSERT_EQ(View().GetScrollPosition(), Point(32, 48));
    EXPECT_EQ(View().DocToClient(Point(10, 10)), Point(-12, -28));
    EXPECT_EQ(View().ClientToDoc(Point(-12, -28)), Point(10, 10));
    EXPECT_EQ(View().DocToClientRect(Rect(10, 10, 20, 30), true), Rect(-12, -28, 8, 12));
    EXPECT_EQ(View().ClientToDocRect(Rect(-12, -28, 8, 12)), Rect(10, 10, 20, 30));
}

TEST_F(LumenViewTest, CanvasOriginOfTheActiveFrameViewMovesThePage) {
    f.view->canvasOrigin = Point(10, 20);
    EXPECT_EQ(View().DocToClient(Point(1, 2)), Point(11, 22));
    EXPECT_EQ(View().ClientToDoc(Point(11, 22)), Point(1, 2));
    // Passing false leaves the canvas origin out, and by default it is added.
    EXPECT_EQ(View().DocToClientRect(Rect(0, 0, 5, 5), false), Rect(0, 0, 5, 5));
    EXPECT_EQ(View().DocToClientRect(Rect(0, 0, 5, 5)), Rect(10, 20, 15, 25));

    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    f.animation.frame.GetRootObject()->m_fillColor = kBlue;
    View().FillFrameBackground(painter, &f.animation.frame);
    EXPECT_EQ(image.pixel(5, 5), 0xFF000000);
    EXPECT_EQ(image.pixel(10, 20), kBlueRgb);
    // The 320 by 240 page starts at (10, 20), so this is its last pixel. The right and bottom
    // edges, 330 and 260, lie outside.
    EXPECT_EQ(image.pixel(329, 259), kBlueRgb);
    // A captured frame starts at the origin.
    f.env.rendering = true;
    f.animation.frame.GetRootObject()->m_fillColor = kRed;
    View().FillFrameBackground(painter, &f.animation.frame);
    EXPECT_EQ(image.pixel(5, 5), kRedRgb);
}

TEST_F(LumenViewTest, PageObjectsAndHandlesArePaintedWhereDocToClientPutsThem) {
    f.view->resize(400, 300);
    f.animation.frame.showBackground = true;
    f.animation.frame.GetRootObject()->m_fillColor = kGreen;
    auto made = std::make_unique<clsRectObj>();
    const Rect box(40, 30, 80, 60);
    made->InitNew(f.view.get(), &box, false);
    made->m_fillColor = kRed;
    // Without an outline the fill reaches the box's edges, so the colour can be checked to the
    // pixel.
    made->m_lineColor = platform::kColorNone;
    clsRectObj* rect = made.get();
    f.Objects().Add(std::move(made));
    // The object needs both its selected state and the focus for its handles to be drawn.
    rect->Select(true);
    View().SetFocusIndex(0);
    f.view->canvasOrigin = Point(11, 5);
    for (int zoom : {50, 300}) {
        SCOPED_TRACE(zoom);
        View().SetZoom(zoom);
        View().ScrollToPosition(Point());
        const QImage image = Grab();
        const auto shown = [&](Point client) { return image.pixel(client.ToQPoint()); };
        // The page's top-left corner, and the pixel before it.
        const Point page = View().DocToClient(Point(0, 0));
        EXPECT_EQ(shown(page), kGreenRgb);
        // One pixel up and to the left has to lie outside the page, so a page painted even one
        // pixel too early is noticed.
        EXPECT_NE(shown(page - Point(1, 1)), kGreenRgb);
        // The box's fill starts exactly at its top-left corner and ends at its right edge.
        const Point corner = View().DocToClient(box.TopLeft());
        EXPECT_EQ(shown(corner), kRedRgb);
        EXPECT_EQ(shown(corner - Point(1, 0)), kGreenRgb);
        EXPECT_EQ(shown(corner - Point(0, 1)), kGreenRgb);
        const Point topRight = View().DocToClient(Point(box.right, box.top));
        // The right edge is not part of the box, so its last red pixel lies one to the left of it.
        EXPECT_EQ(shown(topRight - Point(1, 0)), kRedRgb);
        // The top-right handle, drawn and hit where the tracker puts it, touches that
        // corner of the painted box.
        const Rect handle = rect->GetTracker()->GetHandleRect(1, true);
        EXPECT_EQ(shown(handle.CenterPoint()), kBlueRgb); // the handle fill
        // Hit testing takes page coordinates, so the handle's centre is converted back first. This
        // ties the place where the handle is drawn to the place where it reacts to the mouse.
        EXPECT_EQ(rect->GetTracker()->HitTest(View().ClientToDoc(handle.CenterPoint())), 1);
        // One pixel of difference is accepted, because the position is rounded when the zoom is
        // applied.
        EXPECT_LE(std::abs(handle.left - topRight.x), 1);
        EXPECT_LE(std::abs(handle.bottom - topRight.y), 1);
    }
}

TEST_F(LumenViewTest, SelectionMarksOnlyInTheActiveEditableScreenView) {
    TestBox* a = f.AddBox(Rect(10, 10, 50, 50), kRed);
    f.AddBox(Rect(60, 60, 90, 90), kBlue);
    Grab();
    ASSERT_EQ(f.view->marked.size(), 2u);
    // Marks are made in painting order, so the object at index 1, which lies behind, comes first.
    EXPECT_EQ(f.view->marked[0], f.Objects()[1]); // back to front
    EXPECT_EQ(f.view->marked[1], a);

    // Clears the record, applies one change, paints and takes the change back, so each case
    // differs from the normal view in a single respect. Grab paints at once, so the marks are
    // complete when they are counted.
    const auto marksWhen = [&](const std::function<void()>& change,
                               const std::function<void()>& undo) {
        f.view->marked.clear();
        change();
        Grab();
        undo();
        return f.view->marked.size();
    };
    EXPECT_EQ(
        marksWhen([&] { View().OnActivateView(false); }, [&] { View().OnActivateView(true); }), 0u);
    EXPECT_EQ(marksWhen([&] { f.animation.playState = AnimationDocument::kPlaying; },
                        [&] { f.animation.playState = 0; }),
              0u);
    EXPECT_EQ(marksWhen([&] { f.env.rendering = true; }, [&] { f.env.rendering = false; }), 0u);

    f.view->marked.clear();
    QImage picture(40, 40, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture's pixels are read.
        QPainter painter(&picture);
        clsObjArray both;
        both.Add(f.Objects()[0]);
        both.Add(f.Objects()[1]);
        View().RenderObjectsScaled(painter, both, Size(40, 40), Rect(0, 0, 100, 100));
    }
    EXPECT_TRUE(f.view->marked.empty());
    EXPECT_EQ(picture.pixel(12, 12), kRedRgb); // (30, 30) scaled by 0.4
    EXPECT_EQ(picture.pixel(30, 30), kBlueRgb);
    // The picture was not filled beforehand, so white at (2, 2), which is (5, 5) on the page, has
    // to come from the rendering itself.
    EXPECT_EQ(picture.pixel(2, 2), kWhiteRgb);
    // Scaled rendering must not leave its own scale behind in the view.
    EXPECT_EQ(View().GetZoom(), 100);
}

TEST_F(LumenViewTest, ScaledRenderingOfAFlatRectanglePaintsNothing) {
    f.AddBox(Rect(10, 10, 50, 50), kRed);
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        clsObjArray one;
        one.Add(f.Objects()[0]);
        // The source rectangle has no height, so no scale can be worked out from it. The picture
        // has to stay black, although the box crosses that line.
        View().RenderObjectsScaled(painter, one, Size(10, 10), Rect(0, 20, 100, 20));
    }
    EXPECT_EQ(picture.pixel(5, 5), 0xFF000000);
}

TEST_F(LumenViewTest, BackgroundPageIsPaintedBeneathAPageThatShowsIt) {
    f.animation.frame.showBackground = true;
    f.animation.background.GetRootObject()->m_fillColor = RGB(0, 255, 0);
    // The page's own frame has no colour here, because a filled one would cover everything painted
    // from the background page.
    f.animation.frame.GetRootObject()->m_fillColor = platform::kColorNone;
    auto underneath = std::make_unique<TestBox>();
    const Rect r(100, 100, 120, 120);
    underneath->InitNew(f.view.get(), &r, false);
    underneath->m_fillColor = kBlue;
    f.animation.background.GetObjects().Add(std::move(underneath));
    f.AddBox(Rect(110, 110, 130, 130), kRed);

    const QImage image = PaintPageImage();
    EXPECT_EQ(image.pixel(5, 5), 0xFF00FF00);   // background frame colour
    EXPECT_EQ(image.pixel(105, 105), kBlueRgb); // background object
    // The two boxes overlap between 110 and 120, and the page's own box has to win there.
    EXPECT_EQ(image.pixel(115, 115), kRedRgb);  // page object above it
    f.animation.background.GetObjects().DeleteAll();
}

TEST_F(LumenViewTest, TransparentFrameShowsTheCheckerboardDuringThePreview) {
    f.animation.frame.showBackground = true;
    // The page's frame has the transparent colour and the background has none, so nothing solid
    // lies beneath and the pattern can show through. The two sample points are 8 pixels apart and
    // fall on fields of different colour.
    f.env.options.TransColor = RGB(0, 255, 0);
    f.animation.background.GetRootObject()->m_fillColor = platform::kColorNone;
    f.animation.frame.GetRootObject()->m_fillColor = RGB(0, 255, 0);
    f.animation.playState = AnimationDocument::kPlaying;
    QImage image = PaintPageImage();
    EXPECT_EQ(image.pixel(1, 1), kGreyRgb);
    EXPECT_EQ(image.pixel(9, 1), kWhiteRgb);

    // Written as a GIF: the transparent colour, no checkerboard.
    f.env.writingGif = true;
    image = PaintPageImage();
    EXPECT_EQ(image.pixel(1, 1), 0xFF00FF00);
    EXPECT_EQ(image.pixel(9, 1), 0xFF00FF00);
}

TEST_F(LumenViewTest, GridMarksFollowTheGridAndGifCapturesFillWhiteWithoutTransparency) {
    const auto gridImage = [&] {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        View().DrawGridMarks(painter, nullptr);
        return image;
    };
    ASSERT_TRUE(View().IsGridOn());
    // A mark is more than one pixel wide: (7, 8) is coloured as well as the grid point itself.
    EXPECT_EQ(gridImage().pixel(8, 8), kRedRgb);
    EXPECT_EQ(gridImage().pixel(7, 8), kRedRgb);
    // The same point carries no mark at a grid of 4, so the image stays black there. The size is
    // put back to 8 for the checks that follow.
    f.env.options.GridWidth = f.env.options.GridHeight = 4;
    EXPECT_EQ(gridImage().pixel(8, 8), 0xFF000000);
    f.env.options.GridWidth = f.env.options.GridHeight = 8;
    f.env.options.SnapToGrid = false;
    // A new view is created because the snap option is taken up when a view is made. The fixture's
    // view keeps its grid and goes on drawing marks further down. With the grid off the step is 1,
    // so coordinates pass through unchanged.
    TestPageView gridOff;
    EXPECT_FALSE(gridOff.IsGridOn());
    EXPECT_EQ(gridOff.GetGridX(), 1);

    // While a GIF is written the screen goes on showing the page with its marks; only the
    // frames captured for the file start from the transparent colour.
    f.env.writingGif = true;
    EXPECT_EQ(gridImage().pixel(8, 8), kRedRgb);
    EXPECT_EQ(gridImage().pixel(12, 12), 0xFF000000);
    // Writing a GIF alone changes nothing on the screen. Only together with this flag is the image
    // filled, with white when no transparent colour is set and otherwise with that colour, which
    // also replaces the mark at (8, 8).
    f.env.rendering = true;
    EXPECT_EQ(gridImage().pixel(8, 8), kWhiteRgb);
    f.env.options.TransColor = RGB(1, 2, 3);
    EXPECT_EQ(gridImage().pixel(8, 8), 0xFF010203);
}

TEST_F(LumenViewTest, FrameColourEqualToTheTransparentColourIsNotFilled) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    f.env.options.TransColor = kRed;
    f.animation.frame.GetRootObject()->m_fillColor = kRed;
    View().FillFrameBackground(painter, &f.animation.frame);
    // A frame in the transparent colour is left unpainted, so what was there before remains. Any
    // other colour is filled as usual, as the blue below shows.
    EXPECT_EQ(image.pixel(3, 3), 0xFF000000);
    f.animation.frame.GetRootObject()->m_fillColor = kBlue;
    View().FillFrameBackground(painter, &f.animation.frame);
    EXPECT_EQ(image.pixel(3, 3), kBlueRgb);
    // With no transparent colour chosen, the transparent background is filled with white.
    f.env.options.TransColor = platform::kColorNone;
    View().FillTransparentBackground(painter, &f.animation.frame);
    EXPECT_EQ(image.pixel(3, 3), kWhiteRgb);
}

// --- selection state ---

class SelectionTest : public LumenViewTest {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            // The boxes cover 0 to 8, 10 to 18 and 20 to 28 across, with gaps of two between them,
            // so a rectangle or a group frame can be checked against exact edges.
            boxes.push_back(f.AddBox(Rect(10 * i, 0, 10 * i + 8, 8), kRed));
        }
    }
    void SelectAll() {
        View().SetFocusIndex(0);
        for (TestBox* box : boxes) {
            // Only the first box is selected as the focused one, matching the focus index set
            // above, but all three go into the list.
            box->Select(box == boxes[0]);
            View().GetSelectionList().Add(box);
        }
    }
    std::vector<TestBox*> boxes;
};

TEST_F(SelectionTest, DeselectAllKeepingFocusLeavesTheFocusedObjectAloneAndTellsNobody) {
    SelectAll();
    f.view->refills = 0;
    // The list is emptied completely, even of the focused object, while that object keeps its flag
    // and the index stays. The property sheet is not refilled until the focus goes too.
    View().DeselectAll(true);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_TRUE(boxes[0]->IsSelected());
    EXPECT_FALSE(boxes[1]->IsSelected());
    EXPECT_EQ(f.view->refills, 0);

    View().DeselectAll(false);
    EXPECT_EQ(View().GetFocusIndex(), -1);
    EXPECT_FALSE(boxes[0]->IsSelected());
    EXPECT_EQ(f.view->refills, 1);
}

TEST_F(SelectionTest, TransactionRefillsThePropertySheetAtMostOnce) {
    f.view->refills = 0;
    View().EndSelectionChange(false); // outside a transaction: at once
    EXPECT_EQ(f.view->refills, 1);

    // Two changes that end with the same focused object, no Property Sheet bar.
    View().BeginSelectionChange(false);
    View().EndSelectionChange(false);
    View().EndSelectionChange(false);
    EXPECT_FALSE(View().CommitSelectionChange());
    EXPECT_EQ(f.view->refills, 1);

    View().BeginSelectionChange(false);
    View().EndSelectionChange(false);
    // One call with true among several is enough to ask for a refill, and the commit still makes
    // only one.
    View().EndSelectionChange(true);
    EXPECT_TRUE(View().CommitSelectionChange());
    EXPECT_EQ(f.view->refills, 2);

    // A changed focus is refilled once.
    View().BeginSelectionChange(false);
    View().OnSelectFromPropertySheet(2);
    EXPECT_EQ(View().GetFocusIndex(), 2);
    EXPECT_TRUE(boxes[2]->IsSelected());
    // Either the commit does the refill or the pick has already done it. In both cases the total
    // must be exactly three.
    EXPECT_TRUE(View().CommitSelectionChange() || f.view->refills == 3);
    EXPECT_EQ(f.view->refills, 3);
}

TEST_F(SelectionTest, PickingBeyondThePageSelectsNothing) {
    SelectAll();
    // The page has three objects, so 7 names none of them. Such an index clears the focus just as
    // -1 does, and does not leave the old one in place.
    View().OnSelectFromPropertySheet(7);
    EXPECT_EQ(View().GetFocusIndex(), -1);
    View().OnSelectFromPropertySheet(-1);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    for (TestBox* box : boxes) {
        EXPECT_FALSE(box->IsSelected());
    }
}

TEST_F(SelectionTest, RefreshAndClearAndInvalidateGroups) {
    SelectAll();
    // The box loses its flag but stays in the selection list. Refreshing goes by the list, so the
    // flag comes back.
    boxes[1]->Deselect(false);
    View().RefreshAllObjects();
    EXPECT_TRUE(boxes[1]->IsSelected());

    boxes[0]->m_groupId = boxes[1]->m_groupId = 4;
    boxes[0]->SetGroupInfo(boxes[0]->NewGroupInfo());
    EXPECT_EQ(View().InvalidateGroups(), 1);
    // The frame was not set by hand. InvalidateGroups works it out from the members, 0 to 8 and 10
    // to 18, which together span 0 to 18.
    EXPECT_EQ(boxes[0]->GetOwnGroupInfo()->m_groupFrame, Rect(0, 0, 18, 8));

    View().ClearSelection();
    EXPECT_EQ(View().GetFocusIndex(), -1);
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_FALSE(boxes[0]->IsSelected());
}

TEST_F(SelectionTest, ObjectsByNameRectangleAndTool) {
    boxes[1]->m_name = "Box";
    f.animation.frame.GetRootObject()->m_name = "Frame 1";
    EXPECT_EQ(View().FindObjectByName("Box", nullptr), boxes[1]);
    // Names are compared with their case, and the class given as a filter has to match as well.
    // The frame's root is the exception: it is found by its name even when the filter asks for
    // another class.
    EXPECT_EQ(View().FindObjectByName("box", nullptr), nullptr);
    EXPECT_EQ(View().FindObjectByName("Box", &clsLumenViewObj::classInfo), nullptr);
    EXPECT_EQ(View().FindObjectByName("Frame 1", &TestBox::classInfo),
              f.animation.frame.GetRootObject());

    clsObjArray found;
    // Touching the rectangle is enough. It runs from 9 to 21, so it contains the second box and
    // cuts into the third, while the first already ends at 8.
    EXPECT_EQ(View().GetObjectsInRect(found, Rect(9, 0, 21, 4), false), 2);
    EXPECT_EQ(found[0], boxes[1]);

    View().RegisterTool(cmd::kToolRectangle, &TestBox::classInfo);
    View().RegisterTool(60500, &TestBox::classInfo);
    EXPECT_NE(dynamic_cast<TestBox*>(View().CreateObjectForTool(cmd::kToolRectangle).get()),
              nullptr);
    // Registering a class is not enough for 60500, which still creates nothing, and a drawing tool
    // without a registered class gives null as well.
    EXPECT_EQ(View().CreateObjectForTool(60500), nullptr);
    EXPECT_EQ(View().CreateObjectForTool(cmd::kToolEllipse), nullptr);

    f.Objects().DeleteAll();
    // A page without objects gives -1, which callers have to tell apart from a count.
    EXPECT_EQ(View().GetObjectsInRect(found, Rect(0, 0, 100, 100), false), -1);
}

// --- groups ---

TEST_F(SelectionTest, MakeGroupGivesTheLeaderTheRecordAndFreshIds) {
    clsObjArray two;
    two.Add(boxes[0]);
    two.Add(boxes[1]);
    // The first object in the array becomes the leader and is the only one to get a record.
    // Members are recognised by the shared id alone.
    View().MakeGroup(two, false);
    EXPECT_EQ(boxes[0]->m_groupId, 1);
    EXPECT_EQ(boxes[1]->m_groupId, 1);
    ASSERT_NE(boxes[0]->GetOwnGroupInfo(), nullptr);
    EXPECT_EQ(boxes[1]->GetOwnGroupInfo(), nullptr);
    const clsGroupInfo& record = *boxes[0]->GetOwnGroupInfo();
    EXPECT_EQ(record.m_groupId, 1);
    EXPECT_EQ(record.m_groupFrame, Rect(0, 0, 18, 8));
    EXPECT_EQ(record.m_view, &View());
    EXPECT_EQ(clsLumenView::GetSelectionGroup(two), 1);

    // A page loaded with ids the counter has not reached: the next group passes over them.
    boxes[2]->m_groupId = View().GetGroupCounter() + 1;
    clsObjArray one;
    one.Add(boxes[0]);
    View().MakeGroup(one, false);
    EXPECT_EQ(boxes[0]->m_groupId, boxes[2]->m_groupId + 1);

    // Ids stay within the 16 bits the page stores: past the largest the count starts
    // again at 0, passing over the ids in use.
    while (View().GetGroupCounter() < clsLumenView::kMaxGroupId) {
        View().MakeGroup(one, false);
    }
    EXPECT_EQ(boxes[0]->m_groupId, clsLumenView::kMaxGroupId);
    // The second box takes id 0 and so gives up 1. After the largest id the count finds 0 in use
    // and settles on 1.
    boxes[1]->m_groupId = 0;
    View().MakeGroup(one, false);
    EXPECT_EQ(boxes[0]->m_groupId, 1);
}

TEST(GroupIds, SelectionGroupIsTheCommonId) {
    TestBox a, b, c;
    const struct {
        std::vector<int> ids;
        // An id of -1 means ungrouped. An empty array, one ungrouped member or two different ids
        // all give -1, so a result of 0 or more means that the whole selection shares one group.
        int group;
    } cases[] = {{{3, 3, -1}, -1}, {{3, 3}, 3}, {{}, -1}, {{-1, -1}, -1}, {{2, 3}, -1}};
    TestBox* boxes[] = {&a, &b, &c};
    // From here on c is the test case and hides the box of the same name, which is still reached
    // through the array.
    for (const auto& c : cases) {
        clsObjArray array;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            boxes[i]->m_groupId = c.ids[i];
            array.Add(boxes[i]);
        }
        EXPECT_EQ(clsLumenView::GetSelectionGroup(array), c.group);
    }
}

TEST_F(SelectionTest, MakeGroupDropsAnchorsUntilALinkedOne) {
    for (TestBox* box : boxes) {
        box->m_anchors.SetDefaultAnchors(0x3);
    }
    clsObjArray all;
    for (TestBox* box : boxes) {
        all.Add(box);
    }
    // Marks one anchor of the second box as having a line on it. The pass goes through the members
    // in order and stops there, so the first box has already lost its anchors while the second and
    // third keep both of theirs.
    boxes[1]->m_anchors.GetAnchorFmt().GetAnchor(0).m_snappedIn = 1;
    View().MakeGroup(all, true);
    EXPECT_EQ(boxes[0]->m_anchors.GetAnchorCount(), 0);
    EXPECT_EQ(boxes[1]->m_anchors.GetAnchorCount(), 2);
    EXPECT_EQ(boxes[2]->m_anchors.GetAnchorCount(), 2);
    EXPECT_FALSE(boxes[0]->GetOwnGroupInfo()->m_hasAnchors);

    boxes[1]->m_anchors.GetAnchorFmt().GetAnchor(0).m_snappedIn = 0;
    View().MakeGroup(all, true);
    EXPECT_EQ(boxes[2]->m_anchors.GetAnchorCount(), 0);
    // The record's flag is set only when the pass was asked for and got through all members. It
    // was false when a linked anchor stopped the pass, and it is false again below, where no
    // anchors are to be dropped.
    EXPECT_TRUE(boxes[0]->GetOwnGroupInfo()->m_hasAnchors);

    boxes[0]->m_anchors.SetDefaultAnchors(0x1);
    View().MakeGroup(all, false);
    EXPECT_EQ(boxes[0]->m_anchors.GetAnchorCount(), 1);
    EXPECT_FALSE(boxes[0]->GetOwnGroupInfo()->m_hasAnchors);
}

TEST_F(SelectionTest, RegroupSelectsTheWholeGroupWithTheLeaderFocused) {
    clsObjArray group;
    group.Add(boxes[1]);
    group.Add(boxes[2]);
    View().MakeGroup(group, false); // boxes[1] leads
    for (TestBox* box : boxes) {
        box->m_changed = false;
    }
    // The mouse picks the member that does not lead.
    View().SetFocusIndex(2);
    boxes[2]->Select(true);
    // Picking any member selects the whole group. The leader goes to the head of the list and
    // takes the focus, so the index changes from 2 to 1.
    EXPECT_EQ(View().RegroupSelection(), 0);
    ASSERT_EQ(View().GetSelectionList().GetSize(), 2);
    EXPECT_EQ(View().GetSelectionList()[0], boxes[1]);
    EXPECT_EQ(View().GetSelectionList()[1], boxes[2]);
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_TRUE(boxes[1]->IsSelected());
    EXPECT_TRUE(View().SelectionHasGroupedObject());

    // Ctrl+click takes the leader out and adds an ungrouped object: the rest of the group
    // follows the leader out, and the one object left stands alone as the focus.
    clsObjArray& selection = View().GetSelectionList();
    selection.RemoveAll();
    selection.Add(boxes[2]);
    selection.Add(boxes[0]);
    View().SetFocusIndex(2);
    boxes[0]->Select(false);
    boxes[0]->m_changed = false;
    boxes[1]->Deselect(true);
    View().RegroupSelection();
    EXPECT_FALSE(boxes[2]->IsSelected());
    // A single selected object is represented by the focus alone, and the list holds nothing, not
    // even that object.
    EXPECT_TRUE(View().GetSelectionList().IsEmpty());
    EXPECT_EQ(View().GetFocusIndex(), 0);
    EXPECT_TRUE(boxes[0]->IsSelected());
}

TEST_F(SelectionTest, LockedGroupDisablesTheCommand) {
    SelectAll();
    platform::CommandUpdate update;
    update.id = 60528;
    // Ungrouped objects lock nothing, so the call returns false. One selected member whose group
    // record is marked with m_symbol is enough to turn the command off.
    EXPECT_FALSE(View().DisableIfGroupLocked(update));
    boxes[1]->m_groupId = 2;
    boxes[1]->SetGroupInfo(boxes[1]->NewGroupInfo());
    boxes[1]->GetOwnGroupInfo()->m_symbol = true;
    EXPECT_TRUE(View().DisableIfGroupLocked(update));
    EXPECT_FALSE(update.enabled);
}

TEST_F(SelectionTest, DuplicatedGroupsTakeNewIds) {
    SelectAll();
    boxes[0]->m_groupId = boxes[1]->m_groupId = 5;
    boxes[0]->SetGroupInfo(boxes[0]->NewGroupInfo());
    boxes[0]->GetOwnGroupInfo()->m_groupId = 5;
    boxes[2]->m_groupId = 9;
    // Objects that shared an old id share the new one too, so 5 becomes 1 for both boxes, and the
    // leader's record is changed along with them. The third box gets 2 although it has no record
    // and no partner.
    View().AssignNewGroupIds();
    // The view's counter hands them out, whatever ids the copies came with.
    EXPECT_EQ(boxes[0]->m_groupId, 1);
    EXPECT_EQ(boxes[1]->m_groupId, 1);
    EXPECT_EQ(boxes[0]->GetOwnGroupInfo()->m_groupId, 1);
    EXPECT_EQ(boxes[2]->m_groupId, 2);
    EXPECT_EQ(View().GetGroupCounter(), 2);
}

// --- view settings archive ---

TEST_F(LumenViewTest, ViewSettingsArchiveAndGridFlagsOne) {
    using testsupport::Bytes;
    View().GetCustomColors()[3] = RGB(1, 2, 3);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        platform::Archive ar(&buffer, platform::Archive::Mode::Store);
        View().SerializeSettings(ar);
    }
    Bytes expected;
    // The order is one byte, the grid flags, a further 32-bit value, sixteen custom colours and
    // the group counter. That makes 1 + 4 + 4 + 64 + 4 = 77 bytes, and existing documents depend
    // on this layout.
    expected.u8(0).i32(6).u32(0x000A000A);
    for (int i = 0; i < 16; ++i) {
        expected.u32(i == 3 ? RGB(1, 2, 3) : 0);
    }
    expected.i32(0);
    EXPECT_TRUE(testsupport::SameBytes(expected, bytes));

    f.AddBox(Rect(0, 0, 5, 5), kRed);
    QByteArray flagsOne = bytes;
    // Byte 0 stands alone, so byte 1 is the lowest byte of the grid flags, which now read 1. The
    // last four bytes are the group counter.
    flagsOne[1] = 1;
    flagsOne.replace(flagsOne.size() - 4, 4, Bytes().i32(77).data());
    const auto load = [&](const QByteArray& in) {
        QByteArray copy = in;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        platform::Archive ar(&buffer, platform::Archive::Mode::Load);
        View().SerializeSettings(ar);
    };
    // Thirty bytes end in the middle of the custom colours. The load has to fail before it touches
    // the page, so the box is still there afterwards.
    EXPECT_THROW(load(flagsOne.left(30)), platform::ArchiveError);
    EXPECT_EQ(f.Objects().GetSize(), 1);
    load(flagsOne);
    // Stored flags of 1 are not taken over but come out as 6. The same load empties the page,
    // while the group counter is read as stored.
    EXPECT_EQ(View().GetGridFlags(), 6);
    EXPECT_EQ(View().GetGroupCounter(), 77);
    EXPECT_TRUE(f.Objects().IsEmpty());
}

} // namespace
