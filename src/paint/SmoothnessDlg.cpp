/*
 * Builds a one-slider effect dialog whose Released signal leads straight to the paint control's
 * ApplySmoothness.
 */
#include "paint/SmoothnessDlg.h"

#include "common/ControlUtil.h"
#include "paint/EffectSlider.h"
#include "paint/PaintCtrl.h"

#include <QFormLayout>
#include <QSlider>

namespace {
enum : int { kIdSmoothness = 28518, kIdSmoothnessText = 28519 };
enum : unsigned { kTipSmoothness = 28444 };
} // namespace

// The lambda only shifts the number shown: positions 0, 5 and 10 read as -5, 0 and 5.
clsSmoothnessDlg::clsSmoothnessDlg(clsPaintCtrl* ctrl, QWidget* parent)
    : clsEffectDlg(ctrl, tr("Smoothness"), parent),
      m_smoothness(new clsEffectSlider(kIdSmoothness, kIdSmoothnessText, 10, 5,
                                       [](int position) { return position - 5; })) {
    auto* form = new QFormLayout;
    form->addRow(tr("Smoothness:"), m_smoothness);
    SetBody(form);
    AddControlTooltip(m_smoothness->Slider(), kTipSmoothness);
    // ApplySmoothness receives the raw position, not the shifted number.
    connect(m_smoothness, &clsEffectSlider::Released, this, [this](int position) {
        if (PaintCtrl() != nullptr) {
            PaintCtrl()->ApplySmoothness(position);
        }
    });
}
