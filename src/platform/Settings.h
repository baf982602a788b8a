#pragma once
// The application's settings store: an INI file in the user's configuration folder,
// under the organisation "Orlend-soft" and the application "Quillaret". Keys and
// profile sections become groups. Absent values are told apart from stored zeros.

#include <QString>
#include <QVariant>
#include <optional>

class QSettings;

namespace platform {

class Settings {
public:
    // The one store of the program.
    static QSettings& Store();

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
