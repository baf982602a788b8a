/*
 * Fills a combo box with colours and paints its entries as swatches. SetItemFont loads the shared
 * colour list as item data, and GetItemColor reads it back. Both the popup, through the delegate,
 * and the closed box, through paintEvent, end in DrawItem, so they look alike.
 */
#include "objects/properties/IconDrawCombo.h"

#include "platform/StringTable.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <array>

using platform::COLORREF;

namespace {

constexpr unsigned kTransparentText = 26631; // "Transparent"
constexpr unsigned kNoneText = 26670;        // "(none)"

std::array<COLORREF, clsIconDrawCombo::kColorCount> MakeColorList() {
    std::array<COLORREF, clsIconDrawCombo::kColorCount> colors{}; // the rest stays black
    const COLORREF named[] = {
        platform::RGB(0, 0, 0),       platform::RGB(255, 255, 255), platform::RGB(128, 128, 128),
        platform::RGB(192, 192, 192), platform::RGB(128, 0, 0),     platform::RGB(255, 0, 0),
        platform::RGB(128, 128, 0),   platform::RGB(255, 255, 0),   platform::RGB(0, 128, 0),
        platform::RGB(0, 255, 0),     platform::RGB(0, 128, 128),   platform::RGB(0, 255, 255),
        platform::RGB(0, 0, 128),     platform::RGB(0, 0, 255),     platform::RGB(128, 0, 128),
        platform::RGB(255, 0, 255),   platform::RGB(128, 255, 128), platform::RGB(128, 255, 255),
        platform::RGB(255, 255, 128),
    };
    // The copy has no bound of its own, so the named colours must never outnumber kColorCount.
    std::copy(std::begin(named), std::end(named), colors.begin());
    return colors;
}

class SwatchDelegate : public QStyledItemDelegate {
public:
    // The combo is also the delegate's parent and deletes it, so the plain pointer does not
    // outlive its target.
    explicit SwatchDelegate(clsIconDrawCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_combo->DrawItem(*painter, option.rect, index.row(),
                          option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width comes from the style, but the height is the combo's, so a new height from
        // SetItemFont reaches the popup rows.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_combo->GetItemHeight()};
    }

private:
    clsIconDrawCombo* m_combo;
};

} // namespace

clsIconDrawCombo::clsIconDrawCombo(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new SwatchDelegate(this));
}

const COLORREF* clsIconDrawCombo::ColorList() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned pointer.
    static const auto colors = MakeColorList();
    return colors.data();
}

void clsIconDrawCombo::SetItemFont(bool reset, const platform::LogFont* font, int itemHeight) {
    // Without reset the colours are appended again: a second call takes the list from 143 entries
    // to 286.
    if (reset) {
        clear();
    }
    m_logFont = font ? *font : platform::LogFont::FromQFont(this->font());
    // The value 20 works as a marker rather than a height: with text 16 high the rows become 18.
    if (itemHeight == kDefaultItemHeight) {
        itemHeight = QFontMetrics(m_logFont.ToQFont()).height() + 2;
    }
    m_itemHeight = itemHeight;
    const COLORREF* colors = ColorList();
    for (int i = 0; i < kColorCount; ++i) {
        // Stored as uint to match toUInt in GetItemColor; the text is empty because DrawItem
        // paints the entry.
        addItem(QString(), QVariant::fromValue<uint>(colors[i]));
    }
}

COLORREF clsIconDrawCombo::GetItemColor(int index) const {
    // An index outside the list gives no colour, but an item added without colour data reads as 0,
    // which is black.
    return index >= 0 && index < count() ? itemData(index).toUInt() : platform::kColorNone;
}

void clsIconDrawCombo::DrawItem(QPainter& painter, const QRect& rect, int index,
                                bool selected) const {
    const COLORREF color = index >= 0 ? GetItemColor(index) : platform::kColorNone;
    painter.save();
    // A real colour fills the entry even when the combo is disabled; without one, a disabled combo
    // shows a plain button colour and no text.
    if (!platform::IsColorNone(color)) {
        painter.fillRect(rect, platform::ToQColor(color));
    } else if (!isEnabled()) {
        painter.fillRect(rect, palette().color(QPalette::Button));
    } else {
        painter.fillRect(rect, palette().color(QPalette::Base));
        const QString text =
            platform::StringTable::Text(index == -1 ? kNoneText : kTransparentText);
        const QFont textFont = m_logFont.lfHeight != 0 ? m_logFont.ToQFont() : font();
        // Text that is too tall is left out instead of being cut: a height of 18 needs a rectangle
        // at least 17 high.
        if (QFontMetrics(textFont).height() - 2 < rect.height()) {
            painter.setFont(textFont);
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(rect, Qt::AlignCenter, text);
        }
    }
    if (selected) {
        QStyleOptionFocusRect focus;
        focus.rect = rect;
        focus.palette = palette();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    painter.restore();
}

void clsIconDrawCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws just the frame and arrow; the face is left to DrawItem, with keyboard focus
    // passed as the selected state to get the focus rectangle.
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect face =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItem(painter, face, currentIndex(), hasFocus());
}
