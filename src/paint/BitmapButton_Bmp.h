#pragma once
// Draws one frame of a horizontal strip of button pictures (normal, hovered, pressed,
// disabled, ...) with a key colour left transparent. The strip comes from a picture
// holder.

#include "paint/PictureHolder.h"
#include "platform/Color.h"

class QPainter;

class clsBitmapButton_Bmp {
public:
    clsPictureHolder& GetPictureHolder() { return m_holder; }
    // The width of the whole strip and the size of one frame, in pixels.
    void SetStripSize(int stripWidth, int frameWidth, int frameHeight);

    // Draws frame n (the part of the strip at n x frame width) at (x, y); the pixels of
    // the key colour leave the target as it was. False when there is nothing to draw.
    bool DrawState(QPainter& dc, int n, int x, int y, platform::COLORREF key) const;

private:
    clsPictureHolder m_holder;
    int m_stripWidth = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};
