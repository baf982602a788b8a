#pragma once
// A key of the application's settings store through which the options are loaded and
// saved, each value a 32-bit number or a string. Operations answer with an error code
// (0 on success) in the manner of the system's registry calls.

#include <QString>
#include <cstdint>
#include <optional>

class clsRegKey {
public:
    enum Error : long {
        kSuccess = 0,
        kFileNotFound = 2,  // absent value
        kAccessDenied = 5,  // the store cannot be written
        kInvalidHandle = 6, // no key is open
        kInvalidData = 13,  // a stored value that is not a number
        kMoreData = 234,    // a string longer than the reading buffer
    };
    enum Disposition : unsigned long { kCreatedNewKey = 1, kOpenedExistingKey = 2 };

    // The longest string value read, its terminating zero included, in bytes.
    static constexpr int kMaxStringBytes = 257;

    clsRegKey() = default;
    clsRegKey(const clsRegKey&) = delete;
    clsRegKey& operator=(const clsRegKey&) = delete;
    ~clsRegKey() { Close(); }

    // Opens (creating when needed) the key at the path below the application's key,
    // e.g. "Options". On failure the key held before stays open.
    long Create(const QString& keyPath, unsigned long* disposition = nullptr);
    long Close();
    bool IsOpen() const { return m_key.has_value(); }

    // Reads straight into the caller's variable: an absent value leaves it unchanged.
    long QueryDWordInPlace(const QString& name, uint32_t* value) const;
    // Reads into a local that starts at 0: an absent value gives 0.
    long QueryDWord(const QString& name, uint32_t* value) const;
    long SetDWord(const QString& name, uint32_t value);
    long SetString(const QString& name, const QString& text);
    // On success the text becomes the value up to its first zero; on failure (also for a
    // value longer than kMaxStringBytes) the text is left unchanged.
    long QueryString(const QString& name, QString& text) const;

private:
    std::optional<QString> m_key; // group path of the open key
};
