/*
 * Lets the user rearrange a tool bar by dragging or through a dialog, and keeps the result in the
 * settings or an archive. The set the bar was built with is kept as the default, and a stored
 * layout is accepted only if its buttons come from that set. Changes by dragging, reset or loading
 * end in OnToolBarChange, which places the embedded controls and then saves under the remembered
 * section. The bar must therefore be built before its state is loaded.
 */
#include "controls/CustToolBar.h"

#include "controls/CustomizeToolBarDlg.h"
#include "controls/TrueColorImageList.h"
#include "platform/Archive.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <algorithm>
#include <set>

using platform::Settings;

namespace {

const QString kSeparatorWidthValue = QStringLiteral("Separator Width");
// Wider separators than this are not taken from a stored list.
constexpr int kMaxStoredSeparatorWidth = 1000;

// A plain left press stays an ordinary click; Shift or Alt turns it into the start of a drag.
bool IsCustomizingDrag(const QMouseEvent* event) {
    return event->button() == Qt::LeftButton &&
           (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
}

} // namespace

clsCustToolBar::clsCustToolBar(QWidget* parent) : clsToolBarEx(parent) {}

// Uses the low 16 bits as four upper-case hex digits, so id 0x1A gives "ToolBar State(0x001A)".
QString clsCustToolBar::StateValueName(unsigned barId) {
    return QStringLiteral("ToolBar State(0x%1)")
        .arg(QString::number(barId & 0xFFFF, 16).toUpper().rightJustified(4, u'0'));
}

bool clsCustToolBar::LoadToolBar(unsigned resourceId) {
    const bool loaded = clsToolBarEx::LoadToolBar(resourceId);
    // Copied after the base class has filled the bar; later checks and resets rely on this set.
    m_defaultSet = Buttons();
    return loaded;
}

bool clsCustToolBar::SetButtons(const std::vector<unsigned>& ids, unsigned bitmapId) {
    auto images = std::make_shared<clsTrueColorImageList>();
    const bool loaded = images->Create(bitmapId, ImageSize().width(), ImageSize().height());
    SetImageList(ImageListKind::Normal, std::move(images));
    clsToolBarEx::SetButtons(ids);
    const bool controls = CreateControls();
    // Taken last, so that anything CreateControls changes in the buttons belongs to the default
    // set too.
    m_defaultSet = Buttons();
    return loaded && controls;
}

void clsCustToolBar::SaveBarState(const QString& section) const {
    Settings::SetValue(section, StateValueName(BarId()), BuildButtonBlock(Buttons()));
}

void clsCustToolBar::LoadBarState(const QString& section, bool keepSection) {
    // Read before the button block, because applying the block already lays the separators out
    // with this width. Without a stored value the current width stays.
    m_separatorWidth = Settings::GetProfileInt(section, kSeparatorWidthValue, m_separatorWidth);
    if (keepSection) {
        m_section = section;
    }
    const auto stored = Settings::Value(section, StateValueName(BarId()));
    if (stored && stored->typeId() == QMetaType::QByteArray) {
        ApplyBlock(stored->toByteArray());
    }
}

// Missing buttons are fine, so a shortened or even empty bar passes; one unknown button rejects
// the whole list.
bool clsCustToolBar::FitsDefaultSet(const std::vector<ToolButton>& buttons) const {
    for (const ToolButton& button : buttons) {
        // A plain separator need not occur in the default set; its iBitmap is a width and only has
        // to lie within 0 to 1000.
        if (button.IsSeparator() && button.idCommand == 0) {
            if (button.iBitmap < 0 || button.iBitmap > kMaxStoredSeparatorWidth) {
                return false;
            }
            continue;
        }
        // A separator with a command id must match in id and style only, since its iBitmap is a
        // width that may differ.
        const bool known =
            std::any_of(m_defaultSet.begin(), m_defaultSet.end(), [&button](const ToolButton& own) {
                return own.idCommand == button.idCommand && own.fsStyle == button.fsStyle &&
                       (own.IsSeparator() || own.iBitmap == button.iBitmap);
            });
        if (!known) {
            return false;
        }
    }
    return true;
}

// All or nothing: a block that can't be parsed or doesn't fit leaves the bar as it was and returns
// false.
bool clsCustToolBar::ApplyBlock(const QByteArray& block) {
    auto buttons = ParseButtonBlock(block);
    if (!buttons || !FitsDefaultSet(*buttons)) {
        return false;
    }
    SetButtonsFrom(std::move(*buttons));
    OnToolBarChange();
    return true;
}

void clsCustToolBar::SetButtonsFrom(std::vector<ToolButton> buttons) {
    ReplaceButtons(std::move(buttons));
}

// Separator widths are set first because they shift the rectangles of the items after them, which
// the second loop uses to place the controls. A negative m_separatorWidth leaves the widths alone.
void clsCustToolBar::RepositionControls() {
    std::set<int> present;
    for (int i = 0; i < GetButtonCount(); ++i) {
        const ToolButton& button = GetButton(i);
        if (button.idCommand > 0) {
            present.insert(button.idCommand);
        } else if (m_separatorWidth >= 0) {
            SetButtonInfo(i, button.idCommand, ToolButton::kSeparator, m_separatorWidth);
        }
    }
    for (int i = 0; i < GetButtonCount(); ++i) {
        QWidget* control = FindControl(GetButton(i).idCommand);
        const QRect place = GetItemRect(i);
        if (control == nullptr || place.isEmpty()) {
            continue;
        }
        control->move(place.topLeft());
        control->raise();
        control->show();
    }
    // Controls whose button was taken off the bar would otherwise stay visible at their old place.
    for (const ToolButton& button : m_defaultSet) {
        if (!present.contains(button.idCommand)) {
            if (QWidget* control = FindControl(button.idCommand)) {
                control->hide();
            }
        }
    }
}

void clsCustToolBar::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        const QByteArray block = BuildButtonBlock(Buttons());
        // The block's length goes first as 16 bits, so that loading knows how many bytes to take.
        ar.WriteU16(static_cast<uint16_t>(block.size()));
        ar.WriteBytes(block);
    } else {
        const uint16_t length = ar.ReadU16();
        ApplyBlock(ar.ReadBytes(length));
        // Runs even when the block was refused, so the controls are placed in either case.
        OnToolBarChange();
    }
}

void clsCustToolBar::OnBeginAdjust() {
    // The snapshot that OnReset returns to; it lasts until OnEndAdjust.
    m_startSet = Buttons();
}

void clsCustToolBar::OnEndAdjust() {
    m_startSet.reset();
}

// With Ctrl the bar goes back to its default set, otherwise to its state when adjusting began.
// Outside an adjustment the latter changes no buttons.
void clsCustToolBar::OnReset(bool withCtrl) {
    if (withCtrl) {
        SetButtonsFrom(m_defaultSet);
    } else if (m_startSet) {
        SetButtonsFrom(*m_startSet);
    }
    OnToolBarChange();
}

// The index counts through the default set, not the current bar, so removed buttons can still be
// offered. Past the end it returns nullopt.
std::optional<std::pair<ToolButton, QString>> clsCustToolBar::OnGetButtonInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(m_defaultSet.size())) {
        return std::nullopt;
    }
    const ToolButton& button = m_defaultSet[static_cast<size_t>(index)];
    // The third line of the command's text names the button; else its tool tip does.
    const QStringList lines =
        platform::StringTable::Text(static_cast<unsigned>(button.idCommand)).split(u'\n');
    // "a\nb\nc" gives "c", "a\nb" gives "b", and a text of one line gives an empty name.
    QString text = lines.size() > 2 ? lines[2] : lines.size() > 1 ? lines[1] : QString();
    return std::pair{button, text};
}

// Controls are placed before saving because that step may also set separator widths, which belong
// in the saved block. With no remembered section nothing is stored.
void clsCustToolBar::OnToolBarChange() {
    RepositionControls();
    if (!m_section.isEmpty()) {
        SaveBarState(m_section);
    }
}

void clsCustToolBar::Customize() {
    clsCustomizeToolBarDlg dialog(this);
    dialog.exec();
}

void clsCustToolBar::OnStripMousePress(QMouseEvent* event) {
    if (IsCustomizingDrag(event)) {
        // From here until the release, m_dragged holds the index of the button being moved; a
        // negative value means no drag, and the events go to the base class.
        m_dragged = HitTest(event->position().toPoint());
        if (m_dragged >= 0) {
            Strip()->setCursor(Qt::DragMoveCursor);
            return;
        }
    }
    clsToolBarEx::OnStripMousePress(event);
}

void clsCustToolBar::OnStripMouseMove(QMouseEvent* event) {
    if (m_dragged < 0) {
        clsToolBarEx::OnStripMouseMove(event);
    }
}

void clsCustToolBar::OnStripMouseRelease(QMouseEvent* event) {
    if (m_dragged < 0) {
        clsToolBarEx::OnStripMouseRelease(event);
        return;
    }
    const int from = m_dragged;
    m_dragged = -1;
    Strip()->unsetCursor();
    const QPoint point = event->position().toPoint();
    // A copy, because the button is deleted before it is inserted again.
    const ToolButton button = GetButton(from);
    if (!Strip()->rect().contains(point)) {
        // Dropped off the bar: the button goes.
        DeleteButton(from);
        OnToolBarChange();
        return;
    }
    const int target = HitTest(point);
    // A drop on the bar but not on an item moves the button to the end.
    int to = GetButtonCount();
    if (target >= 0) {
        const QRect rect = GetItemRect(target);
        // The right half of an item means behind it, the left half in front of it.
        to = point.x() > rect.center().x() ? target + 1 : target;
    }
    // Either edge of the button's own place leaves the order unchanged, so nothing is saved.
    if (to == from || to == from + 1) {
        return;
    }
    DeleteButton(from);
    // Deleting shifts later items down by one: button 1 dropped behind button 3 has to = 4 and is
    // inserted at 3. Moving to the left needs no correction.
    InsertButton(to > from ? to - 1 : to, button);
    OnToolBarChange();
}

void clsCustToolBar::OnStripDoubleClick(QMouseEvent* event) {
    // On a button the second click is a click like the first; elsewhere on the bar a double
    // click opens the customise dialog.
    const int index = HitTest(event->position().toPoint());
    if (index >= 0 && !GetButton(index).IsSeparator()) {
        // Passed on as a press, so quick repeated clicks all count, and with Shift or Alt it can
        // start a drag.
        OnStripMousePress(event);
    } else if (event->button() == Qt::LeftButton) {
        Customize();
    }
}
