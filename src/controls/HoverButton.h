#pragma once
// A button drawn from a strip of four pictures (normal, hot, pressed, blocked) that lights up
// while the mouse is over it. A blocked button ignores presses.

#include <QAbstractButton>
#include <QImage>

class clsHoverButton : public QAbstractButton {
    Q_OBJECT

public:
    enum Frame : int { kNormal = 0, kHot = 1, kPressed = 2, kBlocked = 3 };

    explicit clsHoverButton(QWidget* parent = nullptr);

    // The strip of four equal frames side by side; pixels of the key colour are not drawn.
    void SetPicture(const QImage& strip, QRgb keyColor);
    void SetBlocked(bool blocked);
    bool IsBlocked() const { return m_blocked; }
    bool IsHot() const { return m_hot; }
    // The frame the button shows now: blocked before pressed before hot.
    Frame CurrentFrame() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage m_frames[4];
    bool m_blocked = false;
    bool m_hot = false;
};
