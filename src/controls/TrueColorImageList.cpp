/*
 * Renders toolbar pictures on demand and keeps them. Create only records the picture names and the
 * size; the first draw of an index at a pixel ratio renders the image, and later draws at that
 * ratio reuse it. The one-colour looks are made from the same cached picture at each draw.
 */
#include "controls/TrueColorImageList.h"

#include "controls/IconSet.h"

#include <QPaintDevice>
#include <QPainter>

bool clsTrueColorImageList::Create(unsigned bitmapId, int imageWidth, int imageHeight) {
    m_cache.clear();
    m_size = QSize(imageWidth, imageHeight);
    m_names = clsIconSet::BitmapPictures(bitmapId);
    return !m_names.isEmpty();
}

// The index must already be checked, as it goes straight into the name list. The returned
// reference survives later insertions, because std::map does not move its elements, but not a call
// to Create, which clears the cache.
const QImage& clsTrueColorImageList::Picture(int index, qreal pixelRatio) const {
    auto [it, added] = m_cache.try_emplace({index, pixelRatio});
    if (added) {
        it->second = clsIconSet::Render(m_names[index], m_size, pixelRatio);
    }
    return it->second;
}

namespace {
qreal RatioOf(const QPainter& painter) {
    return painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
}
} // namespace

void clsTrueColorImageList::Draw(QPainter& painter, int index, const QPoint& topLeft) const {
    if (index < 0 || index >= GetImageCount()) {
        return;
    }
    painter.drawImage(topLeft, Picture(index, RatioOf(painter)));
}

void clsTrueColorImageList::DrawSilhouette(QPainter& painter, int index, const QPoint& topLeft,
                                           const QColor& color) const {
    if (index < 0 || index >= GetImageCount()) {
        return;
    }
    painter.drawImage(topLeft, clsIconSet::Silhouette(Picture(index, RatioOf(painter)), color));
}

void clsTrueColorImageList::DrawEmbossed(QPainter& painter, int index, const QPoint& topLeft,
                                         const QColor& highlight, const QColor& shadow) const {
    DrawSilhouette(painter, index, topLeft + QPoint(1, 1), highlight);
    DrawSilhouette(painter, index, topLeft, shadow);
}
