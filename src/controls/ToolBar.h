#pragma once
// The base of the program's toolbars: a dockable bar whose buttons are kept as ToolButton
// records on one strip that lays them out, hit-tests, presses and releases them and runs
// their commands through the command router. The painting and the mouse handling are
// virtual, so each kind of bar draws and tracks its buttons its own way; controls (combo
// boxes) can sit on separators that carry their control id. A floating bar stands in a
// small frame with a caption across its top: dragged by the caption it moves, and dropped
// on a side of the main window it docks there.

#include "controls/BarColors.h"
#include "controls/ToolButton.h"

#include <QMargins>
#include <QToolBar>
#include <memory>
#include <vector>

class QIcon;
class QMenu;
class QMouseEvent;
class QToolButton;
class QPainter;
class clsTrueColorImageList;

namespace platform {
class CommandRouter;
}

class clsToolBar : public QToolBar {
    Q_OBJECT

public:
    enum class ImageListKind { Normal, Hot, Disabled };

    // The height of a floating bar's caption.
    static constexpr int kCaptionHeight = 16;

    explicit clsToolBar(QWidget* parent = nullptr);
    ~clsToolBar() override;

    // The bar's control id.
    void SetBarId(unsigned id) { m_barId = id; }
    unsigned BarId() const { return m_barId; }

    // Button and image sizes.
    void SetSizes(QSize button, QSize image);
    QSize ButtonSize() const { return m_buttonSize; }
    QSize ImageSize() const { return m_imageSize; }
    // The space around the buttons: left, top, right, bottom.
    void SetBorders(int left, int top, int right, int bottom);

    // The buttons of a toolbar resource (101: the Standard toolbar, 18-pixel images in
    // 25 by 25 buttons); false, changing nothing, for an unknown resource.
    virtual bool LoadToolBar(unsigned resourceId);
    // One button per id, 0 making a separator; the buttons take the images in order.
    virtual void SetButtons(const std::vector<unsigned>& ids);
    int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
    const ToolButton& GetButton(int index) const { return m_buttons[static_cast<size_t>(index)]; }
    const std::vector<ToolButton>& Buttons() const { return m_buttons; }
    // Replaces every button.
    void ReplaceButtons(std::vector<ToolButton> buttons);
    void InsertButton(int index, const ToolButton& button);
    void DeleteButton(int index);
    // Changes a button's command, style and image (a separator's width).
    void SetButtonInfo(int index, int id, uint8_t style, int image);
    void SetButtonState(int index, uint8_t state);
    int CommandToIndex(int id) const;
    bool IsButtonEnabled(int id) const;

    // Where a button lies on the strip; empty when hidden or out of range.
    QRect GetItemRect(int index) const;
    // The button under a point of the strip; -1 for none.
    int HitTest(const QPoint& point) const;
    // The button the strip lights up by itself as the mouse moves over it; -1 for none.
    int GetHotItem() const { return m_hotItem; }
    // The widget the buttons are drawn on; controls on separators are its children.
    QWidget* Strip() const { return m_strip; }

    void SetImageList(ImageListKind kind, std::shared_ptr<clsTrueColorImageList> list);
    const clsTrueColorImageList* GetImageList(ImageListKind kind) const;

    // Clicks run through the router, and its update pass enables and checks the buttons.
    virtual void SetCommandRouter(platform::CommandRouter* router);
    platform::CommandRouter* Router() const { return m_router; }
    // Takes each button's state from its command: enabled, checked (1) or indeterminate (2).
    // Only buttons whose state changed are repainted.
    virtual void OnUpdateCmdUI();

    // Docked at the left or right.
    bool IsVerticalDock() const;
    // How the buttons stand. Floating bars, and palette bars docked at a side or set in a
    // dialog, keep the rows their wrap states give; other bars docked at a side are one
    // column of buttons without the controls on separators; docked at the top or bottom,
    // every bar is one row.
    bool FollowsWraps() const;
    bool IsOneColumn() const;
    // Lays the buttons out again for the bar's place and orientation.
    void RecalcLayout();
    // A bar docked in the main window may be shorter than its buttons: those that do not
    // fit are left out (their rectangles empty) and offered in the menu of an overflow
    // button at the bar's end, so that every command stays reachable in a small window.
    bool CanOverflow() const;
    // The buttons left out for want of room, in order.
    std::vector<int> OverflowButtons() const;
    // The overflow button; shown only while buttons are left out.
    QToolButton* OverflowButton() const { return m_overflow; }

    // Where the style puts the bar's handle: the gripper of a docked bar, the caption of
    // a floating one.
    QRect GripperArea() const;
    // Where a floating bar's caption lies; empty while the bar is docked.
    QRect CaptionArea() const;

    // The first control on the strip with that control id (see ControlId.h); null when none.
    QWidget* FindControl(int id) const;

    // The cursor on the strip as the last mouse event left it; (-1, -1) once it has left.
    QPoint CursorPos() const { return m_cursor; }
    void InvalidateButton(int index);
    // The system colours the bar paints with, taken again when the palette changes.
    const BarColors& Colors() const { return m_colors; }

protected:
    friend class ToolBarStrip;

    // The strip's events, each kind of bar handling them its own way.
    virtual void PaintButtons(QPainter& painter, const QRect& clip);
    virtual void OnStripMouseMove(QMouseEvent* event);
    virtual void OnStripMousePress(QMouseEvent* event);
    virtual void OnStripMouseRelease(QMouseEvent* event);
    virtual void OnStripDoubleClick(QMouseEvent* event);
    virtual void OnStripLeave();
    // After each layout: places what depends on the button rectangles.
    virtual void OnLayoutChanged() {}
    // A press on the arrow of a drop-down button; false lets the press count as a normal one.
    virtual bool OnDropDown(int index);
    // The button's command runs.
    virtual void OnButtonClicked(int index);
    // Rows follow the buttons' wrap states also while the bar is docked at a side or set in
    // a dialog (palette bars); floating, every bar keeps them.
    virtual bool KeepsRows() const { return false; }

    // The left mouse button is down over the strip.
    bool IsLeftButtonDown() const { return m_leftDown; }
    // A floating bar's frame round its edges.
    void PaintFloatingFrame(QPainter& painter);
    void changeEvent(QEvent* event) override;
    // Shows the button's status prompt in the main window's status bar; -1 clears it.
    void ShowStatusTip(int index);

private:
    // A floating bar's caption with the bar's title across the top of the strip, active
    // while the program is.
    void PaintCaption(QPainter& painter);
    void Layout();
    // The smallest strip: the full content, or for a bar that can overflow only the
    // overflow button across.
    QSize StripMinimumSize(QSize content) const;
    // Leaves out the buttons the strip has no room for and places the overflow button.
    void FitToStrip();
    // The overflow menu: an item for each button left out, separators kept between them.
    void FillOverflowMenu(QMenu& menu);
    QString OverflowText(int command) const;
    QIcon ButtonIcon(const ToolButton& button) const;
    void SetHotItem(int index);

    QWidget* m_strip;
    BarColors m_colors;
    unsigned m_barId = 0;
    QSize m_buttonSize{23, 22};
    QSize m_imageSize{16, 15};
    QMargins m_borders{1, 1, 1, 1};
    std::vector<ToolButton> m_buttons;
    std::vector<QRect> m_rects;       // as shown: empty for a button left out
    std::vector<QRect> m_layoutRects; // with room for every button
    QToolButton* m_overflow = nullptr;
    std::shared_ptr<clsTrueColorImageList> m_lists[3];
    platform::CommandRouter* m_router = nullptr;
    QPoint m_cursor{-1, -1};
    bool m_leftDown = false;
    int m_hotItem = -1;
    int m_pressed = -1; // the button a press went down on
};
