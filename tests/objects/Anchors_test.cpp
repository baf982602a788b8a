// Anchor lists and where anchors lie on their objects; the list format base.

#include "ObjectDoubles.h"

#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

// The environment keeps raw pointers to the page and the view, and the view is built on the page.
// The member order matters: page must stay declared before view, or the view would take the
// address of a page not yet constructed.
class Anchors : public ::testing::Test {
protected:
    Anchors() : view(&page) {
        env.currentPage = &page;
        env.activeView = &view;
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

// The id is taken by value because GetAnchorPoint gets its address and may overwrite it with -1. A
// failed lookup marks the test as failed but still returns the point.
Point AnchorAt(clsAnchorHolder& holder, int id) {
    Point p;
    EXPECT_TRUE(holder.GetAnchorPoint(&p, &id, nullptr, false));
    return p;
}

} // namespace

TEST_F(Anchors, DefaultSetsNumberTheirAnchorsInPositionOrder) {
    clsAnchorHolder holder;
    // Each set bit is a position: 0x1F0 has bits 4 to 8 set, so ids 0 to 4 go to positions 4 to 8,
    // lowest bit first.
    holder.SetDefaultAnchors(0x1F0); // the ellipse's set
    const clsAnchorFmt& list = holder.GetAnchorFmt();
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetAnchor(i).m_id, i);
        EXPECT_EQ(list.GetAnchor(i).m_position, 4 + i);
    }
    EXPECT_EQ(list.m_nextId, 5);
    // An empty mask removes the five anchors made above rather than adding none to them.
    holder.SetDefaultAnchors(0);
    EXPECT_EQ(holder.GetAnchorCount(), 0);
}

TEST_F(Anchors, OffsetsInPixelsOrPerCent) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 200, 100));
    // This is a reference into the shape's own list, so the field changes below take effect on the
    // next lookup.
    clsAnchorItem& anchor = shape->m_anchors.GetAnchorFmt().AddAnchor(clsAnchorItem::kRightMiddle);
    anchor.m_offset = {10, 0};
    anchor.m_offsetInPixels = false;
    EXPECT_EQ(AnchorAt(shape->m_anchors, anchor.m_id), Point(220, 50)); // 10 % of 200
    anchor.m_offsetInPixels = true;
    EXPECT_EQ(AnchorAt(shape->m_anchors, anchor.m_id), Point(210, 50));
    // A missing id clears the caller's reference.
    int id = 42;
    Point p;
    EXPECT_FALSE(shape->m_anchors.GetAnchorPoint(&p, &id, nullptr, false));
    EXPECT_EQ(id, -1);
}

TEST_F(Anchors, AnchorsTurnWithTheirObject) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 100, 50));
    shape->m_anchors.SetDefaultAnchors(1u << clsAnchorItem::kTopCentre);
    EXPECT_EQ(AnchorAt(shape->m_anchors, 0), Point(50, 0));
    shape->SetAngle(90.0);
    // With y pointing down, a clockwise quarter turn takes the offset (0, -25) from the centre to
    // (25, 0), which gives (75, 25).
    shape->Update(true, 0);
    // The top centre turns a quarter clockwise about the centre (50, 25).
    EXPECT_EQ(AnchorAt(shape->m_anchors, 0), Point(75, 25));
}

TEST_F(Anchors, LimitAndFullness) {
    clsAnchorHolder holder;
    // Four bits are set, so the count of 2 below comes from the limit and not from the number of
    // anchors made.
    holder.SetDefaultAnchors(0xF0);
    holder.GetAnchorFmt().m_limit = 2;
    EXPECT_EQ(holder.GetAnchorCount(), 2);
    clsAnchorItem& anchor = holder.GetAnchorFmt().GetAnchor(0);
    anchor.m_maxSnappedIn = 1;
    // With 0 the check sets m_snappedIn against m_maxSnappedIn; with 1 those two fields do not
    // make the anchor full.
    EXPECT_FALSE(holder.IsAnchorFull(anchor, 0));
    anchor.m_snappedIn = 1;
    EXPECT_TRUE(holder.IsAnchorFull(anchor, 0));
    EXPECT_FALSE(holder.IsAnchorFull(anchor, 1));
    anchor.m_maxSnappedIn = -1; // no limit
    EXPECT_FALSE(holder.IsAnchorFull(anchor, 0));
    // m_snappedIn is still 1 here, and that alone makes the anchor count as linked until the
    // counts are cleared.
    EXPECT_TRUE(holder.HasLinkedAnchors());
    holder.ClearSnapCounts();
    EXPECT_FALSE(holder.HasLinkedAnchors());
}

TEST_F(Anchors, MarginReachesAsFarAsTheAnchors) {
    clsAnchorHolder holder;
    auto& list = holder.GetAnchorFmt();
    list.AddAnchor(clsAnchorItem::kLeftMiddle).m_offset = {-15, 0};
    list.AddAnchor(clsAnchorItem::kRightMiddle).m_offset = {5, 0};
    list.AddAnchor(clsAnchorItem::kBottomCentre).m_offset = {0, 30};
    list.AddAnchor(clsAnchorItem::kTopCentre).m_offset = {0, 12}; // points inward
    // Per axis the farthest outward reach counts, not the sum of both sides: 15 on the left beats
    // 5 on the right, and 30 at the bottom stands alone. Each result is 10 more than that reach.
    EXPECT_EQ(holder.GetAnchorMargin(), platform::Size(25, 40));
}

TEST_F(Anchors, GroupAnchorsLieOnTheGroupFrame) {
    TestShape* carrier = AddShape(page, view, Rect(10, 10, 50, 50));
    carrier->m_groupId = 0;
    auto group = std::make_unique<clsGroupInfo>();
    // The frame is larger than the carrier's own rectangle, so (210, 110) can only come from the
    // group; the carrier's corner is (50, 50).
    group->m_groupFrame = Rect(10, 10, 210, 110);
    group->m_anchorHolder.SetDefaultAnchors(1u << clsAnchorItem::kBottomRight);
    // The carrier owns the group from here on and the local pointer is empty, so later access goes
    // through GetOwnGroupInfo.
    carrier->SetGroupInfo(std::move(group));
    clsAnchorHolder* holder = carrier->GetAnchorHolder(0);
    ASSERT_EQ(holder, carrier->GetOwnGroupInfo()->GetAnchorHolder(0));
    EXPECT_EQ(AnchorAt(*holder, 0), Point(210, 110));
    // A group without anchors offers none; the member's own anchors answer instead.
    carrier->GetOwnGroupInfo()->m_hasAnchors = false;
    EXPECT_EQ(carrier->GetAnchorHolder(0), &carrier->m_anchors);
}

TEST_F(Anchors, CopyingAndComparingLists) {
    clsAnchorFmt a;
    a.AddAnchor(clsAnchorItem::kTopLeft);
    a.AddAnchor(clsAnchorItem::kCentre).m_snapColor = platform::RGB(1, 2, 3);
    a.m_limit = 7;
    clsAnchorFmt b;
    b.AddAnchor(clsAnchorItem::kBottomLeft);
    b.AddAnchor(clsAnchorItem::kBottomLeft);
    b.AddAnchor(clsAnchorItem::kBottomLeft);
    b.CopyFrom(a); // the target's own items go first
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.m_limit, 7);
    // The next id is copied too: b had handed out three ids of its own, yet continues from 2 as a
    // does.
    EXPECT_EQ(b.m_nextId, 2);
    // Anchors compare without their ids.
    b.GetAnchor(0).m_id = 9;
    EXPECT_TRUE(b.IsEqual(a));
    b.GetAnchor(1).m_maxSnappedOut = 1;
    EXPECT_FALSE(b.IsEqual(a));
    // Resetting keeps only the id.
    b.GetAnchor(1).Reset();
    EXPECT_EQ(b.GetAnchor(1).m_id, 1);
    // This anchor was copied as kCentre, so kTopLeft is the position that Reset gives.
    EXPECT_EQ(b.GetAnchor(1).m_position, clsAnchorItem::kTopLeft);
}

// The base does not compare items: two lists with one default anchor each are unequal although the
// anchors match. Anchor lists compare their contents instead, as the copying test shows.
TEST_F(Anchors, BaseListsEqualOnlyWhenEmpty) {
    clsLumenListFmt a;
    clsLumenListFmt b;
    EXPECT_TRUE(a.IsEqual(b));
    a.AddItem(std::make_unique<clsAnchorItem>());
    b.AddItem(std::make_unique<clsAnchorItem>());
    EXPECT_FALSE(a.IsEqual(b));
}

TEST_F(Anchors, LoadingAListReplacesItsAnchors) {
    clsAnchorFmt list;
    list.AddAnchor(clsAnchorItem::kCentre).m_offset = {-3, 4};
    list.AddAnchor(clsAnchorItem::kTopRight).m_maxSnappedIn = -1;
    const QByteArray bytes = StoreWith([&](platform::Archive& ar) { list.Serialize(ar); });
    // The list takes 6 bytes of its own and 34 for each anchor, 74 here. A change to either size
    // changes the stored format.
    EXPECT_EQ(bytes.size(), 6 + 2 * 34);

    clsAnchorFmt read;
    // This anchor must be gone after loading; if loading appended, the list would hold three.
    read.AddAnchor(clsAnchorItem::kBottomLeft);
    LoadWith(bytes, 400, [&](platform::Archive& ar) { read.Serialize(ar); });
    EXPECT_TRUE(read.IsEqual(list));
    // IsEqual ignores ids, so the id needs a check of its own. Storing the list again and
    // comparing the bytes also covers stored fields that IsEqual might pass over.
    EXPECT_EQ(read.GetAnchor(1).m_id, 1);
    EXPECT_EQ(read.GetAnchor(1).m_maxSnappedIn, -1);
    EXPECT_EQ(read.m_nextId, 2);
    EXPECT_EQ(StoreWith([&](platform::Archive& ar) { read.Serialize(ar); }), bytes);
}

TEST_F(Anchors, MarkersSitAtTheZoomedAnchorPoints) {
    TestShape* shape = AddShape(page, view, Rect(10, 10, 40, 30));
    shape->m_anchors.SetDefaultAnchors(1u << clsAnchorItem::kRightMiddle); // (40, 20)
    struct Case {
        int zoom;
        QPoint centre;
    } cases[] = {{100, {40, 20}}, {200, {80, 40}}};
    for (const auto& c : cases) {
        view.zoom = c.zoom;
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        // The painter has no scaling set, so DrawMarkers itself must apply the view's zoom to the
        // anchor point.
        shape->m_anchors.DrawMarkers(painter, true);
        painter.end();
        EXPECT_EQ(image.pixelColor(c.centre), QColor(0, 0, 255)) << c.zoom;
        EXPECT_EQ(image.pixelColor(c.centre + QPoint(1, 1)),
                  QGuiApplication::palette().color(QPalette::Base))
            << c.zoom;
        // The same 4 pixel distance is clear at both zooms: the marker's place scales, but its
        // size does not grow with it.
        EXPECT_EQ(image.pixelColor(c.centre + QPoint(4, 0)), QColor(Qt::black)) << c.zoom;
    }
    // Nothing while the preview plays.
    view.editable = false;
    // The zoom is still 200 from the last case, so (80, 40) is where the marker's blue centre
    // would be if it were drawn.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    shape->m_anchors.DrawMarkers(painter, true);
    painter.end();
    EXPECT_EQ(image.pixelColor(80, 40), QColor(Qt::black));
}
