#pragma once
// The preview pane of the picture open dialog: loads any picture the program reads and
// paints it centred on the scroll-bar grey, scaled down to fit when it is larger than the
// pane.

#include <QFrame>
#include <QImage>

class clsPreviewStatic : public QFrame {
    Q_OBJECT

public:
    explicit clsPreviewStatic(QWidget* parent = nullptr);

    // Shows the picture at the path: its size, or (0, 0) when the path is a folder or
    // the picture cannot be read (the pane is then empty).
    QSize LoadPreview(const QString& path);
    void ClearPreview();
    // Shows a picture the caller already holds.
    void SetPicture(const QImage& picture);
    bool HasPicture() const { return !m_bmpPreview.isNull(); }

    // Where a picture of that size is drawn in a client area of that size: unscaled when
    // it fits, else scaled down to fit, centred either way.
    static QRect PreviewRect(QSize picture, QSize client);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_bmpPreview;
};
