#pragma once
// The preview of a paint dialog: a framed area on which the dialog draws what its choice
// would give, whenever the area is painted.

#include <QWidget>
#include <functional>

class clsPreviewArea : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;

    clsPreviewArea(const QColor& background, QSize minimum, Painter paint, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    Painter m_paint;
};
