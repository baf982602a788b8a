#pragma once
// A picture button that flips between its normal and its selected picture on every click;
// its owner asks it for the state.

#include <QAbstractButton>
#include <QPixmap>

class clsToggleButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit clsToggleButton(QWidget* parent = nullptr);

    void SetPictures(const QPixmap& normal, const QPixmap& selected);
    bool IsChecked() const { return isChecked(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_selected;
};
