/*
 * Builds the controls of the colour adjustment and passes their settings on to the paint control.
 * Letting go of either slider runs Preview, which sends both values together, while the two
 * buttons call the paint control directly and ignore the sliders. Nothing is calculated on the
 * image here.
 */
#include "paint/AdjustColorDlg.h"

#include "common/ControlUtil.h"
#include "controls/ControlId.h"
#include "paint/EffectSlider.h"
#include "paint/PaintCtrl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
enum : int {
    kIdBrightness = 28038,
    kIdContrast = 28039,
    kIdBrightnessText = 458,
    kIdContrastText = 459,
    kIdGrayScale = 28500,
    kIdNegative = 28501
};
enum : unsigned { kTipBrightness = 28440, kTipContrast = 28441 };
} // namespace

clsAdjustColorDlg::clsAdjustColorDlg(clsPaintCtrl* ctrl, QWidget* parent)
    : clsEffectDlg(ctrl, tr("Adjust Color"), parent),
      m_brightness(
          new clsEffectSlider(kIdBrightness, kIdBrightnessText, 20, 10, clsEffectSlider::FiveStep)),
      m_contrast(
          new clsEffectSlider(kIdContrast, kIdContrastText, 20, 10, clsEffectSlider::FiveStep)) {
    auto* grayScale = new QPushButton(tr("Gray Scale"));
    auto* negative = new QPushButton(tr("Negative"));
    SetControlId(grayScale, kIdGrayScale);
    SetControlId(negative, kIdNegative);
    auto* form = new QFormLayout;
    form->addRow(tr("Brightness:"), m_brightness);
    form->addRow(tr("Contrast:"), m_contrast);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(grayScale);
    buttons->addWidget(negative);
    buttons->addStretch(1);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    body->addLayout(buttons);
    // The widgets and layouts above are made without a parent. A Qt layout hands its widgets to
    // the widget it is installed on, so anything left out of body would have no owner.
    SetBody(body);
    AddControlTooltip(m_brightness->Slider(), kTipBrightness);
    AddControlTooltip(m_contrast->Slider(), kTipContrast);
    connect(m_brightness, &clsEffectSlider::Released, this, &clsAdjustColorDlg::Preview);
    connect(m_contrast, &clsEffectSlider::Released, this, &clsAdjustColorDlg::Preview);
    connect(grayScale, &QPushButton::clicked, this, [this] {
        // The paint control is looked up at the time of the click and may be null; the click then
        // does nothing.
        if (PaintCtrl() != nullptr) {
            PaintCtrl()->ApplyGrayScale();
        }
    });
    connect(negative, &QPushButton::clicked, this, [this] {
        if (PaintCtrl() != nullptr) {
            PaintCtrl()->ApplyNegative();
        }
    });
}

void clsAdjustColorDlg::Preview() {
    if (PaintCtrl() != nullptr) {
        // Both values go along because the preview starts from the saved image: sending just the
        // slider that moved would lose the other's effect.
        PaintCtrl()->ApplyBrightnessContrast(m_brightness->Value(), m_contrast->Value());
    }
}
