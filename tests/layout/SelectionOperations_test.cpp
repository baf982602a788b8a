#include "LayoutDoubles.h"

#include "objects/TextObj.h"
#include "objects/properties/PropList.h"

#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

constexpr uint32_t kFocusLook = 0x10;
constexpr uint32_t kPlainLook = 0x90;

class SelectionOperationsTest : public ::testing::Test {
protected:
    SelectionOperationsTest() {
        f.view->SetGridOn(false);
        a = f.AddBox(Rect(20, 20, 60, 60), RGB(255, 0, 0), "A");
        b = f.AddBox(Rect(100, 30, 140, 70), RGB(255, 0, 0), "B");
        c = f.AddBox(Rect(200, 25, 240, 65), RGB(255, 0, 0), "C");
    }
    clsLumenView& View() { return *f.view; }
    clsObjArray& Selection() { return View().GetSelectionList(); }
    // The objects selected in order, the first focused; one object alone is the single
    // selected object.
    void Select(std::initializer_list<clsLumenObj*> objects) {
        View().DeselectAll(false);
        bool first = true;
        for (clsLumenObj* object : objects) {
            if (objects.size() > 1) {
                Selection().Add(object);
            }
            object->Select(first);
            if (first) {
                View().SetFocusIndex(f.Objects().Find(object));
            }
            first = false;
        }
    }
    uint32_t Look(clsLumenObj* object) { return object->GetTracker()->m_nStyle; }

    LayoutFixture f;
    TestBox* a = nullptr;
    TestBox* b = nullptr;
    TestBox* c = nullptr;
};

TEST_F(SelectionOperationsTest, MemberTakesTheFirstPlaceOrTheFocus) {
    Select({a, b, c});
    EXPECT_FALSE(View().MakeFirstSelected(0, 0, 3));
    ASSERT_TRUE(View().MakeFirstSelected(0, 0, 2));
    EXPECT_EQ(Selection()[0], c);
    EXPECT_EQ(Selection()[2], a);
    EXPECT_EQ(View().GetFocusIndex(), 2);
    EXPECT_EQ(Look(c), kFocusLook);
    EXPECT_EQ(Look(a), kPlainLook);

    // The focus moves without reordering the list.
    ASSERT_TRUE(View().FocusSelectedAt(0, 0, 1));
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_EQ(Selection()[0], c);
    EXPECT_EQ(Look(b), kFocusLook);
    EXPECT_EQ(Look(c), kPlainLook);

    // A position outside the list clears the selection.
    EXPECT_FALSE(View().FocusSelectedAt(0, 0, 7));
    EXPECT_EQ(View().GetFocusIndex(), -1);
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_FALSE(a->IsSelected() || b->IsSelected() || c->IsSelected());

    // Without a multiple selection neither acts.
    Select({a});
    EXPECT_FALSE(View().MakeFirstSelected(0, 0, 0));
    EXPECT_FALSE(View().FocusSelectedAt(0, 0, 0));
    EXPECT_EQ(View().GetFocusIndex(), 0);
}

TEST_F(SelectionOperationsTest, FindSelectedIndexScansThePageFromEitherEnd) {
    // Page order: a (0), b (1), c (2).
    Select({c, a});
    EXPECT_EQ(View().FindSelectedIndex(0, false), 0);
    EXPECT_EQ(View().FindSelectedIndex(0, true), 2);
    EXPECT_EQ(View().FindSelectedIndex(1, true), 0);
    EXPECT_EQ(View().FindSelectedIndex(2, false), -1);
}

TEST_F(SelectionOperationsTest, DirectionalDistanceTakesObjectsBesideOrWithin45Degrees) {
    const Rect from(100, 100, 140, 140);
    struct Case {
        int key;
        Rect to;
        bool found;
        int distance;
    } cases[] = {
        {Qt::Key_Left, {40, 110, 80, 130}, true, 60},     // beside, left
        {Qt::Key_Left, {150, 110, 190, 130}, false, -50}, // beside, but to the right
        {Qt::Key_Left, {20, 40, 60, 70}, true, 80},       // above left, gap 40 across 30
        {Qt::Key_Left, {70, 0, 90, 20}, false, 50},       // above left, steeper than 45
        {Qt::Key_Right, {150, 0, 190, 30}, false, 50},    // above right, steeper than 45
        {Qt::Key_Up, {110, 20, 130, 60}, true, 80},       // beside, above
        {Qt::Key_Up, {0, 0, 40, 90}, false, 50},          // above left, flatter than 45
        {Qt::Key_Down, {160, 180, 200, 220}, true, 80},   // below right, gap 40 across 20
        {Qt::Key_Down, {100, 130, 140, 200}, true, 30},   // overlapping, lower
    };
    for (const Case& k : cases) {
        int distance = 0;
        EXPECT_EQ(View().DirectionalDistance(from, k.to, k.key, &distance), k.found)
            << k.key << " " << k.to.left << "," << k.to.top;
        EXPECT_EQ(distance, k.distance) << k.key << " " << k.to.left << "," << k.to.top;
    }
    int distance = 0;
    EXPECT_FALSE(View().DirectionalDistance(from, Rect(0, 0, 10, 10), Qt::Key_Tab, &distance));
}

TEST_F(SelectionOperationsTest, ArrowDirectionFocusesTheNearestObject) {
    TestBox* below = f.AddBox(Rect(100, 150, 140, 190), RGB(0, 0, 255), "D");
    Select({a, c});
    View().FindObjectInDirection(a, Qt::Key_Right);
    EXPECT_EQ(View().GetFocusIndex(), 1); // b is nearer than c
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_FALSE(c->IsSelected());
    View().FindObjectInDirection(b, Qt::Key_Down);
    EXPECT_EQ(View().GetFocusIndex(), f.Objects().Find(below));
    // Nothing to the left of a: nothing changes.
    View().FindObjectInDirection(a, Qt::Key_Left);
    EXPECT_EQ(View().GetFocusIndex(), f.Objects().Find(below));
}

TEST_F(SelectionOperationsTest, ToggleBandAddsAndRemovesByCorners) {
    const auto band = [this](Rect page) {
        f.view->scripts = {{{LoopStep::kMove, View().DocToClient(page.BottomRight())},
                            {LoopStep::kRelease, View().DocToClient(page.BottomRight())}}};
        View().TrackToggleBand(page.left, page.top);
        f.view->scripts.clear();
    };
    // b and c join the one selected object; the focus goes to the back-most of them.
    Select({a});
    band(Rect(90, 10, 250, 80));
    ASSERT_EQ(Selection().GetSize(), 3);
    EXPECT_EQ(View().GetFocusIndex(), 2);
    EXPECT_EQ(Look(c), kFocusLook);
    EXPECT_EQ(Look(a), kPlainLook);
    EXPECT_EQ(Look(b), kPlainLook);

    // A band over a member removes it; the focus stays where it is.
    band(Rect(10, 10, 30, 30));
    EXPECT_EQ(Selection().GetSize(), 2);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(View().GetFocusIndex(), 2);

    // Removing the focused member hands the focus on; one member left is the single
    // focused object.
    band(Rect(230, 60, 250, 80));
    EXPECT_TRUE(Selection().IsEmpty());
    EXPECT_EQ(View().GetFocusIndex(), 1);
    EXPECT_EQ(Look(b), kFocusLook);
    EXPECT_FALSE(c->IsSelected());
}

TEST_F(SelectionOperationsTest, CommonPropertiesKeepWhatAllHaveAndFlagEqualValues) {
    auto text = std::make_unique<clsTextObj>();
    const Rect r(300, 20, 340, 60);
    text->InitNew(f.view.get(), &r, true);
    text->m_name = "T";
    clsTextObj* t = text.get();
    f.Objects().Add(std::move(text));
    b->SetRect(Rect(100, 20, 140, 60));
    Select({t, a, b});

    clsPropListArray lists;
    const std::vector<int> flags = View().BuildCommonProperties(lists);
    ASSERT_EQ(lists.size(), 3u);
    const clsPropList& common = *lists[0];
    ASSERT_EQ(flags.size(), static_cast<size_t>(common.GetSize()));
    // Every other list holds the same properties in the same order, and no more.
    for (size_t l = 1; l < lists.size(); ++l) {
        ASSERT_EQ(lists[l]->GetSize(), common.GetSize());
        for (int k = 0; k < common.GetSize(); ++k) {
            EXPECT_EQ((*lists[l])[k]->GetPropertyId(), common[k]->GetPropertyId());
            EXPECT_EQ((*lists[l])[k]->GetKind(), common[k]->GetKind());
        }
    }
    // The text's own properties are gone; the name shows empty and never counts as equal.
    EXPECT_EQ(common.Find(clsTextObj::kPropText), nullptr);
    const auto flagOf = [&](unsigned id) {
        for (int k = 0; k < common.GetSize(); ++k) {
            if (common[k]->GetPropertyId() == id) {
                return flags[static_cast<size_t>(k)];
            }
        }
        ADD_FAILURE() << "no property " << id;
        return -1;
    };
    ASSERT_NE(common.Find(clsLumenObj::kPropName), nullptr);
    EXPECT_EQ(common.Find(clsLumenObj::kPropName)->GetValueText(), "");
    EXPECT_EQ(flagOf(clsLumenObj::kPropName), 0);
    EXPECT_EQ(flagOf(clsLumenObj::kPropWidth), 1);
    EXPECT_EQ(flagOf(clsLumenObj::kPropTop), 1);
    EXPECT_EQ(flagOf(clsLumenObj::kPropLeft), 0);
    // The objects keep their names.
    EXPECT_EQ(t->GetName(), "T");
}

} // namespace
