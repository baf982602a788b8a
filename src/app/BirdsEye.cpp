/*
 * Shows the frames as a scrolling grid of captioned thumbnails, where clicks select frames and
 * change the current one. RelayoutCells computes the cell rectangles in content coordinates from
 * the viewport's width and the frame count. Painting, hit testing and invalidation all work from
 * that stored list, with the scroll offset applied at the edges. A click runs through HitTest and
 * ApplyClick into the selection, and then into the document's current frame. After the frame list
 * changes, Relayout must run before the cells match the frames again.
 */
#include "app/BirdsEye.h"

#include "app/MainFrame.h"
#include "app/Orvex.h"
#include "app/OrvexApp.h"
#include "app/Page.h"
#include "app/PageView.h"
#include "common/ProgramEnvironment.h"
#include "layout/FrameworkGlobals.h"
#include "objects/LumenViewObj.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"
#include "platform/StringTable.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

using platform::Rect;

namespace navigator {

// Counts whole pitches only. The minimum of 1 keeps CellRect from dividing by zero when the area
// is narrower than one pitch.
int Columns(int clientWidth) {
    return std::max(1, clientWidth / kPitch);
}

// Cells run row by row, in content coordinates that ignore scrolling. Index 5 with 3 columns is
// column 2 of row 1, so left is 2 * kPitch + kMargin and top is kPitch + kMargin.
Rect CellRect(int index, int columns) {
    const int left = kPitch * (index % columns) + kMargin;
    const int top = kPitch * (index / columns) + kMargin;
    return Rect(left, top, left + kThumbWidth, top + kThumbHeight);
}

// The first arg fills both places of %1. Index 2 of 12 frames, named Sky, with a display time of
// 25 gives "3: Sky (3/12), 0.25 sec".
QString Caption(int index, int count, const QString& name, int displayTime) {
    return QStringLiteral("%1: %2 (%1/%3), %4 sec")
        .arg(index + 1)
        .arg(name)
        .arg(count)
        .arg(displayTime * 0.01, 0, 'f', 2);
}

// The order of the selection matters: its first entry is the anchor of a Shift-click. Ctrl is
// tested first and so wins when both keys are down.
void ApplyClick(std::vector<int>& selection, int clicked, int current, bool ctrl, bool shift) {
    const auto found = std::find(selection.begin(), selection.end(), clicked);
    if (ctrl) {
        if (found != selection.end()) {
            selection.erase(found);
        } else {
            selection.push_back(clicked);
        }
        return;
    }
    if (shift) {
        // A selection that Ctrl-clicks emptied has no first entry: the run starts at the
        // current frame.
        const int anchor = selection.empty() ? current : selection.front();
        // The anchor is read before this clears it. The run is stored upwards, so its lowest index
        // becomes the next anchor: {4} with a Shift-click on 2 gives {2, 3, 4}, and a Shift-click
        // on 6 then gives {2, 3, 4, 5, 6}.
        selection.clear();
        for (int i = std::min(anchor, clicked); i <= std::max(anchor, clicked); ++i) {
            selection.push_back(i);
        }
        return;
    }
    // A plain click on the current frame keeps a multiple selection that contains it. With {1, 3,
    // 5} and 3 current, a click on 3 changes nothing, while a click on 1 leaves {1}.
    if (clicked != current || (selection.size() >= 2 && found == selection.end())) {
        selection.assign(1, clicked);
    }
}

} // namespace navigator

using namespace navigator;

clsBirdsEye::clsBirdsEye(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("BirdsEye"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The columns wrap to the width, so there is no sideways scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    m_captionFont = QFont(QStringLiteral("Arial"));
    m_captionFont.setPointSize(7);
    if (clsOrvex* document = Document()) {
        // A negative current index is taken as frame 0, here and in RelayoutCells.
        m_selection.push_back(std::max(0, document->GetCurrentIndex()));
    }
}

// Looked up at each use rather than stored, since the active document can change; callers must
// expect null.
clsOrvex* clsBirdsEye::Document() const {
    clsMainFrame* main = GetMainFrame();
    return main ? main->ActiveDocument() : nullptr;
}

// --- FrameNavigator ------------------------------------------------------------------------

bool clsBirdsEye::IsFrameSelected(int index) const {
    return std::find(m_selection.begin(), m_selection.end(), index) != m_selection.end();
}

// Removing 4 from {2, 4, 6} leaves {2, 5}. The cells and m_current are not touched; they follow at
// the next Relayout.
void clsBirdsEye::RemoveSelectedFrame(int index) {
    const auto found = std::find(m_selection.begin(), m_selection.end(), index);
    if (found != m_selection.end()) {
        m_selection.erase(found);
    }
    for (int& entry : m_selection) {
        if (entry > index) {
            --entry;
        }
    }
}

void clsBirdsEye::SelectSingleFrame(int index) {
    m_selection.assign(1, index);
}

void clsBirdsEye::Refresh(bool allThumbnails, bool relayout) {
    // The layout comes first because RefreshThumbnails does nothing while there are no cells.
    if (relayout) {
        Relayout();
    }
    RefreshThumbnails(allThumbnails);
}

void clsBirdsEye::Relayout() {
    // UpdateScrollBar needs the m_scrollRange and m_currentCell that this step computes.
    RelayoutCells();
    UpdateScrollBar();
    viewport()->update();
}

void clsBirdsEye::InvalidateCell(int index) {
    if (index < 0 || index >= int(m_cells.size())) {
        return;
    }
    // Cells are in content coordinates, so the scroll offset is taken off to get viewport ones.
    const int scroll = verticalScrollBar()->value();
    const Rect& cell = m_cells[size_t(index)];
    viewport()->update(
        QRect(cell.left, cell.top - scroll, cell.Width(), cell.Height() + kCaptionBottom));
}

// --- layout --------------------------------------------------------------------------------

void clsBirdsEye::RelayoutCells() {
    clsOrvex* document = Document();
    const QSize client = viewport()->size();
    if (client.isEmpty() || !document || document->GetFrameCount() == 0) {
        // m_scrollRange and m_currentCell keep their old values on this path, which is why
        // UpdateScrollBar also tests for empty cells.
        m_cells.clear();
        return;
    }
    const int columns = Columns(client.width());
    const int count = document->GetFrameCount();
    m_clicked = m_current = std::max(0, document->GetCurrentIndex());
    // A selection of two or more frames survives a new layout; an empty or single one follows the
    // current frame.
    if (m_selection.size() <= 1) {
        m_selection.assign(1, m_current);
    }
    m_cells.clear();
    m_currentCell = Rect();
    for (int i = 0; i < count; ++i) {
        m_cells.push_back(CellRect(i, columns));
        if (i == m_current) {
            m_currentCell = m_cells.back();
        }
    }
    // The viewport's height plus the top of the last row. UpdateScrollBar subtracts the height
    // again, so the furthest scroll position brings the last row to the upper edge.
    m_scrollRange = client.height() + (m_cells.back().bottom - kThumbHeight);
}

void clsBirdsEye::UpdateScrollBar() {
    const int height = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    if (!Document() || m_cells.empty() || height >= m_scrollRange) {
        bar->setRange(0, 0);
        return;
    }
    // The current cell 20 pixels below the top, unless it is in view already.
    const int scroll = bar->value();
    const bool inView = m_currentCell.top >= scroll && m_currentCell.bottom <= scroll + height;
    bar->setPageStep(height);
    bar->setSingleStep(kPitch);
    bar->setRange(0, std::max(0, m_scrollRange - height));
    // The value is set after the range because the bar clamps it to the range in force; a target
    // below zero becomes 0.
    if (!inView) {
        bar->setValue(m_currentCell.top - 20);
    }
}

// The column count depends on the width, so each resize needs a new layout.
void clsBirdsEye::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void clsBirdsEye::scrollContentsBy(int, int) {
    // The pixels are not shifted here: paintEvent reads the scroll value itself and draws at the
    // new offset.
    viewport()->update();
}

void clsBirdsEye::RefreshThumbnails(bool all) {
    if (m_cells.empty() || !Document()) {
        return;
    }
    if (all) {
        // Every thumbnail is drawn again when its cell is next shown.
        clsPage::Thumbnails().Clear();
    } else if (auto* page = dynamic_cast<clsPage*>(::GetCurrentPage())) {
        // Only the current page's thumbnail is drawn again; the others stay as they are in the
        // cache.
        page->DrawThumbnail();
    }
    viewport()->update();
}

// Expects content coordinates, so callers add the scroll value first. The band reaches 10 above
// and 30 below the thumbnail, which takes in the caption; a point between two columns gives -1.
int clsBirdsEye::HitTest(QPoint p) const {
    for (size_t i = 0; i < m_cells.size(); ++i) {
        Rect band = m_cells[i];
        band.top -= 10;
        band.bottom += 30;
        if (band.PtInRect(platform::Point::FromQPoint(p))) {
            return int(i);
        }
    }
    return -1;
}

// --- painting ------------------------------------------------------------------------------

void clsBirdsEye::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::white);
    clsOrvex* document = Document();
    if (!document) {
        return;
    }
    const int scroll = verticalScrollBar()->value();
    // The background was filled before this, since the event's rectangle is in viewport
    // coordinates; from here on drawing uses content coordinates.
    painter.translate(0, -scroll);
    painter.setFont(m_captionFont);
    // Only the cells in the area to paint are drawn, and only their thumbnails are made.
    const QRect exposed = event->rect().translated(0, scroll);
    for (int i = 0; i < int(m_cells.size()); ++i) {
        clsPage* frame = document->GetFrame(i);
        if (!frame) {
            // The cells may date from before frames were removed, so drawing ends at the first
            // index without a frame.
            break;
        }
        const Rect& cell = m_cells[size_t(i)];
        // The tested area is larger than the thumbnail by the selection border and the caption;
        // otherwise a strip of either could be left unpainted.
        if (!exposed.intersects(QRect(cell.left - 8, cell.top - 9, cell.Width() + 16,
                                      cell.Height() + 9 + kCaptionBottom))) {
            continue;
        }
        const bool selected = IsFrameSelected(i);
        if (selected) {
            const QColor blue(0, 0, 255);
            painter.fillRect(
                Rect(cell.left - 8, cell.top - 9, cell.right + 8, cell.top - 1).ToQRect(), blue);
            painter.fillRect(
                Rect(cell.left - 8, cell.top - 1, cell.left - 1, cell.bottom + 2).ToQRect(), blue);
            painter.fillRect(
                Rect(cell.right + 1, cell.top - 1, cell.right + 8, cell.bottom + 2).ToQRect(),
                blue);
            // The four bars leave the thumbnail free, and this lowest one is also the background
            // of the caption, whose text is white when selected.
            painter.fillRect(
                Rect(cell.left - 8, cell.bottom + 1, cell.right + 8, cell.bottom + 30).ToQRect(),
                blue);
        }
        painter.drawImage(cell.ToQRect(), frame->ShownThumbnail());
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with this pen ends one pixel beyond the rectangle's width and height,
        // so the lines fall at left - 1 and at right, just outside the image.
        painter.drawRect(QRect(cell.left - 1, cell.top - 1, cell.Width() + 1, cell.Height() + 1));
        painter.setPen(selected ? QColor(Qt::white) : palette().color(QPalette::Text));
        // A caption wider than the cell goes on in a second line.
        painter.drawText(
            QRect(cell.left, cell.bottom + kCaptionGap, cell.Width(), kCaptionBottom - kCaptionGap),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, CellCaption(i));
    }
}

QString clsBirdsEye::CellCaption(int index) const {
    clsOrvex* document = Document();
    clsPage* frame = document ? document->GetFrame(index) : nullptr;
    if (!frame) {
        return {};
    }
    const clsLumenViewObj* root = frame->GetRootObject();
    // A frame without a root object still gets a caption, with an empty name and 0.00 sec.
    return Caption(index, document->GetFrameCount(), root ? root->GetName() : QString(),
                   root ? root->m_displayTime : 0);
}

bool clsBirdsEye::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QAbstractScrollArea::viewportEvent(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    // The tooltip position is relative to the viewport; the scroll value turns it into the content
    // point that HitTest expects.
    const int index = HitTest(help->pos() + QPoint(0, verticalScrollBar()->value()));
    if (index < 0) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), CellCaption(index), viewport());
    }
    return true;
}

// --- mouse and keys ------------------------------------------------------------------------

static QPoint ContentPoint(const QMouseEvent& event, int scroll) {
    return event.position().toPoint() + QPoint(0, scroll);
}

void clsBirdsEye::mousePressEvent(QMouseEvent* event) {
    // During the preview both buttons are ignored, so neither the selection nor the current frame
    // changes under it.
    if (IsPreviewPlaying()) {
        return;
    }
    if (event->button() == Qt::RightButton) {
        ShowFrameMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        OnClick(ContentPoint(*event, verticalScrollBar()->value()), event->modifiers());
    }
}

void clsBirdsEye::OnClick(QPoint contentPoint, Qt::KeyboardModifiers modifiers) {
    ProgramEnvironment::Get().SetStatusText(platform::StringTable::Text(kStrNavigateHint));
    clsOrvex* document = Document();
    if (!document) {
        return;
    }
    const int hit = HitTest(contentPoint);
    if (hit >= 0) {
        // A click outside the cells leaves m_clicked at its earlier cell, and ApplyClick then
        // works with that one.
        m_clicked = hit;
    }
    ApplyClick(m_selection, m_clicked, m_current, modifiers.testFlag(Qt::ControlModifier),
               modifiers.testFlag(Qt::ShiftModifier));
    clsMainFrame* main = GetMainFrame();
    clsPageView* view = main ? main->ActivePageView() : nullptr;
    // The upper bound matters when m_clicked is left over from a longer frame list.
    if (m_clicked != m_current && m_clicked < int(m_cells.size())) {
        // Both cells are invalidated while m_current still names the old one.
        InvalidateCell(m_current);
        InvalidateCell(m_clicked);
        m_current = m_clicked;
        if (view) {
            view->setFocus();
            // Without a view only the navigator's own m_current moves, and the document keeps its
            // current frame.
            document->SetCurrentFrame(m_current);
        }
    }
    // Tests the selection as the click left it, so the properties are synchronised for a single
    // selected frame only.
    if (m_selection.size() == 1 && view) {
        view->SyncFrameProperties();
    }
    viewport()->update();
}

void clsBirdsEye::mouseDoubleClickEvent(QMouseEvent* event) {
    clsMainFrame* main = GetMainFrame();
    clsPageView* view = main ? main->ActivePageView() : nullptr;
    // The first press of the double click has already gone through OnClick, so the selection is up
    // to date here.
    if (!IsPreviewPlaying() && m_selection.size() == 1 && view) {
        view->ShowFrameProperties();
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void clsBirdsEye::keyPressEvent(QKeyEvent* event) {
    clsMainFrame* main = GetMainFrame();
    // Shift with Left or Right goes to the main frame; other keys keep the scroll area's own
    // handling.
    if (!main || !Document() || !event->modifiers().testFlag(Qt::ShiftModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        main->OnNavigatorKey(event->key(), event->modifiers());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void clsBirdsEye::ShowFrameMenu(QPoint global) {
    clsMainFrame* main = GetMainFrame();
    QMenu* popup = main ? platform::SharedContextMenu(platform::CommandTable::kFrameListMenu,
                                                      main->Router(), main)
                        : nullptr;
    if (popup) {
        // popup() returns at once, so the menu has to live on after this function ends.
        popup->popup(global);
    }
}
