// The layout view's side of the format bars: what their controls and buttons show for the
// selection, and applying a value picked there to every target as one "Property" undo step.
// Objects are read and written only through the property values they create for an id,
// the same values the Property Sheet edits, so a control works on every kind of object
// that offers its property and on nothing else.
//
// The targets are the focused object (the frame's root object when nothing is focused),
// then the selection from its second member on (its first member is the focused object).

#include "layout/CharFormat.h"
#include "layout/EditStep.h"
#include "layout/FormatControlSink.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "objects/FontDesc.h"
#include "objects/LumenViewObj.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropFont.h"

#include <bit>
#include <new>

using platform::CommandUpdate;
using platform::LogFont;

namespace {

// What a colour query reports when no target has a colour.
constexpr platform::COLORREF kNoQueryColor = 0xFFFFFFFEu;

// The result starts at 0, so a property whose GetLong writes nothing into it reads as 0.
long LongOf(const clsPropObj& value) {
    long out = 0;
    value.GetLong(&out);
    return out;
}

// Fonts cross the property interface as text: the text is parsed into a clsFontDesc here, and
// ApplyFontToObject goes the other way with clsFontDesc::ToText.
LogFont FontOf(const clsPropObj& value) {
    QString text;
    value.GetText(&text);
    clsFontDesc font;
    font.SetText(text);
    return font.LogFont();
}

// 1 when the first target's choice is n; a later target answers 2 when its choice differs.
clsLumenView::FormatCallback ChoiceEquals(int n) {
    // The first choice has to outlive this function and be written from a lambda whose captures
    // are const, so it sits behind a shared pointer. Copies of the callback share the one value.
    auto first = std::make_shared<long>(0);
    return [n, first](const clsPropObj& value, bool isFirst) {
        const long choice = LongOf(value);
        if (isFirst) {
            *first = choice;
            // For the centre button, targets centre, centre answer 1 and then 0; OnFormatUpdate
            // ignores the later 0, so the button stays checked. Targets centre, left answer 1 and
            // then 2.
            return choice == n ? 1 : 0;
        }
        // The comparison is with the first target, not with n, so all three alignment buttons turn
        // indeterminate together when the targets differ.
        return choice != *first ? 2 : 0;
    };
}

// Keeps the first target's colour; a later target answers 2 when its colour differs.
clsLumenView::FormatCallback ColorQuery(platform::COLORREF* color) {
    // The colour goes to the caller's variable, which has to live as long as the callback is used.
    // It keeps the caller's preset when the callback never runs for a first target.
    return [color](const clsPropObj& value, bool isFirst) {
        const auto read = static_cast<platform::COLORREF>(LongOf(value));
        if (isFirst) {
            *color = read;
            return 0;
        }
        return read != *color ? 2 : 0;
    };
}

// Compares the fonts of the targets by one part; the first answers whether that part is
// set on it (fonts kept for a query answer 0).
template <typename Part, typename IsSet>
clsLumenView::FormatCallback FontCompare(LogFont* first, Part part, IsSet isSet) {
    // The whole font of the first target is kept, not just the compared part, so the caller can
    // read its other fields afterwards. The part may be of any type that has !=. The pointer has
    // to stay valid while the callback is in use.
    return [first, part, isSet](const clsPropObj& value, bool isFirst) {
        const LogFont font = FontOf(value);
        if (isFirst) {
            *first = font;
            return isSet(font) ? 1 : 0;
        }
        return part(font) != part(*first) ? 2 : 0;
    };
}

// Only the exact weight kWeightBold counts as set. Two targets with different weights answer 2
// even when neither of them is bold.
clsLumenView::FormatCallback BoldCompare(LogFont* first) {
    return FontCompare(
        first, [](const LogFont& f) { return f.lfWeight; },
        [](const LogFont& f) { return f.lfWeight == LogFont::kWeightBold; });
}

clsLumenView::FormatCallback ItalicCompare(LogFont* first) {
    return FontCompare(
        first, [](const LogFont& f) { return f.lfItalic; },
        [](const LogFont& f) { return f.lfItalic != 0; });
}

clsLumenView::FormatCallback FaceQuery(LogFont* first) {
    return FontCompare(
        first,
        [](const LogFont& f) {
            // The three parts are compared as one, so two targets with the same face name but
            // different character sets count as different. OnFontQuery likewise reports the three
            // together or not at all.
            return std::make_tuple(f.FaceName(), f.lfPitchAndFamily, f.lfCharSet);
        },
        [](const LogFont&) { return false; });
}

clsLumenView::FormatCallback SizeQuery(LogFont* first) {
    return FontCompare(
        first, [](const LogFont& f) { return f.lfHeight; }, [](const LogFont&) { return false; });
}

// The callback's answer; 0 when memory runs out inside it.
int Answer(const clsLumenView::FormatCallback& callback, const clsPropObj& value, bool first) {
    // Reading a font or text allocates, which is where memory can run out. For the first target
    // the 0 shows as unchecked, for a later one as no difference. Other exceptions pass through.
    try {
        return callback(value, first);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

} // namespace

// With nothing focused, the frame stands in as an object that offers just a font and a fill
// colour. Other ids give null, so alignment and line colour controls find no property then. The
// property is given the address of the root object's own member and must not outlive that object.
std::unique_ptr<clsPropObj> clsLumenView::CreateFrameProperty(unsigned id, bool /*full*/) {
    clsLumenDoc* page = GetCurrentPage();
    clsLumenViewObj* root = page ? page->GetRootObject() : nullptr;
    if (!root) {
        return nullptr;
    }
    try {
        switch (id) {
        case kPropFont:
            return std::make_unique<clsPropFont>(&root->m_frameFont, id);
        case kPropFillColor:
            return std::make_unique<clsPropCustColor>(&root->m_fillColor, id);
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The second id is a fallback and not an addition: an object that offers both properties is read
// and written through the first alone. A second id of 0 means there is none.
std::unique_ptr<clsPropObj>
clsLumenView::CreateTargetProperty(clsLumenObj& object, unsigned firstId, unsigned secondId) {
    std::unique_ptr<clsPropObj> value = object.CreateProperty(firstId, false);
    if (!value && secondId != 0) {
        value = object.CreateProperty(secondId, false);
    }
    return value;
}

std::unique_ptr<clsPropObj> clsLumenView::CreateFramePropertyOf(unsigned firstId,
                                                                unsigned secondId) {
    std::unique_ptr<clsPropObj> value = CreateFrameProperty(firstId, false);
    if (!value && secondId != 0) {
        value = CreateFrameProperty(secondId, false);
    }
    return value;
}

// Finds the first target that offers the property, lets the callback judge its value, then feeds
// it the selection members to look for a difference. The first answer is the state unless a later
// one is kIndeterminate: a bold focused object gives 1, and a normal second member turns that into
// kIndeterminate. When nothing is found the callback is not run and the state stays 0.
int clsLumenView::OnFormatUpdate(CommandUpdate* update, const FormatCallback& callback,
                                 unsigned firstId, unsigned secondId, bool* pFound) {
    bool found = false;
    int state = 0;
    std::unique_ptr<clsPropObj> property;
    if (IsEditable()) {
        // With nothing focused only the frame is asked. If it lacks the property, found stays
        // false and the selection is not searched.
        if (m_nFocus < 0) {
            property = CreateFramePropertyOf(firstId, secondId);
            found = property != nullptr;
        } else {
            // This only lets the search below run; whether a property was really found is settled
            // after it.
            found = true;
        }
        if (found && !property) {
            clsLumenDoc* page = GetCurrentPage();
            if (page && !page->GetObjects().IsEmpty()) {
                if (clsLumenObj* focused = GetFocusedObject()) {
                    property = CreateTargetProperty(*focused, firstId, secondId);
                }
                // When the focused object lacks the property, the first later member that offers
                // it supplies the value shown. The index starts at 1 because member 0 is the
                // focused object.
                for (int i = 1; !property && i < m_arrSelection.GetSize(); ++i) {
                    property = CreateTargetProperty(*m_arrSelection[i], firstId, secondId);
                }
            }
            found = property != nullptr;
        }
        if (found) {
            state = Answer(callback, *property, true);
            // The comparison ends at the first member that offers neither property.
            for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
                // This starts at 1 even when the first value came from a later member. That member
                // is then compared with itself, which shows no difference.
                const std::unique_ptr<clsPropObj> value =
                    CreateTargetProperty(*m_arrSelection[i], firstId, secondId);
                if (!value) {
                    break;
                }
                // Once set, the indeterminate state stays, because the zeros answered by later
                // members are not stored.
                if (Answer(callback, *value, false) == CommandUpdate::kIndeterminate) {
                    state = CommandUpdate::kIndeterminate;
                }
            }
        }
    }
    // The bar controls pass no update and read the returned state and pFound instead; the menu and
    // button handlers pass an update and no pFound.
    if (update) {
        update->enabled = found;
        update->check = state;
    }
    if (pFound) {
        *pFound = found;
    }
    return state;
}

// Asks by creating a property and dropping it at once, so nothing is written. Unlike
// OnFormatUpdate, it goes on to the selection when the frame itself offers nothing.
bool clsLumenView::AnyTargetOffers(unsigned firstId, unsigned secondId) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return false;
    }
    if (m_nFocus < 0
            ? CreateFramePropertyOf(firstId, secondId) != nullptr
            : GetFocusedObject() && CreateTargetProperty(*GetFocusedObject(), firstId, secondId)) {
        return true;
    }
    for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
        if (CreateTargetProperty(*m_arrSelection[i], firstId, secondId)) {
            return true;
        }
    }
    return false;
}

// With query set, this returns the value of the first target that offers the property and changes
// nothing. Otherwise it writes the value to the targets inside one undo step and returns 0.
int clsLumenView::OnFormatApply(int value, unsigned firstId, unsigned secondId, bool query) {
    // A page with nothing that offers the property is left alone, undo history included.
    if (!query && !AnyTargetOffers(firstId, secondId)) {
        return 0;
    }
    // A query carries an empty step and leaves before the step is used. For a real change the step
    // is opened before the first value is written, and nothing is written if it can't be opened.
    std::optional<clsEditStep> step =
        query ? std::optional<clsEditStep>()
              : clsEditStep::TryOpen(*this, clsUndoSnapshot::kProperty, false);
    if (!query && !step) {
        return 0;
    }
    clsLumenDoc* page = GetCurrentPage();
    clsLumenObj* first = nullptr;
    std::unique_ptr<clsPropObj> property;
    if (page) {
        if (m_nFocus < 0) {
            first = page->GetRootObject();
            property = CreateFramePropertyOf(firstId, secondId);
        } else if ((first = GetFocusedObject()) != nullptr) {
            property = CreateTargetProperty(*first, firstId, secondId);
        }
    }
    if (query) {
        // Only a query looks for a substitute in the selection. When applying, each member gets
        // its own property further down.
        for (int i = 1; !property && i < m_arrSelection.GetSize(); ++i) {
            property = CreateTargetProperty(*m_arrSelection[i], firstId, secondId);
        }
        // The 0 stands both for a stored value of 0 and for no target that offers the property.
        return property ? static_cast<int>(LongOf(*property)) : 0;
    }
    if (property) {
        property->SetLong(value);
        // The property is released before the object updates, so none created here is still alive
        // while Update runs.
        property.reset();
    }
    if (first) {
        first->Update(false, 0);
        if (m_nFocus < 0) {
            // The frame's colour shows across the whole page.
            InvalidateAll();
        }
    }
    // A member without the property is skipped and the loop goes on, while the comparison in
    // OnFormatUpdate ends there. With a line-like member between two texts, both texts still get
    // the value.
    for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
        if (auto member = CreateTargetProperty(*m_arrSelection[i], firstId, secondId)) {
            member->SetLong(value);
        }
    }
    // The updates run in a loop of their own, after the value has been written to every member
    // that takes it.
    for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
        m_arrSelection[i]->Update(false, 0);
    }
    InvalidateGroups();
    step->Commit();
    return 0;
}

// Each target is changed from its own font, not from a common one. Toggling bold on a bold and a
// normal object therefore leaves the first normal and the second bold. As in OnFormatApply, the
// check for a taker comes before the undo step, so a command without effect adds none.
void clsLumenView::ApplyFontToSelection(FontModifier modifier, const CharFormat* format) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page || !AnyTargetOffers(kPropFont, 0)) {
        return;
    }
    std::optional<clsEditStep> step =
        clsEditStep::TryOpen(*this, clsUndoSnapshot::kProperty, false);
    if (!step) {
        return;
    }
    // The frame's font is reached through CreateFrameProperty, not through the root object's own
    // CreateProperty. Objects without a font of their own build on it, so the whole page is
    // redrawn.
    if (m_nFocus < 0) {
        ApplyFontToObject(page->GetRootObject(), CreateFrameProperty(kPropFont, false), modifier,
                          format);
        InvalidateAll();
    } else if (clsLumenObj* focused = GetFocusedObject()) {
        ApplyFontToObject(focused, focused->CreateProperty(kPropFont, false), modifier, format);
    }
    for (int i = 1; i < m_arrSelection.GetSize(); ++i) {
        clsLumenObj* member = m_arrSelection[i];
        ApplyFontToObject(member, member->CreateProperty(kPropFont, false), modifier, format);
    }
    InvalidateGroups();
    step->Commit();
}

// Takes over the property and releases it before the update. A null property means the object has
// no font to change, so callers can pass the result of CreateProperty unchecked.
void clsLumenView::ApplyFontToObject(clsLumenObj* object, std::unique_ptr<clsPropObj> property,
                                     FontModifier modifier, const CharFormat* format) {
    if (!object || !property) {
        return;
    }
    LogFont font = FontOf(*property);
    if (modifier != FontModifier::None) {
        // An object without a font of its own starts from the frame's font.
        clsLumenDoc* page = GetCurrentPage();
        // A height of 0 marks a font that was never set. The frame's whole font is copied before
        // the toggle, so an object under a bold frame font turns normal and from then on has a
        // full font of its own. Values picked in the bar don't go through this step.
        if (font.lfHeight == 0 && page && page->GetRootObject()) {
            font = page->GetRootObject()->m_frameFont.LogFont();
        }
        if (modifier == FontModifier::ToggleBold) {
            // Any weight other than exactly kWeightBold becomes bold, which matches what
            // BoldCompare shows as checked.
            font.lfWeight = font.lfWeight == LogFont::kWeightBold ? LogFont::kWeightNormal
                                                                  : LogFont::kWeightBold;
        } else {
            font.lfItalic = font.lfItalic == 0 ? 1 : 0;
        }
    } else if (format) {
        // Only the parts named in the mask are replaced. Picking a size for objects with different
        // faces changes their heights and leaves each face alone. Pitch and family belong to the
        // face and travel with it, while the character set has a bit of its own.
        if (format->mask & CharFormat::kFace) {
            font.SetFaceName(format->faceName);
            font.lfPitchAndFamily = format->pitchAndFamily;
        }
        if (format->mask & CharFormat::kCharSet) {
            font.lfCharSet = format->charSet;
        }
        if (format->mask & CharFormat::kSize) {
            font.lfHeight = format->height;
        }
    }
    // The font is written back whole, so the parts left alone above have to be those just read
    // from this object.
    property->SetText(clsFontDesc::ToText(font));
    property.reset();
    object->Update(false, 0);
}

// True for a single rotatable object or a selection that is exactly one group of rotatable
// members. With sameAngles the members must also share one angle. The angle may be set even when
// the answer is false, so callers have to look at the answer first.
bool clsLumenView::IsRotationAvailable(bool sameAngles, double* angle) const {
    *angle = 0.0;
    if (!IsEditable()) {
        return false;
    }
    // A single object has nothing to be compared with, so sameAngles plays no part. Without a
    // tracker its angle counts as 0.
    if (const clsLumenObj* single = GetSingleSelectedObject()) {
        *angle = single->GetTracker() ? single->GetTracker()->m_dAngle : 0.0;
        return single->IsRotatable();
    }
    // Several objects that are ungrouped, or that belong to different groups, can't be rotated
    // together.
    if (m_arrSelection.IsEmpty() || GetSelectionGroup(m_arrSelection) == -1) {
        return false;
    }
    const auto angleOf = [](const clsLumenObj* object) {
        return object->GetTracker() ? object->GetTracker()->m_dAngle : 0.0;
    };
    *angle = angleOf(m_arrSelection[0]);
    // The first member is compared with itself as well, so a NaN angle there also gives false when
    // sameAngles is set.
    for (const clsLumenObj* member : m_arrSelection) {
        // A NaN angle compares unequal, as it must.
        if (!member->IsRotatable() || (sameAngles && !(angleOf(member) == *angle))) {
            return false;
        }
    }
    return true;
}

// The answer says whether the control was handled, not whether it was enabled: a disabled control
// still gives true.
bool clsLumenView::OnFormatControlUpdate(unsigned barId, unsigned controlId,
                                         FormatControlSink& control) {
    if (barId < kFormattingBar || barId > kLastFormatBar) {
        return false;
    }
    switch (controlId) {
    case cmd::kZoomCombo:
        // Also while the preview plays.
        control.OnViewZoom(m_nZoom);
        control.EnableControl(true);
        return true;
    case cmd::kRotationBox: {
        double angle = 0.0;
        // The box shows one number, so the members of a group must agree on it. The menu commands
        // pass false and accept mixed angles.
        const bool available = IsRotationAvailable(true, &angle);
        control.EnableControl(available);
        control.OnViewNumber(false, available ? static_cast<float>(angle) : 0.0f);
        return true;
    }
    case cmd::kFillColorBox:
    case cmd::kLineColorBox: {
        if (!IsEditable()) {
            control.EnableControl(false);
            return true;
        }
        // The line colour box falls back to the text colour, so it also serves an object that
        // offers a text colour but no line colour. The fill colour has no substitute.
        // OnColorMessage applies with the same pairs of ids.
        const bool back = controlId == cmd::kFillColorBox;
        platform::COLORREF color = kNoQueryColor;
        bool found = false;
        const unsigned firstId = back ? kPropFillColor : kPropLineColor;
        const unsigned secondId = back ? 0u : unsigned(kPropTextColor);
        const int state = OnFormatUpdate(nullptr, ColorQuery(&color), firstId, secondId, &found);
        // When no target has a colour, this passes on kNoQueryColor, and the control is then
        // disabled.
        control.OnViewColor(state == CommandUpdate::kIndeterminate, color);
        control.EnableControl(found);
        return true;
    }
    default:
        return false;
    }
}

// Each part ends in one of three ways: in the mask with its value when the targets agree, in the
// effects when no target has a font, and in neither when they differ. Two objects with the same
// face and heights -13 and -16 give the face in the mask and the size in neither.
bool clsLumenView::OnFontQuery(unsigned barId, CharFormat& format) {
    if (barId != kFormattingBar) {
        return false;
    }
    format = CharFormat();
    LogFont first;
    first.lfHeight = -2;
    bool found = false;
    int state = OnFormatUpdate(nullptr, FaceQuery(&first), kPropFont, 0, &found);
    if (!found) {
        format.effects |= CharFormat::kFaceAndCharSet;
    } else if (state != CommandUpdate::kIndeterminate) {
        format.mask |= CharFormat::kFaceAndCharSet;
        format.faceName = first.FaceName();
        format.pitchAndFamily = first.lfPitchAndFamily;
        format.charSet = first.lfCharSet;
    }
    state = OnFormatUpdate(nullptr, SizeQuery(&first), kPropFont, 0, &found);
    if (!found) {
        format.effects |= CharFormat::kSize;
    } else if (state != CommandUpdate::kIndeterminate) {
        format.mask |= CharFormat::kSize;
        format.height = first.lfHeight;
    }
    return true;
}

bool clsLumenView::OnFontChoice(unsigned barId, const CharFormat& format) {
    if (barId != kFormattingBar) {
        return false;
    }
    // With no modifier, ApplyFontToObject takes the branch that copies the parts named in the
    // format's mask.
    ApplyFontToSelection(FontModifier::None, &format);
    return true;
}

void clsLumenView::OnFormatBarNotify(unsigned barId, int code) {
    if (barId != kFormattingBar) {
        return;
    }
    switch (code) {
    case kNotifySetFocus:
        m_bFormatFocus = true;
        break;
    case kNotifyKillFocus:
        m_bFormatFocus = false;
        break;
    // Return in the bar hands the keyboard focus back to the view.
    case kNotifyReturn:
        setFocus();
        break;
    default:
        break;
    }
}

void clsLumenView::OnColorMessage(unsigned message, platform::COLORREF color) {
    // The bits are kept and not the number: 0xFFFFFFFE is passed on as -2, and the cast in
    // ColorQuery turns -2 back into 0xFFFFFFFE.
    const int value = std::bit_cast<int32_t>(color);
    if (message == kMsgBackColor) {
        OnFormatApply(value, kPropFillColor, 0, false);
    } else if (message == kMsgForeColor) {
        OnFormatApply(value, kPropLineColor, kPropTextColor, false);
    }
}

// RotateSelection takes the angle to reach first and the angle to turn by second; the one not
// meant stays 0.
void clsLumenView::OnRotationAngle(bool relative, float value) {
    if (relative) {
        RotateSelection(0.0, value);
    } else {
        RotateSelection(value, 0.0);
    }
}

bool clsLumenView::OnFormatCommand(unsigned id) {
    switch (id) {
    case cmd::kAlignTextLeft:
    case cmd::kCenterText:
    case cmd::kAlignTextRight: {
        // These are the codes that OnUpdateFormatCommand compares with, so the button for the
        // alignment just applied shows as checked. Objects without an alignment property take the
        // code through their layout property.
        const int code = id == cmd::kAlignTextLeft ? clsTextObj::kAlignLeft
                         : id == cmd::kCenterText  ? clsTextObj::kAlignCentre
                                                   : clsTextObj::kAlignRight;
        OnFormatApply(code, kPropAlignment, kPropLayout, false);
        return true;
    }
    case cmd::kBold:
        ApplyFontToSelection(FontModifier::ToggleBold, nullptr);
        return true;
    case cmd::kItalic:
        ApplyFontToSelection(FontModifier::ToggleItalic, nullptr);
        return true;
    default:
        return false;
    }
}

bool clsLumenView::OnUpdateFormatCommand(CommandUpdate& update) {
    // The bold and italic callbacks write into this local through a pointer. That works because
    // OnFormatUpdate runs them before it returns.
    LogFont first;
    switch (update.id) {
    case cmd::kAlignTextLeft:
        OnFormatUpdate(&update, ChoiceEquals(clsTextObj::kAlignLeft), kPropAlignment, kPropLayout,
                       nullptr);
        return true;
    case cmd::kCenterText:
        OnFormatUpdate(&update, ChoiceEquals(clsTextObj::kAlignCentre), kPropAlignment, kPropLayout,
                       nullptr);
        return true;
    case cmd::kAlignTextRight:
        OnFormatUpdate(&update, ChoiceEquals(clsTextObj::kAlignRight), kPropAlignment, kPropLayout,
                       nullptr);
        return true;
    case cmd::kBold:
        OnFormatUpdate(&update, BoldCompare(&first), kPropFont, 0, nullptr);
        return true;
    case cmd::kItalic:
        OnFormatUpdate(&update, ItalicCompare(&first), kPropFont, 0, nullptr);
        return true;
    case cmd::kUnrotate: {
        double angle = 0.0;
        // Members with different angles don't rule the command out, so only rotatability and the
        // single group count. The command itself is carried out in OnGroupCommand.
        update.enabled = IsRotationAvailable(false, &angle);
        return true;
    }
    default:
        return false;
    }
}
