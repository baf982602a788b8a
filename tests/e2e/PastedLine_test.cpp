// A line copied from the objects its ends are attached to pastes as a free line, alone into
// the same frame or with them into another one; the line it was copied from stays attached.

#include "E2eFixture.h"

#include "app/Orvex.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "objects/DrawingTools.h"
#include "objects/LineEndLink.h"
#include "objects/LineObj.h"

using platform::Point;

namespace {

clsOwnedObjArray& PageObjects(clsOrvex* document) {
    return document->GetCurrentPage()->GetObjects();
}

// Whether either end of the line names an object it is attached to.
bool IsAttached(clsLumenObj* object) {
    auto* line = dynamic_cast<clsLineObj*>(object);
    EXPECT_NE(line, nullptr);
    const clsLineEndLink* link = line ? line->GetLineEndLink() : nullptr;
    return link && (link->IsStartAttached() || link->IsEndAttached());
}

TEST_F(E2eTest, ALineCopiedFromTheObjectsItJoinsPastesFree) {
    Start();
    ASSERT_NE(Document(), nullptr);
    DrawJoinedShapes();
    ASSERT_EQ(PageObjects(Document()).GetSize(), 3);
    clsLumenObj* line = PageObjects(Document())[0];
    ASSERT_TRUE(IsAttached(line)) << "drawn from anchor to anchor";

    // The line alone, into the same frame.
    ChooseTool(kToolSelect);
    Click(ClientOf({140, 50}));
    ASSERT_EQ(View()->GetFocusedObject(), line);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 4);
    EXPECT_FALSE(IsAttached(PageObjects(Document())[0]));
    EXPECT_TRUE(IsAttached(line));

    // All three, into a new frame.
    Key(Qt::Key_Delete);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 3);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        if (dynamic_cast<clsLineObj*>(PageObjects(Document())[i])) {
            EXPECT_FALSE(IsAttached(PageObjects(Document())[i]));
        }
    }
}

// A pasted shape is bound to the view as a drawn one is: a line drawn to its anchor is caught
// there, as it was by the shape cut before.
TEST_F(E2eTest, ALineDrawnToAPastedShapeIsCaughtByItsAnchor) {
    Start();
    ASSERT_NE(Document(), nullptr);
    ChooseTool(kToolRectangle);
    Drag({ClientOf({20, 20}), ClientOf({60, 50}), ClientOf({100, 80})});
    ChooseTool(kToolSelect);
    Click(ClientOf({60, 50}));
    Key(Qt::Key_X, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(PageObjects(Document()).GetSize(), 1);
    const clsLumenObj* pasted = PageObjects(Document())[0];
    ASSERT_EQ(pasted->GetBoundRect(false), platform::Rect(20, 20, 100, 80));

    // Drawn from the right to 3 pixels beside the box's right-middle anchor (100, 50).
    ChooseTool(kToolLine);
    Drag({ClientOf({180, 50}), ClientOf({140, 51}), ClientOf({103, 52})});
    ASSERT_EQ(PageObjects(Document()).GetSize(), 2);
    auto* line = dynamic_cast<clsLineObj*>(PageObjects(Document())[0]);
    ASSERT_NE(line, nullptr);
    const clsLineEndLink& link = line->m_link;
    EXPECT_TRUE(link.m_ends[0].target == pasted->m_name || link.m_ends[1].target == pasted->m_name)
        << "an end is caught by the pasted box";
    EXPECT_EQ(line->GetBoundRect(false).left, 100);
}

} // namespace
