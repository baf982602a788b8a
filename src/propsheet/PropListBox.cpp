#include "propsheet/PropListBox.h"

#include "common/StatusText.h"
#include "layout/FrameworkGlobals.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropListModel.h"
#include "propsheet/PropItemDelegate.h"
#include "propsheet/PropSheetWnd.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr unsigned kPromptPickItem = 27712; // "Pick an item from the list."
// The value cell keeps this much room right of the name column.
constexpr int kValueRoom = 16;
constexpr int kDragAllowance = 50;
constexpr int kBarAllowance = 30;

int g_nameWidth = 0;

} // namespace

clsPropListBox::clsPropListBox(clsPropSheetWnd* sheet, QWidget* parent)
    : QTableView(parent), m_sheet(sheet) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // The value column fills what the names leave, down to the room kept for it: never
    // more, so the two columns fit the list and it has nothing to scroll sideways. (A
    // stretched column keeps at least its size before it stretched, the header's default
    // size unless told: in a narrow list the columns were wider than the list, which then
    // scrolled the names out of sight to show a value.)
    horizontalHeader()->setMinimumSectionSize(kValueRoom);
    horizontalHeader()->setDefaultSectionSize(kValueRoom);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int rowHeight = fontMetrics().height() + 2 * kCellMargin + 1;
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
}

void clsPropListBox::SetPropertyModel(clsPropListModel* model) {
    m_model = model;
    setModel(model);
}

int clsPropListBox::StoredNameWidth() {
    return g_nameWidth;
}

void clsPropListBox::ForgetNameWidth() {
    g_nameWidth = 0;
}

void clsPropListBox::SetNameColumn(int x) {
    const int usable = viewport()->width();
    x = std::min(x, usable - kValueRoom);
    if (g_nameWidth == 0) {
        int minimum = kMinimumNameWidth;
        if (m_dragging) {
            minimum -= kDragAllowance;
        }
        if (clsFrameworkGlobals::Get().m_pPropSheetBar) {
            minimum -= kBarAllowance;
        }
        x = std::max(x, minimum);
    }
    x = std::max(x, 0);
    g_nameWidth = x;
    if (columnWidth(0) != x) {
        setColumnWidth(0, x);
        viewport()->update();
    }
}

void clsPropListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    SetNameColumn(g_nameWidth != 0 ? g_nameWidth : viewport()->width() * 2 / 5);
}

bool clsPropListBox::IsNearDivider(int x) const {
    return std::abs(x - columnWidth(0)) <= kDividerReach;
}

void clsPropListBox::EndDividerDrag() {
    m_dragging = false;
    viewport()->unsetCursor();
}

void clsPropListBox::BeginEdit(int row, bool dropDown, QEvent* event) {
    if (!m_model || m_editRow >= 0) {
        return;
    }
    clsPropObj* property = m_model->PropertyAt(row);
    const QModelIndex cell = m_model->index(row, clsPropListModel::kValueColumn);
    if (!property || !property->m_editable || !visualRect(cell).intersects(viewport()->rect())) {
        return;
    }
    const bool spread = m_model->Differs(row);
    if (spread) {
        m_model->WriteToAll(row);
    }
    switch (property->GetControlId()) {
    case clsPropObj::kEditBox:
    case clsPropObj::kChoiceCombo: {
        m_editRow = row;
        if (!edit(cell, QAbstractItemView::AllEditTriggers, event)) {
            m_editRow = -1;
            return;
        }
        QWidget* editor = indexWidget(cell);
        m_editor = editor;
        if (!editor) {
            return;
        }
        // A row whose values differed is written into all objects even unchanged.
        editor->setProperty("spread", spread);
        // The key that started the edit goes on to the edit.
        if (event && event->type() == QEvent::KeyPress) {
            QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
            QCoreApplication::sendEvent(target, event);
        }
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && dropDown) {
            combo->showPopup();
        }
        break;
    }
    case clsPropObj::kBrowseButton:
        m_sheet->OnBrowseValue(row);
        break;
    default:
        break;
    }
}

void clsPropListBox::reset() {
    // The row is gone (or holds another value), so the edit must not be stored.
    if (m_editor) {
        clsPropItemDelegate::Detach(m_editor);
    }
    m_editor = nullptr;
    m_editRow = -1;
    QTableView::reset();
}

void clsPropListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    m_editor = nullptr;
    m_editRow = -1;
    m_editEnded = true;
    // The focus comes back to the list unless the user took it elsewhere.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == editor || editor->isAncestorOf(focus) || window()->isAncestorOf(focus)) {
        setFocus();
    }
    viewport()->update();
}

void clsPropListBox::mousePressEvent(QMouseEvent* event) {
    // Only the Tab release right after an edit ended is skipped.
    m_editEnded = false;
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (!m_dragging) {
            setFocus();
        }
        return;
    }
    // An edit whose value was just refused keeps the focus and the row.
    if (m_editRow >= 0) {
        return;
    }
    if (event->button() == Qt::LeftButton && IsNearDivider(pos.x())) {
        m_dragging = true;
        return;
    }
    QTableView::mousePressEvent(event);
    SetStatusBarPrompt(kPromptPickItem);
    const QModelIndex index = indexAt(pos);
    if (event->button() != Qt::LeftButton || !index.isValid()) {
        return;
    }
    // A click in the name column only selects the row.
    if (pos.x() > columnWidth(0) - kCellMargin - 2) {
        BeginEdit(index.row(), true);
    }
}

void clsPropListBox::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (m_dragging) {
        SetNameColumn(x);
        return;
    }
    if (IsNearDivider(x)) {
        viewport()->setCursor(Qt::SplitHCursor);
    } else {
        viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(event);
}

void clsPropListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging) {
        EndDividerDrag();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void clsPropListBox::focusOutEvent(QFocusEvent* event) {
    if (m_dragging) {
        EndDividerDrag();
    }
    QTableView::focusOutEvent(event);
}

void clsPropListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !index.isValid() || m_editRow >= 0 ||
        IsNearDivider(event->position().toPoint().x())) {
        return;
    }
    const clsPropObj* property = m_model->PropertyAt(index.row());
    if (property && property->m_editable && property->GetControlId() == clsPropObj::kChoiceCombo) {
        SelectNextChoice(index.row());
        return;
    }
    BeginEdit(index.row(), false);
}

void clsPropListBox::SelectNextChoice(int row) {
    const auto* choice = dynamic_cast<const clsPropCombo*>(m_model->PropertyAt(row));
    const int count = choice ? choice->GetChoices().GetSize() : 0;
    if (count == 0) {
        return;
    }
    const int next = (choice->GetInitialChoice() + 1) % count;
    m_model->setData(m_model->index(row, clsPropListModel::kValueColumn),
                     choice->GetChoices()[next].value);
    setFocus();
}

void clsPropListBox::keyPressEvent(QKeyEvent* event) {
    // A key pressed in the list is a new stroke: its Tab release starts an edit again.
    m_editEnded = false;
    const int row = currentIndex().row();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        QTableView::keyPressEvent(event);
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (m_model && m_model->rowCount() > 0) {
            const int target = event->key() == Qt::Key_Home ? 0 : m_model->rowCount() - 1;
            setCurrentIndex(m_model->index(target, clsPropListModel::kNameColumn));
        }
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The edit starts when Tab is released.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        event->accept();
        return;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QTableView::keyPressEvent(event);
        return;
    }
    BeginEdit(row, false, event);
}

void clsPropListBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (m_editEnded) {
            m_editEnded = false;
        } else {
            BeginEdit(currentIndex().row(), false);
        }
        return;
    }
    QTableView::keyReleaseEvent(event);
}

bool clsPropListBox::focusNextPrevChild(bool) {
    // Tab belongs to the list: its release starts the edit of the current row.
    return false;
}
