// The animation file (*.qlr): reading, writing, opening and saving with numbered backups.

#include "app/AnimationHost.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "common/FileUtil.h"
#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/PathUtil.h"
#include "common/ProgramEnvironment.h"
#include "common/ShippedFiles.h"
#include "common/WaitCursor.h"
#include "platform/Archive.h"
#include "platform/PromptService.h"
#include "platform/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <climits>

namespace {

// Its digits are the format version that the reader branches on, so the tag and the fields written
// by Serialize must change together.
const QString kCurrentTag = QStringLiteral("QLR400");
// The animation size a file may give, as the options allow it.
constexpr int kMinPageSize = 10;
constexpr int kMaxPageSize = 1600;

// The number that starts at the tag's fourth character, read as atoi reads it (spaces,
// a sign, digits; 0 without digits); an empty tag is the current one.
int FileVersionOfTag(const QString& tag) {
    if (tag.isEmpty()) {
        return platform::Archive::kCurrentFileVersion;
    }
    // The first three characters are skipped without being checked: QLR400 gives 400, and a bare
    // QLR gives 0.
    const QString rest = tag.mid(3).trimmed();
    qsizetype at = 0;
    const bool negative = at < rest.size() && rest[at] == u'-';
    if (at < rest.size() && (rest[at] == u'-' || rest[at] == u'+')) {
        ++at;
    }
    long long value = 0;
    for (; at < rest.size() && rest[at].isDigit(); ++at) {
        // Capping at INT_MAX after each digit keeps a long run of digits from overflowing, and the
        // final cast to int always fits.
        value = std::min<long long>(value * 10 + rest[at].digitValue(), INT_MAX);
    }
    return int(negative ? -value : value);
}

} // namespace

// What a file holds, read aside before the document takes it.
struct AnimationFile {
    QString tag;
    // Carried through unchanged, so that saving writes back the value that was read.
    uint32_t reserved = 0;
    AnimationSettings settings;
    // Stays false for versions below 300, which hold no such colour; TakeFile then leaves the
    // current option alone.
    bool hasTransColor = false;
    std::unique_ptr<clsPage> background; // none before version 300
    clsPageArray frames;
};

namespace {

// Fields are read in the order Serialize writes them, since nothing in the stream names them. Any
// failure throws, leaving the file record partly filled and the document untouched.
void ReadAnimation(platform::Archive& ar, AnimationFile& file) {
    file.tag = ar.ReadString();
    const int version = FileVersionOfTag(file.tag);
    // Set before the background and frames are read, so that their own reading can ask the archive
    // for the version.
    ar.SetFileVersion(version);
    ar.ReadString(); // the maker's web address
    file.reserved = ar.ReadU32();
    AnimationSettings& s = file.settings;
    s.repeatType = ar.ReadI32();
    s.repeatTimes = ar.ReadI32();
    s.displayTimes = ar.ReadI32();
    s.width = ar.ReadI32();
    s.height = ar.ReadI32();
    // Both limits are allowed: 10 x 1600 passes, while 9 or 1601 on either side throws before any
    // page is read.
    if (s.width < kMinPageSize || s.width > kMaxPageSize || s.height < kMinPageSize ||
        s.height > kMaxPageSize) {
        throw platform::ArchiveError(
            platform::ArchiveError::Kind::generic,
            QStringLiteral("the animation's size, %1 x %2 pixels, is not one an animation can "
                           "have (%3 to %4 pixels each way)")
                .arg(s.width)
                .arg(s.height)
                .arg(kMinPageSize)
                .arg(kMaxPageSize));
    }
    // A version 250 file goes straight on to its frames. Version 300 has the colour, one extra
    // value and the background; version 400 has the colour and background without the extra value.
    if (version >= 300) {
        s.transColor = ar.ReadU32();
        file.hasTransColor = true;
        if (version < 400) {
            ar.ReadU32(); // a value older versions kept
        }
        file.background = std::make_unique<clsPage>();
        file.background->Serialize(ar);
    }
    file.frames.Serialize(ar);
}

void ReadAnimationFile(const QString& path, AnimationFile& file) {
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        throw platform::FileError(path, device.errorString());
    }
    platform::Archive ar(&device, platform::Archive::Mode::Load);
    ReadAnimation(ar, file);
}

} // namespace

// Loading goes through a separate AnimationFile, so an exception leaves the document as it was.
// Saving writes the current format whatever version the animation was read from, and needs
// m_background to be set.
void clsOrvex::Serialize(platform::Archive& ar) {
    if (ar.IsLoading()) {
        AnimationFile file;
        ReadAnimation(ar, file);
        TakeFile(file);
        return;
    }
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    ar.WriteString(kCurrentTag);
    ar.WriteString(platform::StringTable::Text(CommonText::kMakerWebAddress));
    ar.WriteU32(m_reservedFileValue);
    ar.WriteI32(options.RepeatType);
    ar.WriteI32(options.RepeatTimes);
    ar.WriteI32(options.DisplayTimes);
    ar.WriteI32(options.PageSizeX);
    ar.WriteI32(options.PageSizeY);
    ar.WriteU32(options.TransColor);
    m_background->Serialize(ar);
    m_frames.Serialize(ar);
}

// The file's settings replace the program-wide options, not just values in this document. Nothing
// is checked here; the record must come from a ReadAnimation that finished.
void clsOrvex::TakeFile(AnimationFile& file) {
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    options.RepeatType = file.settings.repeatType;
    options.RepeatTimes = file.settings.repeatTimes;
    options.DisplayTimes = file.settings.displayTimes;
    options.PageSizeX = file.settings.width;
    options.PageSizeY = file.settings.height;
    if (file.hasTransColor) {
        options.TransColor = file.settings.transColor;
    }
    // A file without a background leaves the present one in place.
    if (file.background) {
        m_background = std::move(file.background);
    }
    // The former frames end up in the file record and are destroyed along with it.
    m_frames.Swap(file.frames);
    m_reservedFileValue = file.reserved;
    // The old index could lie past the end of the new frames.
    m_currentIndex = 0;
    if (clsOrvexApp* app = clsOrvexApp::Get()) {
        app->m_fileTag = file.tag;
    }
}

bool clsOrvex::OnOpenDocument(const QString& path) {
    if (!CheckFileExists(path, true)) {
        return false;
    }
    WaitCursor wait;
    AnimationHost& host = AnimationHost::Get();
    if (!host.ProgressBegin(QStringLiteral("Loading file ...  "))) {
        return false;
    }
    host.ProgressStep(QString(), 10);
    // The whole file is read before anything changes: a damaged file leaves the open
    // animation and the options as they were.
    AnimationFile file;
    QString failure;
    // Every failure caught here is turned into text, and an empty text afterwards is taken as
    // success.
    try {
        ReadAnimationFile(path, file);
    } catch (const platform::ArchiveError& error) {
        failure = error.Message();
    } catch (const platform::FileError& error) {
        failure = error.Message();
    } catch (const std::bad_alloc&) {
        failure = platform::StringTable::Text(CommonText::kOutOfMemory);
    } catch (const std::runtime_error&) {
        failure = platform::ArchiveError(platform::ArchiveError::Kind::generic, {}).Message();
    }
    if (!failure.isEmpty()) {
        host.ProgressEnd();
        ShowUnreadableFileMessage(QStringLiteral("The file cannot be opened."), path, failure);
        return false;
    }
    host.ProgressEnd();
    // Asked about its changes, the user sees the open animation, not the loading.
    if (!host.CloseOpenAnimation()) {
        return false;
    }
    TakeFile(file);
    OrvexOptions& options = ProgramEnvironment::Get().Options();
    if (options.OptionsDefaultDirType == 0) {
        options.OptionsLastUsedDir = GetFolderOfPath(path);
    }
    InitFrames();
    ConfirmMakeWritable(path);
    if (clsOrvexApp* app = clsOrvexApp::Get()) {
        app->m_editingBackground = false;
    }
    SetPathName(path);
    // Cleared after the frames are taken and set up, so a freshly opened animation does not count
    // as changed.
    SetModifiedFlag(false);
    host.ScheduleFirstFrame();
    return true;
}

QString FindBackupPath(const QString& path) {
    const QString name = GetFileNameOfPath(path);
    // The dot is sought in the file name alone, so one in a folder name, as in v1.2/film, is not
    // mistaken for an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    const QString base = path.left(path.size() - extension.size());
    // Takes the lowest free number: film.qlr gives film_backup001.qlr, and if 001 and 003 exist it
    // gives 002. Three digits are a minimum width, so 1000 follows 999.
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::asprintf("_backup%03d", n) + extension;
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

bool clsOrvex::IsShippedFile(const QString& path) const {
    return !UserCopyOfShippedFile(path).isEmpty();
}

// Saves in two stages, an optional backup and then the write itself, each with its own progress.
// The result tells only whether the write succeeded.
bool clsOrvex::OnSaveDocument(const QString& path) {
    WaitCursor wait;
    AnimationHost& host = AnimationHost::Get();
    QString backup;
    // A first save to a new path has nothing to back up.
    if (ProgramEnvironment::Get().Options().Backup != 0 && CheckFileExists(path, false)) {
        if (!host.ProgressBegin(QStringLiteral("Taking backup ...  "))) {
            return false;
        }
        host.ProgressStep(QString(), 10);
        const QString candidate = FindBackupPath(path);
        // Esc held down abandons the save before anything is written.
        if (!host.ProgressStep(QString(), 50)) {
            return false;
        }
        // A failed copy does not stop the save. The name is kept only for a completed copy, so the
        // cleanup below removes nothing else.
        if (CopyFileContents(path, candidate)) {
            backup = candidate;
        }
        host.ProgressEnd();
    }
    bool saved = false;
    if (host.ProgressBegin(QStringLiteral("Saving file ...  "))) {
        host.ProgressStep(QString(), 10);
        if (clsOrvexApp* app = clsOrvexApp::Get()) {
            app->m_fileTag = kCurrentTag;
        }
        saved = platform::Document::OnSaveDocument(path);
        if (saved) {
            SetTitle(QString());
        }
        host.ProgressEnd();
    }
    // The old file is still there when the save failed: the backup taken for it goes.
    if (!saved && !backup.isEmpty()) {
        QFile::remove(backup);
    }
    return saved;
}

bool clsOrvex::OnFileSaveAsDocument() {
    return SaveFromWorkFolder(true);
}

// Follows the same rule as the Open command, so both dialogs can start in the same folder.
QString clsOrvex::DefaultSaveFolder() const {
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    return options.OptionsDefaultDirType != 0 ? options.OptionsBookFileDir
                                              : options.OptionsLastUsedDir;
}
