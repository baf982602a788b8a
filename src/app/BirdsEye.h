#pragma once
// The frame navigator: every frame of the animation as a thumbnail with a caption, in rows
// of 130-pixel cells. A click makes a frame current, Ctrl- and Shift-clicks select several
// frames for the frame commands, a double click opens the frame's properties, the right
// button the frame menu, and Shift with Left or Right steps the frames.

#include "app/AnimationHost.h"
#include "platform/Geometry.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <vector>

class clsOrvex;

// Cell geometry: the 120 by 90 thumbnail of cell i, for a given column count.
namespace navigator {
inline constexpr int kPitch = 130;
inline constexpr int kMargin = 10;
inline constexpr int kThumbWidth = 120;
inline constexpr int kThumbHeight = 90;
inline constexpr int kCaptionGap = 8;
inline constexpr int kCaptionBottom = 40;
// The columns a client width holds, at least 1.
int Columns(int clientWidth);
platform::Rect CellRect(int index, int columns);
// "4: Frame3 (4/8), 0.25 sec" for frame index 3 of 8 with display time 25.
QString Caption(int index, int count, const QString& name, int displayTime);
// The selection after a click on frame clicked (current: the current frame). Ctrl toggles
// the frame; Shift selects the run from the first selected frame (the current frame when
// nothing is selected) to it; a plain click selects it alone unless it is the current frame
// and part of a multi-selection.
void ApplyClick(std::vector<int>& selection, int clicked, int current, bool ctrl, bool shift);
} // namespace navigator

class clsBirdsEye : public QAbstractScrollArea, public FrameNavigator {
    Q_OBJECT

public:
    enum : unsigned {
        kStrNavigateHint = 382,
    };

    explicit clsBirdsEye(QWidget* parent = nullptr);

    // --- FrameNavigator ---
    bool IsFrameSelected(int index) const override;
    int GetSelectedCount() const override { return static_cast<int>(m_selection.size()); }
    void RemoveSelectedFrame(int index) override;
    void SelectSingleFrame(int index) override;
    void Refresh(bool allThumbnails, bool relayout) override;
    void Repaint() override { viewport()->update(); }
    void Relayout() override;
    void InvalidateCell(int index) override;

    // The cells from the frames: columns from the width, the current frame's cell, and the
    // scroll range.
    void RelayoutCells();
    // The current frame's thumbnail drawn again, or every thumbnail dropped to be drawn
    // again as its cell is shown.
    void RefreshThumbnails(bool all);
    const std::vector<int>& Selection() const { return m_selection; }
    const std::vector<platform::Rect>& Cells() const { return m_cells; }
    int GetScrollRange() const { return m_scrollRange; }
    // The frame whose cell (with its caption band) holds the point of the contents; -1.
    int HitTest(QPoint contentPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // A tool tip over a cell shows its caption.
    bool viewportEvent(QEvent* event) override;

private:
    clsOrvex* Document() const;
    // The caption of the frame's cell.
    QString CellCaption(int index) const;
    void OnClick(QPoint contentPoint, Qt::KeyboardModifiers modifiers);
    void UpdateScrollBar();
    void ShowFrameMenu(QPoint global);

    std::vector<int> m_selection;
    std::vector<platform::Rect> m_cells;
    int m_scrollRange = 2080;
    int m_clicked = 0;
    int m_current = 0;
    platform::Rect m_currentCell;
    QFont m_captionFont;
};
