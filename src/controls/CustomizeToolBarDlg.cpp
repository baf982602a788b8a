/*
 * Shows the bar's buttons in two lists and applies each edit to the bar itself, so the lists are
 * only a view and hold no pending changes. Add, Remove and Move change the bar's buttons, call its
 * OnToolBarChange and then Refill, which rebuilds both lists from the bar. A row of the current
 * list is the index of the button in the bar, and the edits rely on that. The constructor and the
 * destructor bracket the work with OnBeginAdjust and OnEndAdjust.
 */
#include "controls/CustomizeToolBarDlg.h"

#include "controls/CustToolBar.h"
#include "controls/IconSet.h"
#include "platform/StringTable.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <set>

using platform::StringTable;

namespace {

// Where an entry of the available list comes from: -1 a new separator, else the index in
// the bar's default set.
constexpr int kNewSeparator = -1;

// Finds the name by command in the bar's default set, asking for index after index until
// OnGetButtonInfo has nothing more. A separator that carries a command is looked up like a button;
// a command outside the default set gives an empty text.
QString ButtonText(const clsCustToolBar& bar, const ToolButton& button) {
    if (button.IsSeparator() && button.idCommand == 0) {
        return StringTable::Text(clsCustomizeToolBarDlg::kSeparator);
    }
    for (int i = 0;; ++i) {
        const auto info = bar.OnGetButtonInfo(i);
        if (!info) {
            break;
        }
        if (info->first.idCommand == button.idCommand) {
            return info->second;
        }
    }
    return {};
}

// The data is the default set's index (or kNewSeparator) in the available list, where Add reads it
// back, and the bar's index in the current list. The item has no owner until addItem takes it.
QListWidgetItem* MakeItem(const clsCustToolBar& bar, const ToolButton& button, int data) {
    auto* item = new QListWidgetItem(ButtonText(bar, button));
    QIcon icon;
    if (!button.IsSeparator()) {
        icon = clsIconSet::Icon(static_cast<unsigned>(button.idCommand));
    }
    if (icon.isNull()) {
        // An empty picture keeps the names of separators and of buttons without a picture
        // in line with the others.
        QPixmap blank(clsIconSet::kGrid, clsIconSet::kGrid);
        blank.fill(Qt::transparent);
        icon = QIcon(blank);
    }
    item->setIcon(icon);
    item->setData(Qt::UserRole, data);
    return item;
}

// Wide enough for its longest entry, picture and name, beside a scroll bar.
void FitToEntries(QListWidget* list) {
    // Must run after the list is filled, since the column's width hint comes from its entries.
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
}

} // namespace

clsCustomizeToolBarDlg::clsCustomizeToolBarDlg(clsCustToolBar* bar, QWidget* parent)
    : QDialog(parent != nullptr ? parent : bar->window()), m_bar(bar),
      m_available(new QListWidget(this)), m_current(new QListWidget(this)),
      m_add(new QPushButton(StringTable::Text(kAdd), this)),
      m_remove(new QPushButton(StringTable::Text(kRemove), this)),
      m_up(new QPushButton(StringTable::Text(kMoveUp), this)),
      m_down(new QPushButton(StringTable::Text(kMoveDown), this)) {
    setWindowTitle(StringTable::Text(kTitle));
    for (QListWidget* list : {m_available, m_current}) {
        list->setIconSize(QSize(clsIconSet::kGrid, clsIconSet::kGrid));
    }
    auto* reset = new QPushButton(StringTable::Text(kReset), this);
    auto* close = new QPushButton(StringTable::Text(kClose), this);
    auto* layout = new QGridLayout(this);
    auto* availableLabel = new QLabel(StringTable::Text(kAvailable), this);
    availableLabel->setBuddy(m_available);
    auto* currentLabel = new QLabel(StringTable::Text(kCurrent), this);
    currentLabel->setBuddy(m_current);
    layout->addWidget(availableLabel, 0, 0);
    layout->addWidget(currentLabel, 0, 2);
    // Both lists span rows 1 to 5. Row 5 takes all spare height, so the buttons in rows 1 to 4
    // stay together at the top.
    layout->addWidget(m_available, 1, 0, 5, 1);
    layout->addWidget(m_add, 2, 1);
    layout->addWidget(m_remove, 3, 1);
    layout->addWidget(m_current, 1, 2, 5, 1);
    layout->addWidget(close, 1, 3);
    layout->addWidget(reset, 2, 3);
    layout->addWidget(m_up, 3, 3);
    layout->addWidget(m_down, 4, 3);
    layout->setRowStretch(5, 1);
    connect(m_add, &QPushButton::clicked, this, &clsCustomizeToolBarDlg::Add);
    connect(m_remove, &QPushButton::clicked, this, &clsCustomizeToolBarDlg::Remove);
    connect(m_up, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { Move(1); });
    connect(reset, &QPushButton::clicked, this,
            [this] { Reset(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_available, &QListWidget::itemDoubleClicked, this, &clsCustomizeToolBarDlg::Add);
    connect(m_current, &QListWidget::itemDoubleClicked, this, &clsCustomizeToolBarDlg::Remove);
    // Connected before the first Refill, so UpdateButtons can also run while the lists are being
    // emptied and filled.
    connect(m_available, &QListWidget::currentRowChanged, this,
            &clsCustomizeToolBarDlg::UpdateButtons);
    connect(m_current, &QListWidget::currentRowChanged, this,
            &clsCustomizeToolBarDlg::UpdateButtons);
    // Comes before any edit, so that a Reset without Ctrl has the buttons of this moment to return
    // to.
    m_bar->OnBeginAdjust();
    Refill(0);
}

// Ends the customisation however the dialog was closed. The bar must still exist at this point.
clsCustomizeToolBarDlg::~clsCustomizeToolBarDlg() {
    m_bar->OnEndAdjust();
}

void clsCustomizeToolBarDlg::Refill(int currentRow) {
    m_available->clear();
    m_current->clear();
    std::set<int> present;
    for (int i = 0; i < m_bar->GetButtonCount(); ++i) {
        const ToolButton& button = m_bar->GetButton(i);
        present.insert(button.idCommand);
        m_current->addItem(MakeItem(*m_bar, button, i));
    }
    // A separator can always be added; the default set's buttons while the bar lacks them.
    ToolButton separator;
    separator.fsStyle = ToolButton::kSeparator;
    m_available->addItem(MakeItem(*m_bar, separator, kNewSeparator));
    for (int i = 0;; ++i) {
        const auto info = m_bar->OnGetButtonInfo(i);
        if (!info) {
            break;
        }
        const ToolButton& button = info->first;
        // Command 0 marks a plain separator, which the first row already offers. With the default
        // commands 10, 0, 20 and only 10 on the bar, the list shows the separator and then 20 with
        // data 2.
        if (button.idCommand != 0 && !present.contains(button.idCommand)) {
            m_available->addItem(MakeItem(*m_bar, button, i));
        }
    }
    FitToEntries(m_available);
    FitToEntries(m_current);
    m_available->setCurrentRow(0);
    // The inner max keeps the upper bound from falling below 0 on an empty bar, which clamp does
    // not allow. After the last of four buttons is removed, row 3 becomes 2.
    m_current->setCurrentRow(std::clamp(currentRow, 0, std::max(0, m_current->count() - 1)));
    // The signals come only when a row changes, so the buttons are also brought up to date here.
    UpdateButtons();
}

void clsCustomizeToolBarDlg::UpdateButtons() {
    const int row = m_current->currentRow();
    m_add->setEnabled(m_available->currentRow() >= 0);
    m_remove->setEnabled(row >= 0 && row < m_current->count());
    // Also false for -1, when nothing is selected.
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_current->count());
}

void clsCustomizeToolBarDlg::Add() {
    const QListWidgetItem* item = m_available->currentItem();
    if (item == nullptr) {
        return;
    }
    const int source = item->data(Qt::UserRole).toInt();
    ToolButton button;
    if (source == kNewSeparator) {
        button.fsStyle = ToolButton::kSeparator;
        // For a separator this field holds its width, not a picture index.
        button.iBitmap = ToolButton::kSeparatorWidth;
    } else {
        // Refill stored an index for which OnGetButtonInfo had an answer, so the result is not
        // tested; the default set must not shrink while the dialog is open.
        button = m_bar->OnGetButtonInfo(source)->first;
    }
    const int at = std::max(0, m_current->currentRow());
    m_bar->InsertButton(at, button);
    m_bar->OnToolBarChange();
    // Keeps the same button selected, so repeated adds line up in order: with A B and B selected,
    // adding X and then Y gives A X Y B.
    Refill(at + 1);
}

void clsCustomizeToolBarDlg::Remove() {
    const int row = m_current->currentRow();
    if (row < 0 || row >= m_bar->GetButtonCount()) {
        return;
    }
    m_bar->DeleteButton(row);
    m_bar->OnToolBarChange();
    // Selects the button that moved up into the freed row, or the new last one.
    Refill(row);
}

void clsCustomizeToolBarDlg::Move(int step) {
    const int row = m_current->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_bar->GetButtonCount()) {
        return;
    }
    // A copy, because the button is deleted before it is inserted again.
    const ToolButton button = m_bar->GetButton(row);
    m_bar->DeleteButton(row);
    // The target needs no correction for the deletion: moving A in A B C by 1 leaves B C, and
    // inserting at 1 gives B A C.
    m_bar->InsertButton(to, button);
    m_bar->OnToolBarChange();
    Refill(to);
}

void clsCustomizeToolBarDlg::Reset(bool withCtrl) {
    m_bar->OnReset(withCtrl);
    Refill(0);
}
