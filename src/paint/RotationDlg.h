#pragma once
// The "Rotation" dialog: turn left, right or upside down, invert, mirror, or turn by a
// number of degrees on a background colour. It shows the choice applied to a reduced copy
// of the image and hands the choice back; the Image Editor applies it and stores it in the
// options RotationType, RotationDegree and RotationBKColor.

#include "paint/DIBSection.h"
#include "paint/EffectDlg.h"
#include "platform/Color.h"

#include <array>

class QLabel;
class QRadioButton;
class QWidget;
class clsColorPicker;
class clsSpinNumberEdit;

class clsRotationDlg : public clsEffectDlg {
    Q_OBJECT

public:
    enum Kind { kLeft = 0, kRight = 1, kInvert = 2, kMirror = 3, kUpsideDown = 4, kByDegree = 5 };

    // The fields start from the options.
    explicit clsRotationDlg(clsPaintCtrl* ctrl, QWidget* parent = nullptr);

    // The reduced copy the preview turns (copied).
    void SetPreviewImage(const clsDIBSection& image);
    // Reads the fields from the controls and enables the degree box and the colour picker
    // only for turning by degrees.
    void UpdateControls();

    int GetKind() const { return m_kind; }
    int GetDegrees() const { return m_degrees; }
    platform::COLORREF GetBackground() const { return m_background; }
    QRadioButton* KindButton(int kind) const { return m_kinds[size_t(kind)]; }
    clsSpinNumberEdit* DegreeBox() const { return m_degreeBox; }
    clsColorPicker* BackgroundPicker() const { return m_picker; }
    QWidget* PreviewArea() const { return m_preview; }
    // The preview as drawn: the copy with the choice applied; false without a copy.
    bool PreviewPicture(clsDIBSection& picture) const;

private:
    void PaintPreview(QPainter& painter, const QRect& area) const;

    int m_kind;
    int m_degrees;
    platform::COLORREF m_background;
    clsDIBSection m_previewImage;
    std::array<QRadioButton*, 6> m_kinds;
    clsSpinNumberEdit* m_degreeBox;
    QLabel* m_backgroundLabel;
    clsColorPicker* m_picker;
    QWidget* m_preview;
};
