#pragma once
// The "Adjust Color" dialog: brightness and contrast from -50 to 50 in steps of 5, each
// previewed on the paint control's image when its slider is let go, from the state saved
// when the dialog opened; Gray Scale and Negative change the image as it is.

#include "paint/EffectDlg.h"

class clsEffectSlider;

class clsAdjustColorDlg : public clsEffectDlg {
    Q_OBJECT

public:
    explicit clsAdjustColorDlg(clsPaintCtrl* ctrl, QWidget* parent = nullptr);

    clsEffectSlider* Brightness() const { return m_brightness; }
    clsEffectSlider* Contrast() const { return m_contrast; }

private:
    void Preview();

    clsEffectSlider* m_brightness;
    clsEffectSlider* m_contrast;
};
