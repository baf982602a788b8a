// The drawing objects in a frame view: each tool of the registry makes its object, which
// takes the option defaults and paints on the page at 100 and at 200 per cent.

#include "LayoutDoubles.h"

#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjArray.h"
#include "objects/PolyLineObj.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

// Checks the drawing objects by painting the page into an image and reading single pixels back.
// The constructor sets the option colours and widths, Insert and the brush test put objects on the
// page, and Paint renders whatever the page then holds. Options therefore have to be set before an
// object is made, and objects added before Paint is called.
class DrawingInView : public ::testing::Test {
protected:
    DrawingInView() {
        f.RegisterTools();
        OrvexOptions& options = f.env.options;
        // Fill and line colours differ from each other and from the white page, so a probed pixel
        // tells which of them was painted there, if any.
        options.ObjBkgndColor = RGB(255, 0, 0);
        options.ObjFrgndColor = RGB(0, 0, 255);
        options.ObjPenWidth = 3;
        options.ObjBrushWidth = 9;
        options.DefaultObjectFont.lfHeight = -14;
        options.DefaultObjectFont.SetFaceName(QStringLiteral("DejaVu Sans"));
        f.animation.frame.GetRootObject()->m_fillColor = RGB(255, 255, 255);
    }

    // Makes the tool's object as insertion does: defaults, then the rectangle.
    clsLumenObj* Insert(unsigned tool, const Rect& rect) {
        std::unique_ptr<clsLumenObj> object = f.view->CreateObjectForTool(tool);
        if (!object) {
            return nullptr;
        }
        object->InitNew(f.view.get(), &rect, true);
        object->Update(true, 0);
        // Taken before the move, which leaves the unique_ptr null. The page owns the object
        // afterwards, and the caller only borrows it.
        clsLumenObj* added = object.get();
        f.Objects().Add(std::move(object));
        return added;
    }

    QImage Paint(int zoom) {
        f.view->SetZoom(zoom);
        QImage image(f.env.options.PageSizeX * zoom / 100, f.env.options.PageSizeY * zoom / 100,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The painter scales by the same factor as the image size, so the rectangle given to
        // PaintPage stays in page units at every zoom.
        painter.scale(zoom / 100.0, zoom / 100.0);
        f.view->PaintPage(painter, Rect(Point(), f.env.options.PageSize()));
        return image;
    }

    LayoutFixture f;
};

} // namespace

TEST_F(DrawingInView, EachToolMakesItsObjectWhichPaintsAtEveryZoom) {
    struct Case {
        unsigned tool;
        const char* className;
        Rect rect;
        Point probe; // a page point painted in the colour
        QRgb colour;
    } cases[] = {
        {kToolRectangle, "clsRectObj", {20, 20, 80, 60}, {50, 40}, 0xFFFF0000},
        {kToolEllipse, "clsCircleObj", {100, 20, 180, 80}, {140, 50}, 0xFFFF0000},
        {kToolLine, "clsLineObj", {20, 100, 80, 160}, {50, 130}, 0xFF0000FF},
        {kToolPolyline, "clsLineObj", {100, 100, 160, 160}, {130, 130}, 0xFF0000FF},
        {kToolText, "clsTextObj", {200, 20, 300, 80}, {210, 70}, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        clsLumenObj* object = Insert(c.tool, c.rect);
        ASSERT_NE(object, nullptr) << c.tool;
        EXPECT_EQ(QByteArray(object->GetRuntimeClass().name), QByteArray(c.className));
    }
    for (int zoom : {100, 200}) {
        const QImage image = Paint(zoom);
        for (const Case& c : cases) {
            // Probes are page points: (50, 40) is read at (100, 80) when the zoom is 200.
            const Point device(c.probe.x * zoom / 100, c.probe.y * zoom / 100);
            EXPECT_EQ(image.pixel(device.x, device.y), c.colour)
                << "tool " << c.tool << " at zoom " << zoom;
        }
        // Page point (90, 90) lies in the gap between all five rectangles, so it must stay white.
        EXPECT_EQ(image.pixel(90 * zoom / 100, 90 * zoom / 100), 0xFFFFFFFF);
    }
}

TEST_F(DrawingInView, BrushStrokeTakesThePointsOfTheFreeHandInput) {
    std::unique_ptr<clsLumenObj> made = CreateToolObject(clsObjArray(), kToolBrush);
    auto* brush = dynamic_cast<clsPolyLineObj*>(made.get());
    ASSERT_NE(brush, nullptr);
    const Rect bounds(40, 150, 200, 200);
    brush->InitNew(f.view.get(), &bounds, true);
    brush->SetVertices({{40, 200}, {120, 150}, {200, 200}});
    f.Objects().Add(std::move(made));
    const QImage image = Paint(100);
    // With the pen's width of 3 this pixel would stay white: it lies nearly 2 from the centre
    // line, beyond 1.5 but within the brush's 4.5.
    EXPECT_EQ(image.pixel(120, 152), 0xFF0000FF); // 9 pixels wide round the vertex
    // Inside the bounds and between the two arms: the stroke is not filled.
    EXPECT_EQ(image.pixel(120, 190), 0xFFFFFFFF);
}
