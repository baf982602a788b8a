/*
 * Draws the held picture scaled into a rectangle whose right and bottom edges are exclusive.
 */
#include "paint/PictureHolder.h"

#include <QPainter>

bool clsPictureHolder::Render(QPainter* dc, int left, int top, int right, int bottom) const {
    if (dc == nullptr || m_picture.isNull()) {
        return false;
    }
    dc->drawImage(QRect(left, top, right - left, bottom - top), m_picture);
    return true;
}
