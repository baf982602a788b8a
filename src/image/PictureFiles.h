#pragma once
// Reading any picture file the program accepts, chosen by its extension, and a small
// blit helper.

#include "platform/Color.h"

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

// Renders the picture file into bitmap (RGB32; transparent parts show white) and writes
// its size to size. The decoded picture becomes the bitmap in its own pixels when it is
// RGB32 or has alpha, else it is converted once. The reader is chosen by the lower-case extension
// after the last
// '.'. The file is read within one reading budget, which also bears the copies and
// conversions made here. A file that cannot be read is reported in a message box,
// unless quiet (the picture preview), and leaves bitmap null. A GIF gives its first
// image; keyColour (when given) receives its transparent colour when it has one, and
// with flag non-zero the further images of a GIF89a file go to the program
// environment's GifReadFrames, within the same budget. True when bitmap holds the
// picture.
bool DrawImageFileByExtension(const QString& path, QImage& bitmap, QSize& size, int flag,
                              platform::COLORREF* keyColour, bool quiet = false);

// The picture file rendered for a preview that shows it within `fit`, quietly: as
// DrawImageFileByExtension renders it, but a JPEG is decoded at the smallest of its reduced
// scales (1/2, 1/4, 1/8) that still covers `fit`. size receives the picture's own size.
// Null when the file cannot be read.
QImage PreviewPictureFile(const QString& path, QSize fit, QSize& size);

// Copies bitmap's top-left part, right - left by bottom - top, to (left, top).
void BlitBitmapToRect(QPainter* dc, const QImage* bitmap, int left, int top, int right, int bottom);
