/*
 * Renders the whole picture strip into a temporary image for each drawing, cuts one frame out of
 * it and draws that with the key colour transparent.
 */
#include "paint/BitmapButton_Bmp.h"

#include <QPainter>

void clsBitmapButton_Bmp::SetStripSize(int stripWidth, int frameWidth, int frameHeight) {
    m_stripWidth = stripWidth;
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
}

bool clsBitmapButton_Bmp::DrawState(QPainter& dc, int n, int x, int y,
                                    platform::COLORREF key) const {
    if (m_stripWidth <= 0 || m_frameWidth <= 0 || m_frameHeight <= 0) {
        return false;
    }
    QImage strip(m_stripWidth, m_frameHeight, QImage::Format_RGB32);
    strip.fill(Qt::black);
    {
        // The block ends this painter before the strip is read below.
        QPainter painter(&strip);
        if (!m_holder.Render(&painter, 0, 0, m_stripWidth, m_frameHeight)) {
            return false;
        }
    }
    // The frame, with its key-coloured pixels made transparent, over the target.
    QImage frame = strip.copy(n * m_frameWidth, 0, m_frameWidth, m_frameHeight)
                       .convertToFormat(QImage::Format_ARGB32);
    const QRgb keyColor = platform::ToQRgb(key);
    for (int row = 0; row < frame.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(frame.scanLine(row));
        for (int col = 0; col < frame.width(); ++col) {
            // The top byte is masked out because the frame's pixels are opaque after the
            // conversion and the key's alpha must not matter. Zero is a fully transparent pixel.
            if (((line[col] ^ keyColor) & 0xFFFFFF) == 0) {
                line[col] = 0;
            }
        }
    }
    dc.drawImage(x, y, frame);
    return true;
}
