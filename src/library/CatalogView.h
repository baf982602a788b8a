#pragma once
// The layout view base that makes page objects travel into libraries: every data source
// it fills with copied or dragged objects also offers them as a library item, Add To
// Library hands such a data source to the active library, and its Property Sheet edits
// image values through the library's image dialog.

#include "layout/FreeHandView.h"

class clsCatalogView : public clsFreeHandView {
    Q_OBJECT

public:
    enum Command : unsigned { kAddToLibrary = 60685 };

    using clsFreeHandView::clsFreeHandView;

    // Offers the objects as a library item ("Library Object") too.
    bool PrepareDragItem(QMimeData& source, const clsObjArray& objects, uint32_t format,
                         const QByteArray& block) override;
    // A library Property Sheet.
    PropertySheetWindow* CreatePropertySheet(QWidget* parent) override;

    // The selected objects become an item of the active library.
    void OnAddToLibrary();

    bool OnCommand(unsigned id) override;
    bool OnUpdateCommand(platform::CommandUpdate& update) override;
};
