#pragma once
// The "Frame Transition" dialog: picks one of the 48 transition effects and one of the five
// speeds, and plays the chosen effect in a small preview between two sample pictures.

#include "app/transitions/FrameTransition.h"

#include <QDialog>
#include <utility>

class QComboBox;
class QImage;

namespace transitions {
class PreviewPicture;
class SpeedSlider;
} // namespace transitions

class clsPageMotionDlg : public QDialog {
    Q_OBJECT

public:
    // The effect (-1 for none) and the speed the dialog opens with.
    clsPageMotionDlg(int effect, int speed, QWidget* parent = nullptr);
    ~clsPageMotionDlg() override;

    // IDOK after "&Insert", IDCANCEL after "&Cancel", Esc or the close box.
    int DoModal();

    // The speed index: 4 - the slider position (the slider runs from slow to fast).
    int GetSpeed() const { return transitions::kSpeedCount - 1 - m_sliderPos; }
    void SetSpeed(int speed);
    // Paces the preview's steps; WaitMilliseconds unless replaced.
    void SetPreviewWait(clsTransitionPreviewSink::WaitFunction wait) { m_wait = std::move(wait); }

    // The chosen effect: set before the dialog opens, read after "&Insert"; -1 for none.
    int m_effect;

private:
    void OnInitDialog();
    void OnInsertTransition();
    // Reads the effect list's selection and the slider's position.
    void UpdateData();
    // Reads the controls and plays the selected effect once, from the sample picture on show
    // to the other one: after a new selection in the effect list, a release of the slider
    // and a click on the preview.
    void RestartPreview();

    int m_sliderPos = 0;
    clsTransitionPreviewSink::WaitFunction m_wait = WaitMilliseconds;
    QComboBox* m_effectList;
    transitions::SpeedSlider* m_speedSlider;
    transitions::PreviewPicture* m_preview;
};
