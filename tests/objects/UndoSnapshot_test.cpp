// Undo records: taking a whole-page snapshot and restoring page, selection and focus.

#include "ObjectDoubles.h"

#include "objects/ObjRotTracker.h"
#include "objects/UndoSnapshot.h"

#include <gtest/gtest.h>

using platform::Rect;

namespace {

// The fixture makes a page with three shapes and a view on it, and registers both in the
// environment. Constructing a clsUndoSnapshot copies the page's state at that moment; the tests
// then change or empty the live page and call Restore to write the record back. Other tests look
// at the record itself, at its side effect on the live shapes, or at the array type's handling of
// objects it does not own.
class UndoSnapshot : public ::testing::Test {
protected:
    UndoSnapshot() : view(&page) {
        // A record finds its page through the environment, so this must be set before one is
        // constructed.
        env.currentPage = &page;
        env.activeView = &view;
        // The order of adding gives the indexes the tests rely on: A is 0, B is 1 and C is 2 in
        // page.objects.
        a = AddShape(page, view, Rect(0, 0, 10, 10), QStringLiteral("A"));
        b = AddShape(page, view, Rect(20, 0, 30, 10), QStringLiteral("B"));
        c = AddShape(page, view, Rect(40, 0, 50, 10), QStringLiteral("C"));
        page.root->m_name = QStringLiteral("Frame 1");
    }

    void Restore(const clsUndoSnapshot& record) {
        record.Restore(&page, page.root, page.objects, view.selection, &view.focus);
    }

    FakeEnvironment env;
    // The view is given the page's address, so the page is declared first and outlives it.
    FakePage page;
    FakeView view;
    // These point at the page's own shapes and must not be used once page.objects.DeleteAll() has
    // run.
    TestShape* a;
    TestShape* b;
    TestShape* c;
};

} // namespace

TEST_F(UndoSnapshot, UndoOfAMoveRestoresPositionSelectionAndFocus) {
    // An object's selected flag and the view's selection list are separate, so both are set here
    // to agree.
    c->Select(false);
    a->Select(false);
    // C goes in before A, against the page order, so that a selection rebuilt in page order would
    // fail below.
    view.selection.Add(c);
    view.selection.Add(a);
    view.focus = 2;
    clsUndoSnapshot record(&view, clsUndoSnapshot::kMoveResizeMouse);
    EXPECT_EQ(record.GetActionCode(), 26676u);

    a->SetRect(Rect(100, 100, 110, 110));
    page.root->m_name = QStringLiteral("Renamed");
    view.selection.RemoveAll();
    view.focus = -1;

    Restore(record);
    ASSERT_EQ(page.objects.GetSize(), 3);
    EXPECT_EQ(page.objects[0]->m_name, QStringLiteral("A"));
    EXPECT_EQ(page.objects[0]->GetBoundRect(false), Rect(0, 0, 10, 10));
    EXPECT_EQ(page.root->m_name, QStringLiteral("Frame 1"));
    ASSERT_EQ(view.selection.GetSize(), 2);
    // The selection must point at the objects now on the page, not at the record's copies.
    EXPECT_EQ(view.selection[0], page.objects[2]); // selection order kept
    EXPECT_EQ(view.selection[1], page.objects[0]);
    EXPECT_EQ(view.focus, 2);
}

// The frame's own properties, set in the Property Sheet with nothing selected, are undone
// with the objects.
TEST_F(UndoSnapshot, UndoRestoresTheFramesDisplayTimeColourAndName) {
    page.root->m_displayTime = 40;
    page.root->m_fillColor = platform::RGB(10, 20, 30);
    clsUndoSnapshot record(&view, clsUndoSnapshot::kProperty);

    page.root->m_displayTime = 250;
    page.root->m_fillColor = platform::RGB(200, 0, 0);
    page.root->m_name = QStringLiteral("Renamed");
    // Emptying the page means that the three objects counted below can only come from the record.
    page.objects.DeleteAll();

    Restore(record);
    EXPECT_EQ(page.root->m_displayTime, 40);
    EXPECT_EQ(page.root->m_fillColor, platform::RGB(10, 20, 30));
    EXPECT_EQ(page.root->m_name, QStringLiteral("Frame 1"));
    EXPECT_EQ(page.objects.GetSize(), 3);
}

TEST_F(UndoSnapshot, RestoringTwiceUsesTheSameCopies) {
    clsUndoSnapshot record(&view, clsUndoSnapshot::kDelete);
    page.objects.DeleteAll();
    Restore(record);
    const clsLumenObj* first = page.objects[1];
    page.objects.DeleteAll();
    Restore(record);
    ASSERT_EQ(page.objects.GetSize(), 3);
    EXPECT_EQ(page.objects[1]->m_name, QStringLiteral("B"));
    EXPECT_NE(page.objects[1], first);
    // The record's copies are never handed to the page.
    EXPECT_EQ(record.GetObjects().Find(page.objects[1]), -1);
    // Restore puts fresh copies on the page, so the record still holds its three and can be
    // restored again.
    EXPECT_EQ(record.GetObjects().GetSize(), 3);
}

TEST_F(UndoSnapshot, ObjectShownSelectedButNotInTheListIsDeselected) {
    a->Select(false);
    b->Select(false);
    view.selection.Add(a);
    // Taking the record also corrects the live shapes: the selection list decides, so B loses its
    // flag and A keeps it.
    clsUndoSnapshot record(&view, clsUndoSnapshot::kProperty);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(UndoSnapshot, WithUndoOffOnlyTheRootIsKept) {
    view.undoEnabled = false;
    // Selection and focus are filled in so that the empty list and the -1 below show they were
    // left out, not that there was nothing to record.
    view.selection.Add(a);
    view.focus = 0;
    clsUndoSnapshot record(&view, clsUndoSnapshot::kInsert);
    EXPECT_NE(record.GetRootCopy(), nullptr);
    EXPECT_EQ(record.GetObjects().GetSize(), 0);
    EXPECT_EQ(record.GetSelection().GetSize(), 0);
    EXPECT_EQ(record.GetFocusIndex(), -1);
    EXPECT_EQ(record.GetActionCode(), clsUndoSnapshot::kNoAction);
}

TEST_F(UndoSnapshot, WithoutACurrentPageTheRecordStaysEmpty) {
    env.currentPage = nullptr;
    clsUndoSnapshot record(&view, clsUndoSnapshot::kInsert);
    EXPECT_EQ(record.GetPage(), nullptr);
    EXPECT_EQ(record.GetRootCopy(), nullptr);
    EXPECT_EQ(record.GetActionCode(), clsUndoSnapshot::kNoAction);
    // Restoring it onto a page changes nothing.
    Restore(record);
    EXPECT_EQ(page.objects.GetSize(), 3);
}

TEST_F(UndoSnapshot, RecordsMergeOnlyWithTheSameSelection) {
    view.selection.Add(a);
    view.focus = 0;
    clsUndoSnapshot first(&view, clsUndoSnapshot::kProperty);
    clsUndoSnapshot second(&view, clsUndoSnapshot::kProperty);
    EXPECT_TRUE(first.HasSameSelection(second));
    // The focus stays at 0 and the action is the same, so only the added B can tell the third
    // record from the first.
    view.selection.Add(b);
    clsUndoSnapshot third(&view, clsUndoSnapshot::kProperty);
    EXPECT_FALSE(first.HasSameSelection(third));
}

TEST_F(UndoSnapshot, SelectionListNeverDeletesWhatItHolds) {
    {
        // The inner block ends the array's life before the checks, so its destructor has run by
        // the time A and B are used again.
        clsObjArray work;
        work.Add(a);
        work.Add(b);
        work.ForEachUpdate();
    }
    // The objects are still the page's and alive (the sanitizer would report otherwise).
    EXPECT_EQ(a->m_name, QStringLiteral("A"));
    EXPECT_EQ(page.objects.Find(b), 1);
}
