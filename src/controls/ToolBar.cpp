/*
 * Keeps a dockable bar's buttons as records and draws and tracks them on one child strip. A change
 * to the set of buttons, the sizes or the borders, or a move between docked and floating, runs a
 * layout that works out the button rectangles, then a fitting step that empties those a short
 * docked strip has no room for and offers them in a menu. Painting, hit-testing and the mouse
 * handlers read the fitted rectangles, so an empty one takes its button out of all three. A click
 * on the strip or in the menu ends in the command router, whose update signal sets the enabled and
 * checked states.
 */
#include "controls/ToolBar.h"

#include "controls/ControlId.h"
#include "controls/TrueColorImageList.h"
#include "platform/CommandRouter.h"
#include "platform/CommandTable.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {
// The one toolbar resource: the Standard toolbar's buttons.
constexpr unsigned kStandardToolBar = 101;
// The arrow part at the right of a drop-down button.
constexpr int kDropDownArrowWidth = 14;
// The button at the end of a docked bar too short for all its buttons.
constexpr int kOverflowExtent = 14;
// The main window's style, but for a floating bar: the handle, by which the main window
// drags a bar, is its caption, which stands on the strip above the buttons; there is no
// handle beside them.
class BarStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ToolBarHandleExtent && IsFloatingBar(widget)) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        // The rectangle is in the bar's own coordinates, as the style's callers expect, and is
        // asked for afresh each time, so it follows the strip's position and width.
        if (element == SE_ToolBarHandle && IsFloatingBar(widget)) {
            return static_cast<const clsToolBar*>(widget)->CaptionArea();
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }

private:
    static bool IsFloatingBar(const QWidget* widget) {
        // The cast gives null for a null widget and for widgets of another class, so those fall
        // through to the base style.
        const auto* bar = qobject_cast<const clsToolBar*>(widget);
        return bar != nullptr && bar->isFloating();
    }
};

} // namespace

// The widget the buttons live on; it hands every event to its bar.
class ToolBarStrip : public QWidget {
public:
    explicit ToolBarStrip(clsToolBar* bar) : QWidget(bar), m_bar(bar) {
        setMouseTracking(true);
        // Never wider than its buttons; a docked bar may be given less (see FitToStrip).
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    }

    QSize sizeHint() const override { return m_content; }
    // A docked bar answers with little more than the overflow button here, which is what allows
    // the main window to squeeze the strip below its size hint.
    QSize minimumSizeHint() const override { return m_bar->StripMinimumSize(m_content); }
    QSize ContentSize() const { return m_content; }
    void SetContentSize(QSize size) {
        // Only a changed size is announced to the layout around the strip. The resize below is
        // called either way, because the strip may have been squeezed while its content stayed the
        // same.
        if (size != m_content) {
            m_content = size;
            updateGeometry();
        }
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // The buttons come first: their painting fills the background of the clip and would wipe
        // out a caption drawn before it.
        m_bar->PaintButtons(painter, event->rect());
        m_bar->PaintCaption(painter);
    }
    // A squeeze or a stretch by the main window changes only which buttons fit, so the stored
    // layout is fitted again without being worked out anew.
    void resizeEvent(QResizeEvent*) override { m_bar->FitToStrip(); }
    // A press on a floating bar's caption, its moves and its release go on to the bar,
    // which drags itself by its handle (see BarStyle). A drag that docks the bar ends with
    // the bar in another window, where its release may never reach the strip: the drag is
    // over once the left button is up or another press comes.
    void mouseMoveEvent(QMouseEvent* event) override {
        // The flag can only go from true to false here. With the left button up, the move counts
        // as an ordinary one over the buttons, even if the release was never seen.
        m_captionPressed = m_captionPressed && event->buttons().testFlag(Qt::LeftButton);
        if (m_captionPressed) {
            event->ignore();
            return;
        }
        m_bar->m_cursor = event->position().toPoint();
        m_bar->OnStripMouseMove(event);
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_captionPressed = false;
        // The event's point is in strip coordinates and the caption in bar coordinates, hence the
        // mapping. For a docked bar the caption is empty and contains no point, so the press goes
        // to the buttons.
        if (m_bar->CaptionArea().contains(mapTo(m_bar, event->position().toPoint()))) {
            m_captionPressed = event->button() == Qt::LeftButton;
            event->ignore();
            return;
        }
        m_bar->m_cursor = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            // The cursor and the button flag are set before the virtual handler runs, so that an
            // override reading them sees the state after this event.
            m_bar->m_leftDown = true;
        }
        m_bar->OnStripMousePress(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (m_captionPressed) {
            // Releasing another button while the left one still holds the caption leaves the drag
            // going; only the left release ends it.
            m_captionPressed = event->button() != Qt::LeftButton;
            event->ignore();
            return;
        }
        m_bar->m_cursor = event->position().toPoint();
        if (event->button() == Qt::LeftButton) {
            m_bar->m_leftDown = false;
        }
        m_bar->OnStripMouseRelease(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (m_bar->CaptionArea().contains(mapTo(m_bar, event->position().toPoint()))) {
            event->ignore();
            return;
        }
        m_bar->OnStripDoubleClick(event);
    }
    void leaveEvent(QEvent*) override {
        m_bar->m_cursor = QPoint(-1, -1);
        m_bar->OnStripLeave();
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = m_bar->HitTest(help->pos());
            const QString tip = index >= 0 && !m_bar->GetButton(index).IsSeparator()
                                    ? platform::StringTable::ToolTip(
                                          static_cast<unsigned>(m_bar->GetButton(index).idCommand))
                                    : QString();
            // Separators, gaps and commands without a tip hide a tip still showing from the button
            // before. The rectangle passed with a shown tip makes it vanish once the cursor leaves
            // that button.
            if (tip.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(help->globalPos(), tip, this, m_bar->GetItemRect(index));
            }
            return true;
        }
        return QWidget::event(event);
    }

private:
    clsToolBar* m_bar;
    // The size with room for all laid-out buttons, borders and caption included. The strip's
    // actual size may be smaller while it is docked.
    QSize m_content{0, 0};
    bool m_captionPressed = false;
};

clsToolBar::clsToolBar(QWidget* parent)
    : QToolBar(parent), m_strip(new ToolBarStrip(this)),
      m_colors(BarColors::FromPalette(palette())) {
    // The buttons a short bar has no room for are offered in the menu of its last button.
    m_overflow = new QToolButton(m_strip);
    // The overflow button and its menu are children of the strip, directly or in turn, and so are
    // deleted with it. The button has to exist before the first layout, which sets its visibility.
    m_overflow->setObjectName(QStringLiteral("OverflowButton"));
    m_overflow->setAutoRaise(true);
    m_overflow->setText(QStringLiteral("\u00BB"));
    m_overflow->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_overflow);
    // The menu is filled each time it is about to open, so it needs no upkeep when buttons, states
    // or the room change.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillOverflowMenu(*menu); });
    m_overflow->setMenu(menu);
    m_overflow->hide();
    addWidget(m_strip);
    auto* style = new BarStyle;
    // A widget doesn't take ownership of the style set on it; as a child of the bar, the style is
    // deleted with the bar.
    style->setParent(this);
    setStyle(style);
    // Orientation and floating decide between a row, a column and wrapped rows, and floating also
    // adds the caption's height, so either change calls for a full layout.
    connect(this, &QToolBar::orientationChanged, this, [this] { RecalcLayout(); });
    connect(this, &QToolBar::topLevelChanged, this, [this] { RecalcLayout(); });
}

clsToolBar::~clsToolBar() {
    // The strip goes first: its last events must not reach a bar that is half destroyed.
    delete m_strip;
}

void clsToolBar::SetSizes(QSize button, QSize image) {
    m_buttonSize = button;
    m_imageSize = image;
    RecalcLayout();
}

void clsToolBar::SetBorders(int left, int top, int right, int bottom) {
    m_borders = QMargins(left, top, right, bottom);
    RecalcLayout();
}

bool clsToolBar::LoadToolBar(unsigned resourceId) {
    if (resourceId != kStandardToolBar) {
        return false;
    }
    SetSizes(QSize(25, 25), QSize(18, 18));
    SetButtons(platform::CommandTable::StandardToolbar());
    return true;
}

void clsToolBar::SetButtons(const std::vector<unsigned>& ids) {
    std::vector<ToolButton> buttons;
    buttons.reserve(ids.size());
    int image = 0;
    // A separator uses up no picture: the ids 5, 0, 7 give picture 0, a separator and picture 1.
    // The same field holds a picture's index in a button and the width in a separator.
    for (unsigned id : ids) {
        ToolButton button;
        if (id == 0) {
            button.fsStyle = ToolButton::kSeparator;
            button.iBitmap = ToolButton::kSeparatorWidth;
        } else {
            button.idCommand = static_cast<int32_t>(id);
            button.iBitmap = image++;
        }
        buttons.push_back(button);
    }
    ReplaceButtons(std::move(buttons));
}

void clsToolBar::ReplaceButtons(std::vector<ToolButton> buttons) {
    m_buttons = std::move(buttons);
    // The hot and the pressed button are remembered by index, which would now point at a different
    // button or past the end. With no pressed index, a release still to come runs nothing.
    m_hotItem = -1;
    m_pressed = -1;
    RecalcLayout();
}

void clsToolBar::InsertButton(int index, const ToolButton& button) {
    // An index below 0 inserts at the front and one past the end appends; neither is refused.
    index = std::clamp(index, 0, GetButtonCount());
    m_buttons.insert(m_buttons.begin() + index, button);
    m_hotItem = -1;
    m_pressed = -1;
    RecalcLayout();
}

void clsToolBar::DeleteButton(int index) {
    if (index < 0 || index >= GetButtonCount()) {
        return;
    }
    m_buttons.erase(m_buttons.begin() + index);
    m_hotItem = -1;
    m_pressed = -1;
    RecalcLayout();
}

void clsToolBar::SetButtonInfo(int index, int id, uint8_t style, int image) {
    if (index < 0 || index >= GetButtonCount()) {
        return;
    }
    // The index still means the same button, so the hot and pressed marks stay, and so does the
    // state. A new layout is needed because the style and a separator's width decide how much room
    // it takes.
    ToolButton& button = m_buttons[static_cast<size_t>(index)];
    button.idCommand = id;
    button.fsStyle = style;
    button.iBitmap = image;
    RecalcLayout();
}

void clsToolBar::SetButtonState(int index, uint8_t state) {
    if (index < 0 || index >= GetButtonCount()) {
        return;
    }
    // The exclusive or leaves the bits that differ between the old and the new state. A change of
    // the hidden or the wrap bit moves other buttons and needs a layout; other bits change only
    // the look, and repainting the one button is enough.
    const bool hiddenChanged =
        ((m_buttons[static_cast<size_t>(index)].fsState ^ state) & ToolButton::kHidden) != 0 ||
        ((m_buttons[static_cast<size_t>(index)].fsState ^ state) & ToolButton::kWrap) != 0;
    m_buttons[static_cast<size_t>(index)].fsState = state;
    if (hiddenChanged) {
        RecalcLayout();
    } else {
        InvalidateButton(index);
    }
}

// The first match wins, and hidden buttons and separators carrying a control id are searched as
// well.
int clsToolBar::CommandToIndex(int id) const {
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (GetButton(i).idCommand == id) {
            return i;
        }
    }
    return -1;
}

bool clsToolBar::IsButtonEnabled(int id) const {
    const int index = CommandToIndex(id);
    return index >= 0 && GetButton(index).Has(ToolButton::kEnabled);
}

QRect clsToolBar::GetItemRect(int index) const {
    // The check is against the rectangles of the last layout. Callers may therefore pass -1 for no
    // button and get an empty rectangle back.
    if (index < 0 || index >= static_cast<int>(m_rects.size())) {
        return {};
    }
    return m_rects[static_cast<size_t>(index)];
}

int clsToolBar::HitTest(const QPoint& point) const {
    for (int i = 0; i < static_cast<int>(m_rects.size()); ++i) {
        // Empty rectangles contain no point, so hidden and left-out buttons can't be hit.
        // Neighbours share no pixel: 25 wide at x 1, a button covers 1 to 25 and the next begins
        // at 26.
        if (m_rects[static_cast<size_t>(i)].contains(point)) {
            return i;
        }
    }
    return -1;
}

void clsToolBar::SetImageList(ImageListKind kind, std::shared_ptr<clsTrueColorImageList> list) {
    m_lists[static_cast<int>(kind)] = std::move(list);
    m_strip->update();
}

const clsTrueColorImageList* clsToolBar::GetImageList(ImageListKind kind) const {
    return m_lists[static_cast<int>(kind)].get();
}

// The bar keeps a plain pointer and doesn't own the router, so the router has to outlive the bar's
// use of it or be replaced by null first. Button states stay as they are until the next update
// signal.
void clsToolBar::SetCommandRouter(platform::CommandRouter* router) {
    if (m_router != nullptr) {
        // Without this, the former router's update signal would go on starting passes over this
        // bar.
        disconnect(m_router, nullptr, this, nullptr);
    }
    m_router = router;
    if (router != nullptr) {
        connect(router, &platform::CommandRouter::Updated, this, [this] { OnUpdateCmdUI(); });
    }
}

void clsToolBar::OnUpdateCmdUI() {
    if (m_router == nullptr) {
        return;
    }
    for (int i = 0; i < GetButtonCount(); ++i) {
        // The new state is built on a copy and compared with the stored one, so an update pass
        // that changes nothing causes no repaint.
        ToolButton button = GetButton(i);
        if (button.IsSeparator() || button.idCommand <= 0) {
            continue;
        }
        const platform::CommandUpdate update =
            m_router->Query(static_cast<unsigned>(button.idCommand));
        button.Set(ToolButton::kEnabled, update.enabled);
        button.Set(ToolButton::kChecked, update.check == platform::CommandUpdate::kChecked);
        button.Set(ToolButton::kIndeterminate,
                   update.check == platform::CommandUpdate::kIndeterminate);
        // A button disabled while it is held down must not go on looking pressed.
        if (!update.enabled) {
            button.Set(ToolButton::kPressed, false);
        }
        if (button.fsState != GetButton(i).fsState) {
            m_buttons[static_cast<size_t>(i)].fsState = button.fsState;
            InvalidateButton(i);
        }
    }
}

bool clsToolBar::IsVerticalDock() const {
    return orientation() == Qt::Vertical && !isFloating();
}

bool clsToolBar::FollowsWraps() const {
    // A bar set in a dialog (no main window docks it) keeps its rows as a floating one does.
    const bool docked = qobject_cast<const QMainWindow*>(parentWidget()) != nullptr;
    // For a bar that keeps rows, docked left or right gives rows, docked at the top gives one row,
    // and set in a dialog gives rows in either orientation. Other bars get rows only while
    // floating.
    return isFloating() || (KeepsRows() && (IsVerticalDock() || !docked));
}

bool clsToolBar::IsOneColumn() const {
    return IsVerticalDock() && !FollowsWraps();
}

// Layout resizes the strip, which fits the buttons by itself only if the size really changes. The
// second call covers a layout of unchanged size, whose new rectangles would otherwise miss the
// fitting and the hook that places controls.
void clsToolBar::RecalcLayout() {
    Layout();
    FitToStrip();
}

bool clsToolBar::CanOverflow() const {
    // A bar docked in a row or a column of the main window; floating, or set in a dialog,
    // a bar takes the room of all its buttons.
    return !FollowsWraps() && qobject_cast<const QMainWindow*>(parentWidget()) != nullptr;
}

QSize clsToolBar::StripMinimumSize(QSize content) const {
    if (!CanOverflow()) {
        return content;
    }
    if (IsOneColumn()) {
        // Along the bar there is room for the overflow button and the borders only: 1 + 14 + 1 =
        // 16 pixels with borders of 1. Across the bar the content keeps its full size.
        return QSize(content.width(), m_borders.top() + kOverflowExtent + m_borders.bottom());
    }
    return QSize(m_borders.left() + kOverflowExtent + m_borders.right(), content.height());
}

void clsToolBar::FitToStrip() {
    // Each fitting starts from the full layout, so buttons left out earlier come back when the bar
    // grows.
    m_rects = m_layoutRects;
    const bool column = IsOneColumn();
    const QSize content = static_cast<const ToolBarStrip*>(m_strip)->ContentSize();
    const int room = column ? m_strip->height() : m_strip->width();
    const int needed = column ? content.height() : content.width();
    const bool cut = CanOverflow() && room < needed;
    if (cut) {
        // The buttons that reach past the overflow button give way to it.
        const int edge = room - kOverflowExtent - (column ? m_borders.bottom() : m_borders.right());
        for (QRect& rect : m_rects) {
            if (!rect.isEmpty() &&
                (column ? rect.y() + rect.height() : rect.x() + rect.width()) > edge) {
                rect = QRect();
            }
        }
        m_overflow->setGeometry(column ? QRect(0, edge, content.width(), kOverflowExtent)
                                       : QRect(edge, 0, kOverflowExtent, content.height()));
    }
    m_overflow->setVisible(cut);
    // The hook runs after the cut, so whatever it places sees the rectangles as shown, with empty
    // ones for buttons left out.
    OnLayoutChanged();
    m_strip->update();
}

std::vector<int> clsToolBar::OverflowButtons() const {
    std::vector<int> cut;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        // A button hidden by its state is empty in both lists and is not counted; only one that
        // had a place in the full layout and lost it to the cut is.
        if (m_rects[i].isEmpty() && !m_layoutRects[i].isEmpty()) {
            cut.push_back(static_cast<int>(i));
        }
    }
    return cut;
}

void clsToolBar::FillOverflowMenu(QMenu& menu) {
    menu.clear();
    for (int index : OverflowButtons()) {
        const ToolButton& button = GetButton(index);
        if (button.IsSeparator()) {
            // A separator is added only after an item, so none leads and two never stand together;
            // one left at the end is removed below. Separator, A, separator, separator, B,
            // separator becomes A, separator, B.
            if (!menu.isEmpty() && !menu.actions().back()->isSeparator()) {
                menu.addSeparator();
            }
            continue;
        }
        if (button.idCommand <= 0) {
            continue;
        }
        // The item does what the button does and shows what the bar would show: the
        // button's picture, its command's name and the state of the last update pass.
        QAction* item = menu.addAction(ButtonIcon(button), OverflowText(button.idCommand));
        item->setEnabled(button.Has(ToolButton::kEnabled));
        // A button can be checked by its command without having the check style; it too has to be
        // checkable here for the mark to show.
        item->setCheckable((button.fsStyle & ToolButton::kCheck) != 0 ||
                           button.Has(ToolButton::kChecked));
        item->setChecked(button.Has(ToolButton::kChecked));
        connect(item, &QAction::triggered, this, [this, index] { OnButtonClicked(index); });
    }
    if (!menu.isEmpty() && menu.actions().back()->isSeparator()) {
        menu.removeAction(menu.actions().back());
    }
}

QString clsToolBar::OverflowText(int command) const {
    // A command of the menus shows its item text and key; one of the bars only (a tool)
    // its tool tip.
    const QAction* action =
        m_router != nullptr ? m_router->Action(static_cast<unsigned>(command)) : nullptr;
    return action != nullptr ? action->text()
                             : platform::StringTable::ToolTip(static_cast<unsigned>(command));
}

QIcon clsToolBar::ButtonIcon(const ToolButton& button) const {
    const clsTrueColorImageList* list = GetImageList(ImageListKind::Normal);
    // Without a picture list, or with an index outside it, the menu item appears with its text
    // alone.
    if (list == nullptr || button.iBitmap < 0 || button.iBitmap >= list->GetImageCount()) {
        return {};
    }
    QPixmap picture(list->ImageSize());
    // A new pixmap's content is undefined, so it is cleared before the picture is drawn over it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    list->Draw(painter, button.iBitmap, QPoint());
    // Painting has to end before the pixmap is handed on to the icon.
    painter.end();
    return QIcon(picture);
}

// Walks the buttons once with a running position, x along a row and y down the rows, and keeps the
// furthest right and bottom edges for the content size. Three plain 25 by 25 buttons with borders
// of 1 lie at x 1, 26 and 51; the edges reach 76 and 26, so the docked content is 77 by 27.
// Floating, all of it starts 16 lower, below the caption.
void clsToolBar::Layout() {
    const bool rows = FollowsWraps();
    const bool column = IsOneColumn();
    const int left = m_borders.left();
    int x = left;
    int y = m_borders.top() + (isFloating() ? kCaptionHeight : 0);
    int right = left;
    int bottom = y;
    // All rectangles start empty, so a button skipped below takes no room and can be neither
    // painted nor hit.
    m_rects.assign(m_buttons.size(), QRect());
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const ToolButton& button = m_buttons[i];
        if (button.Has(ToolButton::kHidden)) {
            continue;
        }
        QRect rect;
        bool endRow = false;
        if (button.IsSeparator()) {
            const int width = button.iBitmap > 0 ? button.iBitmap : ToolButton::kSeparatorWidth;
            if (column) {
                // In a column, a separator that carries a control id gets no rectangle, as a
                // control such as a combo box has no place there.
                if (button.idCommand != 0) {
                    continue;
                }
                // In a column the separator's width becomes its height: a gap across the whole
                // button width.
                rect = QRect(left, y, m_buttonSize.width(), width);
                endRow = true;
            } else if (rows && button.Has(ToolButton::kWrap)) {
                // A wrapping separator ends its row and also makes the gap below it. With 25-pixel
                // buttons and a width of 8 it is 33 high, so the next row starts 33 below this
                // one.
                rect = QRect(x, y, width, m_buttonSize.height() + width);
                endRow = true;
            } else {
                rect = QRect(x, y, width, m_buttonSize.height());
            }
        } else {
            const int width = m_buttonSize.width() +
                              ((button.fsStyle & ToolButton::kDropDown) ? kDropDownArrowWidth : 0);
            rect = QRect(x, y, width, m_buttonSize.height());
            endRow = column || (rows && button.Has(ToolButton::kWrap));
        }
        m_rects[i] = rect;
        right = std::max(right, rect.x() + rect.width());
        bottom = std::max(bottom, rect.y() + rect.height());
        if (endRow) {
            x = left;
            y = rect.y() + rect.height();
        } else {
            x += rect.width();
        }
    }
    // The full layout has to be stored before the strip is resized, because the resize can at once
    // call the fitting, which reads it.
    m_layoutRects = m_rects;
    static_cast<ToolBarStrip*>(m_strip)->SetContentSize(
        QSize(right + m_borders.right(), bottom + m_borders.bottom()));
}

QWidget* clsToolBar::FindControl(int id) const {
    return FindControlById(m_strip, id);
}

QRect clsToolBar::GripperArea() const {
    QStyleOptionToolBar option;
    initStyleOption(&option);
    // The question goes through the bar's own style, which answers with the caption while the bar
    // floats and leaves a docked bar's gripper to the base style.
    return style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
}

QRect clsToolBar::CaptionArea() const {
    if (!isFloating()) {
        return {};
    }
    return QRect(m_strip->mapTo(this, QPoint()), QSize(m_strip->width(), kCaptionHeight));
}

void clsToolBar::PaintFloatingFrame(QPainter& painter) {
    // A dark line round the window, raised inside it.
    Draw3dRect(painter, rect(), m_colors.shadow, m_colors.shadow);
    Draw3dRect(painter, rect().adjusted(1, 1, -1, -1), m_colors.highlight, m_colors.shadow);
}

void clsToolBar::PaintCaption(QPainter& painter) {
    if (isFloating()) {
        DrawCaption(painter, QRect(0, 0, m_strip->width(), kCaptionHeight), windowTitle(),
                    isActiveWindow(), false, m_colors);
    }
}

void clsToolBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // The colours are a copy made from the palette, so they have to be taken again before the
        // repaint.
        m_colors = BarColors::FromPalette(palette());
        update();
        m_strip->update();
    } else if (event->type() == QEvent::ActivationChange && isFloating()) {
        // The caption is drawn differently in an active window; only its band needs repainting.
        m_strip->update(0, 0, m_strip->width(), kCaptionHeight);
    }
    QToolBar::changeEvent(event);
}

void clsToolBar::InvalidateButton(int index) {
    const QRect rect = GetItemRect(index);
    if (!rect.isEmpty()) {
        m_strip->update(rect);
    }
}

void clsToolBar::PaintButtons(QPainter& painter, const QRect& clip) {
    // Plain buttons: the picture, dimmed when disabled. The kinds of bar paint their own.
    painter.fillRect(clip, palette().color(QPalette::Button));
    const clsTrueColorImageList* images = GetImageList(ImageListKind::Normal);
    for (int i = 0; i < GetButtonCount(); ++i) {
        const ToolButton& button = GetButton(i);
        const QRect rect = GetItemRect(i);
        if (rect.isEmpty() || button.IsSeparator() || images == nullptr) {
            continue;
        }
        painter.setOpacity(button.Has(ToolButton::kEnabled) ? 1.0 : 0.4);
        // The picture is centred in the whole rectangle: 18 pixels in a 25-pixel button start 3
        // in, and with the 14-pixel arrow part, (39 - 18) / 2 = 10 in.
        images->Draw(painter, button.iBitmap,
                     rect.topLeft() + QPoint((rect.width() - m_imageSize.width()) / 2,
                                             (rect.height() - m_imageSize.height()) / 2));
    }
    // The strip draws the caption with the same painter afterwards, and it must not come out
    // dimmed.
    painter.setOpacity(1.0);
}

void clsToolBar::SetHotItem(int index) {
    if (index == m_hotItem) {
        return;
    }
    // Both the old and the new hot button are repainted. Either index may be -1, for which nothing
    // is repainted and, as the new one, the status prompt is cleared.
    InvalidateButton(m_hotItem);
    m_hotItem = index;
    InvalidateButton(m_hotItem);
    ShowStatusTip(index);
}

void clsToolBar::ShowStatusTip(int index) {
    const QString tip =
        index >= 0
            ? platform::StringTable::Prompt(static_cast<unsigned>(GetButton(index).idCommand))
            : QString();
    QStatusTipEvent event(tip);
    // The event is delivered before the call returns, so it can live on the stack.
    QApplication::sendEvent(this, &event);
}

void clsToolBar::OnStripMouseMove(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const int index = HitTest(point);
    const bool usable =
        index >= 0 && !GetButton(index).IsSeparator() && GetButton(index).Has(ToolButton::kEnabled);
    // Disabled buttons and separators count as no hot button, so moving onto one puts out the
    // light and the prompt of the button before.
    SetHotItem(usable ? index : -1);
    if (m_pressed >= 0) {
        // The pressed look follows the cursor while the button is held.
        ToolButton button = GetButton(m_pressed);
        button.Set(ToolButton::kPressed, GetItemRect(m_pressed).contains(point));
        if (button.fsState != GetButton(m_pressed).fsState) {
            SetButtonState(m_pressed, button.fsState);
        }
    }
}

void clsToolBar::OnStripMousePress(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    const int index = HitTest(point);
    if (index < 0) {
        return;
    }
    const ToolButton& button = GetButton(index);
    if (button.IsSeparator() || !button.Has(ToolButton::kEnabled)) {
        return;
    }
    const QRect rect = GetItemRect(index);
    // The arrow is the last 14 pixels: a 39-pixel button at x 1 has it from x 26 on. The hook is
    // asked only for a press there. The button reference is read again if it returns false, so an
    // override that replaces, inserts or deletes buttons has to return true.
    if ((button.fsStyle & ToolButton::kDropDown) &&
        point.x() >= rect.x() + rect.width() - kDropDownArrowWidth && OnDropDown(index)) {
        return;
    }
    m_pressed = index;
    ToolButton pressed = button;
    pressed.Set(ToolButton::kPressed, true);
    SetButtonState(index, pressed.fsState);
}

void clsToolBar::OnStripMouseRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_pressed < 0) {
        return;
    }
    const int index = m_pressed;
    // The press is over before anything else happens, so a command that rebuilds the bar or
    // handles further mouse events finds no button held.
    m_pressed = -1;
    ToolButton button = GetButton(index);
    const bool inside = GetItemRect(index).contains(event->position().toPoint());
    button.Set(ToolButton::kPressed, false);
    // A check button flips before its command runs, and only if the release is still on it;
    // letting go elsewhere cancels the click. The next update pass then puts the command's own
    // state in its place.
    if (inside && (button.fsStyle & ToolButton::kCheck)) {
        button.Set(ToolButton::kChecked, !button.Has(ToolButton::kChecked));
    }
    SetButtonState(index, button.fsState);
    if (inside) {
        OnButtonClicked(index);
    }
}

void clsToolBar::OnStripDoubleClick(QMouseEvent*) {}

void clsToolBar::OnStripLeave() {
    // The held button is not forgotten here: a press can leave the strip and come back, and its
    // release decides.
    SetHotItem(-1);
}

bool clsToolBar::OnDropDown(int) {
    return false;
}

void clsToolBar::OnButtonClicked(int index) {
    const int id = GetButton(index).idCommand;
    // Without a router, or with an id of 0 or below, a click runs nothing.
    if (m_router != nullptr && id > 0) {
        m_router->Route(static_cast<unsigned>(id));
    }
}
