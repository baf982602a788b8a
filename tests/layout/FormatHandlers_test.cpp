// The view's side of the format bars, on a page holding an object of every type: what the
// bars' controls and buttons are told for the selection (nothing selected, one object,
// several with equal and with differing values), and applying a picked value to every
// target as one undo step.

#include "LayoutDoubles.h"

#include "layout/CharFormat.h"
#include "layout/FormatControlSink.h"
#include "objects/DrawingTools.h"
#include "objects/LumenViewObj.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/CommandIds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

using platform::COLORREF;
using platform::CommandUpdate;
using platform::Rect;
using platform::RGB;

namespace {

// Drives the view through the calls the format bars make: control and command queries, then
// colours, angles, fonts and commands to apply. The fixture puts one object per tool on the page
// and keeps a pointer to it under its tool id. A test gives those objects known values, selects
// some by id, calls the view, and checks what a RecordingControl or CommandUpdate was told or what
// the objects and the undo codes now hold. Undo replaces the objects on the page with copies, so
// after it an object has to be reached by its index.
constexpr unsigned kLayoutBar = 28561;
constexpr unsigned kFormattingBar = 28560;
// The colour expected at a disabled colour box. A new RecordingControl holds 0, so finding this
// value proves that the view reported to the control and did not merely leave it alone.
constexpr COLORREF kNoQuery = 0xFFFFFFFEu;

// A format control as the bars make it: it records what the view tells it.
struct RecordingControl : FormatControlSink {
    void EnableControl(bool on) override { enabled = on; }
    void OnViewZoom(int percent) override { zoom = percent; }
    void OnViewColor(bool isMixed, COLORREF value) override {
        mixed = isMixed;
        color = value;
    }
    void OnViewNumber(bool isNone, float value) override {
        none = isNone;
        number = value;
    }
    bool enabled = false;
    int zoom = -1;
    bool mixed = false;
    COLORREF color = 0;
    bool none = false;
    // Starts at a value no test expects. A disabled rotation box must still be sent 0, and a
    // missing call would leave -1 here.
    float number = -1.0f;
};

class FormatHandlers : public ::testing::Test {
protected:
    FormatHandlers() {
        f.RegisterTools();
        f.env.options.DefaultObjectFont.lfHeight = -14;
        f.env.options.DefaultObjectFont.SetFaceName(QStringLiteral("DejaVu Sans"));
        Root()->m_fillColor = RGB(250, 250, 250);
        // Face and height differ from the default object font above, so a test can tell whether a
        // font came from the frame or from the options.
        Root()->m_frameFont.LogFont().lfHeight = -12;
        Root()->m_frameFont.LogFont().SetFaceName(QStringLiteral("DejaVu Serif"));
        const std::pair<unsigned, Rect> tools[] = {
            {kToolRectangle, {10, 10, 60, 50}}, {kToolEllipse, {70, 10, 120, 50}},
            {kToolText, {130, 10, 190, 50}},    {kToolLine, {10, 60, 60, 100}},
            {kToolImage, {70, 60, 120, 100}},   {kToolPolyline, {130, 60, 190, 100}},
            {kToolBrush, {10, 110, 60, 150}},   {kToolPen, {70, 110, 120, 150}}};
        for (const auto& [tool, rect] : tools) {
            std::unique_ptr<clsLumenObj> object = f.view->CreateObjectForTool(tool);
            object->InitNew(f.view.get(), &rect, true);
            object->Update(true, 0);
            // Stored before the move empties the unique_ptr. The map only borrows the objects,
            // which the page owns.
            objects[tool] = object.get();
            f.Objects().Add(std::move(object));
        }
    }

    clsLumenViewObj* Root() { return f.animation.frame.GetRootObject(); }
    // A second text object, behind the others.
    clsTextObj* AddText() {
        // The new object is not entered in the map: a test that wants to select it stores it there
        // itself, under key 0.
        std::unique_ptr<clsLumenObj> object = f.view->CreateObjectForTool(kToolText);
        const Rect rect(130, 110, 190, 150);
        object->InitNew(f.view.get(), &rect, true);
        auto* text = static_cast<clsTextObj*>(object.get());
        f.Objects().Add(std::move(object));
        return text;
    }
    int IndexOf(clsLumenObj* object) { return f.Objects().Find(object); }

    // Focus on the first, all of them in the selection when there are several.
    void Select(std::initializer_list<unsigned> tools) {
        f.view->ClearSelection();
        for (unsigned tool : tools) {
            // Relies on ClearSelection leaving the focus index negative. Only the first tool finds
            // it so, and later ones leave the focus where it is.
            if (f.view->GetFocusIndex() < 0) {
                f.view->SetFocusIndex(IndexOf(objects[tool]));
            }
            // A single object is selected by focus alone, with the selection list left empty. With
            // two or more, the focused one is in the list as well.
            if (tools.size() > 1) {
                f.view->GetSelectionList().Add(objects[tool]);
            }
        }
    }

    RecordingControl Query(unsigned control) {
        RecordingControl sink;
        // The view must answer true even when it disables the control: the result says that it
        // handled the query, not that the control is usable.
        EXPECT_TRUE(f.view->OnFormatControlUpdate(kLayoutBar, control, sink));
        return sink;
    }

    CommandUpdate Update(unsigned id) {
        CommandUpdate update;
        update.id = id;
        EXPECT_TRUE(f.view->OnUpdateCommand(update));
        return update;
    }

    LayoutFixture f;
    std::map<unsigned, clsLumenObj*> objects;
};

// With differing values the box is told both that they are mixed and the colour of the first
// target that has one: a red rectangle and a green text give mixed with red. A leading image is
// passed over, so the rectangle after it supplies the colour.
TEST_F(FormatHandlers, ColourBoxesShowTheTargetsColourMixedOrNothing) {
    objects[kToolRectangle]->m_fillColor = RGB(255, 0, 0);
    objects[kToolEllipse]->m_fillColor = RGB(255, 0, 0);
    objects[kToolText]->m_fillColor = RGB(0, 255, 0);
    objects[kToolLine]->m_lineColor = RGB(0, 0, 9);
    struct Case {
        const char* what;
        std::vector<unsigned> selection;
        unsigned control;
        bool enabled;
        bool mixed;
        COLORREF color;
    } cases[] = {
        {"nothing: the frame's colour", {}, cmd::kFillColorBox, true, false, RGB(250, 250, 250)},
        {"nothing: the frame has no line colour", {}, cmd::kLineColorBox, false, false, kNoQuery},
        {"one object", {kToolRectangle}, cmd::kFillColorBox, true, false, RGB(255, 0, 0)},
        {"its line colour", {kToolLine}, cmd::kLineColorBox, true, false, RGB(0, 0, 9)},
        {"equal values",
         {kToolRectangle, kToolEllipse},
         cmd::kFillColorBox,
         true,
         false,
         RGB(255, 0, 0)},
        {"differing values",
         {kToolRectangle, kToolText},
         cmd::kFillColorBox,
         true,
         true,
         RGB(255, 0, 0)},
        {"an image has no fill", {kToolImage}, cmd::kFillColorBox, false, false, kNoQuery},
        {"found on a later member",
         {kToolImage, kToolRectangle},
         cmd::kFillColorBox,
         true,
         false,
         RGB(255, 0, 0)},
        // The comparison ends at the member without the property, before the differing one.
        {"stops at a member without it",
         {kToolRectangle, kToolImage, kToolText},
         cmd::kFillColorBox,
         true,
         false,
         RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Does the same as Select, which takes an initializer_list and so cannot be given the
        // vector held in a case.
        f.view->ClearSelection();
        for (unsigned tool : c.selection) {
            if (f.view->GetFocusIndex() < 0) {
                f.view->SetFocusIndex(IndexOf(objects[tool]));
            }
            if (c.selection.size() > 1) {
                f.view->GetSelectionList().Add(objects[tool]);
            }
        }
        const RecordingControl sink = Query(c.control);
        EXPECT_EQ(sink.enabled, c.enabled);
        EXPECT_EQ(sink.mixed, c.mixed);
        EXPECT_EQ(sink.color, c.color);
    }
}

TEST_F(FormatHandlers, WhilePreviewPlaysOnlyTheZoomBoxWorks) {
    f.view->SetZoom(200);
    Select({kToolRectangle});
    // Only the state is set and no preview runs. The selected rectangle would otherwise enable the
    // fill box.
    f.animation.playState = AnimationDocument::kPlaying;
    const RecordingControl zoom = Query(cmd::kZoomCombo);
    EXPECT_TRUE(zoom.enabled);
    EXPECT_EQ(zoom.zoom, 200);
    EXPECT_FALSE(Query(cmd::kFillColorBox).enabled);
    const RecordingControl rotation = Query(cmd::kRotationBox);
    EXPECT_FALSE(rotation.enabled);
    EXPECT_EQ(rotation.number, 0.0f);
    EXPECT_FALSE(Update(cmd::kUnrotate).enabled);
    RecordingControl other;
    // This bar id is neither of the two constants above, so the view declines the query even for
    // the zoom box, which it has just served for the layout bar.
    EXPECT_FALSE(f.view->OnFormatControlUpdate(28565, cmd::kZoomCombo, other));
}

TEST_F(FormatHandlers, RotationBoxFollowsTheSingleObjectOrOneGroup) {
    objects[kToolText]->SetAngle(30.0);
    Select({kToolText});
    RecordingControl sink = Query(cmd::kRotationBox);
    EXPECT_TRUE(sink.enabled);
    EXPECT_EQ(sink.number, 30.0f);

    Select({kToolImage});
    EXPECT_FALSE(Query(cmd::kRotationBox).enabled);
    EXPECT_FALSE(Update(cmd::kUnrotate).enabled);

    // One group whose members turn alike, then apart.
    objects[kToolRectangle]->m_groupId = 5;
    objects[kToolEllipse]->m_groupId = 5;
    objects[kToolRectangle]->SetAngle(10.0);
    objects[kToolEllipse]->SetAngle(10.0);
    Select({kToolRectangle, kToolEllipse});
    sink = Query(cmd::kRotationBox);
    EXPECT_TRUE(sink.enabled);
    EXPECT_EQ(sink.number, 10.0f);
    objects[kToolEllipse]->SetAngle(20.0);
    // At 10 and 20 degrees the group has no common angle to show, so the box goes off, yet the
    // members can still be unrotated together. The selection is unchanged since the last query, so
    // the view has to read the angles afresh.
    EXPECT_FALSE(Query(cmd::kRotationBox).enabled);
    EXPECT_TRUE(Update(cmd::kUnrotate).enabled);

    // Two groups, or a group and an ungrouped object.
    objects[kToolEllipse]->m_groupId = 6;
    // Group ids 5 and 6 in one selection switch off the command as well as the box.
    EXPECT_FALSE(Query(cmd::kRotationBox).enabled);
    EXPECT_FALSE(Update(cmd::kUnrotate).enabled);
}

TEST_F(FormatHandlers, RotationAnglesFromTheBoxSetOrTurn) {
    Select({kToolRectangle});
    // The first argument chooses between setting the angle (false) and turning by it (true): set
    // to 45, then turned by 90, gives 135.
    f.view->OnRotationAngle(false, 45.0f);
    EXPECT_DOUBLE_EQ(objects[kToolRectangle]->GetTracker()->m_dAngle, 45.0);
    f.view->OnRotationAngle(true, 90.0f);
    EXPECT_DOUBLE_EQ(objects[kToolRectangle]->GetTracker()->m_dAngle, 135.0);

    // Whole turns leave the object unturned with the angle of an object never turned, which
    // it saves: +0, never -0.
    const struct {
        float from;
        bool turn;
        float angle;
    } kWholeTurns[] = {{30.0f, false, -360.0f},
                       {30.0f, false, -720.0f},
                       {0.0f, true, -360.0f},
                       {180.0f, true, -540.0f}};
    for (const auto& c : kWholeTurns) {
        // Sets the starting angle afresh, so a row does not depend on the one before. In the last
        // row 180 - 540 = -360, a whole turn, which must end as 0.
        f.view->OnRotationAngle(false, c.from);
        f.view->OnRotationAngle(c.turn, c.angle);
        const double angle = objects[kToolRectangle]->GetTracker()->m_dAngle;
        EXPECT_EQ(angle, 0.0) << (c.turn ? "turned by " : "set to ") << c.angle;
        // The comparison above cannot see the sign, since -0.0 == 0.0. A remainder such as
        // fmod(-360, 360) gives -0.0, which is what this check catches.
        EXPECT_FALSE(std::signbit(angle)) << (c.turn ? "turned by " : "set to ") << c.angle;
    }
}

TEST_F(FormatHandlers, ColourAppliesToEveryTargetAsOneUndoStep) {
    // The image stands in the middle on purpose: a colour query stops at a member without the
    // property, but applying a colour has to go on to the ellipse behind it.
    Select({kToolRectangle, kToolImage, kToolEllipse});
    const COLORREF before = objects[kToolEllipse]->m_fillColor;
    f.view->OnColorMessage(0x8201, RGB(1, 2, 3));
    EXPECT_EQ(objects[kToolRectangle]->m_fillColor, RGB(1, 2, 3));
    EXPECT_EQ(objects[kToolEllipse]->m_fillColor, RGB(1, 2, 3)); // past the image
    // Two objects changed, yet one code is recorded, so a single undo takes the whole colour
    // change back.
    EXPECT_EQ(f.view->undoCodes, (std::vector<unsigned>{clsUndoSnapshot::kProperty}));
    // Undo puts copies of the objects back.
    const int ellipse = IndexOf(objects[kToolEllipse]);
    f.view->OnEditUndo();
    // Read by index because the pointer in the map no longer leads to the object on the page.
    EXPECT_EQ(f.Objects()[ellipse]->m_fillColor, before);

    // Nothing selected: the frame's colour; "none" travels as all bits set.
    f.view->ClearSelection();
    f.view->OnColorMessage(0x8201, platform::kColorNone);
    EXPECT_EQ(Root()->m_fillColor, platform::kColorNone);
}

TEST_F(FormatHandlers, AnApplyNothingTakesLeavesNoUndoStep) {
    Select({kToolImage});
    f.view->OnColorMessage(0x8201, RGB(1, 2, 3));
    f.view->OnColorMessage(0x8202, RGB(1, 2, 3));
    // The only one of the five applies here that finds a taker, and so the source of the single
    // code expected below.
    ASSERT_TRUE(f.view->OnCommand(cmd::kCenterText)); // centre: images take it as their layout
    f.view->ClearSelection();
    f.view->OnColorMessage(0x8202, RGB(1, 2, 3)); // the frame has no line colour
    f.view->OnCommand(cmd::kAlignTextLeft);
    EXPECT_EQ(f.view->undoCodes, (std::vector<unsigned>{clsUndoSnapshot::kProperty}));
    // An apply without a taker must not leave a step to redo either.
    EXPECT_FALSE(f.view->CanRedo());
}

TEST_F(FormatHandlers, AlignmentButtonsCheckAndApplyTheTextAlignment) {
    auto* text = static_cast<clsTextObj*>(objects[kToolText]);
    Select({kToolText});
    text->m_alignment = clsTextObj::kAlignRight;
    EXPECT_EQ(Update(cmd::kAlignTextRight).check, CommandUpdate::kChecked);
    EXPECT_EQ(Update(cmd::kAlignTextLeft).check, CommandUpdate::kUnchecked);
    // Leaves the text aligned left, which the mixed case at the end of this test builds on.
    ASSERT_TRUE(f.view->OnCommand(cmd::kAlignTextLeft));
    EXPECT_EQ(text->m_alignment, clsTextObj::kAlignLeft);

    Select({kToolRectangle});
    // Neither a rectangle nor the frame has a text alignment, so the button is disabled rather
    // than unchecked.
    EXPECT_FALSE(Update(cmd::kCenterText).enabled);
    f.view->ClearSelection();
    EXPECT_FALSE(Update(cmd::kCenterText).enabled);

    // A text and an image: the image's layout differs from the text's alignment.
    Select({kToolText, kToolImage});
    EXPECT_EQ(Update(cmd::kAlignTextLeft).check, CommandUpdate::kIndeterminate);
}

TEST_F(FormatHandlers, BoldFlipsEachTargetOnItsOwnInOneStep) {
    auto* text = static_cast<clsTextObj*>(objects[kToolText]);
    text->m_font.LogFont().lfWeight = platform::LogFont::kWeightBold;
    // The second text has no font of its own: it starts from the frame's.
    clsTextObj* plain = AddText();
    plain->m_font.Clear();
    // Key 0 lets Select reach the second text like the others.
    objects[0] = plain;
    Select({kToolText, 0});
    EXPECT_EQ(Update(cmd::kBold).check, CommandUpdate::kIndeterminate);
    ASSERT_TRUE(f.view->OnCommand(cmd::kBold));
    // Each target is inverted by its own state: the bold text turns normal while the other turns
    // bold. Setting one common value would make them equal.
    EXPECT_EQ(text->m_font.LogFont().lfWeight, platform::LogFont::kWeightNormal);
    const platform::LogFont& rect = plain->m_font.LogFont();
    EXPECT_EQ(rect.lfWeight, platform::LogFont::kWeightBold);
    EXPECT_EQ(rect.FaceName(), QStringLiteral("DejaVu Serif"));
    // The frame's -12 and not the options' -14: a text without a font takes a copy of the frame's
    // and changes the weight in that.
    EXPECT_EQ(rect.lfHeight, -12);
    EXPECT_EQ(f.view->undoCodes.size(), 1u);

    ASSERT_TRUE(f.view->OnCommand(cmd::kItalic));
    EXPECT_EQ(text->m_font.LogFont().lfItalic, 1);
    // Neither text was italic, so flipping each makes both italic and the button is checked, not
    // indeterminate.
    EXPECT_EQ(Update(cmd::kItalic).check, CommandUpdate::kChecked);
}

TEST_F(FormatHandlers, FontQueryAndChoiceGoThroughTheFontProperty) {
    auto* text = static_cast<clsTextObj*>(objects[kToolText]);
    text->m_font.LogFont().SetFaceName(QStringLiteral("DejaVu Sans Mono"));
    text->m_font.LogFont().lfHeight = -17;
    Select({kToolText});
    CharFormat format;
    ASSERT_TRUE(f.view->OnFontQuery(kFormattingBar, format));
    // The mask names the attributes on which the selection agrees. With one text these are both
    // face and size.
    EXPECT_EQ(format.mask, CharFormat::kFaceAndCharSet | CharFormat::kSize);
    EXPECT_EQ(format.effects, 0u);
    EXPECT_EQ(format.faceName, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(format.height, -17);
    EXPECT_FALSE(f.view->OnFontQuery(kLayoutBar, format));

    // Two fonts of one face and two sizes: the size is mixed.
    clsTextObj* second = AddText();
    second->m_font = text->m_font;
    // Only the height differs now, -17 against -20, so the next query must drop the size from the
    // mask and keep the face.
    second->m_font.LogFont().lfHeight = -20;
    objects[0] = second;
    Select({kToolText, 0});
    ASSERT_TRUE(f.view->OnFontQuery(kFormattingBar, format));
    EXPECT_EQ(format.mask, CharFormat::kFaceAndCharSet);

    CharFormat choice;
    // Only attributes named in the mask are applied, so the empty face name in this choice leaves
    // the texts' face as it was.
    choice.mask = CharFormat::kSize;
    choice.height = -30;
    ASSERT_TRUE(f.view->OnFontChoice(kFormattingBar, choice));
    EXPECT_EQ(text->m_font.LogFont().lfHeight, -30);
    EXPECT_EQ(second->m_font.LogFont().lfHeight, -30);
    EXPECT_EQ(text->m_font.LogFont().FaceName(), QStringLiteral("DejaVu Sans Mono"));

    // The image offers no font: the boxes are told so.
    Select({kToolImage});
    ASSERT_TRUE(f.view->OnFontQuery(kFormattingBar, format));
    // Without a font the roles swap: effects carries the bits of the boxes concerned and the mask
    // is empty. The same format still held the face bit from the query before, so the view has to
    // overwrite it.
    EXPECT_EQ(format.effects, CharFormat::kFaceAndCharSet | CharFormat::kSize);
    EXPECT_EQ(format.mask, 0u);
}

TEST_F(FormatHandlers, FontComboFocusTakesTheNextClickOnTheView) {
    // The layout bar's notification comes first, while the flag is still down, to show that it
    // does not raise it. Only the formatting bar's focus counts, and its loss lowers the flag
    // again.
    f.view->OnFormatBarNotify(kLayoutBar, clsLumenView::kNotifySetFocus);
    EXPECT_FALSE(f.view->HasFormatFocus());
    f.view->OnFormatBarNotify(kFormattingBar, clsLumenView::kNotifySetFocus);
    EXPECT_TRUE(f.view->HasFormatFocus());
    f.view->OnFormatBarNotify(kFormattingBar, clsLumenView::kNotifyKillFocus);
    EXPECT_FALSE(f.view->HasFormatFocus());
}

} // namespace
