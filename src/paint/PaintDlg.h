#pragma once
// The base of the paint editor's resizable dialogs: each remembers its window placement in
// the profile section "PaintDlg:<template id>" and opens there again when it lies wholly
// on the screen's work area, else centred with the stored size (at least 400 by 200). The
// placement is that of the window with its frame, as the window manager draws it; the
// window is never larger than the work area, so that the whole of it is on the screen.

#include "controls/FlexDialog.h"

#include <QMargins>
#include <QRect>

class clsPaintDlg : public clsFlexDialog {
    Q_OBJECT

public:
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 200;
    // How long a shown window waits for the window manager's frame before its placement is
    // taken as it is (a window manager may leave a window without one).
    static constexpr int kFrameWaitMs = 2000;

    clsPaintDlg(int templateId, QWidget* parent);

    // The profile section of the dialog's placement.
    QString PlacementSection() const;
    // Writes "X", "Y", "Width" and "Height" of the window rectangle.
    virtual bool SavePlacement();
    // Places the window by the stored placement.
    virtual bool RestorePlacement();

    // The borders the window manager gives the window: its own once it has them; before
    // that, as it gave the program's other windows (it frames windows of a kind alike).
    QMargins FrameMargins() const;
    // Gives the window (with its frame) the rectangle, made to fit in the work area: the
    // window gets the size less the frame, and the frame's corner goes to the rectangle's.
    // Changes of the placement are stored from then on.
    void PlaceFrame(const QRect& frame, const QRect& work);
    // The size of the frame the stored placement gives ("Width" and "Height", at least 400
    // by 200 and the dialog's smallest size), no larger than the work area.
    QSize StoredFrameSize(const QRect& work) const;

protected:
    bool OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Told when the user has moved the window from where it was placed.
    virtual void OnMovedByUser() {}

private:
    // A move or resize: stored once the window stands where it was placed, and the user's
    // changes told.
    void GeometryChanged();
    // PlaceFrame; a correction keeps the rectangle asked for first.
    void Place(QRect frame, const QRect& work);
    // The window stands where the window manager put it: taken as placed.
    void Settle();

    // Placement changes are written only once the window has been placed and stands where it
    // was placed (settled).
    bool m_placed = false;
    // The frame asked for.
    QRect m_wanted;
    QMargins m_expectedMargins;
    bool m_settled = true;
    bool m_placing = false;
    // The placements again of a window not standing where it was placed.
    static constexpr int kMaxCorrections = 3;
    int m_corrections = 0;
    bool m_lateFrameTaken = false;
    bool m_frameWaitOver = false;
    // The frame as it stood at the last change.
    QRect m_lastFrame;
};
