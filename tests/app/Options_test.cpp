/*
 * Checks how the program's options are loaded, corrected and saved. Each test fills the settings
 * store or the setting file, creates a clsOrvexApp, calls LoadOptions and compares the result. Two
 * markers decide the kind of run: with neither it is a first run, with IsNotFirstTime130 alone an
 * upgrade, and with IsNotFirstTime400 a later run. Saving happens when the app object is
 * destroyed, so inner scopes mark the point where the values are written, and checks on stored
 * values come after them.
 */
#include "AppFixture.h"

#include "support/ScriptedPrompts.h"

#include <QFileInfo>

namespace {

using Options = OrvexOptions;

TEST_F(AppFixture, FirstRunReadsNothingAndSavesEverythingAtExit) {
    {
        // The scope ends the program's life before the stored values are checked, since its
        // destructor does the saving.
        clsOrvexApp app;
        // A settings file left by someone else is not read on the very first run.
        WriteSettingFile(app.SettingFilePath(), QByteArray("\x06QLR100\x00\x00\x01\x00\x02/x", 14));
        app.LoadOptions();
        const Options& o = app.Options();
        EXPECT_EQ(o.IsNotFirstTime400, 0);
        EXPECT_EQ(o.PageSizeX, 320);
        EXPECT_EQ(o.PageSizeY, 240);
        EXPECT_EQ(o.GridWidth, 8);
        EXPECT_EQ(o.DefaultObjectFont.lfHeight, -12);
        EXPECT_EQ(o.DefaultObjectFont.FaceName(), QStringLiteral("Arial"));
        const QString folder = app.ProgramFolder();
        EXPECT_EQ(o.OptionsBookFileDir, folder + QStringLiteral("Samples400"));
        EXPECT_EQ(o.OptionsPictureFileDir, folder + QStringLiteral("Samples400"));
        EXPECT_EQ(o.OptionsLibraryFileDir, folder + QStringLiteral("Samples400"));
        EXPECT_EQ(o.OptionsLastUsedDir, folder);
        EXPECT_TRUE(o.BookDirHistory.isEmpty());
        EXPECT_TRUE(o.OpenLibraries.isEmpty()); // not seeded either
    }
    // The fallback 0 differs from the expected 1, so a value that was never written fails as well.
    // From now on the marker makes the next start a later run.
    EXPECT_EQ(Stored("IsNotFirstTime400").value_or(0).toInt(), 1);
    EXPECT_FALSE(Stored("IsNotFirstTime130").has_value());
    EXPECT_EQ(Stored("PageSizeX").value_or(0).toInt(), 320);
    // The font size is stored as a positive number, the negated height: -12 in memory becomes 12.
    EXPECT_EQ(Stored("FontSize").value_or(0).toInt(), 12);
    EXPECT_EQ(Stored("FontType").value_or(QString()).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(Stored("TransColor").value_or(0).toUInt(), platform::kColorNone);
    // The fallback is 1 because 0 is expected here; falling back to 0 would hide a missing value.
    EXPECT_EQ(Stored("15").value_or(1).toUInt(), 0u);
}

TEST_F(AppFixture, UpgradeRunReadsEverythingButForcesTheNewDefaults) {
    // Only the older marker is present, which makes this an upgrade.
    Store("IsNotFirstTime130", 1);
    Store("PageSizeX", 800);
    Store("PageSizeY", 600);
    Store("GridWidth", 10);
    Store("GridHeight", 12);
    Store("PageEffect", 5);
    Store("PageSpeed", 3);
    Store("PageDelayTime", 5);
    Store("FontSize", 30);
    Store("FontType", QStringLiteral("Courier New"));
    Store("ObjSizeX", 200);
    Store("SnapToGrid", 1);
    clsOrvexApp app;
    WriteSettingFile(app.SettingFilePath(), QByteArray("\x06QLR100\x00\x00"
                                                       "\x01\x00\x02/a"
                                                       "\x00\x00\x00\x00"
                                                       "\x01\x00\x06/b.qlb",
                                                       27));
    app.LoadOptions();
    const Options& o = app.Options();
    // 800 x 600 lies within the accepted range of 10 to 1600, yet it is replaced. On an upgrade
    // the page and grid values give way to the new defaults even when they are valid.
    EXPECT_EQ(o.PageSizeX, 486);
    EXPECT_EQ(o.PageSizeY, 60);
    EXPECT_EQ(o.GridWidth, 2);
    EXPECT_EQ(o.GridHeight, 2);
    EXPECT_EQ(o.PageEffect, 2);
    EXPECT_EQ(o.PageSpeed, 0);
    EXPECT_EQ(o.PageDelayTime, 0);
    // The stored size of 30 is not taken over, while the stored face name is. The height is the
    // same -24 that a later run gives when no size is stored.
    EXPECT_EQ(o.DefaultObjectFont.lfHeight, -24);
    EXPECT_EQ(o.DefaultObjectFont.FaceName(), QStringLiteral("Courier New"));
    EXPECT_EQ(o.DefaultObjectFont.lfWeight, 400);
    // Values outside the forced group, such as the object size and the snap setting, come through
    // as stored.
    EXPECT_EQ(o.ObjSizeX, 200);
    EXPECT_EQ(o.SnapToGrid, 1);
    EXPECT_EQ(o.BookDirHistory, QStringList{QStringLiteral("/a")});
    // The file's library, then the general library of the program folder.
    EXPECT_EQ(o.OpenLibraries,
              (QStringList{QStringLiteral("/b.qlb"), app.ProgramFolder() + "General.qlb"}));
}

TEST_F(AppFixture, LaterRunAppliesEveryTest) {
    // Bad values are corrected in two ways. Some fall back to a default, as PageSizeX 1601 does to
    // 486. Others move to the nearest limit: RotationDegree 400 becomes 359 and ArrowLength 0
    // becomes 1. The expected column records which rule a field follows.
    struct Case {
        const char* name;
        int stored;
        // A pointer to member lets one loop check every row. It fits options of type int32_t only,
        // so others need checks of their own.
        int32_t Options::*field;
        int expected;
    } const cases[] = {
        {"PageSizeX", 1601, &Options::PageSizeX, 486}, // replaced, not clamped
        {"PageSizeY", 9, &Options::PageSizeY, 60},
        {"GridWidth", 1, &Options::GridWidth, 2},
        {"GridHeight", 101, &Options::GridHeight, 2},
        {"RepeatTimes", -1, &Options::RepeatTimes, 0},
        {"DisplayTimes", 0, &Options::DisplayTimes, 25},
        {"PageEffect", 48, &Options::PageEffect, 2},
        {"PageSpeed", 5, &Options::PageSpeed, 0},
        {"PageDelayTime", 12, &Options::PageDelayTime, 0},
        {"ObjSizeX", 5, &Options::ObjSizeX, 100},
        {"ObjSizeY", 1601, &Options::ObjSizeY, 100},
        {"ObjPenStyle", -1, &Options::ObjPenStyle, 0}, // above 6 taken unsigned
        {"ObjRectStyle", 4, &Options::ObjRectStyle, 0},
        {"DfltLineStyle", 3, &Options::DfltLineStyle, 0},
        {"WhichToStart", -1, &Options::WhichToStart, 3},
        {"EraserWidth", 2, &Options::EraserWidth, 4},
        {"ArrowType", 9, &Options::ArrowType, 4},
        {"ArrowPointType", -3, &Options::ArrowPointType, 0},
        {"ArrowLength", 0, &Options::ArrowLength, 1},
        {"ArrowWidth", 51, &Options::ArrowWidth, 50},
        {"RotationType", 6, &Options::RotationType, 5},
        {"RotationDegree", 400, &Options::RotationDegree, 359},
        {"ObjPenWidth", 500, &Options::ObjPenWidth, 100},
        {"ObjBrushWidth", 0, &Options::ObjBrushWidth, 1},
    };
    // The same values just inside their ranges are kept.
    struct Kept {
        // Together with the table above this pins the limits from both sides: 47 is kept for
        // PageEffect and 48 is not. Zero is valid for ObjPenWidth but not for ObjBrushWidth, which
        // is raised to 1.
        const char* name;
        int value;
        int32_t Options::*field;
    } const kept[] = {
        {"PageSizeY", 1600, &Options::PageSizeY},
        {"PageSizeX", 10, &Options::PageSizeX},
        {"GridWidth", 100, &Options::GridWidth},
        {"PageEffect", 47, &Options::PageEffect},
        {"PageSpeed", 4, &Options::PageSpeed},
        {"PageDelayTime", 11, &Options::PageDelayTime},
        {"ObjPenStyle", 6, &Options::ObjPenStyle},
        {"EraserWidth", 10, &Options::EraserWidth},
        {"SkipStartDlg", 0, &Options::SkipStartDlg},
        {"ObjPenWidth", 0, &Options::ObjPenWidth},
        {"ObjBrushWidth", 100, &Options::ObjBrushWidth},
    };
    for (bool inRange : {false, true}) {
        SCOPED_TRACE(inRange ? "in range" : "out of range");
        // The app of the previous pass saved its options when it was destroyed at the end of the
        // loop body. Without a clean store those values would leak into this pass, and the marker
        // has to be stored again afterwards.
        Clean();
        Store("IsNotFirstTime400", 1);
        if (inRange) {
            for (const Kept& k : kept) {
                Store(k.name, k.value);
            }
        } else {
            for (const Case& c : cases) {
                Store(c.name, c.stored);
            }
        }
        clsOrvexApp app;
        app.LoadOptions();
        if (inRange) {
            for (const Kept& k : kept) {
                EXPECT_EQ(app.Options().*k.field, k.value) << k.name;
            }
        } else {
            for (const Case& c : cases) {
                EXPECT_EQ(app.Options().*c.field, c.expected) << c.name;
            }
        }
    }
}

// Options differ in what a missing or unreadable value does: some become zero, some keep what they
// held before loading, and some count as absent and then go through the range test, which gives
// their default.
TEST_F(AppFixture, AbsentAndUnreadableValuesFollowTheirReadMode) {
    Store("IsNotFirstTime400", 1);
    Store("PageSizeX", QStringLiteral("wide"));      // not a number: absent, then tested
    Store("KeepX", QStringLiteral("many"));          // not a number: kept
    Store("ShowToolbox", QStringLiteral("yes"));     // not a number: zero
    Store("OptionsBookFileDir", QString(300, u'd')); // too long: kept
    Store("OptionsLastUsedDir", QStringLiteral("/last/"));
    // The range runs backwards, from 3 to 2. Loading does not swap the ends but resets both to 1.
    Store("DeletePageFrom", 3);
    Store("DeletePageTo", 2);
    clsOrvexApp app;
    // Set before LoadOptions to a value that is no default, so that "kept" can be told from "reset
    // to the default folder".
    app.Options().OptionsBookFileDir = QStringLiteral("/before/");
    app.LoadOptions();
    const Options& o = app.Options();
    EXPECT_EQ(o.PageSizeX, 486);
    EXPECT_EQ(o.KeepX, 100);
    EXPECT_EQ(o.ShowToolbox, 0);
    EXPECT_EQ(o.OptionsBookFileDir, QStringLiteral("/before/"));
    EXPECT_EQ(o.OptionsLastUsedDir, QStringLiteral("/last/"));
    // Zero when absent.
    EXPECT_EQ(o.ShowStatusBar, 0);
    EXPECT_EQ(o.SkipStartDlg, 0);
    EXPECT_EQ(o.PenWidth, 0);
    // Kept when absent.
    EXPECT_EQ(o.TransColor, platform::kColorNone);
    EXPECT_EQ(o.ObjBkgndColor, platform::RGB(0, 0, 255));
    EXPECT_EQ(o.ObjHighlightColor, platform::RGB(255, 0, 255));
    EXPECT_EQ(o.FixedY, 100);
    // Absent, then tested.
    EXPECT_EQ(o.DisplayTimes, 25);
    EXPECT_EQ(o.GridWidth, 2);
    EXPECT_EQ(o.ObjSizeY, 100);
    EXPECT_EQ(o.EraserWidth, 4);
    EXPECT_EQ(o.DefaultObjectFont.lfHeight, -24);
    EXPECT_EQ(o.DefaultObjectFont.FaceName(), QStringLiteral("Arial"));
    EXPECT_EQ(o.DeletePageFrom, 1);
    EXPECT_EQ(o.DeletePageTo, 1);
}

TEST_F(AppFixture, SavedOptionsReadBackOnTheNextRun) {
    {
        clsOrvexApp app;
        // Nothing is stored yet, so this is a first run and the options start from their defaults.
        // The changes below must come after it, or loading could overwrite them.
        app.LoadOptions();
        Options& o = app.Options();
        o.PageSizeX = 640;
        o.TransColor = platform::RGB(1, 2, 3);
        o.PageBKColor = platform::kColorNone;
        o.CustomColors[7] = platform::RGB(9, 8, 7);
        o.OptionsPictureFileDir = QStringLiteral("/pictures/");
        o.DefaultObjectFont =
            OrvexOptions::MakeDefaultObjectFont(18, QStringLiteral("DejaVu Sans"));
        o.DeletePageFrom = 2;
        o.DeletePageTo = 5;
        app.SetSnapToGrid(true);
        app.SetGridWidth(16);
        app.AddOpenLibrary(QStringLiteral("/lib/one.qlb"));
    }
    // The second program sees the marker saved by the first and loads as a later run. The values
    // written above lie within their ranges, so the tests on loading leave them alone: 640 is
    // within 10 to 1600, and 16 within 2 to 100.
    clsOrvexApp app;
    app.LoadOptions();
    const Options& o = app.Options();
    EXPECT_EQ(o.IsNotFirstTime400, 1);
    EXPECT_EQ(o.PageSizeX, 640);
    EXPECT_EQ(o.TransColor, platform::RGB(1, 2, 3));
    EXPECT_EQ(o.PageBKColor, platform::kColorNone);
    EXPECT_EQ(o.CustomColors[7], platform::RGB(9, 8, 7));
    EXPECT_EQ(o.OptionsPictureFileDir, QStringLiteral("/pictures/"));
    EXPECT_EQ(o.DefaultObjectFont, OrvexOptions::MakeDefaultObjectFont(18, "DejaVu Sans"));
    EXPECT_EQ(o.DeletePageFrom, 2);
    EXPECT_EQ(o.DeletePageTo, 5);
    EXPECT_EQ(o.SnapToGrid, 1);
    EXPECT_EQ(o.GridWidth, 16);
    // Just the saved library comes back: unlike on an upgrade, the general library is not added.
    EXPECT_EQ(o.OpenLibraries, QStringList{QStringLiteral("/lib/one.qlb")});
}

// The height is the negated size, and this size is the one whose negation does not fit a signed
// 32-bit number. Taken as unsigned bits, 0x80000000 negates to itself, so it must load as
// INT32_MIN and save as the same bits, without signed overflow on the way.
TEST_F(AppFixture, FontSizeOfTheLowestWordReadsAndSavesAsItsBits) {
    Store("IsNotFirstTime400", 1);
    Store("FontSize", 0x80000000u);
    {
        clsOrvexApp app;
        app.LoadOptions();
        EXPECT_EQ(app.Options().DefaultObjectFont.lfHeight, INT32_MIN);
    }
    EXPECT_EQ(Stored("FontSize").value_or(0).toUInt(), 0x80000000u);
}

TEST_F(AppFixture, OpenLibraryListRefusesEmptyPaths) {
    // LoadOptions is not called, so the list starts empty and holds just what the test adds.
    clsOrvexApp app;
    EXPECT_FALSE(app.AddOpenLibrary(QString()));
    EXPECT_FALSE(app.RemoveOpenLibrary(QString()));
    // The list holds ten paths. Adding the eleventh drops the oldest, /l1.qlb, which leaves
    // /l2.qlb in front.
    for (int i = 1; i <= 11; ++i) {
        EXPECT_TRUE(app.AddOpenLibrary(QStringLiteral("/l%1.qlb").arg(i)));
    }
    EXPECT_TRUE(app.AddOpenLibrary(QStringLiteral("/l11.qlb"))); // present: still true
    ASSERT_EQ(app.Options().OpenLibraries.size(), 10);
    EXPECT_EQ(app.Options().OpenLibraries.front(), QStringLiteral("/l2.qlb"));
    // Removing a path that is not in the list still counts as success; only an empty path is
    // refused. The size therefore goes from 10 to 9 through the second removal alone.
    EXPECT_TRUE(app.RemoveOpenLibrary(QStringLiteral("/absent.qlb")));
    EXPECT_TRUE(app.RemoveOpenLibrary(QStringLiteral("/l2.qlb")));
    EXPECT_EQ(app.Options().OpenLibraries.size(), 9);
}

TEST_F(AppFixture, UnwritableSettingFileIsReportedAfterTheValuesWereSaved) {
    testsupport::ScriptedPrompts prompts;
    // The answer is scripted before the app exists because the message box appears in its
    // destructor, at the end of the scope below.
    prompts.ExpectMessageBox(platform::IDOK);
    // Declared outside the scope because the message is compared after the app is gone.
    QString path;
    {
        clsOrvexApp app;
        app.LoadOptions();
        path = app.SettingFilePath();
        // A folder of the same name stops the file from being opened for writing whatever rights
        // the user has, which a read-only file would not ensure.
        ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file should go
    }
    // The stored values do not depend on the file: they are written even though saving the file
    // fails.
    EXPECT_EQ(Stored("IsNotFirstTime400").value_or(0).toInt(), 1);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              QStringLiteral("The Setting file cannot be written. Please make sure it's not "
                             "read-only.\nFile: ") +
                  path);
    EXPECT_EQ(prompts.Prompts()[0].flags, platform::MB_OK);
}

} // namespace
