// What the Property Sheet shows as the selection on the page changes: each object type's
// rows and values, the frame's, a multiple selection's common rows, and the object list.

#include "SheetFixture.h"

#include "objects/BitmapObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/LumenViewObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

// Drives the Property Sheet through a fixture: each test puts objects on a page, changes the
// selection by a click, the object list or undo, and reads back the rows, values and list entries.
// Fields are written straight into the objects before the click that selects them, so the sheet is
// filled from the new values. A choice in the object list takes effect only once events are
// processed. The sort check compares neighbours without regard to case, lets equal names pass and
// accepts a list of one name or none.
bool SortedByName(const QStringList& names) {
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (QString::compare(names[i - 1], names[i], Qt::CaseInsensitive) > 0) {
            return false;
        }
    }
    return true;
}

TEST(SheetContents, EachObjectTypeShowsItsRowsAndValues) {
    struct Case {
        const char* type;
        // Adds the case's object to the fixture it is given and returns it, so that the loop can
        // click it and compare it with the focused object.
        std::function<clsLumenObj*(SheetFixture&)> add;
        // Rows that must be there with these values ("" only checks the row).
        std::vector<std::pair<const char*, const char*>> rows;
        // Rows that must not appear, such as "Line Color" for a rectangle, whose outline goes by
        // "Border Color".
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"Rectangle",
         [](SheetFixture& f) {
             // The rectangle is given as left, top, right, bottom, while the sheet shows sizes:
             // width 90 - 20 = 70 and height 70 - 30 = 40.
             auto* r = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
             r->m_fillColor = RGB(255, 0, 0);
             r->m_lineColor = RGB(0, 0, 255);
             return r;
         },
         {{"(Name)", "Box"},
          {"Left", "20"},
          {"Top", "30"},
          {"Width", "70"},
          {"Height", "40"},
          {"Fill Color", "255.0.0"},
          {"Border Color", "0.0.255"},
          {"Border Width", ""},
          {"Border Style", "Solid"}},
         {"Arrowhead", "Edit Image", "Line Color"}},
        {"Ellipse",
         [](SheetFixture& f) {
             auto* c = f.Add<clsCircleObj>(Rect(10, 10, 50, 40), "Round");
             // The value for no colour has to show as the word "Transparent", not as three
             // numbers.
             c->m_fillColor = platform::kColorNone;
             return c;
         },
         {{"(Name)", "Round"}, {"Fill Color", "Transparent"}, {"Width", "40"}},
         {"Arrowhead"}},
        {"Text",
         [](SheetFixture& f) { return f.Add<clsTextObj>(Rect(10, 10, 120, 40), "Words"); },
         {{"(Name)", "Words"}, {"Font", ""}},
         {"Arrowhead"}},
        {"Line",
         [](SheetFixture& f) { return f.Add<clsLineObj>(Rect(10, 10, 120, 80), "Arrow"); },
         {{"(Name)", "Arrow"}, {"Arrowhead", ""}, {"Arrowhead Type", ""}},
         {"Fill Color"}},
        {"Image",
         [](SheetFixture& f) { return f.Add<clsBitmapObj>(Rect(10, 10, 60, 60), "Picture"); },
         {{"(Name)", "Picture"}, {"Edit Image", "..."}, {"Transparent Color", ""}},
         {"Fill Color", "Rotation Angle"}},
    };
    for (const Case& c : cases) {
        // A new fixture for each type, so that no object of an earlier case is on the page or in
        // the object list.
        SheetFixture f;
        clsLumenObj* object = c.add(f);
        f.ClickObject(*object);
        // Stops here if the click missed, since the checks below would then describe some other
        // selection.
        ASSERT_EQ(f.view->GetFocusedObject(), object) << c.type;
        const QStringList names = f.RowNames();
        // The bracket sorts before letters, which puts the name first; value(0) gives an empty
        // string for an empty list, so a sheet without rows fails the check instead of reading out
        // of range.
        EXPECT_EQ(names.value(0), "(Name)") << c.type;
        EXPECT_TRUE(SortedByName(names)) << c.type << ": " << names.join(", ").toStdString();
        for (const auto& [name, value] : c.rows) {
            EXPECT_GE(f.RowOf(name), 0) << c.type << " lacks " << name;
            if (*value) {
                EXPECT_EQ(f.ValueOf(name), value) << c.type << " " << name;
            }
        }
        for (const char* name : c.absent) {
            EXPECT_EQ(f.RowOf(name), -1) << c.type << " shows " << name;
        }
        // The object list names every object of the page and the frame, the object selected.
        EXPECT_EQ(f.Sheet()->ObjectCombo()->currentText(), object->GetName()) << c.type;
        EXPECT_TRUE(f.Sheet()->ObjectCombo()->isEnabled());
    }
}

TEST(SheetContents, NothingSelectedShowsTheFrame) {
    SheetFixture f;
    // "zeta" is added before "Alpha", so the sorted entries expected below cannot come from the
    // order of adding.
    f.Add<clsRectObj>(Rect(10, 10, 40, 40), "zeta");
    f.Add<clsRectObj>(Rect(60, 10, 90, 40), "Alpha");
    clsLumenViewObj* root = f.animation.frame.GetRootObject();
    root->m_name = "Intro";
    root->m_displayTime = 25;
    // The point lies outside both rectangles, so the click hits the bare page and leaves nothing
    // selected.
    f.ClickPage(Point(300, 300));
    EXPECT_EQ(f.view->GetFocusIndex(), -1);
    EXPECT_EQ(f.RowNames(), QStringList({"(Frame Name)", "Color", "Display Time (1/100th sec)"}));
    EXPECT_EQ(f.ValueOf("(Frame Name)"), "Intro");
    EXPECT_EQ(f.ValueOf("Display Time (1/100th sec)"), "25");
    // Sorted by name regardless of case, the frame's entry among them and selected.
    EXPECT_EQ(f.ComboEntries(), QStringList({"Alpha", "Intro", "zeta"}));
    EXPECT_EQ(f.Sheet()->ObjectCombo()->currentText(), "Intro");
    // The frame's entry carries -1, the same number the view gives as focus index when no object
    // is selected.
    EXPECT_EQ(f.Sheet()->ObjectCombo()->currentData().toInt(), -1);
}

TEST(SheetContents, MultipleSelectionShowsCommonRowsAndDisabledEntry) {
    SheetFixture f;
    // The line lies below both boxes and the boxes stand apart, so each click can hit only the
    // object it is meant for.
    auto* line = f.Add<clsLineObj>(Rect(10, 100, 120, 160), "Line1");
    auto* box = f.Add<clsRectObj>(Rect(10, 10, 60, 60), "Box1");
    auto* other = f.Add<clsRectObj>(Rect(80, 10, 140, 50), "Box2");
    box->m_fillColor = RGB(255, 0, 0);
    other->m_fillColor = RGB(0, 255, 0);
    // Equal line colours beside different fill colours give one row with a common value and one
    // without.
    box->m_lineColor = other->m_lineColor = RGB(1, 2, 3);
    f.ClickObject(*box);
    // With Control held, the click adds to the selection instead of replacing it.
    f.ClickObject(*other, Qt::ControlModifier);
    ASSERT_EQ(f.view->GetSelectionList().GetSize(), 2);

    EXPECT_EQ(f.ComboEntries(), QStringList({"Multi-Selection"}));
    EXPECT_FALSE(f.Sheet()->ObjectCombo()->isEnabled());
    // The name is read-only and shows nothing; differing values show nothing; equal ones do.
    const int name = f.RowOf("(Name)");
    // Must stop the test if the row is missing, because the next line uses the number to fetch the
    // property.
    ASSERT_GE(name, 0);
    EXPECT_FALSE(f.Model().PropertyAt(name)->m_editable);
    EXPECT_EQ(f.ValueOf("(Name)"), "");
    EXPECT_EQ(f.ValueOf("Fill Color"), "");
    EXPECT_EQ(f.ValueOf("Border Color"), "1.2.3");
    // The heights are 60 - 10 = 50 and 50 - 10 = 40, so there is no common value to show.
    EXPECT_EQ(f.ValueOf("Height"), "");
    // Clicking the read-only name starts no edit.
    f.ClickValue("(Name)");
    EXPECT_EQ(f.List()->EditedRow(), -1);

    // With a line in the selection, rows a line lacks are gone.
    f.ClickObject(*line, Qt::ControlModifier);
    ASSERT_EQ(f.view->GetSelectionList().GetSize(), 3);
    // This row showed "1.2.3" for the two boxes a moment ago; it goes because of the line's type,
    // not because the values differ.
    EXPECT_EQ(f.RowOf("Border Color"), -1);
    EXPECT_GE(f.RowOf("Drawing Style"), 0);
}

TEST(SheetContents, ChoosingAnObjectInTheListSelectsItOnThePage) {
    SheetFixture f;
    auto* first = f.Add<clsRectObj>(Rect(10, 10, 40, 40), "First");
    auto* second = f.Add<clsRectObj>(Rect(60, 10, 90, 40), "Second");
    f.ClickObject(*first);
    QComboBox* combo = f.Sheet()->ObjectCombo();
    combo->setCurrentIndex(combo->findText("Second"));
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit combo->activated(combo->currentIndex());
    // The choice is posted to the view.
    EXPECT_EQ(f.view->GetFocusedObject(), first);
    // Delivers the posted choice; without it the first object would still be the focused one in
    // the checks below.
    QApplication::processEvents();
    EXPECT_EQ(f.view->GetFocusedObject(), second);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(first->IsSelected());
    EXPECT_EQ(f.ValueOf("(Name)"), "Second");
    EXPECT_EQ(combo->currentText(), "Second");

    // The frame's entry empties the selection and shows the frame.
    combo->setCurrentIndex(combo->findData(-1));
    emit combo->activated(combo->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(f.view->GetFocusIndex(), -1);
    EXPECT_GE(f.RowOf("(Frame Name)"), 0);
}

TEST(SheetContents, UndoAndRedoRefillTheSheetFromTheRestoredObjects) {
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(10, 10, 40, 40), "Box");
    f.ClickObject(*box);
    // Typing the value makes the edit that is then undone and redone: left goes from 10 to 25.
    f.TypeValue("Left", "25");
    ASSERT_EQ(f.ValueOf("Left"), "25");
    f.view->OnEditUndo();
    // The page holds new copies: the sheet shows the copy's values, bound to the copy.
    clsLumenObj* restored = f.view->GetFocusedObject();
    // The object is fetched from the view again, as the pointer from before the undo no longer
    // stands for what is on the page.
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetBoundRect(false).left, 10);
    EXPECT_EQ(f.ValueOf("Left"), "10");
    // The values alone would not prove the binding: a sheet still bound to the old object would
    // send the next edit to something the page no longer holds.
    EXPECT_EQ(f.Model().GetTarget(), restored);
    f.view->OnEditRedo();
    EXPECT_EQ(f.ValueOf("Left"), "25");
    // Asks the view once more instead of relying on the pointer taken before the redo.
    EXPECT_EQ(f.view->GetFocusedObject()->GetBoundRect(false).left, 25);
}

} // namespace
