#pragma once
// The library's image dialog: a double click in it opens the Image Editor on the image.

#include "controls/ImageDlg.h"

class clsLibraryImageDlg : public clsImageDlg {
    Q_OBJECT

public:
    using clsImageDlg::clsImageDlg;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
