/*
 * Turns the colours, styles and widths that drawing objects store into Qt pens, and prepares a
 * painter for anti-aliased lines. The small mapping functions give the alpha, dash code and width
 * that MakeSmoothPen takes. SmoothDrawingScope changes the painter for one block and then puts it
 * back.
 */
#include "objects/SmoothDrawing.h"

#include "common/OrvexOptions.h"
#include "common/ProgramEnvironment.h"
#include "objects/LayoutViewServices.h"
#include "objects/LumenObj.h"

#include <QPainter>

using platform::COLORREF;

bool IsRealColor(COLORREF color) {
    return color != platform::kColorNone && color != ProgramEnvironment::Get().Options().TransColor;
}

int AlphaForDrawingStyle(int drawingStyle) {
    return drawingStyle == clsLumenObj::kTranslucent ? 219 : 255;
}

int DashCodeForLineStyle(int lineStyle) {
    switch (lineStyle) {
    case clsLumenObj::kDot:
        return kDashDot;
    case clsLumenObj::kDash:
        return kDashDash;
    default:
        return kDashSolid;
    }
}

Qt::PenStyle QtPenStyleOf(int penStyle) {
    switch (penStyle) {
    case 1:
        return Qt::DashLine;
    case 2:
        return Qt::DotLine;
    case 3:
        return Qt::DashDotLine;
    case 4:
        return Qt::DashDotDotLine;
    case 5:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

int EffectiveLineWidth(int width, int zoom) {
    // Width 1 at zoom 50 gives 0, but width 1 at zoom 100 and width 2 at zoom 50 stay as they are.
    return width == 1 && zoom < 100 ? 0 : width;
}

QColor SmoothColor(COLORREF color, int alpha) {
    return QColor(platform::GetRValue(color), platform::GetGValue(color),
                  platform::GetBValue(color), alpha);
}

QPen MakeSmoothPen(COLORREF color, int alpha, double width, int dashCode) {
    QPen pen(SmoothColor(color, alpha), width);
    pen.setCapStyle(Qt::RoundCap);
    UseLimitedMitreJoins(pen);
    // Dashes of 3 and dots of 1 line width with gaps of 1, each dash cut flat.
    switch (dashCode) {
    case kDashDash:
        // Qt counts the pattern in pen widths, so at width 2 a dash is 6 long and its gap 2. Round
        // caps would add half a width at both ends and close that gap.
        pen.setDashPattern({3, 1});
        pen.setCapStyle(Qt::FlatCap);
        break;
    case kDashDot:
        pen.setDashPattern({1, 1});
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        break;
    }
    return pen;
}

void UseLimitedMitreJoins(QPen& pen) {
    pen.setJoinStyle(Qt::SvgMiterJoin);
    pen.setMiterLimit(30);
}

SmoothDrawingScope::SmoothDrawingScope(QPainter& painter) : m_painter(painter) {
    // Paired with the restore in the destructor, so a save made inside the scope must be restored
    // before the scope ends.
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a device pixel, whatever the zoom's scale.
    m_painter.setTransform(m_painter.transform() * QTransform::fromTranslate(0.5, 0.5));
}

SmoothDrawingScope::~SmoothDrawingScope() {
    m_painter.restore();
}

platform::Point CanvasOffset(const clsLumenObj& object) {
    const LayoutViewServices* view = object.GetView();
    return view ? view->GetCanvasOrigin() : platform::Point();
}
