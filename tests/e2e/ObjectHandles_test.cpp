// Objects changed by their handles as a user does it: a rectangle resized by a corner and
// turned in free-rotate mode, and a line attached to two objects' anchors that follows one
// of them when it is moved.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "objects/LineEndLink.h"
#include "objects/LineObj.h"
#include "objects/ObjRotTracker.h"

#include <QTest>

using platform::Point;
using platform::Rect;

namespace {

class ObjectHandlesTest : public E2eTest {
protected:
    // The objects of the frame being edited, back-most first (the order they were drawn).
    clsLumenObj* Drawn(int order) const {
        clsOwnedObjArray& objects = Document()->GetCurrentPage()->GetObjects();
        return objects[objects.GetSize() - 1 - order];
    }
    // The centre of a handle of the selected object, where the view draws it.
    QPoint HandleCentre(clsLumenObj* object, int handle) const {
        return object->GetTracker()->GetHandleRect(handle, true).ToQRect().center();
    }
    // A rectangle drawn with its tool, left unselected with the Select tool current; fill
    // and empty take the colours the view shows inside it and at the point outside it.
    clsLumenObj* DrawRectangle(const Rect& rect, Point outside) {
        ChooseTool(kToolRectangle);
        Drag(
            {ClientOf(rect.TopLeft()), ClientOf(rect.CenterPoint()), ClientOf(rect.BottomRight())});
        ChooseTool(kToolSelect);
        Deselect();
        fill = PixelAt(rect.CenterPoint());
        empty = PixelAt(outside);
        EXPECT_NE(fill, empty);
        return Drawn(0);
    }
    // A click on the empty part of the frame.
    void Deselect() { Click(ClientOf({200, 200})); }

    QRgb fill = 0;
    QRgb empty = 0;
};

TEST_F(ObjectHandlesTest, ACornerHandleResizesAndUndoPutsTheRectangleBack) {
    Start();
    clsLumenObj* rectangle = DrawRectangle(Rect(20, 20, 100, 80), Point(120, 95));
    // Selected, its bottom-right handle shows beside the corner, where it is taken.
    const QPoint handle = HandleCentre(rectangle, clsObjRotTracker::kHitBottomRight);
    ASSERT_EQ(Screen().pixel(handle), empty);
    Click(ClientOf(Point(60, 50)));
    EXPECT_NE(Screen().pixel(handle), empty);

    Drag({handle, handle + QPoint(20, 15), handle + QPoint(40, 30)});
    EXPECT_EQ(rectangle->GetBoundRect(false), Rect(20, 20, 140, 110));
    Deselect();
    EXPECT_EQ(PixelAt(Point(120, 95)), fill);
    EXPECT_EQ(PixelAt(Point(150, 95)), empty);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Drawn(0)->GetBoundRect(false), Rect(20, 20, 100, 80));
    EXPECT_EQ(PixelAt(Point(120, 95)), empty);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Drawn(0)->GetBoundRect(false), Rect(20, 20, 140, 110));
}

TEST_F(ObjectHandlesTest, AHandleDraggedAQuarterTurnRoundTheCentreTurnsTheRectangle) {
    Start();
    clsLumenObj* rectangle = DrawRectangle(Rect(20, 20, 100, 80), Point(60, 15));
    Click(ClientOf(Point(60, 50)));
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("rf"));
    ASSERT_TRUE(View()->IsFreeRotateMode());
    const QPoint centre = ClientOf(Point(60, 50));
    const QPoint handle = HandleCentre(rectangle, clsObjRotTracker::kHitTopRight);
    // The handle carried a quarter turn clockwise round the centre.
    const QPoint arm = handle - centre;
    const QPoint half = centre + QPoint(arm.x() - arm.y(), arm.y() + arm.x()) / 2;
    Drag({handle, half, centre + QPoint(-arm.y(), arm.x())});
    EXPECT_DOUBLE_EQ(rectangle->GetTracker()->m_dAngle, 90.0);

    // Turned, the 80 by 60 rectangle stands 60 wide and 80 high round the same centre.
    ChooseMenuItem(QLatin1Char('o'), QStringLiteral("rf"));
    ASSERT_FALSE(View()->IsFreeRotateMode());
    Deselect();
    EXPECT_EQ(PixelAt(Point(60, 15)), fill);
    EXPECT_EQ(PixelAt(Point(25, 50)), empty);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(Drawn(0)->GetTracker()->m_dAngle, 0.0);
    Deselect();
    EXPECT_EQ(PixelAt(Point(60, 15)), empty);
    EXPECT_EQ(PixelAt(Point(25, 50)), fill);
}

TEST_F(ObjectHandlesTest, ALineAttachedToTwoAnchorsFollowsTheObjectThatMoves) {
    Start();
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    ChooseTool(kToolEllipse);
    Drag({ClientOf({180, 20}), ClientOf({220, 50}), ClientOf({260, 80})});
    empty = PixelAt(Point(140, 70));
    // From the rectangle's right anchor to the ellipse's left anchor.
    ChooseTool(kToolLine);
    QTest::mouseMove(Viewport(), ClientOf({100, 50}));
    Drag({ClientOf({100, 50}), ClientOf({140, 50}), ClientOf({180, 50})});
    auto* line = dynamic_cast<clsLineObj*>(Drawn(2));
    ASSERT_NE(line, nullptr);
    const clsLineEndLink* link = line->GetLineEndLink();
    ASSERT_TRUE(link->IsStartAttached() && link->IsEndAttached());
    ChooseTool(kToolSelect);
    Deselect();
    const QRgb ink = PixelAt(Point(140, 50));
    ASSERT_NE(ink, empty);

    // The ellipse dragged 40 pixels down: the line's end goes with its anchor.
    Drag({ClientOf({220, 50}), ClientOf({220, 70}), ClientOf({220, 90})});
    EXPECT_EQ(Drawn(1)->GetBoundRect(false), Rect(180, 60, 260, 120));
    const std::pair<Point, Point> ends(link->GetFirstEndPoint(), link->GetSecondEndPoint());
    EXPECT_TRUE(ends == std::make_pair(Point(100, 50), Point(180, 90)) ||
                ends == std::make_pair(Point(180, 90), Point(100, 50)));
    EXPECT_TRUE(link->IsStartAttached() && link->IsEndAttached());
    Deselect();
    EXPECT_NE(PixelAt(Point(140, 70)), empty) << "the middle of the line as it runs now";
    EXPECT_EQ(PixelAt(Point(160, 50)), empty) << "where the line ran before";
}

} // namespace
