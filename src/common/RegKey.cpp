/*
 * Reads and writes option values in a settings group whose path is held while the key is open.
 * Create must succeed before any query or set, as these answer kInvalidHandle without a path.
 * Values go through the shared Settings store at each call, so closing only forgets the path.
 */
#include "common/RegKey.h"

#include "platform/Settings.h"
#include "platform/Win1252.h"

#include <QSettings>

using platform::Settings;

long clsRegKey::Create(const QString& keyPath, unsigned long* disposition) {
    QSettings& store = Settings::Store();
    // Tested before the held key is touched, so a refused call leaves it open.
    if (!store.isWritable()) {
        return kAccessDenied;
    }
    const QString group = Settings::GroupPath(keyPath);
    if (disposition) {
        store.beginGroup(group);
        // A group counts as existing only when it holds at least one value; an empty one is
        // reported as created.
        const bool exists = !store.allKeys().isEmpty();
        store.endGroup();
        *disposition = exists ? kOpenedExistingKey : kCreatedNewKey;
    }
    const long closed = Close();
    m_key = group;
    return closed;
}

long clsRegKey::Close() {
    m_key.reset();
    return kSuccess;
}

long clsRegKey::QueryDWordInPlace(const QString& name, uint32_t* value) const {
    if (!m_key) {
        return kInvalidHandle;
    }
    const auto stored = Settings::Value(*m_key, name);
    if (!stored) {
        return kFileNotFound;
    }
    bool ok = false;
    // The unsigned reading comes first, so numbers above the signed range are kept. Text "-1"
    // fails here, is read as signed below and gives 4294967295.
    const uint32_t number = stored->toUInt(&ok);
    if (!ok) {
        // A stored negative number written by another version reads back as its bits.
        const int32_t signedNumber = stored->toInt(&ok);
        if (!ok) {
            return kInvalidData;
        }
        *value = static_cast<uint32_t>(signedNumber);
        return kSuccess;
    }
    *value = number;
    return kSuccess;
}

long clsRegKey::QueryDWord(const QString& name, uint32_t* value) const {
    uint32_t local = 0;
    // The local is copied out whatever the result, so a failed read overwrites the caller's value
    // with 0.
    const long result = QueryDWordInPlace(name, &local);
    *value = local;
    return result;
}

long clsRegKey::SetDWord(const QString& name, uint32_t value) {
    if (!m_key) {
        return kInvalidHandle;
    }
    Settings::SetValue(*m_key, name, value);
    return kSuccess;
}

long clsRegKey::SetString(const QString& name, const QString& text) {
    if (!m_key) {
        return kInvalidHandle;
    }
    Settings::SetValue(*m_key, name, text);
    return kSuccess;
}

long clsRegKey::QueryString(const QString& name, QString& text) const {
    if (!m_key) {
        return kInvalidHandle;
    }
    const auto stored = Settings::Value(*m_key, name);
    if (!stored) {
        return kFileNotFound;
    }
    QString value = stored->toString();
    const qsizetype zero = value.indexOf(QChar(u'\0'));
    if (zero >= 0) {
        value.truncate(zero);
    }
    // The stored size counts the 8-bit bytes and the terminating zero.
    const auto bytes = platform::ToWin1252(value);
    // Text that has no Windows-1252 form is measured in UTF-8 instead. With the terminating zero,
    // 256 bytes of text make 257 and pass; 257 make 258 and are refused.
    const qsizetype size = (bytes ? bytes->size() : value.toUtf8().size()) + 1;
    if (size > kMaxStringBytes) {
        return kMoreData;
    }
    text = value;
    return kSuccess;
}
