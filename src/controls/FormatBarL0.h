#pragma once
// The format bar level with the controls of its placement table: the colour boxes, the
// zoom box and the rotation box (and the font boxes) each take the place of a separator;
// on each update the boxes that do not hold the focus ask the owner's layout view what to
// show.

#include "controls/FontBar.h"
#include "platform/CommandIds.h"

#include <QFont>
#include <utility>
#include <vector>

class clsItemDataCombo;
class clsNumberCombo;
class clsZoomCombo;

class clsFormatBarL0 : public clsFontBar {
    Q_OBJECT

public:
    // (control id, button index) pairs.
    using ComboTable = std::vector<std::pair<unsigned, int>>;

    enum : unsigned {
        kBackColorId = cmd::kFillColorBox,
        kForeColorId = cmd::kLineColorBox,
        kRotationId = cmd::kRotationBox,
        kZoomId = cmd::kZoomCombo,
        kControlFont = 26644,
    };
    static constexpr int kZoomWidth = 60;
    static constexpr int kColorWidth = 45;

    explicit clsFormatBarL0(QWidget* parent = nullptr);

    void SetComboTable(ComboTable table) { m_comboTable = std::move(table); }
    const ComboTable& GetComboTable() const { return m_comboTable; }

    clsZoomCombo* GetZoomCombo() const { return m_zoom; }
    clsNumberCombo* GetRotationCombo() const { return m_rotation; }
    clsItemDataCombo* GetBackColorCombo() const { return m_backColor; }
    clsItemDataCombo* GetForeColorCombo() const { return m_foreColor; }
    const QFont& ControlFont() const { return m_controlFont; }

    bool CreateControls() override;
    void UpdateFromView() override;

private:
    // Gives the separator of the button index the control's id and width and puts the
    // control there.
    void PlaceControl(QWidget* control, unsigned id, int index, int width);

    ComboTable m_comboTable;
    QFont m_controlFont;
    clsZoomCombo* m_zoom = nullptr;
    clsItemDataCombo* m_backColor = nullptr;
    clsItemDataCombo* m_foreColor = nullptr;
    clsNumberCombo* m_rotation = nullptr;
};
