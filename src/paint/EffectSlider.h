#pragma once
// A slider of an effect dialog with the value it stands for shown beside it. The value
// follows the slider while it is dragged; letting it go (or moving it by a click on the
// track or a key) asks for the effect with Released.

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

class clsEffectSlider : public QWidget {
    Q_OBJECT

public:
    // Positions 0 to maximum, one tick each; shown = the value shown for a position.
    clsEffectSlider(int sliderId, int textId, int maximum, int start, std::function<int(int)> shown,
                    QWidget* parent = nullptr);

    // The value of a position in steps of 5 from -50 (0) to 50 (20).
    static int FiveStep(int position) { return position * 5 - 50; }

    int Position() const;
    // The value shown for the current position.
    int Value() const { return m_shown(Position()); }
    QSlider* Slider() const { return m_slider; }
    QString ShownText() const;

signals:
    void Released(int position);

private:
    void ShowValue();

    QSlider* m_slider;
    QLabel* m_text;
    std::function<int(int)> m_shown;
};
