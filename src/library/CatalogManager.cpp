/*
 * Draws the library pane as a stack of title rows that opens below the active row to make room for
 * the item window. The list owns the libraries and reports changes through a handler that lays the
 * pane out again, while ActivateLibrary also points the item window at the active library. Layout,
 * row rectangles and hit testing share m_itemRect and the row height and must agree. The mouse
 * keeps the hot row, which the row menu's commands use as their target.
 */
#include "library/CatalogManager.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "common/StatusText.h"
#include "controls/BarColors.h"
#include "controls/IconSet.h"
#include "library/Catalog.h"
#include "library/CatalogList.h"
#include "library/CatalogMainFrame.h"
#include "library/CatalogPaintSettings.h"
#include "library/CatalogWnd.h"
#include "platform/AppPaths.h"
#include "platform/CommandTable.h"
#include "platform/MenuBuilder.h"

#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr unsigned kSelectPrompt = 28599; // "Select an object (icon) and drag ..."
constexpr int kRowIconSize = 16;

// The pictures of the pane's icon resources.
QString PictureOf(unsigned iconId) {
    switch (iconId) {
    case 28576:
        return QStringLiteral("library-row");
    case 28577:
        return QStringLiteral("read-only");
    default:
        return {};
    }
}

void DrawIconResource(QPainter& dc, unsigned iconId, int x, int y) {
    const QImage picture = clsIconSet::Render(PictureOf(iconId), QSize(kRowIconSize, kRowIconSize),
                                              dc.device()->devicePixelRatioF());
    if (!picture.isNull()) {
        dc.drawImage(x, y, picture);
    }
}

} // namespace

// Order matters: the list takes its save limit from the settings, and the item window is given
// both.
clsCatalogManager::clsCatalogManager(QWidget* parent)
    : QWidget(parent), m_settings(std::make_unique<clsCatalogPaintSettings>()),
      m_libraries(std::make_unique<CatalogList>(m_settings->inPlaceSaveLimit)),
      m_pItemWnd(new clsCatalogWnd(*m_libraries, *m_settings, this)) {
    // The rows and the item window cover the whole pane: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is down, and the rows would not
    // light up under the pointer.
    setMouseTracking(true);
    m_font.setFamily(m_settings->paneFontFace);
    // The setting is in tenths of a point: 90 gives 9 points.
    m_font.setPointSizeF(m_settings->paneFontSize / 10.0);
    m_nRowHeight = QFontMetrics(m_font).height() + 5;
    // The list made its first library before this handler was set, so the item window and the
    // layout are brought up to date by hand below.
    m_libraries->SetChangeHandler([this] {
        RecalcLayout();
        update();
    });
    m_pItemWnd->ShowActiveLibrary();
    RecalcLayout();
}

clsCatalogManager::~clsCatalogManager() {
    // The item window goes first: it refers to the list and the settings.
    delete m_pItemWnd;
}

// --- libraries ---

bool clsCatalogManager::ActivateLibrary(int index) {
    if (!m_libraries->ActivateLibrary(index)) {
        return false;
    }
    // The list's change handler has laid the pane out for the active library.
    m_pItemWnd->ShowActiveLibrary();
    // The rows have moved under the pointer, so the old hot row may no longer be the one it is
    // over.
    m_nHotRow = -1;
    return true;
}

bool clsCatalogManager::NewLibrary() {
    m_libraries->NewLibrary();
    // The list has already activated the library; going through ActivateLibrary again makes the
    // item window show it.
    return ActivateLibrary(m_libraries->GetActiveIndex());
}

bool clsCatalogManager::OpenLibrary(const QString& path) {
    const bool opened = m_libraries->OpenLibrary(path);
    // Done after a failure too; the active index is then unchanged and the same library is shown
    // again.
    ActivateLibrary(m_libraries->GetActiveIndex());
    return opened;
}

bool clsCatalogManager::CloseLibrary(int index) {
    if (!m_libraries->CloseLibrary(index)) {
        return false;
    }
    return ActivateLibrary(m_libraries->GetActiveIndex());
}

void clsCatalogManager::OpenStartLibraries() {
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    if (options.IsNotFirstTime400 == 0) {
        OpenLibrary(ProgramEnvironment::Get().ProgramFolder() +
                    QLatin1String(platform::kSampleLibrary));
        return;
    }
    // Opening adds to the list: walk a copy of it.
    const QStringList paths = options.OpenLibraries;
    for (const QString& path : paths) {
        // An empty path would make OpenLibrary ask for a file, so paths of less than two
        // characters are skipped.
        if (path.size() > 1) {
            OpenLibrary(path);
        }
    }
}

QString clsCatalogManager::GetTitle(int index) const {
    const clsCatalog* library = m_libraries->GetLibrary(index);
    return library ? library->GetTitle() : QString();
}

// --- layout and painting ---

void clsCatalogManager::RecalcLayout() {
    const int count = m_libraries->GetCount();
    const int top = m_nRowHeight * (m_libraries->GetActiveIndex() + 1);
    m_itemRect = QRect(0, top, width(), std::max(height() - m_nRowHeight * count, 0));
    m_pItemWnd->setGeometry(m_itemRect);
}

QRect clsCatalogManager::GetRowRect(int index) const {
    // Rows after the active one are pushed down by the item window: in a 300-pixel pane with four
    // 20-pixel rows and row 1 active, row 2 starts at 20 * 2 + 220 = 260.
    const int below = index > m_libraries->GetActiveIndex() ? m_itemRect.height() : 0;
    return QRect(0, m_nRowHeight * index + below, width(), m_nRowHeight);
}

int clsCatalogManager::HitTestRow(QPoint point) const {
    if (!rect().contains(point) || m_itemRect.contains(point)) {
        return -1;
    }
    int y = point.y();
    // Takes the item window's height out again, the reverse of GetRowRect: with the item window
    // from 40 to 260, y = 265 becomes 45, and 45 / 20 is row 2. The sum is used because
    // QRect::bottom() is one less than top plus height.
    if (y >= m_itemRect.top() + m_itemRect.height()) {
        y -= m_itemRect.height();
    }
    const int row = y / m_nRowHeight;
    return row < m_libraries->GetCount() ? row : -1;
}

void clsCatalogManager::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    for (int i = 0; i < m_libraries->GetCount(); ++i) {
        DrawRow(dc, GetRowRect(i), i);
    }
}

void clsCatalogManager::DrawRow(QPainter& dc, const QRect& row, int index) {
    const qreal ratio = devicePixelRatioF();
    // The row is drawn off screen and copied in one step, so no half-drawn row shows. The buffer
    // has device pixels, while its pixel ratio keeps the drawing below in logical coordinates.
    QImage buffer(row.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter paint(&buffer);
        const BarColors colors = BarColors::FromPalette(palette());
        const QRect box(QPoint(0, 0), row.size());
        paint.fillRect(box, colors.face);
        // A pressed row looks sunken because the light and dark edges are swapped; the active row
        // and the row under the pointer look raised.
        if (m_bPressed && m_nHotRow == index) {
            Draw3dRect(paint, box, colors.shadow, colors.highlight);
        } else if (index == m_libraries->GetActiveIndex() || index == m_nHotRow) {
            Draw3dRect(paint, box, colors.highlight, colors.shadow);
        }
        const clsCatalog* library = m_libraries->GetLibrary(index);
        const int iconTop = (row.height() - 15) / 2;
        if (m_settings->rowIcon != 0) {
            const QImage own = library->GetLibraryIcon();
            if (own.isNull()) {
                DrawIconResource(paint, m_settings->rowIcon, 1, iconTop);
            } else {
                paint.drawImage(QRect(1, iconTop, kRowIconSize, kRowIconSize), own);
            }
        }
        // A row narrower than two icons has no room for this picture beside the library icon.
        if (row.width() >= 32 && library->IsReadOnly()) {
            DrawIconResource(paint, m_settings->readOnlyIcon, row.width() - kRowIconSize, iconTop);
        }
        // Forty pixels are kept free of the title, 20 on each side when it is centred. In a row
        // 200 wide the title has 160, and one 100 wide starts at 50.
        if (row.width() > 40) {
            const QFontMetrics metrics(m_font);
            const QString title = FitTitle(library->GetTitle(), row.width() - 40, metrics);
            paint.setFont(m_font);
            paint.setPen(Qt::black);
            paint.drawText((row.width() - metrics.horizontalAdvance(title)) / 2,
                           2 + metrics.ascent(), title);
        }
    }
    dc.drawImage(row.topLeft(), buffer);
}

QString clsCatalogManager::FitTitle(const QString& title, int room, const QFontMetrics& metrics) {
    if (metrics.horizontalAdvance(title) <= room) {
        return title;
    }
    qsizetype fits = 0;
    // Adds one character at a time and measures the whole beginning of the title, since kerning
    // makes the sum of single widths unreliable. When not even the first character fits, only the
    // dots remain.
    while (fits < title.size() && metrics.horizontalAdvance(title.left(fits + 1)) <= room) {
        ++fits;
    }
    return title.left(fits) + QStringLiteral("...");
}

void clsCatalogManager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void clsCatalogManager::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The settings are read again before the item window repaints, so that it draws with the new
    // colours. The rows need no such step: DrawRow takes its colours from the palette at each
    // paint.
    if (event->type() == QEvent::PaletteChange) {
        m_settings->ReadSystemColours();
        m_pItemWnd->viewport()->update();
    }
}

// --- mouse ---

void clsCatalogManager::SetHotRow(int row) {
    // Move events arrive in quick succession; repainting only when the row changes keeps them
    // cheap.
    if (row != m_nHotRow) {
        m_nHotRow = row;
        update();
    }
}

void clsCatalogManager::mouseMoveEvent(QMouseEvent* event) {
    SetHotRow(HitTestRow(event->position().toPoint()));
}

void clsCatalogManager::PressRow(QPoint point) {
    SetStatusBarPrompt(kSelectPrompt);
    m_bPressed = true;
    m_nHotRow = HitTestRow(point);
    update();
}

void clsCatalogManager::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        PressRow(event->position().toPoint());
    } else if (event->button() == Qt::RightButton) {
        PressRow(event->position().toPoint());
        // The menu's commands act on the hot row that PressRow has just set. The call returns once
        // the menu is closed, and the pressed look is ended here because mouseReleaseEvent ignores
        // the right button.
        ShowRowMenu(event->globalPosition().toPoint());
        m_bPressed = false;
        update();
    }
}

void clsCatalogManager::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_bPressed = false;
    // Moves during the press update the hot row, so the row under the pointer at release is
    // activated, not the one first pressed. Over the item window or outside the pane it is -1 and
    // nothing is activated.
    if (m_nHotRow >= 0) {
        ActivateLibrary(m_nHotRow);
    }
    update();
}

void clsCatalogManager::UpdateHover() {
    // While the menu is open the pointer is often off the rows, yet the hot row must last until
    // the chosen command has used it.
    if ((m_nHotRow >= 0 || m_bPressed) && !m_bMenuShowing &&
        HitTestRow(mapFromGlobal(QCursor::pos())) < 0) {
        m_nHotRow = -1;
        m_bPressed = false;
        update();
    }
}

void clsCatalogManager::ShowRowMenu(QPoint globalPos) {
    const platform::MenuResource& menu = platform::CommandTable::Menu(m_settings->rowMenu);
    if (menu.empty()) {
        return;
    }
    std::unique_ptr<QMenu> popup(platform::BuildPopupMenu(menu.front(), *this, this));
    m_bMenuShowing = true;
    popup->exec(globalPos);
    m_bMenuShowing = false;
}

// --- commands ---

void clsCatalogManager::ShowLibraryBar() {
    if (clsCatalogMainFrame* frame = clsCatalogMainFrame::Of(this)) {
        frame->OnShowLibraryBar();
    }
}

bool clsCatalogManager::OnCommand(unsigned id) {
    // The item window is asked first; only commands it does not take reach the library commands
    // below.
    if (m_pItemWnd->OnCommand(id)) {
        return true;
    }
    switch (id) {
    case cmd::kActivateLibrary:
        ActivateLibrary(m_nHotRow);
        break;
    case cmd::kNewLibrary:
        NewLibrary();
        break;
    case cmd::kOpenLibrary:
        OpenLibrary();
        ShowLibraryBar();
        break;
    case cmd::kCloseLibrary:
        // Closes the row the menu was opened on, or the active library when the command comes with
        // no hot row.
        CloseLibrary(m_nHotRow >= 0 ? m_nHotRow : m_libraries->GetActiveIndex());
        break;
    default:
        return false;
    }
    SetHotRow(-1);
    return true;
}

bool clsCatalogManager::OnUpdateCommand(platform::CommandUpdate& update) {
    if (m_pItemWnd->OnUpdateCommand(update)) {
        return true;
    }
    switch (update.id) {
    case cmd::kActivateLibrary:
        // Offered only for a row other than the active one, since activating that one again would
        // change nothing.
        update.enabled = m_nHotRow >= 0 && m_nHotRow < m_libraries->GetCount() &&
                         m_nHotRow != m_libraries->GetActiveIndex();
        return true;
    case cmd::kNewLibrary:
    case cmd::kOpenLibrary:
    case cmd::kCloseLibrary:
        return true;
    default:
        return false;
    }
}
