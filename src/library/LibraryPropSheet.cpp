/*
 * Sets up the standard tabs and edits bitmap values through a dialog object that lives for one
 * call.
 */
#include "library/LibraryPropSheet.h"

#include "layout/LumenView.h"
#include "library/LibraryImageDlg.h"

clsLibraryPropSheet::clsLibraryPropSheet(QWidget* parent)
    : clsPropSheetWnd(kStandardTabCount, kStandardFirstTabId, parent) {}

bool clsLibraryPropSheet::EditBitmapValue(std::unique_ptr<clsExtDib>& image, bool* changed,
                                          clsLumenView* view, bool editAtOnce) {
    clsLibraryImageDlg dialog(image, view);
    // This branch leaves *changed untouched; only loading passes it on.
    if (editAtOnce) {
        return dialog.OnEditImage();
    }
    return dialog.LoadImageFromPath(changed);
}
