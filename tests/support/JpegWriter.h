#pragma once
// JPEG files written by libjpeg, for tests and fuzz seeds: the program writes none.

#include <QByteArray>
#include <QImage>

namespace testsupport {

// The picture as a JPEG at quality 95: three colour components, or one grey component
// taken from each pixel's grey value; progressive with libjpeg's simple scan script.
QByteArray WriteJpeg(const QImage& picture, bool grey, bool progressive = false);

} // namespace testsupport
