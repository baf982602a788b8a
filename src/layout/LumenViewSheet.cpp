// The layout view's side of the Property Sheet: the Properties command, making or attaching
// the window, filling it from the selection, its notices, and default group names.

#include "common/Messages.h"
#include "image/ExtDib.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/PropertySheetWindow.h"
#include "objects/GroupInfo.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/UndoSnapshot.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QPointer>
#include <new>

namespace {

// Keeps the view's property window in m_pPropWnd, which is either a free window made for this view
// or the one sheet hosted by the framework's bar. Whether a bar exists decides most branches: with
// one, the sheet is shown and hidden; without one, the window is created and deleted.
// SyncPropertySheet attaches a window and UpdatePropertySheet then releases its old values and
// fills it from the selection, else the focused object, else the page's root. A hosted sheet can
// be attached to several views at once, so its loss has to be told to all of them.
constexpr unsigned kGroupText = 27232; // "Group"

// Null when the framework has no bar; callers use that as the switch between hosted and
// free-standing behaviour.
PropertySheetBar* SheetBar() {
    return clsFrameworkGlobals::Get().m_pPropSheetBar;
}

// The widget that has the keyboard focus now gets it back when it still exists.
class FocusKeeper {
public:
    FocusKeeper() : m_widget(QApplication::focusWidget()) {}
    void Restore() const {
        if (m_widget) {
            m_widget->setFocus();
        }
    }

private:
    // QPointer turns null when the widget is destroyed, so Restore skips a widget that died after
    // the capture.
    QPointer<QWidget> m_widget;
};

} // namespace

void clsLumenView::OnProperties() {
    // Zero or more blocks the command; only a negative lock value lets it through.
    if (m_nCommandLock >= 0) {
        return;
    }
    if (PropertySheetBar* bar = SheetBar()) {
        // With a bar the command only toggles the bar, whether or not this view has a sheet
        // attached or can be edited.
        bar->ShowBar(!bar->IsBarVisible());
    } else if (m_pPropWnd) {
        ClosePropertySheet();
    } else if (IsEditable()) {
        SyncPropertySheet();
    }
}

void clsLumenView::SyncPropertySheet() {
    const FocusKeeper focus;
    PropertySheetBar* bar = SheetBar();
    // An attached window is only brought into view, not refilled: this branch returns before
    // UpdatePropertySheet.
    if (m_pPropWnd) {
        if (bar && !bar->IsBarVisible()) {
            bar->ShowBar(true);
        }
        m_pPropWnd->ShowSheet();
        // A sheet in the bar leaves the keyboard where it was, while a free window is activated
        // and takes the focus.
        if (bar) {
            focus.Restore();
        } else {
            m_pPropWnd->Window()->activateWindow();
            m_pPropWnd->Window()->setFocus();
        }
        return;
    }
    if (bar) {
        // The bar may already host a sheet, for instance one attached by another view. It is
        // adopted rather than replaced, and its owner becomes this view.
        if (PropertySheetWindow* hosted = bar->GetSheet()) {
            m_pPropWnd = hosted;
            hosted->SetOwnerView(this);
        } else {
            PropertySheetWindow* sheet = CreatePropertySheet(nullptr);
            if (!sheet) {
                return;
            }
            bar->SetSheet(sheet);
            m_pPropWnd = sheet;
            sheet->SetOwnerView(this);
            sheet->ShowSheet();
            m_bTracking = true;
        }
        focus.Restore();
    } else {
        PropertySheetWindow* sheet = CreatePropertySheet(this);
        if (!sheet) {
            return;
        }
        m_pPropWnd = sheet;
        sheet->SetOwnerView(this);
        const platform::Point position = clsFrameworkGlobals::Get().m_ptPropSheet;
        // A negative x leaves the placement to the window system; y is not tested on its own.
        if (position.x >= 0) {
            sheet->Window()->move(position.x, position.y);
        }
        m_bTracking = true;
    }
    UpdatePropertySheet();
}

void clsLumenView::UpdatePropertySheet() {
    if (!m_pPropWnd) {
        return;
    }
    const FocusKeeper focus;
    // Read before ReleaseValues, because the end of the method still needs to know whether the
    // window had content when the update began.
    const bool wasEmpty = m_pPropWnd->IsEmpty();
    if (SheetBar()) {
        if (!IsEditable()) {
            m_pPropWnd->HideSheet();
            return;
        }
        if (m_pPropWnd->IsHiddenInBar()) {
            m_pPropWnd->ShowSheet();
        }
    } else {
        // Without a bar, an update closes a filled window instead of refilling it. Only a window
        // whose updates are suspended, or an empty one as just created, goes on to be filled.
        if (!wasEmpty && !m_pPropWnd->IsUpdateSuspended()) {
            ClosePropertySheet();
            return;
        }
        if (!IsEditable()) {
            return;
        }
    }
    if (!wasEmpty) {
        m_pPropWnd->ReleaseValues();
    }
    if (SheetBar()) {
        m_pPropWnd->SetOwnerView(this);
    }
    clsLumenDoc* page = GetCurrentPage();
    // Without a page the window stays attached, but its former values have already been released.
    if (!page) {
        return;
    }
    clsOwnedObjArray& objects = page->GetObjects();
    clsLumenViewObj* root = page->GetRootObject();
    const QString frameName = root ? root->GetName() : QString();
    try {
        clsLumenObj* focused = GetFocusedObject();
        // The selection array wins over the focused object, and the root is shown only when
        // neither exists. lists.front() relies on BuildCommonProperties giving at least one list
        // for a non-empty selection.
        if (!m_arrSelection.IsEmpty()) {
            clsPropListArray lists;
            std::vector<int> flags = BuildCommonProperties(lists);
            if (clsPropObj* name = lists.front()->Find(clsLumenObj::kPropName)) {
                name->m_editable = false;
            }
            m_pPropWnd->SetMultiSelectionProperties(
                std::move(lists), std::move(flags), m_arrSelection,
                platform::StringTable::Text(PropertySheetWindow::kMultiSelection));
            m_pPropWnd->FillObjectCombo(objects, root, PropertySheetWindow::kMultiSelection);
        } else if (focused) {
            auto list = std::make_unique<clsPropList>();
            focused->GetProperties(*list, true);
            m_pPropWnd->SetObjectProperties(std::move(list), focused, focused->GetTypeName());
            // The last argument picks the combo entry: the focus index here, kMultiSelection
            // above, and -1 for the root below.
            m_pPropWnd->FillObjectCombo(objects, root, m_nFocus);
        } else if (root) {
            auto list = std::make_unique<clsPropList>();
            root->GetProperties(*list, true);
            m_pPropWnd->SetFrameProperties(std::move(list), root, frameName);
            m_pPropWnd->FillObjectCombo(objects, root, -1);
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    m_pPropWnd->RefillList();
    if (wasEmpty || !m_pPropWnd->Window()->isVisible()) {
        m_pPropWnd->ShowSheet();
    }
    focus.Restore();
}

// Turns an allocation failure into a message and a null result, so callers must test the pointer
// but need not report anything.
PropertySheetWindow* clsLumenView::CreatePropertySheet(QWidget* parent) {
    try {
        return PropertySheetWindow::Create(parent);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

bool clsLumenView::EditBitmapValue(clsExtDib& picture) {
    const std::unique_ptr<PropertySheetWindow> sheet(CreatePropertySheet(nullptr));
    if (!sheet) {
        return false;
    }
    // The editor works on a copy, so the caller's picture stays untouched unless the edit is taken
    // over below.
    auto image = std::make_unique<clsExtDib>();
    image->CopyFrom(&picture);
    bool changed = false;
    const bool accepted = sheet->EditBitmapValue(image, &changed, this, false);
    // Either flag is enough: a dialog that was not accepted but reports a change still updates the
    // picture. The editor has access to the pointer itself and may leave it empty, hence the last
    // test.
    if ((!accepted && !changed) || !image) {
        return false;
    }
    picture.CopyFrom(image.get());
    return true;
}

void clsLumenView::ClosePropertySheet() {
    if (!m_pPropWnd) {
        return;
    }
    // A hosted sheet is only hidden and stays attached, ready to be shown again.
    if (SheetBar()) {
        m_pPropWnd->HideSheet();
        return;
    }
    m_bTracking = false;
    PropertySheetWindow* sheet = m_pPropWnd;
    // Cleared before the deletion, so that code running while the window is destroyed finds no
    // sheet through this view.
    m_pPropWnd = nullptr;
    delete sheet->Window();
    setFocus();
}

// Compares addresses only and does not use the sheet, so the call also works while the sheet is
// being destroyed.
void clsLumenView::ForgetPropertySheet(const PropertySheetWindow* sheet) {
    for (clsLumenView* view : clsFrameworkGlobals::Get().m_arrViews) {
        if (view->m_pPropWnd == sheet) {
            view->m_pPropWnd = nullptr;
            view->m_bTracking = false;
        }
    }
}

void clsLumenView::MakeDefaultName(clsGroupInfo* record, int index) {
    if (index < 0 || index >= m_arrSelection.GetSize()) {
        return;
    }
    clsLumenObj* member = m_arrSelection[index];
    // Without a given record the member's own group is named, and a negative group id means there
    // is none.
    if (!record) {
        if (member->m_groupId < 0) {
            return;
        }
        record = member->GetGroupInfo();
    }
    // A name the user gave the group (kept with pasted or dropped groups) stays.
    if (!record || !record->m_groupName.isEmpty()) {
        return;
    }
    // With the text "Group" and group id 3 the name becomes "Group3".
    record->m_groupName =
        platform::StringTable::Text(kGroupText) + QString::number(member->m_groupId);
}
