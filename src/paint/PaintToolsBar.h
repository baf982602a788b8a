#pragma once
// The "Tools" bar of the Image Editor: 26 places (buttons, separators and four embedded
// controls: the eraser-width, arrow-style and line-width drop-downs and the colour picker)
// that choose the paint control's tools, run its Undo, Redo, Resize/Crop, Cut, Copy and
// Paste, and show its state: the current tool checked, Undo, Redo and Paste enabled as the
// control can, the drop-downs on the control's widths and arrow style, the picker on its
// colour with the named colours of a 2- to 16-colour image.

#include "controls/DialogToolBar.h"
#include "platform/CommandIds.h"

#include <array>
#include <vector>

class clsCoolCombo;
class clsColorPicker;
class clsPaintCtrl;

class clsPaintToolsBar : public clsDialogToolBar {
    Q_OBJECT

public:
    static constexpr int kButtonCount = 26;
    static constexpr unsigned kFirstCommand = cmd::kPaintAreaSelection;
    static constexpr unsigned kLastCommand = 52794;
    enum Command : unsigned {
        kAreaSelection = cmd::kPaintAreaSelection,
        kUndo = cmd::kPaintUndo,
        kRedo = cmd::kPaintRedo,
        kResizeCrop = cmd::kPaintResizeCrop,
        kAddText = cmd::kPaintAddText,
        kPen = cmd::kPaintPen,
        kSelectColor = cmd::kPaintSelectColor,
        kFloodFill = cmd::kPaintFloodFill,
        kAirbrush = cmd::kPaintAirbrush,
        kEraser = cmd::kPaintEraser,
        kEraserWidth = cmd::kPaintEraserWidth,
        kLineArrow = cmd::kPaintLineArrow,
        kLineWidth = cmd::kPaintLineWidth,
        kRectangle = cmd::kPaintRectangle,
        kRoundRectangle = cmd::kPaintRoundRectangle,
        kEllipse = cmd::kPaintEllipse,
        kFilledRectangle = cmd::kPaintFilledRectangle,
        kFilledRoundRectangle = cmd::kPaintFilledRoundRectangle,
        kFilledEllipse = cmd::kPaintFilledEllipse,
        kColor = cmd::kPaintColor,
        kCut = cmd::kPaintCut,
        kCopy = cmd::kPaintCopy,
        kPaste = cmd::kPaintPaste,
    };
    static constexpr std::array<int, 4> kEraserWidths{4, 6, 8, 10};
    static constexpr std::array<int, 6> kArrowStyles{0, 1, 2, 3, 4, 5};
    static constexpr std::array<int, 10> kLineWidths{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    explicit clsPaintToolsBar(QWidget* parent = nullptr);

    // Makes the buttons and the embedded controls for the paint control; false without one.
    bool CreateToolsBar(clsPaintCtrl* ctrl);

    // The buttons' enabled and checked states from the control, then the embedded
    // controls from its colour, widths and arrow style.
    void OnUpdateCmdUI() override;
    // A command of the bar (52768 to 52794) for the control.
    void OnToolCommand(unsigned id);
    // The state of one command; false for a command the bar does not update.
    bool OnUpdateToolButton(unsigned id, bool* enabled, bool* checked) const;
    // A pick in a drop-down (an index) or the picker (a colour).
    void OnDropDownPick(unsigned id, int value);
    // The picker's no-colour button: black.
    void OnDropDownDefault(unsigned id);
    void EnableControls(bool enable);
    // The tool tip of a command; empty outside the table.
    static QString ToolTipText(unsigned id);
    // The named colours offered for an image of up to 16 colours.
    static const std::array<std::pair<QRgb, const char*>, 16>& NamedColors();

    clsCoolCombo* EraserWidthDropDown() const { return m_eraserWidth; }
    clsCoolCombo* ArrowStyleDropDown() const { return m_arrowStyle; }
    clsCoolCombo* LineWidthDropDown() const { return m_lineWidth; }
    clsColorPicker* ColorPicker() const { return m_picker; }
    // The arrow-style drop-down shows the Line/Arrow tool as the one in use.
    bool IsArrowStyleActive() const;

protected:
    void OnButtonClicked(int index) override;
    void OnLayoutChanged() override;
    bool KeepsRows() const override { return true; }

private:
    void CreateDropDowns();
    void PositionControls();
    void SyncControls();
    QWidget* ControlOf(unsigned id) const;
    // The place of a command on the bar becomes a separator of the width holding control.
    void PlaceControl(QWidget* control, unsigned id, int width);

    clsPaintCtrl* m_ctrl = nullptr;
    clsCoolCombo* m_eraserWidth = nullptr;
    clsCoolCombo* m_arrowStyle = nullptr;
    clsCoolCombo* m_lineWidth = nullptr;
    clsColorPicker* m_picker = nullptr;
    int m_lastColorCount = -1;
};
