/*
 * Paints the buttons on the strip from their state and the cursor position, and the bar's own face
 * and gripper in paintEvent. PaintButtons takes each button's look from DialogButtonLookOf and
 * passes one record through all the custom draw stages; the receiver's answers in it decide which
 * later stages are sent. With self painting off, both painting methods hand over to clsToolBar.
 */
#include "controls/DialogToolBar.h"

#include "controls/HotTracker.h"
#include "controls/TrueColorImageList.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// Down takes precedence over the cursor, and a disabled button can still be down. A checked button
// without the cursor gets the light background, the double frame and a shift of 1; a disabled one
// that is not down gets no frame at all.
DialogButtonLook DialogButtonLookOf(bool down, bool over, bool enabled, const BarColors& colors) {
    DialogButtonLook look;
    look.background = down && !over ? colors.light : colors.face;
    if (down) {
        look.frame = over ? DialogButtonLook::Sunken : DialogButtonLook::SunkenWithInnerFace;
    } else if (over && enabled) {
        look.frame = DialogButtonLook::Raised;
    } else if (enabled) {
        look.frame = DialogButtonLook::FaceFrame;
    }
    look.embossed = !enabled;
    look.shift = down ? 1 : 0;
    return look;
}

clsDialogToolBar::clsDialogToolBar(QWidget* parent)
    : clsToolBar(parent), m_hot(new clsHotTracker(this)), m_parentWindow(parent) {}

int clsDialogToolBar::HotButton() const {
    return m_hot->HotButton();
}

void clsDialogToolBar::SetSelfPaint(bool on) {
    m_selfPaint = on;
    Strip()->update();
}

// Texts belong to a position, not to a command. One entry, even an empty one, moves the pictures
// of all buttons to the top.
void clsDialogToolBar::SetButtonText(int index, const QString& text) {
    m_texts[index] = text;
    Strip()->update();
}

// Searched anew at each painting, so a bar that has been given another parent reports to the
// window now above it.
clsToolBarCustomDrawTarget* clsDialogToolBar::Receiver() const {
    for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* target = dynamic_cast<clsToolBarCustomDrawTarget*>(parent)) {
            return target;
        }
    }
    return nullptr;
}

void clsDialogToolBar::PaintButtons(QPainter& painter, const QRect& clip) {
    const clsTrueColorImageList* images = GetImageList(ImageListKind::Normal);
    // Without a normal picture list there is nothing to draw here, so the plain painting takes
    // over.
    if (!m_selfPaint || images == nullptr) {
        clsToolBar::PaintButtons(painter, clip);
        return;
    }
    // Pictures stand centred in their buttons, or one pixel from the top above button texts.
    const int imageTop = m_texts.isEmpty() ? (ButtonSize().height() - ImageSize().height()) / 2 : 1;
    // Done before the first stage is sent, so what the receiver draws then lies on top of the
    // face.
    painter.fillRect(clip, Colors().face);
    clsToolBarCustomDrawTarget* receiver = Receiver();
    clsToolBarCustomDraw record;
    record.idFrom = BarId();
    record.painter = &painter;
    record.bar = this;
    record.drawStage = clsToolBarCustomDraw::kPrePaint;
    if (receiver != nullptr) {
        // Stays 0 without a receiver, and then no later stage is sent.
        record.prePaintAnswer = receiver->OnToolBarCustomDraw(record);
    }
    const QPoint cursor = CursorPos();
    const QSize image = ImageSize();
    for (int i = 0; i < GetButtonCount(); ++i) {
        const ToolButton& button = GetButton(i);
        const QRect rect = GetItemRect(i);
        if (rect.isEmpty()) {
            continue;
        }
        if (button.IsSeparator()) {
            if (!(button.Has(ToolButton::kWrap) && isFloating())) {
                PaintSeparator(painter, i);
            }
            continue;
        }
        if (!rect.intersects(clip)) {
            continue;
        }
        // A pressed button looks like a checked one and is reported to the receiver as kChecked
        // too.
        const bool down = button.Has(ToolButton::kChecked) || button.Has(ToolButton::kPressed);
        const bool enabled = button.Has(ToolButton::kEnabled);
        const bool over = rect.contains(cursor);
        const DialogButtonLook look = DialogButtonLookOf(down, over, enabled, Colors());
        record.rc = rect;
        record.itemSpec = button.idCommand;
        // A disabled and checked button gives 4 | 8 = 12.
        record.itemState = (enabled ? 0u : uint32_t{clsToolBarCustomDraw::kDisabled}) |
                           (down ? uint32_t{clsToolBarCustomDraw::kChecked} : 0u);
        // The record is shared by all buttons; without this, the answer for the previous button
        // could call for a post-paint stage of this one.
        record.itemAnswer = 0;
        if (receiver != nullptr &&
            (record.prePaintAnswer & clsToolBarCustomDraw::kNotifyItemDraw)) {
            record.drawStage = clsToolBarCustomDraw::kItemPrePaint;
            record.itemAnswer = receiver->OnToolBarCustomDraw(record);
            // The receiver has drawn the button itself; its post-paint stage is left out as well.
            if (record.itemAnswer & clsToolBarCustomDraw::kSkipDefault) {
                continue;
            }
        }
        painter.fillRect(rect, look.background);
        switch (look.frame) {
        case DialogButtonLook::Sunken:
            Draw3dRect(painter, rect, Colors().shadow, Colors().highlight);
            break;
        case DialogButtonLook::SunkenWithInnerFace:
            Draw3dRect(painter, rect, Colors().shadow, Colors().highlight);
            Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), Colors().face, Colors().face);
            break;
        case DialogButtonLook::Raised:
            Draw3dRect(painter, rect, Colors().highlight, Colors().shadow);
            break;
        case DialogButtonLook::FaceFrame:
            Draw3dRect(painter, rect, Colors().face, Colors().face);
            break;
        case DialogButtonLook::None:
            break;
        }
        // A 16 x 16 picture in a 24 x 22 button without texts stands at (4, 3), or at (5, 4) when
        // the button is down.
        const int offsetX = (rect.width() - image.width()) / 2;
        const QPoint at =
            rect.topLeft() + QPoint(offsetX, imageTop) + QPoint(look.shift, look.shift);
        if (enabled) {
            images->Draw(painter, button.iBitmap, at);
        }
        const QString text = GetButtonText(i);
        if (!text.isEmpty()) {
            painter.setPen(Qt::black);
            // Both corners are inclusive. For a button 60 x 40 at the origin with a picture 16
            // high and no shift, the text area runs from (3, 18) to (56, 36). Longer text is not
            // clipped to it.
            const QRect textRect(QPoint(rect.x() + look.shift + 3,
                                        rect.y() + imageTop + image.height() + look.shift + 1),
                                 QPoint(rect.x() + rect.width() + look.shift - 4,
                                        rect.y() + rect.height() + look.shift - 4));
            painter.drawText(textRect, Qt::AlignCenter | Qt::TextDontClip, text);
        }
        // A disabled button gets only this picture, since the normal one was passed over above.
        if (look.embossed) {
            images->DrawEmbossed(painter, button.iBitmap, at, Colors().highlight, Colors().shadow);
        }
        if (receiver != nullptr && (record.itemAnswer & clsToolBarCustomDraw::kNotifyPostPaint)) {
            record.drawStage = clsToolBarCustomDraw::kItemPostPaint;
            receiver->OnToolBarCustomDraw(record);
        }
    }
    if (receiver != nullptr && (record.prePaintAnswer & clsToolBarCustomDraw::kNotifyPostPaint)) {
        record.drawStage = clsToolBarCustomDraw::kPostPaint;
        // The record still holds the last button's rectangle and command, which do not apply to
        // the bar as a whole.
        record.rc = QRect();
        record.itemSpec = 0;
        receiver->OnToolBarCustomDraw(record);
    }
}

void clsDialogToolBar::PaintSeparator(QPainter& painter, int index) {
    const QRect rect = GetItemRect(index);
    // A floating bar is treated as horizontal whatever its orientation says.
    const bool horizontalBar = orientation() == Qt::Horizontal || isFloating();
    if (horizontalBar && rect.width() > kMaxDrawnSeparator) {
        return;
    }
    if (!horizontalBar && rect.height() > kMaxDrawnSeparator) {
        return;
    }
    // An etched line across the separator.
    if (horizontalBar) {
        // A separator at 40 with a width of 8 gives x = 44, and the line takes columns 43 and 44.
        const int x = rect.x() + rect.width() / 2;
        Draw3dRect(painter, QRect(x - 1, rect.y(), 2, rect.height()), Colors().shadow,
                   Colors().highlight);
    } else {
        const int y = rect.y() + rect.height() / 2;
        Draw3dRect(painter, QRect(rect.x(), y - 1, rect.width(), 2), Colors().shadow,
                   Colors().highlight);
    }
}

void clsDialogToolBar::OnStripMouseMove(QMouseEvent* event) {
    m_hot->Track(event->position().toPoint());
    // The toolbar's own handling follows (pressed look, status prompt).
    clsToolBar::OnStripMouseMove(event);
}

void clsDialogToolBar::paintEvent(QPaintEvent* event) {
    if (!m_selfPaint) {
        clsToolBar::paintEvent(event);
        return;
    }
    // The face, and two raised bars as the gripper unless the bar floats.
    QPainter painter(this);
    painter.fillRect(rect(), Colors().face);
    // A bar that floats or cannot be moved has no gripper, only the face.
    if (isFloating() || !isMovable()) {
        return;
    }
    const QRect handle = GripperArea();
    const bool horizontal = orientation() == Qt::Horizontal;
    // Two bars of 3 pixels lie side by side about the middle of the handle: one 10 wide from 0 has
    // them at 1 to 3 and 4 to 6. The max keeps the length from going negative in a very short
    // handle.
    QRect bar =
        horizontal
            ? QRect(handle.center().x() - 3, handle.y() + 2, 3, std::max(0, handle.height() - 4))
            : QRect(handle.x() + 2, handle.center().y() - 3, std::max(0, handle.width() - 4), 3);
    for (int i = 0; i < 2; ++i) {
        Draw3dRect(painter, bar, Colors().highlight, Colors().shadow);
        bar.translate(horizontal ? 3 : 0, horizontal ? 0 : 3);
    }
}
