#pragma once
// The Property Sheet of the library-aware view: image values are edited through the
// library's image dialog, which runs its operations without being shown.

#include "propsheet/PropSheetWnd.h"

class clsLibraryPropSheet : public clsPropSheetWnd {
    Q_OBJECT

public:
    explicit clsLibraryPropSheet(QWidget* parent);

    // With editAtOnce the Image Editor opens on the image (true when it ended with OK);
    // otherwise the picture open dialog offers a file or a new image (true when a file
    // was loaded; *changed tells whether the image was replaced either way).
    bool EditBitmapValue(std::unique_ptr<clsExtDib>& image, bool* changed, clsLumenView* view,
                         bool editAtOnce) override;
};
