/*
 * Starts the image edit before the base class handles the double click.
 */
#include "library/LibraryImageDlg.h"

void clsLibraryImageDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    OnEditImage();
    clsImageDlg::mouseDoubleClickEvent(event);
}
