#pragma once
// Paints the rows of the Property Sheet's list and makes its in-place controls: an edit box
// for numbers and texts, a choice box for choices. The control's value is stored and applied
// when it loses the focus or Enter or Tab is pressed; a refused value shows the message and
// the edit goes back to the text it had when the edit began, keeping the focus. Escape puts
// the text back and ends the edit without a change.

#include <QStyledItemDelegate>
#include <cstdint>
#include <vector>

class clsPropListBox;
class clsPropObj;

class clsPropItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Width of the push-button face in the selected row's value cell.
    static constexpr int kButtonWidth = 16;
    // Width of a colour value's swatch (its frame included).
    static constexpr int kSwatchWidth = 20;

    explicit clsPropItemDelegate(clsPropListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Values reach the model only through the delegate's own commit, which can refuse them.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // A name too wide for its cell shows its whole text as the tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The name as a name cell of the width shows it: cut with an ellipsis when too wide.
    static QString ShownName(const QFontMetrics& metrics, const QString& name, int cellWidth);

    // The edit no longer stores its value: its losing the focus ends nothing.
    static void Detach(QWidget* editor);

    // The glyph lists drawn on the value cell's button face (origin first, pen changes as
    // (-1, colour), lines as x1, y1, x2, y2).
    static std::vector<int32_t> ThreeDotsGlyph(const QPalette& palette);
    static std::vector<int32_t> DropDownGlyph(const QPalette& palette);
    static std::vector<int32_t> TextCursorGlyph(const QPalette& palette);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Stores and applies the editor's value; true when the edit ended.
    bool Commit(QWidget* editor);
    void Revert(QWidget* editor);
    void Close(QWidget* editor);
    // The choice box picked an entry: applied at once when the property asks for it.
    void OnChoiceActivated(QWidget* editor);
    void PaintValue(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const clsPropObj& property) const;

    clsPropListBox* m_list;
    bool m_committing = false;
};
