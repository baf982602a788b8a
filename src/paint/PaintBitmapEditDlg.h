#pragma once
// The modal "Image Editor": the paint control with its Tools bar, a vertical zoom slider
// (10 to 1000 per cent) with its scale, the Grid and Smooth check boxes, the image and
// selection status lines and the buttons of the effect dialogs (Color, Smoothness, Hue &
// Saturation, Rotation). It keeps its placement (clsPaintDlg). EditImage runs it on an
// image record and puts the result back.

#include "paint/PaintDlg.h"
#include "platform/Geometry.h"

#include <array>

class QCheckBox;
class QLabel;
class QSlider;
class clsEffectDlg;
class clsExtDib;
class clsHoverButton;
class clsPaintCtrl;
class clsPaintToolsBar;

class clsPaintBitmapEditDlg : public clsPaintDlg {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 28101;
    static constexpr int kSliderMax = 40;
    static constexpr int kSliderStep = 25; // per cent per slider position
    // The preview box of the Rotation dialog.
    static constexpr int kRotationPreviewWidth = 80;
    static constexpr int kRotationPreviewHeight = 120;
    enum EffectButton {
        kColorButton = 0,
        kSmoothnessButton,
        kHueSaturationButton,
        kRotationButton
    };

    explicit clsPaintBitmapEditDlg(QWidget* parent = nullptr);
    ~clsPaintBitmapEditDlg() override;

    // Without an image, asks for a new one first (Cancel there cancels); then runs the
    // dialog: QDialog::Accepted or Rejected.
    int DoModal();

    // Edits the image in the Image Editor. OK stores the editor's settings in the options
    // (ShowGrid400, HQZooming, PenColor, EraserWidth, PenWidth) and makes the image the
    // edited pixels, keeping its transparent colour and dropping its file name; true then.
    // Cancel leaves the image and the options as they were.
    static bool EditImage(clsExtDib& image);

    clsPaintCtrl& PaintCtrl() const { return *m_ctrl; }
    clsPaintToolsBar& ToolsBar() const { return *m_toolsBar; }
    QSlider* ZoomSlider() const { return m_slider; }
    QString ZoomText() const;
    QString ImageStatusText() const;
    QString SelectionStatusText() const;
    bool GetGrid() const { return m_grid; }
    bool GetSmooth() const { return m_smooth; }
    QCheckBox* GridBox() const { return m_gridBox; }
    QCheckBox* SmoothBox() const { return m_smoothBox; }
    clsHoverButton* EffectButtonAt(EffectButton which) const { return m_effects[size_t(which)]; }

    // The effect buttons.
    void OnColor();
    void OnSmoothness();
    void OnHueSaturation();
    void OnRotation();
    // The Rotation dialog's preview size of an image: scaled by min(80 / w, 120 / h).
    static platform::Size RotationPreviewSize(int width, int height);

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnSliderAction(int action);
    void OnSliderMoved(int position);
    void OnMagChanged();
    // Saves an undo state, runs the dialog and steps back unless it ends with OK.
    void RunPreviewDialog(clsEffectDlg& dialog);
    void PlaceScaleLabels();

    clsPaintCtrl* m_ctrl;
    clsPaintToolsBar* m_toolsBar;
    QSlider* m_slider;
    QWidget* m_scale;
    std::array<QLabel*, 8> m_scaleLabels{};
    QLabel* m_zoomText;
    QLabel* m_imageStatus;
    QLabel* m_selectionStatus;
    QCheckBox* m_gridBox;
    QCheckBox* m_smoothBox;
    std::array<clsHoverButton*, 4> m_effects{};
    bool m_grid;
    bool m_smooth;
};
