#include "platform/Settings.h"

#include <QSettings>

namespace platform {

QSettings& Settings::Store() {
    static QSettings store(QSettings::IniFormat, QSettings::UserScope,
                           QStringLiteral("Orlend-soft"), QStringLiteral("Quillaret"));
    return store;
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
