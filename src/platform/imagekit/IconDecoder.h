#pragma once
// Icons (.ico), cursors (.cur) and animated cursors (.ani, first frame).

#include <QByteArray>
#include <QImage>

namespace platform::imagekit {

class ImageBudget;

// The image of an icon or cursor file whose size is nearest to preferredSize (the
// deeper colour wins among equals), as ARGB32 with its mask applied. The images may be
// DIBs or PNG data. ImageKitError when it cannot be decoded.
QImage DecodeIcon(const QByteArray& data, ImageBudget& budget, int preferredSize = 32);

// The first frame of an animated cursor (RIFF "ACON"), chosen as DecodeIcon does.
QImage DecodeAnimatedCursor(const QByteArray& data, ImageBudget& budget, int preferredSize = 32);

} // namespace platform::imagekit
