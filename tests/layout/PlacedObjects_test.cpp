// Objects put back on the page (by Undo, Redo and Paste) stand where they were stored,
// turned or not, at any position, a polyline with its vertices as they were; pasted groups
// take their ids from the view's counter.

#include "LayoutDoubles.h"

#include "layout/EditStep.h"
#include "objects/BaseLineObj.h"
#include "objects/BrushObj.h"
#include "objects/DrawingTools.h"
#include "objects/GroupInfo.h"
#include "objects/LineEndLink.h"
#include "objects/ObjRotTracker.h"
#include "objects/PolyLineObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/Archive.h"
#include "support/Bytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <vector>

using platform::Point;
using platform::Rect;

namespace {

class PlacedObjectsTest : public ViewInFrameTest<> {
protected:
    PlacedObjectsTest() : ViewInFrameTest(QSize(400, 300), QSize(400, 300)) {
        TurnGridOff();
        f.RegisterTools();
        QGuiApplication::clipboard()->clear();
    }

    clsLumenObj* Add(unsigned tool, const Rect& rect) {
        std::unique_ptr<clsLumenObj> object = View().CreateObjectForTool(tool);
        object->InitNew(&View(), &rect, true);
        object->SetTextContent(QStringLiteral("Turned"));
        clsLumenObj* raw = object.get();
        EXPECT_TRUE(View().AddObject(std::move(object), false));
        return raw;
    }

    // An object turned by the angle, then moved to the position, as the Property Sheet's
    // Rotation Angle and Left and Top rows set them.
    clsLumenObj* AddTurned(unsigned tool, const Rect& rect, double angle, Point topLeft) {
        clsLumenObj* object = Add(tool, rect);
        object->SetAngle(angle);
        object->Update(true, 0);
        Rect r = object->GetBoundRect(false);
        r.OffsetRect(topLeft.x - r.left, topLeft.y - r.top);
        object->SetRect(r);
        object->Update(true, 0);
        return object;
    }

    // Every object of the page as the file stores it, front-most first.
    QByteArray PageBytes() {
        return testsupport::Archived([this](platform::Archive& ar) {
            for (int i = 0; i < Objects().GetSize(); ++i) {
                ar.WriteObject(Objects()[i]);
            }
        });
    }

    // Undo and Redo, round after round, give back the page before and after the edit.
    void ExpectUndoAndRedoGiveBack(const QByteArray& before, const QByteArray& after, int rounds) {
        for (int round = 0; round < rounds; ++round) {
            View().OnEditUndo();
            EXPECT_EQ(PageBytes(), before) << "undo " << round;
            View().OnEditRedo();
            EXPECT_EQ(PageBytes(), after) << "redo " << round;
        }
    }

    void Clear() {
        View().DeselectAll(false);
        View().ClearUndoHistory();
        Objects().DeleteAll();
    }
};

struct Turned {
    unsigned tool;
    double angle;
    Point topLeft;
};

// Angles either way round and positions on the page, off its left and top edges and far
// off them.
const Turned kTurned[] = {
    {kToolEllipse, -45.0, {75, 4}},      {kToolEllipse, -45.0, {-75, -45}},
    {kToolEllipse, 135.0, {41, 17}},     {kToolText, 30.0, {-100, 20}},
    {kToolText, 30.0, {-1590, 33}},      {kToolText, 30.0, {-1600, -7}},
    {kToolText, 30.0, {300, 100}},       {kToolRectangle, 10.5, {-33, 51}},
    {kToolRectangle, -72.0, {120, -19}}, {kToolEllipse, 17.0, {-1, -1}},
};

TEST_F(PlacedObjectsTest, RedoAndUndoGiveBackThePageByteForByteWhateverTheAngleAndPlace) {
    for (const Turned& c : kTurned) {
        SCOPED_TRACE(testing::Message() << c.tool << " at " << c.angle << " degrees, left "
                                        << c.topLeft.x << ", top " << c.topLeft.y);
        Clear();
        clsLumenObj* object = AddTurned(c.tool, Rect(0, 0, 41, 27), c.angle, c.topLeft);
        ASSERT_TRUE(object->IsRotatedShape());
        const QByteArray arranged = PageBytes();
        clsEditStep(View(), clsUndoSnapshot::kProperty).Commit();
        object->m_fillColor = platform::RGB(10, 200, 30);
        object->Update(false, 0);
        const QByteArray edited = PageBytes();
        ASSERT_NE(edited, arranged);
        ExpectUndoAndRedoGiveBack(arranged, edited, 3);
    }
}

TEST_F(PlacedObjectsTest, UndoGivesBackATextNarrowerThanItsWordsAsItWas) {
    // A text squeezed below its longest word (as a scaled group leaves its members) grows
    // on its next edit; Undo of that edit gives the narrow box back, selected as it was.
    clsLumenObj* text = Add(kToolText, Rect(20, 30, 120, 70));
    text->SetTextContent(QStringLiteral("Quillquillquillquill"));
    text->Update(true, 0);
    const Rect wide = text->GetBoundRect(false);
    Rect narrow = wide;
    narrow.right = narrow.left + 20;
    text->GetTracker()->m_rect = narrow;
    text->SetUnrotatedRect(narrow);
    f.Select({text});
    const QByteArray squeezed = PageBytes();
    clsEditStep(View(), clsUndoSnapshot::kMoveResizeMouse).Commit();
    Rect moved = narrow;
    moved.OffsetRect(10, 10);
    text->SetRect(moved);
    text->Update(true, 0);
    ASSERT_GT(text->GetBoundRect(false).Width(), narrow.Width());
    const QByteArray grown = PageBytes();
    ExpectUndoAndRedoGiveBack(squeezed, grown, 2);
}

TEST_F(PlacedObjectsTest, TurnedObjectsPastedAgainAndAgainLandWhereTheyWereCopiedFrom) {
    // Turned objects with the rectangles a page read from a file holds for them, each in
    // view (so that a paste keeps it in place).
    const struct {
        unsigned tool;
        double angle;
        Rect stored;
    } cases[] = {
        {kToolEllipse, -45.0, Rect(75, 4, 116, 45)},
        {kToolEllipse, 30.0, Rect(120, 33, 171, 80)},
        {kToolText, 30.0, Rect(10, 100, 81, 147)},
        {kToolRectangle, 10.5, Rect(200, 151, 247, 190)},
        {kToolRectangle, -72.0, Rect(33, 51, 70, 96)},
        {kToolEllipse, 135.0, Rect(251, 7, 300, 62)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool << " at " << c.angle << " degrees");
        Clear();
        clsLumenObj* object = AddTurned(c.tool, Rect(0, 0, 41, 27), c.angle, c.stored.TopLeft());
        // The rectangle as the page's file stores it.
        object->GetTracker()->m_rect = c.stored;
        ASSERT_TRUE(object->IsRotatedShape());
        f.Select({object});
        View().CopyToClipboard();
        for (int paste = 1; paste <= 3; ++paste) {
            View().PasteFromClipboard();
            ASSERT_EQ(Objects().GetSize(), 1 + paste);
            EXPECT_EQ(Objects()[0]->GetBoundRect(false), c.stored) << "paste " << paste;
        }
    }
}

TEST_F(PlacedObjectsTest, UndoAndRedoGiveBackALinesDirectionAsItWas) {
    // A line without arrowheads (or with both) may be stored running either way: edited
    // while selected with other objects, or as a file holds it. Selected alone, its next
    // update turns it the usual way round; Undo and Redo give back the direction recorded.
    for (const int arrowhead : {int(clsBaseLineObj::kArrowNone), int(clsBaseLineObj::kArrowBoth)}) {
        SCOPED_TRACE(testing::Message() << "arrowhead " << arrowhead);
        Clear();
        auto* line = dynamic_cast<clsBaseLineObj*>(Add(kToolLine, Rect(90, 5, 124, 37)));
        ASSERT_NE(line, nullptr);
        line->m_arrowhead = arrowhead;
        line->GetLineEndLink()->m_swap = false;
        f.Select({line});
        const QByteArray stored = PageBytes();
        clsEditStep(View(), clsUndoSnapshot::kProperty).Commit();
        line->SetRect(Rect(25, 5, 59, 37));
        line->Update(true, 0);
        const QByteArray edited = PageBytes();
        ExpectUndoAndRedoGiveBack(stored, edited, 2);
    }
}

// The vertices of a polyline on the page.
std::vector<Point> VerticesOf(const clsLumenObj* object) {
    const auto* polyline = dynamic_cast<const clsPolyLineObj*>(object);
    std::vector<Point> vertices;
    for (int i = 0; polyline && i < polyline->GetVertexCount(); ++i) {
        vertices.push_back(polyline->GetVertex(i));
    }
    return vertices;
}

TEST_F(PlacedObjectsTest, UndoRedoAndPasteKeepAPolylinesVerticesShortOfItsBox) {
    // A resize scales the vertices to the new box truncated toward its middle, so that they
    // may fall a pixel short of it. Redo and Paste put the polyline (or free-hand stroke)
    // back as it was stored: its vertices stay where they were, short of the box. (At the
    // height of 58 a vertex 25 above the middle of 50 scales to a hair under 29 and stays at
    // 28: fitted again, it would move to 29.)
    for (const bool brush : {false, true}) {
        SCOPED_TRACE(brush ? "free-hand stroke" : "polyline");
        Clear();
        std::unique_ptr<clsPolyLineObj> made;
        if (brush) {
            made = std::make_unique<clsBrushObj>();
        } else {
            made = std::make_unique<clsPolyLineObj>();
        }
        const Rect drawnBox(20, 20, 60, 70);
        made->InitNew(&View(), &drawnBox, true);
        made->SetVertices({{20, 20}, {60, 35}, {45, 70}, {25, 50}});
        clsPolyLineObj* polyline = made.get();
        ASSERT_TRUE(View().AddObject(std::move(made), false));
        f.Select({polyline});
        const QByteArray drawn = PageBytes();

        clsEditStep(View(), clsUndoSnapshot::kMoveResizeMouse).Commit();
        polyline->SetRect(Rect(20, 20, 77, 78));
        polyline->Update(true, 0);
        const Rect box = polyline->GetBoundRect(false);
        const std::vector<Point> vertices = VerticesOf(polyline);
        ASSERT_NE(clsLumenObj::BoundsOfPoints(vertices.data(), int(vertices.size())).GetSize(),
                  box.GetSize());
        const QByteArray resized = PageBytes();

        ExpectUndoAndRedoGiveBack(drawn, resized, 2);
        EXPECT_EQ(VerticesOf(Objects()[0]), vertices);
        EXPECT_EQ(Objects()[0]->GetBoundRect(false), box);

        // Copied and pasted where it stands, the copy has the same vertices and box.
        f.Select({Objects()[0]});
        View().CopyToClipboard();
        View().PasteFromClipboard();
        ASSERT_EQ(Objects().GetSize(), 2);
        EXPECT_EQ(VerticesOf(Objects()[0]), vertices) << "pasted";
        EXPECT_EQ(Objects()[0]->GetBoundRect(false), box) << "pasted";
    }
}

TEST_F(PlacedObjectsTest, PastedGroupsTakeTheNextIdsOfTheViewsCounter) {
    clsObjArray members;
    members.Add(Add(kToolRectangle, Rect(20, 20, 60, 50)));
    members.Add(Add(kToolEllipse, Rect(70, 20, 110, 50)));
    View().MakeGroup(members, false);
    const int counter = View().GetGroupCounter();
    ASSERT_EQ(members[0]->m_groupId, counter);
    // A group the user did not name.
    members[0]->GetGroupInfo()->m_groupName.clear();
    View().DeselectAll(false);
    View().GetSelectionList().Add(members[0]);
    View().GetSelectionList().Add(members[1]);
    View().SetFocusIndex(Objects().Find(members[0]));
    View().CopyToClipboard();
    for (int paste = 1; paste <= 2; ++paste) {
        View().PasteFromClipboard();
        ASSERT_EQ(Objects().GetSize(), 2 + 2 * paste);
        const int id = counter + paste;
        EXPECT_EQ(Objects()[0]->m_groupId, id);
        EXPECT_EQ(Objects()[1]->m_groupId, id);
        const clsGroupInfo* group = Objects()[0]->GetOwnGroupInfo()
                                        ? Objects()[0]->GetOwnGroupInfo()
                                        : Objects()[1]->GetOwnGroupInfo();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->m_groupName, QStringLiteral("Group%1").arg(id));
        EXPECT_EQ(View().GetGroupCounter(), id);
    }
    // The original group is untouched.
    EXPECT_EQ(members[0]->m_groupId, counter);
}

TEST_F(PlacedObjectsTest, ANewGroupIdPassesOverTheIdsThePageUses) {
    // A page read from a file carries group ids the view's counter has not reached.
    clsLumenObj* a = Add(kToolRectangle, Rect(20, 20, 60, 50));
    clsLumenObj* b = Add(kToolRectangle, Rect(70, 20, 110, 50));
    const int counter = View().GetGroupCounter();
    a->m_groupId = counter + 1;
    b->m_groupId = counter + 2;
    clsObjArray members;
    members.Add(Add(kToolEllipse, Rect(20, 80, 60, 110)));
    members.Add(Add(kToolEllipse, Rect(70, 80, 110, 110)));
    View().MakeGroup(members, false);
    EXPECT_EQ(members[0]->m_groupId, counter + 3);
    EXPECT_EQ(View().GetGroupCounter(), counter + 3);
}

} // namespace
