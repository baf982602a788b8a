// The Edit commands of the layout view (Delete, Cut, Copy, Paste, Select All) and the
// placing of pasted and dropped objects on the page.

#include "layout/EditStep.h"
#include "layout/FrameworkGlobals.h"
#include "layout/LumenDoc.h"
#include "layout/LumenView.h"
#include "layout/ObjectPayload.h"
#include "objects/LineEndLink.h"
#include "objects/LumenObj.h"
#include "objects/ObjUtil.h"
#include "objects/UndoSnapshot.h"
#include "platform/ArchiveError.h"
#include "platform/ClipboardFormats.h"
#include "platform/ClipboardOffer.h"
#include "platform/imagekit/ImageLimits.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSvgGenerator>

using platform::Point;
using platform::Rect;

namespace {

const QMimeData* ClipboardData() {
    return QGuiApplication::clipboard()->mimeData();
}

QString LayoutObjectsMime() {
    return QLatin1String(platform::kLayoutObjectsMimeType);
}

} // namespace

// --- Delete, Cut, Copy, Select All -------------------------------------------------------

void clsLumenView::OnEditDelete() {
    clsLumenDoc* page = GetCurrentPage();
    if (!IsEditable() || !page) {
        return;
    }
    std::optional<clsEditStep> step = clsEditStep::TryOpen(*this, clsUndoSnapshot::kDelete, false);
    if (!step) {
        return;
    }
    clsLumenObj* const focused = GetFocusedObject();
    bool focusRemoved = false;
    bool removed = false;
    if (!m_arrSelection.IsEmpty()) {
        const clsObjArray listed = m_arrSelection;
        for (clsLumenObj* object : listed) {
            // Everything about the object is known before it may be deleted.
            const int position = m_arrSelection.Find(object);
            const bool isFocus = object == focused;
            if (RemoveObjectAt(page->GetObjects().Find(object))) {
                m_arrSelection.RemoveAt(position);
                focusRemoved = focusRemoved || isFocus;
                removed = true;
            }
        }
    } else if (focused && RemoveObjectAt(m_nFocus)) {
        focusRemoved = true;
        removed = true;
    }
    if (!removed) {
        step->Dismiss();
        return;
    }
    step->Commit();
    // What refused to go stays on the page unselected.
    for (clsLumenObj* survivor : m_arrSelection) {
        survivor->Deselect(true);
    }
    if (focused && !focusRemoved) {
        focused->Deselect(true);
    }
    m_nFocus = -1;
    m_arrSelection.RemoveAll();
    EndSelectionChange(true);
    DeselectAll(false);
    RefreshThumbnails();
}

void clsLumenView::OnEditCut() {
    if (!IsEditable()) {
        return;
    }
    CopyToClipboard();
    OnEditDelete();
}

void clsLumenView::OnEditSelectAll() {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return;
    }
    const clsOwnedObjArray& objects = page->GetObjects();
    for (int i = 0; i < objects.GetSize(); ++i) {
        clsLumenObj* object = objects[i];
        if (i == m_nFocus || m_arrSelection.Find(object) >= 0) {
            continue;
        }
        const bool listWasEmpty = m_arrSelection.IsEmpty();
        if (m_nFocus < 0) {
            m_nFocus = i;
        } else if (listWasEmpty) {
            m_arrSelection.Add(GetFocusedObject());
        }
        object->Select(listWasEmpty);
        m_arrSelection.Add(object);
    }
    // The only object of a page is selected on its own, as a click selects it.
    if (m_arrSelection.GetSize() == 1) {
        DeselectAll(true);
    }
    EndSelectionChange(true);
}

void clsLumenView::CopyToClipboard() {
    if (!IsEditable()) {
        return;
    }
    auto source = std::make_unique<QMimeData>();
    FillDataSource(*source);
    if (!source->formats().isEmpty()) {
        QGuiApplication::clipboard()->setMimeData(source.release());
    }
}

void clsLumenView::FillDataSource(QMimeData& source) {
    clsLumenDoc* page = GetCurrentPage();
    if (!page) {
        return;
    }
    clsObjArray listed;
    if (!m_arrSelection.IsEmpty()) {
        CollectInPageOrder(page->GetObjects(), m_arrSelection, listed);
    } else if (clsLumenObj* focused = GetFocusedObject()) {
        listed.Add(focused);
    }
    if (listed.IsEmpty()) {
        return;
    }
    const QByteArray payload = WriteObjectPayload(listed);
    source.setData(LayoutObjectsMime(), payload);
    PrepareDragItem(
        source, listed,
        platform::RegisterClipboardFormat(QLatin1String(platform::kLayoutObjectsFormatName)),
        payload);
    // The picture travels in the same data as the objects, so a paste into another
    // program finds it beside them.
    CopyAsPicture(source, listed);
}

void clsLumenView::CopyAsPicture(QMimeData& source, const clsObjArray& objects) {
    if (objects.IsEmpty()) {
        return;
    }
    Rect bounds = objects[0]->GetBoundRect(false);
    for (int i = 1; i < objects.GetSize(); ++i) {
        bounds.UnionRect(bounds, objects[i]->GetBoundRect(false));
    }
    bounds.NormalizeRect();
    if (bounds.IsRectEmpty() ||
        !platform::imagekit::IsAcceptableSize(bounds.Width(), bounds.Height())) {
        return;
    }
    const auto draw = [&](QPaintDevice& device) {
        QPainter painter(&device);
        RenderObjectsScaled(painter, objects, bounds.GetSize(), bounds);
    };
    QImage picture(bounds.Width(), bounds.Height(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        return;
    }
    picture.fill(Qt::transparent);
    draw(picture);
    source.setImageData(picture);
    // The same drawing as a scalable picture, named as the program names it.
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(picture.size());
    generator.setViewBox(QRect(QPoint(), picture.size()));
    generator.setTitle(QStringLiteral("SelectionMeta"));
    generator.setDescription(QStringLiteral("Image"));
    draw(generator);
    source.setData(QStringLiteral("image/svg+xml"), svg);
}

// --- Paste -------------------------------------------------------------------------------

void clsLumenView::PasteFromClipboard() {
    const QMimeData* data = ClipboardData();
    if (!IsEditable() || !data) {
        return;
    }
    if (data->hasFormat(LayoutObjectsMime())) {
        PasteObjectsFromData(*data, nullptr);
    } else if (CanDropData(*data)) {
        DropData(*data, nullptr);
    }
}

bool clsLumenView::PasteObjectsFromData(const QMimeData& data, const Point* point) {
    if (!data.hasFormat(LayoutObjectsMime())) {
        return false;
    }
    std::vector<std::unique_ptr<clsLumenObj>> objects;
    try {
        objects = ReadObjectPayload(data.data(LayoutObjectsMime()));
    } catch (const platform::ArchiveError&) {
        // Damaged or hostile data: nothing is pasted.
        return false;
    }
    return PlacePastedObjects(std::move(objects), point);
}

// Pasted objects land where they were copied from when that part of the page is in view,
// otherwise centred on the drop point (the middle of the view for a paste), their common
// rectangle's corner on the grid. All of them are added as one "Insert" step and selected,
// the first one focused; their groups get ids of their own. Objects too small for a page are
// left out first, so a paste of nothing but those takes no step and keeps the selection.
bool clsLumenView::PlacePastedObjects(std::vector<std::unique_ptr<clsLumenObj>> objects,
                                      const Point* point) {
    std::erase_if(objects, [](const std::unique_ptr<clsLumenObj>& object) {
        return IsTooSmallToAdd(*object);
    });
    clsLumenDoc* page = GetCurrentPage();
    if (objects.empty() || !page) {
        return false;
    }
    Rect united;
    for (const std::unique_ptr<clsLumenObj>& object : objects) {
        if (object->m_groupId >= 0) {
            object->m_groupId += 10000;
        }
        const Rect r = object->GetBoundRect(false);
        if (united.IsRectEmpty()) {
            united = r;
        } else {
            united.UnionRect(united, r);
        }
    }
    const int gx = GetGridX();
    const int gy = GetGridY();
    const Rect visible = GetWorkArea(false);
    Rect together;
    together.UnionRect(visible, united);
    std::optional<Point> dropPoint;
    if (point) {
        dropPoint = *point;
    } else if (together != visible) {
        dropPoint = Point(viewport()->width() / 2, viewport()->height() / 2);
    }
    Point offset = m_ptDrag;
    Point anchor;
    if (dropPoint) {
        const Point p = ClientToDoc(*dropPoint);
        anchor = p;
        const Point centre((united.left + united.right) / 2, (united.top + united.bottom) / 2);
        int left = p.x - centre.x + united.left;
        int top = p.y - centre.y + united.top;
        SnapToMultiple(&left, gx);
        SnapToMultiple(&top, gy);
        SnapToMultiple(&anchor.x, gx);
        SnapToMultiple(&anchor.y, gy);
        offset = Point(left - united.left, top - united.top);
    }

    // One undo step and one clearing of the old selection, whichever objects are taken.
    clsEditStep step(*this, clsUndoSnapshot::kInsert);
    // Put back before the step puts the page back, when an object cannot be added.
    const QScopedValueRollback archiving(m_bArchiving);
    const QScopedValueRollback adding(m_bAddingObjects);
    DeselectAll(false);
    m_bArchiving = true;
    m_bAddingObjects = true;
    clsLumenObj* first = nullptr;
    const bool single = objects.size() == 1;
    for (std::unique_ptr<clsLumenObj>& object : objects) {
        Rect r = object->GetBoundRect(false);
        clsLineEndLink* link = object->GetLineEndLink();
        if (single && link && dropPoint) {
            // A single connector line puts its route end on the drop point.
            r = Rect(anchor.x, anchor.y, anchor.x + r.Width(), anchor.y + r.Height());
            object->SetRect(r);
            link->m_owner = object.get();
            const Point route = link->GetSecondEndPoint();
            r.OffsetRect(r.left - route.x, r.top - route.y);
        } else {
            r.OffsetRect(offset);
        }
        object->SetRect(r);
        clsLumenObj* raw = object.get();
        if (AddObject(std::move(object), false)) {
            m_arrSelection.Add(raw);
            if (!first) {
                first = raw;
            }
        }
    }
    m_bArchiving = false;
    m_bAddingObjects = false;

    if (m_arrSelection.IsEmpty()) {
        // Nothing was taken: the step puts the selection back.
        return false;
    }
    m_nFocus = page->GetObjects().Find(first);
    first->Select(true);
    m_bAddingObjects = true;
    // Pasted lines come free (their copies were detached): nothing snaps them to the
    // anchors of the objects they land beside.
    for (clsLumenObj* member : m_arrSelection) {
        if (clsLineEndLink* link = member->GetLineEndLink()) {
            if (!link->m_owner) {
                link->m_owner = member;
            }
            member->Update(false, 0);
        }
    }
    AssignNewGroupIds();
    if (m_arrSelection.GetSize() == 1) {
        DeselectAll(true);
    }
    m_bAddingObjects = false;
    step.Commit();
    EndSelectionChange(true);
    return true;
}

// --- command updates -----------------------------------------------------------------------

bool clsLumenView::OnEditCommand(unsigned id) {
    switch (id) {
    case cmd::kEditDelete:
        OnEditDelete();
        return true;
    case cmd::kEditCut:
        OnEditCut();
        return true;
    case cmd::kEditCopy:
        CopyToClipboard();
        return true;
    case cmd::kEditPaste:
        PasteFromClipboard();
        return true;
    case cmd::kEditSelectAll:
        if (IsEditable()) {
            OnEditSelectAll();
        }
        return true;
    default:
        return false;
    }
}

bool clsLumenView::OnUpdateEditCommand(platform::CommandUpdate& update) {
    switch (update.id) {
    case cmd::kEditDelete:
    case cmd::kEditCut:
    case cmd::kEditCopy:
        update.enabled = IsEditable() && GetFocusedObject() != nullptr;
        return true;
    case cmd::kEditPaste: {
        const QMimeData& offer = platform::ClipboardOffer::Formats();
        update.enabled =
            IsEditable() && (offer.hasFormat(LayoutObjectsMime()) || CanDropData(offer));
        return true;
    }
    case cmd::kEditSelectAll: {
        clsLumenDoc* page = GetCurrentPage();
        update.enabled =
            IsEditable() && page && m_arrSelection.GetSize() < page->GetObjects().GetSize();
        return true;
    }
    default:
        return false;
    }
}
