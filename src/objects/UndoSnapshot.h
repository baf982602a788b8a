#pragma once
// An undo or redo record: a whole-frame snapshot taken before an edit. It holds copies
// of the frame's root object and of all its objects in order, which copies were selected,
// the focus index and the action code (the string id of the action's name).

#include "objects/ObjArray.h"
#include "objects/OwnedObjArray.h"

#include <memory>

class LayoutPage;
class LayoutViewServices;
class clsLumenViewObj;

class clsUndoSnapshot {
public:
    static constexpr unsigned kNoAction = 0xFFFFFFFFu;

    // Action codes.
    enum Action : unsigned {
        kImport = 26672,
        kTabOrder = 26673,
        kInsert = 26674,
        kMoveResizeKeys = 26675,
        kMoveResizeMouse = 26676,
        kZOrder = 26677,
        kProperty = 26678,
        kDelete = 26679,
        kAligning = 26680,
        kSpacing = 26681,
        kOleInPlace = 26682,
        kRotate = 26683,
        kEditPoints = 26684,
        kGroupUngroup = 26686,
        kTextEdit = 26687,
        kFrame = 26688,
        // An image edited in the Image Editor from the view (named after the command): a
        // step of its own that never merges with the one before.
        kEditImage = 27264,
    };

    // Takes the snapshot of the current page as the view shows it. Without a current page
    // the record stays empty; with the view's undo off it keeps only the root copy.
    // An object drawn selected but absent from the view's selection list stops showing
    // selected.
    clsUndoSnapshot(LayoutViewServices* view, unsigned actionCode);
    virtual ~clsUndoSnapshot();
    clsUndoSnapshot(const clsUndoSnapshot&) = delete;
    clsUndoSnapshot& operator=(const clsUndoSnapshot&) = delete;

    // Same focus index and as many selection entries.
    bool HasSameSelection(const clsUndoSnapshot& other) const;
    // Puts the page back as recorded: a new root and new objects cloned from the copies
    // (the record stays intact for another restore), the selection and the focus. Nothing
    // happens for another page.
    void Restore(LayoutPage* page, std::unique_ptr<clsLumenViewObj>& rootSlot,
                 clsOwnedObjArray& objects, clsObjArray& selection, int* focus) const;

    LayoutPage* GetPage() const { return m_page; }
    unsigned GetActionCode() const { return m_actionCode; }
    int GetFocusIndex() const { return m_focusIndex; }
    const clsLumenViewObj* GetRootCopy() const { return m_rootCopy.get(); }
    const clsOwnedObjArray& GetObjects() const { return m_objects; }
    const clsObjArray& GetSelection() const { return m_selection; }

private:
    LayoutPage* m_page = nullptr; // not owned
    std::unique_ptr<clsLumenViewObj> m_rootCopy;
    clsOwnedObjArray m_objects;
    clsObjArray m_selection; // points into m_objects
    int m_focusIndex = -1;
    unsigned m_actionCode = kNoAction;
};
