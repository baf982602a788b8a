#pragma once
// The two-column list of the Property Sheet (name, value): one fixed-height row per property,
// a name column whose width the user drags at the divider (one width shared by every list),
// and the rules by which clicks and keys select a row or start editing its value in place.

#include <QPointer>
#include <QTableView>

class clsPropListModel;
class clsPropSheetWnd;

class clsPropListBox : public QTableView {
    Q_OBJECT

public:
    static constexpr int kCellMargin = 1;
    // Within this many pixels of the divider the mouse drags it.
    static constexpr int kDividerReach = 4;
    // The narrowest name column the list takes before any width was set.
    static constexpr int kMinimumNameWidth = 120;

    clsPropListBox(clsPropSheetWnd* sheet, QWidget* parent);

    void SetPropertyModel(clsPropListModel* model);
    clsPropListModel* PropertyModel() const { return m_model; }

    // Starts the edit of the row's value: the edit or choice box over the value cell (a
    // choice box dropped down when asked; a key event is passed on to the box), or the
    // row's browse action. Nothing for a read-only row, a row outside the visible part, or
    // while an edit whose value was refused is still open.
    void BeginEdit(int row, bool dropDown, QEvent* event = nullptr);
    // The row whose value is being edited in place; -1 for none.
    int EditedRow() const { return m_editRow; }

    // Sets the name column: at most the usable width less 16; before any width was set,
    // at least the minimum (less 50 while the divider is dragged, less 30 with the main
    // frame's Property Sheet bar). The width is kept for every list.
    void SetNameColumn(int x);
    int NameColumnWidth() const { return columnWidth(0); }
    // The kept width; 0 until one was set.
    static int StoredNameWidth();
    static void ForgetNameWidth();
    bool IsDraggingDivider() const { return m_dragging; }
    // The flag that makes the Tab release following the end of an edit start nothing.
    void ClearEditEnded() { m_editEnded = false; }
    // New rows: an open edit ends without storing its value.
    void reset() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool IsNearDivider(int x) const;
    void EndDividerDrag();
    // The next choice of a choice row, wrapping to the first, is stored and applied.
    void SelectNextChoice(int row);

    clsPropSheetWnd* m_sheet;
    clsPropListModel* m_model = nullptr;
    int m_editRow = -1;
    QPointer<QWidget> m_editor;
    bool m_dragging = false;
    bool m_editEnded = false;
};
