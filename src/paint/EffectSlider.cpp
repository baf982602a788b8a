/*
 * Ties a slider to a label that shows its mapped value. Each change refreshes the label, while
 * Released goes out only when the handle isn't held down, so a costly effect isn't run for every
 * step of a drag.
 */
#include "paint/EffectSlider.h"

#include "controls/ControlId.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

clsEffectSlider::clsEffectSlider(int sliderId, int textId, int maximum, int start,
                                 std::function<int(int)> shown, QWidget* parent)
    : QWidget(parent), m_slider(new QSlider(Qt::Horizontal, this)), m_text(new QLabel(this)),
      m_shown(std::move(shown)) {
    m_slider->setRange(0, maximum);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    m_slider->setPageStep(1);
    // Set before the signals are connected, so the start position doesn't emit Released.
    m_slider->setValue(start);
    m_slider->setMinimumWidth(160);
    m_text->setMinimumWidth(30);
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetControlId(m_slider, sliderId);
    SetControlId(m_text, textId);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_text);
    // Calls the mapping function at once, so it must not be empty.
    ShowValue();
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        ShowValue();
        if (!m_slider->isSliderDown()) {
            emit Released(Position());
        }
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        // Ends a drag: the changes made while the handle was down updated only the label.
        ShowValue();
        emit Released(Position());
    });
}

int clsEffectSlider::Position() const {
    return m_slider->value();
}

QString clsEffectSlider::ShownText() const {
    return m_text->text();
}

void clsEffectSlider::ShowValue() {
    m_text->setText(QString::number(Value()));
}
