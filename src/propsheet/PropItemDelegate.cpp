/*
 * Draws the cells of a property list and runs the in-place edit of a value, from opening the
 * control to storing what was entered. The state of an edit lives in dynamic properties on the
 * control itself: createEditor marks it with its index, setEditorData adds the value it starts
 * from, and eventFilter acts on marked controls alone. Enter, Tab or a lost focus lead to Commit
 * and Escape to Revert, and both finish an edit through Close, which removes the mark before the
 * view takes the control away. m_committing is set during each write to the model, so that focus
 * changes on the way do not start another commit.
 */
#include "propsheet/PropItemDelegate.h"

#include "controls/GlyphPath.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropListModel.h"
#include "objects/properties/PropStr.h"
#include "platform/Color.h"
#include "platform/PromptService.h"
#include "propsheet/PropListBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <qdrawutil.h>

using platform::COLORREF;

namespace {

// The name's text starts this far right of the cell's left edge.
constexpr int kNameIndent = 2;

// Names of the dynamic properties on an open control. The start value is what Commit compares
// with, kSpread makes it store even an unchanged value, and the index says which cell is edited.
const char* const kStartValue = "startValue";
const char* const kSpread = "spread";
const char* const kIndex = "propertyIndex";

// The edit's value as the model takes it: the text, or the chosen entry's value (the first
// entry's when none is chosen).
QVariant EditorValue(QWidget* editor) {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A list without entries gives an invalid value.
        const int entry = combo->currentIndex() >= 0 ? combo->currentIndex() : 0;
        return combo->itemData(entry);
    }
    return {};
}

// Glyph lists mix colours with coordinates, so a colour has to take their signed type.
int32_t Ref(const QColor& color) {
    return static_cast<int32_t>(platform::FromQColor(color));
}

// Null for an invalid index, so callers test the result and not the index.
clsPropObj* PropertyOf(const QModelIndex& index) {
    return index.data(clsPropListModel::kPropertyRole).value<clsPropObj*>();
}

} // namespace

clsPropItemDelegate::clsPropItemDelegate(clsPropListBox* list)
    : QStyledItemDelegate(list), m_list(list) {}

std::vector<int32_t> clsPropItemDelegate::ThreeDotsGlyph(const QPalette& palette) {
    const int32_t text = Ref(palette.color(QPalette::ButtonText));
    return {3, 8, -1, text, 0, 0, 2, 0, 0, 1, 1, 1, 3, 0, 5,
            0, 3, 1,  4,    1, 6, 0, 8, 0, 6, 1, 7, 1, 0, -1};
}

std::vector<int32_t> clsPropItemDelegate::DropDownGlyph(const QPalette& palette) {
    const int32_t text = Ref(palette.color(QPalette::ButtonText));
    const int32_t window = Ref(palette.color(QPalette::Base));
    std::vector<int32_t> list = {1, 1,  -1, text, 7,  0, 10, 0, 8,  1, 9, 1,  0, 3,  10,
                                 3, 10, 3,  10,   10, 0, 3,  0, 10, 0, 9, 11, 9, -1, window};
    // Adds five groups, from 1, 4, 10, 4 to 1, 8, 10, 8.
    for (int32_t y = 4; y <= 8; ++y) {
        list.insert(list.end(), {1, y, 10, y});
    }
    list.insert(list.end(), {-1, text, 2, 5, 9, 5, 2, 7, 9, 7, 0, -1});
    return list;
}

std::vector<int32_t> clsPropItemDelegate::TextCursorGlyph(const QPalette& palette) {
    const int32_t text = Ref(palette.color(QPalette::ButtonText));
    std::vector<int32_t> list = {2, 1, -1, text};
    // Adds four groups, for y of 2, 4, 6 and 8.
    for (int32_t y = 2; y <= 8; y += 2) {
        list.insert(list.end(), {0, y, 5, y});
    }
    list.insert(list.end(),
                {-1, Ref(palette.color(QPalette::Dark)), 6, 8, 9, 8, -1,
                 Ref(palette.color(QPalette::Highlight)), 7, 0, 7, 10, 6, 7, 9, 7, 0, -1});
    return list;
}

void clsPropItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const clsPropObj* property = PropertyOf(index);
    if (!property) {
        return;
    }
    const QPalette& palette = option.palette;
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // Both branches change the pen, and the view goes on using the same painter for other cells.
    painter->save();
    if (index.column() == clsPropListModel::kNameColumn) {
        painter->fillRect(cell, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(cell.adjusted(kNameIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          ShownName(painter->fontMetrics(), property->GetName(), cell.width()));
        // The grid: along the bottom of the row and at the divider.
        painter->setPen(palette.color(QPalette::Button));
        painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        // QRect's right edge is the last column inside the cell, so the divider is drawn within
        // it; ShownName leaves that column free.
        painter->drawLine(cell.topRight(), cell.bottomRight());
    } else {
        PaintValue(painter, option, index, *property);
    }
    painter->restore();
}

// Returns the name unchanged when it fits, which helpEvent uses to tell whether it was cut. A cell
// 100 pixels wide leaves 97 for the text: 2 go to the indent and 1 to the divider.
QString clsPropItemDelegate::ShownName(const QFontMetrics& metrics, const QString& name,
                                       int cellWidth) {
    // The divider line takes the cell's last column.
    return metrics.elidedText(name, Qt::ElideRight, cellWidth - kNameIndent - 1);
}

bool clsPropItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    const clsPropObj* property = PropertyOf(index);
    if (event->type() == QEvent::ToolTip && property &&
        index.column() == clsPropListModel::kNameColumn) {
        const QString name = property->GetName();
        // Measured the same way as in paint, so the full name pops up only where the cell shows a
        // shortened one.
        if (ShownName(option.fontMetrics, name, option.rect.width()) != name) {
            QToolTip::showText(event->globalPos(), name, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Paints in layers, each over the one before: background and grid line, colour swatch, text,
// button, and the frame of a read-only cell. The button therefore covers the end of a long text.
void clsPropItemDelegate::PaintValue(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index, const clsPropObj& property) const {
    const QPalette& palette = option.palette;
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool edited = m_list->EditedRow() == index.row();
    const bool differs = index.data(clsPropListModel::kDiffersRole).toBool();
    const bool editable = property.m_editable;
    painter->fillRect(cell, palette.color(editable ? QPalette::Base : QPalette::Button));
    painter->setPen(palette.color(QPalette::Button));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());

    QRect text = cell.adjusted(2, 0, 0, 0);
    const bool isColor = property.GetBrowseCaptionId() == clsPropCustColor::kColorCaption;
    if (isColor && !edited && !differs) {
        // The inset leaves a swatch that starts 4 pixels into the cell and is 4 pixels narrower
        // than kSwatchWidth.
        const QRect swatch =
            QRect(cell.left() + 2, cell.top(), kSwatchWidth, cell.height()).adjusted(2, 2, -2, -2);
        // A property can have the colour caption without being a clsPropColor; it is then shown as
        // having no colour, with the cross pattern.
        const auto* color = dynamic_cast<const clsPropColor*>(&property);
        const COLORREF value = color ? color->GetCurrent() : platform::kColorNone;
        const QColor frame = palette.color(QPalette::ButtonText);
        if (value == platform::kColorNone) {
            painter->fillRect(swatch, QBrush(frame, Qt::DiagCrossPattern));
        } else {
            painter->fillRect(swatch, platform::ToQColor(value));
        }
        painter->setPen(frame);
        // A one-pixel outline is drawn one pixel wider and higher than its rectangle, hence the -1
        // to stay within the swatch.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        text.setLeft(swatch.right() + 4);
    }
    painter->setPen(palette.color(editable ? QPalette::Active : QPalette::Disabled,
                                  editable ? QPalette::Text : QPalette::WindowText));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs,
                      index.data(Qt::DisplayRole).toString());

    // The button face of the selected row: a drop-down, browse or "differs" glyph.
    const unsigned control = property.GetControlId();
    // A text row needs no button, unless its values differ: then it gets one that shows the text
    // cursor.
    const bool plainEdit = control == clsPropObj::kEditBox && !differs;
    // While a row is edited the control covers its cell, so the button goes; colour rows keep
    // theirs.
    if (selected && editable && !plainEdit && (!edited || isColor)) {
        // The + 1 makes the face end on the cell's last column, and the height less 1 leaves the
        // grid line visible.
        const QRect face(cell.right() - kButtonWidth + 1, cell.top(), kButtonWidth,
                         cell.height() - 1);
        qDrawWinButton(painter, face, palette, false, &palette.brush(QPalette::Button));
        const QRect inner = face.adjusted(2, 2, -2, -2);
        std::vector<int32_t> glyph;
        // Tested first, so differing values show this glyph whatever control the property has.
        if (differs) {
            glyph = TextCursorGlyph(palette);
        } else if (control == clsPropObj::kBrowseButton) {
            glyph = ThreeDotsGlyph(palette);
        } else {
            glyph = DropDownGlyph(palette);
        }
        DrawGlyphPath(*painter, inner.left(), inner.top(), glyph,
                      palette.color(QPalette::ButtonText));
    }
    if (!editable) {
        painter->setPen(palette.color(QPalette::Disabled, QPalette::WindowText));
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

// Makes a line edit or a drop-down list. Other kinds of control get null, and the view then opens
// no in-place edit.
QWidget* clsPropItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
    const clsPropObj* property = PropertyOf(index);
    if (!property) {
        return nullptr;
    }
    QWidget* editor = nullptr;
    if (property->GetControlId() == clsPropObj::kEditBox) {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        const auto* text = dynamic_cast<const clsPropStr*>(property);
        // The length is limited only for a text property that checks its range.
        if (text && text->HasRangeCheck()) {
            edit->setMaxLength(text->GetMaxLength());
        }
        editor = edit;
    } else if (property->GetControlId() == clsPropObj::kChoiceCombo) {
        auto* combo = new QComboBox(parent);
        // activated comes from the user's choice alone, so filling the list in setEditorData does
        // not trigger a write.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            const_cast<clsPropItemDelegate*>(this)->OnChoiceActivated(combo);
        });
        editor = combo;
    }
    if (editor) {
        // A persistent index follows its row when others are inserted or removed and becomes
        // invalid when the row goes, which Commit checks. Its presence also marks the control as
        // open for eventFilter.
        editor->setProperty(kIndex, QVariant::fromValue(QPersistentModelIndex(index)));
    }
    return editor;
}

void clsPropItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Filled once, when the edit begins; later changes of the row leave the edit alone.
    if (editor->property(kStartValue).isValid()) {
        return;
    }
    const clsPropObj* property = PropertyOf(index);
    if (!property) {
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(property->GetValueText());
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The choices in order, each with its value; the current value's entry, else the
        // first, is chosen.
        if (const auto* choice = dynamic_cast<const clsPropCombo*>(property)) {
            for (const auto& entry : choice->GetChoices()) {
                combo->addItem(entry.text, entry.value);
            }
            // Only possible once the entries are in the list.
            combo->setCurrentIndex(choice->GetInitialChoice());
        }
    }
    // Read back from the control, not from the property, so that Commit compares like with like.
    // If the length limit cuts "Heading" to "Headi", the start value is "Headi" too, and leaving
    // the edit untouched stores nothing.
    editor->setProperty(kStartValue, EditorValue(editor));
}

void clsPropItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const {
    editor->setGeometry(option.rect);
}

// Receives the control's events before the control does; true keeps an event from it. The base
// class's filter is not called, so the handling of keys and focus is decided here alone.
bool clsPropItemDelegate::eventFilter(QObject* object, QEvent* event) {
    // Only open edits are watched; one that is closing takes no part.
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || !editor->property(kIndex).isValid()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The keys that end an edit belong to the edit, not to the window's shortcuts.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
                // An accepted override reaches the control as an ordinary key press, which the
                // case below handles.
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Escape:
            Revert(editor);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab commits like Enter and is consumed, so it neither moves the focus nor opens the
            // next cell.
            Commit(editor);
            return true;
        default:
            return false;
        }
    case QEvent::FocusOut: {
        // A popup of the control (its list, a context menu) and the message about a
        // refused value take the focus for a while only.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* focus = QApplication::focusWidget();
        // The flag covers the message box that Commit shows, and the last test covers focus that
        // went to a child of the control.
        if (m_committing || reason == Qt::PopupFocusReason || QApplication::activePopupWidget() ||
            (focus && editor->isAncestorOf(focus))) {
            return false;
        }
        Commit(editor);
        // Committed, but not consumed: the control still has to deal with losing the focus.
        return false;
    }
    default:
        return false;
    }
}

// Stores the control's value and ends the edit. A refused value leaves the edit open, with the
// focus back in it, and returns false, as does a call during another commit.
bool clsPropItemDelegate::Commit(QWidget* editor) {
    if (m_committing) {
        return false;
    }
    const QModelIndex index = editor->property(kIndex).value<QPersistentModelIndex>();
    const QVariant value = EditorValue(editor);
    const QVariant start = editor->property(kStartValue);
    // An invalid index means the row is gone, so there is nowhere to store the value.
    if (!index.isValid() || (value == start && !editor->property(kSpread).toBool())) {
        // Nothing changed: the edit ends without an undo step.
        Close(editor);
        return true;
    }
    // Storing can make the list rebuild itself and delete the control, so it may be touched
    // afterwards only if this pointer is still set.
    QPointer<QWidget> alive(editor);
    // Stays set until the message is closed: the message takes the focus, and the FocusOut it
    // causes would otherwise commit the refused value again.
    m_committing = true;
    auto* model = const_cast<QAbstractItemModel*>(index.model());
    const bool stored = model->setData(index, value);
    if (!stored) {
        const auto* properties = qobject_cast<const clsPropListModel*>(model);
        if (properties && !properties->LastError().isEmpty()) {
            platform::ShowMessage(properties->LastError(),
                                  platform::MB_OK | platform::MB_ICONWARNING);
        }
    }
    m_committing = false;
    if (!alive) {
        return stored;
    }
    if (!stored) {
        // Text goes back to the start value, selected and ready to be typed over; a list keeps the
        // refused choice.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(start.toString());
            edit->selectAll();
        }
        editor->setFocus();
        return false;
    }
    Close(editor);
    return true;
}

// Ends the edit without writing to the model. A choice that OnChoiceActivated has already stored
// therefore stays stored.
void clsPropItemDelegate::Revert(QWidget* editor) {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(editor->property(kStartValue).toString());
    }
    Close(editor);
}

void clsPropItemDelegate::Detach(QWidget* editor) {
    // An invalid value removes the property, so eventFilter ignores the control from here on and
    // Commit would find no index.
    editor->setProperty(kIndex, QVariant());
}

void clsPropItemDelegate::Close(QWidget* editor) {
    // The filter stays quiet while the editor goes: its focus loss is no commit.
    Detach(editor);
    // Asks the view to remove the control; NoHint keeps it from opening another cell's edit.
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Stores a choice as soon as it is made, for properties that ask for it, and leaves the list open.
// Other properties wait for Commit.
void clsPropItemDelegate::OnChoiceActivated(QWidget* editor) {
    const QModelIndex index = editor->property(kIndex).value<QPersistentModelIndex>();
    const clsPropObj* property = PropertyOf(index);
    if (!property || !property->m_applyAtOnce) {
        return;
    }
    const QVariant value = EditorValue(editor);
    if (value == editor->property(kStartValue)) {
        return;
    }
    QPointer<QWidget> alive(editor);
    m_committing = true;
    auto* model = const_cast<QAbstractItemModel*>(index.model());
    const bool stored = model->setData(index, value);
    m_committing = false;
    // After a refusal the start value stays as it was, so a later Commit still sees a change,
    // tries again and shows the error.
    if (alive && stored) {
        // The stored choice is the new starting point; otherwise the Commit on leaving would write
        // it a second time, as another undo step.
        editor->setProperty(kStartValue, value);
        editor->setProperty(kSpread, false);
    }
}
