#pragma once
// A push button that shows an icon instead of a text, its face drawn by the style like any
// push button in its state (disabled, pressed, hot, default, normal) and the icon placed in
// the face's content area by the button's image alignment.

#include <QPushButton>

class CImageButtonWithStyle : public QPushButton {
    Q_OBJECT

public:
    explicit CImageButtonWithStyle(QWidget* parent = nullptr);

    // Puts the command's icon on the button; true even when there is no such icon.
    bool SetIcon(unsigned iconId);
    // Left, right or centred; top, bottom or centred. Centred both ways by default.
    void SetImageAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignCenter;
};

// Where an image of the size goes in the rectangle: wider than it, from its left edge;
// taller, from its top; otherwise as the alignment says. Always at its full size.
QPoint PlaceImage(const QRect& rect, const QSize& image, Qt::Alignment alignment);
