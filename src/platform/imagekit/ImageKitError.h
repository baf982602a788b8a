#pragma once
// The image kit's one failure: a picture that cannot be decoded. The text says why
// and is shown to the user as it is.

#include <QString>
#include <stdexcept>

namespace platform::imagekit {

class ImageKitError : public std::runtime_error {
public:
    explicit ImageKitError(const QString& text)
        : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

} // namespace platform::imagekit
