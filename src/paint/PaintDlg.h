#pragma once
// The base of the paint editor's resizable dialogs: each remembers its window placement in
// the profile section "PaintDlg:<template id>" and opens there again when it lies wholly
// on the screen's work area, else centred with the stored size (at least 400 by 200).

#include "controls/FlexDialog.h"

class clsPaintDlg : public clsFlexDialog {
    Q_OBJECT

public:
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 200;

    clsPaintDlg(int templateId, QWidget* parent);

    // The profile section of the dialog's placement.
    QString PlacementSection() const;
    // Writes "X", "Y", "Width" and "Height" of the window rectangle.
    virtual bool SavePlacement();
    // Places the window by the stored placement.
    virtual bool RestorePlacement();

protected:
    bool OnInitDialog() override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Placement changes are written only once the stored one has been restored.
    bool m_placed = false;
};
