/*
 * Checks the shared settings object, the rule that recognises temporary document names, and the
 * free functions that find the active view, document and pages. The accessor tests set up a
 * TestEnvironment first, because its activeDocument pointer is where they plug in a FakeAnimation.
 * That animation holds the views added to it, the two pages and the play state, so a test changes
 * one of these and asks the accessors again.
 */
#include "LayoutDoubles.h"

#include "layout/FrameworkGlobals.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameworkGlobals, StartValues) {
    const clsFrameworkGlobals& g = clsFrameworkGlobals::Get();
    EXPECT_EQ(&g, &clsFrameworkGlobals::Get());
    EXPECT_TRUE(g.m_bMultiLevelUndo);
    EXPECT_EQ(g.m_nUndoLevels, 10);
    EXPECT_EQ(g.m_ptPropSheet, platform::Point(-1, 1));
    EXPECT_EQ(g.m_ptToolbox, platform::Point(40, 40));
    EXPECT_EQ(g.m_ptNextFrame, platform::Point(-1, -1));
    EXPECT_EQ(g.m_nAutoScrollStep, 30);
    EXPECT_EQ(g.m_bShowFormatBar, (std::array<bool, 5>{true, true, false, false, false}));
}

TEST(FrameworkGlobals, TempDocumentNamesAreTheLastComponentStartingWithTildeDsl) {
    // Backslash, slash and colon all end the directory part and case is ignored, so "c:~dslname"
    // counts. In "~dsl\file.qlr" the last component is file.qlr, so it does not.
    const struct {
        const char* path;
        bool temp;
    } cases[] = {
        {"C:\\work\\~dsl0001.qlr", true},
        {"~DsL", true},
        {"/tmp/~DSLx.qlr", true},
        {"c:~dslname", true},
        {"~dsl\\file.qlr", false},
        {"/tmp/~dsl/a.qlr", false},
        {"~ds", false},
        {"", false},
        {"a~dsl.qlr", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTempDocumentName(c.path), c.temp) << c.path;
    }
}

TEST(FrameworkAccessors, NoneWithoutAnActiveDocument) {
    TestEnvironment env;
    EXPECT_EQ(GetActivePageView(), nullptr);
    EXPECT_EQ(GetActiveDocument(), nullptr);
    EXPECT_EQ(GetCurrentPage(), nullptr);
    EXPECT_EQ(GetBackgroundPage(), nullptr);
    EXPECT_FALSE(IsPreviewPlaying());
}

TEST(FrameworkAccessors, OnlyAFrameViewOfTheActiveDocumentCounts) {
    TestEnvironment env;
    FakeAnimation animation;
    env.activeDocument = &animation;
    // The plain view is added first, so finding frameView later shows that the search goes on past
    // a view of the wrong kind.
    clsLumenView plain;
    animation.AddView(&plain);
    EXPECT_EQ(GetActivePageView(), nullptr);
    EXPECT_EQ(GetCurrentPage(), nullptr);

    TestPageView frameView;
    animation.AddView(&frameView);
    EXPECT_EQ(GetActivePageView(), &frameView);
    EXPECT_EQ(GetActiveDocument(), &animation);
    EXPECT_EQ(GetCurrentPage(), &animation.frame);
    EXPECT_EQ(GetBackgroundPage(), &animation.background);
    EXPECT_FALSE(IsPreviewPlaying());
    animation.playState = 1;
    EXPECT_FALSE(IsPreviewPlaying());
    animation.playState = AnimationDocument::kPlaying;
    EXPECT_TRUE(IsPreviewPlaying());
    EXPECT_FALSE(frameView.IsEditable());
    // The animation is destroyed before env, so the pointer to it is taken back first.
    env.activeDocument = nullptr;
}

} // namespace
