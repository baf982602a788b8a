#pragma once
// The main frame's "Property Sheet" bar: a docked dialog bar that hosts the one Property
// Sheet window every layout view shares, registered in the framework globals while it lives.

#include "controls/DockDialogBar.h"
#include "layout/PropertySheetWindow.h"

class QMainWindow;

class clsPropSheetBar : public clsDockDialogBar, public PropertySheetBar {
    Q_OBJECT

public:
    static constexpr unsigned kBarId = 59425;
    static constexpr QSize kBarSize{260, 300};

    explicit clsPropSheetBar(QWidget* parent = nullptr);
    ~clsPropSheetBar() override;

    bool IsBarVisible() const override { return !isHidden(); }
    void ShowBar(bool show) override { setVisible(show); }
    PropertySheetWindow* GetSheet() const override;
    void SetSheet(PropertySheetWindow* sheet) override;
};

// Makes the bar on the frame ("Property Sheet", 260 by 300 pixels, with a gripper, id 59425,
// docked at the top) and registers it; null when it cannot be made, which fails the frame.
// Views put the Property Sheet window in it when they first show their properties.
clsPropSheetBar* CreatePropertySheetBar(QMainWindow* frame);
