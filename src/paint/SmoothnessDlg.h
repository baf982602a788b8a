#pragma once
// The "Smoothness" dialog: one slider from 0 to 10 (shown -5 to 5; the middle leaves the
// image as it is), previewed on the paint control's image when it is let go.

#include "paint/EffectDlg.h"

class clsEffectSlider;

class clsSmoothnessDlg : public clsEffectDlg {
    Q_OBJECT

public:
    explicit clsSmoothnessDlg(clsPaintCtrl* ctrl, QWidget* parent = nullptr);

    clsEffectSlider* Smoothness() const { return m_smoothness; }

private:
    clsEffectSlider* m_smoothness;
};
