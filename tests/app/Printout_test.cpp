// Where File > Print puts the current frame on the paper and how large, for small, wide,
// tall and larger-than-the-paper frames on several papers, orientations and resolutions;
// and that File > Print Preview shows the same page.

#include "AppCommandsFixture.h"
#include "ColourBox.h"

#include "app/Page.h"
#include "app/PageView.h"
#include "objects/LumenViewObj.h"
#include "objects/RectObj.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <cmath>
#include <memory>
#include <utility>

namespace {

constexpr QRgb kFrameColour = 0xFF00C800;
constexpr QRgb kPaperWhite = 0xFFFFFFFF;
constexpr QRgb kLineBlack = 0xFF000000;
constexpr QRgb kBoxRed = 0xFFE00000;
constexpr QRgb kGridRed = 0xFFFF0000;
// A filled rectangle without a line on the frame, inside the smallest frame of the table.
const QRect kBox(QPoint(10, 8), QPoint(29, 23));

struct PrintCase {
    const char* what;
    QSize frame;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    int dpi;
    double marginMm;
};

void ExpectNear(const QRect& got, const QRect& expected) {
    EXPECT_NEAR(got.left(), expected.left(), 1);
    EXPECT_NEAR(got.top(), expected.top(), 1);
    EXPECT_NEAR(got.right(), expected.right(), 1);
    EXPECT_NEAR(got.bottom(), expected.bottom(), 1);
}

// Paper pixels of the printable area at the printer's resolution.
QImage PrintableArea(const QRect& printable, int dpi) {
    QImage image(printable.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(kPaperWhite);
    return image;
}

class PrintoutTest : public AppCommandsTest {
protected:
    // A new animation whose current frame is filled with one colour and holds the red box.
    void StartWithColouredFrame() {
        Start();
        ASSERT_TRUE(Route(cmd::kFileNew));
        ASSERT_NE(Document(), nullptr);
        ASSERT_NE(Main()->ActivePageView(), nullptr);
        clsPage* frame = Document()->GetCurrentPage();
        frame->GetRootObject()->SetFillColor(
            platform::RGB(qRed(kFrameColour), qGreen(kFrameColour), qBlue(kFrameColour)));
        auto box = std::make_unique<clsRectObj>();
        const platform::Rect rect(kBox.left(), kBox.top(), kBox.right() + 1, kBox.bottom() + 1);
        box->InitNew(Main()->ActivePageView(), &rect, false);
        box->SetFillColor(platform::RGB(qRed(kBoxRed), qGreen(kBoxRed), qBlue(kBoxRed)));
        box->SetLineColor(platform::kColorNone);
        frame->GetObjects().Add(std::move(box));
    }
    // The printer set to the resolution and the paper with even margins; the printable
    // area's rectangle and the paper's size in printer pixels.
    std::pair<QRect, QSize> SetPrinter(int dpi, QPageSize::PageSizeId paper,
                                       QPageLayout::Orientation orientation, double marginMm) {
        QPrinter& printer = app->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dpi);
        printer.setPageLayout(QPageLayout(QPageSize(paper), orientation,
                                          QMarginsF(marginMm, marginMm, marginMm, marginMm),
                                          QPageLayout::Millimeter));
        return {printer.pageLayout().paintRectPixels(dpi),
                printer.pageLayout().fullRectPixels(dpi).size()};
    }
    // What File > Print puts in the printable area, and the paper File > Print Preview
    // shows.
    std::pair<QImage, QImage> PrintAndPreview(const QRect& printable, int dpi, const QSize& paper) {
        QImage printout = PrintableArea(printable, dpi);
        {
            QPainter painter(&printout);
            Main()->ActivePageView()->PaintPrintout(painter, printout.rect());
        }
        QImage previewed;
        AnswerDialog<QPrintPreviewDialog>([&previewed, paper](QPrintPreviewDialog& dialog) {
            previewed = PreviewedPaper(dialog, paper);
            dialog.reject();
        });
        EXPECT_TRUE(Route(cmd::kFilePrintPreview));
        return {printout, previewed};
    }
    // The page the preview shows, one image pixel a printer pixel.
    static QImage PreviewedPaper(QDialog& dialog, const QSize& paper) {
        auto* preview = dialog.findChild<QPrintPreviewWidget*>();
        auto* view = preview ? preview->findChild<QGraphicsView*>() : nullptr;
        if (!view || !view->scene()) {
            ADD_FAILURE() << "the preview shows no page";
            return {};
        }
        preview->updatePreview();
        EXPECT_EQ(preview->pageCount(), 1);
        QImage image(paper, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        view->scene()->render(&painter, QRectF(QPointF(), paper), QRectF(QPointF(), paper));
        return image;
    }
};

TEST_F(PrintoutTest, TheFrameLandsAtItsScreenSizeFromThePrintableCornerAndPreviewShowsTheSame) {
    const PrintCase cases[] = {
        {"small", {40, 30}, QPageSize::A4, QPageLayout::Portrait, 192, 10},
        {"ordinary", {320, 240}, QPageSize::Letter, QPageLayout::Landscape, 288, 12.7},
        {"ordinary, uneven scale", {320, 240}, QPageSize::Letter, QPageLayout::Portrait, 300, 5},
        {"wide", {1600, 100}, QPageSize::A4, QPageLayout::Portrait, 96, 15},
        {"wide, landscape", {1600, 100}, QPageSize::A4, QPageLayout::Landscape, 96, 0},
        {"tall", {100, 1600}, QPageSize::A5, QPageLayout::Portrait, 144, 8},
        {"larger than the paper", {1600, 1600}, QPageSize::A5, QPageLayout::Landscape, 192, 10},
    };
    StartWithColouredFrame();
    // One frame pixel covers the printer's pixels per inch over the screen's.
    const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        app->Options().PageSizeX = c.frame.width();
        app->Options().PageSizeY = c.frame.height();
        const auto [printable, paper] = SetPrinter(c.dpi, c.paper, c.orientation, c.marginMm);

        // The frame starts one frame pixel in (its line lies outside it) and is cut off at
        // the edges of the printable area.
        const double scale = double(c.dpi) / screenDpi;
        const auto onPaper = [scale](const QRect& r) {
            return QRect(QPoint(int(std::lround((1 + r.left()) * scale)),
                                int(std::lround((1 + r.top()) * scale))),
                         QPoint(int(std::lround((2 + r.right()) * scale)) - 1,
                                int(std::lround((2 + r.bottom()) * scale)) - 1));
        };
        const QRect frame = onPaper(QRect(QPoint(), c.frame)) & QRect(QPoint(), printable.size());
        ASSERT_FALSE(frame.isEmpty());

        const auto [printout, previewed] = PrintAndPreview(printable, c.dpi, paper);
        ASSERT_EQ(previewed.size(), paper);

        const struct {
            const char* where;
            const QImage& page;
            QPoint corner;
        } shown[] = {
            {"printout", printout, QPoint()},
            {"preview", previewed, printable.topLeft()},
        };
        for (const auto& s : shown) {
            SCOPED_TRACE(s.where);
            const QRect expected = frame.translated(s.corner);
            // The frame's colour spans the frame (the box inside it takes nothing off its
            // bounds), and the box lies at its own place in the frame, scaled alike.
            ExpectNear(BoxOf(s.page, kFrameColour), expected);
            ExpectNear(BoxOf(s.page, kBoxRed), onPaper(kBox).translated(s.corner));
            // The line, one frame pixel wide, left of and above the frame.
            for (int d = 1; d <= int(scale); ++d) {
                EXPECT_EQ(s.page.pixel(expected.left() - d, expected.center().y()), kLineBlack)
                    << d;
                EXPECT_EQ(s.page.pixel(expected.center().x(), expected.top() - d), kLineBlack) << d;
            }
        }
    }
}

// With the grid shown on the screen, neither the printout nor the preview shows its marks.
TEST_F(PrintoutTest, TheGridIsNotPrinted) {
    StartWithColouredFrame();
    app->Options().GridWidth = app->Options().GridHeight = 8;
    Main()->ActivePageView()->SetGridOn(true);
    const auto [printable, paper] = SetPrinter(96, QPageSize::A5, QPageLayout::Portrait, 10);
    const auto [printout, previewed] = PrintAndPreview(printable, 96, paper);
    ASSERT_EQ(previewed.size(), paper);
    for (const QImage* page : {&printout, &previewed}) {
        EXPECT_FALSE(BoxOf(*page, kFrameColour).isEmpty()) << "the frame is there";
        EXPECT_TRUE(BoxOf(*page, kGridRed).isEmpty());
    }
}

} // namespace
