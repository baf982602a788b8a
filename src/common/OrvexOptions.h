#pragma once
// The options record: every user preference of the program, each field named after the
// value that stores it under the "Options" key. The application object owns the one record;
// code of every part of the program reads its fields directly.

#include "platform/Color.h"
#include "platform/Geometry.h"
#include "platform/LogFont.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct OrvexOptions {
    static constexpr platform::COLORREF kBlue = platform::RGB(0, 0, 255);
    static constexpr platform::COLORREF kRed = platform::RGB(255, 0, 0);
    static constexpr platform::COLORREF kMagenta = platform::RGB(255, 0, 255);

    int32_t IsNotFirstTime400 = 0; // 0: this version never saved its options
    int32_t IsNotFirstTime130 = 0; // non-zero: an older version ran for this user
    int32_t SkipStartDlg = 1;
    int32_t WhichToStart = 0;
    int32_t ShowOrvexTreeDlg = 0;
    int32_t ReturnToSelection = 1;
    int32_t NoAutoOutline = 1;
    int32_t Backup = 0;
    int32_t IsDoubleClickingEdit = 1;
    int32_t ShowDeleteWarning = 1;
    int32_t GridWidth = 8;
    int32_t GridHeight = 8;
    int32_t SnapToGrid = 0;
    int32_t RepeatType = 0;
    int32_t RepeatTimes = 1;
    int32_t DisplayTimes = 25;
    int32_t PageSizeX = 320;
    int32_t PageSizeY = 240;
    platform::COLORREF PageBKColor = platform::kColorNone;
    platform::COLORREF TransColor = platform::kColorNone;
    int32_t PageEffect = 33;
    int32_t PageSpeed = 2;
    int32_t PageDelayTime = 0;
    int32_t ObjSizeX = 100;
    int32_t ObjSizeY = 100;
    platform::COLORREF ObjBkgndColor = kBlue;
    platform::COLORREF ObjFrgndColor = kRed;
    platform::COLORREF ObjTextColor = 0;
    int32_t ObjIsEnabled = 1;
    int32_t ObjIsVisible = 1;
    int32_t ObjPenWidth = 3;
    int32_t ObjPenStyle = 0;
    int32_t ObjBrushWidth = 15;
    int32_t ObjRectStyle = 0;
    int32_t DfltLineStyle = 0;
    int32_t DfltOpacity = 80;
    int32_t DfltKeepAspectRatio = 1;
    platform::COLORREF ObjHighlightColor = kMagenta;
    platform::COLORREF DfltTransBG = platform::kColorNone;
    // The sixteen custom colours, stored under the value names "0" to "15".
    std::array<platform::COLORREF, 16> CustomColors{};
    int32_t ShowStatusBar = 1;
    int32_t ShowStandardBar = 1;
    int32_t ShowLayoutBar = 1;
    int32_t ShowPropDlgBar = 1;
    int32_t ShowBirdsEyeBar = 1;
    int32_t ShowToolbox = 1;
    int32_t ShowLibBar = 1;
    int32_t OptionsDefaultDirType = 0; // 0: file dialogs start in the last-used folder
    QString OptionsBookFileDir;
    QString OptionsPictureFileDir;
    QString OptionsLibraryFileDir;
    QString OptionsLastUsedDir;
    int32_t ResizeType = 1;
    int32_t ResizeTypeZoomed = 1;
    int32_t ShowGrid400 = 1;
    int32_t HQZooming = 1; // smooth scaling is always available
    int32_t KeepType = 0;
    int32_t AspectType = 0;
    int32_t KeepX = 100;
    int32_t KeepY = 100;
    int32_t KeepPercent = 50;
    int32_t FixedX = 100;
    int32_t FixedY = 100;
    int32_t NewImageSizeX = 200;
    int32_t NewImageSizeY = 200;
    platform::COLORREF PenColor = kBlue;
    int32_t PenWidth = 5;
    int32_t EraserWidth = 4;
    int32_t ArrowType = 4;
    int32_t ArrowPointType = 0;
    int32_t ArrowLength = 30;
    int32_t ArrowWidth = 20;
    int32_t RotationType = 0;
    int32_t RotationDegree = 0;
    platform::COLORREF RotationBKColor = 0;
    int32_t DeletePageType = 0;
    int32_t DeletePageFrom = 1;
    int32_t DeletePageTo = 1;

    // The animation's frame size in pixels.
    platform::Size PageSize() const { return {PageSizeX, PageSizeY}; }

    // The default font of new objects; stored as FontSize (its negated height) and FontType.
    platform::LogFont DefaultObjectFont = MakeDefaultObjectFont(12, QStringLiteral("Arial"));

    // Lists kept in the settings file, each at most 10 entries when grown by the program.
    QStringList BookDirHistory;
    QStringList PictureDirHistory;
    QStringList LibraryDirHistory;
    QStringList OpenLibraries;

    // Adds a path to the open-library list as AddUniqueString does, or removes its first
    // equal entry (letter case counts); false for an empty path.
    bool AddOpenLibrary(const QString& path);
    bool RemoveOpenLibrary(const QString& path);
    // An open library saved under a new path: the old path's entry names the new one in its
    // place; added as AddOpenLibrary adds when the old path is not listed. False for an
    // empty new path.
    bool RenameOpenLibrary(const QString& from, const QString& to);

    // The default object font of the size and face: normal weight, no italic, underline or
    // strike-out, default character set, character precision and clipping.
    static platform::LogFont MakeDefaultObjectFont(int size, const QString& face);

    // Reads the values from the "Options" key. On the very first run (no version ever saved
    // options) nothing is read and the fixed folders are set below the program folder
    // (with a trailing separator). Returns false on the very first run.
    bool LoadValues(const QString& programFolder);
    // Writes every value with IsNotFirstTime400 as 1 (the field keeps what was read).
    void SaveValues() const;
    // For a store recovered from a damaged file: when it still holds options but lost the
    // IsNotFirstTime400 that was saved with them, the mark is stored again, so that the
    // options it holds are read, not passed over as those of a very first run and written
    // over with the defaults.
    static void RestoreSavedMark();
};
