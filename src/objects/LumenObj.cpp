/*
 * Implements what page objects share: their record, copying, painting, properties, selection,
 * naming, groups and attachment to anchors. Geometry rests on the tracker, which holds the drawn
 * rectangle, the unturned rectangle and the angle; the outline is kept relative to the centre and
 * turned into the drawn points. SetRect carries a change into the unturned rectangle, and a full
 * Update rebuilds the points and derives the drawn rectangle from them again. Update also saves
 * the painted area, so that the next change can clear what was drawn before.
 */
#include "objects/LumenObj.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/AnchorHolder.h"
#include "objects/GroupInfo.h"
#include "objects/LayoutViewServices.h"
#include "objects/LineEndLink.h"
#include "objects/LumenViewObj.h"
#include "objects/ObjArray.h"
#include "objects/ObjRotTracker.h"
#include "objects/ObjUtil.h"
#include "objects/SmoothDrawing.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropDbl.h"
#include "objects/properties/PropFont.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropLong.h"
#include "objects/properties/PropStr.h"
#include "platform/Archive.h"
#include "platform/StringTable.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <new>

using platform::COLORREF;
using platform::Point;
using platform::Rect;

QUILLARET_IMPLEMENT_SERIAL(clsLumenObj, platform::Serializable, 0);

namespace {

constexpr unsigned kObjectTypeName = 60446; // "Object"
constexpr int kHandleSize = 7;
constexpr int kMinTrackSize = 10;
constexpr int kMaxNameLength = 40;
// Bounds the typed left and top, and is also the point beyond which InvalidateArea stops trusting
// the object's position.
constexpr int kPositionLimit = 1600;
constexpr int kSizeLimit = 3200;

// Each edge is cut to 16 bits, so coordinates survive storing just within -32768 to 32767.
void WriteRectWords(platform::Archive& ar, const Rect& r) {
    ar.WriteI16(static_cast<int16_t>(r.left));
    ar.WriteI16(static_cast<int16_t>(r.top));
    ar.WriteI16(static_cast<int16_t>(r.right));
    ar.WriteI16(static_cast<int16_t>(r.bottom));
}

Rect ReadRectWords(platform::Archive& ar) {
    Rect r;
    r.left = ar.ReadI16();
    r.top = ar.ReadI16();
    r.right = ar.ReadI16();
    r.bottom = ar.ReadI16();
    return r;
}

} // namespace

clsLumenObj::clsLumenObj() = default;
clsLumenObj::~clsLumenObj() = default;

// A view decides for its own objects: one that cannot be edited is playing. The program-wide flag
// counts when there is no view.
bool clsLumenObj::PreviewPlays() const {
    if (LayoutViewServices* view = GetView()) {
        return !view->IsEditable();
    }
    return ProgramEnvironment::Get().IsPreviewPlaying();
}

int clsLumenObj::ViewZoom() const {
    LayoutViewServices* view = GetView();
    return view ? view->GetZoom() : 100;
}

// ---------------------------------------------------------------------------------------
// Archive

// Object record: name; position rectangle as four signed words (zeros for a frame root);
// object version; enabled; visible; group id (word); has-group byte and the group record;
// the class's extra part; the anchor list of a kind-1 holder; is-root byte; angle (double);
// the unrotated rectangle (four words) when the angle is not 0; from version 400 the
// drawing and line styles.
void clsLumenObj::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        // Set before writing, so an object loaded with an older version number is stored under the
        // current one.
        m_version = kObjectVersion;
        ar.WriteString(m_name);
        WriteRectWords(ar, IsFrameRoot() ? Rect() : GetBoundRect(false));
        ar.WriteI32(m_version);
        ar.WriteU32(m_enabled ? 1 : 0);
        ar.WriteU32(m_visible ? 1 : 0);
        ar.WriteI16(static_cast<int16_t>(m_groupId));
        ar.WriteU8(m_groupInfo ? 1 : 0);
        if (m_groupInfo) {
            m_groupInfo->Serialize(ar);
        }
        SerializeExtra(ar);
        if (clsAnchorHolder* holder = GetAnchorHolder(1)) {
            holder->GetAnchorFmt().Serialize(ar);
        }
        ar.WriteU8(IsFrameRoot() ? 1 : 0);
        // The angle decides whether four more words follow. Storing and loading must use the same
        // test against 0, or the rest of the record shifts by eight bytes.
        const double angle = IsFrameRoot() || !m_tracker ? 0.0 : m_tracker->m_dAngle;
        ar.WriteF64(angle);
        if (angle != 0.0) {
            WriteRectWords(ar, m_tracker->m_rectBounds);
        }
        ar.WriteI32(m_drawingStyle);
        ar.WriteI32(m_lineStyle);
        return;
    }

    m_name = ar.ReadString();
    // Loading into an existing object also drops its selection, because EnsureTracker clears the
    // style.
    EnsureTracker();
    m_tracker->m_rect = ReadRectWords(ar);
    // An unturned record has no second rectangle, so both start equal; a turned one replaces this
    // value further down.
    m_tracker->m_rectBounds = m_tracker->m_rect;
    m_version = ar.ReadI32();
    m_enabled = ar.ReadU32() != 0;
    m_visible = ar.ReadU32() != 0;
    m_groupId = ar.ReadI16();
    m_groupInfo.reset();
    if (ar.ReadU8() != 0) {
        std::unique_ptr<clsGroupInfo> group = NewGroupInfo();
        // The record is read into a local first. If reading throws, the object is left without a
        // group record and not with half of one.
        group->Serialize(ar);
        m_groupInfo = std::move(group);
    }
    SerializeExtra(ar);
    if (clsAnchorHolder* holder = GetAnchorHolder(1)) {
        holder->GetAnchorFmt().Serialize(ar);
    }
    const bool isRoot = ar.ReadU8() != 0;
    const double angle = ar.ReadF64();
    if (!isRoot && angle != 0.0) {
        m_tracker->m_rectBounds = ReadRectWords(ar);
        m_tracker->m_dAngle = angle;
        // Needs both the unturned rectangle and the angle, so it comes after the two assignments.
        RebuildPoints();
    }
    if (ar.FileVersion() >= 400) {
        m_drawingStyle = ar.ReadI32();
        m_lineStyle = ar.ReadI32();
    }
}

// ---------------------------------------------------------------------------------------
// Creation and copying

void clsLumenObj::InitNew(LayoutViewServices* view, const Rect* rect, bool useDefaults) {
    SetView(view);
    EnsureTracker();
    if (useDefaults) {
        SetDefaults();
    }
    // Applied after the defaults, so a given rectangle wins over one that SetDefaults of a derived
    // class sets.
    if (rect) {
        SetRect(*rect);
    }
    // The rotation centre comes from the unturned rectangle, so an empty one is filled from the
    // drawn rectangle before the outline is built.
    if (m_tracker->m_rectBounds.IsRectEmpty()) {
        SetUnrotatedRect(GetBoundRect(false));
    }
    // Without defaults the outline stays as it is; FitOutline builds a missing one at the next
    // rebuild.
    if (useDefaults) {
        BuildOutline();
    }
}

void clsLumenObj::SetDefaults() {
    // Runs first, so that the options below win for the fields they set.
    SerializeDefault(kLoadDefault);
    const OrvexOptions& options = ProgramEnvironment::Get().Options();
    m_drawingStyle = kOpaque;
    m_lineStyle = kSolid;
    m_fillColor = options.ObjBkgndColor;
    m_lineColor = options.ObjFrgndColor;
    SetLogFont(options.DefaultObjectFont);
    m_visible = options.ObjIsVisible != 0;
    m_enabled = options.ObjIsEnabled != 0;
}

// Creates a missing tracker, but also resets the style and minimum size of an existing one.
// Calling it on a selected object therefore deselects it without a repaint; code that just needs a
// tracker to exist uses EnsureTrackerKeepingState.
void clsLumenObj::EnsureTracker() {
    if (!m_tracker) {
        const OrvexOptions& options = ProgramEnvironment::Get().Options();
        const Point origin = ProgramEnvironment::Get().ImportOrigin();
        m_tracker = std::make_unique<clsObjRotTracker>(
            Rect(origin.x, origin.y, options.ObjSizeX, options.ObjSizeY));
    }
    m_tracker->m_pObject = this;
    m_tracker->m_nHandleSize = kHandleSize;
    m_tracker->m_nStyle = 0;
    m_tracker->m_sizeMin = {kMinTrackSize, kMinTrackSize};
}

void clsLumenObj::CopyFrom(const clsLumenObj& src) {
    m_drawingStyle = src.m_drawingStyle;
    m_lineStyle = src.m_lineStyle;
    m_groupInfo.reset();
    m_outline.clear();
    m_drawn.clear();
    // Resets the style, so the copy starts out unselected whatever the source's state.
    EnsureTracker();
    m_width = src.m_width;
    m_height = src.m_height;
    if (src.m_tracker) {
        m_tracker->m_rect = src.m_tracker->m_rect;
        m_tracker->m_sizeMin = src.m_tracker->m_sizeMin;
        m_tracker->m_rectBounds = src.m_tracker->m_rectBounds;
        // FitOutline compares this size with the unturned rectangle's; clearing it drops the size
        // remembered for the previous outline.
        m_tracker->m_rectRotated.SetRectEmpty();
    }
    m_name = src.m_name;
    m_enabled = src.m_enabled;
    m_visible = src.m_visible;
    m_fillColor = src.m_fillColor;
    m_lineColor = src.m_lineColor;
    m_font = src.m_font;
    m_groupId = src.m_groupId;
    if (src.m_groupInfo) {
        // The copy gets a group record of its own, since each object owns the one it carries.
        std::unique_ptr<clsGroupInfo> group = NewGroupInfo();
        group->CopyGroup(*src.m_groupInfo);
        m_groupInfo = std::move(group);
    }
    // Anchor lookup may adopt the holder for its object; the source's lists are only read.
    auto& source = const_cast<clsLumenObj&>(src);
    // Group id and group record must already be in place, because GetAnchorHolderOr uses both to
    // choose between the group's holder and the object's own.
    clsAnchorHolder* mine = GetAnchorHolder(0);
    const clsAnchorHolder* theirs = source.GetAnchorHolder(0);
    // The last test keeps a list from being copied onto itself.
    if (mine && theirs && mine != theirs) {
        mine->GetAnchorFmt().CopyFrom(theirs->GetAnchorFmt());
    }
    clsLineEndLink* link = GetLineEndLink();
    const clsLineEndLink* sourceLink = src.GetLineEndLink();
    if (link && sourceLink) {
        link->CopyFrom(*sourceLink);
    }
    if (src.m_tracker) {
        m_tracker->m_dAngle = src.m_tracker->m_dAngle;
    }
    m_movable = src.m_movable;
    m_resizable = src.m_resizable;
    m_rotatable = src.m_rotatable;
    m_editableText = src.m_editableText;
    m_vertexEditing = src.m_vertexEditing;
    // Comes after the group record, which takes over the view here. It also makes this object the
    // owner of its link and anchor holders; the link's own copy leaves the owner out.
    SetView(src.m_view);
    // A turned shape needs its drawn points at once, and they depend on the angle copied above. A
    // line shape gets no outline here.
    if (src.IsRotatedShape()) {
        RebuildPoints();
    } else if (!src.IsLineShape()) {
        BuildOutline();
    }
}

std::unique_ptr<clsLumenObj> clsLumenObj::Clone() const {
    const platform::RuntimeClass& cls = GetRuntimeClass();
    if (!cls.create) {
        throw std::logic_error("cloning an object of an abstract class");
    }
    // The new object is owned before CopyFrom runs, so a throw there releases it. The copy still
    // has the source's name and group id; a caller who needs a distinct name has to call
    // MakeUniqueName.
    std::unique_ptr<clsLumenObj> copy(static_cast<clsLumenObj*>(cls.create()));
    copy->CopyFrom(*this);
    return copy;
}

// ---------------------------------------------------------------------------------------
// Hit testing and painting

int clsLumenObj::HitTest(Point pt) {
    if (!m_tracker) {
        return clsObjRotTracker::kHitNothing;
    }
    LayoutViewServices* view = GetView();
    int hit = m_tracker->HitTest(pt);
    // Handles count in free-rotate mode, or when the view lets handles snap and the object can be
    // resized. Otherwise a hit on one is dropped, while a hit on the middle stays.
    if (view && !view->IsFreeRotateMode() && (!view->CanSnapHandles() || !IsResizable()) &&
        hit != clsObjRotTracker::kHitMiddle) {
        hit = clsObjRotTracker::kHitNothing;
    }
    // The tracker tests the rectangle around the turned points, which has empty corners. A point
    // there lies outside the drawn polygon and misses the object.
    if (hit == clsObjRotTracker::kHitMiddle && IsRotatedShape() && !m_drawn.empty() &&
        !PolygonContains(m_drawn, pt)) {
        hit = clsObjRotTracker::kHitNothing;
    }
    // While the preview plays there is nothing to resize, so a hit on a handle counts as one on
    // the object itself.
    if (PreviewPlays() && hit != clsObjRotTracker::kHitNothing) {
        hit = clsObjRotTracker::kHitMiddle;
    }
    return hit;
}

void clsLumenObj::Paint(QPainter& painter) {
    // Cleared before the visibility test, so a hidden object does not keep text areas from its
    // last painting.
    m_textRect.SetRectEmpty();
    m_editRect.SetRectEmpty();
    if (PreviewPlays() && m_previewVisibility != 0 && !m_shown) {
        return;
    }
    Draw(painter);
}

void clsLumenObj::DrawTracker(QPainter& painter, const HandleColors& colors, bool freeRotate,
                              bool viewHasSelection) {
    if (m_tracker) {
        m_tracker->DrawHandles(painter, colors, freeRotate, viewHasSelection);
    }
}

bool clsLumenObj::ShowStatusHint(const QString& text) {
    if (LayoutViewServices* view = GetView()) {
        view->ShowStatusHint(text);
    }
    return true;
}

void clsLumenObj::DrawOutline(QPainter& painter, bool noCanvasOffset) {
    COLORREF fill = platform::kColorNone;
    COLORREF line = platform::kColorNone;
    // The second argument makes the colour arrive even without a current page; otherwise the
    // variable would keep the "none" it starts with.
    GetFillColor(&fill, true);
    GetLineColor(&line);
    int width = 1;
    GetLineWidth(&width);
    int penStyle = 0;
    GetPenStyle(&penStyle);
    // With no line width the outline takes the fill colour, so the polygon's edge shows no
    // separate line.
    if (width == 0) {
        line = fill;
    }

    painter.save();
    QPen pen(Qt::NoPen);
    if (IsRealColor(line)) {
        pen = QPen(platform::ToQColor(line), width);
        // Dot and dash override the pen style; a solid line style leaves the choice to the pen
        // style.
        switch (m_lineStyle) {
        case kDot:
            pen.setStyle(Qt::DotLine);
            break;
        case kDash:
            pen.setStyle(Qt::DashLine);
            pen.setCapStyle(Qt::SquareCap);
            UseLimitedMitreJoins(pen);
            break;
        default:
            pen.setStyle(QtPenStyleOf(penStyle));
            break;
        }
    }
    painter.setPen(pen);
    painter.setBrush(platform::IsColorNone(fill) ? QBrush() : QBrush(platform::ToQColor(fill)));

    QPolygon points;
    const Point origin = noCanvasOffset ? Point() : CanvasOffset(*this);
    for (const Point& p : m_drawn) {
        points << (p + origin).ToQPoint();
    }
    if (IsFillTransparent()) {
        // Qt draws a pen of width 0 as a line one pixel wide, so an unfilled shape without line
        // width has to be skipped explicitly.
        if (width > 0) {
            painter.drawPolyline(points);
        }
    } else if (!IsClosed()) {
        painter.drawPolyline(points);
    } else if (IsRealColor(fill)) {
        if (m_drawingStyle == kTranslucent) {
            // Combines the fill with the pixels already there by a bitwise AND. The restore at the
            // end ends this mode for whatever is painted next.
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        }
        painter.drawPolygon(points, Qt::OddEvenFill);
    }
    painter.restore();
}

// ---------------------------------------------------------------------------------------
// Properties

std::unique_ptr<clsPropObj> clsLumenObj::CreateProperty(unsigned id, bool /*full*/) {
    if (!ProgramEnvironment::Get().GetCurrentPage()) {
        return nullptr;
    }
    // The properties below are handed the addresses of fields in this object and its tracker. The
    // tracker must therefore exist, and width and height, which have no field in the rectangle,
    // are refreshed from it first.
    EnsureTrackerKeepingState();
    const Rect bounds = GetBoundRect(false);
    m_width = bounds.Width();
    m_height = bounds.Height();
    LayoutViewServices* view = GetView();
    try {
        switch (id) {
        case kPropName: {
            auto name = std::make_unique<clsPropCodeStr>(&m_name, id, true, kMaxNameLength);
            const clsAnchorHolder* anchors = GetAnchorHolder(0);
            // A line end refers to its target by name, so the name is locked while lines are
            // attached to this object's anchors.
            name->m_editable = !(anchors && anchors->HasLinkedAnchors());
            name->m_applyAtOnce = true;
            return name;
        }
        case kPropLeft:
            return std::make_unique<clsPropLong>(&m_tracker->m_rect.left, id, true, -kPositionLimit,
                                                 kPositionLimit);
        case kPropTop:
            return std::make_unique<clsPropLong>(&m_tracker->m_rect.top, id, true, -kPositionLimit,
                                                 kPositionLimit);
        case kPropWidth:
            return std::make_unique<clsPropLong>(&m_width, id, true, 1, kSizeLimit);
        case kPropHeight:
            return std::make_unique<clsPropLong>(&m_height, id, true, 1, kSizeLimit);
        case kPropRotationAngle: {
            // No angle is offered while the view's selection list has entries, even for a shape
            // that can turn.
            if (!IsRotatable() || (view && !view->GetSelectionList().IsEmpty())) {
                return nullptr;
            }
            auto angle = std::make_unique<clsPropDbl>(&m_tracker->m_dAngle, id, false, 0.0, 0.0);
            angle->m_applyAtOnce = true;
            return angle;
        }
        case kPropFillColor: {
            auto color = std::make_unique<clsPropCustColor>(&m_fillColor, id);
            color->m_applyAtOnce = true;
            return color;
        }
        case kPropLineColor: {
            if (!GetLineColor(nullptr)) {
                return nullptr;
            }
            auto color = std::make_unique<clsPropCustColor>(&m_lineColor, id);
            color->m_applyAtOnce = true;
            return color;
        }
        case kPropFont:
            return CreateFontProperty();
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

std::unique_ptr<clsPropObj> clsLumenObj::CreateFontProperty() {
    // A null pointer just asks whether the object has a font at all.
    if (!GetLogFont(nullptr, true)) {
        return nullptr;
    }
    auto font = std::make_unique<clsPropFont>(&m_font, kPropFont);
    font->m_applyAtOnce = true;
    return font;
}

void clsLumenObj::GetProperties(clsPropList& list, bool full) {
    bool selectionGrouped = false;
    if (LayoutViewServices* view = GetView()) {
        for (clsLumenObj* selected : view->GetSelectionList()) {
            // One grouped object in the selection is enough to leave out position and size.
            if (selected && selected->m_groupId >= 0) {
                selectionGrouped = true;
            }
        }
    }
    list.Add(CreateProperty(kPropName, full));
    if (!selectionGrouped) {
        list.Add(CreateProperty(kPropLeft, full));
        list.Add(CreateProperty(kPropTop, full));
    }
    list.Add(CreateProperty(kPropFillColor, full));
    list.Add(CreateProperty(kPropLineColor, full));
    list.Add(CreateProperty(kPropFont, full));
    list.Add(CreateProperty(kPropRotationAngle, full));
    if (!selectionGrouped) {
        list.Add(CreateProperty(kPropWidth, true));
        list.Add(CreateProperty(kPropHeight, true));
    }
}

void clsLumenObj::OnPropertyChanged(unsigned id) {
    if (!m_tracker) {
        return;
    }
    // For left and top the typed value is already in this rectangle, while the opposite side is
    // still the old one. Left typed as 50 with a width of 80 moves the right side to 130.
    Rect rect = m_tracker->m_rect;
    switch (id) {
    case kPropLeft:
    case kPropWidth:
        rect.right = rect.left + m_width;
        break;
    case kPropTop:
    case kPropHeight:
        rect.bottom = rect.top + m_height;
        break;
    default:
        return;
    }
    if (IsRotatedShape() && (id == kPropLeft || id == kPropTop)) {
        // A turned shape's rectangle is the bounds of its turned points, which are rebuilt
        // from the unturned rectangle: the typed side moves that rectangle by as much.
        const Rect drawn = GetPointsRect();
        Rect moved = drawn;
        moved.OffsetRect(id == kPropLeft ? rect.left - drawn.left : 0,
                         id == kPropTop ? rect.top - drawn.top : 0);
        // SetRect works out the shift from the rectangle it finds, so the one from before the
        // typing goes back first. With a drawn left of 20 and 50 typed, the unturned rectangle
        // then moves by 30.
        m_tracker->m_rect = drawn;
        SetRect(moved);
        // The turned points round toward zero: below zero the outline can land a pixel short
        // of the typed side, and the unturned rectangle moves by that pixel too.
        RebuildPoints();
        const Rect landed = GetPointsRect();
        Rect bounds = m_tracker->m_rectBounds;
        bounds.OffsetRect(id == kPropLeft ? rect.left - landed.left : 0,
                          id == kPropTop ? rect.top - landed.top : 0);
        // Just the unturned rectangle changes here. The drawn points and the drawn rectangle
        // follow at the next UpdateRectFromPoints.
        SetUnrotatedRect(bounds);
        return;
    }
    m_tracker->m_rect = rect;
    if (m_tracker->m_dAngle == 0.0) {
        // SetRect passes the new rectangle on to the unturned one; without that the next update
        // would restore the previous values.
        SetRect(rect);
    }
}

void clsLumenObj::AddCursorChoices(clsPropCombo& choice) {
    static constexpr struct {
        unsigned id;
        int value;
    } kCursors[] = {{27424, 0},     {27425, 32512}, {27426, 32513}, {27427, 32515},
                    {27428, 32516}, {27429, 32648}, {27430, 32651}, {27431, 27913}};
    for (const auto& cursor : kCursors) {
        choice.AddChoice(cursor.id, cursor.value);
    }
}

// ---------------------------------------------------------------------------------------
// View binding and repaint bookkeeping

void clsLumenObj::SetView(LayoutViewServices* view) {
    m_view = view;
    if (m_groupInfo) {
        m_groupInfo->m_view = view;
    }
    // The two kinds can lead to different holders, since kind 0 may yield the group's, so both are
    // told their owner.
    for (int kind : {1, 0}) {
        if (clsAnchorHolder* holder = GetAnchorHolder(kind)) {
            holder->m_owner = this;
        }
    }
    if (clsLineEndLink* link = GetLineEndLink()) {
        link->m_owner = this;
    }
}

LayoutViewServices* clsLumenObj::GetView() const {
    // An object not bound to a view uses the active one, so callers get null just when neither
    // exists.
    return m_view ? m_view : ProgramEnvironment::Get().GetActiveLayoutView();
}

Rect clsLumenObj::GetPaintRect(bool device) {
    if (!m_tracker) {
        return {};
    }
    // No handles or anchors are allowed for during play, so the plain rectangle is enough.
    if (PreviewPlays()) {
        return m_tracker->m_rect;
    }
    Rect r = m_tracker->GetTrueRect(ViewZoom());
    if (m_groupInfo || GetAnchorHolder(0)) {
        // The margin is the larger of what the tracker's rectangle adds at the bottom and the
        // anchors' own margin: 7 against an anchor margin of 10 by 4 gives 10. It is then applied
        // around the group frame if there is one.
        int grow = r.bottom - m_tracker->m_rect.bottom;
        if (const clsAnchorHolder* anchors = GetAnchorHolder(0)) {
            const platform::Size margin = anchors->GetAnchorMargin();
            grow = std::max(grow, std::max(margin.cx, margin.cy));
        }
        r = m_groupInfo ? m_groupInfo->m_groupFrame : m_tracker->m_rect;
        r.InflateRect(grow, grow);
    }
    LayoutViewServices* view = GetView();
    if (view && device) {
        r = view->DocToClientRect(r);
    }
    // A flat line would give an empty rectangle, so each direction is made at least one unit wide.
    if (r.Width() == 0) {
        ++r.right;
    }
    if (r.Height() == 0) {
        ++r.bottom;
    }
    return r;
}

Rect clsLumenObj::GetBoundRect(bool device) const {
    if (!m_tracker) {
        return {};
    }
    LayoutViewServices* view = GetView();
    return view && device ? view->DocToClientRect(m_tracker->m_rect) : m_tracker->m_rect;
}

void clsLumenObj::InvalidateOldRect(Rect* out) {
    LayoutViewServices* view = GetView();
    if (!view) {
        return;
    }
    // Uses the area recorded by the last SaveRects. Update must call this before it saves the new
    // one, or the previous place would not be repainted.
    Rect r = m_savedPaintRect;
    r.InflateRect(3, 3);
    r = view->DocToClientRect(r);
    if (view->IsEditable()) {
        // Added after the conversion, so the room for handles is in client units and does not
        // depend on the zoom.
        r.InflateRect(kHandleSize, kHandleSize);
    }
    view->InvalidateClientRect(r);
    if (out) {
        *out = r;
    }
}

void clsLumenObj::InvalidateArea(Rect* out) {
    LayoutViewServices* view = GetView();
    if (!view) {
        return;
    }
    Rect r = GetPaintRect(false);
    const auto outside = [](int v) { return v < -kPositionLimit || v > kPositionLimit; };
    // An object whose left or top lies beyond the limit is replaced by an empty rectangle at the
    // origin, so the area stays moderate.
    if (outside(r.left) || outside(r.top)) {
        r = Rect();
    }
    r.InflateRect(300, 300);
    const int zoom = view->GetZoom();
    // The area is deliberately generous: a right side of 100 becomes 400 with the margin, then 800
    // at zoom 100 and 1600 at zoom 200, all before the conversion to client units.
    r.right = 2 * platform::MulDiv(r.right, zoom, 100);
    r.bottom = 2 * platform::MulDiv(r.bottom, zoom, 100);
    r = view->DocToClientRect(r);
    view->InvalidateClientRect(r);
    if (out) {
        *out = r;
    }
}

void clsLumenObj::Update(bool full, int hint) {
    LayoutViewServices* view = GetView();
    if (view) {
        if (hint != 0) {
            view->NotifyObjectChanged(hint);
        }
        // Paired with the call near the end; an early return between the two would leave the view
        // marked as updating.
        view->SetUpdating(true);
    }
    // Done before and after the geometry changes, so both the old and the new place are repainted.
    InvalidateArea(nullptr);
    if (full) {
        if (clsAnchorHolder* holder = GetAnchorHolder(0)) {
            holder->ReRouteLines(nullptr);
        }
        // The order matters: the saved area is repainted first, then the rectangle is rebuilt, and
        // then the new area is saved for the next change.
        InvalidateOldRect(nullptr);
        UpdateRectFromPoints();
        SaveRects();
        if (view && view->IsEditable()) {
            RefreshLinkedInArea();
            view->ReportPosition(GetStatusRect(false));
        }
    }
    InvalidateArea(nullptr);
    if (view) {
        view->SetUpdating(false);
        view->RefreshThumbnails();
    }
}

void clsLumenObj::RefreshLinkedInArea() {
    LayoutViewServices* view = GetView();
    // Passes over loose lines, and members of a group that do not carry its record. A group is
    // thus checked once, by the object that holds its frame.
    if (!view || (IsLineShape() && m_groupId == -1) || !(m_groupInfo || m_groupId == -1)) {
        return;
    }
    Rect area = m_groupInfo ? m_groupInfo->m_groupFrame : GetBoundRect(false);
    // One unit more on each side lets objects that merely touch the area be found.
    area.InflateRect(1, 1);
    clsObjArray around;
    view->ObjectsInRect(around, area);
    if (!view->IsGridCellMode()) {
        return;
    }
    for (clsLumenObj* other : around) {
        if (!other || other == this) {
            continue;
        }
        const clsGroupInfo* group = other->GetOwnGroupInfo();
        // Another group counts through the member that carries its record; a loose object counts
        // unless it is a line. The first match posts the notice and ends the search.
        const bool otherGroup = group && group->m_groupId != m_groupId;
        const bool looseObject = other->m_groupId == -1 && !other->GetLineEndLink();
        if (otherGroup || looseObject) {
            view->PostOverlapNotice(this);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Geometry

void clsLumenObj::SetRect(const Rect& rect) {
    EnsureTrackerKeepingState();
    m_width = rect.Width();
    m_height = rect.Height();
    // Kept for OnRectChanged, which needs the difference between old and new to move or scale the
    // unturned rectangle.
    const Rect old = m_tracker->m_rect;
    if (m_groupInfo) {
        // The group frame moves along with the top left corner; its size stays, even when the
        // object is resized.
        m_groupInfo->m_groupFrame.OffsetRect(rect.left - old.left, rect.top - old.top);
    }
    m_tracker->m_rect = rect;
    OnRectChanged(old);
}

void clsLumenObj::EnsureTrackerKeepingState() {
    if (!m_tracker) {
        EnsureTracker();
    }
}

void clsLumenObj::SaveRects() {
    m_savedBoundRect = GetBoundRect(false);
    m_savedPaintRect = GetPaintRect(false);
}

void clsLumenObj::UpdateRectFromPoints() {
    EnsureTrackerKeepingState();
    RebuildPoints();
    // The drawn rectangle is derived here, from the turned points or from the unturned rectangle.
    // A change written to m_rect alone is lost at this point, so it has to go through SetRect.
    m_tracker->m_rect = GetPointsRect();
}

Rect clsLumenObj::GetStatusRect(bool own) {
    Rect r = m_groupInfo && !own ? m_groupInfo->m_groupFrame : GetBoundRect(false);
    LayoutViewServices* view = GetView();
    if (view && view->IsGridCellMode()) {
        // A zero grid size counts as one pixel.
        const int gridWidth = std::max(1, view->GetGridWidth());
        const int gridHeight = std::max(1, view->GetGridHeight());
        // From here the rectangle holds cell numbers counted from 1, not coordinates: a left of
        // 130 with a grid of 50 gives 130 / 50 + 1 = 3, and right becomes 4.
        r.left = r.left / gridWidth + 1;
        r.right = r.left + 1;
        r.top = r.top / gridHeight + 1;
        r.bottom = r.top + 1;
        if ((IsLineShape() || IsStatusRectHidden()) && view->GetSelectionList().IsEmpty()) {
            r.SetRectEmpty();
        }
    }
    return r;
}

bool clsLumenObj::IntersectsRect(const Rect& rect) const {
    Rect bounds = GetBoundRect(false);
    // Widening by one gives a flat line an area to intersect and lets touching objects count.
    bounds.InflateRect(1, 1);
    Rect overlap;
    return overlap.IntersectRect(bounds, rect);
}

bool clsLumenObj::GetRect(Rect* out) const {
    *out = GetBoundRect(false);
    return true;
}

void clsLumenObj::SetUnrotatedRect(const Rect& rect) {
    EnsureTrackerKeepingState();
    m_tracker->m_rectBounds = rect;
}

void clsLumenObj::SetAngle(double degrees) {
    EnsureTrackerKeepingState();
    m_tracker->m_dAngle = degrees;
}

void clsLumenObj::SetTrackerRect2(const Rect& rect) {
    EnsureTrackerKeepingState();
    m_tracker->m_rectRotated = rect;
}

void clsLumenObj::OnRectChanged(const Rect& old) {
    const Rect now = m_tracker->m_rect;
    if (IsRotatedShape()) {
        // A turned shape that supports fitting is scaled when its size changes. A plain move, or a
        // resize without fitting, shifts the unturned rectangle by the movement of the top left
        // corner.
        if (now.GetSize() != old.GetSize() && IsRotationFitted()) {
            SetAngle(FitToRect(old));
        } else {
            Rect unrotated = m_tracker->m_rectBounds;
            unrotated.OffsetRect(now.left - old.left, now.top - old.top);
            SetUnrotatedRect(unrotated);
        }
    } else {
        // Without a turn the two rectangles must stay equal, because the next update takes the
        // drawn one from the unturned one.
        SetUnrotatedRect(now);
    }
}

double clsLumenObj::FitToRect(const Rect& old) {
    const Rect now = m_tracker->m_rect;
    // An old rectangle without width gives no scale: the size is kept.
    const double factor = old.Width() != 0 ? static_cast<double>(now.Width()) / old.Width() : 1.0;
    const Rect unrotated = m_tracker->m_rectBounds;
    // The width alone sets the scale, so proportions are kept. Growing from 100 to 150 gives 1.5,
    // and an unturned 80 by 40 becomes 120 by 60, centred in the new rectangle.
    const int w = static_cast<int>(unrotated.Width() * factor);
    const int h = static_cast<int>(unrotated.Height() * factor);
    const int cx = now.left + now.Width() / 2;
    const int cy = now.top + now.Height() / 2;
    const Point topLeft(cx - w / 2, cy - h / 2);
    SetUnrotatedRect(Rect(topLeft, platform::Size(w, h)));
    FitOutline();
    // The angle is unchanged by the fit; the caller stores it again through SetAngle.
    return m_tracker->m_dAngle;
}

// ---------------------------------------------------------------------------------------
// Outline and rotation

void clsLumenObj::BuildOutline() {
    EnsureTrackerKeepingState();
    const Rect r = m_tracker->m_dAngle != 0.0 ? m_tracker->m_rectBounds : m_tracker->m_rect;
    // Halving drops the remainder, so a width of 101 gives corners at -50 and 50. The first corner
    // is repeated at the end to close the outline when it is drawn as a polyline.
    const int hw = r.Width() / 2;
    const int hh = r.Height() / 2;
    m_outline = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}, {-hw, -hh}};
}

void clsLumenObj::FitOutline() {
    EnsureTrackerKeepingState();
    // An outline whose size still matches is kept, including a custom one. m_rectRotated serves as
    // the memory of the size it was made for.
    if (!m_outline.empty() &&
        m_tracker->m_rectRotated.GetSize() == m_tracker->m_rectBounds.GetSize()) {
        return;
    }
    BuildOutline();
    m_tracker->m_rectRotated = m_tracker->m_rectBounds;
}

void clsLumenObj::RebuildPoints() {
    FitOutline();
    m_drawn.resize(m_outline.size());
    // The points turn about the rotation centre, the middle of the unturned rectangle, which
    // is stored with the angle: a turned shape draws the same points however often it is
    // updated, and the same after it is saved and loaded or copied.
    const Point centre = m_tracker->GetBoundsCenter();
    RotatePoints(m_outline.data(), m_drawn.data(), static_cast<int>(m_outline.size()),
                 m_tracker->m_dAngle, centre.x, centre.y);
}

void clsLumenObj::RotatePoints(const Point* source, Point* destination, int count, double degrees,
                               int cx, int cy) {
    const double a = DegreesToRadians(degrees);
    const double c = std::cos(-a);
    const double s = std::sin(-a);
    // The pointers decide how the input is read. In place, the points are page coordinates and the
    // centre is subtracted first; with separate arrays the source must already be relative to the
    // centre.
    const bool inPlace = source == destination;
    for (int i = 0; i < count; ++i) {
        double x = source[i].x;
        double y = source[i].y;
        if (inPlace) {
            x -= cx;
            y -= cy;
        }
        // A positive angle turns clockwise on the page, where y grows downwards. The relative
        // point (10,0) turned by 90 degrees about (50,50) gives 50.5 and 60.5, stored as (50,60).
        // The added 0.5 rounds positive results to the nearest unit.
        destination[i].x = CoordinateFromDouble(c * x + s * y + cx + 0.5);
        destination[i].y = CoordinateFromDouble(c * y - s * x + cy + 0.5);
    }
}

std::vector<Point> clsLumenObj::GetOutlinePoints() const {
    // The outline is already relative to the centre. The drawn points of a turned shape are page
    // coordinates, so the centre is taken off them below.
    if (!IsRotatedShape()) {
        return m_outline;
    }
    std::vector<Point> points = m_drawn;
    const Point centre = m_tracker->GetBoundsCenter();
    for (Point& p : points) {
        p = p - centre;
    }
    return points;
}

Rect clsLumenObj::BoundsOfPoints(const Point* points, int count) {
    // Starts turned inside out, so the first point sets all four sides. With no points the result
    // is a meaningless unit square far off the page, so callers must supply some.
    Rect r(999999, 999999, -999999, -999999);
    for (int i = 0; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.top = std::min(r.top, points[i].y);
        r.right = std::max(r.right, points[i].x);
        r.bottom = std::max(r.bottom, points[i].y);
    }
    // Points in one column or row still give a rectangle one unit wide or high.
    if (r.right <= r.left) {
        r.right = r.left + 1;
    }
    if (r.bottom <= r.top) {
        r.bottom = r.top + 1;
    }
    return r;
}

bool clsLumenObj::PolygonContains(const std::vector<Point>& points, Point pt) {
    QPolygon polygon;
    for (const Point& p : points) {
        polygon << p.ToQPoint();
    }
    // With the winding rule, the inner parts of an outline that crosses itself in one direction
    // count as inside.
    return QRegion(polygon, Qt::WindingFill).contains(pt.ToQPoint());
}

Rect clsLumenObj::GetPointsRect() const {
    if (IsRotatedShape() && m_drawn.size() >= 2) {
        return BoundsOfPoints(m_drawn.data(), static_cast<int>(m_drawn.size()));
    }
    return m_tracker ? m_tracker->m_rectBounds : Rect();
}

// ---------------------------------------------------------------------------------------
// Shape queries

bool clsLumenObj::IsRotatedShape() const {
    // A line shape is excluded even when it has an angle, because its ends already lie where they
    // are drawn and turning them again would move them.
    return IsRotatable() && m_tracker && m_tracker->m_dAngle != 0.0 && !IsLineShape();
}

bool clsLumenObj::IsPlainRect() const {
    return !(IsRotatedShape() && !IsRotationFitted());
}

bool clsLumenObj::IsResizable() const {
    LayoutViewServices* view = GetView();
    return m_resizable && !(view && view->IsGridCellMode());
}

bool clsLumenObj::IsEditable() {
    LayoutViewServices* view = GetView();
    if (!view) {
        return true;
    }
    // With a view, the object must be in its single-focus state, outside a group, and the
    // selection list must be empty.
    return view->GetSingleFocusState() && m_groupId < 0 && view->GetSelectionList().IsEmpty();
}

// ---------------------------------------------------------------------------------------
// Selection

bool clsLumenObj::IsSelected() const {
    // Tests the whole style word, so other code must not leave bits set on an object that is not
    // selected.
    return m_tracker && m_tracker->m_nStyle != 0;
}

void clsLumenObj::Select(bool primary) {
    EnsureTrackerKeepingState();
    const bool was = IsSelected();
    // Replaces the whole style, including marks of attached handles, which MarkAttachedHandles
    // sets again below.
    m_tracker->m_nStyle = primary ? 0x14 : 0x94;
    InvalidateArea(nullptr);
    SaveRects();
    // Cleared after the area has been saved, so the saved paint rectangle is measured with the
    // style as set above.
    m_tracker->m_nStyle &= ~clsObjRotTracker::kHatchedBorder;
    MarkAttachedHandles();
    if (primary) {
        if (LayoutViewServices* view = GetView()) {
            view->ReportPosition(GetStatusRect(false));
        }
    }
    // Selecting an object that is already selected does not count as a change.
    if (!was) {
        m_changed = true;
    }
}

void clsLumenObj::Deselect(bool repaint) {
    EnsureTrackerKeepingState();
    const bool was = IsSelected();
    // The area is repainted while the style still counts the handles; the rectangles saved
    // afterwards are those without them.
    if (repaint) {
        InvalidateArea(nullptr);
    }
    m_tracker->m_nStyle = 0;
    SaveRects();
    if (was) {
        m_changed = true;
    }
}

// ---------------------------------------------------------------------------------------
// Naming

int clsLumenObj::MakeUniqueName(const QString& base, int n) {
    LayoutViewServices* view = GetView();
    const auto taken = [view](const QString& name) {
        return view && view->FindObjectByName(name, nullptr) != nullptr;
    };
    // A name the object already has is kept if nothing in the view uses it, and n then comes back
    // unchanged. Without a view no name counts as taken.
    QString candidate = !m_name.isEmpty() && !taken(m_name) ? m_name : QString();
    // A negative number takes the base as it stands, without testing whether it is in use.
    if (n < 0) {
        candidate = base;
    } else {
        while (candidate.isEmpty() || taken(candidate)) {
            // With base "Line", n = 1 and Line1 and Line2 taken, the loop ends at Line3 and
            // returns 4, the number to try next.
            candidate = base + QString::number(n);
            ++n;
        }
    }
    m_name = candidate;
    return n;
}

QString clsLumenObj::LoadTypeName(unsigned id) {
    auto text = platform::StringTable::Find(id);
    if (!text) {
        text = platform::StringTable::Find(kObjectTypeName);
    }
    // Just the part before the first line break is the name: "Line\nDraws a line" gives "Line".
    return text ? text->section(QLatin1Char('\n'), 0, 0) : QString();
}

QString clsLumenObj::GetTypeName() const {
    return LoadTypeName(kObjectTypeName);
}

// ---------------------------------------------------------------------------------------
// Groups and anchors

std::unique_ptr<clsGroupInfo> clsLumenObj::NewGroupInfo() const {
    return std::make_unique<clsGroupInfo>();
}

clsGroupInfo* clsLumenObj::GetGroupInfo() {
    if (m_groupInfo) {
        return m_groupInfo.get();
    }
    LayoutViewServices* view = GetView();
    if (!view || !view->IsEditable() || !IsSelected() || m_groupId < 0) {
        return nullptr;
    }
    // One member carries the record for the whole group. Another selected member finds it through
    // the selection, and gets null if the carrier is not in that list.
    for (clsLumenObj* selected : view->GetSelectionList()) {
        if (selected && selected->m_groupId == m_groupId && selected->m_groupInfo) {
            return selected->m_groupInfo.get();
        }
    }
    return nullptr;
}

void clsLumenObj::SetGroupInfo(std::unique_ptr<clsGroupInfo> group) {
    m_groupInfo = std::move(group);
    if (m_groupInfo) {
        m_groupInfo->m_view = m_view;
    }
}

std::unique_ptr<clsGroupInfo> clsLumenObj::TakeGroupInfo() {
    // Leaves this object without a record; the caller now owns it.
    return std::move(m_groupInfo);
}

clsAnchorHolder* clsLumenObj::GetAnchorHolderOr(int kind, clsAnchorHolder* fallback) {
    if (kind == 0 && m_groupId >= 0 && m_groupInfo) {
        if (clsAnchorHolder* holder = m_groupInfo->GetAnchorHolder(0)) {
            // Looking up the holder changes its owner, so anchor positions follow the object that
            // asked last.
            holder->m_owner = this;
            return holder;
        }
    }
    return fallback;
}

clsAnchorFmt* clsLumenObj::GetAnchorList(int kind) {
    clsAnchorHolder* holder = GetAnchorHolder(kind);
    // The list belongs to the holder, so the pointer must not be deleted or kept beyond the
    // holder's life.
    return holder ? &holder->GetAnchorFmt() : nullptr;
}

Rect clsLumenObj::GetAnchorRect() const {
    if (m_groupInfo && m_groupInfo->m_hasAnchors) {
        return m_groupInfo->m_groupFrame;
    }
    return GetBoundRect(false);
}

bool clsLumenObj::DetachLinks() {
    if (clsLineEndLink* link = GetLineEndLink()) {
        // Null frees both ends without giving anchor counts back to the targets, unlike DetachEnd
        // in DetachFromAnchors.
        link->ClearEndsNaming(nullptr);
    }
    if (clsAnchorHolder* holder = GetAnchorHolder(0)) {
        holder->ClearSnapCounts();
    }
    return true;
}

bool clsLumenObj::DetachFromAnchors() {
    if (clsLineEndLink* link = GetLineEndLink()) {
        // The lowest bit picks the end, so 2 is the first and 3 the second. Here the counts of the
        // anchors they were attached to are given back.
        link->DetachEnd(2);
        link->DetachEnd(3);
    }
    clsAnchorHolder* holder = GetAnchorHolder(0);
    if (holder && holder->HasLinkedAnchors()) {
        holder->DetachLines();
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Colours, font and line

COLORREF clsLumenObj::GetPageColor(LayoutPage* page) const {
    if (!page) {
        page = ProgramEnvironment::Get().GetCurrentPage();
    }
    const clsLumenViewObj* root = page ? page->GetRootObject() : nullptr;
    // Without a page or a root object the result is 0, not the "none" colour.
    return root ? root->GetFrameColor() : 0;
}

const platform::LogFont& clsLumenObj::GetFontRef(const platform::LogFont* candidate) const {
    // A height of 0 means no font was set. The search then goes to the page's root object and last
    // to the program default. The reference may point into any of the three, so it should not
    // outlive them.
    if (candidate && candidate->lfHeight != 0) {
        return *candidate;
    }
    ProgramEnvironment& env = ProgramEnvironment::Get();
    if (LayoutPage* page = env.GetCurrentPage()) {
        if (const clsLumenViewObj* root = page->GetRootObject();
            root && !root->m_frameFont.IsEmpty()) {
            return root->m_frameFont.LogFont();
        }
    }
    return env.DefaultObjectFont();
}

bool clsLumenObj::GetLogFont(platform::LogFont* out, bool resolve) const {
    if (out) {
        *out = resolve ? GetFontRef(&m_font.LogFont()) : m_font.LogFont();
    }
    return true;
}

bool clsLumenObj::GetLineColor(COLORREF* out) const {
    // A null pointer asks whether the object has a line colour, which is how CreateProperty uses
    // it.
    if (out) {
        *out = m_lineColor;
    }
    return true;
}

bool clsLumenObj::GetFillColor(COLORREF* out, bool always) const {
    // Without a current page and without the flag, the output stays untouched although the result
    // is true, so callers must initialise it.
    if (out && (always || ProgramEnvironment::Get().GetCurrentPage())) {
        *out = m_fillColor;
    }
    return true;
}

bool clsLumenObj::IsFillTransparent() const {
    // Besides "none", the colour the options name as transparent counts as no fill.
    return m_fillColor == platform::kColorNone ||
           m_fillColor == ProgramEnvironment::Get().Options().TransColor;
}

COLORREF* clsLumenObj::GetCustomColors() const {
    LayoutViewServices* view = GetView();
    // This is the view's own array, not a copy, and null without a view.
    return view ? view->GetCustomColors() : nullptr;
}
