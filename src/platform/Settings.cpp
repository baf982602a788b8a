#include "platform/Settings.h"

#include "platform/SaveFile.h"

#include <QFile>
#include <QSettings>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

std::unique_ptr<QSettings>& Held() {
    static std::unique_ptr<QSettings> store;
    return store;
}

std::unique_ptr<QSettings> NewStore() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Orlend-soft"), QStringLiteral("Quillaret"));
}

// Whether a line of the file is none of what a settings file holds: a blank line, a
// comment (';', or '#' as many hand-written files have them), a section or a setting.
bool IsNoSetting(const QByteArray& text) {
    const QByteArray line = text.trimmed();
    return !line.isEmpty() && !line.startsWith(';') && !line.startsWith('#') &&
           !(line.startsWith('[') && line.endsWith(']')) && !line.contains('=');
}

// Whether the file's reader stopped at lines that are no settings (the reader also stops at
// '#' comments, which are no damage). An unreadable file is told apart: why it cannot be
// read, or empty when it can.
bool HasNoSettingLines(const QString& path, QString* unreadableWhy) {
    QFile file(path);
    if (!file.exists()) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *unreadableWhy = file.errorString();
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    return std::any_of(lines.cbegin(), lines.cend(), IsNoSetting);
}

} // namespace

QSettings& Settings::Store() {
    std::unique_ptr<QSettings>& store = Held();
    if (!store) {
        store = NewStore();
    }
    return *store;
}

std::optional<SettingsFileDamage> Settings::Open() {
    std::unique_ptr<QSettings>& store = Held();
    // A store opened before writes what it was given first; the new one reads the file.
    store.reset();
    store = NewStore();
    // Reading every value parses every section of the file, which finds what is damaged.
    std::vector<std::pair<QString, QVariant>> read;
    for (const QString& key : store->allKeys()) {
        read.emplace_back(key, store->value(key));
    }
    SettingsFileDamage damage;
    damage.path = store->fileName();
    const bool noSettingLines = HasNoSettingLines(damage.path, &damage.unreadableWhy);
    const bool damaged = noSettingLines && store->status() == QSettings::FormatError;
    if (!damaged && damage.unreadableWhy.isEmpty()) {
        return std::nullopt;
    }
    damage.keptAs = SetDamagedFileAside(damage.path);
    if (!damage.keptAs.isEmpty()) {
        // The store reads the empty place the file left, and is given what was read.
        store.reset();
        store = NewStore();
        for (const auto& [key, value] : read) {
            store->setValue(key, value);
        }
        store->sync();
    }
    return damage;
}

QString Settings::GroupPath(const QString& keyPath) {
    QString path = keyPath;
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

namespace {
QString KeyOf(const QString& group, const QString& name) {
    const QString path = Settings::GroupPath(group);
    return path.isEmpty() ? name : path + u'/' + name;
}
} // namespace

std::optional<QVariant> Settings::Value(const QString& group, const QString& name) {
    const QString key = KeyOf(group, name);
    if (!Store().contains(key)) {
        return std::nullopt;
    }
    return Store().value(key);
}

void Settings::SetValue(const QString& group, const QString& name, const QVariant& value) {
    Store().setValue(KeyOf(group, name), value);
}

int Settings::GetProfileInt(const QString& section, const QString& entry, int defaultValue) {
    const auto value = Value(section, entry);
    if (!value) {
        return defaultValue;
    }
    bool ok = false;
    const int number = value->toInt(&ok);
    return ok ? number : defaultValue;
}

void Settings::WriteProfileInt(const QString& section, const QString& entry, int value) {
    SetValue(section, entry, value);
}

QString Settings::GetProfileString(const QString& section, const QString& entry,
                                   const QString& defaultValue) {
    const auto value = Value(section, entry);
    return value ? value->toString() : defaultValue;
}

void Settings::WriteProfileString(const QString& section, const QString& entry,
                                  const QString& value) {
    SetValue(section, entry, value);
}

} // namespace platform
