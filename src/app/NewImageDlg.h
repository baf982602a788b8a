#pragma once
// The "New Image" dialog: the width and height, 1 to 1600 pixels, of a new picture. The
// sizes are typed in number boxes that keep them in range as they are typed.

#include <QDialog>

class clsSpinNumberEdit;
struct OrvexOptions;

class clsNewImageDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1600;
    enum ControlId : int {
        kWidth = 1611,
        kHeight = 1616,
    };

    clsNewImageDlg(int width, int height, QWidget* parent = nullptr);

    int ImageWidth() const;
    int ImageHeight() const;
    clsSpinNumberEdit* WidthEdit() const { return m_width; }
    clsSpinNumberEdit* HeightEdit() const { return m_height; }

private:
    clsSpinNumberEdit* m_width;
    clsSpinNumberEdit* m_height;
};

// The New command's question: the dialog proposes NewImageSizeX and NewImageSizeY; after
// OK they hold the size chosen. False when cancelled.
bool AskNewImageSize(OrvexOptions& options, QWidget* parent = nullptr);
