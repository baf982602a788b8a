#pragma once
// The format bar level with the six drop-down buttons of the layout commands: zoom, align,
// centre in frame, space evenly, make same size and object order. Each opens one column of
// its commands' pictures; a click on its face repeats the first.

#include "controls/CoolComboBar.h"

#include <array>

class clsDropLayoutBar : public clsCoolComboBar {
    Q_OBJECT

public:
    enum DropDown { kZoom, kAlign, kCenter, kSpace, kSameSize, kOrder, kDropDownCount };
    static constexpr int kItemImageWidth = 18;

    explicit clsDropLayoutBar(QWidget* parent = nullptr);

    // The button a drop-down is placed on.
    static unsigned ButtonOf(DropDown which);
    clsCoolCombo* GetDropDown(DropDown which) const { return m_dropDowns[which]; }

    bool CreateControls() override;
    void OnUpdateCmdUI() override;
    void SetCommandRouter(platform::CommandRouter* router) override;

protected:
    // Places the drop-down on its button and gives it its items; false when that fails.
    virtual bool CreateDropDown(DropDown which);

private:
    std::array<clsCoolCombo*, kDropDownCount> m_dropDowns{};
};
