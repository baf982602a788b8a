// The object base: creation, naming, rotation, hit testing, selection, copying, geometry
// bookkeeping and drawing.

#include "ObjectDoubles.h"

#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"
#include "objects/ObjRotTracker.h"
#include "objects/properties/PropList.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;

namespace {

// Exercises the behaviour shared by drawing objects on a fake environment, page and view, mostly
// through the small TestShape. Much of it concerns two rectangles held by the tracker: the bounds
// of what is drawn, and the unrotated rectangle, which together with the angle describes a turned
// shape. SetAngle followed by Update brings the bounds in line, and SetRect carries changes back
// to the unrotated rectangle. Tests switch modes by writing fields of `env` and `view`, which the
// objects consult when called, so the order of those writes is part of each test.
class LumenObj : public ::testing::Test {
protected:
    LumenObj() : view(&page) {
        env.currentPage = &page;
        env.activeView = &view;
    }

    // Update has to follow SetAngle, since the tests read bounds and drawn points that must
    // already reflect the angle.
    TestShape* Rotated(const Rect& rect, double angle) {
        TestShape* shape = AddShape(page, view, rect);
        shape->SetAngle(angle);
        shape->Update(true, 0);
        return shape;
    }

    // The order of these members matters: the page must exist before the view that is given its
    // address, and destruction runs the other way round.
    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

} // namespace

TEST_F(LumenObj, NewObjectTakesTheOptionDefaults) {
    env.options.ObjFrgndColor = platform::RGB(1, 2, 3);
    env.options.ObjBkgndColor = platform::RGB(4, 5, 6);
    env.options.ObjIsVisible = false;
    env.options.ObjPenWidth = 3;
    env.options.ObjRectStyle = clsLumenObj::kTranslucent;
    env.options.DefaultObjectFont.lfHeight = -13;
    env.options.DefaultObjectFont.SetFaceName(QStringLiteral("Liberation Sans"));
    TestShape shape;
    // The options are filled in before this call because InitNew is what copies them into the
    // object. A null rectangle gives the default box of 100 by 100.
    shape.InitNew(&view, nullptr, true);
    EXPECT_EQ(shape.GetBoundRect(false), Rect(0, 0, 100, 100));
    EXPECT_EQ(shape.GetTracker()->m_rectBounds, Rect(0, 0, 100, 100));
    EXPECT_EQ(shape.m_lineColor, platform::RGB(1, 2, 3));
    EXPECT_EQ(shape.m_fillColor, platform::RGB(4, 5, 6));
    EXPECT_FALSE(shape.m_visible);
    EXPECT_TRUE(shape.m_enabled);
    EXPECT_EQ(shape.m_lineWidth, 3);
    EXPECT_EQ(shape.m_drawingStyle, clsLumenObj::kTranslucent);
    EXPECT_EQ(shape.m_font.LogFont().FaceName(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(shape.GetPointCount(), 5);
    EXPECT_EQ(shape.GetTracker()->m_nHandleSize, 7);
    EXPECT_EQ(shape.GetTracker()->m_sizeMin, platform::Size(10, 10));
}

TEST_F(LumenObj, MakeUniqueNameTakesTheFirstFreeNumber) {
    AddShape(page, view, Rect(0, 0, 10, 10), QStringLiteral("Rectangle1"));
    AddShape(page, view, Rect(0, 0, 10, 10), QStringLiteral("rectangle2"));
    // `n` is the first number to try and `next` the number to continue with. In the first case
    // Rectangle1 is taken, Rectangle2 is free because case counts, and 3 is returned.
    struct Case {
        const char* own;
        int n;
        const char* name;
        int next;
    } cases[] = {
        {"", 1, "Rectangle2", 3},           // taken names are skipped; "rectangle2" is another name
        {"Keep", 1, "Keep", 1},             // a free own name is kept, no number used
        {"Rectangle1", 1, "Rectangle2", 3}, // an own name already on the page is replaced
        {"Keep", -1, "Rectangle", -1},      // a negative number names it the base
        {"", 7, "Rectangle7", 8},
    };
    for (const auto& c : cases) {
        // The shape is not added to the page, so a clash can come only from the two shapes placed
        // there above.
        TestShape shape;
        shape.InitNew(&view, nullptr, false);
        shape.m_name = QString::fromLatin1(c.own);
        EXPECT_EQ(shape.MakeUniqueName(QStringLiteral("Rectangle"), c.n), c.next) << c.own;
        EXPECT_EQ(shape.m_name, QString::fromLatin1(c.name)) << c.own;
    }
    // An object already on the page finds itself and is renamed.
    TestShape* onPage = AddShape(page, view, Rect(0, 0, 10, 10), QStringLiteral("Box"));
    onPage->MakeUniqueName(QStringLiteral("Box"), 1);
    EXPECT_EQ(onPage->m_name, QStringLiteral("Box1"));
}

TEST_F(LumenObj, TypeNamesComeFromTheStringTable) {
    // Neither object is initialised or placed on a page; the names are available without that.
    TestShape shape;
    clsLumenViewObj root;
    EXPECT_EQ(shape.GetTypeName(), QStringLiteral("Object"));
    EXPECT_EQ(root.GetTypeName(), QStringLiteral("Frame"));
    EXPECT_EQ(shape.GetDefaultFileName(), QStringLiteral("TestShape"));
}

TEST_F(LumenObj, RotatePointsTruncatesTowardZero) {
    // Inputs are offsets from the centre (50, 25), outputs are page points, and a positive angle
    // turns clockwise on the screen. For (50, 25) by 90 degrees the offset becomes (-25, 50),
    // which gives (25, 75). One half is added before the cut, which rounds positive values to the
    // nearest but shifts negative ones up.
    struct Case {
        Point in;
        double angle;
        Point out;
    } cases[] = {
        {{-50, -25}, 90.0, {75, -24}}, // y' = -24.5 truncates to -24, not the nearest -25
        {{50, 25}, 90.0, {25, 75}},     {{-50, -25}, 0.0, {0, 0}},
        {{-50, -25}, 180.0, {100, 50}}, {{-50, -25}, 540.0, {100, 50}}, // one wrap of the angle
        {{10, 0}, -90.0, {50, 15}},
    };
    for (const auto& c : cases) {
        Point out;
        clsLumenObj::RotatePoints(&c.in, &out, 1, c.angle, 50, 25);
        EXPECT_EQ(out, c.out) << c.in.x << "," << c.in.y << " by " << c.angle;
    }
    // The same array as source and destination takes page points about the centre.
    Point inPlace(0, 0);
    // Passing one array twice changes the meaning of the input: (0, 0) is first taken relative to
    // the centre as (-50, -25), and then gives the same result as the first case above.
    clsLumenObj::RotatePoints(&inPlace, &inPlace, 1, 90.0, 50, 25);
    EXPECT_EQ(inPlace, Point(75, -24));
}

TEST_F(LumenObj, RotationRebuildsTheBoundsFromTheDrawnPoints) {
    TestShape* shape = Rotated(Rect(0, 0, 100, 50), 90.0);
    // The bounding rectangle of the turned outline, about the old centre (50, 25).
    EXPECT_EQ(shape->GetBoundRect(false), Rect(25, -24, 75, 75));
    // The unrotated rectangle is untouched by the turn. The new bounds are 99 high instead of 100,
    // because the top corners truncate from -24.5 to -24 while the bottom ones land on 75.
    EXPECT_EQ(shape->GetTracker()->m_rectBounds, Rect(0, 0, 100, 50));
    EXPECT_TRUE(shape->IsRotatedShape());
    EXPECT_FALSE(shape->IsLineShape());
    // Moving a rotated shape moves its unrotated rectangle along.
    shape->SetRect(Rect(35, -14, 85, 85));
    EXPECT_EQ(shape->GetTracker()->m_rectBounds, Rect(10, 10, 110, 60));
}

TEST_F(LumenObj, HitTestFollowsTheRotatedOutline) {
    TestShape* shape = Rotated(Rect(0, 0, 100, 100), 45.0);
    // The points are derived from the actual bounds, as the half diagonal of the turned square,
    // about 70.7, is not a whole number.
    const Rect bounds = shape->GetBoundRect(false);
    // The hit codes are 8 for the body of the shape and -1 for a miss; the handle test below also
    // gets 0, for the top-left handle.
    struct Case {
        Point pt;
        int hit;
    } cases[] = {
        {bounds.CenterPoint(), 8},
        {{bounds.left + 2, bounds.top + 2}, -1}, // inside the bounds, outside the diamond
        {{bounds.right + 20, bounds.top}, -1},   // outside the bounds
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape->HitTest(c.pt), c.hit) << c.pt.x << "," << c.pt.y;
    }
}

TEST_F(LumenObj, HitTestOfHandlesDependsOnTheMode) {
    TestShape* shape = AddShape(page, view, Rect(100, 100, 200, 200));
    shape->Select(true);
    // The point is two pixels outside the rectangle, so without handles it is a plain miss.
    const Point corner(98, 98); // on the top-left handle
    EXPECT_EQ(shape->HitTest(corner), 0);
    view.canSnapHandles = false;
    EXPECT_EQ(shape->HitTest(corner), -1);
    // Handles are switched back on first, so that the preview is the one difference from the first
    // check. There the same point reports the body instead of a handle.
    view.canSnapHandles = true;
    view.editable = false; // the preview plays
    EXPECT_EQ(shape->HitTest(corner), 8);
    EXPECT_EQ(shape->HitTest(Point(150, 150)), 8);
    EXPECT_EQ(shape->HitTest(Point(300, 300)), -1);
}

TEST_F(LumenObj, SelectionMarksLiveInTheTrackerStyle) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 50, 50));
    EXPECT_FALSE(shape->IsSelected());
    shape->Select(true);
    EXPECT_EQ(shape->GetTracker()->m_nStyle, 0x10u); // hatched border cleared
    EXPECT_TRUE(shape->m_changed);
    EXPECT_EQ(view.reports.size(), 1u);
    // Cleared by hand so that the checks below show what the next call does by itself.
    shape->m_changed = false;
    shape->Select(false);
    // Select(false) still leaves the shape selected; its argument decides the border bit 0x80,
    // which is the whole difference between 0x10 and 0x90. Deselect is what ends the selection.
    EXPECT_EQ(shape->GetTracker()->m_nStyle, 0x90u);
    EXPECT_FALSE(shape->m_changed); // it was selected already
    shape->Deselect(true);
    EXPECT_FALSE(shape->IsSelected());
    EXPECT_TRUE(shape->m_changed);
}

// Gathering the properties of a selected object leaves its tracker as it was.
TEST_F(LumenObj, GatheringPropertiesKeepsTheSelectionAndMinimumSize) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 50, 50));
    shape->Select(true);
    // A value other than the initial 10 by 10, so that a reset to the default while gathering
    // would be noticed.
    shape->GetTracker()->m_sizeMin = {21, 21};
    clsPropList list;
    shape->GetProperties(list, true);
    EXPECT_GT(list.GetSize(), 0);
    EXPECT_TRUE(shape->IsSelected());
    EXPECT_EQ(shape->GetTracker()->m_nStyle, 0x10u);
    EXPECT_EQ(shape->GetTracker()->m_sizeMin, platform::Size(21, 21));
}

TEST_F(LumenObj, CloneCopiesEverythingButOwnsItsOwnGroupRecord) {
    // A turned shape makes the copy prove more: its angle, drawn points and bounds must all match,
    // not just one upright rectangle.
    TestShape* shape = Rotated(Rect(10, 10, 110, 60), 30.0);
    shape->m_name = QStringLiteral("Original");
    shape->m_groupId = 2;
    auto group = std::make_unique<clsGroupInfo>();
    group->m_groupName = QStringLiteral("G");
    group->m_groupFrame = Rect(0, 0, 300, 300);
    group->m_anchorHolder.SetDefaultAnchors(0xF0);
    // Ownership passes to the shape here and `group` is left empty, so the record is reached
    // through GetOwnGroupInfo from now on.
    shape->SetGroupInfo(std::move(group));
    shape->m_anchors.SetDefaultAnchors(0x1F0);
    shape->m_lineWidth = 4;
    shape->m_movable = false;

    std::unique_ptr<clsLumenObj> copy = shape->Clone();
    // Clone returns a pointer to the base class. `copy` keeps the ownership, and `clone` is a
    // borrowed view of the same object as a TestShape.
    auto* clone = dynamic_cast<TestShape*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_name, QStringLiteral("Original"));
    EXPECT_EQ(clone->m_lineWidth, 4);
    EXPECT_FALSE(clone->IsMovable());
    EXPECT_EQ(clone->GetBoundRect(false), shape->GetBoundRect(false));
    EXPECT_EQ(clone->GetTracker()->m_dAngle, 30.0);
    EXPECT_EQ(clone->GetDrawnPoints(), shape->GetDrawnPoints());
    ASSERT_NE(clone->GetOwnGroupInfo(), nullptr);
    // Different addresses with equal contents: a shared record would let an edit of one object's
    // group change the other's, as the last lines of the test try out.
    EXPECT_NE(clone->GetOwnGroupInfo(), shape->GetOwnGroupInfo());
    EXPECT_EQ(clone->GetOwnGroupInfo()->m_groupName, QStringLiteral("G"));
    EXPECT_TRUE(clone->GetOwnGroupInfo()->GetAnchorList(0)->IsEqual(
        *shape->GetOwnGroupInfo()->GetAnchorList(0)));
    // The clone's tracker is unselected and belongs to the clone.
    EXPECT_EQ(clone->GetTracker()->m_pObject, clone);
    // Changing the copy's group leaves the original's alone.
    clone->GetOwnGroupInfo()->m_groupName = QStringLiteral("H");
    EXPECT_EQ(shape->GetOwnGroupInfo()->m_groupName, QStringLiteral("G"));
}

TEST_F(LumenObj, SetRectMovesTheGroupFrameAlong) {
    TestShape* shape = AddShape(page, view, Rect(10, 10, 60, 60));
    auto group = std::make_unique<clsGroupInfo>();
    group->m_groupFrame = Rect(10, 10, 200, 100);
    shape->SetGroupInfo(std::move(group));
    // The shape keeps its size and moves by (5, -5), and the frame follows: (10, 10, 200, 100)
    // becomes (15, 5, 205, 95).
    shape->SetRect(Rect(15, 5, 65, 55));
    EXPECT_EQ(shape->GetOwnGroupInfo()->GetGroupRect(), Rect(15, 5, 205, 95));
}

TEST_F(LumenObj, ResizingARotatedShapeFitsItsUnrotatedRectangle) {
    TestShape* shape = Rotated(Rect(0, 0, 100, 50), 90.0);
    const Rect bounds = shape->GetBoundRect(false); // 50 wide
    // The old bounds are 50 by 99 and the new ones 100 by 200. The width factor 100 / 50 = 2 is
    // applied to both sides of the 100 by 50 rectangle; the height ratio of about 2.02 is not
    // used.
    shape->SetRect(Rect(bounds.left, bounds.top, bounds.left + 100, bounds.top + 200));
    // Both sides scale by the width factor 2 and centre on the new bounds.
    EXPECT_EQ(shape->GetTracker()->m_rectBounds.GetSize(), platform::Size(200, 100));
    EXPECT_EQ(shape->GetTracker()->m_dAngle, 90.0);

    // A bounding rectangle that had no width gives no scale factor: the size is kept.
    shape->GetTracker()->m_rect = Rect(bounds.left, bounds.top, bounds.left, bounds.top + 50);
    shape->SetRect(Rect(0, 0, 80, 40));
    EXPECT_EQ(shape->GetTracker()->m_rectBounds.GetSize(), platform::Size(200, 100));
}

TEST_F(LumenObj, StatusRectInGridCells) {
    TestShape* shape = AddShape(page, view, Rect(17, 9, 40, 30));
    EXPECT_EQ(shape->GetStatusRect(true), Rect(17, 9, 40, 30));
    view.gridCell = true;
    EXPECT_EQ(shape->GetStatusRect(true), Rect(3, 2, 4, 3));
    // A zero grid size counts as one pixel instead of dividing by zero.
    view.gridWidth = 0;
    view.gridHeight = 0;
    // Cells are counted from one, so with a size of one pixel the corner (17, 9) is cell (18, 10).
    // The right and bottom values are one cell further on and do not follow the shape's own extent
    // of 23 by 21.
    EXPECT_EQ(shape->GetStatusRect(true), Rect(18, 10, 19, 11));
}

TEST_F(LumenObj, PaintRectIncludesHandlesAndAnchorMargins) {
    clsLumenDrawObj plain;
    const Rect rect(100, 100, 200, 200);
    plain.InitNew(&view, &rect, false);
    EXPECT_EQ(plain.GetPaintRect(false), rect);
    plain.Select(true);
    EXPECT_EQ(plain.GetPaintRect(false), Rect(92, 92, 208, 208)); // handle size 7 + 1

    // An object with anchors keeps room for their markers: 10 pixels at least.
    TestShape* shape = AddShape(page, view, rect);
    // The margin is the anchor's offset plus the ten pixels for the marker: 25 + 10 = 35, so 100
    // becomes 65 and 200 becomes 235. It is applied on all four sides, although the anchor is
    // offset to one side.
    shape->m_anchors.GetAnchorFmt().AddAnchor(clsAnchorItem::kRightMiddle).m_offset = {25, 0};
    EXPECT_EQ(shape->GetPaintRect(false), Rect(65, 65, 235, 235));
    // Grouped: the group frame grown the same way.
    shape->m_groupId = 1;
    auto group = std::make_unique<clsGroupInfo>();
    group->m_groupFrame = Rect(100, 100, 300, 300);
    shape->SetGroupInfo(std::move(group));
    // The margin is back to 10 here: the shape's own anchor offset of 25 no longer counts once the
    // group frame is used.
    EXPECT_EQ(shape->GetPaintRect(false), Rect(90, 90, 310, 310));
}

TEST_F(LumenObj, FontFallsBackToTheFrameThenTheDefault) {
    TestShape shape;
    env.defaultFont.lfHeight = -11;
    // The frame's font has to be emptied first, since it takes precedence over the environment's
    // default. The test then climbs the order step by step: default -11, frame -20, the caller's
    // own font -30.
    page.root->m_frameFont.Clear();
    EXPECT_EQ(shape.GetFontRef(nullptr).lfHeight, -11);
    page.root->m_frameFont.LogFont().lfHeight = -20;
    EXPECT_EQ(shape.GetFontRef(nullptr).lfHeight, -20);
    platform::LogFont own;
    own.lfHeight = -30;
    EXPECT_EQ(shape.GetFontRef(&own).lfHeight, -30);
    EXPECT_EQ(shape.GetPageColor(nullptr), page.root->GetFrameColor());
}

namespace {

// The longest run of line pixels along row y.
int LongestRun(const QImage& image, int y) {
    int longest = 0;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        run = image.pixelColor(x, y) == Qt::black ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

TEST_F(LumenObj, DashLineStyleIsDrawnDashedNotDotted) {
    // The allowed ranges do not overlap, so a dash drawn as dots, with runs of at most 2, fails
    // its minimum of 3.
    struct Case {
        int lineStyle;
        int minRun;
        int maxRun;
    } cases[] = {
        {clsLumenObj::kSolid, 60, 200}, {clsLumenObj::kDot, 1, 2}, {clsLumenObj::kDash, 3, 8}};
    for (const auto& c : cases) {
        TestShape* shape = AddShape(page, view, Rect(10, 10, 90, 50));
        shape->m_lineColor = platform::RGB(0, 0, 0);
        // Without a fill, the black pixels on the measured row can come only from the outline.
        shape->m_fillColor = platform::kColorNone;
        shape->m_lineWidth = 1;
        shape->m_lineStyle = c.lineStyle;
        shape->Update(true, 0);
        QImage image(100, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        shape->DrawOutline(painter, true);
        painter.end();
        // Row 10 is the top edge of the rectangle, which runs 80 pixels from x = 10 to x = 90.
        const int run = LongestRun(image, 10);
        EXPECT_GE(run, c.minRun) << "line style " << c.lineStyle;
        EXPECT_LE(run, c.maxRun) << "line style " << c.lineStyle;
    }
}

TEST_F(LumenObj, TransparentOrNoneColoursAreNotDrawn) {
    // The key colour matches both the outline and the fill. It is green on white paper, so ink
    // from either would show at the corner (10, 10) or in the middle (30, 30).
    env.options.TransColor = platform::RGB(0, 255, 0);
    TestShape* shape = AddShape(page, view, Rect(10, 10, 50, 50));
    shape->m_lineColor = platform::RGB(0, 255, 0);
    shape->m_fillColor = platform::RGB(0, 255, 0);
    shape->Update(true, 0);
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    shape->DrawOutline(painter, true);
    painter.end();
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_TRUE(shape->IsFillTransparent());
}

namespace {

// Replaces drawing with a counter, so a test can tell whether Paint reached Draw without looking
// at pixels.
class CountingShape : public TestShape {
public:
    void Draw(QPainter&) override { ++draws; }
    int draws = 0;
};

} // namespace

TEST_F(LumenObj, EveryObjectIsDrawnWhileThePreviewPlays) {
    CountingShape shape;
    shape.InitNew(&view, nullptr, false);
    // Set after InitNew, which would otherwise overwrite the flag with the option's default.
    shape.m_visible = false; // never latched: the shown flag stays clear
    view.editable = false;
    // The image is not filled because its pixels are not read. It is declared before the painter
    // so that it outlives it.
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    shape.Paint(painter);
    EXPECT_EQ(shape.draws, 1);
}

TEST_F(LumenObj, PropertyChangesReshapeTheRectangle) {
    TestShape* shape = AddShape(page, view, Rect(10, 20, 60, 80));
    // Property edits come in two steps: the field is written first, then OnPropertyChanged is told
    // which one changed and rebuilds the rectangles. Here the right edge becomes 10 + 100 = 110.
    shape->m_width = 100;
    shape->OnPropertyChanged(clsLumenObj::kPropWidth);
    EXPECT_EQ(shape->GetBoundRect(false), Rect(10, 20, 110, 80));
    shape->GetTracker()->m_rect.left = -5; // the Left property writes the field
    shape->OnPropertyChanged(clsLumenObj::kPropLeft);
    // Changing Left moves the shape and does not stretch it: the width stays 100, so the right
    // edge goes from 110 to 95.
    EXPECT_EQ(shape->GetBoundRect(false), Rect(-5, 20, 95, 80));
    EXPECT_EQ(shape->GetTracker()->m_rectBounds, Rect(-5, 20, 95, 80));
}

TEST_F(LumenObj, GroupRecordOfASelectedMemberIsFoundThroughTheSelection) {
    TestShape* first = AddShape(page, view, Rect(0, 0, 10, 10));
    TestShape* second = AddShape(page, view, Rect(20, 0, 30, 10));
    first->m_groupId = second->m_groupId = 4;
    // One member carries the record for the whole group; the other is tied to it by the shared
    // group number.
    first->SetGroupInfo(std::make_unique<clsGroupInfo>());
    view.selection.Add(first);
    view.selection.Add(second);
    // Being in the view's selection list is not enough: the object itself must also be marked as
    // selected before it looks there for the record.
    EXPECT_EQ(second->GetGroupInfo(), nullptr); // not selected yet
    second->Select(false);
    EXPECT_EQ(second->GetGroupInfo(), first->GetOwnGroupInfo());
    // Kind-0 anchors of a grouped carrier are the group's, owned by the carrier.
    clsAnchorHolder* holder = first->GetAnchorHolder(0);
    EXPECT_EQ(holder, first->GetOwnGroupInfo()->GetAnchorHolder(0));
    EXPECT_EQ(holder->m_owner, first);
}

TEST_F(LumenObj, OverlapInGridCellModeIsReported) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 50, 50));
    // The two rectangles share the area from (40, 40) to (50, 50).
    AddShape(page, view, Rect(40, 40, 90, 90));
    shape->Update(true, 0);
    EXPECT_TRUE(view.overlapNotices.empty());
    view.gridCell = true;
    shape->Update(true, 0);
    // One notice is expected, and it names the object that was updated, not the one it overlaps.
    ASSERT_EQ(view.overlapNotices.size(), 1u);
    EXPECT_EQ(view.overlapNotices[0], shape);
}
