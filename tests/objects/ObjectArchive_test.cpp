// Object records byte for byte: golden records written from the record tables, round
// trips, older file versions and damaged records.

#include "ObjectDoubles.h"

#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"
#include "objects/ObjRotTracker.h"
#include "platform/ArchiveError.h"
#include "support/Bytes.h"

#include <cstring>
#include <gtest/gtest.h>

using platform::ArchiveError;
using platform::Rect;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

class ObjectArchive : public ::testing::Test {
protected:
    ObjectArchive() : view(&page) {
        RegisterTestClasses();
        env.currentPage = &page;
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

// Anchor item record: position, offset, pixel flag, id, snapped in, max in, snapped out,
// max out, grid offset, snap colour, use flag.
Bytes& AnchorItem(Bytes& b, int position, int id) {
    return b.i16(static_cast<int16_t>(position))
        .i32(0)
        .i32(0)
        .u32(1)
        .i16(static_cast<int16_t>(id))
        .i16(0)
        .i16(99)
        .i16(0)
        .i16(99)
        .i16(0)
        .u32(0xFFFFFFFF)
        .u32(0);
}

QByteArray RootGolden() {
    Bytes b;
    b.u16(0xFFFF).u16(0).u16(15).ascii("clsLumenViewObj"); // class record
    b.u8(7).ascii("Frame 1");                              // name
    b.i16(0).i16(0).i16(0).i16(0);                         // no rectangle for a root
    b.u32(400).u32(1).u32(1).i16(-1).u8(0);                // version, flags, no group
    b.u8(1).f64(0.0);                                      // is root, no angle
    b.u32(0).u32(0);                                       // drawing and line style
    b.u32(0x0000FFFF).u32(25);                             // frame colour, display time
    b.i32(-11).i32(400).u8(0).u8(0).u8(34).u8(13).ascii("MS Sans Serif");
    b.u8(0).u8(1).u8(2).u8(1); // character set, precisions, quality
    return b;
}

QByteArray GroupedGolden() {
    Bytes b;
    b.u8(4).ascii("Box1");
    b.i16(10).i16(20).i16(110).i16(70);
    b.u32(400).u32(1).u32(1).i16(3).u8(1);
    // Group record: id, frame as four 32-bit values, name, symbol, anchors.
    b.i32(3).i32(10).i32(20).i32(210).i32(120).u8(4).ascii("Door").u32(0).u8(1);
    b.i16(1).i16(-1).u16(1);
    AnchorItem(b, 4, 0);
    // The object's own anchors.
    b.i16(1).i16(-1).u16(1);
    AnchorItem(b, 5, 0);
    b.u8(0).f64(0.0).u32(1).u32(2);
    // Drawing object part: fill, line, width, pen style, drawing style, line style.
    b.u32(0x000000FF).u32(0).i32(2).i32(0).u32(1).u32(2);
    return b;
}

QByteArray RotatedGolden() {
    Bytes b;
    b.u8(0);
    b.i16(-20).i16(-10).i16(30).i16(90);
    b.u32(400).u32(1).u32(1).i16(-1).u8(0);
    b.i16(0).i16(-1).u16(0); // empty anchor list
    b.u8(0).f64(30.0);
    b.i16(-45).i16(15).i16(55).i16(65); // unrotated rectangle
    b.u32(0).u32(0);
    b.u32(0xFFFFFFFF).u32(0xFFFFFFFF).i32(1).i32(0).u32(0).u32(0);
    return b;
}

} // namespace

TEST_F(ObjectArchive, FrameRootWithItsFontIsStoredAsTabled) {
    clsLumenViewObj root;
    root.m_name = QStringLiteral("Frame 1");
    root.m_fillColor = platform::RGB(255, 255, 0);
    root.m_displayTime = 25;
    ASSERT_TRUE(
        root.m_frameFont.SetText(QStringLiteral("-11,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif")));
    EXPECT_TRUE(SameBytes(RootGolden(), StoreRecord(root, true)));

    auto loaded = LoadTagged(RootGolden());
    auto* read = dynamic_cast<clsLumenViewObj*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_name, QStringLiteral("Frame 1"));
    EXPECT_EQ(read->GetFrameColor(), platform::RGB(255, 255, 0));
    EXPECT_EQ(read->m_displayTime, 25);
    EXPECT_TRUE(read->m_frameFont.IsSameFont(root.m_frameFont));
    EXPECT_TRUE(SameBytes(RootGolden(), StoreRecord(*read, true)));
}

TEST_F(ObjectArchive, GroupedObjectWithAnchorsIsStoredAsTabled) {
    TestShape shape;
    const Rect rect(10, 20, 110, 70);
    shape.InitNew(&view, &rect, false);
    shape.m_name = QStringLiteral("Box1");
    shape.m_groupId = 3;
    auto group = std::make_unique<clsGroupInfo>();
    group->m_groupId = 3;
    group->m_groupFrame = Rect(10, 20, 210, 120);
    group->m_groupName = QStringLiteral("Door");
    group->m_anchorHolder.SetDefaultAnchors(1u << clsAnchorItem::kTopCentre);
    shape.SetGroupInfo(std::move(group));
    shape.m_anchors.SetDefaultAnchors(1u << clsAnchorItem::kRightMiddle);
    shape.m_fillColor = platform::RGB(255, 0, 0);
    shape.m_lineColor = platform::RGB(0, 0, 0);
    shape.m_lineWidth = 2;
    shape.m_drawingStyle = clsLumenObj::kTranslucent;
    shape.m_lineStyle = clsLumenObj::kDash;
    EXPECT_TRUE(SameBytes(GroupedGolden(), StoreRecord(shape)));

    TestShape read;
    LoadRecord(read, GroupedGolden());
    ASSERT_NE(read.GetOwnGroupInfo(), nullptr);
    EXPECT_EQ(read.GetOwnGroupInfo()->m_groupName, QStringLiteral("Door"));
    EXPECT_EQ(read.GetOwnGroupInfo()->GetGroupRect(), Rect(10, 20, 210, 120));
    EXPECT_EQ(read.GetAnchorList(1)->GetCount(), 1);
    EXPECT_EQ(read.m_lineWidth, 2);
    EXPECT_TRUE(SameBytes(GroupedGolden(), StoreRecord(read)));
}

TEST_F(ObjectArchive, RotatedObjectKeepsItsUnrotatedRectangleAndNegativeCoordinates) {
    TestShape shape;
    const Rect rect(-20, -10, 30, 90);
    shape.InitNew(&view, &rect, false);
    shape.SetAngle(30.0);
    shape.SetUnrotatedRect(Rect(-45, 15, 55, 65));
    EXPECT_TRUE(SameBytes(RotatedGolden(), StoreRecord(shape)));

    TestShape read;
    LoadRecord(read, RotatedGolden());
    EXPECT_EQ(read.GetBoundRect(false), Rect(-20, -10, 30, 90));
    EXPECT_EQ(read.GetTracker()->m_rectBounds, Rect(-45, 15, 55, 65));
    EXPECT_EQ(read.GetTracker()->m_dAngle, 30.0);
    // The drawn points are rebuilt from the outline of the unrotated rectangle.
    ASSERT_EQ(read.GetDrawnPoints().size(), 5u);
    EXPECT_EQ(read.GetPoints()[0], platform::Point(-50, -25));
    EXPECT_TRUE(SameBytes(RotatedGolden(), StoreRecord(read)));
}

TEST_F(ObjectArchive, UnrotatedObjectStoresNoUnrotatedRectangle) {
    TestShape shape;
    const Rect rect(0, 0, 40, 40);
    shape.InitNew(&view, &rect, false);
    const QByteArray bytes = StoreRecord(shape);
    // name, rectangle, version, flags, group, anchors, root byte, angle, styles, drawing part
    EXPECT_EQ(bytes.size(), 1 + 8 + 12 + 3 + 6 + 1 + 8 + 8 + 24);
}

TEST_F(ObjectArchive, Version300RecordLacksTheStylesAndTheDrawingPart) {
    Bytes b;
    b.u8(1).ascii("A").i16(5).i16(6).i16(50).i16(60);
    b.u32(300).u32(0).u32(1).i16(-1).u8(0);
    b.i16(0).i16(-1).u16(0);
    b.u8(0).f64(0.0);
    TestShape read;
    read.m_drawingStyle = clsLumenObj::kTranslucent;
    LoadRecord(read, b, 300);
    EXPECT_EQ(read.m_name, QStringLiteral("A"));
    EXPECT_EQ(read.GetBoundRect(false), Rect(5, 6, 50, 60));
    EXPECT_EQ(read.m_version, 300);
    EXPECT_FALSE(read.m_enabled);
    // Fields the older file lacks keep what the object held.
    EXPECT_EQ(read.m_drawingStyle, clsLumenObj::kTranslucent);
    EXPECT_EQ(read.m_fillColor, platform::kColorNone);
    EXPECT_EQ(read.m_lineWidth, 1);
    // Storing always writes the newest layout.
    EXPECT_EQ(StoreRecord(read).size(), b.data().size() + 8 + 24);
}

TEST_F(ObjectArchive, FrameRootIgnoresAStoredAngle) {
    QByteArray bytes = RootGolden();
    // The angle of a root record is read and dropped; no unrotated rectangle follows.
    const int angleAt = 2 + 2 + 2 + 15 + 1 + 7 + 8 + 12 + 2 + 1 + 1;
    QByteArray angle(8, 0);
    const double thirty = 30.0;
    memcpy(angle.data(), &thirty, 8);
    bytes.replace(angleAt, 8, angle);
    auto loaded = LoadTagged(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<clsLumenObj*>(loaded.get())->GetTracker()->m_dAngle, 0.0);
}

TEST_F(ObjectArchive, PageListRoundTripsWithClassBackReferences) {
    AddShape(page, view, Rect(0, 0, 10, 10), QStringLiteral("One"));
    AddShape(page, view, Rect(-5, -5, 20, 20), QStringLiteral("Two"));
    const QByteArray bytes = StoreList(page.objects);
    clsOwnedObjArray read;
    LoadList(read, bytes);
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_EQ(read[1]->m_name, QStringLiteral("Two"));
    EXPECT_EQ(read[1]->GetBoundRect(false), Rect(-5, -5, 20, 20));
    EXPECT_TRUE(SameBytes(bytes, StoreList(read)));
}

TEST_F(ObjectArchive, TruncatedRecordsRaiseArchiveErrors) {
    const QByteArray grouped = GroupedGolden();
    for (int size = 0; size < grouped.size(); ++size) {
        TestShape read;
        EXPECT_THROW(LoadRecord(read, grouped.left(size)), ArchiveError) << size;
    }
    const QByteArray root = RootGolden();
    for (int size = 0; size < root.size(); ++size) {
        EXPECT_THROW(LoadTagged(root.left(size)), ArchiveError) << size;
    }
}

TEST_F(ObjectArchive, CountsBeyondTheDataAreRefusedBeforeReading) {
    // The group's anchor count claims far more items than the bytes hold.
    QByteArray bytes = GroupedGolden();
    const int groupAnchorCount = 1 + 4 + 8 + 12 + 2 + 1 + 4 + 16 + 5 + 4 + 1 + 4;
    ASSERT_EQ(static_cast<uint8_t>(bytes[groupAnchorCount]), 1);
    bytes[groupAnchorCount] = static_cast<char>(0xFF);
    bytes[groupAnchorCount + 1] = static_cast<char>(0x7F);
    TestShape read;
    EXPECT_THROW(LoadRecord(read, bytes), ArchiveError);
    EXPECT_EQ(read.GetOwnGroupInfo(), nullptr);
}

TEST_F(ObjectArchive, GroupFrameOrAnchorOffThePageIsDamage) {
    // A frame edge or an anchor offset near 2^30 overflowed the paint rectangle of the
    // first update.
    const int frameRight = 1 + 4 + 8 + 12 + 2 + 1 + 4 + 8;
    const int anchorOffsetX = 1 + 4 + 8 + 12 + 2 + 1 + 4 + 16 + 5 + 4 + 1 + 4 + 2 + 2;
    for (const int at : {frameRight, anchorOffsetX}) {
        QByteArray bytes = GroupedGolden();
        bytes[at + 3] = static_cast<char>(0x44);
        TestShape read;
        EXPECT_THROW(LoadRecord(read, bytes), ArchiveError) << at;
    }
}

TEST_F(ObjectArchive, ObjectListedTwiceIsDamage) {
    AddShape(page, view, Rect(0, 0, 10, 10), QStringLiteral("One"));
    QByteArray bytes = StoreList(page.objects);
    // Count 2, and the second entry a back-reference to the first object (index 2).
    bytes[0] = 2;
    bytes.append(Bytes().u16(2).data());
    clsOwnedObjArray read;
    EXPECT_THROW(LoadList(read, bytes), ArchiveError);
    EXPECT_EQ(read.GetSize(), 0);
}
