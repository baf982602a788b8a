// Every choice of the Animation Properties and Options dialogs, taken with OK: each field
// checked on what it changes (the frame drawn, a new frame, the options), and every other
// value the dialog edits left as it was.

#include "AppCommandsFixture.h"
#include "ColourBox.h"

#include "app/AnimProperties.h"
#include "app/OptionSheetDlg.h"
#include "app/OptionsDfltDirsDlg.h"
#include "app/OptionsGeneralDlg.h"
#include "app/OptionsObjDfltsDlg.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "objects/LumenViewObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <map>

namespace {

// Looks the control up by its id and casts it to the class asked for. An unknown id or a control
// of another class gives null, which is recorded as a failure with the id. Callers use the result
// at once, so pass only ids that belong to the dialog or page given.
template <typename T> T* Control(QWidget& parent, int id) {
    auto* control = qobject_cast<T*>(FindControlById(&parent, id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

using Values = std::map<std::string, QString>;

// The named values, those of the entries that differ from the other map's.
Values Changed(const Values& before, const Values& after) {
    Values changed;
    for (const auto& [name, value] : after) {
        // Both maps must hold the same names, because at() throws for a name the first one lacks.
        // They do as long as both come from the same function, AnimationValues or OptionValues.
        if (before.at(name) != value) {
            changed[name] = value;
        }
    }
    return changed;
}

// --- Animation Properties --------------------------------------------------------------------

constexpr QRgb kFrameGreen = 0xFF00C000;

// Turns the values the dialog edits into text, so that numbers and colours can be compared in one
// map; the colour is in hexadecimal. The names double as the keys under which the test looks the
// options up in the store. A value left out here is not watched by any case.
Values AnimationValues(const OrvexOptions& o) {
    return {{"PageSizeX", QString::number(o.PageSizeX)},
            {"PageSizeY", QString::number(o.PageSizeY)},
            {"RepeatType", QString::number(o.RepeatType)},
            {"RepeatTimes", QString::number(o.RepeatTimes)},
            {"DisplayTimes", QString::number(o.DisplayTimes)},
            {"TransColor", QString::number(o.TransColor, 16)},
            {"SkipStartDlg", QString::number(o.SkipStartDlg)}};
}

// One choice in the dialog. The function sets the controls and leaves closing to the test. The map
// lists exactly the values that must differ afterwards, so a case has to choose something other
// than the value already in force, or Changed comes out empty.
struct AnimationCase {
    const char* what;
    std::function<void(clsAnimProperties&)> choose;
    Values changed;
};

// Adds a way to measure the drawn frame to the application fixture, so that a page size is checked
// by the pixels it covers and not just by the option.
class AnimationChoices : public AppCommandsTest {
protected:
    // The current frame as the program draws it, on a larger picture of another colour:
    // the box of its green frame colour.
    QRect DrawnFrame() {
        // Larger than any page size the cases use, so that a frame drawn too wide or too high
        // shows up in the box instead of being cut off at the picture's edge. Magenta differs from
        // the frame's green, so the pixels around the frame are not counted.
        QImage picture(700, 500, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        {
            // The inner block ends the painter before the picture is read, so all the drawing is
            // in the image by then.
            QPainter painter(&picture);
            Main()->ActivePageView()->RenderFrameByIndex(painter, platform::Rect(0, 0, 700, 500),
                                                         Document()->GetCurrentIndex());
        }
        return BoxOf(picture, kFrameGreen);
    }
};

// The cases share one application and one animation, so each starts from what the earlier ones
// left and their order matters. After the width and height cases, for example, the frame stays 480
// by 90 for the rest.
TEST_F(AnimationChoices, EachFieldTakenWithOkChangesItsSettingAndWhatFollowsFromIt) {
    // The returned function holds copies of the id and the value, so it can be called long after
    // spin has returned.
    const auto spin = [](int id, int value) {
        return [=](clsAnimProperties& dialog) { Control<QSpinBox>(dialog, id)->setValue(value); };
    };
    const AnimationCase cases[] = {
        {"width", spin(clsAnimProperties::kWidth, 480), {{"PageSizeX", "480"}}},
        {"height", spin(clsAnimProperties::kHeight, 90), {{"PageSizeY", "90"}}},
        {"display time", spin(clsAnimProperties::kDisplayTime, 40), {{"DisplayTimes", "40"}}},
        {"repeat a number of times",
         [](clsAnimProperties& dialog) {
             Control<QRadioButton>(dialog, clsAnimProperties::kRepeat)->click();
             Control<QSpinBox>(dialog, clsAnimProperties::kRepeatTimes)->setValue(7);
         },
         {{"RepeatType", "1"}, {"RepeatTimes", "7"}}},
        {"repeat forever, the count kept",
         [](clsAnimProperties& dialog) {
             // The case before left type 1 and count 7. Only the type goes back to 0 here; the
             // count does not appear among the changes because it must still be 7.
             Control<QRadioButton>(dialog, clsAnimProperties::kRepeatForever)->click();
         },
         {{"RepeatType", "0"}}},
        {"transparent colour: the frame's own",
         [](clsAnimProperties& dialog) {
             // The colour given to the first frame's root object below. With it as the transparent
             // colour, no green pixel may be left in the drawn frame.
             Control<clsColorPicker>(dialog, clsAnimProperties::kTransColor)
                 ->SetColor(platform::RGB(0, 0xC0, 0));
         },
         {{"TransColor", QString::number(platform::RGB(0, 0xC0, 0), 16)}}},
        {"no transparent colour",
         [](clsAnimProperties& dialog) {
             // Undoes the case before: the green is drawn again and the box is back to the full
             // page size.
             Control<clsColorPicker>(dialog, clsAnimProperties::kTransColor)
                 ->SetColor(platform::kColorNone);
         },
         {{"TransColor", QString::number(platform::kColorNone, 16)}}},
        {"shown before a new file",
         [](clsAnimProperties& dialog) {
             // Ticked stores 1 in SkipStartDlg, and 1 is the value with which File New shows this
             // dialog, whatever the name suggests. The next case needs this 1 in place to see it
             // turn to 0.
             Control<QCheckBox>(dialog, clsAnimProperties::kShowBeforeNew)->setChecked(true);
         },
         {{"SkipStartDlg", "1"}}},
        {"not shown before a new file",
         [](clsAnimProperties& dialog) {
             Control<QCheckBox>(dialog, clsAnimProperties::kShowBeforeNew)->setChecked(false);
         },
         {{"SkipStartDlg", "0"}}},
    };
    Start();
    // No answer to a dialog is set up here, so this relies on File New making the animation
    // without asking.
    ASSERT_TRUE(Route(cmd::kFileNew));
    // Fills the whole first frame with the colour DrawnFrame looks for, so the box of that colour
    // is the frame's size.
    Document()->GetCurrentPage()->GetRootObject()->SetFillColor(platform::RGB(0, 0xC0, 0));
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, since the options keep the changes of the cases before.
        const Values before = AnimationValues(app->Options());
        // The answer is set up before the command, because the dialog opens and closes within
        // Route.
        AnswerDialog<clsAnimProperties>([&c](clsAnimProperties& dialog) {
            c.choose(dialog);
            dialog.accept();
        });
        ASSERT_TRUE(Route(cmd::kAnimationProperties));
        const Values after = AnimationValues(app->Options());
        EXPECT_EQ(Changed(before, after), c.changed);
        // The options are saved at once.
        for (const auto& [name, value] : c.changed) {
            // The transparent colour is held in the map as hexadecimal text, so it is left out of
            // this comparison with the stored value. An option missing from the store reads as -1,
            // which no case expects, and so fails.
            if (name != "TransColor") {
                EXPECT_EQ(Stored(name.c_str()).value_or(-1).toString(), value) << name;
            }
        }
        // The frame is drawn at the size chosen, and not at all where its colour is the
        // transparent one.
        const OrvexOptions& o = app->Options();
        const bool transparent = o.TransColor == platform::RGB(0, 0xC0, 0);
        // After the height case this is a box at 0, 0 of 480 by 90. With the transparent colour it
        // is the empty box that BoxOf starts from and returns when no pixel matches.
        EXPECT_EQ(DrawnFrame(), transparent ? QRect() : QRect(0, 0, o.PageSizeX, o.PageSizeY));
        // A new frame takes the display time.
        ASSERT_TRUE(Route(cmd::kAddNewFrame));
        // The added frame is the current one now, so its root object is the one to ask. From the
        // display time case onwards the value is 40.
        auto* root = dynamic_cast<clsLumenViewObj*>(Document()->GetCurrentPage()->GetRootObject());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->m_displayTime, o.DisplayTimes);
        // Each case adds a frame. The green fill was given to the first one, so that has to be
        // current again before the next case draws.
        Document()->SetCurrentFrame(0);
    }
}

// --- Options ---------------------------------------------------------------------------------

Values OptionValues(const OrvexOptions& o) {
    // Plain numbers are written in decimal, colours in hexadecimal and folders as they are. The
    // expected texts of the cases must be written the same way.
    const auto n = [](int v) { return QString::number(v); };
    const auto colour = [](platform::COLORREF v) { return QString::number(v, 16); };
    return {{"ReturnToSelection", n(o.ReturnToSelection)},
            {"NoAutoOutline", n(o.NoAutoOutline)},
            {"Backup", n(o.Backup)},
            {"IsDoubleClickingEdit", n(o.IsDoubleClickingEdit)},
            {"ShowDeleteWarning", n(o.ShowDeleteWarning)},
            {"ObjSizeX", n(o.ObjSizeX)},
            {"ObjSizeY", n(o.ObjSizeY)},
            {"ObjFrgndColor", colour(o.ObjFrgndColor)},
            {"DfltLineStyle", n(o.DfltLineStyle)},
            {"ObjPenWidth", n(o.ObjPenWidth)},
            {"ObjBkgndColor", colour(o.ObjBkgndColor)},
            {"ObjRectStyle", n(o.ObjRectStyle)},
            {"ObjBrushWidth", n(o.ObjBrushWidth)},
            {"DfltOpacity", n(o.DfltOpacity)},
            {"DfltKeepAspectRatio", n(o.DfltKeepAspectRatio)},
            {"ObjTextColor", colour(o.ObjTextColor)},
            {"OptionsDefaultDirType", n(o.OptionsDefaultDirType)},
            {"OptionsBookFileDir", o.OptionsBookFileDir},
            {"OptionsPictureFileDir", o.OptionsPictureFileDir},
            {"OptionsLibraryFileDir", o.OptionsLibraryFileDir}};
}

// One choice on one page of the sheet, given by its index: 0 for General, 1 for the new object
// values, 2 for the folders. The first function prepares the options before the dialog exists; the
// second works the controls of that page.
struct OptionCase {
    const char* what;
    int page;
    std::function<void(OrvexOptions&)> before;
    std::function<void(QWidget& page)> choose;
    Values changed;
};

} // namespace

// Needs no application: each case has its own options and its own dialog, so unlike the animation
// cases these do not depend on their order.
TEST(OptionChoices, EachControlOfEachPageTakenWithOkStoresItsOptionAlone) {
    const auto none = [](OrvexOptions&) {};
    // A click turns the box over, so the value expected is the opposite of the starting one. Cases
    // that expect 1 from an option not known to be off set it to 0 first.
    const auto check = [](int id) {
        return [=](QWidget& page) { Control<QCheckBox>(page, id)->click(); };
    };
    const auto spin = [](int id, int value) {
        return [=](QWidget& page) { Control<QSpinBox>(page, id)->setValue(value); };
    };
    const auto colour = [](int id, platform::COLORREF value) {
        return [=](QWidget& page) { Control<clsColorPicker>(page, id)->SetColor(value); };
    };
    // The combo's entry with the text, chosen as a user chooses it.
    const auto entry = [](int id, const char* text) {
        return [=](QWidget& page) {
            auto* combo = Control<QComboBox>(page, id);
            // The search matches the whole text and its case, so "Dot" does not find an entry that
            // merely contains it.
            const int index = combo->findText(QString::fromLatin1(text));
            // Leaves only this function when the entry is missing. Going on with index -1 would
            // clear the combo's choice.
            ASSERT_GE(index, 0) << text;
            combo->setCurrentIndex(index);
        };
    };
    const auto folder = [](int id, const char* text) {
        return [=](QWidget& page) {
            // The fixed folders are chosen before the path is typed, so every folder case changes
            // two values: the folder type to 1 and the folder itself.
            Control<QRadioButton>(page, clsOptionsDfltDirsDlg::kFixedFolders)->click();
            Control<QComboBox>(page, id)->setEditText(QString::fromLatin1(text));
        };
    };
    using G = clsOptionsGeneralDlg;
    using D = clsOptionsObjDfltsDlg;
    using F = clsOptionsDfltDirsDlg;
    const auto hex = [](platform::COLORREF v) { return QString::number(v, 16); };
    // A starting value is set where the choice might otherwise equal the value already there.
    // Solid is 0, for instance, so that case starts from 2; without it nothing would change and
    // the case would prove nothing.
    const OptionCase cases[] = {
        // General: each check box turns its option over.
        {"return to Selection",
         0,
         none,
         check(G::kReturnToSelection),
         {{"ReturnToSelection", "0"}}},
        {"no automatic outline",
         0,
         [](OrvexOptions& o) { o.NoAutoOutline = 0; },
         check(G::kNoAutoOutline),
         {{"NoAutoOutline", "1"}}},
        {"backup", 0, none, check(G::kBackup), {{"Backup", "1"}}},
        {"double click edits",
         0,
         [](OrvexOptions& o) { o.IsDoubleClickingEdit = 0; },
         check(G::kDoubleClickEdit),
         {{"IsDoubleClickingEdit", "1"}}},
        {"delete warning", 0, none, check(G::kDeleteWarning), {{"ShowDeleteWarning", "0"}}},
        // Default New Object Values.
        {"width", 1, none, spin(D::kWidth, 250), {{"ObjSizeX", "250"}}},
        {"height", 1, none, spin(D::kHeight, 60), {{"ObjSizeY", "60"}}},
        {"line colour",
         1,
         none,
         colour(D::kLineColor, platform::RGB(1, 2, 3)),
         {{"ObjFrgndColor", hex(platform::RGB(1, 2, 3))}}},
        {"line style Dot", 1, none, entry(D::kLineStyle, "Dot"), {{"DfltLineStyle", "1"}}},
        {"line style Dash", 1, none, entry(D::kLineStyle, "Dash"), {{"DfltLineStyle", "2"}}},
        {"line style Solid",
         1,
         [](OrvexOptions& o) { o.DfltLineStyle = 2; },
         entry(D::kLineStyle, "Solid"),
         {{"DfltLineStyle", "0"}}},
        {"line width", 1, none, spin(D::kLineWidth, 9), {{"ObjPenWidth", "9"}}},
        {"no line", 1, none, spin(D::kLineWidth, 0), {{"ObjPenWidth", "0"}}},
        {"fill colour",
         1,
         none,
         colour(D::kFillColor, platform::RGB(4, 5, 6)),
         {{"ObjBkgndColor", hex(platform::RGB(4, 5, 6))}}},
        {"no fill",
         1,
         none,
         colour(D::kFillColor, platform::kColorNone),
         {{"ObjBkgndColor", hex(platform::kColorNone)}}},
        {"translucent", 1, none, entry(D::kDrawingStyle, "Translucent"), {{"ObjRectStyle", "1"}}},
        {"opaque",
         1,
         [](OrvexOptions& o) { o.ObjRectStyle = 1; },
         entry(D::kDrawingStyle, "Opaque"),
         {{"ObjRectStyle", "0"}}},
        {"brush width", 1, none, spin(D::kBrushWidth, 33), {{"ObjBrushWidth", "33"}}},
        {"opacity", 1, none, spin(D::kOpacity, 45), {{"DfltOpacity", "45"}}},
        {"keep aspect ratio", 1, none, check(D::kKeepAspectRatio), {{"DfltKeepAspectRatio", "0"}}},
        {"text colour",
         1,
         none,
         colour(D::kTextColor, platform::RGB(7, 8, 9)),
         {{"ObjTextColor", hex(platform::RGB(7, 8, 9))}}},
        // Default Folders.
        {"the following folders",
         2,
         none,
         [](QWidget& page) { Control<QRadioButton>(page, F::kFixedFolders)->click(); },
         {{"OptionsDefaultDirType", "1"}}},
        {"the last picked folder",
         2,
         [](OrvexOptions& o) { o.OptionsDefaultDirType = 1; },
         [](QWidget& page) { Control<QRadioButton>(page, F::kLastPicked)->click(); },
         {{"OptionsDefaultDirType", "0"}}},
        {"document folder",
         2,
         none,
         folder(F::kBookFolder, "/work/Books"),
         {{"OptionsDefaultDirType", "1"}, {"OptionsBookFileDir", "/work/Books"}}},
        {"picture folder",
         2,
         none,
         folder(F::kPictureFolder, "/work/Pictures"),
         {{"OptionsDefaultDirType", "1"}, {"OptionsPictureFileDir", "/work/Pictures"}}},
        {"library folder",
         2,
         none,
         folder(F::kLibraryFolder, "/work/Libraries"),
         {{"OptionsDefaultDirType", "1"}, {"OptionsLibraryFileDir", "/work/Libraries"}}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.what);
        OrvexOptions options;
        c.before(options);
        // Read after the case has prepared its options, so that the preparation does not count as
        // a change.
        const Values before = OptionValues(options);
        // Works on the options passed in: what accept takes from the controls is read back from
        // the same object below.
        clsOptionSheetDlg dialog(options);
        dialog.Sheet()->setCurrentIndex(c.page);
        c.choose(*dialog.Sheet()->widget(c.page));
        dialog.accept();
        // Compares the values of all three pages, so a page that writes back something the case
        // did not touch fails here too.
        EXPECT_EQ(Changed(before, OptionValues(options)), c.changed);
    }
}
