/*
 * Runs the sheet's edit cycle on one set of property lists at a time. A setter swaps the set in
 * through Install, which leaves no rows, so FillList has to follow before anything can be
 * displayed or edited. Rows hold indexes into the first list, and the same index addresses the
 * matching property in the other lists. An edit goes from setData through Store, which changes
 * only the working copies, to ApplyChanges and WriteValues, which change the objects. Since the
 * objects' reactions may replace the set during that write, m_applying keeps the old one alive and
 * refuses nested edits.
 */
#include "objects/properties/PropListModel.h"

#include "common/Messages.h"
#include "objects/LumenObj.h"
#include "objects/LumenViewObj.h"
#include "objects/properties/PropBitmap.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropFont.h"
#include "objects/properties/PropStr.h"

#include <algorithm>

namespace {
// Whole selections beyond this are not a target (the sheet shows their first object only
// while the count is sensible).
constexpr size_t kMaxTargetSelection = 9999;
} // namespace

clsPropListModel::clsPropListModel(QObject* parent) : QAbstractTableModel(parent) {}

clsPropListModel::~clsPropListModel() = default;

// The flags stay empty for a single object: they are read only for a multiple selection or for
// lists after the first, and here there is neither.
void clsPropListModel::SetObjectProperties(std::unique_ptr<clsPropList> list, clsLumenObj* object) {
    auto shown = std::make_unique<Shown>();
    shown->lists.push_back(std::move(list));
    shown->object = object;
    Install(std::move(shown));
}

void clsPropListModel::SetFrameProperties(std::unique_ptr<clsPropList> list,
                                          clsLumenViewObj* root) {
    auto shown = std::make_unique<Shown>();
    shown->lists.push_back(std::move(list));
    shown->root = root;
    Install(std::move(shown));
}

void clsPropListModel::SetMultiSelectionProperties(clsPropListArray lists, std::vector<int> flags,
                                                   std::vector<clsLumenObj*> selection) {
    if (lists.empty()) {
        ClearProperties();
        return;
    }
    auto shown = std::make_unique<Shown>();
    shown->flags = std::move(flags);
    // A flag of 0 marks a row whose values differ. Missing flags become 0, so 3 flags for 5
    // properties leave the last two marked. The size has to be read before the lists are moved
    // away.
    shown->flags.resize(static_cast<size_t>(lists.front()->GetSize()), 0);
    shown->lists = std::move(lists);
    shown->selection = std::move(selection);
    Install(std::move(shown));
}

void clsPropListModel::ClearProperties() {
    Install(nullptr);
}

// Null shows nothing. The rows are cleared within the same model reset as the swap, because their
// indexes belong to the old first list.
void clsPropListModel::Install(std::unique_ptr<Shown> shown) {
    beginResetModel();
    // WriteValues may still be walking the old set when an object's reaction leads here; deleting
    // it now would leave that loop with dangling references.
    if (m_applying && m_shown) {
        m_retired.push_back(std::move(m_shown));
    }
    m_shown = std::move(shown);
    m_rows.clear();
    endResetModel();
}

bool clsPropListModel::IsMultiSelection() const {
    return m_shown && !m_shown->selection.empty();
}

clsLumenObj* clsPropListModel::GetTarget() const {
    if (!m_shown) {
        return nullptr;
    }
    if (m_shown->object) {
        return m_shown->object;
    }
    if (m_shown->root) {
        return m_shown->root;
    }
    // A selection of 9999 still yields its first object, one of 10000 yields null.
    const size_t count = m_shown->selection.size();
    return count >= 1 && count <= kMaxTargetSelection ? m_shown->selection.front() : nullptr;
}

// The tab count covers the whole list, not just the requested tab: properties on tabs 0 and 2 give
// 3. Only the row indexes are sorted, so the lists keep the common order that ties them together.
int clsPropListModel::FillList(int tab) {
    beginResetModel();
    m_rows.clear();
    int tabs = 0;
    if (m_shown) {
        const clsPropList& list = *m_shown->lists.front();
        for (int i = 0; i < list.GetSize(); ++i) {
            tabs = std::max(tabs, list[i]->GetTab() + 1);
            if (list[i]->GetTab() == tab) {
                m_rows.push_back(i);
            }
        }
        // "(Name)" comes first: the parenthesis sorts before the letters.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&list](int a, int b) {
            return QString::compare(list[a]->GetName(), list[b]->GetName(), Qt::CaseInsensitive) <
                   0;
        });
    }
    endResetModel();
    return tabs;
}

// Translates a table row into a property of the first list. An invalid model index has row -1 and
// so gives null.
clsPropObj* clsPropListModel::PropertyAt(int row) const {
    if (!m_shown || row < 0 || row >= static_cast<int>(m_rows.size())) {
        return nullptr;
    }
    return (*m_shown->lists.front())[m_rows[static_cast<size_t>(row)]];
}

bool clsPropListModel::Differs(int row) const {
    if (!IsMultiSelection() || !PropertyAt(row)) {
        return false;
    }
    return m_shown->flags[static_cast<size_t>(m_rows[static_cast<size_t>(row)])] == 0;
}

void clsPropListModel::WriteToAll(int row) {
    if (!IsMultiSelection() || !PropertyAt(row)) {
        return;
    }
    m_shown->flags[static_cast<size_t>(m_rows[static_cast<size_t>(row)])] = 1;
    emit dataChanged(index(row, kNameColumn), index(row, kValueColumn));
}

int clsPropListModel::RowOf(int listIndex) const {
    const auto it = std::find(m_rows.begin(), m_rows.end(), listIndex);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

int clsPropListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int clsPropListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant clsPropListModel::data(const QModelIndex& index, int role) const {
    clsPropObj* property = PropertyAt(index.row());
    if (!property) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == kNameColumn) {
            return property->GetName();
        }
        return Differs(index.row()) ? QString() : property->GetValueText();
    case kPropertyRole:
        return QVariant::fromValue(property);
    case kDiffersRole:
        return Differs(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags clsPropListModel::flags(const QModelIndex& index) const {
    const clsPropObj* property = PropertyAt(index.row());
    if (!property) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const unsigned control = property->GetControlId();
    // Only the edit box and the choice combo edit in place. Rows with other controls lack this
    // flag, yet setData accepts values for them, as it asks for m_editable instead.
    if (index.column() == kValueColumn && property->m_editable &&
        (control == clsPropObj::kEditBox || control == clsPropObj::kChoiceCombo)) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

bool clsPropListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Cleared first, so LastError never reports an earlier call's failure.
    m_error.clear();
    const clsPropObj* property = PropertyAt(index.row());
    if (role != Qt::EditRole || m_applying || !property || !property->m_editable) {
        return false;
    }
    const int listIndex = m_rows[static_cast<size_t>(index.row())];
    // Values changed since the sheet was filled (by the mouse, say) are taken first, so
    // that applying every row writes nothing stale back.
    RefreshAll();
    if (!Store(listIndex, value)) {
        return false;
    }
    WriteToAll(index.row());
    return ApplyChanges(listIndex);
}

// Typed text is checked by StoreText; the other kinds are set directly after checks on the
// property's class and the variant. The other lists are touched only once the first has accepted
// the value.
bool clsPropListModel::Store(int listIndex, const QVariant& value) {
    clsPropObj* property = (*m_shown->lists.front())[listIndex];
    switch (property->GetKind()) {
    case clsPropObj::kInt:
    case clsPropObj::kLong:
    case clsPropObj::kDouble:
    case clsPropObj::kText:
        if (!value.canConvert<QString>() || !property->StoreText(value.toString(), &m_error)) {
            return false;
        }
        break;
    case clsPropObj::kChoice:
        if (auto* choice = dynamic_cast<clsPropCombo*>(property); choice && value.isValid()) {
            choice->SetCurrent(value.toInt());
            break;
        }
        return false;
    case clsPropObj::kColor:
    case clsPropObj::kLabelledColor:
        if (auto* color = dynamic_cast<clsPropColor*>(property); color && value.isValid()) {
            color->SetCurrent(value.toUInt());
            break;
        }
        return false;
    case clsPropObj::kFont:
        if (auto* font = dynamic_cast<clsPropFont*>(property);
            font && value.canConvert<platform::LogFont>()) {
            font->SetCurrent(clsFontDesc(value.value<platform::LogFont>()));
            break;
        }
        return false;
    case clsPropObj::kImage:
        if (auto* image = dynamic_cast<clsPropBitmap*>(property);
            image && value.canConvert<const clsExtDib*>() && value.value<const clsExtDib*>()) {
            image->SetCurrent(*value.value<const clsExtDib*>());
            break;
        }
        return false;
    default:
        return false;
    }
    for (size_t l = 1; l < m_shown->lists.size(); ++l) {
        (*m_shown->lists[l])[listIndex]->CopyValue(*property);
    }
    // A separate pass, so that the copying is finished in every list before the first
    // OnValueChanged runs.
    for (const auto& list : m_shown->lists) {
        (*list)[listIndex]->OnValueChanged();
    }
    return true;
}

bool clsPropListModel::ApplyChanges(int listIndex) {
    Shown* shown = m_shown.get();
    m_applying = true;
    const clsPropList& first = *shown->lists.front();
    clsPropObj* edited = first[listIndex];
    const unsigned id = edited->GetPropertyId();

    // A name counts as changed when its field held another text.
    QString newName;
    bool nameChanged = false;
    if (id == clsLumenObj::kPropName || id == clsLumenViewObj::kPropFrameName) {
        if (auto* name = dynamic_cast<clsPropStr*>(edited)) {
            newName = name->GetCurrent();
            // Refresh reports a difference by overwriting the current value with the field's, so
            // the new text has to be put back: with "Box1" in the field and "Title" entered, the
            // value goes to "Box1" and back to "Title". Entering "Box1" again raises no
            // NameChanged.
            if (name->Refresh()) {
                name->SetCurrent(newName);
                nameChanged = true;
            }
        }
    }

    const auto write = [&] { WriteValues(*shown, id); };
    bool written = true;
    try {
        if (m_editScope) {
            m_editScope(write);
        } else {
            write();
        }
    } catch (const std::bad_alloc&) {
        written = false;
    }
    m_applying = false;
    // Compared before m_retired is cleared: the old set still exists here, so a new one cannot
    // have the same address.
    const bool stillShown = m_shown.get() == shown;
    m_retired.clear();
    if (!written) {
        // The rows show the values the objects were put back to.
        ShowOutOfMemoryMessage();
        RefreshAll();
        return false;
    }
    if (!stillShown) {
        return true;
    }
    if (!m_rows.empty()) {
        emit dataChanged(index(0, kNameColumn),
                         index(static_cast<int>(m_rows.size()) - 1, kValueColumn));
    }
    if (nameChanged) {
        emit NameChanged(newName);
    }
    // The objects' reactions may have altered further fields, which this brings into the rows. It
    // tests m_shown again, as a slot may have cleared the sheet.
    RefreshAll();
    return true;
}

// All fields are written before any object is told, so OnPropertyChanged finds them in place. It
// receives only the edited id, although every editable row of the first list is written.
void clsPropListModel::WriteValues(const Shown& shown, unsigned id) {
    const clsPropList& first = *shown.lists.front();
    // Read-only rows are never written: a multiple selection's "(Name)" row holds an
    // emptied value.
    for (int k = 0; k < first.GetSize(); ++k) {
        if (first[k]->m_editable) {
            first[k]->Apply();
        }
    }
    for (size_t l = 1; l < shown.lists.size(); ++l) {
        const clsPropList& other = *shown.lists[l];
        for (int k = 0; k < first.GetSize() && k < other.GetSize(); ++k) {
            // A row flagged 0 leaves each object its own value: with differing line widths of 2
            // and 5, changing the colour keeps them at 2 and 5.
            if (shown.flags[static_cast<size_t>(k)] != 0 && first[k]->m_editable) {
                other[k]->ApplyValueOf(*first[k]);
            }
        }
    }

    if (shown.object) {
        shown.object->OnPropertyChanged(id);
        shown.object->Redraw();
        // The object may have kept itself elsewhere (a snap, a minimum size).
        for (int k = 0; k < first.GetSize(); ++k) {
            const unsigned rowId = first[k]->GetPropertyId();
            // If a left of 13 was entered and the object snapped to 10, Refresh takes the 10 into
            // the row.
            if ((rowId == clsLumenObj::kPropLeft || rowId == clsLumenObj::kPropTop) &&
                first[k]->Refresh()) {
                first[k]->Apply();
            }
        }
    }
    for (clsLumenObj* selected : shown.selection) {
        selected->OnPropertyChanged(id);
        selected->Redraw();
    }
    if (shown.root) {
        shown.root->Redraw();
    }
}

// Covers every list, so the copies for the other objects stay current too. A property on another
// tab is updated without a signal, because RowOf gives -1 for it.
void clsPropListModel::RefreshAll() {
    if (!m_shown) {
        return;
    }
    const int count = m_shown->lists.front()->GetSize();
    for (int k = 0; k < count; ++k) {
        bool changed = false;
        for (const auto& list : m_shown->lists) {
            if (k < list->GetSize() && (*list)[k]->Refresh()) {
                changed = true;
            }
        }
        const int row = RowOf(k);
        if (changed && row >= 0) {
            emit dataChanged(index(row, kNameColumn), index(row, kValueColumn));
        }
    }
}
