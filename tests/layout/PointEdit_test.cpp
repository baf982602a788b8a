// Point editing in the view (the press routing, vertex drags with the view's loop, handles,
// cursors, hints, Open/Close) and the feedback a straight line shows while it is dragged.

#include "LayoutDoubles.h"

#include "layout/PointDragHelper.h"

#include "objects/AnchorFmt.h"
#include "objects/AnchorItem.h"
#include "objects/LineObj.h"
#include "objects/PolyLineObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/StringTable.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

class PointEditTest : public ViewInFrameTest<QWidget> {
protected:
    PointEditTest() : ViewInFrameTest(QSize(240, 180), QSize(240, 180)) { TurnGridOff(); }
    void EditPoints() {
        if (!View().IsPointEditMode()) {
            View().OnCommand(cmd::kEditPoints);
        }
    }

    // An open polyline through the points, focused.
    clsPolyLineObj* AddPolyline(const std::vector<Point>& points) {
        auto poly = std::make_unique<clsPolyLineObj>();
        const Rect rect(0, 0, 10, 10);
        poly->InitNew(f.view.get(), &rect, false);
        poly->SetVertices(points);
        poly->m_lineColor = RGB(255, 0, 0);
        poly->m_lineWidth = 1;
        clsPolyLineObj* raw = poly.get();
        f.Objects().InsertAt(0, std::move(poly));
        Focus(0);
        return raw;
    }
    void Focus(int index) {
        View().DeselectAll(false);
        View().SetFocusIndex(index);
        f.Objects()[index]->Select(true);
    }
    clsPolyLineObj* Poly() { return dynamic_cast<clsPolyLineObj*>(f.Objects()[0]); }
    std::vector<Point> Vertices() {
        std::vector<Point> points;
        for (int i = 0; i < Poly()->GetVertexCount(); ++i) {
            points.push_back(Poly()->GetVertex(i));
        }
        return points;
    }
    // A press at a page point with a scripted loop.
    void Press(Point page, std::vector<LoopStep> steps,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        f.view->scripts.push_back(std::move(steps));
        View().HandleLButtonDown(modifiers, View().DocToClient(page));
        f.view->scripts.clear();
    }
    LoopStep Move(Point page) { return {LoopStep::kMove, View().DocToClient(page)}; }
    LoopStep Release(Point page) { return {LoopStep::kRelease, View().DocToClient(page)}; }
    QImage Shown() { return f.view->viewport()->grab().toImage(); }
    // Black pixels of the frame round a 16 by 16 square about the page point (the line
    // drawn through it is no frame).
    int FramePixels(const QImage& image, Point page) {
        const Point c = View().DocToClient(page);
        int dark = 0;
        for (int y = c.y - 8; y < c.y + 8; ++y) {
            for (int x = c.x - 8; x < c.x + 8; ++x) {
                const bool inner = x >= c.x - 5 && x < c.x + 5 && y >= c.y - 5 && y < c.y + 5;
                if (!inner && image.pixel(x, y) == 0xFF000000u) {
                    ++dark;
                }
            }
        }
        return dark;
    }
    QString Text(unsigned id) { return platform::StringTable::Text(id); }
};

// Point editing at 50, 100 and 300 per cent with the page moved by a canvas origin; page
// points are even, so that they survive the way to client pixels and back at 50.
class ZoomedPointEditTest : public PointEditTest, public ::testing::WithParamInterface<int> {
protected:
    ZoomedPointEditTest() { ShowZoomed(GetParam(), {13, 7}); }
};

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomedPointEditTest, ::testing::Values(50, 100, 300),
                         ::testing::PrintToStringParamName());

} // namespace

TEST_P(ZoomedPointEditTest, DraggingAVertexIsOneUndoStepAndADropOnItsNeighbourMerges) {
    AddPolyline({{20, 20}, {80, 20}, {80, 80}, {140, 80}});
    View().OnCommand(cmd::kEditPoints);
    ASSERT_TRUE(View().IsPointEditMode());
    EXPECT_EQ(f.env.statusTexts.last(), Text(clsPolyLineObj::kHintPointEditMode));

    std::vector<std::vector<Point>> bands;
    f.view->afterMove = [&] { bands.push_back(View().GetTrackFeedback()); };
    Press({80, 20}, {Move({100, 10}), Release({100, 10})});
    EXPECT_EQ(Vertices(), (std::vector<Point>{{20, 20}, {100, 10}, {80, 80}, {140, 80}}));
    // The rubber band ran from the previous vertex through the point to the next one.
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0],
              (std::vector<Point>{View().DocToClient({20, 20}), View().DocToClient({100, 10}),
                                  View().DocToClient({80, 80})}));
    EXPECT_TRUE(View().GetTrackFeedback().empty());
    EXPECT_EQ(View().GetUndoDepth(), 0);
    ASSERT_TRUE(View().CanUndo());
    EXPECT_TRUE(View().IsPointEditMode());

    View().OnEditUndo();
    EXPECT_EQ(Vertices(), (std::vector<Point>{{20, 20}, {80, 20}, {80, 80}, {140, 80}}));
    EXPECT_FALSE(View().CanUndo());

    Focus(0);
    // Dropped within 4 pixels on the screen of its neighbour's lines, the point is drawn
    // onto them, and the vertex it then meets goes.
    const Point near = View().DocToClient({80, 20}) + Point(3, 3);
    Press({80, 80}, {{LoopStep::kMove, near}, {LoopStep::kRelease, near}});
    EXPECT_EQ(Vertices(), (std::vector<Point>{{20, 20}, {80, 20}, {140, 80}}));
    EXPECT_TRUE(View().CanUndo());

    // Esc leaves everything as it was and records nothing.
    View().ClearUndoHistory();
    Press({140, 80}, {Move({160, 100}), {LoopStep::kCancel, {}}});
    EXPECT_EQ(Vertices(), (std::vector<Point>{{20, 20}, {80, 20}, {140, 80}}));
    EXPECT_FALSE(View().CanUndo());
}

TEST_P(ZoomedPointEditTest, ACancelledOrUnmovedVertexDragChangesNothing) {
    const std::vector<Point> points{{11, 11}, {41, 11}, {41, 41}}; // odd: halves at 50 %
    AddPolyline(points);
    for (const LoopStep& end : {LoopStep{LoopStep::kCancel, {}}, Release({41, 11})}) {
        EditPoints();
        Press({41, 11}, {Move({51, 5}), end});
        EXPECT_EQ(Vertices(), points);
        EXPECT_FALSE(View().CanUndo());
    }
    EditPoints();
    Press({41, 11}, {Move({51, 5}), Release({51, 5})});
    EXPECT_NE(Vertices(), points);
    EXPECT_TRUE(View().CanUndo());
}

TEST_P(ZoomedPointEditTest, APressThatEditsNoPointLeavesPointEditMode) {
    TestBox* box = f.AddBox(Rect(150, 100, 200, 140), RGB(0, 255, 0));
    AddPolyline({{20, 20}, {80, 20}});
    Focus(f.Objects().Find(box));
    View().OnCommand(cmd::kEditPoints);
    ASSERT_TRUE(View().IsPointEditMode());
    Press({170, 120}, {});
    EXPECT_FALSE(View().IsPointEditMode());
    EXPECT_EQ(box->GetBoundRect(false), Rect(150, 100, 200, 140));
    EXPECT_EQ(f.view->loopsRun, 0);

    // On a polyline, a press away from its points and segments leaves the mode too.
    Focus(0);
    View().OnCommand(cmd::kEditPoints);
    Press({50, 60}, {});
    EXPECT_FALSE(View().IsPointEditMode());
    EXPECT_FALSE(View().CanUndo());
    EXPECT_EQ(f.env.statusTexts.last(), Text(clsPolyLineObj::kHintEditPoints));
}

TEST_F(PointEditTest, OpenCloseTogglesTheSelectedPolylineAsAnUndoStep) {
    AddPolyline({{20, 20}, {80, 20}, {80, 80}});
    platform::CommandUpdate update;
    update.id = cmd::kOpenClosePolyline;
    ASSERT_TRUE(View().OnUpdateCommand(update));
    EXPECT_TRUE(update.enabled);
    EXPECT_EQ(update.check, platform::CommandUpdate::kChecked); // open

    const int refills = f.view->refills;
    View().OnCommand(cmd::kOpenClosePolyline);
    EXPECT_TRUE(Poly()->IsClosed());
    EXPECT_EQ(f.view->refills, refills + 1);
    View().OnUpdateCommand(update);
    EXPECT_EQ(update.check, platform::CommandUpdate::kUnchecked);
    ASSERT_TRUE(View().CanUndo());
    View().OnEditUndo();
    EXPECT_FALSE(Poly()->IsClosed());

    // A non-polyline offers neither command.
    f.AddBox(Rect(150, 100, 200, 140), RGB(0, 255, 0));
    Focus(1);
    View().OnUpdateCommand(update);
    EXPECT_FALSE(update.enabled);
    update.id = cmd::kEditPoints;
    View().OnUpdateCommand(update);
    EXPECT_FALSE(update.enabled);
}

TEST_P(ZoomedPointEditTest, PointEditModeShowsVertexHandlesAndVertexCursors) {
    AddPolyline({{20, 20}, {80, 20}, {80, 80}});
    const QColor handleFill = platform::ToQColor(HandleColors().fill);
    // Outside the mode the tracker's top-left corner handle shows at the first vertex.
    const QPoint corner = Poly()->GetTracker()->GetHandleRect(0, true).CenterPoint().ToQPoint();
    EXPECT_EQ(Shown().pixelColor(corner), handleFill);

    View().OnCommand(cmd::kEditPoints);
    const QImage image = Shown();
    const QColor mark = QGuiApplication::palette().color(QPalette::ButtonText);
    for (Point vertex : {Point(20, 20), Point(80, 20), Point(80, 80)}) {
        EXPECT_EQ(image.pixelColor(View().DocToClient(vertex).ToQPoint()), mark);
    }
    EXPECT_NE(image.pixelColor(corner), handleFill);

    struct Case {
        Point page;
        Qt::KeyboardModifiers modifiers;
        int cursor;
    } cases[] = {
        {{80, 20}, Qt::NoModifier, clsPolyLineObj::kCursorMoveVertex},
        {{80, 20}, Qt::ShiftModifier, clsPolyLineObj::kCursorDeleteVertex},
        {{50, 21}, Qt::NoModifier, clsPolyLineObj::kCursorAddVertex},
        {{40, 60}, Qt::NoModifier, clsLumenView::kCursorOpenHand},
    };
    for (const Case& c : cases) {
        QMouseEvent move(QEvent::MouseMove, QPointF(View().DocToClient(c.page).ToQPoint()),
                         QPointF(), Qt::NoButton, Qt::NoButton, c.modifiers);
        QCoreApplication::sendEvent(f.view->viewport(), &move);
        EXPECT_EQ(View().GetCursorId(), c.cursor);
    }
}

TEST_P(ZoomedPointEditTest, LineDragShowsTheBandAndFramesRoundAttachingEndsUntilItEnds) {
    TestBox* box = f.AddBox(Rect(120, 40, 180, 100), RGB(0, 255, 0), "Box");
    box->m_anchors.GetAnchorFmt().AddAnchor(clsAnchorItem::kLeftMiddle); // at (120, 70)
    auto owned = std::make_unique<clsLineObj>();
    const Rect rect(20, 20, 60, 60);
    owned->InitNew(f.view.get(), &rect, false);
    owned->m_lineColor = RGB(0, 0, 255);
    owned->m_link.m_swap = false;
    clsLineObj* line = owned.get();
    f.Objects().InsertAt(0, std::move(owned));
    Focus(0);

    struct Seen {
        std::vector<Point> band;
        int near = 0; // frame pixels round the anchor
    };
    std::vector<Seen> seen;
    f.view->afterMove = [&] {
        seen.push_back({View().GetTrackFeedback(), FramePixels(Shown(), Point(120, 70))});
    };
    // The end handle is dragged first far from the anchor, then within its reach.
    Press({60, 60}, {Move({100, 90}), Move({118, 72}), Release({118, 72})});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].near, 0);
    EXPECT_EQ(seen[0].band.back(), View().DocToClient({100, 90}));
    EXPECT_GT(seen[1].near, 20);
    // With one object selected alone the dragged end is drawn onto the anchor.
    EXPECT_EQ(seen[1].band.back(), View().DocToClient({120, 70}));
    EXPECT_EQ(seen[1].band.front(), View().DocToClient({20, 20}));

    // Once the drag ends the feedback is gone and the line's candidates are forgotten.
    EXPECT_TRUE(View().GetTrackMarkers().empty());
    EXPECT_TRUE(View().GetTrackFeedback().empty());
    EXPECT_EQ(FramePixels(Shown(), Point(120, 70)), 0);
    EXPECT_TRUE(line->m_candidates.IsEmpty());
    EXPECT_EQ(line->GetBoundRect(false).BottomRight(), Point(120, 70));
}

TEST_F(PointEditTest, TheDraggedPointStaysInTheViewAndMeetsTheGridOrItsNeighbours) {
    View().SetZoom(200);
    VertexDrag drag;
    drag.previous = {40, 40};
    drag.current = {100, 100};
    drag.next = {160, 60};
    const Rect client(0, 0, 240, 180);
    clsPointDragHelper free(View(), drag, 1, 1, client);
    clsPointDragHelper grid(View(), drag, 10, 10, client);
    // A page point off the grid, and where the grid takes it.
    const Point offGrid = View().DocToClient({157, 123});
    const Point onGrid = View().DocToClient({160, 120});
    ASSERT_TRUE(client.PtInRect(offGrid) && client.PtInRect(onGrid));
    struct Case {
        const char* what;
        const clsPointDragHelper& helper;
        Point mouse;
        Qt::KeyboardModifiers modifiers;
        Point expected;
    } cases[] = {
        {"free", free, {100, 120}, Qt::NoModifier, {100, 120}},
        {"to the previous x and the next y", free, {43, 63}, Qt::NoModifier, {40, 60}},
        {"kept in the client area", free, {300, -20}, Qt::NoModifier, {239, 0}},
        {"grid steps in page pixels", grid, offGrid, Qt::NoModifier, onGrid},
        {"Alt moves off the grid", grid, offGrid, Qt::AltModifier, offGrid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.helper.ConstrainPoint(c.mouse, c.modifiers), c.expected);
    }
    // An empty area holds nothing.
    clsPointDragHelper anywhere(View(), drag, 1, 1, Rect());
    EXPECT_EQ(anywhere.ConstrainPoint({-50, 400}, Qt::NoModifier), Point(-50, 400));
}

TEST_F(PointEditTest, ShiftOverAVertexTurnsTheCursorIntoTheDeleteCursor) {
    AddPolyline({{20, 20}, {80, 20}, {80, 80}});
    View().OnCommand(cmd::kEditPoints);
    QCursor::setPos(f.view->viewport()->mapToGlobal(View().DocToClient({80, 20}).ToQPoint()));
    if (f.view->viewport()->mapFromGlobal(QCursor::pos()) !=
        View().DocToClient({80, 20}).ToQPoint()) {
        GTEST_SKIP() << "the platform does not place the cursor";
    }
    QTest::keyPress(f.view.get(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(View().GetCursorId(), clsPolyLineObj::kCursorDeleteVertex);
    QTest::keyRelease(f.view.get(), Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(View().GetCursorId(), clsPolyLineObj::kCursorMoveVertex);
}
