#pragma once
// The "New Image" dialog: the width and height, 1 to 1600 pixels, of a new picture.

#include <QDialog>

class QSpinBox;
struct OrvexOptions;

class clsNewImageDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 1600;

    clsNewImageDlg(int width, int height, QWidget* parent = nullptr);

    int ImageWidth() const;
    int ImageHeight() const;
    QSpinBox* WidthEdit() const { return m_width; }
    QSpinBox* HeightEdit() const { return m_height; }

private:
    QSpinBox* m_width;
    QSpinBox* m_height;
};

// The New command's question: the dialog proposes NewImageSizeX and NewImageSizeY; after
// OK they hold the size chosen. False when cancelled.
bool AskNewImageSize(OrvexOptions& options, QWidget* parent = nullptr);
