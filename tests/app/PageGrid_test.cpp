// The grid's marks on the frame view: a small red cross at every point of the grid's steps,
// where the page's zoom puts it on the screen, for several zooms and spacings; none for a
// step below five pixels or with the grid off; and never in what leaves the screen: the
// exported GIF and the Frame List's thumbnails.

#include "AppCommandsFixture.h"
#include "ColourBox.h"

#include "app/BirdsEye.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/OrvexOptions.h"
#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"
#include "support/Bytes.h"
#include "support/Giflib.h"

#include <QScrollBar>

namespace {

constexpr QRgb kMarkRed = qRgb(255, 0, 0);

// Whether the picture shows a pixel of the marks' red.
bool ShowsMarks(const QImage& image) {
    return !BoxOf(image, kMarkRed).isEmpty();
}

class PageGridTest : public AppCommandsTest {
protected:
    // A new animation of 320 by 240 frames, the frame white with a blue box on it, in a
    // window larger than the frame, with the Frame List shown.
    void StartWithBox() {
        Store("PageSizeX", 320);
        Store("PageSizeY", 240);
        Store("ShowBirdsEyeBar", 1);
        Start();
        ASSERT_TRUE(Route(cmd::kFileNew));
        ASSERT_NE(Document(), nullptr);
        Main()->resize(1000, 760);
        View().ClearSelection();
        clsPage* frame = Document()->GetCurrentPage();
        frame->GetRootObject()->SetFillColor(platform::RGB(255, 255, 255));
        auto box = std::make_unique<clsRectObj>();
        const platform::Rect rect(40, 40, 120, 100);
        box->InitNew(&View(), &rect, false);
        box->SetFillColor(platform::RGB(0, 0, 255));
        box->SetLineColor(platform::kColorNone);
        frame->GetObjects().Add(std::move(box));
        QApplication::processEvents();
    }
    clsPageView& View() const { return *Main()->ActivePageView(); }
    // The grid on with the spacing, at the zoom, scrolled to the page's top-left corner.
    void ShowGrid(int width, int height, int zoom) {
        app->Options().GridWidth = width;
        app->Options().GridHeight = height;
        View().SetGridOn(true);
        View().SetZoom(zoom);
        View().horizontalScrollBar()->setValue(0);
        View().verticalScrollBar()->setValue(0);
    }
    QImage Screen() const {
        QApplication::processEvents();
        return View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// At every zoom the page's point (x, y) lies at (x, y) times the zoom from the page's corner
// on the screen; at 100 % the corner centres the page in the view, at other zooms it is the
// view's corner. A cross covers the grid point and one page pixel left of and above it,
// and nothing right of or below it.
TEST_F(PageGridTest, MarksStandAtTheGridsStepsAtEveryZoom) {
    StartWithBox();
    const struct {
        int zoom, width, height;
    } cases[] = {
        {100, 8, 8}, {100, 10, 6}, {200, 10, 6}, {300, 5, 12}, {50, 16, 16}, {125, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.zoom << " % with a grid of " << c.width << " x " << c.height);
        ShowGrid(c.width, c.height, c.zoom);
        const QImage shown = Screen();
        const QSize client = View().viewport()->size();
        const QSize page(320 * c.zoom / 100, 240 * c.zoom / 100);
        QPoint corner;
        if (c.zoom == 100) {
            corner = QPoint(std::max(0, client.width() / 2 - page.width() / 2),
                            std::max(0, client.height() / 2 - page.height() / 2));
        }
        const auto at = [&](int x, int y) {
            return shown.pixel(corner + QPoint(x * c.zoom / 100, y * c.zoom / 100));
        };
        const auto inSight = [&](int x, int y) {
            return corner.x() + (x + c.width) * c.zoom / 100 < client.width() &&
                   corner.y() + (y + c.height) * c.zoom / 100 < client.height();
        };
        int marks = 0;
        for (int y = c.height; y < 240 && inSight(0, y); y += c.height) {
            for (int x = c.width; x < 320 && inSight(x, y); x += c.width) {
                ++marks;
                ASSERT_EQ(at(x, y), kMarkRed) << x << ", " << y;
                // Whole page pixels cover whole screen pixels.
                if (c.zoom % 100 == 0) {
                    EXPECT_EQ(at(x - 1, y), kMarkRed) << x << ", " << y;
                    EXPECT_EQ(at(x, y - 1), kMarkRed) << x << ", " << y;
                    EXPECT_NE(at(x + 1, y), kMarkRed) << x << ", " << y;
                    EXPECT_NE(at(x, y + 1), kMarkRed) << x << ", " << y;
                }
                EXPECT_NE(at(x + c.width / 2, y + c.height / 2), kMarkRed) << x << ", " << y;
            }
        }
        EXPECT_GT(marks, 20);
    }
}

TEST_F(PageGridTest, NoMarksForStepsBelowFivePixelsOrWithTheGridOff) {
    StartWithBox();
    for (const int zoom : {100, 300}) {
        SCOPED_TRACE(zoom);
        ShowGrid(4, 8, zoom);
        EXPECT_FALSE(ShowsMarks(Screen()));
        ShowGrid(8, 8, zoom);
        ASSERT_TRUE(ShowsMarks(Screen()));
        View().SetGridOn(false);
        EXPECT_FALSE(ShowsMarks(Screen()));
    }
}

// The screen shows the marks; the GIF written meanwhile and the Frame List's thumbnails
// show the frame without them.
TEST_F(PageGridTest, TheMarksStayOnTheScreen) {
    StartWithBox();
    ShowGrid(8, 8, 100);
    ASSERT_TRUE(ShowsMarks(Screen()));

    const QString path = folder.filePath(QStringLiteral("grid.gif"));
    ASSERT_TRUE(Document()->SaveAnimationAsGif(path));
    const std::optional<testsupport::GiflibFile> gif =
        testsupport::ReadWithGiflib(testsupport::ReadFile(path));
    ASSERT_TRUE(gif);
    const std::vector<QImage> frames = testsupport::ComposedFrames(*gif);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(frames[0].pixel(52, 52), qRgb(0, 0, 255));
    EXPECT_FALSE(ShowsMarks(frames[0]));

    // The Frame List draws its thumbnails again, shrunk from the frame, which would blend
    // the marks: it shows the same with the grid on as with it off.
    clsBirdsEye* navigator = Main()->GetNavigator();
    ASSERT_NE(navigator, nullptr);
    ASSERT_TRUE(navigator->isVisible());
    const auto frameList = [navigator] {
        navigator->Refresh(true, true);
        QApplication::processEvents();
        return navigator->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage withGrid = frameList();
    ASSERT_FALSE(navigator->Cells().empty());
    const QRect cell = navigator->Cells()[0].ToQRect();
    EXPECT_EQ(withGrid.pixel(cell.topLeft() + QPoint(20, 20)), qRgb(0, 0, 255)) << "the box";
    View().SetGridOn(false);
    EXPECT_EQ(frameList(), withGrid);
    View().SetGridOn(true);
    // And on the screen still.
    EXPECT_TRUE(ShowsMarks(Screen()));
}

} // namespace
