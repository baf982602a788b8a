/*
 * Hosts a drop-down control on the bar by turning a button into a separator and fitting the
 * control to its rectangle; SetButtons has to run first, because the bitmap id it keeps later
 * supplies the control's face picture.
 */
#include "controls/CoolComboBar.h"

#include "controls/ControlId.h"
#include "controls/CoolCombo.h"
#include "platform/StringTable.h"

clsCoolComboBar::clsCoolComboBar(QWidget* parent) : clsCustToolBar(parent) {}

bool clsCoolComboBar::SetButtons(const std::vector<unsigned>& ids, unsigned bitmapId) {
    m_bitmapId = bitmapId;
    return clsCustToolBar::SetButtons(ids, bitmapId);
}

QString clsCoolComboBar::GetCommandTip(unsigned id) {
    const QString entry = platform::StringTable::Text(id);
    const qsizetype lineBreak = entry.indexOf(u'\n');
    return lineBreak > 0 ? entry.mid(lineBreak + 1) : entry;
}

bool clsCoolComboBar::CreateComboOnToolBar(clsCoolCombo& control, int id) {
    const int index = CommandToIndex(id);
    if (index < 0) {
        return true;
    }
    // The face shows the button's own picture; the button becomes a separator as wide as
    // a drop-down button of the bar's height.
    const int image = GetButton(index).iBitmap;
    const int h = GetItemRect(0).height();
    // With a height of 22 the width is (22 - 2) / 2 + 22 = 32 pixels.
    SetButtonInfo(index, id, ToolButton::kSeparator, (h - 2) / 2 + h);
    control.setParent(Strip());
    SetControlId(&control, id);
    control.SetCommandRouter(Router());
    // Read after SetButtonInfo, so that the rectangle already has the separator's new width.
    control.setGeometry(GetItemRect(index));
    control.show();
    control.SetFaceImage(m_bitmapId, ImageSize().width(), image);
    control.SetTitle(GetCommandTip(static_cast<unsigned>(id)));
    control.SetTearOff(false);
    control.SetChosenImageOnFace(true);
    return true;
}
