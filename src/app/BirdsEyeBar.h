#pragma once
// The docking bar "Frame List" that holds the frame navigator.

#include "controls/SizingControlBar.h"

class clsBirdsEye;

class clsBirdsEyeBar : public clsSizingControlBar2 {
    Q_OBJECT

public:
    enum : unsigned {
        kBarId = 59429,
        kStrTitle = 377, // "Frame List"
    };

    explicit clsBirdsEyeBar(QWidget* parent = nullptr);

    clsBirdsEye* Navigator() const { return m_navigator; }

private:
    clsBirdsEye* m_navigator;
};
