/*
 * Draws and runs a button made of a face and an arrow: the arrow opens a popup of items, and a
 * click on the face makes a choice without it. The popup's notices and the face's choices go
 * through OnPopupNotify to handlers that update the selection and emit Notified. Items can instead
 * carry command ids, which go to the router and not to the listener. The mouse handlers set m_hot,
 * m_arrowPressed, m_facePressed and m_insideFace for the painting to read; closing or tearing off
 * the popup clears the first two.
 */
#include "controls/CoolCombo.h"

#include "controls/BarColors.h"
#include "controls/ControlId.h"
#include "controls/TrueColorImageList.h"
#include "objects/properties/WindowHelpers.h"
#include "platform/CommandRouter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The system's edge size and the flat look's.
constexpr int kSystemEdge = 2;
constexpr int kFlatEdge = 1;

} // namespace

clsCoolCombo::clsCoolCombo(QWidget* parent) : QWidget(parent) {
    // The hot look needs mouse moves while no button is held.
    setMouseTracking(true);
    // paintEvent fills the whole widget itself, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    RecalcLayout();
}

clsCoolCombo::~clsCoolCombo() {
    // The popup is a child window: it goes with the control, telling nobody.
    if (m_popup) {
        // The base destructor deletes child widgets after this class's part is gone, so a notice
        // from the popup must not arrive here any more.
        disconnect(m_popup, nullptr, this, nullptr);
    }
}

void clsCoolCombo::RecalcLayout() {
    const int w = width();
    const int h = height();
    // The arrow takes about two thirds of the height but at most a third of the width. At height
    // 22 and width 60 it is min(13, 19) = 13 wide, at width 32 it is min(13, 10) = 10, and an
    // arrow-only control of height 22 gets 21.
    const int arrow = m_arrowOnly ? h - 1 : std::min((2 * h - 4) / 3, (w - 2) / 3);
    m_arrowRect = QRect(w - arrow, 0, arrow, h);
    m_faceRect = QRect(0, 0, w - arrow, h);
    update();
}

void clsCoolCombo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void clsCoolCombo::SetCurSel(int index) {
    if (index != m_selection) {
        m_selection = index;
        update();
    }
    // The popup is told even when the index is unchanged here, which brings it back in step if its
    // own selection has moved.
    if (m_popup) {
        m_popup->SetSel(index);
    }
}

void clsCoolCombo::SetFlat(bool flat) {
    m_flat = flat;
    update();
}

void clsCoolCombo::SetArrowOnly(bool arrowOnly) {
    m_arrowOnly = arrowOnly;
    RecalcLayout();
}

void clsCoolCombo::SetItemCommands(const std::vector<unsigned>& ids) {
    // The table gets one entry per item, so the item count must be set first. With 5 items and 3
    // ids the last two entries stay 0, meaning no command; surplus ids are dropped.
    m_itemCommands.assign(static_cast<size_t>(std::max(0, m_itemCount)), 0);
    std::copy_n(ids.begin(), std::min(ids.size(), m_itemCommands.size()), m_itemCommands.begin());
    SetCurSel(clsCoolComboPopup::kTextButtonItem);
}

bool clsCoolCombo::LoadItemImages(unsigned bitmapId, int imageWidth) {
    auto pictures = std::make_shared<clsTrueColorImageList>();
    // A failed load returns before any member changes, so the earlier pictures and count remain.
    if (!pictures->Create(bitmapId, imageWidth)) {
        return false;
    }
    m_itemCount = pictures->GetImageCount();
    m_itemImages = std::move(pictures);
    update();
    return true;
}

bool clsCoolCombo::SetFaceImage(unsigned bitmapId, int imageWidth, int index) {
    auto pictures = std::make_shared<clsTrueColorImageList>();
    pictures->Create(bitmapId, imageWidth);
    return SetFaceImage(std::move(pictures), index);
}

bool clsCoolCombo::SetFaceImage(std::shared_ptr<const clsTrueColorImageList> pictures, int index) {
    // A null list or an index out of range removes the present face picture instead of keeping it.
    if (!pictures || index < 0 || index >= pictures->GetImageCount()) {
        m_faceImages.reset();
        update();
        return false;
    }
    m_faceImages = std::move(pictures);
    m_faceIndex = index;
    update();
    return true;
}

void clsCoolCombo::RedrawAll() {
    if (m_popup) {
        m_popup->update();
    }
    update();
}

bool clsCoolCombo::IsAvailable() const {
    if (!isEnabled()) {
        return false;
    }
    // Without commands the enabled state decides alone. With commands the first one speaks for the
    // whole control, and a first id of 0 or a missing router makes it unavailable.
    if (m_itemCommands.empty()) {
        return true;
    }
    const unsigned first = m_itemCommands.front();
    return first != 0 && m_router != nullptr && m_router->Query(first).enabled;
}

void clsCoolCombo::Update(bool disableIfNoHandler) {
    // While the focus is inside, the control is left alone, so it is not disabled in the middle of
    // its use.
    if (IsFocusInside(this)) {
        return;
    }
    const bool available = IsAvailable();
    // m_available just remembers the last answer to tell when a repaint is due; painting asks
    // IsAvailable afresh.
    if (available != m_available) {
        m_available = available;
        update();
    }
    if (disableIfNoHandler && m_router != nullptr && ControlId(this) > 0) {
        setEnabled(m_router->Query(static_cast<unsigned>(ControlId(this))).enabled);
    }
}

// --- the popup ----------------------------------------------------------------------------

void clsCoolCombo::AdoptPopup(clsCoolComboPopup* popup) {
    m_popup = popup;
    connect(popup, &clsCoolComboPopup::Notified, this, [this](int id, int code, int value) {
        // Notices with another id are dropped.
        if (id == 1) {
            OnPopupNotify(code, value);
        }
    });
}

void clsCoolCombo::OpenPopup() {
    // A second press on the arrow closes the popup, which makes this a toggle.
    if (m_popup) {
        ClosePopup();
        return;
    }
    clsCoolComboPopup::Setup setup;
    setup.at = mapToGlobal(QPoint(0, height()));
    setup.itemCount = m_itemCount;
    setup.selection = m_selection;
    setup.columns = m_columns;
    setup.tearOff = m_tearOff;
    setup.textButton = m_textButton;
    setup.extraButtons = m_extraButtons;
    setup.images = m_itemImages;
    setup.title = m_title;
    setup.commands = m_itemCommands;
    auto* popup = new clsCoolComboPopup(this, m_router);
    // Adopted before it is created, so that notices sent during creation already reach the
    // handlers.
    AdoptPopup(popup);
    if (!popup->Create(setup)) {
        delete popup;
    }
}

void clsCoolCombo::ClosePopup() {
    if (m_popup) {
        m_popup->close();
    }
    // A close notice has cleared this already through OnPopupClosed; the line covers a close that
    // sends none.
    m_popup = nullptr;
}

void clsCoolCombo::OnPopupNotify(int code, int value) {
    switch (code) {
    case clsCoolComboPopup::kHotItem:
        OnHotItem(value);
        break;
    case clsCoolComboPopup::kOpened:
        OnPopupOpened(value);
        break;
    case clsCoolComboPopup::kClosed:
        OnPopupClosed(value);
        break;
    case clsCoolComboPopup::kItemChosen:
        OnItemChosen(value);
        break;
    case clsCoolComboPopup::kCancelled:
        OnPopupCancelled(value);
        break;
    case clsCoolComboPopup::kTextButton:
        OnTextButton(value);
        break;
    case clsCoolComboPopup::kExtraButton:
        OnExtraButton(value);
        break;
    case clsCoolComboPopup::kTornOff:
        OnTornOff(value);
        break;
    default:
        break;
    }
}

void clsCoolCombo::OnPopupOpened(int value) {
    emit Notified(clsCoolComboPopup::kOpened, value);
}

void clsCoolCombo::OnPopupClosed(int value) {
    // Cleared before the listener hears of it, so that a listener calling OpenPopup gets a new
    // popup and not the closing half of the toggle.
    m_popup = nullptr;
    m_arrowPressed = false;
    m_hot = false;
    update();
    emit Notified(clsCoolComboPopup::kClosed, value);
}

void clsCoolCombo::OnItemChosen(int index) {
    if (index < 0) {
        return;
    }
    // An index beyond the table counts as an item without a command.
    const unsigned command =
        index < static_cast<int>(m_itemCommands.size()) ? m_itemCommands[size_t(index)] : 0;
    if (command != 0) {
        // A command item leaves nothing selected and emits no kItemChosen; the routed command is
        // its whole effect.
        SetCurSel(clsCoolComboPopup::kNoItem);
        // The command runs once the present event is over.
        QPointer<clsCoolCombo> self(this);
        // The router is looked up when the timer fires, as it may have been changed or taken away
        // by then.
        QTimer::singleShot(0, this, [self, command] {
            if (self && self->m_router != nullptr) {
                // The router gets the low 16 bits alone: an id of 0x10005 is routed as 5.
                self->m_router->Route(command & 0xFFFF);
            }
        });
        return;
    }
    SetCurSel(index);
    emit Notified(clsCoolComboPopup::kItemChosen, index);
}

void clsCoolCombo::OnTextButton(int value) {
    SetCurSel(clsCoolComboPopup::kTextButtonItem);
    emit Notified(clsCoolComboPopup::kTextButton, value);
}

void clsCoolCombo::OnExtraButton(int n) {
    SetCurSel(clsCoolComboPopup::kFirstExtraButton + n);
    emit Notified(clsCoolComboPopup::kExtraButton, n);
}

void clsCoolCombo::OnPopupCancelled(int value) {
    emit Notified(clsCoolComboPopup::kCancelled, value);
}

void clsCoolCombo::OnHotItem(int index) {
    emit Notified(clsCoolComboPopup::kHotItem, index);
}

void clsCoolCombo::OnTornOff(int value) {
    // m_popup is kept here, unlike in OnPopupClosed, so SetCurSel and RedrawAll still reach the
    // torn-off popup.
    m_arrowPressed = false;
    m_hot = false;
    update();
    emit Notified(clsCoolComboPopup::kTornOff, value);
}

// With commands, a click runs the first one if it is available. Otherwise it moves through the
// items: with 5 items, the text button's selection goes to item 0, item 1 goes to item 2 if
// m_faceClickAdvances is set, and item 4 goes to the text button, or to item 0 when there is no
// text button.
void clsCoolCombo::OnFaceClick() {
    // A face click behaves like a choice in the popup.
    const int last = m_itemCount - 1;
    if (!m_itemCommands.empty()) {
        if (IsAvailable()) {
            OnPopupNotify(clsCoolComboPopup::kItemChosen, 0);
        }
    } else if (m_selection == clsCoolComboPopup::kTextButtonItem) {
        OnPopupNotify(clsCoolComboPopup::kItemChosen, 0);
    } else if (m_selection >= 0 && m_selection < last) {
        if (m_faceClickAdvances) {
            OnPopupNotify(clsCoolComboPopup::kItemChosen, m_selection + 1);
        }
    } else if (m_selection == last && last >= 0) {
        OnPopupNotify(m_textButton.isEmpty() ? clsCoolComboPopup::kItemChosen
                                             : clsCoolComboPopup::kTextButton,
                      0);
    }
}

// --- mouse ----------------------------------------------------------------------------------

void clsCoolCombo::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        const QPoint point = event->position().toPoint();
        if (!m_arrowOnly && m_faceRect.contains(point)) {
            // The press just marks the face; the click counts on release, so the user can still
            // drag off to call it off.
            m_facePressed = true;
            m_insideFace = true;
            update();
        } else if (m_arrowRect.contains(point) || m_arrowOnly) {
            // Set before OpenPopup, because that call may close an open popup, whose notice clears
            // both flags again.
            m_arrowPressed = true;
            m_hot = true;
            update();
            OpenPopup();
        }
    }
    QWidget::mousePressEvent(event);
}

void clsCoolCombo::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const QPoint point = event->position().toPoint();
    // During a face press the moves just tell whether the cursor is still inside, and m_hot stays
    // as it was.
    if (m_facePressed) {
        const bool inside = m_faceRect.contains(point);
        if (inside != m_insideFace) {
            m_insideFace = inside;
            update();
        }
        return;
    }
    const bool over = rect().contains(point);
    if (over != m_hot) {
        m_hot = over;
        // m_hot is kept up to date in both looks, but painting uses it in the flat one alone.
        if (m_flat) {
            update();
        }
    }
}

void clsCoolCombo::leaveEvent(QEvent* event) {
    // While the arrow is pressed the control stays hot, so its highlight lasts as long as the
    // popup is attached and open.
    if (!m_facePressed && !m_arrowPressed && m_hot) {
        m_hot = false;
        if (m_flat) {
            update();
        }
    }
    QWidget::leaveEvent(event);
}

void clsCoolCombo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Worked out before the flags it depends on are cleared. m_arrowPressed is not cleared
        // here: it holds until the popup closes or is torn off.
        const bool click = m_facePressed && m_faceRect.contains(event->position().toPoint());
        m_hot = false;
        m_insideFace = false;
        m_facePressed = false;
        update();
        // The handler runs last, so whatever it opens or triggers finds the control already
        // released.
        if (click) {
            OnFaceClick();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

// --- painting -------------------------------------------------------------------------------

void clsCoolCombo::DrawArrow(QPainter& painter, QRect arrow, bool available) const {
    const BarColors colors = BarColors::FromPalette(palette());
    painter.fillRect(arrow, colors.face);
    // The flat look gets its arrow frame from paintEvent, which also knows the hot state.
    if (!m_flat) {
        if (m_arrowPressed) {
            Draw3dRect(painter, arrow, colors.shadow, colors.highlight);
        } else {
            Draw3dRect(painter, arrow, colors.highlight, colors.shadow);
        }
    }
    // The small arrow, one pixel lower while pressed.
    const int shift = m_arrowPressed ? 1 : 0;
    const int cx = arrow.center().x() + shift;
    const int cy = arrow.center().y() + shift;
    painter.setPen(available ? colors.text : colors.shadow);
    // Three rows of 5, 3 and 1 pixels form a triangle pointing down.
    painter.drawLine(cx - 2, cy - 1, cx + 2, cy - 1);
    painter.drawLine(cx - 1, cy, cx + 1, cy);
    painter.drawPoint(cx, cy + 1);
}

void clsCoolCombo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const BarColors colors = BarColors::FromPalette(palette());
    const bool available = IsAvailable();
    const int edge = m_flat ? kFlatEdge : kSystemEdge;
    QRect arrow = m_arrowRect;
    if (m_arrowOnly) {
        arrow = arrow.adjusted(edge, edge, -edge, -edge);
    } else if (m_flat) {
        arrow = arrow.adjusted(-edge, -edge, edge, edge);
    }
    painter.fillRect(rect(), colors.face);
    DrawArrow(painter, arrow, available);
    if (m_flat) {
        if (!m_arrowOnly) {
            // Undoes the one-pixel growth made before DrawArrow, so the frame lies on m_arrowRect
            // itself.
            arrow = arrow.adjusted(edge, edge, -edge, -edge);
        }
        if (m_arrowPressed) {
            Draw3dRect(painter, arrow, colors.shadow, colors.highlight);
        } else if (m_hot) {
            Draw3dRect(painter, arrow, colors.highlight, colors.shadow);
        } else {
            Draw3dRect(painter, arrow, colors.face, colors.face);
        }
        QRect face = m_arrowOnly ? m_faceRect.united(m_arrowRect) : m_faceRect;
        // Sunken is tested before raised, since both can hold: a hot arrow-only control meets both
        // and is drawn sunken. A pressed face is sunken under the cursor and turns raised once the
        // cursor is dragged off it.
        const bool sunken = available && ((m_arrowOnly && (m_hot || m_arrowPressed)) ||
                                          (m_facePressed && m_insideFace));
        const bool raised =
            available && (m_hot || m_arrowPressed || (m_facePressed && !m_insideFace));
        if (sunken) {
            Draw3dRect(painter, face, colors.shadow, colors.highlight);
        } else if (raised) {
            Draw3dRect(painter, face, colors.highlight, colors.shadow);
        } else {
            Draw3dRect(painter, face, colors.face, colors.face);
        }
    }
    QRect content = m_faceRect.adjusted(-1, 1, -1, -1);
    if (m_arrowOnly) {
        content.setRight(content.right() + 2 * edge);
    }
    // With nothing chosen the light fill is drawn 3 pixels further in, and DrawFace gets this
    // smaller area too.
    if (available && !IsChosenYet()) {
        content = content.adjusted(3, 3, -3, -3);
        painter.fillRect(content, colors.light);
    } else {
        painter.fillRect(content, colors.face);
    }
    DrawFace(painter, content);
}

void clsCoolCombo::DrawNothingChosen(QPainter& painter, const QRect& rect) const {
    painter.setPen(BarColors::FromPalette(palette()).light);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // Paints the pixels whose x + y is odd, a chequered pattern: with left 4, row 6 starts at
        // x 5 and row 7 at x 4. Counting from the widget's origin keeps the pattern the same
        // wherever the rectangle begins.
        for (int x = rect.left() + ((rect.left() + y + 1) & 1); x <= rect.right(); x += 2) {
            painter.drawPoint(x, y);
        }
    }
}

void clsCoolCombo::DrawFace(QPainter& painter, const QRect& area) {
    const QRect rect = area.adjusted(kSystemEdge, kSystemEdge, -kSystemEdge, -kSystemEdge);
    painter.save();
    painter.setClipRect(rect);
    const bool available = IsAvailable();
    // A 16-pixel picture in a 20-pixel rectangle starts 2 pixels in; a picture larger than the
    // rectangle gets a negative offset and is cut by the clip.
    const auto centred = [&rect](QSize image) {
        return rect.topLeft() +
               QPoint((rect.width() - image.width()) / 2, (rect.height() - image.height()) / 2);
    };
    // The chosen item's picture comes first, but the range test sends selections that are not
    // items, such as the text button, to the face picture.
    if (m_chosenImageOnFace && available && m_itemImages && m_selection >= 0 &&
        m_selection < m_itemImages->GetImageCount()) {
        m_itemImages->Draw(painter, m_selection, centred(m_itemImages->ImageSize()));
    } else if (m_faceImages) {
        const QPoint at = centred(m_faceImages->ImageSize());
        if (available) {
            m_faceImages->Draw(painter, m_faceIndex, at);
        } else {
            const BarColors colors = BarColors::FromPalette(palette());
            m_faceImages->DrawEmbossed(painter, m_faceIndex, at, colors.highlight, colors.shadow);
        }
    }
    // This asks isEnabled and not IsAvailable, so a control that is unavailable just because of
    // its command still gets the pattern.
    if (!IsChosenYet() && isEnabled()) {
        DrawNothingChosen(painter, rect);
    }
    painter.restore();
}
