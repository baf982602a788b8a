// Where File > Print puts the current frame on the paper and how large, for small, wide,
// tall and larger-than-the-paper frames on several papers, orientations and resolutions;
// and that File > Print Preview shows the same page.

#include "AppCommandsFixture.h"

#include "app/Page.h"
#include "app/PageView.h"
#include "objects/LumenViewObj.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <cmath>

namespace {

constexpr QRgb kFrameColour = 0xFF00C800;
constexpr QRgb kPaperWhite = 0xFFFFFFFF;
constexpr QRgb kLineBlack = 0xFF000000;

struct PrintCase {
    const char* what;
    QSize frame;
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    int dpi;
    double marginMm;
};

// The box of the pixels of the colour; empty when there are none.
QRect BoxOf(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == colour) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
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
    // A new animation whose current frame is filled with one colour.
    void StartWithColouredFrame() {
        Start();
        ASSERT_TRUE(Route(cmd::kFileNew));
        ASSERT_NE(Document(), nullptr);
        Document()->GetCurrentPage()->GetRootObject()->SetFillColor(
            platform::RGB(qRed(kFrameColour), qGreen(kFrameColour), qBlue(kFrameColour)));
        ASSERT_NE(Main()->ActivePageView(), nullptr);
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
    clsPageView& view = *Main()->ActivePageView();
    // One frame pixel covers the printer's pixels per inch over the screen's.
    const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.what);
        app->Options().PageSizeX = c.frame.width();
        app->Options().PageSizeY = c.frame.height();
        QPrinter& printer = app->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(c.dpi);
        printer.setPageLayout(QPageLayout(QPageSize(c.paper), c.orientation,
                                          QMarginsF(c.marginMm, c.marginMm, c.marginMm, c.marginMm),
                                          QPageLayout::Millimeter));
        const QRect printable = printer.pageLayout().paintRectPixels(c.dpi);
        const QSize paper = printer.pageLayout().fullRectPixels(c.dpi).size();

        // The frame starts one frame pixel in (its line lies outside it) and is cut off at
        // the edges of the printable area.
        const double scale = double(c.dpi) / screenDpi;
        const QRect frame = QRect(QPoint(int(std::lround(scale)), int(std::lround(scale))),
                                  QPoint(int(std::lround((1 + c.frame.width()) * scale)) - 1,
                                         int(std::lround((1 + c.frame.height()) * scale)) - 1)) &
                            QRect(QPoint(), printable.size());
        ASSERT_FALSE(frame.isEmpty());

        QImage printout = PrintableArea(printable, c.dpi);
        {
            QPainter painter(&printout);
            view.PaintPrintout(painter, printout.rect());
        }
        QImage previewed;
        AnswerDialog<QPrintPreviewDialog>([&previewed, paper](QPrintPreviewDialog& dialog) {
            previewed = PreviewedPaper(dialog, paper);
            dialog.reject();
        });
        ASSERT_TRUE(Route(cmd::kFilePrintPreview));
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
            const QRect got = BoxOf(s.page, kFrameColour);
            EXPECT_NEAR(got.left(), expected.left(), 1);
            EXPECT_NEAR(got.top(), expected.top(), 1);
            EXPECT_NEAR(got.right(), expected.right(), 1);
            EXPECT_NEAR(got.bottom(), expected.bottom(), 1);
            // The line, one frame pixel wide, left of and above the frame.
            for (int d = 1; d <= int(scale); ++d) {
                EXPECT_EQ(s.page.pixel(expected.left() - d, expected.center().y()), kLineBlack)
                    << d;
                EXPECT_EQ(s.page.pixel(expected.center().x(), expected.top() - d), kLineBlack) << d;
            }
        }
    }
}

} // namespace
