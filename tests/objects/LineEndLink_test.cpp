// Line ends attached to anchors: snapping, following, detaching, orientation and the
// link record.

#include "ObjectDoubles.h"

#include "objects/AnchorItem.h"
#include "objects/ObjRotTracker.h"
#include "platform/ArchiveError.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using testsupport::Bytes;

namespace {

class LineEndLink : public ::testing::Test {
protected:
    LineEndLink() : view(&page) {
        RegisterTestClasses();
        env.currentPage = &page;
        env.activeView = &view;
        box = AddShape(page, view, Rect(100, 100, 200, 150), QStringLiteral("Box"));
        box->m_anchors.SetDefaultAnchors(0xF0); // the four side middles, ids 0 to 3
    }

    clsObjArray Candidates() {
        clsObjArray candidates;
        candidates.Add(box);
        return candidates;
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
    TestShape* box;
};

} // namespace

TEST_F(LineEndLink, EndPointsByCornerCode) {
    clsLineObj* line = AddLine(page, view, Rect(10, 20, 50, 80));
    struct Case {
        int code;
        bool swap;
        Point first, second;
        int firstPosition, secondPosition;
    } cases[] = {
        {0, false, {10, 20}, {50, 80}, 0, 2}, {2, false, {50, 20}, {10, 80}, 1, 3},
        {6, false, {10, 50}, {50, 50}, 7, 5}, {8, false, {30, 20}, {30, 80}, 4, 6},
        {0, true, {50, 80}, {10, 20}, 2, 0},
    };
    for (const auto& c : cases) {
        line->m_link.m_cornerCode = c.code;
        Point first;
        Point second;
        int pa = -1;
        int pb = -1;
        line->m_link.GetEndPoints(&first, &second, c.swap, &pa, &pb);
        EXPECT_EQ(first, c.first) << c.code;
        EXPECT_EQ(second, c.second) << c.code;
        EXPECT_EQ(pa, c.firstPosition) << c.code;
        EXPECT_EQ(pb, c.secondPosition) << c.code;
    }
    // Setting the end points back rebuilds the same rectangle.
    line->m_link.m_cornerCode = 2;
    EXPECT_TRUE(line->m_link.SetEndPoints({60, 20}, {5, 90}, 1, 3));
    EXPECT_EQ(line->GetBoundRect(false), Rect(5, 20, 60, 90));
}

TEST_F(LineEndLink, GeometryIsInPageCoordinatesWhateverTheCanvasOrigin) {
    view.canvasOrigin = {300, 200};
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 100, 125));
    // The second end lies on the box's left-middle anchor (100, 125) in page pixels.
    EXPECT_TRUE(line->m_link.ReSnap(false));
    EXPECT_EQ(line->m_link.m_ends[1].target, QStringLiteral("Box"));
    EXPECT_EQ(line->m_link.m_ends[1].anchorId, 3);
    EXPECT_EQ(line->GetBoundRect(false), Rect(0, 0, 100, 125));
}

TEST_F(LineEndLink, SnapAttachesAndCounts) {
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 10, 10));
    Point p(203, 124); // near the right-middle anchor (200, 125)
    int position = 0;
    ASSERT_TRUE(line->m_link.SnapEnd(0, &p, &position, Candidates(), 16, nullptr, false));
    EXPECT_EQ(p, Point(200, 125));
    EXPECT_EQ(position, clsAnchorItem::kRightMiddle);
    EXPECT_EQ(line->m_link.m_ends[0].target, QStringLiteral("Box"));
    const clsAnchorItem& anchor = *box->m_anchors.FindAnchor(1);
    EXPECT_EQ(anchor.m_snappedIn, 1);
    EXPECT_TRUE(box->m_anchors.HasLinkedAnchors());
    // Snapping again first gives the old attachment back.
    Point again(200, 125);
    ASSERT_TRUE(line->m_link.SnapEnd(0, &again, &position, Candidates(), 16, nullptr, false));
    EXPECT_EQ(anchor.m_snappedIn, 1);
    // Far from every anchor: the end is free.
    Point far(0, 0);
    EXPECT_FALSE(line->m_link.SnapEnd(0, &far, &position, Candidates(), 16, nullptr, false));
    EXPECT_EQ(position, -1);
    EXPECT_FALSE(line->m_link.IsStartAttached());
    EXPECT_EQ(anchor.m_snappedIn, 0);
}

TEST_F(LineEndLink, FullAnchorPushesTheEndOutOfItsSquare) {
    clsAnchorItem& anchor = *box->m_anchors.FindAnchor(1);
    anchor.m_maxSnappedIn = 1;
    anchor.m_snappedIn = 1;
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 10, 10));
    Point p(203, 124);
    int position = 0;
    EXPECT_FALSE(line->m_link.SnapEnd(0, &p, &position, Candidates(), 16, nullptr, false));
    // Square (192, 117)-(208, 133): nearer the right edge and the top edge.
    EXPECT_EQ(p, Point(208, 117));
    EXPECT_FALSE(line->m_link.IsStartAttached());
}

TEST_F(LineEndLink, ScanStopsAtTheFirstAnchorThatAccepts) {
    // A second box whose left-middle anchor lies on the same spot as Box's right-middle.
    TestShape* next = AddShape(page, view, Rect(200, 100, 300, 150), QStringLiteral("Next"));
    next->m_anchors.SetDefaultAnchors(0xF0);
    clsObjArray candidates = Candidates();
    candidates.Add(next);
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 10, 10));
    Point p(200, 125);
    int position = 0;
    ASSERT_TRUE(line->m_link.SnapEnd(0, &p, &position, candidates, 16, nullptr, false));
    EXPECT_EQ(line->m_link.m_ends[0].target, QStringLiteral("Box"));
    EXPECT_EQ(box->m_anchors.FindAnchor(1)->m_snappedIn, 1);
    EXPECT_FALSE(next->m_anchors.HasLinkedAnchors());
}

TEST_F(LineEndLink, AttachedLinesFollowTheirObject) {
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 100, 125));
    ASSERT_TRUE(line->m_link.ReSnap(false));
    const auto ends = [line] {
        // The end attached to the box first. A line without arrowheads may exchange its
        // first and second end when it is updated (its swap flag is set again); the ends
        // attach anew to the anchors under them.
        const clsLineEndLink& link = line->m_link;
        const Point first = link.GetFirstEndPoint();
        const Point second = link.GetSecondEndPoint();
        return link.IsStartAttached() ? std::pair{first, second} : std::pair{second, first};
    };
    ASSERT_EQ(ends(), std::pair(Point(100, 125), Point(0, 0)));
    for (const Rect& moved : {Rect(150, 200, 250, 250), Rect(160, 190, 260, 240)}) {
        box->SetRect(moved);
        box->Update(true, 0);
        // The attached end follows the left-middle anchor; the other stays.
        EXPECT_EQ(ends(), std::pair(Point(moved.left, moved.top + 25), Point(0, 0)));
        EXPECT_NE(line->m_link.IsStartAttached(), line->m_link.IsEndAttached());
    }
}

TEST_F(LineEndLink, DetachingWhenTheObjectGoes) {
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 100, 125));
    ASSERT_TRUE(line->m_link.ReSnap(false));
    int anchorId = -1;
    EXPECT_EQ(line->m_link.GetEndTarget(&anchorId), box);
    EXPECT_EQ(anchorId, 3);
    box->DetachFromAnchors();
    EXPECT_FALSE(line->m_link.IsEndAttached());
    EXPECT_EQ(line->m_link.GetEndTarget(&anchorId), nullptr);
    // The line's own ends give their anchors back when the line goes.
    ASSERT_TRUE(line->m_link.ReSnap(false));
    EXPECT_EQ(box->m_anchors.FindAnchor(3)->m_snappedOut, 2);
    line->DetachFromAnchors();
    EXPECT_EQ(box->m_anchors.FindAnchor(3)->m_snappedOut, 1);
}

TEST_F(LineEndLink, NoReSnapDuringBatchOperationsWhileAChainIsDrawnOrInAGroupWhenForced) {
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 100, 125));
    view.batch = true;
    EXPECT_FALSE(line->m_link.ReSnap(true));
    view.batch = false;
    // A segment of a chain being drawn keeps its end where it was drawn, even on an update.
    view.drawingChain = true;
    EXPECT_FALSE(line->m_link.ReSnap(false));
    line->Update(false, 0);
    EXPECT_FALSE(line->m_link.IsStartAttached() || line->m_link.IsEndAttached());
    view.drawingChain = false;
    line->m_groupId = 2;
    EXPECT_FALSE(line->m_link.ReSnap(true));
    line->m_groupId = -1;
    EXPECT_TRUE(line->m_link.ReSnap(true));
}

TEST_F(LineEndLink, TurnedOverRectangleKeepsTheDrawnDirection) {
    clsLineObj* line = AddLine(page, view, Rect(10, 10, 60, 60)); // top-left to bottom-right
    const Point first = line->m_link.GetFirstEndPoint();
    // Dragging the bottom-right handle past the top-left corner.
    line->GetTracker()->m_nLastHandle = 2;
    line->GetTracker()->m_rect = Rect(10, 10, -40, -40);
    line->m_link.NormalizeOrientation(true);
    EXPECT_EQ(line->GetBoundRect(false), Rect(-40, -40, 10, 10));
    EXPECT_EQ(line->m_link.GetFirstEndPoint(), first);
    EXPECT_EQ(line->m_link.GetSecondEndPoint(), Point(-40, -40));
    // A flat drag makes a horizontal line of height 1.
    line->GetTracker()->m_rect = Rect(0, 5, 80, 6);
    line->m_link.NormalizeOrientation(true);
    EXPECT_EQ(line->m_link.m_cornerCode, clsLineEndLink::kHorizontal);
    EXPECT_EQ(line->GetBoundRect(false), Rect(0, 5, 80, 6));
    EXPECT_EQ(line->GetTracker()->m_sizeMin, platform::Size(1, 1));
}

TEST_F(LineEndLink, LinkRecordCarriesBothEndsOnlyWhenOneIsAttached) {
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 100, 125));
    const QByteArray free = StoreWith([&](platform::Archive& ar) { line->m_link.Serialize(ar); });
    EXPECT_TRUE(testsupport::SameBytes(Bytes().u32(0).u8(0).u16(0), free));
    ASSERT_TRUE(line->m_link.ReSnap(false));
    const QByteArray attached =
        StoreWith([&](platform::Archive& ar) { line->m_link.Serialize(ar); });
    EXPECT_TRUE(testsupport::SameBytes(
        Bytes().u32(0).u8(0).u16(2).i16(-1).u8(0).i16(3).u8(3).ascii("Box"), attached));

    clsLineEndLink read;
    LoadWith(attached, 400, [&](platform::Archive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.m_ends[1].target, QStringLiteral("Box"));
    EXPECT_EQ(read.m_ends[1].anchorId, 3);
    EXPECT_FALSE(read.IsStartAttached());
    // The whole line record round-trips with its link.
    std::unique_ptr<clsLumenObj> copy = line->Clone();
    const QByteArray record = StoreRecord(*copy, true);
    auto loaded = LoadTagged(record);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StoreRecord(*loaded, true), record);
}

TEST_F(LineEndLink, LinkWithOneOrThreeEndsIsDamage) {
    for (uint16_t count : {1, 3}) {
        Bytes bytes;
        bytes.u32(0).u8(1).u16(count);
        for (int i = 0; i < count; ++i) {
            bytes.i16(0).u8(1).ascii("A");
        }
        clsLineEndLink read;
        read.m_ends[0].target = QStringLiteral("Kept");
        EXPECT_THROW(LoadWith(bytes, 400, [&](platform::Archive& ar) { read.Serialize(ar); }),
                     platform::ArchiveError)
            << count;
        EXPECT_EQ(read.m_ends[0].target, QStringLiteral("Kept"));
    }
}

TEST_F(LineEndLink, EndsFollowTheirObjectByItsExactName) {
    // Names are unique with regard to case: "box" is another object than "Box".
    TestShape* other = AddShape(page, view, Rect(300, 100, 400, 150), QStringLiteral("box"));
    other->m_anchors.SetDefaultAnchors(0xF0);
    clsLineObj* line = AddLine(page, view, Rect(0, 0, 10, 10));
    const auto attach = [&] {
        line->m_link.m_ends[0] = {QStringLiteral("Box"), 1};
        line->m_link.m_ends[1] = {QStringLiteral("Box"), 3};
    };
    const auto attachedToBox = [&] {
        return line->m_link.m_ends[0].target == QStringLiteral("Box") &&
               line->m_link.m_ends[1].target == QStringLiteral("Box");
    };
    attach();
    EXPECT_EQ(other->m_anchors.DetachLines(), 0); // deleting "box"
    EXPECT_TRUE(attachedToBox());
    const QString lower = QStringLiteral("box");
    line->m_link.ClearEndsNaming(&lower);
    EXPECT_TRUE(attachedToBox());
    const Rect before = line->GetBoundRect(false);
    EXPECT_FALSE(line->m_link.FollowAnchors(lower, other->m_anchors));
    EXPECT_EQ(line->GetBoundRect(false), before);
    EXPECT_EQ(box->m_anchors.DetachLines(), 2); // deleting "Box"
    EXPECT_FALSE(attachedToBox());
}
