// Property values bound to object fields, and the property lists objects compose.

#include "ObjectDoubles.h"

#include "objects/AnchorItem.h"
#include "objects/GroupInfo.h"
#include "objects/ObjRotTracker.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropDbl.h"
#include "objects/properties/PropFont.h"
#include "objects/properties/PropInt.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropLong.h"
#include "objects/properties/PropStr.h"

#include "support/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <new>

using platform::Rect;

namespace {

// Gives each test a fresh environment whose current frame and active view are the members below.
// Tests alter these fields to show what a property list depends on, such as the selection,
// background editing or a missing current frame.
class Properties : public ::testing::Test {
protected:
    Properties() : view(&page) {
        env.currentPage = &page;
        env.activeView = &view;
    }

    // Keeps the order of the list, so comparing the result checks the sequence of the properties
    // as well as which ones are there.
    static std::vector<unsigned> Ids(const clsPropList& list) {
        std::vector<unsigned> ids;
        for (int i = 0; i < list.GetSize(); ++i) {
            ids.push_back(list[i]->GetPropertyId());
        }
        return ids;
    }

    FakeEnvironment env;
    FakePage page;
    FakeView view;
};

// A shape whose colour and width queries fail as a full memory does, once armed.
class ShapeOutOfMemory : public TestShape {
public:
    bool GetLineColor(platform::COLORREF* out) const override {
        Refuse();
        return TestShape::GetLineColor(out);
    }
    bool GetLineWidth(int* out) const override {
        Refuse();
        return TestShape::GetLineWidth(out);
    }
    // Mutable because the queries that disarm it are const.
    mutable bool refuse = false;

private:
    void Refuse() const {
        // Disarms before throwing, so that only the first query after arming fails. The second
        // CreateProperty in the test below therefore succeeds without any further step.
        if (std::exchange(refuse, false)) {
            throw std::bad_alloc();
        }
    }
};

} // namespace

TEST_F(Properties, MemoryRunningOutWhileAValueIsMadeIsToldAndGivesNoValue) {
    ShapeOutOfMemory shape;
    const Rect rect(0, 0, 40, 30);
    shape.InitNew(&view, &rect, false);
    // The object's own colour and the drawing object's line width.
    for (unsigned id : {27155u, 27174u}) {
        // Made anew for each id, so the count of messages starts at zero on each pass. One message
        // box is expected and answered with OK.
        testsupport::ScriptedPrompts prompts;
        prompts.ExpectMessageBox(platform::IDOK);
        shape.refuse = true;
        // The bad_alloc thrown by the query must not leave CreateProperty: it is turned into one
        // message and a null result. The caller thus has to expect null even for an id the object
        // knows.
        EXPECT_EQ(shape.CreateProperty(id, true), nullptr) << id;
        ASSERT_EQ(prompts.Prompts().size(), 1u) << id;
        EXPECT_TRUE(prompts.Prompts()[0].text.startsWith(QStringLiteral("Out of memory."))) << id;
        // Once memory is there again, the value is made without a word.
        EXPECT_NE(shape.CreateProperty(id, true), nullptr) << id;
        EXPECT_EQ(prompts.Prompts().size(), 1u) << id;
    }
}

TEST_F(Properties, DrawingObjectListsBaseThenOwnProperties) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 40, 30));
    clsPropList list;
    shape->GetProperties(list, true);
    // The ids up to 27141 come from the base object; 27174, 27203 and 27205 are added after them
    // by the drawing object.
    EXPECT_EQ(Ids(list), (std::vector<unsigned>{27142, 27136, 27138, 27154, 27155, 27158, 27049,
                                                27140, 27141, 27174, 27203, 27205}));
    // The width is worked out from the box: 40 - 0 = 40.
    EXPECT_EQ(list.Find(27140)->GetValueText(), QStringLiteral("40"));
    EXPECT_EQ(list.Find(27205)->GetValueText(), QStringLiteral("Solid"));
    EXPECT_FALSE(list.Find(27136)->m_applyAtOnce);
    EXPECT_TRUE(list.Find(27142)->m_applyAtOnce);
}

TEST_F(Properties, SelectionWithGroupedObjectsDropsPositionAndSize) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 40, 30));
    TestShape* other = AddShape(page, view, Rect(50, 0, 90, 30));
    // Group ids start at 0, so this puts the object in a group. One grouped object in the
    // selection is enough to drop position and size from the list of the other one.
    other->m_groupId = 0;
    view.selection.Add(shape);
    view.selection.Add(other);
    clsPropList list;
    shape->GetProperties(list, false);
    // No Left, Top, Width, Height; no Rotation Angle while the selection list holds objects.
    EXPECT_EQ(Ids(list), (std::vector<unsigned>{27142, 27154, 27155, 27158, 27174, 27203, 27205}));
    // Without the full list the choice properties carry no choices.
    EXPECT_EQ(static_cast<clsPropCombo*>(list.Find(27203))->GetChoices().GetSize(), 0);
}

TEST_F(Properties, FrameRootListsOnlyItsOwnProperties) {
    clsPropList list;
    page.root->GetProperties(list, true);
    EXPECT_EQ(Ids(list), (std::vector<unsigned>{27283, 5010, 27152}));
    // While the background is edited, the root leaves out 27283 and keeps the other two in the
    // same order.
    env.editingBackground = true;
    // GetProperties adds to what a list already holds, so the second query needs a list of its
    // own.
    clsPropList background;
    page.root->GetProperties(background, true);
    EXPECT_EQ(Ids(background), (std::vector<unsigned>{5010, 27152}));
    // Without a current frame no value is made.
    env.currentPage = nullptr;
    EXPECT_EQ(page.root->CreateProperty(27152, true), nullptr);
}

TEST_F(Properties, RangesAreCheckedWithTheStandardMessages) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 40, 30));
    clsPropList list;
    shape->GetProperties(list, true);
    // Adds the frame's values behind those of the shape, so that Find reaches 27283 in the same
    // list as the shape's ids.
    page.root->GetProperties(list, true);
    struct Case {
        unsigned id;
        const char* text;
        const char* error; // empty: accepted
    } cases[] = {
        {27140, "0", "Please enter an integer between 1 and 3200."},
        {27140, "3200", ""},
        {27136, "-1600", ""},
        {27136, "-1601", "Please enter an integer between -1600 and 1600."},
        {27136, "1.5", "Please enter an integer."},
        {27174, "101", "Please enter an integer between 0 and 100."},
        {27283, "0", "Please enter an integer between 1 and 30000."},
        {27049, "720.5", ""}, // the rotation angle is not range-checked
        {27049, "abc", "Please enter a number."},
        // Words for values that are no finite number are refused like any other text.
        {27049, "nan", "Please enter a number."},
        {27049, "inf", "Please enter a number."},
        {27049, "-inf", "Please enter a number."},
        {27049, " Infinity ", "Please enter a number."},
        {27049, "1e999", "Please enter a number."},
        {27049, "-45", ""},
        {27142, "0123456789012345678901234567890123456789", ""},
        {27142, "01234567890123456789012345678901234567890",
         "Please enter no more than 40 characters."},
    };
    // Both ends of a range are accepted: 3200 and -1600 pass, -1601 does not. The text limit works
    // alike, with 40 characters stored and 41 refused. 1e999 is written as a number but is too
    // large for a double, so it is refused as not being one.
    for (const auto& c : cases) {
        clsPropObj* value = list.Find(c.id);
        ASSERT_NE(value, nullptr) << c.id;
        // Fresh for each case, because an accepted text has to leave it empty.
        QString error;
        const bool stored = value->StoreText(QString::fromLatin1(c.text), &error);
        EXPECT_EQ(stored, *c.error == 0) << c.id << " " << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.id << " " << c.text;
    }
}

TEST_F(Properties, ValueTexts) {
    platform::COLORREF red = platform::RGB(255, 0, 0);
    platform::COLORREF blue = platform::RGB(0, 0, 255);
    platform::COLORREF none = platform::kColorNone;
    // The text gives red, green and blue in that order, with dots between them. Red and blue are
    // both checked since swapped channels would show in either.
    clsPropCustColor redValue(&red, 27154);
    clsPropCustColor blueValue(&blue, 27154);
    clsPropCustColor noneValue(&none, 27154);
    clsPropCustColor labelled(&none, 27154);
    // The label takes the place of "Transparent" in the text of a value that holds no colour.
    labelled.SetNoneLabel(QStringLiteral("No Transparent Color"));
    EXPECT_EQ(redValue.GetValueText(), QStringLiteral("255.0.0"));
    EXPECT_EQ(blueValue.GetValueText(), QStringLiteral("0.0.255"));
    EXPECT_EQ(noneValue.GetValueText(), QStringLiteral("Transparent"));
    EXPECT_EQ(labelled.GetValueText(), QStringLiteral("No Transparent Color"));
    EXPECT_EQ(labelled.GetKind(), clsPropObj::kLabelledColor);
    EXPECT_EQ(redValue.GetBrowseCaptionId(), 27151u);

    int style = 7;
    clsPropCombo choice(&style, 27205);
    choice.AddChoice(27206, 0);
    choice.AddChoice(27489, 2);
    choice.AddChoice(999999, 3); // no such string: not added
    EXPECT_EQ(choice.GetChoices().GetSize(), 2);
    EXPECT_EQ(choice.GetValueText(), QString()); // 7 matches no choice
    // GetInitialChoice gives a position in the list, not the value stored there. With no match it
    // falls back to 0. Once style is 2, the match is the second choice added, so the position is
    // 1.
    EXPECT_EQ(choice.GetInitialChoice(), 0);
    style = 2;
    // The value works on its own copy of the field, so the new style counts only after this call.
    EXPECT_TRUE(choice.Refresh());
    EXPECT_EQ(choice.GetValueText(), QStringLiteral("Dash"));
    EXPECT_EQ(choice.GetInitialChoice(), 1);

    clsFontDesc empty;
    clsPropFont font(&empty, 27158);
    EXPECT_EQ(font.GetValueText(), QStringLiteral("(None)"));
    double angle = 12.5;
    clsPropDbl angleValue(&angle, 27049, false, 0.0, 0.0);
    EXPECT_EQ(angleValue.GetValueText(), QStringLiteral("12.5"));
}

TEST_F(Properties, ValuesApplyCopyRevertAndRefreshTheirFields) {
    QString first = QStringLiteral("One");
    QString second = QStringLiteral("Two");
    clsPropCodeStr a(&first, 27142, true, 40);
    clsPropCodeStr b(&second, 27142, true, 40);
    EXPECT_FALSE(a.IsEqual(b));
    a.CopyValue(b);
    EXPECT_TRUE(a.IsEqual(b));
    EXPECT_EQ(first, QStringLiteral("One")); // copying changes only the current value
    // Only now does the field take the text that CopyValue put into the current value.
    a.Apply();
    EXPECT_EQ(first, QStringLiteral("Two"));
    // Goes back to the text the field had when the value was made, not to what it held before the
    // last change.
    a.Revert();
    EXPECT_EQ(first, QStringLiteral("One"));
    b.SetCurrent(QStringLiteral("Three"));
    a.ApplyValueOf(b);
    EXPECT_EQ(first, QStringLiteral("Three"));
    // ApplyValueOf wrote "Three" into the field but left the current value of a as it was. The
    // first Refresh therefore finds a difference and returns true, and the second finds none.
    EXPECT_TRUE(a.Refresh());
    EXPECT_FALSE(a.Refresh());
    // Text compares case-sensitively; values of different types never compare equal.
    b.SetCurrent(QStringLiteral("three"));
    EXPECT_FALSE(a.IsEqual(b));
    int number = 3;
    clsPropInt c(&number, 27174, false, 0, 0);
    EXPECT_FALSE(a.IsEqual(c));
    // An unbound value (id 0) reads nothing from its field.
    clsPropInt unbound(&number, 0, false, 0, 0);
    // The field holds 3, so a 0 here shows that it was not read.
    EXPECT_EQ(unbound.GetCurrent(), 0);
    EXPECT_EQ(unbound.GetName(), QString());
    EXPECT_EQ(c.GetName(), QStringLiteral("Line Width"));
}

TEST_F(Properties, TypedAccessorsWorkOnTheBoundField) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 40, 30));
    auto left = shape->CreateProperty(27136, true);
    long value = 0;
    ASSERT_TRUE(left->GetLong(&value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(left->SetLong(-20));
    // SetLong writes through to the tracker's rectangle at once, without an Apply.
    EXPECT_EQ(shape->GetTracker()->m_rect.left, -20);
    QString text;
    // Each value answers only the accessor of its own type. A whole number refuses GetText,
    // although GetValueText can still show it as text.
    EXPECT_FALSE(left->GetText(&text));

    auto font = shape->CreateProperty(27158, true);
    // The font is written as one line of numbers with the face name last; the fifth number is the
    // weight, checked next. Reading it back must give the same line.
    ASSERT_TRUE(font->SetText(QStringLiteral("-12,0,0,0,700,0,0,0,0,3,2,1,49,Courier New")));
    EXPECT_EQ(shape->m_font.LogFont().lfWeight, 700);
    ASSERT_TRUE(font->GetText(&text));
    EXPECT_EQ(text, QStringLiteral("-12,0,0,0,700,0,0,0,0,3,2,1,49,Courier New"));
    // Fonts compare as the font record compares them: underline does not count.
    clsFontDesc underlined = shape->m_font;
    underlined.LogFont().lfUnderline = 1;
    clsPropFont other(&underlined, 27158);
    EXPECT_FALSE(font->IsEqual(other)); // the current value is still the one made with it
    EXPECT_TRUE(font->Refresh());
    EXPECT_TRUE(font->IsEqual(other));
}

TEST_F(Properties, NameIsReadOnlyWhileLinesAreAttached) {
    TestShape* shape = AddShape(page, view, Rect(0, 0, 40, 30));
    // The anchors have to exist before one of them can be marked below. Having anchors does not
    // lock the name; a line snapped to one does.
    shape->m_anchors.SetDefaultAnchors(0xF0);
    EXPECT_TRUE(shape->CreateProperty(27142, true)->m_editable);
    shape->m_anchors.GetAnchorFmt().GetAnchor(1).m_snappedIn = 1;
    // Whether the name can be edited is decided when the value is made, so the test makes a new
    // one after attaching the line.
    EXPECT_FALSE(shape->CreateProperty(27142, true)->m_editable);
}

TEST_F(Properties, GroupProperties) {
    clsGroupInfo group;
    // Longer than the 40 characters an object's name may have; group names have no such limit.
    group.m_groupName = QString(60, QLatin1Char('g'));
    clsPropList list;
    group.GetProperties(list, true);
    ASSERT_EQ(list.GetSize(), 2);
    QString error;
    EXPECT_TRUE(list[0]->StoreText(QString(80, QLatin1Char('h')), &error)); // any length
    EXPECT_TRUE(list[1]->m_editable);
    EXPECT_EQ(list[1]->GetValueText(), QStringLiteral("No"));
    // A group marked as a symbol shows "Yes", and the property can then no longer be edited.
    group.m_symbol = 1;
    // A second list, because adding to the first would leave the old value at position 1.
    clsPropList again;
    group.GetProperties(again, true);
    EXPECT_FALSE(again[1]->m_editable);
    EXPECT_EQ(again[1]->GetValueText(), QStringLiteral("Yes"));
}

TEST_F(Properties, FrameColourBecomesTheColourOfNewFrames) {
    // The view has to be set before Update, which makes it refit its zoom; the count below is
    // taken from that view.
    page.root->SetView(&view);
    page.root->m_fillColor = platform::RGB(10, 20, 30);
    page.root->Update(true, 0);
    EXPECT_EQ(env.options.PageBKColor, platform::RGB(10, 20, 30));
    EXPECT_EQ(view.zoomRefits, 1);
    // Made after Update, since a new frame takes its colour from the options at the time it is
    // constructed.
    clsLumenViewObj next;
    EXPECT_EQ(next.GetFrameColor(), platform::RGB(10, 20, 30));
    EXPECT_EQ(next.m_displayTime, 25);
    // An import delay in the environment replaces the usual display time of 25 for frames made
    // from then on.
    env.importDelay = 7;
    clsLumenViewObj imported;
    EXPECT_EQ(imported.m_displayTime, 7);
}

TEST_F(Properties, CursorChoices) {
    int cursor = 32513;
    clsPropCombo choice(&cursor, 27424);
    TestShape shape;
    // The combo is already bound to the cursor when its choices are added. Its text is looked up
    // when asked for, so 32513 still finds its entry.
    shape.AddCursorChoices(choice);
    EXPECT_EQ(choice.GetChoices().GetSize(), 8);
    EXPECT_EQ(choice.GetValueText(), QStringLiteral("2 - IBeam"));
    // Position 7 is the last of the eight choices.
    EXPECT_EQ(choice.GetChoices()[7].value, 27913);
}
