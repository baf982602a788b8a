#pragma once
// JPEG files written by libjpeg, for tests and fuzz seeds: the program writes none.

#include <QByteArray>
#include <QImage>

namespace testsupport {

// The components of a JPEG file: one grey component taken from each pixel's grey value;
// three colour components, the colour ones at half the resolution both ways as cameras write
// them, or all at full resolution; four CMYK ones, inverted as Adobe writes them.
enum class JpegColours { Grey, Colour, FullColour, Cmyk };

// The picture as a JPEG at quality 95 of the components; progressive with libjpeg's simple
// scan script.
QByteArray WriteJpeg(const QImage& picture, JpegColours colours, bool progressive = false);

// The picture as a JPEG at quality 95, grey or in colour at half the colour resolution.
inline QByteArray WriteJpeg(const QImage& picture, bool grey, bool progressive = false) {
    return WriteJpeg(picture, grey ? JpegColours::Grey : JpegColours::Colour, progressive);
}

} // namespace testsupport
