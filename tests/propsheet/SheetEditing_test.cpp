// Editing values in the Property Sheet with the mouse and keys: every kind of value reaches
// the object as one "Property" undo step that Undo takes back, refused input changes
// nothing, a multiple selection is edited as a whole, and renaming follows the object list.

#include "SheetFixture.h"

#include "controls/ControlId.h"
#include "controls/ImageDlg.h"
#include "objects/AnchorItem.h"
#include "objects/BitmapObj.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/StringTable.h"
#include "propsheet/PropListBox.h"
#include "propsheet/PropSheetWnd.h"
#include "support/Bytes.h"
#include "support/Giflib.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <utility>

using platform::Choice;
using platform::ChoiceOutcome;
using platform::COLORREF;
using platform::LogFont;
using platform::Point;
using platform::Rect;
using platform::RGB;

namespace {

constexpr unsigned kProperty = clsUndoSnapshot::kProperty;

// A rectangle whose update can be refused as a failed allocation: once armed, its next update
// throws std::bad_alloc, once.
class RefusingRect : public clsRectObj {
    QUILLARET_DECLARE_SERIAL(RefusingRect)

public:
    void Update(bool full, int hint) override {
        if (std::exchange(s_refuseNext, false)) {
            throw std::bad_alloc();
        }
        clsRectObj::Update(full, hint);
    }
    static bool s_refuseNext;
};

bool RefusingRect::s_refuseNext = false;

} // namespace

QUILLARET_IMPLEMENT_SERIAL(RefusingRect, clsRectObj, 0);

namespace {

LogFont Font(const char* face, int height) {
    LogFont font;
    font.lfHeight = height;
    font.lfWeight = LogFont::kWeightNormal;
    font.SetFaceName(QString::fromLatin1(face));
    return font;
}

// Picks the entry with the text in the dropped-down choice box of the row, which applies it
// at once, then ends the edit with Enter.
void PickChoice(SheetFixture& f, const QString& row, const QString& entry) {
    f.ClickValue(row);
    auto* combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->view()->isVisible()) << "the choice box drops down";
    const int target = combo->findText(entry);
    ASSERT_GE(target, 0);
    QAbstractItemView* list = combo->view();
    list->setCurrentIndex(combo->model()->index(target, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(combo, Qt::Key_Return);
}

QColor PixelAt(SheetFixture& f, Point page) {
    return f.view->viewport()->grab().toImage().pixelColor(f.view->DocToClient(page).ToQPoint());
}

TEST(SheetEditing, EachValueKindIsOneUndoStep) {
    struct Case {
        const char* row;
        std::function<void(SheetFixture&, testsupport::ScriptedPrompts&)> edit;
        const char* before;
        const char* after;
        std::function<bool(const clsRectObj&)> changed;
    };
    const Case cases[] = {
        {"Left", [](SheetFixture& f, auto&) { f.TypeValue("Left", "35"); }, "20", "35",
         [](const clsRectObj& r) { return r.GetBoundRect(false) == Rect(35, 30, 105, 70); }},
        {"Width", [](SheetFixture& f, auto&) { f.TypeValue("Width", "100", Qt::Key_Tab); }, "70",
         "100", [](const clsRectObj& r) { return r.GetBoundRect(false).Width() == 100; }},
        {"Border Width", [](SheetFixture& f, auto&) { f.TypeValue("Border Width", "4"); }, "1", "4",
         [](const clsRectObj& r) { return r.m_lineWidth == 4; }},
        {"Rotation Angle", [](SheetFixture& f, auto&) { f.TypeValue("Rotation Angle", "30.5"); },
         "0", "30.5", [](const clsRectObj& r) { return r.GetTracker()->m_dAngle == 30.5; }},
        {"(Name)", [](SheetFixture& f, auto&) { f.TypeValue("(Name)", "Renamed"); }, "Box",
         "Renamed", [](const clsRectObj& r) { return r.GetName() == "Renamed"; }},
        {"Border Style", [](SheetFixture& f, auto&) { PickChoice(f, "Border Style", "Dot"); },
         "Solid", "Dot", [](const clsRectObj& r) { return r.m_lineStyle == clsLumenObj::kDot; }},
        {"Fill Color",
         [](SheetFixture& f, testsupport::ScriptedPrompts& prompts) {
             prompts.ExpectColor({ChoiceOutcome::Chosen, RGB(0, 0, 255)});
             f.ClickValue("Fill Color");
         },
         "255.0.0", "0.0.255", [](const clsRectObj& r) { return r.m_fillColor == RGB(0, 0, 255); }},
        {"Fill Color",
         [](SheetFixture& f, testsupport::ScriptedPrompts& prompts) {
             prompts.ExpectColor({ChoiceOutcome::Default, 0});
             f.ClickValue("Fill Color");
         },
         "255.0.0", "Transparent",
         [](const clsRectObj& r) { return r.m_fillColor == platform::kColorNone; }},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedPrompts prompts;
        SheetFixture f;
        auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
        box->m_fillColor = RGB(255, 0, 0);
        box->m_lineWidth = 1;
        f.ClickObject(*box);
        ASSERT_EQ(f.ValueOf(c.row), c.before) << c.row;
        f.view->undoCodes.clear();

        c.edit(f, prompts);
        EXPECT_TRUE(prompts.AllAnswered()) << c.row;
        EXPECT_TRUE(c.changed(*box)) << c.row;
        EXPECT_EQ(f.ValueOf(c.row), c.after) << c.row;
        EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{kProperty}) << c.row;
        EXPECT_EQ(f.List()->EditedRow(), -1) << c.row;

        f.view->OnEditUndo();
        const clsLumenObj* restored = f.view->GetFocusedObject();
        ASSERT_NE(restored, nullptr) << c.row;
        EXPECT_FALSE(c.changed(*static_cast<const clsRectObj*>(restored))) << c.row;
        EXPECT_EQ(f.ValueOf(c.row), c.before) << c.row;
    }
}

TEST(SheetEditing, AChangedColourIsRepainted) {
    testsupport::ScriptedPrompts prompts;
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    box->m_fillColor = RGB(255, 0, 0);
    f.ClickObject(*box);
    EXPECT_EQ(PixelAt(f, Point(50, 50)), QColor(255, 0, 0));
    prompts.ExpectColor({ChoiceOutcome::Chosen, RGB(0, 0, 255)});
    f.ClickValue("Fill Color");
    EXPECT_EQ(PixelAt(f, Point(50, 50)), QColor(0, 0, 255));
}

TEST(SheetEditing, FontsAndTheImageColourUseTheirDialogs) {
    testsupport::ScriptedPrompts prompts;
    SheetFixture f;
    auto* text = f.Add<clsTextObj>(Rect(10, 10, 200, 60), "Words");
    text->m_font.LogFont() = Font("DejaVu Sans", -12);
    f.ClickObject(*text);
    ASSERT_EQ(f.ValueOf("Font"), "DejaVu Sans");
    prompts.ExpectFont({ChoiceOutcome::Chosen, Font("Liberation Serif", -20)});
    f.ClickValue("Font");
    EXPECT_EQ(text->m_font.LogFont().FaceName(), "Liberation Serif");
    EXPECT_EQ(f.ValueOf("Font"), "Liberation Serif");
    // "&Default" empties the font: the object takes the inherited one.
    prompts.ExpectFont({ChoiceOutcome::Default, {}});
    f.ClickValue("Font");
    EXPECT_TRUE(text->m_font.IsEmpty());
    EXPECT_EQ(f.ValueOf("Font"), "(None)");

    auto* image = f.Add<clsBitmapObj>(Rect(10, 100, 60, 150), "Picture");
    image->m_transparent = RGB(1, 2, 3);
    f.ClickObject(*image);
    ASSERT_EQ(f.ValueOf("Transparent Color"), "1.2.3");
    prompts.ExpectColor({ChoiceOutcome::Default, 0});
    f.ClickValue("Transparent Color");
    EXPECT_EQ(image->m_transparent, platform::kColorNone);
    EXPECT_EQ(f.ValueOf("Transparent Color"), "No Transparent Color");
    EXPECT_TRUE(prompts.AllAnswered());
}

TEST(SheetEditing, TheFontDialogsApplyTakesTheFontItShows) {
    testsupport::ScriptedPrompts prompts;
    SheetFixture f;
    auto* text = f.Add<clsTextObj>(Rect(10, 10, 200, 60), "Words");
    text->m_font.LogFont() = Font("DejaVu Sans", -12);
    f.ClickObject(*text);
    f.view->undoCodes.clear();
    // Apply while the dialog shows another font, then Cancel: the applied font stays.
    prompts.ExpectFontApplied(Font("Liberation Mono", -16));
    prompts.ExpectFont({ChoiceOutcome::Cancelled, {}});
    f.ClickValue("Font");
    EXPECT_EQ(text->m_font.LogFont().FaceName(), "Liberation Mono");
    EXPECT_EQ(f.ValueOf("Font"), "Liberation Mono");
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{kProperty});
    f.view->OnEditUndo();
    EXPECT_EQ(f.ValueOf("Font"), "DejaVu Sans");
}

TEST(SheetEditing, RefusedNumbersChangeNothing) {
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"abc", "Please enter an integer."},
        {"12x", "Please enter an integer."},
        {"1601", "Please enter an integer between -1600 and 1600."},
        {"-1601", "Please enter an integer between -1600 and 1600."},
    };
    for (const auto& c : cases) {
        testsupport::ScriptedPrompts prompts;
        SheetFixture f;
        auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
        f.ClickObject(*box);
        f.view->undoCodes.clear();
        prompts.ExpectMessageBox(platform::IDOK);
        f.TypeValue("Left", c.typed);
        ASSERT_EQ(prompts.Prompts().size(), 1u) << c.typed;
        EXPECT_EQ(prompts.Prompts()[0].text, c.message) << c.typed;
        EXPECT_EQ(box->GetBoundRect(false), Rect(20, 30, 90, 70)) << c.typed;
        EXPECT_TRUE(f.view->undoCodes.empty()) << c.typed;
        // The edit stays open with its first text, all selected, and keeps the focus.
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << c.typed;
        EXPECT_EQ(edit->text(), "20");
        EXPECT_EQ(edit->selectedText(), "20");
        EXPECT_EQ(f.List()->EditedRow(), f.RowOf("Left"));
        // Escape ends it without a change.
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(f.List()->EditedRow(), -1);
        EXPECT_TRUE(f.view->undoCodes.empty());
        EXPECT_EQ(f.ValueOf("Left"), "20");
    }
}

TEST(SheetEditing, EscapeTakesTheTypedTextBackAndLeavesTheSheetOpen) {
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    f.ClickObject(*box);
    f.view->undoCodes.clear();
    f.ClickValue("Left");
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "99");
    QTest::keyClick(edit, Qt::Key_Escape);
    // Nothing reaches the object, not even when the closed edit loses the focus.
    EXPECT_EQ(f.List()->EditedRow(), -1);
    EXPECT_EQ(QApplication::focusWidget(), f.List());
    EXPECT_EQ(box->GetBoundRect(false), Rect(20, 30, 90, 70));
    EXPECT_EQ(f.ValueOf("Left"), "20");
    EXPECT_TRUE(f.view->undoCodes.empty());
    // Escape and Enter in the list leave the sheet as it is.
    QTest::keyClick(f.List(), Qt::Key_Escape);
    QTest::keyClick(f.List(), Qt::Key_Return);
    EXPECT_TRUE(f.Sheet()->isVisible());
    EXPECT_EQ(f.ValueOf("(Name)"), "Box");
    EXPECT_EQ(QApplication::focusWidget(), f.List());
}

TEST(SheetEditing, AnUnchangedEditRecordsNothing) {
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    f.ClickObject(*box);
    f.view->undoCodes.clear();
    f.ClickValue("Top");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    // The focus goes back to the page.
    f.view->setFocus();
    EXPECT_EQ(f.List()->EditedRow(), -1);
    EXPECT_TRUE(f.view->undoCodes.empty());
}

TEST(SheetEditing, TypingOnARowStartsItsEdit) {
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    f.ClickObject(*box);
    // Select the row by its name: no edit yet.
    const QRect name = f.List()->visualRect(f.Model().index(f.RowOf("Top"), 0));
    QTest::mouseClick(f.List()->viewport(), Qt::LeftButton, Qt::NoModifier, name.center());
    EXPECT_EQ(f.List()->EditedRow(), -1);
    QTest::keyClick(f.List(), Qt::Key_4);
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "4");
    QTest::keyClicks(edit, "5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(box->GetBoundRect(false).top, 45);
    EXPECT_EQ(QApplication::focusWidget(), f.List());
}

// Left and Top typed for an object move it: the other edge follows, the size stays; Width
// and Height move only the right or bottom edge.
TEST(SheetEditing, TypedLeftAndTopMoveTheObjectAndWidthAndHeightSizeIt) {
    struct Case {
        const char* row;
        const char* value;
        Rect expected; // from (20, 30, 80, 70)
    };
    const Case cases[] = {
        {"Left", "100", Rect(100, 30, 160, 70)}, {"Top", "5", Rect(20, 5, 80, 45)},
        {"Left", "-12", Rect(-12, 30, 48, 70)},  {"Top", "150", Rect(20, 150, 80, 190)},
        {"Width", "33", Rect(20, 30, 53, 70)},   {"Height", "90", Rect(20, 30, 80, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.value);
        SheetFixture f;
        auto* box = f.Add<clsRectObj>(Rect(20, 30, 80, 70), "Box1");
        f.ClickObject(*box);
        f.view->undoCodes.clear();
        f.TypeValue(c.row, c.value);
        EXPECT_EQ(box->GetBoundRect(false), c.expected);
        EXPECT_EQ(box->GetTracker()->m_rectBounds, c.expected);
        EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{kProperty});
        f.view->OnEditUndo();
        EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), Rect(20, 30, 80, 70));
    }
}

// A turned object moves as a whole too: the outline's Left or Top goes where it is typed,
// the rectangle before turning moves by the same amount, the angle stays.
TEST(SheetEditing, TypedLeftAndTopMoveATurnedObjectKeepingItsShape) {
    for (const double angle : {0.0, 30.0, 45.0, 90.0}) {
        for (const char* row : {"Left", "Top"}) {
            SCOPED_TRACE(std::string(row) + " at " + std::to_string(angle));
            SheetFixture f;
            auto* box = f.Add<clsRectObj>(Rect(20, 30, 80, 70), "Box1");
            box->SetAngle(angle);
            box->Update(true, 0);
            f.ClickObject(*box);
            const Rect outline = box->GetBoundRect(false);
            const Rect unturned = box->GetTracker()->m_rectBounds;
            const bool left = std::string(row) == "Left";
            ASSERT_EQ(f.ValueOf(row).toInt(), left ? outline.left : outline.top);
            f.TypeValue(row, "111");
            const platform::Point by = left ? platform::Point(111 - outline.left, 0)
                                            : platform::Point(0, 111 - outline.top);
            Rect movedOutline = outline;
            movedOutline.OffsetRect(by);
            Rect movedUnturned = unturned;
            movedUnturned.OffsetRect(by);
            EXPECT_EQ(box->GetBoundRect(false), movedOutline);
            EXPECT_EQ(box->GetTracker()->m_rectBounds, movedUnturned);
            EXPECT_EQ(box->GetTracker()->m_dAngle, angle);
        }
    }
}

TEST(SheetEditing, AMultipleSelectionIsEditedAsOneStep) {
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(10, 10, 60, 60), "Box1");
    auto* other = f.Add<clsRectObj>(Rect(80, 20, 140, 50), "Box2");
    box->m_fillColor = RGB(255, 0, 0);
    other->m_fillColor = RGB(0, 255, 0);
    box->m_lineWidth = other->m_lineWidth = 2;
    f.ClickObject(*box);
    f.ClickObject(*other, Qt::ControlModifier);
    ASSERT_EQ(f.view->GetSelectionList().GetSize(), 2);
    f.view->undoCodes.clear();

    // The differing row shows the first object's value once its edit begins.
    f.ClickValue("Top");
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "100");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(box->GetBoundRect(false), Rect(10, 100, 60, 150));
    EXPECT_EQ(other->GetBoundRect(false), Rect(80, 100, 140, 130));
    // Rows never edited keep each object's own value; the names stay.
    EXPECT_EQ(box->m_fillColor, RGB(255, 0, 0));
    EXPECT_EQ(other->m_fillColor, RGB(0, 255, 0));
    EXPECT_EQ(box->GetName(), "Box1");
    EXPECT_EQ(other->GetName(), "Box2");
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{kProperty});

    // A common value edited reaches both.
    f.TypeValue("Border Width", "7");
    EXPECT_EQ(box->m_lineWidth, 7);
    EXPECT_EQ(other->m_lineWidth, 7);

    f.view->OnEditUndo();
    f.view->OnEditUndo();
    const clsOwnedObjArray& objects = f.Objects();
    EXPECT_EQ(objects[0]->GetBoundRect(false).top, 10);
    EXPECT_EQ(objects[1]->GetBoundRect(false).top, 20);
    EXPECT_EQ(f.view->GetSelectionList().GetSize(), 2);
    EXPECT_EQ(f.ValueOf("Border Width"), "2");
}

TEST(SheetEditing, AnEditThatRunsOutOfMemoryHalfWayLeavesThePageAndTheHistoryAsTheyWere) {
    platform::ClassRegistry::Register(RefusingRect::classInfo);
    testsupport::ScriptedPrompts prompts;
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(10, 10, 60, 60), "Box1");
    auto* refusing = f.Add<RefusingRect>(Rect(80, 10, 140, 50), "Box2");
    f.ClickObject(*box);
    f.ClickObject(*refusing, Qt::ControlModifier);
    f.view->undoCodes.clear();
    const int depth = f.view->GetUndoDepth();

    // The first box has moved when the second one's update fails.
    prompts.ExpectMessageBox(platform::IDOK);
    RefusingRect::s_refuseNext = true;
    f.TypeValue("Top", "100");
    ASSERT_FALSE(RefusingRect::s_refuseNext) << "the refusing rectangle was not reached";
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.startsWith(QStringLiteral("Out of memory.")));
    // The page put back holds copies of the objects, at their places.
    ASSERT_EQ(f.Objects().GetSize(), 2);
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), Rect(10, 10, 60, 60));
    EXPECT_EQ(f.Objects()[1]->GetBoundRect(false), Rect(80, 10, 140, 50));
    EXPECT_TRUE(f.view->undoCodes.empty());
    EXPECT_EQ(f.view->GetUndoDepth(), depth);
    EXPECT_EQ(f.ValueOf("Top"), "10");

    // With memory there again the same edit is one step.
    f.TypeValue("Top", "100");
    EXPECT_EQ(f.Objects()[0]->GetBoundRect(false), Rect(10, 100, 60, 150));
    EXPECT_EQ(f.Objects()[1]->GetBoundRect(false), Rect(80, 100, 140, 140));
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{kProperty});
}

TEST(SheetEditing, RenamingFollowsTheObjectListAndKeepsTheLimits) {
    testsupport::ScriptedPrompts prompts;
    SheetFixture f;
    auto* box = f.Add<clsRectObj>(Rect(20, 30, 90, 70), "Box");
    f.Add<clsRectObj>(Rect(120, 30, 190, 70), "Other");
    f.ClickObject(*box);
    f.TypeValue("(Name)", "Zebra");
    EXPECT_EQ(f.Sheet()->ObjectCombo()->currentText(), "Zebra");
    EXPECT_EQ(f.ComboEntries(), QStringList({"Frame", "Other", "Zebra"}));

    // The edit takes at most 40 characters; the value itself refuses more.
    f.ClickValue("(Name)");
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 40);
    QTest::keyClick(edit, Qt::Key_Escape);
    const QModelIndex name = f.Model().index(f.RowOf("(Name)"), 1);
    auto& model = const_cast<clsPropListModel&>(f.Model());
    EXPECT_FALSE(model.setData(name, QString(41, QLatin1Char('n'))));
    EXPECT_EQ(model.LastError(), "Please enter no more than 40 characters.");
    EXPECT_EQ(box->GetName(), "Zebra");

    // While a line is attached to the object the name is read-only.
    box->GetAnchorHolder(0)->SetDefaultAnchors(0xF0);
    box->GetAnchorHolder(0)->GetAnchorFmt().GetAnchor(1).m_snappedIn = 1;
    f.ClickPage(Point(300, 300));
    f.ClickObject(*box);
    EXPECT_FALSE(f.Model().PropertyAt(f.RowOf("(Name)"))->m_editable);
    f.ClickValue("(Name)");
    EXPECT_EQ(f.List()->EditedRow(), -1);
}

TEST(SheetEditing, ClearingTheFrameNameShowsTheDefaultCaption) {
    SheetFixture f;
    f.animation.frame.GetRootObject()->m_name = "Intro";
    f.ClickPage(Point(300, 300));
    ASSERT_EQ(f.Sheet()->ObjectCombo()->currentText(), "Intro");
    f.TypeValue("(Frame Name)", "");
    EXPECT_EQ(f.animation.frame.GetRootObject()->GetName(), "");
    EXPECT_EQ(f.Sheet()->ObjectCombo()->currentText(), "Frame");
}

} // namespace

namespace {

// An image object turned by an angle (the program's own image objects do not turn).
class TurnedImage : public clsBitmapObj {
public:
    bool IsRotatable() const override { return true; }
};

// A click on the Edit Image value opens the Image Dialog: its Load asks for a picture file,
// and OK ends it.
void LoadInImageDialog(SheetFixture& f) {
    testsupport::WhenModal([](QDialog& dialog) {
        ASSERT_NE(dynamic_cast<clsImageDlg*>(&dialog), nullptr);
        QTest::mouseClick(
            qobject_cast<QPushButton*>(FindControlById(&dialog, clsImageDlg::kLoadButton)),
            Qt::LeftButton);
        dialog.accept();
    });
    f.ClickValue(platform::StringTable::Text(clsBitmapObj::kPropEditImage));
}

// The Edit Image value opens the Image Dialog; a picture loaded there and accepted with
// OK is the object's new picture, one undo step; a rotated image is not edited.
TEST(SheetEditing, TheImageValueIsEditedInTheImageDialog) {
    testsupport::ScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.png"));
    QImage picture(12, 7, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(path, "PNG"));
    SheetFixture f;
    auto* image = f.Add<TurnedImage>(Rect(10, 10, 60, 60), "Picture");
    f.ClickObject(*image);
    f.view->undoCodes.clear();

    prompts.ExpectPath(path);
    LoadInImageDialog(f);
    EXPECT_TRUE(prompts.AllAnswered());
    EXPECT_EQ(image->Picture().GetWidth(), 12);
    EXPECT_EQ(image->Picture().GetFileName(), path);
    EXPECT_EQ(f.view->undoCodes, std::vector<unsigned>{kProperty});

    // Cancel leaves the picture.
    testsupport::WhenModal([](QDialog& dialog) { dialog.reject(); });
    f.ClickValue(platform::StringTable::Text(clsBitmapObj::kPropEditImage));
    EXPECT_EQ(f.view->undoCodes.size(), 1u);

    image->GetTracker()->m_dAngle = 30;
    prompts.ExpectMessageBox(platform::IDOK);
    f.ClickValue(platform::StringTable::Text(clsBitmapObj::kPropEditImage));
    EXPECT_EQ(prompts.Prompts().back().text,
              platform::StringTable::Text(clsPropSheetWnd::kRotatedImageMessage));
    EXPECT_EQ(f.view->undoCodes.size(), 1u);
    EXPECT_EQ(image->Picture().GetWidth(), 12);
}

// A GIF of one picture, placed at (12, 8) of its 40 x 30 screen with a hole, loaded in the
// Image Dialog into a picture on the page: the page shows through the screen's margins and
// the hole, as it does through the same GIF placed with the Image tool.
TEST(SheetEditing, AGifLoadedInTheImageDialogShowsThePageThroughWhatItLeavesSeeThrough) {
    constexpr QRgb kRed = qRgb(220, 30, 40);
    testsupport::GiflibFile gif;
    gif.width = 40;
    gif.height = 30;
    gif.globalPalette = {qRgb(90, 90, 90), kRed};
    gif.images.push_back(testsupport::SolidImage(12, 8, 16, 12, 1, 1, 0, 0));
    for (const auto& [x, y] : {std::pair{6, 5}, {7, 5}, {6, 6}, {7, 6}}) {
        gif.images.back().indices[size_t(y * 16 + x)] = 0;
    }
    testsupport::ScriptedPrompts prompts;
    QTemporaryDir dir;
    const QString path = testsupport::WriteFile(dir.filePath(QStringLiteral("sticker.gif")),
                                                testsupport::WriteWithGiflib(gif));
    // A blue picture of the screen's size on the page.
    SheetFixture f;
    auto* image = f.Add<clsBitmapObj>(Rect(20, 20, 60, 50), "Picture");
    QImage blue(40, 30, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(image->Picture().CreateFromBitmap(blue, 24, false));
    image->Picture().SetSourceKind(clsExtDib::kindMade);
    f.ClickObject(*image);

    prompts.ExpectPath(path);
    LoadInImageDialog(f);
    ASSERT_TRUE(prompts.AllAnswered());
    ASSERT_EQ(image->Picture().GetFileName(), path);
    // Beside the picture, so that no selection marks are drawn over it.
    f.ClickPage(Point(300, 300));
    QApplication::processEvents();
    const QImage shown = f.view->viewport()->grab().toImage();
    const auto at = [&](int x, int y) {
        return shown.pixel(f.view->DocToClient(Point(x, y)).ToQPoint()) & 0xFFFFFFu;
    };
    const QRgb page = at(200, 100);
    EXPECT_EQ(at(20 + 13, 20 + 9), kRed & 0xFFFFFFu);
    EXPECT_EQ(at(20 + 4, 20 + 15), page) << "the screen's margin";
    EXPECT_EQ(at(20 + 20, 20 + 3), page) << "the screen's margin";
    EXPECT_EQ(at(20 + 12 + 6, 20 + 8 + 5), page) << "the hole";
    EXPECT_EQ(at(20 + 12 + 7, 20 + 8 + 6), page) << "the hole";
}

} // namespace
