// The drawing tool registry: the toolbox order, the tool-to-class registration, the
// polyline tool test, the factory of point-drawn kinds and the type names.

#include "DrawingFixture.h"

#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/DrawingTools.h"
#include "objects/LineObj.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/CommandIds.h"

#include <utility>
#include <vector>

using platform::Rect;

namespace {

class DrawingTools : public DrawingTest {
protected:
    // The corner code and swap flag are written straight into the link, so a test chooses which
    // corner is the first end without any snapping. With the top-left to bottom-right code, the
    // swap flag makes the bottom-right corner the first end.
    clsLineObj* Line(const Rect& rect, int corner, bool swap) {
        auto* line = Add<clsLineObj>(rect);
        line->m_link.m_cornerCode = corner;
        line->m_link.m_swap = swap;
        return line;
    }
};

} // namespace

TEST_F(DrawingTools, ToolboxShowsEightButtonsSelectFirstBrushLastAndNoPen) {
    const uint32_t* table = GetToolTable();
    // The first element is the number of buttons that follow. This must stop the test on a
    // mismatch, because the copy below reads elements 1 to 8 whatever the table's real length.
    ASSERT_EQ(table[0], 8u);
    const std::vector<uint32_t> buttons(table + 1, table + 9);
    EXPECT_EQ(buttons,
              (std::vector<uint32_t>{cmd::kToolSelect, cmd::kToolImage, cmd::kToolText,
                                     cmd::kToolRectangle, cmd::kToolEllipse, cmd::kToolLine,
                                     cmd::kToolPolyline, cmd::kToolBrush}));
}

TEST_F(DrawingTools, ToolsAreRegisteredWithTheirClassesInOrder) {
    std::vector<std::pair<unsigned, QByteArray>> registered;
    // Pairs are collected in call order, so the comparison checks the order of registration as
    // well as the class of each tool.
    RegisterDrawingTools([&](unsigned id, const platform::RuntimeClass& cls) {
        registered.emplace_back(id, QByteArray(cls.name));
    });
    // The line and polyline tools share clsLineObj, so the class alone cannot tell them apart;
    // IsPolylineTool has to.
    const std::vector<std::pair<unsigned, QByteArray>> expected = {
        {cmd::kToolLine, "clsLineObj"},      {cmd::kToolPolyline, "clsLineObj"},
        {cmd::kToolBrush, "clsBrushObj"},    {cmd::kToolPen, "clsPenObj"},
        {cmd::kToolRectangle, "clsRectObj"}, {cmd::kToolEllipse, "clsCircleObj"},
        {cmd::kToolText, "clsTextObj"},      {cmd::kToolImage, "clsBitmapObj"}};
    EXPECT_EQ(registered, expected);
    EXPECT_FALSE(IsPolylineTool(cmd::kToolLine));
    EXPECT_TRUE(IsPolylineTool(cmd::kToolPolyline));
}

TEST_F(DrawingTools, FactoryMakesPointDrawnKindsAfterTheTool) {
    // With no lines to join, the result depends on the tool alone.
    const clsObjArray none;
    auto brush = CreateToolObject(none, kToolBrush);
    ASSERT_NE(dynamic_cast<clsBrushObj*>(brush.get()), nullptr);
    EXPECT_EQ(brush->GetPointCount(), 0);
    EXPECT_NE(dynamic_cast<clsPenObj*>(CreateToolObject(none, kToolPen).get()), nullptr);
    auto polyline = CreateToolObject(none, kToolPolyline);
    // The finished object is a clsPolyLineObj, although the polyline tool is registered with
    // clsLineObj.
    EXPECT_EQ(polyline->GetRuntimeClass().name, QByteArray("clsPolyLineObj"));
    // Kinds that are not drawn point by point yield null here, so a caller has to check the
    // result.
    EXPECT_EQ(CreateToolObject(none, kToolRectangle), nullptr);
    EXPECT_EQ(CreateToolObject(none, kToolLine), nullptr);

    // Lines whose ends meet make a chain; lines apart make nothing, whatever the tool.
    clsObjArray chain;
    chain.Add(Line(Rect(0, 0, 40, 40), clsLineEndLink::kTopLeftToBottomRight, false));
    // The swap flag makes (42, 38) this line's second end, so two second ends meet. They lie 2
    // pixels apart in x and in y from (40, 40), which shows that ends need not coincide exactly.
    chain.Add(Line(Rect(42, 38, 90, 60), clsLineEndLink::kTopLeftToBottomRight, true));
    EXPECT_NE(CreateToolObject(chain, kToolPolyline), nullptr);
    clsObjArray apart;
    apart.Add(Line(Rect(0, 0, 40, 40), clsLineEndLink::kTopLeftToBottomRight, false));
    // The nearest ends, (40, 40) and (50, 50), are 10 pixels apart in each direction, too far to
    // join.
    apart.Add(Line(Rect(50, 50, 90, 60), clsLineEndLink::kTopLeftToBottomRight, false));
    for (unsigned tool : {kToolPolyline, kToolBrush, kToolPen}) {
        EXPECT_EQ(CreateToolObject(apart, tool), nullptr) << tool;
    }
    // A refused chain leaves the caller's array with both lines still in it.
    EXPECT_EQ(apart.GetSize(), 2);
}

// Default-constructed objects are enough, since the name needs no page or view. It can differ from
// the class name: clsCircleObj answers Ellipse.
TEST_F(DrawingTools, EachTypeAnswersTheNameOfItsTool) {
    EXPECT_EQ(clsPenObj().GetTypeName(), QStringLiteral("Penline"));
    EXPECT_EQ(clsBrushObj().GetTypeName(), QStringLiteral("Brushline"));
    EXPECT_EQ(clsPolyLineObj().GetTypeName(), QStringLiteral("Polyline"));
    EXPECT_EQ(clsLineObj().GetTypeName(), QStringLiteral("Line"));
    EXPECT_EQ(clsCircleObj().GetTypeName(), QStringLiteral("Ellipse"));
    EXPECT_EQ(clsRectObj().GetTypeName(), QStringLiteral("Rectangle"));
    EXPECT_EQ(clsTextObj().GetTypeName(), QStringLiteral("Text"));
}
