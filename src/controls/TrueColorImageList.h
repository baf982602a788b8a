#pragma once
// The pictures of a toolbar's buttons, one per image index, all of one size, drawn for the
// pixel ratio of whatever they are painted on.

#include <QImage>
#include <QSize>
#include <QStringList>
#include <map>
#include <utility>

class QColor;
class QPainter;
class QPoint;

class clsTrueColorImageList {
public:
    // Takes the pictures of the toolbar bitmap at the image size; false, leaving the list
    // empty, for an unknown bitmap.
    bool Create(unsigned bitmapId, int imageWidth, int imageHeight);
    bool Create(unsigned bitmapId, int imageSize) { return Create(bitmapId, imageSize, imageSize); }

    int GetImageCount() const { return static_cast<int>(m_names.size()); }
    QSize ImageSize() const { return m_size; }

    // Draws picture index with its top-left corner at the point; nothing for a bad index.
    void Draw(QPainter& painter, int index, const QPoint& topLeft) const;
    // Draws the picture in one colour (the disabled and lifted looks).
    void DrawSilhouette(QPainter& painter, int index, const QPoint& topLeft,
                        const QColor& color) const;
    // The disabled look: a highlight copy one pixel down and right under a shadow copy.
    void DrawEmbossed(QPainter& painter, int index, const QPoint& topLeft, const QColor& highlight,
                      const QColor& shadow) const;

private:
    const QImage& Picture(int index, qreal pixelRatio) const;

    QStringList m_names;
    QSize m_size;
    mutable std::map<std::pair<int, qreal>, QImage> m_cache;
};
