#pragma once
// What the layout view asks of a Property Sheet window. The window lives in a layer above
// the view; the application installs the factory that makes it. A view fills the window on
// every selection change and receives its notices as calls: a change is about to be applied
// (the view records an undo step), an object was picked in the window's object list, the
// floating window was closed.

#include "objects/properties/PropList.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class clsExtDib;
class clsLumenObj;
class clsLumenView;
class clsLumenViewObj;
class clsObjArray;
class clsOwnedObjArray;

class PropertySheetWindow {
public:
    // The index FillObjectCombo takes for a multiple selection: the string id of its one
    // entry, "Multi-Selection".
    static constexpr int kMultiSelection = 26636;

    using Factory = std::function<PropertySheetWindow*(QWidget* parent)>;

    virtual ~PropertySheetWindow() = default;

    // The window itself, which its creator owns (a view its floating window, the bar the
    // docked one).
    virtual QWidget* Window() = 0;
    // The view the window serves: the one that filled it last.
    virtual clsLumenView* GetOwnerView() const = 0;
    virtual void SetOwnerView(clsLumenView* view) = 0;

    // What is shown. Each replaces (and deletes) the lists shown before; the caption heads
    // the object list for one object or the frame.
    virtual void SetObjectProperties(std::unique_ptr<clsPropList> list, clsLumenObj* object,
                                     const QString& caption) = 0;
    virtual void SetFrameProperties(std::unique_ptr<clsPropList> list, clsLumenViewObj* root,
                                    const QString& caption) = 0;
    // One list per selected object, each ordered like the first; one flag per row of the
    // first list, non-zero when all selected objects hold the same value there.
    virtual void SetMultiSelectionProperties(clsPropListArray lists, std::vector<int> flags,
                                             const clsObjArray& selection,
                                             const QString& caption) = 0;
    // Deletes the property values shown; the rows empty at the next RefillList.
    virtual void ReleaseValues() = 0;
    // Rebuilds the rows from the values shown.
    virtual void RefillList() = 0;
    // The object list: every page object by name, then the root (the caption when the root
    // has no name), with the entry of the index selected (the root's for a negative one);
    // kMultiSelection shows the one disabled entry "Multi-Selection".
    virtual void FillObjectCombo(const clsOwnedObjArray& objects, clsLumenViewObj* root,
                                 int index) = 0;
    // Re-reads the shown values from their fields and repaints the rows that changed.
    virtual void RefreshValues() = 0;
    // Nothing is shown: no target and no property list.
    virtual bool IsEmpty() const = 0;

    // While updates are suspended a floating window follows selection changes instead of
    // being closed by them.
    virtual bool IsUpdateSuspended() const = 0;
    virtual void SuspendUpdates(bool suspend) = 0;

    // Shows the window; a docked window that was emptied by a request to hide is shown
    // again.
    virtual void ShowSheet() = 0;
    // Hides a floating window; a docked window stays shown but empties itself and notes
    // that it was asked to hide.
    virtual void HideSheet() = 0;
    // The docked window was emptied by a request to hide and not shown since.
    virtual bool IsHiddenInBar() const = 0;

    // Edits an image value for the view, which may put another image in the slot: with
    // editAtOnce the Image Editor opens on it at once, else the image is offered to the
    // user's choice of a picture file. True when the user accepted; *changed is set when
    // the slot holds another image although the answer is false.
    virtual bool EditBitmapValue(std::unique_ptr<clsExtDib>& image, bool* changed,
                                 clsLumenView* view, bool editAtOnce) = 0;

    // The factory of the program's windows; none installed makes none.
    static void InstallFactory(Factory factory);
    static PropertySheetWindow* Create(QWidget* parent);
};

// The main frame's docked bar that hosts the one Property Sheet window all layout views
// share. The main frame makes it and registers it in the framework globals.
class PropertySheetBar {
public:
    virtual ~PropertySheetBar() = default;
    virtual bool IsBarVisible() const = 0;
    virtual void ShowBar(bool show) = 0;
    // The window the bar hosts; null until a view has handed it one.
    virtual PropertySheetWindow* GetSheet() const = 0;
    // Takes the window over and lays it over the bar's inside.
    virtual void SetSheet(PropertySheetWindow* sheet) = 0;
};
