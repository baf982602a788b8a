/*
 * Lists the installed fonts from Qt's font database and finds them again by item text or by face
 * and character set. m_entries owns the clsFontEntry objects while each item's data holds a bare
 * pointer to one, so the items and the entries have to be replaced together. FillFontList does
 * this in one pass: collect, label, sort, add. EntryAt is the one way from an item to its entry,
 * for the delegate as well as for both searches.
 */
#include "controls/FontNameCombo.h"

#include "controls/IconSet.h"

#include <QCollator>
#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <map>

namespace {

// Character sets of the fonts the bar lists.
constexpr uint8_t kAnsiCharSet = 0;
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kSymbolCharSet = 2;
constexpr int kMinItemHeight = 15;

// Draws an item: its mark at the left, the text 22 pixels in.
class FontItemDelegate : public QStyledItemDelegate {
public:
    // The delegate is a child of the combo it points to, so it does not outlive it. The mark is
    // rendered once here rather than at each paint.
    explicit FontItemDelegate(clsFontNameCombo* combo)
        : QStyledItemDelegate(combo), m_combo(combo),
          m_mark(clsIconSet::Render(QStringLiteral("font-scalable"),
                                    QSize(clsFontNameCombo::kMarkWidth, kMinItemHeight), 1.0)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        const clsFontEntry* entry = m_combo->EntryAt(index.row());
        // The flag is set from Qt's test for smooth scaling, so the mark stands for any scalable
        // font, not only for TrueType files.
        if (entry && (entry->flags & clsFontEntry::kTrueType)) {
            painter->drawImage(option.rect.topLeft(), m_mark);
        }
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(clsFontNameCombo::kTextOffset, 0, 0, 0),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(Qt::DotLine);
            // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width
            // and height; the shrinking keeps it inside the item.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {m_combo->width(), std::max(kMinItemHeight, option.fontMetrics.height())};
    }

private:
    clsFontNameCombo* m_combo;
    QImage m_mark;
};

} // namespace

clsFontNameCombo::clsFontNameCombo(QWidget* parent) : clsLocalCombo(parent) {
    LimitText(kTextLimit);
    setItemDelegate(new FontItemDelegate(this));
}

// The text is saved first because clearing the list loses it. Pointers returned earlier by EntryAt
// or FindEntry are invalid after this call.
void clsFontNameCombo::FillFontList(uint8_t charSet) {
    const QString text = currentText();
    // The items go before the entries, so that none is left pointing at a deleted entry.
    clear();
    m_entries.clear();
    // Latin fonts stand for the ANSI set, symbol fonts for the symbol set.
    for (const QString& family : QFontDatabase::families()) {
        const auto systems = QFontDatabase::writingSystems(family);
        for (auto [system, set] : {std::pair{QFontDatabase::Latin, kAnsiCharSet},
                                   std::pair{QFontDatabase::Symbol, kSymbolCharSet}}) {
            // A family that supports both systems gives two entries, and one that supports neither
            // is not listed. Set 1 takes both kinds, while 2 takes only the symbol entries.
            if (!systems.contains(system) || (charSet != kDefaultCharSet && charSet != set)) {
                continue;
            }
            auto entry = std::make_unique<clsFontEntry>();
            entry->faceName = family.left(31);
            entry->scriptName = QFontDatabase::writingSystemName(system);
            entry->charSet = set;
            entry->flags =
                QFontDatabase::isSmoothlyScalable(family) ? uint32_t(clsFontEntry::kTrueType) : 0u;
            m_entries.push_back(std::move(entry));
        }
    }
    // Counts how often each face occurs, since only a repeated one needs its script: a face found
    // for both systems becomes "Name (Latin)" and "Name (Symbol)", a single one stays "Name".
    std::map<QString, int> faces;
    for (const auto& entry : m_entries) {
        ++faces[entry->faceName];
    }
    std::vector<std::pair<QString, const clsFontEntry*>> items;
    for (const auto& entry : m_entries) {
        QString itemText = entry->faceName;
        if (faces[entry->faceName] > 1 && !entry->scriptName.isEmpty()) {
            itemText += QStringLiteral(" (") + entry->scriptName + u')';
        }
        items.emplace_back(itemText, entry.get());
    }
    QCollator collator;
    // The stable sort leaves items that the collation holds equal in the order the database gave
    // them.
    std::stable_sort(items.begin(), items.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(a.first, b.first) < 0;
    });
    for (const auto& [itemText, entry] : items) {
        addItem(itemText, QVariant::fromValue(static_cast<const void*>(entry)));
    }
    // Qt selects the first item added to an empty combo box; this undoes that before the saved
    // text returns.
    setCurrentIndex(-1);
    SetTheText(text, false);
}

const clsFontEntry* clsFontNameCombo::EntryAt(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return static_cast<const clsFontEntry*>(itemData(index).value<const void*>());
}

// Compares the whole item text, script included: for a face listed twice, the bare name finds
// nothing.
const clsFontEntry* clsFontNameCombo::FindEntry(const QString& text) const {
    return EntryAt(findText(text, Qt::MatchExactly));
}

// Compares the entry's face rather than the item text, so it also finds items labelled with a
// script. An item that is already current is not set again, as this runs on each refresh of the
// bar.
void clsFontNameCombo::MatchFont(const QString& face, uint8_t charSet) {
    for (int i = 0; i < count(); ++i) {
        const clsFontEntry* entry = EntryAt(i);
        if (entry && entry->faceName == face &&
            (charSet == kDefaultCharSet || entry->charSet == charSet)) {
            if (i != currentIndex()) {
                setCurrentIndex(i);
            }
            return;
        }
    }
    SetTheText(face, true);
}
