#pragma once
// The "Resize Image" dialog: how the paint control's image is cropped or resized. Crop to
// the selection, or resize keeping the aspect ratio (to a width, a height or a percentage)
// or to a fixed size, zoomed or not. It shows the size that results, keeps every side
// within 1 to 1600 pixels, and hands its fields back; the paint control does the change.
// It also asks for the size of a new image.

#include "platform/Geometry.h"

#include <QDialog>

struct OrvexOptions;
class QCheckBox;
class QLabel;
class QRadioButton;
class clsSpinNumberEdit;

class clsResizeImageDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxSide = 1600;
    enum Mode { kCrop = 0, kResize = 1 };
    enum SizeKind { kKeepAspect = 0, kFixedSize = 1 };
    enum AspectKind { kByWidth = 0, kByHeight = 1, kByPercent = 2 };

    // The fields start from the options.
    explicit clsResizeImageDlg(QWidget* parent = nullptr);

    // The image's width, height and bit count; the bit count comes back unchanged.
    void SetImageInfo(int width, int height, int bitCount);
    // Sets up the ranges and the controls from the fields (also done when shown).
    void OnInitDialog();
    // Modal run: QDialog::Accepted or Rejected.
    int DoModal();

    // The size that keeping the aspect ratio of a W by H image gives, within 1 to 1600
    // pixels a side. An image without a size gives 1 for the side that follows.
    static platform::Size ComputeAspectSize(int imageWidth, int imageHeight, int aspectKind,
                                            int keepX, int keepY, int percent);

    int GetMode() const { return m_mode; }
    bool IsZoomed() const { return m_zoomed; }
    int GetSizeKind() const { return m_sizeKind; }
    int GetAspectKind() const { return m_aspectKind; }
    int GetNewWidth() const;
    int GetNewHeight() const;
    int GetBitCount() const { return m_bitCount; }
    // The percentage range of the box.
    int MinPercent() const { return m_minPercent; }
    int MaxPercent() const { return m_maxPercent; }
    // The size text ("w 800 x h 600"); empty while an aspect-ratio box is empty.
    QString SizeText() const;
    // The dialog's choices go to the options.
    void StoreOptions(OrvexOptions& options) const;

    // Reads the fields and sets the controls' enabled states and the size text.
    void UpdateControls();

    // The fields are read once more before the dialog closes.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool AnyAspectBoxEmpty() const;
    void ReadFields();
    void UpdateSizeLabel();

    int m_mode;
    bool m_zoomed;
    int m_sizeKind;
    int m_aspectKind;
    int m_keepX;
    int m_keepY;
    int m_keepPercent;
    int m_fixedX;
    int m_fixedY;
    int m_computedWidth = 100;
    int m_computedHeight = 100;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_bitCount = 8;
    int m_minPercent = 1;
    int m_maxPercent = 1000;
    bool m_ready = false;
    bool m_loading = false;
    bool m_initDone = false;

    QRadioButton* m_crop;
    QRadioButton* m_resize;
    QCheckBox* m_zoomedBox;
    QRadioButton* m_keepAspect;
    QRadioButton* m_fixedSize;
    QRadioButton* m_byWidth;
    QRadioButton* m_byHeight;
    QRadioButton* m_byPercent;
    clsSpinNumberEdit* m_widthBox;
    clsSpinNumberEdit* m_heightBox;
    clsSpinNumberEdit* m_percentBox;
    clsSpinNumberEdit* m_fixedWidthBox;
    clsSpinNumberEdit* m_fixedHeightBox;
    QLabel* m_sizeLabel;
    QLabel* m_widthUnit;
    QLabel* m_heightUnit;
    QLabel* m_percentUnit;
    QLabel* m_fixedWidthLabel;
    QLabel* m_fixedHeightLabel;
};
