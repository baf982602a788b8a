// The pointer each tool of the paint control shows.

#include "PaintFixture.h"
#include "controls/CursorSet.h"

#include <QCursor>
#include <QImage>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace painttest;

namespace {

constexpr int kSide = 40;
constexpr int kAt = 20;

} // namespace

// The flood fill, the pen, the eraser, the colour picker, the airbrush and the line and
// figures each show their own pointer (cursors 28150, 28147, 28151, 28146, 28149, 28145);
// the selection tools show the sizing pointers on the selection's handles and the cross
// elsewhere on the image.
TEST(PaintPointers, EachToolShowsItsOwnPointer) {
    PaintControl p(100, kSide, kSide);
    QWidget* viewport = p.ctrl.viewport();
    const qreal ratio = p.ctrl.devicePixelRatioF();
    const auto picture = [](const QCursor& cursor) { return cursor.pixmap().toImage(); };
    const std::map<int, unsigned> pointers = {
        {kToolFloodFill, 28150},
        {kToolPen, 28147},
        {kToolEraser, 28151},
        {kToolSelectColor, 28146},
        {kToolLineArrow, 28145},
        {kToolAirbrush, 28149},
        {kToolRectangle, 28145},
        {kToolRoundRectangle, 28145},
        {kToolEllipse, 28145},
        {kToolFilledRectangle, 28145},
        {kToolFilledRoundRectangle, 28145},
        {kToolFilledEllipse, 28145},
    };
    std::set<unsigned> ids;
    int step = 0;
    for (const auto& [tool, id] : pointers) {
        SCOPED_TRACE(tool);
        p.ctrl.SetTool(tool);
        p.Move(kAt + step % 2, kAt);
        ++step;
        const QCursor shown = viewport->cursor();
        ASSERT_TRUE(clsCursorSet::Has(id));
        const QCursor own = clsCursorSet::Get(id, ratio);
        EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
        EXPECT_EQ(shown.hotSpot(), own.hotSpot());
        EXPECT_EQ(picture(shown), picture(own)) << "the pointer of cursor " << id;
        ids.insert(id);
    }
    // Each of the six a picture of its own, its hot spot on what it draws.
    ASSERT_EQ(ids.size(), 6u);
    std::vector<QImage> seen;
    for (unsigned id : ids) {
        const QImage image = picture(clsCursorSet::Get(id, 1.0));
        for (const QImage& other : seen) {
            EXPECT_NE(image, other) << id;
        }
        seen.push_back(image);
        const QPoint hot = clsCursorSet::Get(id, 1.0).hotSpot();
        int near = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                near += qAlpha(image.pixel(std::clamp(hot.x() + dx, 0, image.width() - 1),
                                           std::clamp(hot.y() + dy, 0, image.height() - 1)));
            }
        }
        EXPECT_GT(near, 0) << "cursor " << id << " shows its hot spot";
    }

    // The selection: the sizing pointers on its handles, the cross elsewhere on the image,
    // the arrow beyond it; no tool, the arrow.
    p.ctrl.SetTool(kToolAreaSelection);
    p.ctrl.SetSelectionRect(platform::Rect(15, 15, 30, 30), false);
    p.Move(20, 22);
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeAllCursor);
    const platform::Point corner = p.ctrl.ImageToClient(platform::Point(15, 15));
    QTest::mouseMove(viewport, QPoint(corner.x - 4, corner.y - 4)); // on the corner's handle
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeFDiagCursor);
    p.Move(3, 3);
    EXPECT_EQ(picture(viewport->cursor()),
              picture(clsCursorSet::Get(clsCursorSet::kPaintCross, ratio)));
    QTest::mouseMove(viewport, QPoint(viewport->width() - 2, viewport->height() - 2));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    p.ctrl.SetTool(kToolNone);
    p.Move(kAt, kAt);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}
