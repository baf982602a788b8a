/*
 * Stores, measures and draws word-wrapped text on top of the rectangle object. Update measures the
 * text with the current font and enlarges the box; Draw paints inside the border and notes whether
 * the font is scalable, which IsRotatable then reports. The text keeps its stored line ends and is
 * converted only for measuring and drawing. The tracker holds the angle that decides between the
 * full wrapped text and the cached first line.
 */
#include "objects/TextObj.h"

#include "common/Messages.h"
#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/LayoutViewServices.h"
#include "objects/ObjRotTracker.h"
#include "objects/SmoothDrawing.h"
#include "objects/properties/PropColor.h"
#include "objects/properties/PropCombo.h"
#include "objects/properties/PropList.h"
#include "objects/properties/PropStr.h"
#include "platform/Archive.h"
#include "platform/CommandIds.h"
#include "platform/StringTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <new>

using platform::Point;
using platform::Rect;

QUILLARET_IMPLEMENT_SERIAL(clsTextObj, clsRectObj, 0);

namespace {

constexpr unsigned kHintEdit = 368;
constexpr unsigned kHintRotated = 369;
// How far below the box the text may run when it is measured.
constexpr int kMeasureDepth = 1000;

// Update and Draw both take their flags from here, so the text is measured with the same wrapping
// as it is drawn.
int WrapFlags(int alignment) {
    switch (alignment) {
    case clsTextObj::kAlignCentre:
        return Qt::TextWordWrap | Qt::AlignTop | Qt::AlignHCenter;
    case clsTextObj::kAlignRight:
        return Qt::TextWordWrap | Qt::AlignTop | Qt::AlignRight;
    default:
        return Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft;
    }
}

} // namespace

QString clsTextObj::DisplayText(const QString& text) {
    QString shown = text;
    // The pairs must go first: "a\r\nb" becomes "a\nb", whereas replacing single carriage returns
    // first would leave two line feeds and an extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

clsTextObj::clsTextObj() {
    m_lineWidth = 0;
}

QString clsTextObj::GetFirstLine(const QString& text) {
    // For "ab\r\ncd" the index is 2 and the result "ab"; without a carriage return the index is -1
    // and the whole text comes back.
    const qsizetype end = text.indexOf(QLatin1Char('\r'));
    return end < 0 ? text : text.left(end);
}

// ---------------------------------------------------------------------------------------
// Archive, copying, defaults and properties

void clsTextObj::Serialize(platform::Archive& ar) {
    // Reading below must follow the order of writing exactly, since the fields carry no tags.
    clsRectObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        ar.WriteI32(m_alignment);
        ar.WriteI32(m_font.LogFont().lfEscapement);
        ar.WriteU32(m_textColor);
        m_font.Serialize(ar);
        return;
    }
    m_text = ar.ReadString();
    m_alignment = ar.ReadI32();
    const int orientation = ar.ReadI32();
    // Older records hold no text colour. Reading one anyway would take bytes of the font record
    // that follows, so the member keeps the value it had.
    if (ar.FileVersion() >= 400) {
        m_textColor = ar.ReadU32();
    }
    m_font.Serialize(ar);
    // The font record clears the whole font; the orientation read before it is kept.
    m_font.LogFont().lfEscapement = orientation;
    // The first line is not in the record and has to be derived again after loading.
    m_firstLine = GetFirstLine(m_text);
}

void clsTextObj::CopyFrom(const clsLumenObj& src) {
    clsRectObj::CopyFrom(src);
    // A source of another type hands over only what the rectangle copies; the text members then
    // keep their values.
    if (const auto* text = dynamic_cast<const clsTextObj*>(&src)) {
        m_text = text->m_text;
        m_alignment = text->m_alignment;
        m_firstLine = text->m_firstLine;
        m_textColor = text->m_textColor;
    }
}

// The box's defaults already give the border width, the colours and the default rectangle.
void clsTextObj::SetDefaults() {
    clsRectObj::SetDefaults();
    m_textColor = ProgramEnvironment::Get().Options().ObjTextColor;
}

std::unique_ptr<clsPropObj> clsTextObj::CreateProperty(unsigned id, bool full) {
    // Other ids go to the rectangle, which leaves the alignment as the one id that can reach the
    // default case below.
    if (id != kPropTextColor && id != kPropText && id != kPropFont && id != kPropAlignment) {
        return clsRectObj::CreateProperty(id, full);
    }
    if (!ProgramEnvironment::Get().GetCurrentPage()) {
        return nullptr;
    }
    try {
        switch (id) {
        case kPropTextColor: {
            if (!GetLineColor(nullptr)) {
                return nullptr;
            }
            auto color = std::make_unique<clsPropCustColor>(&m_textColor, id);
            color->m_applyAtOnce = true;
            return color;
        }
        case kPropText: {
            auto text = std::make_unique<clsPropStr>(&m_text, id, false, 0);
            text->m_applyAtOnce = true;
            return text;
        }
        case kPropFont:
            return CreateFontProperty();
        default: {
            auto alignment = std::make_unique<clsPropCombo>(&m_alignment, id);
            // The numbers in the labels are those of GetAlignmentCode, not the stored values: "1 -
            // Center" stores 6. Without full the combo gets no choices.
            if (full) {
                alignment->AddChoice(QStringLiteral("0 - Left"), kAlignLeft);
                alignment->AddChoice(QStringLiteral("1 - Center"), kAlignCentre);
                alignment->AddChoice(QStringLiteral("2 - Right"), kAlignRight);
            }
            alignment->m_applyAtOnce = true;
            return alignment;
        }
        }
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryMessage();
        return nullptr;
    }
}

void clsTextObj::GetProperties(clsPropList& list, bool full) {
    clsRectObj::GetProperties(list, full);
    for (unsigned id : {kPropText, kPropAlignment, kPropTextColor}) {
        list.Add(CreateProperty(id, full));
    }
}

QString clsTextObj::GetTypeName() const {
    return LoadTypeName(cmd::kToolText);
}

bool clsTextObj::ShowStatusHint(const QString& /*text*/) {
    // Without a tracker the box counts as unrotated.
    const bool rotated = m_tracker && m_tracker->m_dAngle != 0.0;
    return clsLumenObj::ShowStatusHint(
        platform::StringTable::Text(rotated ? kHintRotated : kHintEdit));
}

int clsTextObj::GetAlignmentCode() const {
    switch (m_alignment) {
    case kAlignLeft:
        return 0;
    case kAlignRight:
        return 2;
    default:
        return 1;
    }
}

bool clsTextObj::GetTextContent(QString* out) const {
    *out = m_text;
    return true;
}

// ---------------------------------------------------------------------------------------
// Hit testing, growing and drawing

int clsTextObj::HitTest(Point pt) {
    // Goes past clsRectObj on purpose: its test accepts an unfilled box only near the edges, but
    // text must be hit anywhere in its box.
    return clsLumenDrawObj::HitTest(pt);
}

void clsTextObj::Update(bool full, int hint) {
    EnsureTrackerKeepingState();
    // A box put back as it was stored (a batch of the view) keeps its size.
    const LayoutViewServices* view = GetView();
    const bool stored = view && view->IsInBatchOperation();
    // Only a box that is ungrouped, unrotated, not empty and not being put back is fitted; the
    // others go straight to the plain update at the end.
    if (!m_text.isEmpty() && m_groupId < 0 && m_tracker->m_dAngle == 0.0 && !stored) {
        Rect r = GetBoundRect(false);
        // The same inset as in Draw, so the text is measured at the width it will be drawn in.
        r.DeflateRect(m_lineWidth, m_lineWidth);
        r.bottom += kMeasureDepth;
        const QFontMetrics metrics(GetFontRef(&m_font.LogFont()).ToQFont());
        const QRect extent =
            metrics.boundingRect(r.ToQRect(), WrapFlags(m_alignment), DisplayText(m_text));
        Rect box = GetBoundRect(false);
        // With the box top at 10, a line width of 2 and text 40 high, r.top is 12 and the bottom
        // must reach 12 + 40 + 2 = 54: a bottom of 30 grows to 54, one of 80 stays. The width
        // seldom grows, as lines wrap, except for a word wider than the box.
        box.bottom = std::max(box.bottom, r.top + extent.height() + m_lineWidth);
        box.right = std::max(box.right, r.left + extent.width() + m_lineWidth);
        SetRect(box);
        // Always a full update, whatever the caller asked for, because the box may just have
        // changed size.
        clsRectObj::Update(true, hint);
        return;
    }
    // Rotated boxes pass through here, so the line that Draw shows for them follows changes of the
    // text.
    m_firstLine = GetFirstLine(m_text);
    clsRectObj::Update(full, hint);
}

void clsTextObj::Draw(QPainter& painter) {
    clsRectObj::Draw(painter);
    Rect r = GetBoundRect(false);
    r.DeflateRect(m_lineWidth, m_lineWidth);
    // Kept before the canvas offset is added, so in page coordinates; m_textRect below is taken
    // after it, in painter coordinates.
    m_editRect = r;
    r.OffsetRect(CanvasOffset(*this));

    QFont font = GetFontRef(&m_font.LogFont()).ToQFont();
    font.setStyleStrategy(QFont::PreferAntialias);
    const double angle = m_tracker->m_dAngle;
    const QString text = DisplayText(angle == 0.0 ? m_text : m_firstLine);
    const QFontMetrics metrics(font);
    const QSize extent(metrics.horizontalAdvance(text), metrics.height());
    // QFontInfo names the font really in use, so when the requested one is replaced, the
    // substitute is what gets tested.
    m_trueType = QFontDatabase::isSmoothlyScalable(QFontInfo(font).family());
    m_textRect = r;
    const bool visible = IsRealColor(m_textColor);

    painter.save();
    painter.setFont(font);
    painter.setPen(platform::ToQColor(m_textColor));
    // A font that does not scale is drawn upright with its full text even when the box has an
    // angle.
    if (!m_trueType || angle == 0.0) {
        // Laid out from the top of the box.
        if (visible) {
            painter.drawText(r.ToQRect(), WrapFlags(m_alignment), DisplayText(m_text));
        }
    } else if (visible) {
        const Point c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const int boxWidth = m_outline.size() >= 2 ? m_outline[1].x - m_outline[0].x : r.Width();
        // With the centre at 100, a box 80 wide and text 50 wide, the text starts at 60 for left,
        // 75 for centred and 90 for right. Text 120 wide is capped to 80 here, so right-aligned
        // text also starts at 60 and runs over the right edge rather than the left.
        const int shown = std::min(extent.width(), boxWidth);
        Point origin(c.x - extent.width() / 2, c.y - extent.height() / 2);
        if (m_alignment == kAlignLeft) {
            origin.x = c.x - boxWidth / 2;
        } else if (m_alignment == kAlignRight) {
            origin.x = c.x + boxWidth / 2 - shown;
        }
        // The origin is the top left corner of the upright text. It is turned about the box centre
        // first; the painter then moves there and turns by the same angle, so the text rotates
        // with the box.
        RotatePoints(&origin, &origin, 1, angle, c.x, c.y);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(origin.x, origin.y);
        painter.rotate(angle);
        // Qt places text drawn at a point by its baseline, so the ascent moves it down from the
        // top corner.
        painter.drawText(QPointF(0, metrics.ascent()), text);
    }
    painter.restore();
}
