/*
 * Paints a flat toolbar in two stages: a function without side effects turns a button's state and
 * the bar's colours into an ordered list of steps, and PaintButton carries them out on the
 * button's rectangle. The state is gathered afresh from the cursor and the mouse button at each
 * paint, so no look is stored that could go stale. The same item rectangles also place the
 * controls held by separators, and a press on a drop-down arrow leaves through the command router.
 */
#include "controls/TrueColorToolBar.h"

#include "controls/TrueColorImageList.h"
#include "platform/CommandRouter.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The arrow part of a drop-down button and what the pressed look leaves of the rest.
constexpr int kArrowPart = 14;
constexpr int kPressedMainCut = 13;
// The commands a drop-down arrow sends are the two's complement of the button's id.
constexpr unsigned kDropDownCommandBase = 0x10000;

using Step = TrueColorPaintStep;

} // namespace

QColor TrueColorBarBackground(const BarColors& colors) {
    return Adjusted(colors.face, 20, 0);
}

// The steps are painted in the order they are added, so later ones cover earlier ones: first the
// tile of the whole button, then the arrow, then the picture part with its own tile and shadow,
// and the picture last. Changing the order hides parts of the look.
std::vector<TrueColorPaintStep> TrueColorButtonLook(const TrueColorButtonState& state,
                                                    const BarColors& colors) {
    std::vector<Step> steps;
    const QColor tile = Adjusted(colors.selection, 50, -57);
    bool hot = state.hot;
    bool pressed = false;
    if (state.indeterminate) {
        steps.push_back({Step::Outline, colors.shadow});
        // An indeterminate button counts as hot from here on, which gives it the lifted picture if
        // it is enabled. Its pressed flag stays false, so holding the mouse button down does not
        // change its look.
        hot = true;
    } else if (hot || state.checked) {
        // Dragging off the button with the mouse button held makes this false again, and the
        // unpressed look returns until the cursor comes back.
        pressed = state.leftDown && state.cursorInside;
        Step::Part part = Step::Whole;
        if (state.dropDown && pressed) {
            // A press on the arrow does not press the main part: the tile then covers the whole
            // button and only the dividing line is drawn. A press beside the arrow limits the tile
            // to the main part and frames the arrow separately.
            pressed = !state.cursorOnArrow;
            if (pressed) {
                part = Step::Main;
            }
        }
        steps.push_back({Step::Fill, tile, part});
        steps.push_back({Step::Frame, colors.selection, part});
        if (state.dropDown) {
            steps.push_back({pressed ? Step::ArrowFrame : Step::ArrowLine, colors.selection});
        }
    }
    if (state.dropDown) {
        const QColor pen = hot && !state.indeterminate ? QColor(Qt::black)
                           : state.enabled             ? colors.text
                                                       : colors.grayText;
        steps.push_back({Step::Arrow, pen});
    }
    // Without a picture the tile and the arrow are the whole look, whether the button is enabled
    // or not.
    if (!state.hasImage) {
        return steps;
    }
    const Step::Part image = state.dropDown ? Step::ImagePart : Step::Whole;
    // The lifted look: the shadow silhouette lies at offset 4 and the picture itself follows at
    // offset 3, so one pixel of shadow shows to the right and below. A pressed button gets no
    // shadow and its picture lies flat on the tile.
    if (state.enabled && hot && !pressed) {
        steps.push_back({Step::Fill, Adjusted(colors.selection, 75, -57), image});
        steps.push_back({Step::Frame, colors.selection, image});
        steps.push_back({Step::Silhouette,
                         state.indeterminate ? Adjusted(colors.face, -20, 0)
                                             : Adjusted(colors.selection, 50, -66),
                         image, 4});
    }
    // The fill covers what the earlier steps left under the picture, and the silhouette stands in
    // for the picture, so the function ends before the normal picture step.
    if (!state.enabled) {
        steps.push_back({Step::Fill, TrueColorBarBackground(colors), image});
        steps.push_back({Step::Silhouette, colors.shadow, image, hot ? 4 : 3});
        return steps;
    }
    if (state.over && !pressed) {
        steps.push_back({Step::Fill, tile, image});
        steps.push_back({Step::Frame, colors.selection, image});
    }
    steps.push_back({Step::Picture, QColor(), image, 3});
    return steps;
}

clsTrueColorToolBar::clsTrueColorToolBar(QWidget* parent) : clsToolBar(parent) {}

bool clsTrueColorToolBar::SetTrueColorImageList(ImageListKind kind, unsigned bitmapId,
                                                int imageSize) {
    auto list = std::make_shared<clsTrueColorImageList>();
    list->Create(bitmapId, imageSize);
    SetBorders(1, 1, 1, 1);
    SetImageList(kind, std::move(list));
    return true;
}

bool clsTrueColorToolBar::LoadTrueColorToolBar(int imageSize, unsigned normalId, unsigned hotId,
                                               unsigned disabledId) {
    if (!SetTrueColorImageList(ImageListKind::Normal, normalId, imageSize) ||
        !SetTrueColorImageList(ImageListKind::Hot, hotId, imageSize)) {
        return false;
    }
    return disabledId == 0 || SetTrueColorImageList(ImageListKind::Disabled, disabledId, imageSize);
}

// For a valid index, hot and over exclude each other: hot needs this button to be the strip's hot
// item, over needs the strip to have none. A bar whose strip tracks no hot item therefore lights
// its buttons through over alone.
TrueColorButtonState clsTrueColorToolBar::PaintStateOf(int index) const {
    const ToolButton& button = GetButton(index);
    const QRect rect = GetItemRect(index);
    const QPoint cursor = CursorPos();
    TrueColorButtonState state;
    state.enabled = button.Has(ToolButton::kEnabled);
    state.checked = button.Has(ToolButton::kChecked);
    state.indeterminate = button.Has(ToolButton::kIndeterminate);
    state.cursorInside = rect.contains(cursor);
    state.hot = GetHotItem() == index && state.enabled;
    state.over = state.cursorInside && state.enabled && GetHotItem() < 0;
    state.leftDown = IsLeftButtonDown();
    state.dropDown = (button.fsStyle & ToolButton::kDropDown) != 0;
    // Only the horizontal position is tested, so this says something only together with
    // cursorInside. For a button at x 100 that is 36 wide the arrow begins at 100 + 36 - 13 = 123.
    state.cursorOnArrow = cursor.x() >= rect.x() + rect.width() - kPressedMainCut;
    state.hasImage = button.iBitmap >= 0;
    return state;
}

void clsTrueColorToolBar::PaintButtons(QPainter& painter, const QRect& clip) {
    painter.fillRect(clip, TrueColorBarBackground(Colors()));
    for (int i = 0; i < GetButtonCount(); ++i) {
        const QRect rect = GetItemRect(i);
        if (rect.isEmpty() || !rect.intersects(clip)) {
            continue;
        }
        if (GetButton(i).IsSeparator()) {
            PaintSeparator(painter, i);
        } else {
            PaintButton(painter, i);
        }
    }
}

void clsTrueColorToolBar::PaintSeparator(QPainter& painter, int index) {
    const ToolButton& button = GetButton(index);
    if (button.idCommand != 0) {
        return; // it holds a control
    }
    const QRect rect = GetItemRect(index);
    painter.setPen(Adjusted(Colors().face, -15, 0));
    if (IsOneColumn()) {
        // In a single column the buttons lie above one another, so the dividing line runs across.
        const int y = rect.y() + rect.height() / 2;
        painter.drawLine(rect.x() + 2, y, rect.x() + rect.width() - 3, y);
    } else if (FollowsWraps() && button.Has(ToolButton::kWrap)) {
        // A separator that ends a row divides this row from the next, so its line spans the
        // strip's width and not just the separator's own rectangle.
        const int y = rect.y() + rect.height() - 4;
        painter.drawLine(2, y, Strip()->width() - 3, y);
    } else {
        // An 8 pixel wide separator at x 40 gets its line at 40 + 4 - 1 = 43.
        const int x = rect.x() + rect.width() / 2 - 1;
        painter.drawLine(x, rect.y() + 2, x, rect.y() + rect.height() - 3);
    }
}

void clsTrueColorToolBar::PaintButton(QPainter& painter, int index) {
    const QRect whole = GetItemRect(index);
    const ToolButton& button = GetButton(index);
    // Every look is made from the normal pictures; the disabled and lifted ones use their
    // silhouettes.
    const clsTrueColorImageList* images = GetImageList(ImageListKind::Normal);
    // For a button 36 wide at x 0, Main covers columns 0 to 22 and ImagePart columns 0 to 21. The
    // arrow line stands in column 22, just right of the picture part.
    const auto partOf = [&](Step::Part part) {
        switch (part) {
        case Step::Main:
            return whole.adjusted(0, 0, -kPressedMainCut, 0);
        case Step::ImagePart:
            return whole.adjusted(0, 0, -kArrowPart, 0);
        case Step::Whole:
            break;
        }
        return whole;
    };
    for (const Step& step : TrueColorButtonLook(PaintStateOf(index), Colors())) {
        const QRect part = partOf(step.part);
        const QPoint at = part.topLeft() + QPoint(step.offset, step.offset);
        switch (step.kind) {
        case Step::Outline:
        case Step::Frame:
            Draw3dRect(painter, part, step.color, step.color);
            break;
        case Step::Fill:
            painter.fillRect(part, step.color);
            break;
        case Step::ArrowFrame: {
            // The extra pixel makes this frame share a column with the frame of the main part: for
            // a width of 36 it starts at 36 - 13 - 1 = 22, where Main ends. Without it two lines
            // would stand side by side.
            const int left = whole.x() + whole.width() - kPressedMainCut - 1;
            Draw3dRect(painter, QRect(left, whole.y(), kPressedMainCut + 1, whole.height()),
                       step.color, step.color);
            break;
        }
        case Step::ArrowLine: {
            painter.setPen(step.color);
            const int x = whole.x() + whole.width() - kArrowPart;
            painter.drawLine(x, whole.y(), x, whole.y() + whole.height() - 1);
            break;
        }
        case Step::Arrow: {
            painter.setPen(step.color);
            // Three rows of 5, 3 and 1 pixels form a triangle pointing down, centred 7 pixels from
            // the right edge.
            const int right = whole.x() + whole.width();
            const int cy = whole.y() + whole.height() / 2;
            painter.drawLine(right - 9, cy - 1, right - 5, cy - 1);
            painter.drawLine(right - 8, cy, right - 6, cy);
            painter.drawPoint(right - 7, cy + 1);
            break;
        }
        case Step::Silhouette:
            if (images != nullptr) {
                images->DrawSilhouette(painter, button.iBitmap, at, step.color);
            }
            break;
        case Step::Picture:
            if (images != nullptr) {
                images->Draw(painter, button.iBitmap, at);
            }
            break;
        }
    }
}

void clsTrueColorToolBar::OnLayoutChanged() {
    // Docked at a side the bar is laid out without its controls; elsewhere each control
    // takes its separator's place, one pixel in.
    const bool column = IsOneColumn();
    for (int i = 0; i < GetButtonCount(); ++i) {
        const ToolButton& button = GetButton(i);
        if (!button.IsSeparator() || button.idCommand == 0) {
            continue;
        }
        QWidget* control = FindControl(button.idCommand);
        if (control == nullptr) {
            continue;
        }
        // A separator of 100 by 24 gives its control 98 by 22. One that is 2 pixels or less in
        // either direction leaves an empty place, and the control is hidden.
        const QRect place = GetItemRect(i).adjusted(1, 1, -1, -1);
        if (column || place.isEmpty()) {
            control->hide();
        } else {
            control->setGeometry(place);
            control->show();
        }
    }
}

bool clsTrueColorToolBar::OnDropDown(int index) {
    // The owner answers the arrow's command; unanswered, the press counts as a normal one.
    const auto id = static_cast<unsigned>(GetButton(index).idCommand);
    // An id of 0x0064 is sent as 0x10000 - 0x64 = 0xFF9C; the mask keeps the result within 16
    // bits, so an id of 0 stays 0. Without a router the arrow counts as unanswered.
    return Router() != nullptr && Router()->Route((kDropDownCommandBase - id) & 0xFFFF);
}

void clsTrueColorToolBar::paintEvent(QPaintEvent*) {
    // The pale bar colour, and a striped gripper; floating, the frame and its caption.
    QPainter painter(this);
    const QColor background = TrueColorBarBackground(Colors());
    painter.fillRect(rect(), background);
    if (isFloating()) {
        PaintFloatingFrame(painter);
        return;
    }
    if (!isMovable()) {
        return;
    }
    const QRect handle = GripperArea();
    const bool horizontal = orientation() == Qt::Horizontal;
    // The grip is 3 pixels thick and stops 6 pixels short of each end: a handle 30 high gives a
    // length of 18. Below 12 the length is held at 0, and no stripe is drawn.
    QRect grip =
        horizontal
            ? QRect(handle.center().x() - 1, handle.y() + 6, 3, std::max(0, handle.height() - 12))
            : QRect(handle.x() + 6, handle.center().y() - 1, std::max(0, handle.width() - 12), 3);
    painter.fillRect(grip, background);
    painter.setPen(Qt::black);
    // Stripes across the grip: every second row (column) of the pattern is black.
    if (horizontal) {
        for (int y = grip.y() + 1; y < grip.y() + grip.height(); y += 2) {
            painter.drawLine(grip.x(), y, grip.x() + grip.width() - 1, y);
        }
    } else {
        for (int x = grip.x() + 1; x < grip.x() + grip.width(); x += 2) {
            painter.drawLine(x, grip.y(), x, grip.y() + grip.height() - 1);
        }
    }
}
