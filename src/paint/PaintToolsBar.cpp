/*
 * Builds a three-column tool bar for a paint control and keeps the two in step. CreateToolsBar
 * lays out the places and then turns four of them into separators that hold embedded controls, so
 * it has to run before the bar can act. Button clicks and clicks on the arrow-style face go
 * through OnToolCommand, choices in the popups through OnDropDownPick or OnDropDownDefault; these
 * change the paint control and then call OnUpdateCmdUI. That call reads the state back from the
 * paint control, so the bar keeps no copy of the current tool apart from the pressed look of the
 * arrow-style face.
 */
#include "paint/PaintToolsBar.h"

#include "controls/ColorPicker.h"
#include "controls/ControlId.h"
#include "controls/IconSet.h"
#include "controls/TrueColorImageList.h"
#include "paint/ArrowSettingsDlg.h"
#include "paint/PaintCtrl.h"
#include "platform/StringTable.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kImageSize = clsIconSet::kGrid;
constexpr QSize kButtonSize(25, 24);
constexpr int kItemImageSize = 16;
constexpr int kWideItemImageSize = 32;
constexpr unsigned kSettingsText = 28439; // "Settings"

// The rows of the bar, three buttons wide: the place after which each row ends. The rows
// of the drop-downs and the picker end with the separator after them, so that each control
// keeps a button's height.
constexpr std::array<int, 9> kRowEnds{2, 5, 8, 11, 14, 17, 20, 22, 25};

// The tool each tool command chooses.
struct ToolOfCommand {
    unsigned command;
    int tool;
};
// A command without a row here gives kToolNone from ToolOf: OnToolCommand then leaves the current
// tool alone, and OnUpdateToolButton shows no check mark for it. A new tool button therefore needs
// a row here to work at all.
constexpr ToolOfCommand kTools[] = {
    {clsPaintToolsBar::kAreaSelection, kToolAreaSelection},
    {clsPaintToolsBar::kAddText, kToolAddText},
    {clsPaintToolsBar::kPen, kToolPen},
    {clsPaintToolsBar::kSelectColor, kToolSelectColor},
    {clsPaintToolsBar::kFloodFill, kToolFloodFill},
    {clsPaintToolsBar::kAirbrush, kToolAirbrush},
    {clsPaintToolsBar::kEraser, kToolEraser},
    {clsPaintToolsBar::kLineArrow, kToolLineArrow},
    {clsPaintToolsBar::kRectangle, kToolRectangle},
    {clsPaintToolsBar::kRoundRectangle, kToolRoundRectangle},
    {clsPaintToolsBar::kEllipse, kToolEllipse},
    {clsPaintToolsBar::kFilledRectangle, kToolFilledRectangle},
    {clsPaintToolsBar::kFilledRoundRectangle, kToolFilledRoundRectangle},
    {clsPaintToolsBar::kFilledEllipse, kToolFilledEllipse},
};

int ToolOf(unsigned command) {
    for (const ToolOfCommand& entry : kTools) {
        if (entry.command == command) {
            return entry.tool;
        }
    }
    return kToolNone;
}

// The command of place i; 0 for the separators 11, 14 and 22.
unsigned CommandOfPlace(int place) {
    // A separator uses up a number too, so that a command's offset from kFirstCommand equals its
    // place: place 10 gives kFirstCommand + 10, place 11 gives 0 and place 12 gives kFirstCommand
    // + 12.
    return place == 11 || place == 14 || place == 22
               ? 0
               : clsPaintToolsBar::kFirstCommand + unsigned(place);
}

// Turns a value of the paint control into the item of its drop-down. In kEraserWidths a width of 8
// gives item 2, while a width of 5 is not in the table and gives kNoItem.
template <size_t N> int IndexIn(const std::array<int, N>& table, int value) {
    const auto it = std::find(table.begin(), table.end(), value);
    return it == table.end() ? clsCoolComboPopup::kNoItem : int(it - table.begin());
}

// A drop-down of the bar. A click on its face does what the button at its place did: the
// arrow-style one chooses the Line/Arrow tool, the others open their popup. While its
// tool is in use the face shows pressed.
class PaintDropDown : public clsCoolCombo {
public:
    PaintDropDown(QWidget* parent, std::function<void()> faceClick)
        : clsCoolCombo(parent), m_faceClick(std::move(faceClick)) {}

    void SetActive(bool active) {
        if (active != m_active) {
            m_active = active;
            update();
        }
    }
    bool IsActive() const { return m_active; }

protected:
    void OnFaceClick() override {
        // The two width drop-downs are made with nullptr, which leaves this function empty;
        // calling it without the test would throw.
        if (m_faceClick) {
            m_faceClick();
        } else {
            OpenPopup();
        }
    }
    void DrawFace(QPainter& painter, const QRect& rect) override {
        // The pressed background and frame go first because the base class draws the face over
        // them. The frame's rectangle is one pixel smaller each way, since drawRect with a
        // one-pixel pen covers one pixel more than the rectangle's width and height.
        if (m_active) {
            painter.fillRect(rect, palette().color(QPalette::Light));
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
        clsCoolCombo::DrawFace(painter, rect);
    }

private:
    std::function<void()> m_faceClick;
    bool m_active = false;
};

} // namespace

clsPaintToolsBar::clsPaintToolsBar(QWidget* parent) : clsDialogToolBar(parent) {
    setWindowTitle(tr("Tools"));
    SetBarId(clsIconSet::kPaintTools);
    setMovable(false);
}

const std::array<std::pair<QRgb, const char*>, 16>& clsPaintToolsBar::NamedColors() {
    // The order counts: SyncControls offers the first N entries for an image of N colours, so 2
    // colours give black and white, and 4 add blue and bright green.
    static const std::array<std::pair<QRgb, const char*>, 16> colors{{
        {qRgb(0, 0, 0), "Black"},
        {qRgb(255, 255, 255), "White"},
        {qRgb(0, 0, 255), "Blue"},
        {qRgb(0, 255, 0), "Bright green"},
        {qRgb(0, 255, 255), "Cyan"},
        {qRgb(255, 0, 0), "Red"},
        {qRgb(255, 0, 255), "Magenta"},
        {qRgb(255, 255, 0), "Yellow"},
        {qRgb(0, 0, 128), "Dark Blue"},
        {qRgb(0, 128, 0), "Dark Green"},
        {qRgb(0, 128, 128), "Dark Cyan"},
        {qRgb(128, 0, 0), "Dark red"},
        {qRgb(128, 0, 128), "Dark Magenta"},
        {qRgb(128, 128, 0), "Dark yellow"},
        {qRgb(128, 128, 128), "Grey - 50%"},
        {qRgb(192, 192, 192), "Light grey"},
    }};
    return colors;
}

QString clsPaintToolsBar::ToolTipText(unsigned id) {
    return id >= kFirstCommand && id < kFirstCommand + kButtonCount
               ? platform::StringTable::ToolTip(id)
               : QString();
}

// A null control leaves the bar as it was. Otherwise the pointer is kept but not owned. The order
// of the steps matters: the buttons must be in place before CreateDropDowns, which finds its
// places by command, and the embedded controls must exist before OnUpdateCmdUI can set them. Call
// it once for a bar, as each call makes new embedded controls.
bool clsPaintToolsBar::CreateToolsBar(clsPaintCtrl* ctrl) {
    if (ctrl == nullptr) {
        return false;
    }
    m_ctrl = ctrl;
    SetSizes(kButtonSize, QSize(kImageSize, kImageSize));
    auto normal = std::make_shared<clsTrueColorImageList>();
    normal->Create(clsIconSet::kPaintTools, kImageSize);
    SetImageList(ImageListKind::Normal, normal);
    std::vector<ToolButton> buttons;
    // Counts the buttons without the separators, because the picture list has no entries for
    // those: place 10 takes picture 10, place 12 picture 11 and place 25 picture 22. Commands that
    // later give way to an embedded control still use up their picture.
    int picture = 0;
    for (int place = 0; place < kButtonCount; ++place) {
        ToolButton button;
        button.idCommand = int(CommandOfPlace(place));
        if (button.idCommand == 0) {
            button.fsStyle = ToolButton::kSeparator;
            // For a separator this field holds its width instead of a picture index.
            button.iBitmap = ToolButton::kSeparatorWidth;
        } else {
            button.iBitmap = picture++;
        }
        if (std::find(kRowEnds.begin(), kRowEnds.end(), place) != kRowEnds.end()) {
            button.Set(ToolButton::kWrap, true);
        }
        buttons.push_back(button);
    }
    ReplaceButtons(std::move(buttons));
    CreateDropDowns();
    EnableControls(isEnabled());
    OnUpdateCmdUI();
    return true;
}

// Swaps the button of a command for a control. The place becomes a separator but keeps its
// command, so that PositionControls can still find it with CommandToIndex, while OnUpdateCmdUI
// passes over it. The buttons must have been put in before.
void clsPaintToolsBar::PlaceControl(QWidget* control, unsigned id, int width) {
    const int index = CommandToIndex(int(id));
    const uint8_t state = GetButton(index).fsState;
    SetButtonInfo(index, int(id), ToolButton::kSeparator, width);
    // The row break stays where it was.
    SetButtonState(index, state);
    control->setParent(Strip());
    SetControlId(control, int(id));
    control->setToolTip(ToolTipText(id));
    control->show();
}

void clsPaintToolsBar::CreateDropDowns() {
    const int w = ButtonSize().width();
    const auto faceOf = [](unsigned id) {
        // The face shows the picture of the button the drop-down replaces.
        const QStringList pictures = clsIconSet::BitmapPictures(clsIconSet::kPaintTools);
        return int(pictures.indexOf(clsIconSet::NameOf(id)));
    };
    // Makes one drop-down and ties its notifications to the bar. It is created without a parent,
    // and PlaceControl hands it to the strip. An empty faceClick means that a click on the face
    // opens the popup.
    const auto makeDropDown = [&](unsigned id, std::function<void()> faceClick, int width,
                                  unsigned items, int imageWidth, int count, int columns) {
        auto* combo = new PaintDropDown(nullptr, std::move(faceClick));
        PlaceControl(combo, id, width);
        combo->SetFaceImage(clsIconSet::kPaintTools, kImageSize, faceOf(id));
        combo->SetFlat(false);
        combo->LoadItemImages(items, imageWidth);
        combo->SetItemCount(count);
        combo->SetColumns(columns);
        combo->SetFaceClickAdvances(false);
        // The id is captured by value because the signal arrives long after makeDropDown has
        // returned.
        connect(combo, &clsCoolCombo::Notified, this, [this, id](int code, int value) {
            if (code == clsCoolComboPopup::kItemChosen) {
                OnDropDownPick(id, value);
            } else if (code == clsCoolComboPopup::kTextButton) {
                // OnDropDownDefault acts on kColor alone, so for these three drop-downs this
                // changes nothing.
                OnDropDownDefault(id);
            } else if (code == clsCoolComboPopup::kExtraButton && id == kLineArrow) {
                RunArrowSettingsDlg(window());
                OnUpdateCmdUI();
            }
        });
        return combo;
    };
    m_eraserWidth = makeDropDown(kEraserWidth, nullptr, (3 * w) / 2, clsIconSet::kPaintEraserWidths,
                                 kItemImageSize, int(kEraserWidths.size()), 1);
    m_arrowStyle = makeDropDown(
        kLineArrow, [this] { OnToolCommand(kLineArrow); }, (3 * w) / 2,
        clsIconSet::kPaintArrowStyles, kItemImageSize, int(kArrowStyles.size()),
        int(kArrowStyles.size()));
    m_arrowStyle->SetExtraButtons({platform::StringTable::Text(kSettingsText)});
    // Takes what the arrow-style drop-down leaves of three button widths, so that halving an odd
    // number loses no pixel: with 25-pixel buttons the two are 37 and 38 wide, 75 together.
    m_lineWidth =
        makeDropDown(kLineWidth, nullptr, 3 * w - (3 * w) / 2, clsIconSet::kPaintLineWidths,
                     kWideItemImageSize, int(kLineWidths.size()), 1);
    m_picker = new clsColorPicker;
    // With 25-pixel buttons this is 75 * 0.769, cut to 57 pixels.
    PlaceControl(m_picker, kColor, int(3 * w * 0.7692307692307692));
    m_picker->SetFlat(false);
    m_picker->SetTitle(QString());
    connect(m_picker, &clsCoolCombo::Notified, this, [this](int code, int value) {
        if (code == clsCoolComboPopup::kItemChosen) {
            OnDropDownPick(kColor, value);
        } else if (code == clsCoolComboPopup::kTextButton) {
            OnDropDownDefault(kColor);
        }
    });
    PositionControls();
}

QWidget* clsPaintToolsBar::ControlOf(unsigned id) const {
    switch (id) {
    case kEraserWidth:
        return m_eraserWidth;
    case kLineArrow:
        return m_arrowStyle;
    case kLineWidth:
        return m_lineWidth;
    case kColor:
        return m_picker;
    default:
        return nullptr;
    }
}

// Lays each embedded control over its separator, one pixel short at the top and at the bottom. The
// controls do not follow the layout by themselves, so this runs after they are made and again on
// each layout change. A layout that comes before they exist finds null members here and skips
// them.
void clsPaintToolsBar::PositionControls() {
    for (unsigned id : {kEraserWidth, kLineWidth, kColor, kLineArrow}) {
        QWidget* control = ControlOf(id);
        const int index = CommandToIndex(int(id));
        if (control != nullptr && index >= 0) {
            control->setGeometry(GetItemRect(index).adjusted(0, 1, 0, -1));
            control->show();
        }
    }
}

void clsPaintToolsBar::OnLayoutChanged() {
    PositionControls();
}

void clsPaintToolsBar::EnableControls(bool enable) {
    for (unsigned id : {kEraserWidth, kLineWidth, kColor, kLineArrow}) {
        if (QWidget* control = ControlOf(id)) {
            control->setEnabled(enable);
        }
    }
}

// Writes both results for a command in range, even when it then returns false, so a caller must
// ignore them in that case. That happens for the eraser width, the line width and the colour,
// which are in range but have neither a tool nor a case here. Without a paint control, commands in
// range are reported as disabled and unchecked.
bool clsPaintToolsBar::OnUpdateToolButton(unsigned id, bool* enabled, bool* checked) const {
    if (id < kFirstCommand || id > kLastCommand) {
        return false;
    }
    *checked = false;
    if (m_ctrl == nullptr) {
        *enabled = false;
        return true;
    }
    const int tool = m_ctrl->GetTool();
    *enabled = true;
    switch (id) {
    // Moving a selection is a tool value of its own, yet to the user it still belongs to the
    // selection tool, so the button stays checked meanwhile.
    case kAreaSelection:
        *checked = tool == kToolAreaSelection || tool == kToolMoving;
        return true;
    case kUndo:
        *enabled = m_ctrl->CanUndo();
        return true;
    case kRedo:
        *enabled = m_ctrl->CanRedo();
        return true;
    case kPaste:
        *enabled = m_ctrl->CanPaste();
        return true;
    // These stay enabled whenever there is a paint control; whether there is something to cut or
    // copy is not asked here.
    case kResizeCrop:
    case kCut:
    case kCopy:
        return true;
    default:
        break;
    }
    const int own = ToolOf(id);
    if (own == kToolNone) {
        return false;
    }
    *checked = tool == own;
    return true;
}

// Works on a copy of each button's state and writes it back only when it differs, so that a
// refresh without changes repaints no button. The wrap bit and the others not named here pass
// through untouched. The embedded controls sit on separators and get their state from SyncControls
// instead.
void clsPaintToolsBar::OnUpdateCmdUI() {
    for (int i = 0; i < GetButtonCount(); ++i) {
        const ToolButton& button = GetButton(i);
        if (button.IsSeparator() || button.idCommand <= 0) {
            continue;
        }
        bool enabled = false;
        bool checked = false;
        if (!OnUpdateToolButton(unsigned(button.idCommand), &enabled, &checked)) {
            continue;
        }
        uint8_t state = button.fsState;
        state = uint8_t(enabled ? state | ToolButton::kEnabled : state & ~ToolButton::kEnabled);
        state = uint8_t(checked ? state | ToolButton::kChecked : state & ~ToolButton::kChecked);
        // A button disabled while it is held down must not stay drawn as pressed.
        if (!enabled) {
            state = uint8_t(state & ~ToolButton::kPressed);
        }
        if (state != button.fsState) {
            SetButtonState(i, state);
            InvalidateButton(i);
        }
    }
    if (m_ctrl != nullptr) {
        SyncControls();
    }
}

// Requires m_ctrl, which OnUpdateCmdUI checks. The picker is the last control CreateDropDowns
// makes, so once it exists the other three do too and are used below without a test.
void clsPaintToolsBar::SyncControls() {
    if (m_picker == nullptr) {
        return;
    }
    const int colors = m_ctrl->GetImage().GetColorCount();
    // The colour table is rebuilt only when the image's colour count changes. m_lastColorCount
    // starts at -1, which makes the first pass load it. Counts of 1 to 16 get that many named
    // colours; any other count removes the table.
    if (colors != m_lastColorCount) {
        m_lastColorCount = colors;
        if (colors >= 1 && colors <= int(NamedColors().size())) {
            std::vector<ColorTableEntry> entries;
            for (int i = 0; i < colors; ++i) {
                const auto& [rgb, name] = NamedColors()[size_t(i)];
                ColorTableEntry entry;
                entry.red = uint8_t(qRed(rgb));
                entry.green = uint8_t(qGreen(rgb));
                entry.blue = uint8_t(qBlue(rgb));
                std::strncpy(entry.name.data(), name, entry.name.size() - 1);
                entries.push_back(entry);
            }
            m_picker->SetColorTable(&entries);
        } else {
            m_picker->SetColorTable(nullptr);
        }
    }
    if (m_picker->GetColor() != m_ctrl->GetDrawColor()) {
        m_picker->SetColor(m_ctrl->GetDrawColor());
    }
    m_lineWidth->SetCurSel(IndexIn(kLineWidths, m_ctrl->GetLineWidth()));
    m_eraserWidth->SetCurSel(IndexIn(kEraserWidths, m_ctrl->GetEraserWidth()));
    m_arrowStyle->SetCurSel(IndexIn(kArrowStyles, m_ctrl->GetArrowStyle()));
    // Each refresh turns the embedded controls on again, so a call of EnableControls(false) holds
    // only until the next OnUpdateCmdUI.
    EnableControls(true);
}

bool clsPaintToolsBar::IsArrowStyleActive() const {
    // The cast holds because m_arrowStyle is only ever set from makeDropDown, which creates a
    // PaintDropDown. A null member stays null and gives false.
    const auto* dropDown = static_cast<const PaintDropDown*>(m_arrowStyle);
    return dropDown != nullptr && dropDown->IsActive();
}

void clsPaintToolsBar::OnButtonClicked(int index) {
    const int id = GetButton(index).idCommand;
    if (id > 0) {
        OnToolCommand(unsigned(id));
    }
}

// Handles tools and actions alike. A tool command is done once SetTool has been called and falls
// through to the default case; an action has no tool and is run by the switch. The refresh at the
// end covers both, for example a new check mark, or Undo becoming available.
void clsPaintToolsBar::OnToolCommand(unsigned id) {
    if (m_ctrl == nullptr || id < kFirstCommand || id > kLastCommand) {
        return;
    }
    const int tool = ToolOf(id);
    if (tool != kToolNone) {
        m_ctrl->SetTool(tool);
        // The arrow-style place is a separator and cannot show a check mark, so its face is set
        // here. Choosing another tool releases it; Undo, Cut and the other actions leave it as it
        // is, because the tool has not changed.
        if (auto* arrow = static_cast<PaintDropDown*>(m_arrowStyle)) {
            arrow->SetActive(id == kLineArrow);
        }
    }
    switch (id) {
    case kUndo:
        m_ctrl->OnEditUndo();
        break;
    case kRedo:
        m_ctrl->OnEditRedo();
        break;
    case kResizeCrop:
        m_ctrl->ResizeImage();
        break;
    case kCut:
        m_ctrl->OnEditCut();
        break;
    case kCopy:
        m_ctrl->OnEditCopy();
        break;
    case kPaste:
        m_ctrl->OnEditPaste();
        break;
    default:
        break;
    }
    OnUpdateCmdUI();
    update();
}

// For the drop-downs the value is an index into the table that also gave the item count, so eraser
// item 1 means a width of 6. An index outside the table is ignored. For the picker the value is
// the colour itself and is not checked.
void clsPaintToolsBar::OnDropDownPick(unsigned id, int value) {
    if (m_ctrl == nullptr) {
        return;
    }
    switch (id) {
    case kEraserWidth:
        if (value >= 0 && value < int(kEraserWidths.size())) {
            m_ctrl->SetEraserWidth(kEraserWidths[size_t(value)]);
        }
        break;
    case kLineArrow:
        if (value >= 0 && value < int(kArrowStyles.size())) {
            m_ctrl->SetArrowStyle(kArrowStyles[size_t(value)]);
        }
        break;
    case kLineWidth:
        if (value >= 0 && value < int(kLineWidths.size())) {
            m_ctrl->SetLineWidth(kLineWidths[size_t(value)]);
        }
        break;
    case kColor:
        m_ctrl->SetDrawColor(platform::COLORREF(value));
        break;
    default:
        break;
    }
    OnUpdateCmdUI();
}

void clsPaintToolsBar::OnDropDownDefault(unsigned id) {
    if (m_ctrl != nullptr && id == kColor) {
        m_ctrl->SetDrawColor(platform::RGB(0, 0, 0));
        OnUpdateCmdUI();
    }
}
