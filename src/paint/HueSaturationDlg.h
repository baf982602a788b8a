#pragma once
// The "Hue & Saturation" dialog: hue and saturation from -50 to 50 in steps of 5, each
// previewed on the paint control's image when its slider is let go. With both back at 0
// the image is put back as it was when the dialog opened, the undo list untouched.

#include "paint/EffectDlg.h"

class clsEffectSlider;

class clsHueSaturationDlg : public clsEffectDlg {
    Q_OBJECT

public:
    explicit clsHueSaturationDlg(clsPaintCtrl* ctrl, QWidget* parent = nullptr);

    clsEffectSlider* Hue() const { return m_hue; }
    clsEffectSlider* Saturation() const { return m_saturation; }
    // The colorize value of a shown value: 0 for 0, else (value + 50) x 2.55, cut.
    static int ColorizeValue(int shown);

private:
    void Preview();

    clsEffectSlider* m_hue;
    clsEffectSlider* m_saturation;
};
