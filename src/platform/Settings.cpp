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

// What the lines of a settings file show of damage.
struct LineCheck {
    // A line holds control characters: binary junk or the zero bytes a crash leaves. The
    // store writes them escaped, and a file edited by hand has none but tabs.
    bool junk = false;
    // A line is none of a blank line, a comment (';', or '#' as many files written by hand
    // have them), a section or a setting.
    bool stray = false;
};

// One pass over the file's bytes, line by line, without copies.
LineCheck CheckLines(QByteArrayView data) {
    LineCheck check;
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        const QByteArrayView text = end < 0 ? data : data.first(end);
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
        check.junk = check.junk || std::any_of(text.cbegin(), text.cend(), [](char c) {
                         return uchar(c) < 0x20 && c != '\t' && c != '\r';
                     });
        const QByteArrayView line = text.trimmed();
        check.stray =
            check.stray || (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#') &&
                            !(line.startsWith('[') && line.endsWith(']')) && !line.contains('='));
    }
    return check;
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
    QFile file(damage.path);
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        damage.unreadableWhy = file.errorString();
    } else {
        // The store also stops at '#' comments, which are no damage.
        const LineCheck lines = CheckLines(file.readAll());
        if (!lines.junk && !(lines.stray && store->status() == QSettings::FormatError)) {
            return std::nullopt;
        }
    }
    file.close();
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
