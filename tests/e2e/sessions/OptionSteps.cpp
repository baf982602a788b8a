// Tools > Options as a step: the defaults new objects take and the switches of the General
// page the other steps follow, changed with the mouse and the keyboard and kept by OK.

#include "UserSession.h"

#include "DialogInput.h"
#include "app/OptionSheetDlg.h"
#include "app/OptionsGeneralDlg.h"
#include "app/OptionsObjDfltsDlg.h"
#include "common/ProgramEnvironment.h"
#include "controls/ColorPicker.h"
#include "controls/ColorTable.h"
#include "controls/ControlId.h"
#include "support/ScriptedPrompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <functional>
#include <sstream>

std::string OptionsEdited(const OrvexOptions& o) {
    std::ostringstream out;
    out << "object size " << o.ObjSizeX << "x" << o.ObjSizeY << ", line colour " << std::hex
        << o.ObjFrgndColor << std::dec << " style " << o.DfltLineStyle << " width " << o.ObjPenWidth
        << ", fill colour " << std::hex << o.ObjBkgndColor << std::dec << " drawing style "
        << o.ObjRectStyle << ", brush width " << o.ObjBrushWidth << ", opacity " << o.DfltOpacity
        << ", keep aspect ratio " << o.DfltKeepAspectRatio << ", text colour " << std::hex
        << o.ObjTextColor << std::dec << ", editing points after a stroke " << o.NoAutoOutline
        << ", delete warning " << o.ShowDeleteWarning;
    return out.str();
}

namespace {

// The quality of a font drawn smoothed, as a LOGFONT names it.
constexpr uint8_t kAntialiasedQuality = 4;

// The number typed over what the spin shows, the edit left with Tab.
void TypeIntoSpin(QWidget* spin, int number) {
    auto* edit = spin != nullptr ? spin->findChild<QLineEdit*>() : nullptr;
    ASSERT_NE(edit, nullptr);
    TypeNumberOver(edit, number);
    QTest::keyClick(edit, Qt::Key_Tab);
    QApplication::processEvents();
}

// A click on the check box's mark.
void ClickCheckBox(QWidget* box) {
    ASSERT_NE(box, nullptr);
    ClickMark(box);
    QApplication::processEvents();
}

// The entry of the box's list chosen in its dropped-down list, as the arrow keys leave it,
// and Return.
void ChooseEntry(QWidget* box, int entry) {
    auto* combo = qobject_cast<QComboBox*>(box);
    ASSERT_NE(combo, nullptr);
    QTest::mouseClick(combo, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(combo->view()->isVisible()) << "a click on a choice box drops its list down";
    combo->view()->setCurrentIndex(combo->model()->index(entry, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace

platform::COLORREF UserSession::ChooseInPicker(QWidget* control, bool transparentOffered) {
    auto* picker = qobject_cast<clsColorPicker*>(control);
    if (picker == nullptr) {
        ADD_FAILURE() << "no colour box";
        return platform::kColorNone;
    }
    // The user moves onto the arrow before clicking it: the popup takes the item under the
    // mouse from the moves it sees, and a move to where the mouse already stands (the place
    // of an item clicked in a popup opened there before) would show it none.
    const QPoint arrow = picker->ArrowRect().center();
    QTest::mouseMove(picker, arrow);
    QTest::mousePress(picker, Qt::LeftButton, {}, arrow);
    QTest::mouseRelease(picker, Qt::LeftButton, {}, arrow);
    QApplication::processEvents();
    clsCoolComboPopup* popup = picker->Popup();
    if (popup == nullptr) {
        ADD_FAILURE() << "a click on a colour box opens its colours";
        return platform::kColorNone;
    }
    // A swatch of the table, "Transparent" where it is offered, or a colour of the dialog
    // "More Colors..." opens.
    const int way = Random(0, transparentOffered ? 2 : 1);
    QRect place;
    platform::COLORREF colour = platform::kColorNone;
    if (way == 0) {
        const int cell = Random(0, ColorTable::kBuiltInCount - 1);
        colour = ColorTable::BuiltIn()[size_t(cell)].Color();
        place = popup->CellRect(cell);
    } else if (way == 1) {
        const int red = Random(0, 255);
        const int green = Random(0, 255);
        colour = platform::RGB(red, green, Random(0, 255));
        m_prompts->ExpectColor({platform::ChoiceOutcome::Chosen, colour});
        place = popup->ExtraButtonRect(0);
    } else {
        place = popup->TextButtonRect();
    }
    Log(way == 2 ? std::string("  transparent") : "  colour " + std::to_string(colour));
    QTest::mouseMove(popup, place.center());
    QTest::mouseClick(popup, Qt::LeftButton, {}, place.center());
    QApplication::processEvents();
    EXPECT_TRUE(m_prompts->AllAnswered()) << "More Colors... opens the colour dialog";
    return colour;
}

void UserSession::Options(const std::function<void()>& choose) {
    // The values the user leaves on the pages, as the pages take them: each size or width
    // typed is brought to its range when the edit is left.
    OrvexOptions chosen = m_options;
    const bool ok = Random(0, 3) != 0;
    const auto answer = [&](QDialog* dialog) {
        auto* sheet = dialog->findChild<clsOptionSheet*>();
        ASSERT_NE(sheet, nullptr);
        const auto showPage = [sheet](int page) {
            QTabBar* tabs = sheet->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            QApplication::processEvents();
            ASSERT_EQ(sheet->currentIndex(), page);
        };
        if (Random(0, 2) == 0) {
            Log("  General");
            showPage(0);
            const auto flip = [&](int id, int32_t& option, const char* what) {
                if (Random(0, 1) == 0) {
                    option = option != 0 ? 0 : 1;
                    Log(std::string("  ") + what + (option != 0 ? " on" : " off"));
                    ClickCheckBox(FindControlById(sheet->General(), id));
                }
            };
            flip(clsOptionsGeneralDlg::kNoAutoOutline, chosen.NoAutoOutline,
                 "editing points after a stroke");
            flip(clsOptionsGeneralDlg::kDeleteWarning, chosen.ShowDeleteWarning, "delete warning");
        }
        if (Random(0, 3) != 0) {
            Log("  Default New Object Values");
            showPage(1);
            QWidget* page = sheet->ObjectDefaults();
            using Page = clsOptionsObjDfltsDlg;
            const auto type = [&](int id, int32_t& option, int low, int high,
                                  const std::vector<int>& numbers, const char* what) {
                if (Random(0, 2) == 0) {
                    const int number = Pick(numbers);
                    Log(std::string("  ") + what + " " + std::to_string(number));
                    TypeIntoSpin(FindControlById(page, id), number);
                    option = std::clamp(number, low, high);
                }
            };
            const auto colour = [&](int id, platform::COLORREF& option, bool transparent,
                                    const char* what) {
                if (Random(0, 2) == 0) {
                    Log(std::string("  ") + what);
                    option = ChooseInPicker(FindControlById(page, id), transparent);
                }
            };
            const auto entry = [&](int id, int32_t& option, int count, const char* what) {
                if (Random(0, 2) == 0) {
                    option = Random(0, count - 1);
                    Log(std::string("  ") + what + " " + std::to_string(option));
                    ChooseEntry(FindControlById(page, id), option);
                }
            };
            type(Page::kWidth, chosen.ObjSizeX, Page::kMinSize, Page::kMaxSize,
                 {4, 10, 60, 150, 2000}, "width");
            type(Page::kHeight, chosen.ObjSizeY, Page::kMinSize, Page::kMaxSize,
                 {4, 10, 40, 90, 1700}, "height");
            colour(Page::kLineColor, chosen.ObjFrgndColor, false, "line colour");
            entry(Page::kLineStyle, chosen.DfltLineStyle, 3, "line style");
            type(Page::kLineWidth, chosen.ObjPenWidth, 0, Page::kMaxLineWidth, {0, 1, 2, 6, 250},
                 "line width");
            colour(Page::kFillColor, chosen.ObjBkgndColor, true, "fill colour");
            entry(Page::kDrawingStyle, chosen.ObjRectStyle, 2, "drawing style");
            type(Page::kBrushWidth, chosen.ObjBrushWidth, 1, Page::kMaxLineWidth,
                 {0, 1, 4, 30, 250}, "brush width");
            type(Page::kOpacity, chosen.DfltOpacity, 0, Page::kMaxOpacity, {0, 45, 100, 300},
                 "opacity");
            if (Random(0, 2) == 0) {
                chosen.DfltKeepAspectRatio = chosen.DfltKeepAspectRatio != 0 ? 0 : 1;
                Log(chosen.DfltKeepAspectRatio != 0 ? "  keep aspect ratio on"
                                                    : "  keep aspect ratio off");
                ClickCheckBox(FindControlById(page, Page::kKeepAspectRatio));
            }
            colour(Page::kTextColor, chosen.ObjTextColor, false, "text colour");
        }
        Log(ok ? "  OK" : "  Cancel");
        ClickButton(dialog, ok ? QStringLiteral("&OK") : QStringLiteral("&Cancel"));
    };
    const auto fromToolsMenu = [this] { Menu(QLatin1Char('t'), QStringLiteral("p")); };
    EXPECT_TRUE(
        WithDialog(answer, choose ? choose : fromToolsMenu, clsOptionSheetDlg::staticMetaObject))
        << "the Options dialog";
    QApplication::processEvents();
    // Options are the program's, not the animation's: nothing to save and no undo step.
    // OK keeps them where the program reads them at its next start; Cancel keeps nothing.
    if (ok) {
        // The page gives back its own copy of the default object font, which it takes
        // anti-aliased to draw its sample; a restarted program reads only its face and size.
        chosen.DefaultObjectFont.lfQuality = kAntialiasedQuality;
        m_options = chosen;
    }
    const std::string model = OptionsEdited(m_options);
    EXPECT_EQ(OptionsEdited(ProgramEnvironment::Get().Options()), model)
        << "the options after " << (ok ? "OK" : "Cancel");
    OrvexOptions stored;
    stored.LoadValues(QString());
    EXPECT_EQ(OptionsEdited(stored), model) << "the options a restarted program reads";
}
