/*
 * Runs a popup grid of pictures with optional labels, a text button and extra buttons, and reports
 * what the user does through Notified. Create takes over the setup, measures the cells and calls
 * Show, which lays out and opens the window. Mouse and keys both move one hot item, which EndPopup
 * turns into the selection and then into a notification or a routed command. Cells and buttons
 * share one range of integer indexes, used alike by hit testing, key moves and painting. Once torn
 * off, the same widget lives on as a tool window that stays open after a choice.
 */
#include "controls/CoolComboPopup.h"

#include "controls/BarColors.h"
#include "controls/TrueColorImageList.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolTip>
#include <QWindow>

namespace {

// The idle prompt of the status line.
constexpr unsigned kIdlePrompt = 57345;

// "Alt+", "Ctrl+", "Shift+", then the key.
QString KeyText(const QKeyCombination& key) {
    QString text;
    if (key.keyboardModifiers() & Qt::AltModifier) {
        text += QStringLiteral("Alt+");
    }
    if (key.keyboardModifiers() & Qt::ControlModifier) {
        text += QStringLiteral("Ctrl+");
    }
    if (key.keyboardModifiers() & Qt::ShiftModifier) {
        text += QStringLiteral("Shift+");
    }
    // key() leaves the modifiers out: for Ctrl+Shift+F5 the tests above supply "Ctrl+Shift+" and
    // QKeySequence only "F5".
    return text + QKeySequence(key.key()).toString(QKeySequence::NativeText);
}

} // namespace

clsCoolComboPopup::clsCoolComboPopup(QWidget* owner, platform::CommandRouter* router)
    : QWidget(owner, Qt::Popup), m_owner(owner), m_router(router),
      m_colors(std::make_unique<BarColors>(BarColors::FromPalette(palette()))),
      m_tearOffTip(QStringLiteral("Drag to make this menu float")) {
    // close() deletes the object, so a pointer to the popup that outlives a close has to be a
    // guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the popup from outside does nothing else.
    setAttribute(Qt::WA_NoMouseReplay);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

clsCoolComboPopup::~clsCoolComboPopup() = default;

const BarColors& clsCoolComboPopup::Colors() const {
    return *m_colors;
}

// Maps a wanted selection to something this popup has, or else to kNoItem. With two extra buttons,
// kFirstExtraButton + 1 is kept and kFirstExtraButton + 2 is not. Create calls it only once the
// buttons and the final item count are in place.
int clsCoolComboPopup::ValidSelection(int selection) const {
    if (selection == kTextButtonItem) {
        return m_textButton.isEmpty() ? kNoItem : selection;
    }
    if (selection >= kFirstExtraButton) {
        return selection - kFirstExtraButton < m_extraButtons.size() ? selection : kNoItem;
    }
    if (selection == kNothingChosen) {
        return selection;
    }
    if (selection < 0 || selection >= m_itemCount) {
        return kNoItem;
    }
    return selection;
}

bool clsCoolComboPopup::Create(const Setup& setup) {
    m_notifyId = setup.notifyId;
    m_itemCount = setup.itemCount;
    // At least one column, since Layout, CellRect and NextHot divide by this number.
    m_columns = std::max(1, setup.columns);
    m_tearOff = setup.tearOff;
    m_placeAbove = setup.placeAbove;
    m_commands.clear();
    if (!setup.commands.empty()) {
        // Items past the end of the given table keep kNoCommand and act as plain items; a 0 would
        // make them separators.
        m_commands.assign(static_cast<size_t>(std::max(0, m_itemCount)), kNoCommand);
        for (size_t i = 0; i < m_commands.size() && i < setup.commands.size(); ++i) {
            m_commands[i] = setup.commands[i];
        }
    }
    // Labels and prompts of the command items: the entry's tool-tip part with the keys of
    // the command, and its prompt part.
    m_labels.clear();
    m_prompts.clear();
    for (unsigned id : m_commands) {
        // Empty entries keep m_labels and m_prompts in step with the indexes of m_commands.
        if (id == 0 || id == kNoCommand) {
            m_labels.append(QString());
            m_prompts.append(QString());
            continue;
        }
        const QString entry = platform::StringTable::Text(id);
        const qsizetype lineBreak = entry.indexOf(u'\n');
        // The entry "Draws a line\nLine" gives the label "Line" and the prompt "Draws a line"; an
        // entry without a line break serves as both.
        QString label = lineBreak > 0 ? entry.mid(lineBreak + 1) : entry;
        m_prompts.append(lineBreak > 0 ? entry.left(lineBreak) : entry);
        for (const platform::Accelerator& key : platform::CommandTable::Accelerators()) {
            if (key.id == id) {
                label += u'\t' + KeyText(key.key);
            }
        }
        m_labels.append(label);
    }
    m_textButton = setup.textButton;
    m_extraButtons = setup.extraButtons;
    m_images = setup.images;
    if (m_images) {
        // The number of pictures overrides the count in the setup. m_commands was sized from the
        // setup's count and can be shorter than the grid, which is why code that looks up a
        // command checks the index first.
        m_itemCount = m_images->GetImageCount();
    }
    m_toolTips = setup.toolTips;
    m_title = setup.title;
    m_selection = ValidSelection(setup.selection);
    m_cellSize = GetCellSize();
    setWindowTitle(m_title);
    move(setup.at);
    return Show();
}

bool clsCoolComboPopup::Show() {
    // The press that opened the popup may still be held; its release is not a choice
    // unless it comes over the popup.
    m_openingPress = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
    Layout();
    show();
    setFocus();
    // Sent last, so a handler finds the popup laid out and visible.
    NotifyOpened();
    return true;
}

// The picture sets the cell size, 16 by 16 without pictures. Command labels only widen it, to the
// widest one: with a gap of 4, a picture 16 wide and a text 80 wide, the cell becomes 100 wide.
// Labels must be filled in before this runs.
QSize clsCoolComboPopup::GetCellSize() const {
    QSize size = m_images ? m_images->ImageSize() : QSize(16, 16);
    if (!m_commands.empty() && m_showLabels) {
        const QFontMetrics metrics(font());
        const int imageWidth = m_images ? m_images->ImageSize().width() : 0;
        for (int i = 0; i < m_labels.size(); ++i) {
            if (m_labels[i].isEmpty()) {
                continue;
            }
            const int textWidth =
                metrics
                    .boundingRect(QRect(), Qt::TextSingleLine | Qt::TextExpandTabs,
                                  m_labels[i] + QStringLiteral("  "))
                    .width();
            size.setWidth(std::max(size.width(), m_labelGap + textWidth + imageWidth));
        }
    }
    return size;
}

// Builds the window downwards: strip, text button, grid, separator, extra buttons. A part that is
// absent leaves an empty rectangle, which contains no point and so is never hit. The position set
// beforehand is the starting point for fitting the window to the screen. TearOff runs this again
// without the strip.
void clsCoolComboPopup::Layout() {
    const int e = m_edgeWidth;
    const int eh = m_edgeHeight;
    const int buttonHeight = QFontMetrics(font()).height() + 4 * eh + 1;
    // Rounds up: 20 items in 13 columns give (20 + 12) / 13 = 2 rows.
    m_rows = m_itemCount > 0 ? (m_itemCount + m_columns - 1) / m_columns : 0;
    // Rectangles hold (left, top, right, bottom) as Windows keeps them.
    int left = 3 * e;
    int top = eh + 1;
    // The buttons span at least their texts and the text button's inner frame, so a narrow
    // grid does not clip them; the grid is then centred between them.
    const int cellsWidth = m_cellSize.width() * m_columns;
    int textWidth = 0;
    const QFontMetrics metrics(font());
    for (const QString& text : m_extraButtons) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(text));
    }
    if (!m_textButton.isEmpty()) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(m_textButton));
    }
    // The text button's inner frame is inset by e + 1 on both sides; the same amount again keeps
    // the text off the frame.
    const int buttonsWidth = textWidth > 0 ? textWidth + 4 * (e + 1) : 0;
    // Cells 208 wide under buttons 248 wide start 20 pixels further right; a grid wider than the
    // buttons starts at the left margin.
    const int gridLeft = left + std::max(0, buttonsWidth - cellsWidth) / 2;
    int right = left + std::max(cellsWidth, buttonsWidth);
    int bottom = m_cellSize.height() * m_rows + 2 * eh + 1;
    int stripHeight = 0;
    m_stripRect = QRect();
    if (m_tearOff) {
        const int captionHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        m_stripRect = QRect(QPoint(left, eh), QPoint(right - 1, eh + captionHeight / 2 - 2));
        stripHeight = m_stripRect.height();
        top += stripHeight + eh;
        bottom += stripHeight + eh;
    }
    m_textRect = QRect();
    if (!m_textButton.isEmpty()) {
        const int textTop = 2 * eh + stripHeight + 1;
        m_textRect = QRect(QPoint(left, textTop), QPoint(right - 1, textTop + buttonHeight));
        top += 2 * eh + m_textRect.height();
        bottom += 2 * eh + m_textRect.height();
    }
    // This is one edge height taller than the rows of cells; ItemAt finds no item in the spare
    // pixels.
    m_gridRect = QRect(QPoint(gridLeft, top), QPoint(gridLeft + cellsWidth - 1, bottom - 1));
    int width = left + right;
    int height = bottom;
    m_separatorRect = QRect();
    m_extraRect = QRect();
    if (!m_extraButtons.isEmpty()) {
        m_separatorRect = QRect(QPoint(left, bottom + eh), QPoint(right - 1, bottom + eh + 1));
        height += eh + 2;
        const int extraTop = m_separatorRect.bottom() + 1 + eh;
        m_extraRect = QRect(QPoint(left, extraTop),
                            QPoint(right - 1, extraTop + m_extraButtons.size() * buttonHeight - 1));
        height += m_extraRect.height() + 2 * eh;
    }
    // Kept on the screen: moved left or right to fit, put above the owner when it does not
    // fit below.
    QRect window(pos(), QSize(width, height));
    const QScreen* screen = QGuiApplication::screenAt(window.topLeft());
    const QRect work = screen ? screen->availableGeometry()
                              : (QGuiApplication::primaryScreen()
                                     ? QGuiApplication::primaryScreen()->availableGeometry()
                                     : QRect(0, 0, 1024, 768));
    // The right edge is fitted before the left, so a popup wider than the screen keeps its left
    // edge visible.
    if (window.right() > work.right()) {
        window.moveRight(work.right());
    }
    if (window.left() < work.left()) {
        window.moveLeft(work.left());
    }
    if (window.bottom() > work.bottom()) {
        // With m_placeAbove the last pixel row lands just above the owner's top edge; otherwise
        // the popup ends at the height of the mouse pointer.
        const int bottomEdge = m_placeAbove && m_owner ? m_owner->mapToGlobal(QPoint(0, 0)).y() - 1
                                                       : QCursor::pos().y();
        window.moveBottom(bottomEdge);
    }
    setFixedSize(window.size());
    move(window.topLeft());
    update();
}

QRect clsCoolComboPopup::CellRect(int index) const {
    if (index < 0 || index >= m_itemCount) {
        return {};
    }
    return QRect(m_gridRect.left() + (index % m_columns) * m_cellSize.width(),
                 m_gridRect.top() + (index / m_columns) * m_cellSize.height(), m_cellSize.width(),
                 m_cellSize.height());
}

QRect clsCoolComboPopup::ExtraButtonRect(int n) const {
    if (n < 0 || n >= m_extraButtons.size()) {
        return {};
    }
    // Divides evenly, because Layout makes the area a whole number of buttons high; an empty list
    // has already returned above.
    const int height = m_extraRect.height() / static_cast<int>(m_extraButtons.size());
    return QRect(m_extraRect.left(), m_extraRect.top() + n * height, m_extraRect.width(), height);
}

int clsCoolComboPopup::ItemAt(const QPoint& point) const {
    if (m_textRect.contains(point)) {
        return kTextButtonItem;
    }
    if (m_gridRect.contains(point) && m_cellSize.width() > 0 && m_cellSize.height() > 0) {
        const int column = (point.x() - m_gridRect.left()) / m_cellSize.width();
        const int row = (point.y() - m_gridRect.top()) / m_cellSize.height();
        const int index = row * m_columns + column;
        // The last row may be short: with 20 items in 13 columns, row 1 and column 7 give index
        // 20, which is no item.
        if (column < m_columns && index < m_itemCount) {
            return index;
        }
        return kNoItem;
    }
    for (int n = 0; n < m_extraButtons.size(); ++n) {
        if (ExtraButtonRect(n).contains(point)) {
            return kFirstExtraButton + n;
        }
    }
    return kNoItem;
}

QString clsCoolComboPopup::Label(int index) const {
    return index >= 0 && index < m_labels.size() ? m_labels[index] : QString();
}

QString clsCoolComboPopup::Prompt(int index) const {
    return index >= 0 && index < m_prompts.size() ? m_prompts[index] : QString();
}

// Decides by the command table: an index beyond it or kNoCommand is enabled, 0 is a separator and
// disabled, and a real command depends on the router. Without a router, command items are
// disabled.
bool clsCoolComboPopup::IsItemEnabled(int index) const {
    if (index < 0 || index >= static_cast<int>(m_commands.size())) {
        return true;
    }
    const unsigned id = m_commands[static_cast<size_t>(index)];
    if (id == 0) {
        return false;
    }
    // A command is enabled only when a handler says so.
    return id == kNoCommand || (m_router != nullptr && m_router->Query(id).enabled);
}

void clsCoolComboPopup::Notify(int code, int value) {
    emit Notified(m_notifyId, code, value);
}

void clsCoolComboPopup::SetSel(int index) {
    if (index == m_selection) {
        return;
    }
    const int old = m_selection;
    m_selection = index;
    RepaintCell(old);
    RepaintCell(index);
}

void clsCoolComboPopup::RepaintCell(int index) {
    if (index == kTextButtonItem) {
        update(m_textRect);
    } else if (index >= kFirstExtraButton) {
        update(ExtraButtonRect(index - kFirstExtraButton));
    } else if (index >= 0) {
        update(CellRect(index));
    }
}

void clsCoolComboPopup::ShowPrompt(const QString& text) {
    if (m_owner) {
        // Sent to the owner, because a status tip travels up the parent widgets to the window with
        // the status line. sendEvent returns when it is handled, so the event can live on the
        // stack.
        QStatusTipEvent tip(text);
        QApplication::sendEvent(m_owner, &tip);
    }
}

void clsCoolComboPopup::SetHot(int index) {
    // Moves within one cell stop here, so they cause no repaint, prompt or notification.
    if (index == m_hot) {
        return;
    }
    const int old = m_hot;
    m_hot = index;
    RepaintCell(old);
    RepaintCell(index);
    if (m_statusPrompts && !m_commands.empty()) {
        const bool command = index >= 0 && index < static_cast<int>(m_commands.size()) &&
                             m_commands[static_cast<size_t>(index)] != kNoCommand &&
                             m_commands[static_cast<size_t>(index)] != 0;
        // Moving to a button, a separator or an item without a command brings the idle prompt
        // back, so no old prompt stays behind.
        ShowPrompt(command ? Prompt(index) : platform::StringTable::Text(kIdlePrompt));
    }
    if (index >= 0 && index < m_itemCount) {
        NotifyHot(index);
    }
}

// A command item goes to the router and sends no kItemChosen; only an item without a command is
// reported to the owner. A separator or disabled item does neither, and EndPopup carries on as
// after any choice.
void clsCoolComboPopup::ChooseItem(int index) {
    if (!IsItemEnabled(index)) {
        return;
    }
    const unsigned id =
        index < static_cast<int>(m_commands.size()) ? m_commands[static_cast<size_t>(index)] : 0;
    if (id != 0 && id != kNoCommand) {
        if (m_router != nullptr) {
            m_router->Route(id & 0xFFFF);
        }
        return;
    }
    Notify(kItemChosen, index);
}

// The one way out for clicks and keys. A code other than kCancelled chooses the hot item; with
// nothing hot it still counts as a cancel. m_ending stops a second call made while a choice is
// being handled, and tells closeEvent that the outcome has already been reported.
void clsCoolComboPopup::EndPopup(int code) {
    if (!m_floating) {
        releaseMouse();
    }
    if (m_ending) {
        return;
    }
    m_ending = true;
    // Guards the window against a choice that closes its owner.
    QPointer<clsCoolComboPopup> self(this);
    if (code != kCancelled && m_hot != kNoItem) {
        // The selection moves before the choice is announced, so handlers see the new one.
        SetSel(m_hot);
        if (m_hot == kTextButtonItem) {
            ChooseTextButton();
        } else if (m_hot >= kFirstExtraButton) {
            ChooseExtraButton(m_hot - kFirstExtraButton);
        } else {
            ChooseItem(m_hot);
        }
    } else {
        NotifyCancelled();
    }
    // The handler may have deleted the popup, so no member may be touched before this test.
    if (!self) {
        return;
    }
    // A floating popup stays open, and clearing the flag lets it take the next choice.
    if (m_floating) {
        m_ending = false;
    } else {
        close();
    }
}

// The column needs its own test: in 13 columns, row 0 and column 13 would otherwise pass as item
// 13, the first of the next row.
bool clsCoolComboPopup::IsValidCell(int row, int column) const {
    return row >= 0 && column >= 0 && column < m_columns && row * m_columns + column < m_itemCount;
}

// Works out where an arrow key leads without changing anything; keyPressEvent applies the result
// through SetHot. The grid, the extra buttons and the text button form a ring, and absent parts
// are skipped. With an empty grid the result can be a cell that does not exist, so the caller has
// to check it.
int clsCoolComboPopup::NextHot(int key) const {
    const int extras = static_cast<int>(m_extraButtons.size());
    const bool text = !m_textButton.isEmpty();
    const int lastRowStart = m_rows > 0 ? (m_rows - 1) * m_columns : kNoItem;
    const int lastItem = m_itemCount - 1;
    const int lastExtra = kFirstExtraButton + extras - 1;
    const int h = m_hot;
    const bool onText = h == kTextButtonItem || h == kNoItem;
    const bool onExtra = h >= kFirstExtraButton;
    const int row = h >= 0 && !onExtra ? h / m_columns : h;
    const int column = h >= 0 && !onExtra ? h % m_columns : h;
    const int n = h - kFirstExtraButton;
    // Where a move that runs off the grid goes: the first extra button, else the text
    // button, else the given cell.
    const auto offGrid = [&](int cell) {
        return extras > 0 ? kFirstExtraButton : text ? kTextButtonItem : cell;
    };
    const auto pastLastExtra = [&] { return text ? kTextButtonItem : 0; };
    switch (key) {
    case Qt::Key_Down:
        if (onText) {
            return 0;
        }
        if (onExtra) {
            return n + 1 < extras ? h + 1 : pastLastExtra();
        }
        // With 20 items in 13 columns, item 5 leads to 18, but item 7 would lead to 20 and so
        // leaves the grid, although a second row exists.
        return IsValidCell(row + 1, column) ? h + m_columns : offGrid(0);
    case Qt::Key_Up:
        if (onExtra) {
            // Up enters the grid at the first cell of its last row, while Left enters at the last
            // item: 13 and 19 for 20 items in 13 columns.
            return n > 0 ? h - 1 : lastRowStart;
        }
        if (onText) {
            return extras > 0 ? lastExtra : lastRowStart;
        }
        if (row > 0) {
            return h - m_columns;
        }
        return text ? kTextButtonItem : extras > 0 ? lastExtra : lastRowStart;
    case Qt::Key_Right:
        if (onText) {
            return 0;
        }
        if (onExtra) {
            return n + 1 < extras ? h + 1 : pastLastExtra();
        }
        if (column < m_columns - 1) {
            // At the end of a short row the move leaves the grid; without any buttons it returns
            // to the start of that row, from 19 to 13 for 20 items in 13 columns.
            return IsValidCell(row, column + 1) ? h + 1 : offGrid(row * m_columns);
        }
        return IsValidCell(row + 1, 0) ? (row + 1) * m_columns : offGrid(0);
    case Qt::Key_Left:
        if (onExtra) {
            return n > 0 ? h - 1 : lastItem;
        }
        if (onText) {
            return extras > 0 ? lastExtra : lastItem;
        }
        if (column > 0) {
            return h - 1;
        }
        // From the first column the move goes to the end of the row above, from 13 to 12 in 13
        // columns; item 0 has no row above and leaves the grid.
        if (IsValidCell(row - 1, m_columns - 1)) {
            return (row - 1) * m_columns + m_columns - 1;
        }
        return text ? kTextButtonItem : extras > 0 ? lastExtra : lastItem;
    default:
        return h;
    }
}

void clsCoolComboPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = NextHot(event->key());
        // A move into a grid without cells goes nowhere.
        if (next == kTextButtonItem || next >= kFirstExtraButton ||
            (next >= 0 && next < m_itemCount)) {
            SetHot(next);
        }
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returns right after this, since EndPopup may have closed or deleted the popup and the
        // base handler must not run then.
        EndPopup(kItemChosen);
        return;
    case Qt::Key_Escape:
        EndPopup(kCancelled);
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void clsCoolComboPopup::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Tearing off starts when a drag leaves the strip, not at the press. The flag is cleared
    // first, so further moves do not start it again.
    if (m_stripPressed && !m_stripRect.contains(point)) {
        m_stripPressed = false;
        TearOff();
        return;
    }
    if (m_openingPress && rect().contains(point)) {
        // Dragged from the owner into the popup: the release chooses.
        m_openingPress = false;
    }
    SetHot(ItemAt(point));
    QWidget::mouseMoveEvent(event);
}

void clsCoolComboPopup::mousePressEvent(QMouseEvent* event) {
    m_openingPress = false;
    if (event->button() == Qt::LeftButton && m_tearOff &&
        m_stripRect.contains(event->position().toPoint())) {
        m_stripPressed = true;
    }
    // Outside the popup Qt closes it, which cancels.
    QWidget::mousePressEvent(event);
}

void clsCoolComboPopup::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_stripPressed = false;
    const bool inside = rect().contains(event->position().toPoint());
    if (m_openingPress) {
        // The release of the press on the owner's arrow leaves the popup open.
        m_openingPress = false;
        if (!inside) {
            return;
        }
    }
    // Inside but over no item, as on the strip or the margin, the hot item is kNoItem and EndPopup
    // cancels as well.
    EndPopup(inside ? kItemChosen : kCancelled);
}

// After EndPopup only the closed notification goes out, since the outcome is known. A popup closed
// from outside reports cancelled first, then closed. A floating window reports only closed,
// because closing it is not the end of a choice.
void clsCoolComboPopup::closeEvent(QCloseEvent* event) {
    // Closed from outside (a click elsewhere, the focus gone) it ends as a cancel.
    if (!m_ending && !m_floating) {
        m_ending = true;
        NotifyCancelled();
    }
    if (!m_recreating) {
        NotifyClosed();
        if (m_statusPrompts && !m_commands.empty()) {
            ShowPrompt(platform::StringTable::Text(kIdlePrompt));
        }
    }
    QWidget::closeEvent(event);
}

// Turns the popup into a tool window in place. Changing the window flags hides the widget, so the
// geometry is saved before and show() is called again. m_tearOff is cleared before Layout so that
// the strip disappears, and m_recreating keeps a close event during the change from being reported
// as closed.
void clsCoolComboPopup::TearOff() {
    const QRect kept = geometry();
    releaseMouse();
    m_recreating = true;
    m_tearOff = false;
    m_floating = true;
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_title);
    setGeometry(kept);
    Layout();
    show();
    if (QWindow* window = windowHandle()) {
        // Hands the drag to the window system, so the new window follows the mouse while the
        // button is still held.
        window->startSystemMove();
    }
    m_recreating = false;
    // Sent last, when the floating window is complete and visible.
    Notify(kTornOff, 0);
}

QString clsCoolComboPopup::ToolTipAt(const QPoint& point) const {
    if (m_stripRect.contains(point)) {
        return m_tearOffTip;
    }
    const int item = ItemAt(point);
    if (item == kTextButtonItem) {
        return m_textButton;
    }
    if (item >= kFirstExtraButton) {
        return m_extraButtons[item - kFirstExtraButton];
    }
    // The list of tips may be shorter than the grid; cells beyond it show none.
    return item >= 0 && item < m_toolTips.size() ? m_toolTips[item] : QString();
}

bool clsCoolComboPopup::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void clsCoolComboPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const BarColors& colors = Colors();
    painter.fillRect(rect(), colors.face);
    if (!m_stripRect.isEmpty()) {
        painter.fillRect(m_stripRect, palette().color(QPalette::Highlight));
    }
    DrawCell(painter, kTextButtonItem);
    for (int i = 0; i < m_itemCount; ++i) {
        DrawCell(painter, i);
    }
    if (!m_separatorRect.isEmpty()) {
        painter.setPen(colors.shadow);
        painter.drawLine(m_separatorRect.left(), m_separatorRect.top(), m_separatorRect.right(),
                         m_separatorRect.top());
        painter.setPen(colors.highlight);
        painter.drawLine(m_separatorRect.left(), m_separatorRect.top() + 1, m_separatorRect.right(),
                         m_separatorRect.top() + 1);
    }
    for (int n = 0; n < m_extraButtons.size(); ++n) {
        DrawCell(painter, kFirstExtraButton + n);
    }
    // The raised edge round the window.
    const QRect outer = rect();
    // Drawn last, so that no cell or button covers the edge.
    Draw3dRect(painter, outer, colors.light, palette().color(QPalette::Shadow));
    Draw3dRect(painter, outer.adjusted(1, 1, -1, -1), colors.highlight, colors.shadow);
}

void clsCoolComboPopup::DrawButton(QPainter& painter, const QRect& rect, const QString& text,
                                   bool selected, bool hot) const {
    const BarColors& colors = Colors();
    // A selected button is sunken on a light ground, and under the pointer it loses the light
    // ground but stays sunken. Only an unselected hot button is raised.
    painter.fillRect(rect, selected && !hot ? colors.light : colors.face);
    if (selected) {
        Draw3dRect(painter, rect, colors.shadow, colors.highlight);
    } else if (hot) {
        Draw3dRect(painter, rect, colors.highlight, colors.shadow);
    }
    painter.setPen(colors.text);
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void clsCoolComboPopup::DrawCell(QPainter& painter, int index) const {
    if (index == kTextButtonItem) {
        if (m_textButton.isEmpty()) {
            return;
        }
        DrawButton(painter, m_textRect, m_textButton, m_selection == index, m_hot == index);
        const QRect inner = m_textRect.adjusted(m_edgeWidth + 1, m_edgeHeight + 1, -m_edgeWidth - 1,
                                                -m_edgeHeight - 1);
        Draw3dRect(painter, inner, Colors().shadow, Colors().shadow);
        return;
    }
    if (index >= kFirstExtraButton) {
        const int n = index - kFirstExtraButton;
        DrawButton(painter, ExtraButtonRect(n), m_extraButtons[n], m_selection == index,
                   m_hot == index);
        return;
    }
    const QRect cell = CellRect(index);
    if (cell.isEmpty()) {
        return;
    }
    const bool selected = m_selection == index;
    const bool hot = m_hot == index;
    // A separator or disabled item keeps the plain face colour even when it is the selection.
    painter.fillRect(cell,
                     selected && !hot && IsItemEnabled(index) ? Colors().light : Colors().face);
    DrawCellContent(painter, index, cell.adjusted(1, 1, -1, -1), selected, hot);
}

void clsCoolComboPopup::DrawCellContent(QPainter& painter, int index, const QRect& rect,
                                        bool /*selected*/, bool /*hot*/) const {
    const BarColors& colors = Colors();
    if (index < static_cast<int>(m_commands.size()) &&
        m_commands[static_cast<size_t>(index)] == 0) {
        // A separator: an etched line across the middle.
        const int y = rect.center().y();
        painter.setPen(colors.shadow);
        painter.drawLine(rect.left(), y, rect.right(), y);
        painter.setPen(colors.highlight);
        painter.drawLine(rect.left(), y + 1, rect.right(), y + 1);
        return;
    }
    const bool enabled = IsItemEnabled(index);
    int imageWidth = 0;
    QRect label = rect;
    if (m_images && index < m_images->GetImageCount()) {
        const QSize size = m_images->ImageSize();
        // Centred vertically: a picture 16 high in an area 22 high starts 3 pixels below its top.
        const QPoint at(rect.left() + 1, rect.top() + (rect.height() - size.height()) / 2);
        if (enabled) {
            m_images->Draw(painter, index, at);
        } else {
            m_images->DrawEmbossed(painter, index, at, colors.highlight, colors.shadow);
        }
        imageWidth = size.width() + 1;
        label.setTop(at.y());
    }
    const QString text = Label(index);
    if (!m_showLabels || text.isEmpty()) {
        return;
    }
    label.setLeft(rect.left() + imageWidth + m_labelGap);
    // Splits at the first tab, so "Line\tCtrl+L" puts "Line" at the left and "Ctrl+L" at the right
    // edge of the cell.
    const qsizetype tab = text.indexOf(u'\t');
    const QString before = tab < 0 ? text : text.left(tab);
    const QString after = tab < 0 ? QString() : text.mid(tab + 1);
    const auto drawLabel = [&](const QRect& area, const QColor& color) {
        painter.setPen(color);
        const int flags = Qt::TextSingleLine | Qt::TextExpandTabs | Qt::AlignVCenter;
        painter.drawText(area, flags | Qt::AlignLeft, before);
        painter.drawText(area.adjusted(0, 0, -4, 0), flags | Qt::AlignRight, after);
    };
    if (enabled) {
        drawLabel(label, colors.text);
    } else {
        // The light copy goes first, one pixel down and right; in the other order it would cover
        // the dark text.
        drawLabel(label.translated(1, 1), colors.highlight);
        drawLabel(label, colors.shadow);
    }
}
