#pragma once
// The image kit's one failure: a picture that cannot be decoded. The text says why
// and is shown to the user as it is.

#include <QString>
#include <stdexcept>

namespace platform::imagekit {

class ImageKitError : public std::runtime_error {
public:
    // Why the picture is not read: it is damaged or of a kind that is not supported, or
    // reading it would pass the limits of what reading one file may cost.
    enum class Cause { Unreadable, Limit };

    explicit ImageKitError(const QString& text, Cause cause = Cause::Unreadable)
        : std::runtime_error(text.toStdString()), m_text(text), m_cause(cause) {}
    const QString& Text() const { return m_text; }
    Cause GetCause() const { return m_cause; }

private:
    QString m_text;
    Cause m_cause;
};

} // namespace platform::imagekit
