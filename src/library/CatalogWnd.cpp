/*
 * Shows the active library as a scrolling grid or list and turns mouse, drag, clipboard and
 * command input into changes to it. GetItemRect is the geometry shared by painting, hit tests,
 * scrolling and the rename editors. It depends on the columns and margin set by RecalcLayout,
 * which must run again when the width, view mode or item count changes. Edits run through Change
 * or DropDataObject, which lay out afterwards. The selection, the press record and the drag source
 * carry state from one event to the next, and an open rename is ended before the geometry under
 * its editor moves.
 */
#include "library/CatalogWnd.h"

#include "common/StatusText.h"
#include "controls/BarColors.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogManager.h"
#include "library/CatalogObj.h"
#include "library/CatalogPaintSettings.h"
#include "library/CatalogTransfer.h"
#include "platform/ClipboardOffer.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr unsigned kSelectPrompt = 28599; // "Select an object (icon) and drag ..."

QColor Colour(const clsCatalogPaintSettings::Colour& c) {
    return platform::ToQColor(c.value);
}

} // namespace

clsCatalogWnd::clsCatalogWnd(CatalogList& libraries, clsCatalogPaintSettings& settings,
                             QWidget* parent)
    : QAbstractScrollArea(parent), m_libraries(libraries), m_settings(settings),
      m_nViewMode(settings.initialViewMode), m_pGridEditor(new QPlainTextEdit(viewport())),
      m_pListEditor(new QLineEdit(viewport())) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_itemFont.setFamily(settings.itemFontFace);
    // The setting counts tenths of a point, so 85 gives 8.5 points.
    m_itemFont.setPointSizeF(settings.itemFontSize / 10.0);
    for (QWidget* editor :
         {static_cast<QWidget*>(m_pGridEditor), static_cast<QWidget*>(m_pListEditor)}) {
        editor->setFont(m_itemFont);
        editor->hide();
        // The filter lets eventFilter see the editors' keys and their loss of focus, which is how
        // a rename ends.
        editor->installEventFilter(this);
    }
    m_pGridEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pGridEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pListEditor->setAlignment(Qt::AlignHCenter);

    m_nLineHeight = QFontMetrics(m_itemFont).height();
    // The settings are held by reference, so these heights are written into the caller's object.
    // The 4 is two pixels above and two below the text, as in GetItemRect and DrawItemName.
    m_settings.cellHeight[clsCatalogPaintSettings::kNamesOnly] = m_nLineHeight + 4;
    // With two name lines of 13 pixels, margin 2, gap 3 and icon size 32 this is 26 + 4 + 4 + 9 +
    // 32 = 75. A larger configured height is kept.
    const int tall = m_settings.nameLines * m_nLineHeight + 2 * m_settings.iconMargin + 4 +
                     3 * m_settings.gap + m_settings.iconSize;
    for (int mode :
         {clsCatalogPaintSettings::kIconsAndNames, clsCatalogPaintSettings::kSingleColumn}) {
        m_settings.cellHeight[mode] = std::max(m_settings.cellHeight[mode], tall);
    }
    RecalcLayout();
}

clsCatalogWnd::~clsCatalogWnd() = default;

clsCatalog* clsCatalogWnd::GetLibrary() const {
    return m_libraries.GetActiveLibrary();
}

bool clsCatalogWnd::IsReadOnly() const {
    // Having no library counts as read-only, so callers that test this first can use GetLibrary()
    // without a null check.
    return GetLibrary() == nullptr || GetLibrary()->IsReadOnly();
}

void clsCatalogWnd::ShowActiveLibrary() {
    // The rename must end while m_nSelected still names its item; with the selection already at
    // -1, EndRename would drop the typed text.
    FinishRenameFirst();
    RecalcLayout();
    m_nSelected = -1;
    viewport()->update();
}

void clsCatalogWnd::SetViewMode(int mode) {
    FinishRenameFirst();
    // The mode indexes the cell size tables in the settings, so it has to stay in their range.
    m_nViewMode = std::clamp(mode, 0, 3);
    RecalcLayout();
    viewport()->update();
}

void clsCatalogWnd::SelectItem(int index) {
    const int count = GetLibrary() ? GetLibrary()->GetItemCount() : 0;
    // An index outside the library, -1 included, clears the selection.
    m_nSelected = index >= 0 && index < count ? index : -1;
    if (m_nSelected >= 0) {
        const QRect cell = GetItemRect(m_nSelected, kCell);
        QScrollBar* bar = verticalScrollBar();
        // Scrolls just far enough to show the cell. Its rectangle is relative to the viewport, so
        // with a height of 200 and a cell bottom at 229 the bar moves by 229 + 1 - 200 = 30.
        if (cell.bottom() >= viewport()->height()) {
            bar->setValue(bar->value() + cell.bottom() + 1 - viewport()->height());
        } else if (cell.top() < 0) {
            bar->setValue(bar->value() + cell.top());
        }
    }
    viewport()->update();
}

// --- layout ---

QSize clsCatalogWnd::CellSize() const {
    const int width = m_nViewMode >= clsCatalogPaintSettings::kNamesOnly
                          ? viewport()->width()
                          : m_settings.cellWidth[m_nViewMode];
    // At least one pixel each way, because RecalcLayout and HitTestInsert divide by these sizes.
    return {std::max(width, 1), std::max(m_settings.cellHeight[m_nViewMode], 1)};
}

int clsCatalogWnd::TextHeight() const {
    return m_nLineHeight *
           (m_nViewMode == clsCatalogPaintSettings::kNamesOnly ? 1 : m_settings.nameLines);
}

void clsCatalogWnd::RecalcLayout() {
    const QSize cell = CellSize();
    const int client = viewport()->width();
    if (m_nViewMode <= clsCatalogPaintSettings::kIconsOnly) {
        m_nColumns = std::max(client / cell.width(), 1);
        // Half of the leftover width goes to the left: a viewport of 250 with cells of 80 holds 3
        // columns, leaves 10 and gives a margin of 5.
        m_nLeftMargin = client > cell.width() ? client % cell.width() / 2 : 0;
    } else {
        m_nColumns = 1;
        m_nLeftMargin = 0;
    }
    const int count = GetLibrary() ? GetLibrary()->GetItemCount() : 0;
    // Rounds up, so that a partly filled last row counts: 7 items in 3 columns make (7 + 2) / 3 =
    // 3 rows.
    const int rows = (count + m_nColumns - 1) / m_nColumns;
    const int total = std::max(cell.height() * rows - 1, 0);
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(cell.height());
    // The range is the content height minus the viewport height. Three rows of 75 give a total of
    // 224, and a viewport of 200 then scrolls from 0 to 25. Content that fits gives 0.
    bar->setRange(0, std::max(total + 1 - viewport()->height(), 0));
}

QRect clsCatalogWnd::GetItemRect(int index, ItemPart part) const {
    const QSize cell = CellSize();
    const int row = index / m_nColumns;
    const int column = index % m_nColumns;
    // Items run row by row, so with 3 columns item 7 is in row 2, column 1. Subtracting the scroll
    // position makes the result a viewport rectangle, with a negative top for rows scrolled off
    // above.
    const QRect box(cell.width() * column + m_nLeftMargin,
                    cell.height() * row - verticalScrollBar()->value(), cell.width(),
                    cell.height());
    if (part == kCell) {
        return box;
    }
    const int iconBox = m_settings.iconSize + 2 * m_settings.iconMargin;
    const int nameHeight = TextHeight() + 4;
    int offset = 0;
    switch (m_nViewMode) {
    case clsCatalogPaintSettings::kIconsOnly:
        offset = (cell.height() - iconBox) / 2;
        break;
    case clsCatalogPaintSettings::kNamesOnly:
        offset = (cell.height() - nameHeight) / 2;
        break;
    default:
        // Centres icon box, gap and name as one stack. In a cell of 75 with an icon box of 36, a
        // gap of 3 and a name of 30, 6 pixels remain and the stack starts 3 down.
        offset = (cell.height() - m_settings.gap - iconBox - nameHeight) / 2;
        break;
    }
    // In a cell too short for its contents the stack starts at the top edge instead of reaching
    // into the row above.
    offset = std::max(offset, 0);
    if (part == kIconBox) {
        const int centre = (box.left() + box.left() + box.width()) / 2;
        return {centre - iconBox / 2, box.top() + offset, iconBox, iconBox};
    }
    const int top = m_nViewMode == clsCatalogPaintSettings::kNamesOnly
                        ? box.top() + offset
                        : box.top() + offset + m_settings.gap + iconBox;
    return {box.left(), top, box.width(), nameHeight};
}

int clsCatalogWnd::HitTest(QPoint point) const {
    const int count = GetLibrary() ? GetLibrary()->GetItemCount() : 0;
    for (int i = 0; i < count; ++i) {
        // Just the parts drawn in this mode can be hit. The rest of a cell, such as the space
        // beside the icon, yields -1, and a press there clears the selection.
        if ((m_nViewMode != clsCatalogPaintSettings::kNamesOnly &&
             GetItemRect(i, kIconBox).contains(point)) ||
            (m_nViewMode != clsCatalogPaintSettings::kIconsOnly &&
             GetItemRect(i, kNameBox).contains(point))) {
            return i;
        }
    }
    return -1;
}

int clsCatalogWnd::HitTestInsert(QPoint point) const {
    const QSize cell = CellSize();
    const int s = verticalScrollBar()->value();
    int index = 0;
    if (m_nViewMode <= clsCatalogPaintSettings::kIconsOnly) {
        // Adding half a cell puts the boundary at the middle of an item. With cells of 80 and a
        // margin of 5, x = 40 gives 75 / 80 = 0, before the first item, and x = 50 gives 85 / 80 =
        // 1, after it. Past the middle of the last column the result is the start of the next row,
        // which is the same place in the order.
        index = (point.x() + cell.width() / 2 - m_nLeftMargin) / cell.width() +
                (point.y() + s) / cell.height() * m_nColumns;
    } else {
        index = (point.y() + s + cell.height() / 2) / cell.height();
    }
    const int count = GetLibrary() ? GetLibrary()->GetItemCount() : 0;
    // Points below or beyond the last item mean an insertion at the end.
    return std::min(index, count);
}

// --- painting ---

QString clsCatalogWnd::FitNameLine(const QString& name, qsizetype& pos, int width, bool lastLine,
                                   const QFontMetrics& metrics) {
    // Lays out one line from pos and moves pos past the characters it used, so DrawItemName can
    // call it again for the next line. A carriage return ends the line even when there is more
    // room.
    qsizetype end = name.indexOf(QLatin1Char('\r'), pos);
    if (end < 0) {
        end = name.size();
    }
    const QString rest = name.mid(pos, end - pos);
    QString line;
    if (metrics.horizontalAdvance(rest) <= width) {
        line = rest;
        pos += rest.size();
        // The line break is consumed with its line; otherwise the next call would start on it and
        // produce an empty line.
        if (name.mid(pos, 2) == QLatin1String("\r\n")) {
            pos += 2;
        }
    } else {
        const QString ellipsis = QStringLiteral("...");
        // Room for the dots is set aside on the last line alone, since earlier lines continue
        // below.
        const int room = width - (lastLine ? metrics.horizontalAdvance(ellipsis) : 0);
        qsizetype fits = 0;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= room) {
            ++fits;
        }
        // Breaks at the last blank that fits. If "red apple p" fits from "red apple pie", the line
        // is "red apple" and the next one starts with the blank. A blank at position 0 is
        // therefore no break point: it would give an empty line and leave pos where it was.
        const qsizetype blank = rest.left(fits).lastIndexOf(QLatin1Char(' '));
        line = rest.left(blank > 0 ? blank : fits);
        pos += line.size();
    }
    // Text may also remain behind a line break, so the dots can follow a line that fitted whole.
    if (lastLine && pos < name.size()) {
        line += QStringLiteral("...");
    }
    return line;
}

void clsCatalogWnd::paintEvent(QPaintEvent*) {
    // Everything is drawn into an off-screen image and copied in one step, which avoids flicker.
    // The whole viewport is drawn whatever region was asked for.
    QImage buffer(viewport()->size(), QImage::Format_RGB32);
    buffer.fill(Colour(m_settings.background));
    if (GetLibrary() != nullptr) {
        QPainter dc(&buffer);
        for (int i = 0; i < GetLibrary()->GetItemCount(); ++i) {
            if (GetItemRect(i, kCell).intersects(buffer.rect())) {
                DrawItem(dc, i);
            }
        }
    }
    QPainter(viewport()).drawImage(0, 0, buffer);
}

void clsCatalogWnd::DrawItem(QPainter& dc, int index) {
    DrawItemFrame(dc, index);
    DrawItemIcon(dc, index);
    DrawItemName(dc, index);
}

void clsCatalogWnd::DrawItemFrame(QPainter& dc, int index) {
    if (m_nViewMode == clsCatalogPaintSettings::kNamesOnly) {
        return;
    }
    const QRect box = GetItemRect(index, kIconBox);
    // The highlight depends on the focus as well as the selection, which is why both focus events
    // repaint.
    if (index == m_nSelected && hasFocus()) {
        dc.fillRect(box, Colour(m_settings.highlight));
        return;
    }
    if (m_settings.iconMargin <= 0) {
        return;
    }
    dc.fillRect(box, Colour(m_settings.face));
    Draw3dRect(dc, box, Colour(m_settings.edgeHighlight), Colour(m_settings.edgeShadow));
    // The inner edge lies one pixel outside the icon, with its colours swapped so that it looks
    // sunken inside the raised outer edge. A margin of 4 gives an inset of 3.
    const int inset = m_settings.iconMargin - 1;
    Draw3dRect(dc, box.adjusted(inset, inset, -inset, -inset), Colour(m_settings.edgeShadow),
               Colour(m_settings.edgeHighlight));
}

void clsCatalogWnd::DrawItemIcon(QPainter& dc, int index) {
    if (m_nViewMode == clsCatalogPaintSettings::kNamesOnly) {
        return;
    }
    const QRect box = GetItemRect(index, kIconBox);
    const int size = m_settings.iconSize;
    GetLibrary()->GetItem(index)->DrawIcon(dc, box.left() + (box.width() - size) / 2,
                                           box.top() + (box.height() - size) / 2, size);
}

void clsCatalogWnd::DrawItemName(QPainter& dc, int index) {
    if (m_nViewMode == clsCatalogPaintSettings::kIconsOnly) {
        return;
    }
    const QRect box = GetItemRect(index, kNameBox);
    const bool highlighted = index == m_nSelected && hasFocus();
    if (highlighted) {
        dc.fillRect(box, Colour(m_settings.highlight));
    }
    dc.setPen(Colour(highlighted ? m_settings.highlightText : m_settings.text));
    dc.setFont(m_itemFont);
    const QFontMetrics metrics(m_itemFont);
    const bool list = m_nViewMode == clsCatalogPaintSettings::kNamesOnly;
    const int lines = list ? 1 : m_settings.nameLines;
    // Two pixels stay free on each side, matching the offsets used for drawing below.
    const int width = box.width() - 4;
    const QString& name = GetLibrary()->GetItem(index)->GetName();
    qsizetype pos = 0;
    for (int k = 0; k < lines && pos < name.size(); ++k) {
        const QString line = FitNameLine(name, pos, width, k == lines - 1, metrics);
        const int top = box.top() + 2 + m_nLineHeight * k;
        // drawText takes the baseline, so the ascent is added to the top of the line. The list
        // aligns names to the left; the other modes centre each line.
        if (list) {
            dc.drawText(box.left() + 2, top + metrics.ascent(), line);
        } else {
            const int centre = (box.left() + box.left() + box.width()) / 2 - 1;
            dc.drawText(centre - metrics.horizontalAdvance(line) / 2, top + metrics.ascent(), line);
        }
    }
}

void clsCatalogWnd::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void clsCatalogWnd::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void clsCatalogWnd::resizeEvent(QResizeEvent* event) {
    // The editor was placed on a name box of the old layout, so the rename ends before that layout
    // changes.
    FinishRenameFirst();
    QAbstractScrollArea::resizeEvent(event);
    RecalcLayout();
}

void clsCatalogWnd::moveEvent(QMoveEvent* event) {
    FinishRenameFirst();
    QAbstractScrollArea::moveEvent(event);
}

// Items are drawn from the scroll bar's value, so a repaint is enough and no pixels are shifted.
// The editor would not follow its item, hence the end of the rename.
void clsCatalogWnd::scrollContentsBy(int, int) {
    FinishRenameFirst();
    viewport()->update();
}

// --- mouse and drag and drop ---

void clsCatalogWnd::PressItem(QPoint point) {
    SetStatusBarPrompt(kSelectPrompt);
    // Taking the focus from an open editor ends its rename through eventFilter. This has to come
    // before SelectItem, or the new name would go to the item just pressed.
    setFocus(Qt::MouseFocusReason);
    const int hit = HitTest(point);
    // Recorded before SelectItem, which changes m_nSelected and may scroll the name box away from
    // the point. The click that first selects an item thus has wasSelected false and does not
    // start a rename.
    m_press = {hit, point, hit >= 0 && hit == m_nSelected,
               hit >= 0 && GetItemRect(hit, kNameBox).contains(point)};
    SelectItem(hit);
}

void clsCatalogWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PressItem(event->position().toPoint());
    } else if (event->button() == Qt::RightButton) {
        PressItem(event->position().toPoint());
        // Clearing the press keeps later move and release events from starting a drag or a rename
        // after the menu.
        m_press = {};
        ShowContextMenu(event->globalPosition().toPoint());
    }
}

void clsCatalogWnd::mouseMoveEvent(QMouseEvent* event) {
    // Small movements stay a click; the drag starts once the pointer has gone the platform's drag
    // distance from the press.
    if (m_press.item < 0 || !(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_press.point).manhattanLength() <
            QApplication::startDragDistance()) {
        return;
    }
    StartDrag(m_press.item);
}

void clsCatalogWnd::mouseReleaseEvent(QMouseEvent* event) {
    // A click without a drag: a second click on a selected item's name renames it.
    if (event->button() == Qt::LeftButton && m_press.item >= 0 && m_press.wasSelected &&
        m_press.onName && !IsReadOnly()) {
        StartRename();
    }
    m_press = {};
}

bool clsCatalogWnd::FillDataSource(QMimeData& source, const clsCatalogObj& item) {
    ::FillDataSource(source, item);
    return true;
}

Qt::DropAction clsCatalogWnd::ExecDrag(QDrag& drag) {
    return drag.exec(Qt::CopyAction | Qt::MoveAction);
}

void clsCatalogWnd::StartDrag(int index) {
    // The record is cleared so that the same press cannot start a second drag, but a copy is
    // needed once the drag has ended.
    const Press press = m_press;
    m_press = {};
    const clsCatalogObj* item = GetLibrary()->GetItem(index);
    auto* drag = new QDrag(this);
    auto* source = new QMimeData;
    FillDataSource(*source, *item);
    // The drag takes ownership of the data. All that is needed from the item is read before
    // ExecDrag, because a drop back into this window can change the library while that call runs.
    drag->setMimeData(source);
    const QImage icon = item->CreateIcon();
    if (!icon.isNull()) {
        drag->setPixmap(QPixmap::fromImage(icon));
    }
    // An index of 0 or more marks a drag as this window's own: OnDragOver then offers a move and
    // OnDrop reorders instead of inserting a copy. It must be reset when the drag ends.
    m_nDragSource = index;
    const Qt::DropAction result = ExecDrag(*drag);
    m_nDragSource = -1;
    drag->deleteLater();
    // A drag that no target accepted, begun on the name of a selected item, is treated as a slow
    // click and starts the rename.
    if (result == Qt::IgnoreAction && press.wasSelected && press.onName && !IsReadOnly()) {
        StartRename();
    }
}

Qt::DropAction clsCatalogWnd::OnDragOver(const QMimeData&) const {
    if (IsReadOnly()) {
        return Qt::IgnoreAction;
    }
    // The formats offered are not examined here; whether the data yields an item is found out in
    // DropDataObject.
    return m_nDragSource >= 0 ? Qt::MoveAction : Qt::CopyAction;
}

void clsCatalogWnd::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void clsCatalogWnd::dragMoveEvent(QDragMoveEvent* event) {
    const Qt::DropAction action = OnDragOver(*event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void clsCatalogWnd::dropEvent(QDropEvent* event) {
    const Qt::DropAction action = OnDragOver(*event->mimeData());
    if (action != Qt::IgnoreAction && OnDrop(*event->mimeData(), event->position().toPoint())) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

bool clsCatalogWnd::OnDrop(const QMimeData& data, QPoint point) {
    int index = HitTestInsert(point);
    if (index < 0) {
        index = GetLibrary()->GetItemCount();
    }
    if (m_nDragSource < 0) {
        return DropDataObject(data, index);
    }
    const int from = m_nDragSource;
    if (Change([&](clsCatalog& library) { return library.MoveItem(index, from); })) {
        // The index is a gap counted with the dragged item still in place. Moving item 1 to gap 4
        // leaves it at 3, because the items after it close up; moving item 4 to gap 1 leaves it at
        // 1.
        SelectItem(index > from ? index - 1 : index);
    }
    // A drop from this window counts as handled even when the move was not saved. StartDrag
    // removes nothing after a move, so the item cannot be lost that way.
    return true;
}

bool clsCatalogWnd::DropDataObject(const QMimeData& data, int index) {
    index = std::clamp(index, 0, GetLibrary()->GetItemCount());
    const DropOutcome outcome =
        ::DropDataObject(m_libraries, data, index, m_settings.TextItemIcon(), m_settings.iconSize);
    // The layout comes before the selection, since SelectItem can scroll to a new last row only
    // once the bar's range includes it.
    RecalcLayout();
    if (outcome == DropOutcome::kSaved) {
        SelectItem(index);
    }
    viewport()->update();
    // A rolled-back insertion still counts as accepted data; just data without a usable item is
    // refused.
    return outcome != DropOutcome::kNoItem;
}

bool clsCatalogWnd::Change(const std::function<bool(clsCatalog&)>& change) {
    // The layout and repaint follow whether or not the change was saved, so the window shows the
    // library as the transaction left it.
    const bool saved = m_libraries.ChangeActiveLibrary(change);
    RecalcLayout();
    viewport()->update();
    return saved;
}

// --- renaming ---

bool clsCatalogWnd::IsRenaming() const {
    // The editors' visibility is the rename state itself; hiding both ends it.
    return m_pGridEditor->isVisible() || m_pListEditor->isVisible();
}

// Read-only libraries are not checked here, so a caller must do that first, as both mouse paths
// do.
void clsCatalogWnd::StartRename() {
    if (m_nSelected < 0) {
        return;
    }
    const QRect box = GetItemRect(m_nSelected, kNameBox);
    const QString name = GetLibrary()->GetItem(m_nSelected)->GetName();
    // Reset here so that an Escape from an earlier rename does not discard this one.
    m_bRenameCancelled = false;
    if (m_nViewMode == clsCatalogPaintSettings::kNamesOnly) {
        m_pListEditor->setGeometry(box);
        m_pListEditor->setText(name);
        m_pListEditor->selectAll();
        m_pListEditor->show();
        m_pListEditor->setFocus(Qt::OtherFocusReason);
    } else {
        m_pGridEditor->setGeometry(box);
        // Names keep CR LF between lines while the editor works with LF alone; EndRename converts
        // back.
        m_pGridEditor->setPlainText(QString(name).replace(QLatin1String("\r\n"), "\n"));
        m_pGridEditor->selectAll();
        m_pGridEditor->show();
        m_pGridEditor->setFocus(Qt::OtherFocusReason);
    }
}

void clsCatalogWnd::FinishRenameFirst() {
    if (IsRenaming()) {
        EndRename();
    }
}

void clsCatalogWnd::EndRename() {
    const bool list = m_pListEditor->isVisible();
    QString text = list ? m_pListEditor->text()
                        : m_pGridEditor->toPlainText().replace(QLatin1Char('\n'), "\r\n");
    // Read before hiding, because a hidden editor no longer holds the focus. The window takes the
    // focus back only if an editor had it, so a click into another window is not undone.
    const bool editorHadFocus = m_pListEditor->hasFocus() || m_pGridEditor->hasFocus();
    m_pListEditor->hide();
    m_pGridEditor->hide();
    if (editorHadFocus) {
        setFocus(Qt::OtherFocusReason);
    }
    if (m_bRenameCancelled || m_nSelected < 0) {
        viewport()->update();
        return;
    }
    // Trimming also removes line breaks at either end. Text that is empty afterwards is still
    // passed on as the name.
    text = text.trimmed();
    const int index = m_nSelected;
    Change([&](clsCatalog& library) {
        library.GetItem(index)->SetName(text);
        return true;
    });
}

bool clsCatalogWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pGridEditor && watched != m_pListEditor) {
        return QAbstractScrollArea::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad modifier is left out of the mask, so Enter on the numeric keypad ends a
        // rename like Return.
        const bool plain =
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
            Qt::NoModifier;
        if ((enter && plain) || key->key() == Qt::Key_Escape) {
            // The flag must be set before the focus moves: setFocus sends FocusOut to the editor,
            // and EndRename reads the flag during that call.
            m_bRenameCancelled = key->key() == Qt::Key_Escape;
            setFocus(Qt::OtherFocusReason);
            return true;
        }
        // Enter with Shift, Ctrl or Alt starts a new line in the grid editor. The list editor has
        // a single line and gets the key unchanged.
        if (enter && watched == m_pGridEditor) {
            m_pGridEditor->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && static_cast<QWidget*>(watched)->isVisible()) {
        EndRename();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// --- commands ---

bool clsCatalogWnd::OnCommand(unsigned id) {
    clsCatalog* library = GetLibrary();
    if (library == nullptr) {
        return false;
    }
    switch (id) {
    case cmd::kLibraryCopy:
        if (m_nSelected >= 0) {
            auto* source = new QMimeData;
            FillDataSource(*source, *library->GetItem(m_nSelected));
            // The clipboard takes ownership of the data. Without a selection the command is still
            // consumed and the clipboard keeps its contents.
            QGuiApplication::clipboard()->setMimeData(source);
        }
        return true;
    case cmd::kLibraryPaste:
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            DropDataObject(*data, library->GetItemCount());
        }
        return true;
    case cmd::kLibraryRemove: {
        const int index = m_nSelected;
        // The selection is dropped once the removal is saved; if it is rolled back, the item stays
        // selected.
        if (index >= 0 && Change([&](clsCatalog& l) { return l.RemoveItem(index); })) {
            SelectItem(-1);
        }
        return true;
    }
    case cmd::kViewIconsAndNames:
    case cmd::kViewIconsOnly:
    case cmd::kViewNamesOnly:
    case cmd::kSingleColumn:
        // The four command ids follow the order of the view modes, so the difference is the mode.
        // OnUpdateCommand relies on the same order for its check marks.
        SetViewMode(int(id - cmd::kViewIconsAndNames));
        return true;
    default:
        return false;
    }
}

bool clsCatalogWnd::OnUpdateCommand(platform::CommandUpdate& update) {
    clsCatalog* library = GetLibrary();
    if (library == nullptr) {
        return false;
    }
    switch (update.id) {
    case cmd::kLibraryCopy:
        update.enabled = m_nSelected >= 0;
        return true;
    case cmd::kLibraryPaste: {
        // The update of Paste doubles as a question from a layout view. These two values mark it,
        // and the answer goes back in the index instead of the enabled state.
        if (update.index == kLibraryQuery && update.maxIndex == 0) {
            AnswerLibraryQuery(update);
            return true;
        }
        update.enabled = !IsReadOnly() && OffersLibraryData(platform::ClipboardOffer::Formats());
        return true;
    }
    case cmd::kLibraryRemove:
        update.enabled = !IsReadOnly() && m_nSelected >= 0;
        return true;
    case cmd::kViewIconsAndNames:
    case cmd::kViewIconsOnly:
    case cmd::kViewNamesOnly:
    case cmd::kSingleColumn:
        update.check = int(update.id - cmd::kViewIconsAndNames) == m_nViewMode
                           ? platform::CommandUpdate::kChecked
                           : platform::CommandUpdate::kUnchecked;
        return true;
    default:
        return false;
    }
}

void clsCatalogWnd::AnswerLibraryQuery(platform::CommandUpdate& update) {
    if (IsReadOnly()) {
        update.index = 0;
        return;
    }
    // The answer 1 says that the library accepts items, not that the insertion succeeded. Without
    // a data source this is just a question; with one, the new item goes to the end.
    update.index = 1;
    if (update.dataSource != nullptr) {
        DropDataObject(*update.dataSource, GetLibrary()->GetItemCount());
    }
}

void clsCatalogWnd::ShowContextMenu(QPoint globalPos) {
    const platform::MenuResource& menu = platform::CommandTable::Menu(m_settings.itemMenu);
    if (menu.empty()) {
        return;
    }
    // Its commands go to the pane, which offers them to this window first.
    auto* pane = qobject_cast<clsCatalogManager*>(parentWidget());
    platform::CommandTarget& target = pane ? static_cast<platform::CommandTarget&>(*pane) : *this;
    // The unique_ptr deletes the menu when exec returns, which is after it has closed; otherwise
    // every right click would leave a menu behind as a child of this window.
    std::unique_ptr<QMenu> popup(platform::BuildPopupMenu(menu.front(), target, this));
    popup->exec(globalPos);
}
