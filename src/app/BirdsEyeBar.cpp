/*
 * Gives the docking bar its frame navigator, created as its child and content.
 */
#include "app/BirdsEyeBar.h"

#include "app/BirdsEye.h"

clsBirdsEyeBar::clsBirdsEyeBar(QWidget* parent)
    : clsSizingControlBar2(parent), m_navigator(new clsBirdsEye(this)) {
    setObjectName(QStringLiteral("FrameList"));
    SetMinimumBarSize(QSize(150, 150));
    setWidget(m_navigator);
}
