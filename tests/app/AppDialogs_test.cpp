// The Animation Properties, Options and About dialogs, driven as a user drives them, and
// the help commands.

#include "AppCommandsFixture.h"

#include "app/AboutDlg.h"
#include "app/AnimProperties.h"
#include "app/OptionSheetDlg.h"
#include "app/OptionsDfltDirsDlg.h"
#include "app/OptionsGeneralDlg.h"
#include "app/OptionsObjDfltsDlg.h"
#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "support/RecordingOpener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

using testsupport::RecordedPrompt;
using testsupport::RecordingOpener;
using testsupport::ScriptedPrompts;

namespace {

// A missing id or a control of another class records a failure with the id and still returns null.
// The check does not stop the test, so a caller that uses the pointer at once relies on the id
// being right.
template <typename T> T* Control(QWidget& parent, int id) {
    auto* control = qobject_cast<T*>(FindControlById(&parent, id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// The focus checks and the typed keys need an active window, because without one
// QApplication::focusWidget() can be null. The ASSERT here leaves only this helper; the calling
// test runs on after the failure.
void Show(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Types the text into the edit (replacing what it holds) and leaves it with Tab, the keys
// going where the focus is.
void TypeAndLeave(QWidget* edit, const QString& text) {
    // Spin boxes and editable combo boxes hold an inner QLineEdit. Selecting its whole text first
    // makes the typed keys replace the old value instead of being added to it.
    edit->setFocus();
    if (QLineEdit* line = edit->findChild<QLineEdit*>()) {
        line->selectAll();
    }
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), text);
    // The Tab is what makes the edit count as left, so any correction happens during this call.
    // The focus afterwards is either on the next control or back on the edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// A composite control counts as focused when one of its inner widgets has the focus. The direct
// comparison is needed as well, since isAncestorOf() is false for the widget itself.
bool HasFocus(QWidget* control) {
    QWidget* focus = QApplication::focusWidget();
    return focus == control || (focus && control->isAncestorOf(focus));
}

// --- Animation Properties --------------------------------------------------------------------

TEST(AnimProperties, ALeftEditOutOfRangeGoesToTheBoundItCrossedAndKeepsTheFocus) {
    // Each row gives the typed text and the value left after Tab. The rows cross the lower bound,
    // cross the upper bound, or stay in range as a control. The twenty nines do not fit in 64 bits
    // and must still end at the upper bound, 30000.
    const struct {
        int id;
        const char* typed;
        int expected;
    } cases[] = {
        {clsAnimProperties::kWidth, "5", 10},
        {clsAnimProperties::kWidth, "2000", 1600},
        {clsAnimProperties::kHeight, "3", 10},
        {clsAnimProperties::kRepeatTimes, "40000", 30000},
        {clsAnimProperties::kDisplayTime, "0", 1},
        {clsAnimProperties::kDisplayTime, "99999999999999999999", 30000},
        {clsAnimProperties::kHeight, "700", 700},
        {clsAnimProperties::kWidth, "300", 300},
        {clsAnimProperties::kRepeatTimes, "3", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        OrvexOptions options;
        // The repeat count is disabled while the type is 0, and a disabled edit cannot take the
        // focus or keys. Type 1 lets the kRepeatTimes rows be typed like the others.
        options.RepeatType = 1;
        clsAnimProperties dialog(options);
        Show(dialog);
        auto* edit = Control<QSpinBox>(dialog, c.id);
        TypeAndLeave(edit, QString::fromLatin1(c.typed));
        // The focus expected next follows from the same row: "2000" became 1600, so the edit must
        // have it, while "300" stayed 300, so it must not. For the twenty nines toLongLong()
        // overflows and returns 0, which still differs from 30000 and so asks for the focus.
        EXPECT_EQ(edit->value(), c.expected);
        // A corrected edit takes the focus back; a good one lets it go.
        EXPECT_EQ(HasFocus(edit), c.expected != QString::fromLatin1(c.typed).toLongLong());
    }
}

TEST(AnimProperties, LettersCannotBeTypedAndAnEmptiedEditKeepsItsValue) {
    OrvexOptions options;
    clsAnimProperties dialog(options);
    Show(dialog);
    auto* width = Control<QSpinBox>(dialog, clsAnimProperties::kWidth);
    // The x and the y are dropped one key at a time and the digits around them stay, so the edit
    // reads 40 by the time Tab is pressed.
    TypeAndLeave(width, QStringLiteral("x4y0"));
    EXPECT_EQ(width->value(), 40) << "the letters were refused as typed";
    // clear() empties the text without any key press, and the Tab is sent straight to the inner
    // edit. With no number to read, the box must fall back to its last value, 40, and not to the
    // lower bound.
    width->findChild<QLineEdit*>()->clear();
    QTest::keyClick(width->findChild<QLineEdit*>(), Qt::Key_Tab);
    EXPECT_EQ(width->value(), 40);
}

TEST(AnimProperties, OkReturnsCorrectedValuesAndStoresTheCheckBoxCancelNothing) {
    OrvexOptions options;
    // Type 0 is looping forever, the state in which the count is disabled. The 7 and the colour
    // are never edited below, so they show that untouched values come through the dialog
    // unchanged.
    options.RepeatType = 0;
    options.RepeatTimes = 7;
    options.TransColor = platform::RGB(1, 2, 3);
    {
        clsAnimProperties dialog(options);
        EXPECT_EQ(dialog.windowTitle(), "Animation Properties");
        Show(dialog);
        // Looping forever: the count is disabled but kept, and still returned.
        auto* count = Control<QSpinBox>(dialog, clsAnimProperties::kRepeatTimes);
        EXPECT_FALSE(count->isEnabled());
        Control<QRadioButton>(dialog, clsAnimProperties::kRepeat)->click();
        EXPECT_TRUE(count->isEnabled());
        Control<QRadioButton>(dialog, clsAnimProperties::kRepeatForever)->click();
        EXPECT_FALSE(count->isEnabled());
        // Typed 0 as the display time, then OK at once: the dialog closes with 1.
        auto* display = Control<QSpinBox>(dialog, clsAnimProperties::kDisplayTime);
        // No Tab follows the typed 0, so the edit is never left before OK. The correction to 1 has
        // to come from accept() itself, not from the edit losing the focus.
        display->setFocus();
        display->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(display->findChild<QLineEdit*>(), QStringLiteral("0"));
        Control<QCheckBox>(dialog, clsAnimProperties::kShowBeforeNew)->setChecked(false);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The edited values come back in this structure and not in the options, which is why
        // displayTimes is 1 here while the option still holds 25. The check box is the exception
        // and is written to the options directly.
        const AnimationSettings settings = dialog.GetSettings();
        EXPECT_EQ(settings.displayTimes, 1);
        EXPECT_EQ(settings.repeatType, 0);
        EXPECT_EQ(settings.repeatTimes, 7);
        EXPECT_EQ(settings.transColor, platform::RGB(1, 2, 3));
        // A cleared box is stored as 0. Go by this pairing when changing either side, since the
        // name of the option can be read the other way round.
        EXPECT_EQ(options.SkipStartDlg, 0) << "stored by the dialog at once";
        // The dialog leaves the other options to its caller.
        EXPECT_EQ(options.DisplayTimes, 25);
    }
    // The second dialog starts from the 0 stored above. Ticking the box and then cancelling must
    // leave that 0, so the immediate store belongs to OK and not to the click. The width of 99 is
    // dropped likewise, leaving 320.
    clsAnimProperties dialog(options);
    Control<QCheckBox>(dialog, clsAnimProperties::kShowBeforeNew)->setChecked(true);
    Control<QSpinBox>(dialog, clsAnimProperties::kWidth)->setValue(99);
    dialog.reject();
    EXPECT_EQ(options.SkipStartDlg, 0);
    EXPECT_EQ(options.PageSizeX, 320);
}

TEST_F(AppCommandsTest, TheAnimationPropertiesCommandStoresTheValuesAndSavesTheOptions) {
    Start();
    ASSERT_TRUE(Route(cmd::kFileNew));
    // The step is queued before the command is routed, because Route() returns only after the
    // modal dialog has closed. The zero timer fires inside the dialog's own event loop.
    AnswerDialog<clsAnimProperties>([](clsAnimProperties& dialog) {
        EXPECT_FALSE(dialog.IsNewFileMode());
        Control<QSpinBox>(dialog, clsAnimProperties::kWidth)->setValue(480);
        Control<QRadioButton>(dialog, clsAnimProperties::kRepeat)->click();
        Control<QSpinBox>(dialog, clsAnimProperties::kRepeatTimes)->setValue(3);
        dialog.accept();
    });
    ASSERT_TRUE(Route(cmd::kAnimationProperties));
    EXPECT_EQ(app->Options().PageSizeX, 480);
    EXPECT_EQ(app->Options().RepeatType, 1);
    EXPECT_EQ(app->Options().RepeatTimes, 3);
    // value_or(0) turns a missing entry into 0, so an option that was not saved fails the
    // comparison with 480 instead of stopping the test with an exception.
    EXPECT_EQ(Stored("PageSizeX").value_or(0).toInt(), 480);
    EXPECT_TRUE(Document()->IsModified());
}

// --- Options ---------------------------------------------------------------------------------

// The values of the options that the dialog's pages edit, one string per page.
std::array<QString, 3> PageValues(const OrvexOptions& o) {
    // One string per page lets a single comparison notice a change in any of its options. arg()
    // fills the lowest marker left and reads two digits, so %1 does not match inside %10. The
    // three folders are passed in one call, so a percent sign in one path is not taken as a marker
    // for the next.
    return {
        QStringLiteral("%1 %2 %3 %4 %5")
            .arg(o.ReturnToSelection)
            .arg(o.NoAutoOutline)
            .arg(o.Backup)
            .arg(o.IsDoubleClickingEdit)
            .arg(o.ShowDeleteWarning),
        QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12 %13")
            .arg(o.ObjSizeX)
            .arg(o.ObjSizeY)
            .arg(o.ObjFrgndColor)
            .arg(o.ObjBkgndColor)
            .arg(o.ObjTextColor)
            .arg(o.ObjPenWidth)
            .arg(o.ObjBrushWidth)
            .arg(o.ObjRectStyle)
            .arg(o.DfltLineStyle)
            .arg(o.DfltOpacity)
            .arg(o.DfltKeepAspectRatio)
            .arg(o.DefaultObjectFont.FaceName())
            .arg(o.DefaultObjectFont.lfWeight),
        QStringLiteral("%1|%2|%3|%4")
            .arg(o.OptionsDefaultDirType)
            .arg(o.OptionsBookFileDir, o.OptionsPictureFileDir, o.OptionsLibraryFileDir),
    };
}

TEST(OptionsDialog, OkStoresTheChangedPageAndKeepsTheOthersCancelStoresNothing) {
    // Each step changes one page as a user does; only that page's values change on OK.
    const std::function<void(clsOptionSheet&)> changes[3] = {
        [](clsOptionSheet& sheet) {
            // The clicks toggle whatever the options hold, so no default is assumed here. The
            // other two steps set fixed values, which must differ from the defaults for at least
            // one option of their page.
            Control<QCheckBox>(*sheet.General(), clsOptionsGeneralDlg::kBackup)->click();
            Control<QCheckBox>(*sheet.General(), clsOptionsGeneralDlg::kDeleteWarning)->click();
        },
        [](clsOptionSheet& sheet) {
            QWidget& page = *sheet.ObjectDefaults();
            Control<QSpinBox>(page, clsOptionsObjDfltsDlg::kWidth)->setValue(150);
            Control<QComboBox>(page, clsOptionsObjDfltsDlg::kLineStyle)->setCurrentIndex(2);
            Control<QComboBox>(page, clsOptionsObjDfltsDlg::kDrawingStyle)->setCurrentIndex(1);
            Control<clsColorPicker>(page, clsOptionsObjDfltsDlg::kFillColor)
                ->SetColor(platform::RGB(0, 128, 0));
            Control<QCheckBox>(page, clsOptionsObjDfltsDlg::kKeepAspectRatio)->click();
        },
        [](clsOptionSheet& sheet) {
            QWidget& page = *sheet.Folders();
            // The folder rows are disabled until fixed folders are chosen, so a user would have to
            // click this first. The click also changes OptionsDefaultDirType, which belongs to the
            // same page.
            Control<QRadioButton>(page, clsOptionsDfltDirsDlg::kFixedFolders)->click();
            Control<QComboBox>(page, clsOptionsDfltDirsDlg::kLibraryFolder)
                ->setEditText(QStringLiteral("/libs"));
        },
    };
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        OrvexOptions options;
        const auto before = PageValues(options);
        {
            // The same change is first cancelled and then confirmed on the same options. The inner
            // scope destroys the cancelled dialog first, so the second one is built afresh from
            // the options.
            clsOptionSheetDlg dialog(options);
            dialog.Sheet()->setCurrentIndex(page);
            changes[page](*dialog.Sheet());
            dialog.reject();
        }
        EXPECT_EQ(PageValues(options), before);
        clsOptionSheetDlg dialog(options);
        // The page is not selected this time, so storing its values must not depend on it having
        // been brought to the front.
        changes[page](*dialog.Sheet());
        dialog.accept();
        const auto after = PageValues(options);
        for (int other = 0; other < 3; ++other) {
            // Exactly the changed page may differ. With page 1, for example, the strings 0 and 2
            // must equal their earlier values and string 1 must not.
            EXPECT_EQ(after[other] != before[other], other == page) << after[other].toStdString();
        }
    }
    OrvexOptions options;
    clsOptionSheetDlg dialog(options);
    // This last run ties single controls to their options: the drawing style index goes to
    // ObjRectStyle and the fill colour to ObjBkgndColor. The aspect ratio box was ticked by
    // default, so one click stores 0.
    changes[1](*dialog.Sheet());
    dialog.accept();
    EXPECT_EQ(options.ObjSizeX, 150);
    EXPECT_EQ(options.DfltLineStyle, 2);
    EXPECT_EQ(options.ObjRectStyle, 1);
    EXPECT_EQ(options.ObjBkgndColor, platform::RGB(0, 128, 0));
    EXPECT_EQ(options.DfltKeepAspectRatio, 0);
}

TEST(OptionsDialog, SizesAndWidthsGoToTheirBoundsWhenLeftAndTheOpacityStaysWithin0To100) {
    OrvexOptions options;
    clsOptionSheetDlg dialog(options);
    Show(dialog);
    dialog.Sheet()->setCurrentIndex(1);
    QWidget& page = *dialog.Sheet()->ObjectDefaults();
    auto* width = Control<QSpinBox>(page, clsOptionsObjDfltsDlg::kWidth);
    TypeAndLeave(width, QStringLiteral("2000"));
    EXPECT_EQ(width->value(), 1600);
    EXPECT_TRUE(HasFocus(width));
    // The width has just taken the focus back after its correction. TypeAndLeave sets the focus
    // itself, so the next edit can still be typed into.
    auto* line = Control<QSpinBox>(page, clsOptionsObjDfltsDlg::kLineWidth);
    TypeAndLeave(line, QStringLiteral("250"));
    EXPECT_EQ(line->value(), 100);
    auto* brush = Control<QSpinBox>(page, clsOptionsObjDfltsDlg::kBrushWidth);
    TypeAndLeave(brush, QStringLiteral("0"));
    EXPECT_EQ(brush->value(), 1);
    auto* opacity = Control<QSpinBox>(page, clsOptionsObjDfltsDlg::kOpacity);
    // Only the stored result is checked for the opacity: whatever the box does with 150 while it
    // is typed, OK must store 100.
    TypeAndLeave(opacity, QStringLiteral("150"));
    dialog.accept();
    EXPECT_EQ(options.ObjSizeX, 1600);
    EXPECT_EQ(options.ObjPenWidth, 100);
    EXPECT_EQ(options.ObjBrushWidth, 1);
    EXPECT_EQ(options.DfltOpacity, 100);
}

TEST(OptionsDialog, AChosenFontBecomesTheDefaultObjectFontOnOk) {
    ScriptedPrompts prompts;
    OrvexOptions options;
    clsOptionSheetDlg dialog(options);
    // Starting from the current font keeps the fields not set here equal to the default. The
    // comparisons with the chosen font below then cover the whole structure, not just the face
    // name.
    platform::LogFont chosen = options.DefaultObjectFont;
    chosen.SetFaceName(QStringLiteral("Courier New"));
    chosen.lfWeight = platform::LogFont::kWeightBold;
    chosen.lfItalic = 1;
    chosen.lfHeight = -20;
    // The answer has to be queued before the click, since the font prompt is asked for and
    // answered while click() is still running.
    prompts.ExpectFont({platform::ChoiceOutcome::Chosen, chosen});
    clsOptionsObjDfltsDlg& page = *dialog.Sheet()->ObjectDefaults();
    Control<QPushButton>(page, clsOptionsObjDfltsDlg::kFontButton)->click();
    EXPECT_EQ(page.PageFont(), chosen);
    EXPECT_EQ(Control<QLabel>(page, clsOptionsObjDfltsDlg::kFontSample)->font().family(),
              chosen.ToQFont().family());
    EXPECT_EQ(options.DefaultObjectFont.FaceName(), "Arial") << "not before OK";
    dialog.accept();
    EXPECT_EQ(options.DefaultObjectFont, chosen);
}

TEST(OptionsDialog, FoldersJoinTheirHistoryAtOnceAndDisabledRowsStillStoreTheirTexts) {
    ScriptedPrompts prompts;
    OrvexOptions options;
    // Ten entries, /p0 to /p9, fill the history to its limit. The next new folder must push out
    // /p0, which leaves /p1 at the front and the new one at the back.
    for (int i = 0; i < 10; ++i) {
        options.PictureDirHistory << QStringLiteral("/p%1").arg(i);
    }
    options.OptionsPictureFileDir = QStringLiteral("/p9");
    {
        clsOptionSheetDlg dialog(options);
        Show(dialog);
        dialog.Sheet()->setCurrentIndex(2);
        clsOptionsDfltDirsDlg& page = *dialog.Sheet()->Folders();
        QComboBox* pictures = page.FolderCombo(clsOptionsDfltDirsDlg::kPicture);
        EXPECT_FALSE(pictures->isEnabled()) << "last picked folder mode";
        Control<QRadioButton>(page, clsOptionsDfltDirsDlg::kFixedFolders)->click();
        ASSERT_TRUE(pictures->isEnabled());
        EXPECT_EQ(pictures->count(), 10);
        EXPECT_EQ(pictures->currentText(), "/p9");
        TypeAndLeave(pictures, QStringLiteral("/Pictures/New"));
        // Added at once, the oldest dropped; a repeated text is not added again.
        EXPECT_EQ(options.PictureDirHistory.size(), 10);
        EXPECT_EQ(options.PictureDirHistory.front(), "/p1");
        EXPECT_EQ(options.PictureDirHistory.back(), "/Pictures/New");
        EXPECT_EQ(pictures->count(), 10);
        // A browsed folder keeps its letter case.
        prompts.ExpectPath(QStringLiteral("/Work/Books"));
        // The browse button asks through the scripted folder prompt, puts the answer into the book
        // row and gives that row the focus, as the checks below confirm.
        Control<QPushButton>(page, clsOptionsDfltDirsDlg::kBrowseBook)->click();
        EXPECT_EQ(prompts.Prompts().back().kind, RecordedPrompt::Kind::Folder);
        EXPECT_EQ(prompts.Prompts().back().text, "Select a folder");
        QComboBox* books = page.FolderCombo(clsOptionsDfltDirsDlg::kBook);
        EXPECT_EQ(books->currentText(), "/Work/Books");
        EXPECT_TRUE(HasFocus(books));
        dialog.reject();
    }
    // Cancel keeps the history, not the folder.
    EXPECT_EQ(options.PictureDirHistory.back(), "/Pictures/New");
    EXPECT_EQ(options.OptionsPictureFileDir, "/p9");
    EXPECT_EQ(options.OptionsDefaultDirType, 0);

    clsOptionSheetDlg dialog(options);
    clsOptionsDfltDirsDlg& page = *dialog.Sheet()->Folders();
    // setEditText() works on a disabled combo box, which a user could not type into. The assertion
    // after it makes sure the row really is disabled, so the stored "/Libs" shows that OK reads
    // such rows too.
    page.FolderCombo(clsOptionsDfltDirsDlg::kLibrary)->setEditText(QStringLiteral("/Libs"));
    ASSERT_FALSE(page.FolderCombo(clsOptionsDfltDirsDlg::kLibrary)->isEnabled());
    dialog.accept();
    EXPECT_EQ(options.OptionsLibraryFileDir, "/Libs");
    EXPECT_EQ(options.OptionsDefaultDirType, 0);
}

TEST_F(AppCommandsTest, TheOptionsCommandSavesTheOptionsAfterOkOnly) {
    Start();
    ASSERT_TRUE(Route(cmd::kFileNew));
    // Cancelling comes first, while nothing has been saved yet. The missing stored entry then
    // proves that the command wrote nothing, which a stored 0 could not show.
    AnswerDialog<clsOptionSheetDlg>([](clsOptionSheetDlg& dialog) {
        Control<QCheckBox>(*dialog.Sheet()->General(), clsOptionsGeneralDlg::kBackup)->click();
        dialog.reject();
    });
    ASSERT_TRUE(Route(cmd::kOptions));
    EXPECT_EQ(app->Options().Backup, 0);
    EXPECT_FALSE(Stored("Backup").has_value());
    // The same click is repeated and confirmed. As the cancelled one left Backup at 0, this
    // toggles it to 1, both in the running program and in the stored settings.
    AnswerDialog<clsOptionSheetDlg>([](clsOptionSheetDlg& dialog) {
        Control<QCheckBox>(*dialog.Sheet()->General(), clsOptionsGeneralDlg::kBackup)->click();
        dialog.accept();
    });
    ASSERT_TRUE(Route(cmd::kOptions));
    EXPECT_EQ(app->Options().Backup, 1);
    EXPECT_EQ(Stored("Backup").value_or(0).toInt(), 1);
}

// --- About and help --------------------------------------------------------------------------

TEST_F(AppCommandsTest, TheHelpCommandsOpenTheirPagesAndTheAboutBoxItsButtons) {
    Start();
    RecordingOpener opener;
    // No document is open at this point, so the loop also checks that these commands are available
    // without one. Their order fixes the indexes used below: 0 is the help file, 1 the help index,
    // 2 the web page.
    for (unsigned id : {cmd::kHelpFile, cmd::kHelpIndex, cmd::kMakerWebPage}) {
        EXPECT_TRUE(Query(id).enabled) << id;
        ASSERT_TRUE(Route(id));
    }
    ASSERT_EQ(opener.Opened().size(), 3);
    EXPECT_TRUE(opener.Opened()[0].toLocalFile().endsWith("/help/contents.htm"));
    EXPECT_TRUE(opener.Opened()[1].toLocalFile().endsWith("/help/help-index.htm"));
    EXPECT_EQ(opener.Opened()[2].scheme(), "https");
    prompts.ExpectMessageBox(platform::IDOK);
    ASSERT_TRUE(Route(cmd::kFiveEasySteps));
    // Only the first line of the message is compared, so the wording of the steps themselves can
    // change without touching this test.
    EXPECT_EQ(prompts.Prompts().back().text.section('\n', 0, 0), "5 Easy Steps to Create");

    // The step uses the prompts and the opener by reference. Both outlive it, because Route() does
    // not return until the step has closed the dialog.
    AnswerDialog<clsAboutDlg>([this, &opener](clsAboutDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "About Quillaret");
        // The version keeps its two spaces and its trailing space.
        EXPECT_EQ(Control<QLabel>(dialog, clsAboutDlg::kVersion)->text(),
                  "Quillaret  Version 4.00 ");
        Control<QPushButton>(dialog, clsAboutDlg::kHelpFile)->click();
        Control<QPushButton>(dialog, clsAboutDlg::kWebPage)->click();
        prompts.ExpectMessageBox(platform::IDOK);
        Control<QPushButton>(dialog, clsAboutDlg::kFiveEasySteps)->click();
        // Three addresses came from the commands and two from the buttons. The third button shows
        // a message box and opens nothing, so the count stays at 5.
        EXPECT_EQ(opener.Opened().size(), 5);
        dialog.accept();
    });
    ASSERT_TRUE(Route(cmd::kAbout));
    // The buttons must lead to the same places as the menu commands: entry 3 repeats the help file
    // and entry 4 the web page.
    EXPECT_EQ(opener.Opened()[3], opener.Opened()[0]);
    EXPECT_EQ(opener.Opened()[4], opener.Opened()[2]);
    EXPECT_TRUE(prompts.AllAnswered());
}

} // namespace
