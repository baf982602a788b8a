#pragma once
// Small picture fixtures shared by the image tests.

#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/ImageKitError.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// A 2 x 1 picture: red, blue.
QImage RedBlue();
// Its 24-bit BMP file image, written out by hand.
QByteArray RedBlueBmp();
// Writes a PNG file of width x height pixels of one colour at the path (a failure fails
// the test); returns the path.
QString WriteOneColourPng(const QString& path, int width, int height, QRgb colour);
// A 70-byte BMP file image whose header claims 16000 x 16000 pixels of 24 bits.
QByteArray HugeClaimBmp();

// The decoder (data, budget) must refuse the data with a message, never hand out a
// picture, when it reads within the limits.
template <typename Decode>
void ExpectRefused(Decode decode, const QByteArray& data,
                   const platform::imagekit::ImageLimits& limits = {}) {
    try {
        platform::imagekit::ImageBudget budget(limits);
        const QImage image = decode(data, budget);
        ADD_FAILURE() << "decoded as " << image.width() << "x" << image.height();
    } catch (const platform::imagekit::ImageKitError& e) {
        EXPECT_FALSE(e.Text().isEmpty());
    }
}

} // namespace testsupport
