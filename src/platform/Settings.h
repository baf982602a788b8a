#pragma once
// The application's settings store: an INI file in the user's configuration folder,
// under the organisation "Orlend-soft" and the application "Quillaret". Keys and
// profile sections become groups. Absent values are told apart from stored zeros.

#include <QString>
#include <QVariant>
#include <optional>

class QSettings;

namespace platform {

// A settings file that could not be read whole when the store was opened.
struct SettingsFileDamage {
    QString path;          // the settings file
    QString keptAs;        // where the damaged file now is; empty when it could not be moved
    QString unreadableWhy; // why the file could not be read at all, in the system's words;
                           // empty when it was read but holds lines that are no settings
};

class Settings {
public:
    // The one store of the program.
    static QSettings& Store();
    // Opens the store anew, reading the settings file as it is now; the program does this
    // as it starts, before anything else reads the store. A damaged file (lines in it that
    // are neither a section, a setting nor a comment, or that hold control characters:
    // junk, a cut end, the zero bytes a crash leaves) or one that cannot be read is not
    // written over: it is set aside beside itself, and what could be read of it is written
    // at once to a new file in its place. Nothing when the file is sound or absent. A file
    // edited by hand stays as it is as long as every line is one of those; a value that is
    // not what its reader expects is that reader's to pass over.
    static std::optional<SettingsFileDamage> Open();

    // A stored value, or nothing when absent. Group paths may use '\' or '/'.
    static std::optional<QVariant> Value(const QString& group, const QString& name);
    static void SetValue(const QString& group, const QString& name, const QVariant& value);

    // Profile sections: the default when absent or not a number.
    static int GetProfileInt(const QString& section, const QString& entry, int defaultValue);
    static void WriteProfileInt(const QString& section, const QString& entry, int value);
    static QString GetProfileString(const QString& section, const QString& entry,
                                    const QString& defaultValue = QString());
    static void WriteProfileString(const QString& section, const QString& entry,
                                   const QString& value);

    // "Options\Sub" -> "Options/Sub".
    static QString GroupPath(const QString& keyPath);
};

} // namespace platform
