/*
 * Loads and saves the options in the settings store and maintains the list of open libraries.
 * Tables tie stored names to record fields through member pointers, and loading and saving walk
 * the same tables, so a row added there takes part in both. LoadValues first reads two marks that
 * tell a very first run from the first run of this version, then the numbers, colours, folders and
 * font. SaveValues writes the mark that later loads look for, so RestoreSavedMark has to run
 * before LoadValues to influence it. The open-library list is not part of this loading and saving.
 */
#include "common/OrvexOptions.h"

#include "common/RegKey.h"
#include "common/StringListUtil.h"
#include "platform/AppPaths.h"

#include <algorithm>
#include <climits>

namespace {

using Options = OrvexOptions;

// Loading, saving and restoring the mark must open the same key, or saved options would not be
// found again.
const QString kOptionsKey = QStringLiteral("Options");
// Written as 1 by every save of the options.
const QString kSavedMark = QStringLiteral("IsNotFirstTime400");

// Tells ReadNumber what a missing number means. With Zero the field's initial value is lost, and
// the row's test may then supply another: a missing DisplayTimes reads as 0, lies below 1 and
// becomes 25.
enum class Absent {
    Zero, // an absent (or unreadable) value reads as 0
    Kept, // an absent value leaves the field as it was
};

// Applied after reading; firstRunOfVersion: this version never saved its options but an
// older one ran.
using Test = int32_t (*)(int32_t value, bool firstRunOfVersion);

// Numbers are stored as 32-bit words and read as signed.
struct IntValue {
    // Names the stored value and also appears in the log line when a test changes the number.
    const char* name;
    int32_t Options::*field;
    Absent absent;
    // Null when the number is taken as read.
    Test test;
};

// Colours keep their bits; all of them are kept when absent.
struct ColorValue {
    const char* name;
    platform::COLORREF Options::*field;
};

// Outside [lo, hi], or on the first run of this version: the replacement.
template <int32_t lo, int32_t hi, int32_t replacement, bool onFirstRun>
int32_t ReplaceOutside(int32_t v, bool firstRunOfVersion) {
    // With <2, 100, 2, true>, 1 and 101 become 2 and 50 stays, but on the first run of this
    // version 50 becomes 2 as well.
    return v < lo || v > hi || (onFirstRun && firstRunOfVersion) ? replacement : v;
}
template <int32_t lo, int32_t hi> int32_t ClampTo(int32_t v, bool) {
    // Goes to the nearer bound instead of a fixed replacement: with <4, 10>, an absent value read
    // as 0 becomes 4, and 12 becomes 10.
    return std::clamp(v, lo, hi);
}
// Above the maximum when taken as unsigned: 0.
template <uint32_t max> int32_t ZeroAboveUnsigned(int32_t v, bool) {
    // The cast makes a negative number very large, so one comparison rejects both ends: with a
    // maximum of 6, -1 and 7 give 0 while 6 stays.
    return static_cast<uint32_t>(v) > max ? 0 : v;
}

// For rows without an upper limit: WhichToStart replaces negative numbers by 3 and accepts the
// rest.
constexpr int32_t kMax = INT32_MAX;

// The whole numbers, in reading order, with their tests.
const IntValue kIntValues[] = {
    {"SkipStartDlg", &Options::SkipStartDlg, Absent::Zero, nullptr},
    {"WhichToStart", &Options::WhichToStart, Absent::Zero, ReplaceOutside<0, kMax, 3, false>},
    {"ShowOrvexTreeDlg", &Options::ShowOrvexTreeDlg, Absent::Zero, nullptr},
    {"ReturnToSelection", &Options::ReturnToSelection, Absent::Zero, nullptr},
    {"NoAutoOutline", &Options::NoAutoOutline, Absent::Zero, nullptr},
    {"Backup", &Options::Backup, Absent::Zero, nullptr},
    {"IsDoubleClickingEdit", &Options::IsDoubleClickingEdit, Absent::Zero, nullptr},
    {"ShowDeleteWarning", &Options::ShowDeleteWarning, Absent::Zero, nullptr},
    {"GridWidth", &Options::GridWidth, Absent::Zero, ReplaceOutside<2, 100, 2, true>},
    {"GridHeight", &Options::GridHeight, Absent::Zero, ReplaceOutside<2, 100, 2, true>},
    {"SnapToGrid", &Options::SnapToGrid, Absent::Zero, nullptr},
    {"RepeatType", &Options::RepeatType, Absent::Zero, nullptr},
    {"RepeatTimes", &Options::RepeatTimes, Absent::Zero, ReplaceOutside<0, kMax, 0, false>},
    {"DisplayTimes", &Options::DisplayTimes, Absent::Zero, ReplaceOutside<1, kMax, 25, false>},
    {"PageSizeX", &Options::PageSizeX, Absent::Zero, ReplaceOutside<10, 1600, 486, true>},
    {"PageSizeY", &Options::PageSizeY, Absent::Zero, ReplaceOutside<10, 1600, 60, true>},
    {"PageEffect", &Options::PageEffect, Absent::Zero, ReplaceOutside<0, 47, 2, true>},
    {"PageSpeed", &Options::PageSpeed, Absent::Zero, ReplaceOutside<0, 4, 0, true>},
    {"PageDelayTime", &Options::PageDelayTime, Absent::Zero, ReplaceOutside<0, 11, 0, true>},
    {"ObjSizeX", &Options::ObjSizeX, Absent::Zero, ReplaceOutside<10, 1600, 100, false>},
    {"ObjSizeY", &Options::ObjSizeY, Absent::Zero, ReplaceOutside<10, 1600, 100, false>},
    {"ObjIsEnabled", &Options::ObjIsEnabled, Absent::Zero, nullptr},
    {"ObjIsVisible", &Options::ObjIsVisible, Absent::Zero, nullptr},
    {"ObjPenWidth", &Options::ObjPenWidth, Absent::Zero, ClampTo<0, 100>},
    {"ObjPenStyle", &Options::ObjPenStyle, Absent::Kept, ZeroAboveUnsigned<6>},
    {"ObjBrushWidth", &Options::ObjBrushWidth, Absent::Zero, ClampTo<1, 100>},
    {"ObjRectStyle", &Options::ObjRectStyle, Absent::Kept, ZeroAboveUnsigned<3>},
    {"DfltLineStyle", &Options::DfltLineStyle, Absent::Kept, ZeroAboveUnsigned<2>},
    {"DfltOpacity", &Options::DfltOpacity, Absent::Zero, nullptr},
    {"DfltKeepAspectRatio", &Options::DfltKeepAspectRatio, Absent::Zero, nullptr},
    {"ShowStatusBar", &Options::ShowStatusBar, Absent::Zero, nullptr},
    {"ShowStandardBar", &Options::ShowStandardBar, Absent::Zero, nullptr},
    {"ShowLayoutBar", &Options::ShowLayoutBar, Absent::Zero, nullptr},
    {"ShowPropDlgBar", &Options::ShowPropDlgBar, Absent::Zero, nullptr},
    {"ShowBirdsEyeBar", &Options::ShowBirdsEyeBar, Absent::Zero, nullptr},
    {"ShowToolbox", &Options::ShowToolbox, Absent::Zero, nullptr},
    {"ShowLibBar", &Options::ShowLibBar, Absent::Zero, nullptr},
    {"OptionsDefaultDirType", &Options::OptionsDefaultDirType, Absent::Zero, nullptr},
    {"ResizeType", &Options::ResizeType, Absent::Zero, nullptr},
    {"ResizeTypeZoomed", &Options::ResizeTypeZoomed, Absent::Zero, nullptr},
    {"ShowGrid400", &Options::ShowGrid400, Absent::Zero, nullptr},
    {"HQZooming", &Options::HQZooming, Absent::Zero, nullptr},
    {"KeepType", &Options::KeepType, Absent::Kept, nullptr},
    {"AspectType", &Options::AspectType, Absent::Kept, nullptr},
    {"KeepX", &Options::KeepX, Absent::Kept, nullptr},
    {"KeepY", &Options::KeepY, Absent::Kept, nullptr},
    {"KeepPercent", &Options::KeepPercent, Absent::Kept, nullptr},
    {"FixedX", &Options::FixedX, Absent::Kept, nullptr},
    {"FixedY", &Options::FixedY, Absent::Kept, nullptr},
    {"NewImageSizeX", &Options::NewImageSizeX, Absent::Zero, nullptr},
    {"NewImageSizeY", &Options::NewImageSizeY, Absent::Zero, nullptr},
    {"PenWidth", &Options::PenWidth, Absent::Zero, nullptr},
    {"EraserWidth", &Options::EraserWidth, Absent::Zero, ClampTo<4, 10>},
    {"ArrowType", &Options::ArrowType, Absent::Zero, ClampTo<0, 4>},
    {"ArrowPointType", &Options::ArrowPointType, Absent::Zero, ClampTo<0, 2>},
    {"ArrowLength", &Options::ArrowLength, Absent::Zero, ClampTo<1, 50>},
    {"ArrowWidth", &Options::ArrowWidth, Absent::Zero, ClampTo<1, 50>},
    {"RotationType", &Options::RotationType, Absent::Zero, ClampTo<0, 5>},
    {"RotationDegree", &Options::RotationDegree, Absent::Zero, ClampTo<0, 359>},
    {"DeletePageType", &Options::DeletePageType, Absent::Zero, nullptr},
    {"DeletePageFrom", &Options::DeletePageFrom, Absent::Zero, nullptr},
    {"DeletePageTo", &Options::DeletePageTo, Absent::Zero, nullptr},
};

// Colours have no tests, so a stored word is used as it is. The custom colours are handled by
// their own loops, because their names are array indexes.
const ColorValue kColorValues[] = {
    {"PageBKColor", &Options::PageBKColor},
    {"TransColor", &Options::TransColor},
    {"ObjBkgndColor", &Options::ObjBkgndColor},
    {"ObjFrgndColor", &Options::ObjFrgndColor},
    {"ObjTextColor", &Options::ObjTextColor},
    {"ObjHighlightColor", &Options::ObjHighlightColor},
    {"DfltTransBG", &Options::DfltTransBG},
    {"PenColor", &Options::PenColor},
    {"RotationBKColor", &Options::RotationBKColor},
};

// A text option. Loading hands the field itself to QueryString, so its earlier content serves as
// the fallback.
struct TextValue {
    const char* name;
    QString Options::*field;
};

// Folders are kept when absent or too long.
const TextValue kTextValues[] = {
    {"OptionsBookFileDir", &Options::OptionsBookFileDir},
    {"OptionsPictureFileDir", &Options::OptionsPictureFileDir},
    {"OptionsLibraryFileDir", &Options::OptionsLibraryFileDir},
    {"OptionsLastUsedDir", &Options::OptionsLastUsedDir},
};

// Size and face stay outside the tables because the record holds them together in one LogFont, not
// in fields of their own.
const QString kFontSize = QStringLiteral("FontSize");
const QString kFontType = QStringLiteral("FontType");
const QString kDefaultFace = QStringLiteral("Arial");
// Applies when a load finds no size or 0, and on the first run of this version. A very first run
// returns earlier and keeps the record's initial font of size 12.
constexpr int32_t kFirstRunFontSize = 24;

// The font height of a stored size and back: negated as 32-bit words, so that the one
// size without a positive twin stays itself instead of overflowing.
int32_t Negated(int32_t v) {
    // 24 gives -24 and -24 gives 24, so loading and saving share this one function.
    return static_cast<int32_t>(0u - static_cast<uint32_t>(v));
}

// Reads one number as the table says; a value of the wrong type reads as absent. *stored
// tells whether the store held the number.
int32_t ReadNumber(const clsRegKey& key, const QString& name, Absent absent, int32_t current,
                   bool* stored = nullptr) {
    // The word starts as the answer for an absent value: the field's present value for Kept, 0 for
    // Zero.
    uint32_t word = absent == Absent::Kept ? static_cast<uint32_t>(current) : 0;
    const bool found = key.QueryDWordInPlace(name, &word) == clsRegKey::kSuccess;
    // Clears the word after a failed query, so nothing the query may have left in it is used.
    if (!found && absent == Absent::Zero) {
        word = 0;
    }
    if (stored) {
        *stored = found;
    }
    return static_cast<int32_t>(word);
}

} // namespace

platform::LogFont OrvexOptions::MakeDefaultObjectFont(int size, const QString& face) {
    platform::LogFont font;
    // In the LOGFONT convention a negative height measures the characters, not the whole cell;
    // size 24 gives -24.
    font.lfHeight = Negated(size);
    font.lfWeight = platform::LogFont::kWeightNormal;
    font.lfCharSet = 1;       // default character set
    font.lfOutPrecision = 2;  // character output precision
    font.lfClipPrecision = 1; // character clip precision
    font.SetFaceName(face);
    return font;
}

bool OrvexOptions::LoadValues(const QString& programFolder) {
    clsRegKey key;
    key.Create(kOptionsKey); // on failure every read finds nothing: the very first run
    // The marks come first because they decide whether the rest is read at all. When both are 0,
    // the fields keep their initial values apart from the folder settings below.
    IsNotFirstTime400 = ReadNumber(key, kSavedMark, Absent::Zero, 0);
    IsNotFirstTime130 = ReadNumber(key, QStringLiteral("IsNotFirstTime130"), Absent::Zero, 0);
    if (IsNotFirstTime400 == 0 && IsNotFirstTime130 == 0) {
        OptionsDefaultDirType = 0;
        OptionsBookFileDir = programFolder + QLatin1String(platform::kSamplesFolder);
        OptionsPictureFileDir = OptionsBookFileDir;
        OptionsLibraryFileDir = OptionsBookFileDir;
        OptionsLastUsedDir = programFolder;
        return false;
    }
    // One mark is set at this point, so a zero here means that only an older version ran. Rows
    // that ask for it then take their replacement even for a valid number: a stored PageSizeX of
    // 320 becomes 486.
    const bool firstRunOfVersion = IsNotFirstTime400 == 0;
    for (const IntValue& value : kIntValues) {
        int32_t& field = this->*value.field;
        // Separates a corrected stored number, which is logged, from an absent one: a missing
        // GridWidth that turns from 0 into 2 logs nothing.
        bool stored = false;
        field = ReadNumber(key, QLatin1String(value.name), value.absent, field, &stored);
        if (value.test) {
            const int32_t read = field;
            field = value.test(field, firstRunOfVersion);
            // A damaged store is corrected here, once; the next save keeps the correction.
            if (stored && field != read) {
                qInfo("option %s: %d read, %d used", value.name, read, field);
            }
        }
    }
    // The row tests see one number at a time, so the pair is checked here, once both ends are
    // read. A range from 5 to 3 becomes 1 to 1, and so does an absent start, read as 0.
    if (DeletePageFrom <= 0 || DeletePageTo < DeletePageFrom) {
        DeletePageFrom = 1;
        DeletePageTo = 1;
    }
    for (const ColorValue& value : kColorValues) {
        platform::COLORREF& field = this->*value.field;
        field = static_cast<platform::COLORREF>(
            ReadNumber(key, QLatin1String(value.name), Absent::Kept, static_cast<int32_t>(field)));
    }
    for (size_t i = 0; i < CustomColors.size(); ++i) {
        // Each entry falls back to its own present colour, so one missing index does not affect
        // the others.
        CustomColors[i] = static_cast<platform::COLORREF>(ReadNumber(
            key, QString::number(i), Absent::Kept, static_cast<int32_t>(CustomColors[i])));
    }
    for (const TextValue& value : kTextValues) {
        key.QueryString(QLatin1String(value.name), this->*value.field);
    }

    int32_t fontSize = ReadNumber(key, kFontSize, Absent::Zero, 0);
    // The first run of this version passes over the stored size but still uses the stored face.
    if (fontSize == 0 || firstRunOfVersion) {
        fontSize = kFirstRunFontSize;
    }
    // Starts empty, not with the present face, so that a missing name leads to the default face
    // below.
    QString face;
    key.QueryString(kFontType, face);
    // The font is rebuilt as a whole; apart from height and face, its settings come from
    // MakeDefaultObjectFont and not from the store.
    DefaultObjectFont = MakeDefaultObjectFont(fontSize, face.isEmpty() ? kDefaultFace : face);
    return true;
}

void OrvexOptions::SaveValues() const {
    clsRegKey key;
    if (key.Create(kOptionsKey) != clsRegKey::kSuccess) {
        return;
    }
    // Without this mark, and with no older version's mark, the next load would pass over
    // everything written below. IsNotFirstTime130 is read by LoadValues but not written here.
    key.SetDWord(kSavedMark, 1);
    for (const IntValue& value : kIntValues) {
        // The cast keeps the bits and ReadNumber casts them back, so -1 is stored as 4294967295
        // and returns as -1.
        key.SetDWord(QLatin1String(value.name), static_cast<uint32_t>(this->*value.field));
    }
    for (const ColorValue& value : kColorValues) {
        key.SetDWord(QLatin1String(value.name), this->*value.field);
    }
    for (size_t i = 0; i < CustomColors.size(); ++i) {
        key.SetDWord(QString::number(i), CustomColors[i]);
    }
    for (const TextValue& value : kTextValues) {
        key.SetString(QLatin1String(value.name), this->*value.field);
    }
    // Reverses MakeDefaultObjectFont: height -24 is stored as 24. A height of 0 is stored as 0,
    // which the next load replaces by 24.
    key.SetDWord(kFontSize, static_cast<uint32_t>(Negated(DefaultObjectFont.lfHeight)));
    key.SetString(kFontType, DefaultObjectFont.FaceName());
}

void OrvexOptions::RestoreSavedMark() {
    clsRegKey key;
    unsigned long disposition = clsRegKey::kCreatedNewKey;
    // Create also makes a missing key. A key made just now holds no options, and marking it would
    // make LoadValues read absent numbers as 0 instead of keeping the initial values of a very
    // first run.
    if (key.Create(kOptionsKey, &disposition) != clsRegKey::kSuccess ||
        disposition != clsRegKey::kOpenedExistingKey) {
        return;
    }
    uint32_t mark = 0;
    // Only a mark reported as not found is written; a stored mark, even 0, stays as it is.
    if (key.QueryDWord(kSavedMark, &mark) == clsRegKey::kFileNotFound) {
        key.SetDWord(kSavedMark, 1);
    }
}

bool OrvexOptions::AddOpenLibrary(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    AddUniqueString(OpenLibraries, path);
    return true;
}

bool OrvexOptions::RenameOpenLibrary(const QString& from, const QString& to) {
    if (to.isEmpty()) {
        return false;
    }
    const qsizetype at = from.isEmpty() ? -1 : OpenLibraries.indexOf(from);
    // If the new path is already listed, replacing the old entry in place would list it twice, so
    // the old entry is removed and the new path goes through the usual adding. An empty or
    // unlisted old path takes the same way.
    if (at < 0 || OpenLibraries.contains(to)) {
        RemoveOpenLibrary(from);
        return AddOpenLibrary(to);
    }
    OpenLibraries[at] = to;
    return true;
}

bool OrvexOptions::RemoveOpenLibrary(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    RemoveString(OpenLibraries, path);
    // True says that the path was not empty, not that an entry was found.
    return true;
}
