/*
 * Turns two slider positions into one preview on the paint control. Releasing either slider runs
 * Preview, which reads both, converts them with ColorizeValue and then applies the effect or puts
 * the saved image back. The caller must have saved an undo state before the dialog runs, since
 * that is what the way back relies on.
 */
#include "paint/HueSaturationDlg.h"

#include "common/ControlUtil.h"
#include "paint/EffectSlider.h"
#include "paint/PaintCtrl.h"

#include <QFormLayout>
#include <QSlider>

namespace {
enum : int { kIdHue = 28520, kIdHueText = 28521, kIdSaturationText = 28522, kIdSaturation = 28523 };
enum : unsigned { kTipHue = 28442, kTipSaturation = 28443 };
} // namespace

clsHueSaturationDlg::clsHueSaturationDlg(clsPaintCtrl* ctrl, QWidget* parent)
    : clsEffectDlg(ctrl, tr("Hue & Saturation"), parent),
      m_hue(new clsEffectSlider(kIdHue, kIdHueText, 20, 10, clsEffectSlider::FiveStep)),
      m_saturation(new clsEffectSlider(kIdSaturation, kIdSaturationText, 20, 10,
                                       clsEffectSlider::FiveStep)) {
    auto* form = new QFormLayout;
    form->addRow(tr("Hue:"), m_hue);
    form->addRow(tr("Saturation:"), m_saturation);
    // The sliders were made without a parent; installing the layout makes them children of the
    // dialog, which then owns them.
    SetBody(form);
    AddControlTooltip(m_hue->Slider(), kTipHue);
    AddControlTooltip(m_saturation->Slider(), kTipSaturation);
    connect(m_hue, &clsEffectSlider::Released, this, &clsHueSaturationDlg::Preview);
    connect(m_saturation, &clsEffectSlider::Released, this, &clsHueSaturationDlg::Preview);
}

int clsHueSaturationDlg::ColorizeValue(int shown) {
    // Shown 5 gives 55 x 2.55 = 140.25, cut to 140, and -5 gives 114. Without the special case 0
    // would give 127 and not mean "no change".
    return shown == 0 ? 0 : int((shown + 50) * 2.55);
}

void clsHueSaturationDlg::Preview() {
    if (PaintCtrl() == nullptr) {
        return;
    }
    // Both are read whichever slider moved, so the preview combines them.
    const int hue = ColorizeValue(m_hue->Value());
    const int saturation = ColorizeValue(m_saturation->Value());
    if (hue == 0 && saturation == 0) {
        // Back to the image saved when the dialog opened; stepping back in the undo list
        // here would let the next preview start from an older state and drop an edit.
        PaintCtrl()->RevertToUndoState();
    } else {
        PaintCtrl()->ApplyHueSaturation(hue, saturation);
    }
}
