#pragma once
// Holds one picture and renders it into a rectangle of a painter. How the picture gets
// there (a resource or a file) is the owner's choice; without one nothing is drawn.

#include <QImage>

class QPainter;

class clsPictureHolder {
public:
    virtual ~clsPictureHolder() = default;

    void SetPicture(const QImage& picture) { m_picture = picture; }

    // The whole picture stretched upright into (left, top) - (right, bottom); false
    // without a painter or a picture.
    bool Render(QPainter* dc, int left, int top, int right, int bottom) const;

private:
    QImage m_picture;
};
