#include "ObjectRules.h"

#include "ModelAllowances.h"
#include "platform/LogFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace rules {

namespace {

std::string Number(int64_t n) {
    return std::to_string(n);
}

// The shapes that call their line a border, and keep it inside their rectangle.
bool HasBorder(const Object& object) {
    return object.kind == "clsRectObj" || object.kind == "clsCircleObj" ||
           object.kind == "clsTextObj";
}

platform::Size BorderMinimum(int width) {
    return platform::Size(2 * width + 1, 2 * width + 1);
}

// Anchor positions on a rectangle: its corners, side middles and centre.
enum AnchorPosition {
    kTopLeft = 0,
    kTopRight = 1,
    kBottomRight = 2,
    kBottomLeft = 3,
    kTopCentre = 4,
    kRightMiddle = 5,
    kBottomCentre = 6,
    kLeftMiddle = 7,
    kCentre = 8,
};

// A line's corner codes: which points of its rectangle it joins.
enum Corner { kDiagonal = 0, kAntiDiagonal = 2, kHorizontal = 6, kVertical = 8 };

// The side of the square around an anchor that catches a line's end.
constexpr int kSnapSquare = 16;

double Radians(double degrees) {
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    return degrees * std::numbers::pi / 180.0;
}

// The centre of a rectangle as the tracker takes it: left plus half the width.
Point BoundsCentre(const Rect& r) {
    return Point(r.left + r.Width() / 2, r.top + r.Height() / 2);
}

// The five-point outline of a rectangle of the size, relative to its centre.
std::vector<Point> RectOutline(const Rect& r) {
    const int hw = r.Width() / 2;
    const int hh = r.Height() / 2;
    return {Point(-hw, -hh), Point(hw, -hh), Point(hw, hh), Point(-hw, hh), Point(-hw, -hh)};
}

// A coordinate from a computed double as the objects take it: a value that is no number
// counts as 0, and a huge one stops at 2^24 either way.
int Coordinate(double value) {
    constexpr double limit = 1 << 24;
    return std::isfinite(value) ? int(std::clamp(value, -limit, limit)) : 0;
}

// The ellipse's 129-point outline (the ellipse object's BuildOutline), relative to its
// centre, its half-axes lengths even for a rectangle turned inside out: for a circle, or an
// ellipse flattened to a line, the points at equal angles; for any other ellipse points
// spaced by the distance from a focus, the last one a pixel lower.
std::vector<Point> EllipseOutline(const Rect& r) {
    const int a = std::abs(r.Width()) / 2;
    const int b = std::abs(r.Height()) / 2;
    const double step = 2 * std::numbers::pi / 128;
    std::vector<Point> points;
    if (a == b || a == 0 || b == 0) {
        for (int k = 0; k <= 128; ++k) {
            points.emplace_back(Coordinate(std::cos(-k * step) * a),
                                Coordinate(std::sin(-k * step) * b));
        }
        return points;
    }
    const double m = std::max(a, b);
    const double c = std::sqrt(std::abs(double(a) * a - double(b) * b));
    const double e = c / m;
    const double l = (m / e - c) * e;
    const auto distance = [&](double t) { return l / (1 - e * std::cos(-t)); };
    double sum = 0;
    for (int k = 1; k <= 128; ++k) {
        sum += 1 / distance(k * step);
    }
    double t = 0;
    for (int k = 0; k <= 128; ++k) {
        const double d = distance(t);
        Point p(Coordinate(d * std::cos(-t) - c), Coordinate(d * std::sin(-t)));
        if (k == 128) {
            p.y += 1;
        }
        if (b > a) {
            std::swap(p.x, p.y);
        }
        points.push_back(p);
        if (k < 128) {
            t += 2 * std::numbers::pi * (1 / distance((k + 1) * step)) / sum;
        }
    }
    return points;
}

// The vertices close: the last is the first, with three or more.
bool Closes(const std::vector<Point>& v) {
    return v.size() >= 3 && v.front() == v.back();
}

// The fewest vertices a polyline keeps: two, and one more closing it.
bool CanSpareVertex(const std::vector<Point>& v) {
    return v.size() > 2 + (Closes(v) ? 1u : 0u);
}

// The vertex removed as the polyline's DeleteVertex removes it: a closed polyline's first
// (or its closing last, the same point) goes, and the second closes it.
void EraseVertex(std::vector<Point>& vertices, int i) {
    const int count = int(vertices.size());
    if (i < 0 || i >= count) {
        return;
    }
    if (Closes(vertices)) {
        if (i == count - 1) {
            i = 0;
        }
        if (i == 0) {
            vertices.back() = vertices[1];
        }
    }
    vertices.erase(vertices.begin() + i);
}

} // namespace

// --- an object's values ----------------------------------------------------------------

bool IsThin(const std::string& kind) {
    return kind == "clsLineObj" || kind == "clsPolyLineObj" || kind == "clsBrushObj" ||
           kind == "clsPenObj";
}

bool IsLine(const Object& object) {
    return object.kind == "clsLineObj";
}

bool IsPolyline(const Object& object) {
    return object.kind == "clsPolyLineObj" || object.kind == "clsBrushObj" ||
           object.kind == "clsPenObj";
}

bool IsTooSmallToAdd(const Object& object) {
    Rect r = Bounds(object);
    r.NormalizeRect();
    return object.kind != "clsBitmapObj" && r.left + 1 >= r.right && r.top + 1 >= r.bottom;
}

bool IsClosed(const Object& polyline) {
    return Closes(polyline.vertices);
}

bool CanDeleteVertex(const Object& polyline) {
    return CanSpareVertex(polyline.vertices);
}

std::vector<Point> PageVertices(const Object& polyline) {
    const Point c = BoundsCentre(polyline.rect.value_or(Rect()));
    std::vector<Point> onPage;
    for (const Point& p : polyline.vertices) {
        onPage.push_back(p + c);
    }
    return onPage;
}

int VertexAt(const Object& polyline, Point page) {
    const std::vector<Point> vertices = PageVertices(polyline);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Point& v = vertices[i];
        if (Rect(v.x - 2, v.y - 2, v.x + 2, v.y + 2).PtInRect(page)) {
            return int(i);
        }
    }
    return -1;
}

std::vector<std::string> FieldsOf(const std::string& kind) {
    // Every object: its name, colours and styles; every drawing object a line width.
    std::vector<std::string> fields = {kName, kFill, kLine, kDrawingStyle, kLineStyle};
    if (kind == "clsBitmapObj") {
        fields.insert(fields.end(), {kOpacity, kTransparent, kKeepAspect, kLayout});
        return fields;
    }
    fields.push_back(kWidth);
    if (kind == "clsTextObj") {
        fields.insert(fields.end(), {kTextColour, kText, kAlignment});
    }
    if (IsThin(kind)) {
        fields.insert(fields.end(),
                      {kArrowhead, kArrowheadType, kArrowheadHeight, kArrowheadLength});
    }
    return fields;
}

std::string FieldOfRow(const std::string& row) {
    static const std::map<std::string, std::string> kRows = {
        {"(Name)", kName},
        {"Fill Color", kFill},
        {"Line Color", kLine},
        {"Border Color", kLine},
        {"Line Width", kWidth},
        {"Border Width", kWidth},
        {"Drawing Style", kDrawingStyle},
        {"Line Style", kLineStyle},
        {"Border Style", kLineStyle},
        {"Text Color", kTextColour},
        {"Text", kText},
        {"Alignment", kAlignment},
        {"Arrowhead", kArrowhead},
        {"Arrowhead Type", kArrowheadType},
        {"Arrowhead Height", kArrowheadHeight},
        {"Arrowhead Length", kArrowheadLength},
        {"Opacity (0-100)", kOpacity},
        {"Transparent Color", kTransparent},
        {"Keep Aspect Ratio", kKeepAspect},
        {"Layout", kLayout},
    };
    const auto found = kRows.find(row);
    return found == kRows.end() ? std::string() : found->second;
}

int IntField(const Object& object, const std::string& field) {
    const std::string& value = object.Field(field);
    return value.empty() ? 0 : int(std::stoll(value));
}

std::string TypeName(const std::string& kind) {
    static const std::map<std::string, std::string> kNames = {
        {"clsRectObj", "Rectangle"},    {"clsCircleObj", "Ellipse"},  {"clsLineObj", "Line"},
        {"clsPolyLineObj", "Polyline"}, {"clsBrushObj", "Brushline"}, {"clsPenObj", "Penline"},
        {"clsTextObj", "Text"},         {"clsBitmapObj", "Image"},
    };
    const auto found = kNames.find(kind);
    return found == kNames.end() ? "Object" : found->second;
}

Object NewObject(const std::string& kind, const OrvexOptions& options, const Rect& rect) {
    Object object;
    object.kind = kind;
    object.rect = rect;
    object.bounds = rect;
    object.angle = 0.0;
    object.font = options.DefaultObjectFont;
    auto& p = object.properties;
    p[kName] = "";
    // A box keeps its border inside; a line or stroke may be a pixel thin.
    object.minimum = HasBorder(object) ? BorderMinimum(options.ObjPenWidth)
                     : IsThin(kind)    ? platform::Size(1, 1)
                                       : platform::Size(10, 10);
    // The object defaults: colours from the options; the drawing object's line width and
    // styles.
    p[kFill] = Number(options.ObjBkgndColor);
    p[kLine] = Number(options.ObjFrgndColor);
    p[kDrawingStyle] = Number(options.ObjRectStyle);
    p[kLineStyle] = Number(options.DfltLineStyle);
    if (kind == "clsBitmapObj") {
        // A picture: the opacity and aspect-ratio options, no transparent colour, zoomed.
        p[kOpacity] = Number(options.DfltOpacity);
        p[kTransparent] = Number(platform::kColorNone);
        p[kKeepAspect] = Number(options.DfltKeepAspectRatio);
        p[kLayout] = "8";
        return object;
    }
    p[kWidth] = Number(options.ObjPenWidth);
    if (kind == "clsTextObj") {
        p[kTextColour] = Number(options.ObjTextColor);
        p[kText] = "?";
        p[kAlignment] = "6";
    }
    if (IsThin(kind)) {
        // No arrowheads: a stealth arrow 20 by 20 when one is chosen.
        p[kArrowhead] = "0";
        p[kArrowheadType] = "2";
        p[kArrowheadHeight] = "20";
        p[kArrowheadLength] = "20";
    }
    if (kind == "clsBrushObj") {
        // A brush stroke: the foreground colour, as wide as the brush option.
        p[kLine] = Number(options.ObjFrgndColor);
        p[kWidth] = Number(options.ObjBrushWidth);
    }
    return object;
}

std::optional<QRgb> DrawnAtMiddle(const Object& object, const OrvexOptions& options) {
    const auto colour = [](platform::COLORREF c) {
        return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    };
    const auto fill = platform::COLORREF(IntField(object, kFill));
    if (object.kind == "clsRectObj" || object.kind == "clsCircleObj") {
        const Rect r = object.rect.value_or(Rect());
        const int reach = 2 * allowance::FillMargin(IntField(object, kWidth));
        if (IntField(object, kDrawingStyle) != 0 || platform::IsColorNone(fill) ||
            fill == options.TransColor || r.Width() <= reach || r.Height() <= reach) {
            return std::nullopt;
        }
        return colour(fill);
    }
    // A picture whose box holds no pixel (a side of 0) draws nothing.
    const Rect box = object.rect.value_or(Rect());
    if (object.kind != "clsBitmapObj" || !object.pixels || IntField(object, kOpacity) != 100 ||
        !platform::IsColorNone(platform::COLORREF(IntField(object, kTransparent))) ||
        box.Width() <= 0 || box.Height() <= 0) {
        return std::nullopt;
    }
    // A picture shows its colour when all its pixels have one.
    const QRgb first = object.pixels->pixel(0, 0);
    for (int y = 0; y < object.pixels->height(); ++y) {
        for (int x = 0; x < object.pixels->width(); ++x) {
            if (object.pixels->pixel(x, y) != first) {
                return std::nullopt;
            }
        }
    }
    return first;
}

void AsRead(Object& object) {
    object.minimum = platform::Size(10, 10);
    object.lastHandle = -1;
}

void AsRestored(Object& object) {
    object.lastHandle = -1;
    if (HasBorder(object)) {
        object.minimum = BorderMinimum(IntField(object, kWidth));
    }
}

Object NewPolyline(const std::string& kind, const OrvexOptions& options,
                   const std::vector<Point>& points) {
    const Rect r = BoundsOfPoints(points);
    Object polyline = NewObject(kind, options, r);
    const Point c = BoundsCentre(r);
    for (const Point& p : points) {
        polyline.vertices.push_back(p - c);
    }
    return polyline;
}

void MoveObject(Object& object, const Rect& r, const OrvexOptions& options) {
    Frame alone;
    alone.objects.push_back(object);
    PageEdit(alone, Env{&options}).SetRect(0, r);
    object = alone.objects.front();
}

void NameOnAdding(Object& object, const Frame& page, std::map<std::string, int>& nextNumber) {
    // The page's objects and its frame (its root) hold the names taken.
    const auto taken = [&page](const std::string& name) {
        return page.Find(name) >= 0 || (page.name && page.name->toStdString() == name);
    };
    std::string name = object.Name();
    int& number = nextNumber.try_emplace(object.kind, 1).first->second;
    while (name.empty() || taken(name)) {
        name = TypeName(object.kind) + std::to_string(number);
        ++number;
    }
    object.properties[kName] = name;
}

// --- geometry ----------------------------------------------------------------------------

bool IsRotatable(const Object& object, const OrvexOptions& options) {
    if (object.kind == "clsRectObj" || object.kind == "clsCircleObj") {
        return true;
    }
    // A text turns when the font it was drawn with scales smoothly.
    (void)options;
    return object.kind == "clsTextObj" &&
           QFontDatabase::isSmoothlyScalable(QFontInfo(object.font.ToQFont()).family());
}

bool IsRotatedShape(const Object& object, const OrvexOptions& options) {
    return IsRotatable(object, options) && object.angle.value_or(0.0) != 0.0;
}

Rect Bounds(const Object& object) {
    return object.bounds.value_or(object.rect.value_or(Rect()));
}

std::vector<Point> TurnedOutline(const Object& object, const OrvexOptions& options) {
    Frame alone;
    alone.objects.push_back(object);
    PageEdit page(alone, Env{&options});
    page.UpdateDrawn(0);
    return alone.objects.front().drawn;
}

std::vector<Point> SimplifiedStroke(std::vector<Point> points) {
    if (points.size() < 2) {
        return points;
    }
    if (std::hypot(points.back().x - points.front().x, points.back().y - points.front().y) <=
        10.0) {
        points.push_back(points.front());
    }
    std::vector<Point> kept = {points.front()};
    const double least = 5.0 * std::numbers::pi / 180.0;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        const double ax = points[i].x - points[i - 1].x;
        const double ay = points[i].y - points[i - 1].y;
        const double bx = points[i + 1].x - points[i].x;
        const double by = points[i + 1].y - points[i].y;
        const double la = std::hypot(ax, ay);
        const double lb = std::hypot(bx, by);
        if (la < 1.0 || lb < 1.0) {
            continue;
        }
        if (std::acos(std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0)) >= least) {
            kept.push_back(points[i]);
        }
    }
    kept.push_back(points.back());
    return kept;
}

std::vector<Point> RotatePoints(const std::vector<Point>& points, double degrees, int cx, int cy) {
    const double a = Radians(degrees);
    const double c = std::cos(-a);
    const double s = std::sin(-a);
    std::vector<Point> turned;
    for (const Point& p : points) {
        turned.emplace_back(int(c * p.x + s * p.y + cx + 0.5), int(c * p.y - s * p.x + cy + 0.5));
    }
    return turned;
}

Rect BoundsOfPoints(const std::vector<Point>& points) {
    Rect r(999999, 999999, -999999, -999999);
    for (const Point& p : points) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    return r;
}

Rect RectFromEndPoints(Rect r, Point first, Point second, int firstPosition, int secondPosition) {
    bool swapX = false;
    bool swapY = false;
    const auto set = [&](Point p, int position) {
        switch (position) {
        case kTopLeft:
            r.left = p.x;
            r.top = p.y;
            break;
        case kTopRight:
            r.right = p.x;
            r.top = p.y;
            break;
        case kBottomRight:
            r.right = p.x;
            r.bottom = p.y;
            break;
        case kBottomLeft:
        case kLeftMiddle:
            r.left = p.x;
            r.bottom = p.y;
            break;
        case kTopCentre:
            r.right = p.x;
            r.top = p.y;
            swapX = true;
            break;
        case kRightMiddle:
            r.right = p.x;
            r.top = p.y;
            swapY = true;
            break;
        case kBottomCentre:
            r.left = p.x;
            r.bottom = p.y;
            swapX = true;
            break;
        default:
            break;
        }
    };
    set(first, firstPosition);
    set(second, secondPosition);
    if (swapX) {
        std::swap(r.left, r.right);
    }
    if (swapY) {
        std::swap(r.top, r.bottom);
    }
    return r;
}

Rect GrownTextBox(const Object& text, const Rect& box, const OrvexOptions& options) {
    const int border = IntField(text, kWidth);
    Rect r = box;
    r.DeflateRect(border, border);
    r.bottom += 1000;
    const int alignment = IntField(text, kAlignment);
    const int flags = Qt::TextWordWrap | (alignment == 6   ? Qt::AlignHCenter
                                          : alignment == 2 ? Qt::AlignRight
                                                           : Qt::AlignLeft);
    (void)options;
    QString words = QString::fromStdString(text.Field(kText));
    words.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    words.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFontMetrics metrics(text.font.ToQFont());
    const QRect extent = metrics.boundingRect(r.ToQRect(), flags | Qt::AlignTop, words);
    Rect grown = box;
    grown.bottom = std::max(grown.bottom, r.top + extent.height() + border);
    grown.right = std::max(grown.right, r.left + extent.width() + border);
    return grown;
}

Rect PictureBoxForAspect(Rect box, int keepAspect, int layout, double angle, QSize size) {
    constexpr int kFixedOriginalSize = 255;
    const bool fixed = layout == kFixedOriginalSize;
    if (fixed && angle == 0.0) {
        box = Rect(box.left, box.top, box.left + size.width(), box.top + size.height());
    }
    const float aspect = size.height() > 0 ? float(size.width()) / float(size.height()) : 0.0f;
    if (keepAspect == 0 || fixed || aspect <= 0.01f) {
        return box;
    }
    const int w = box.Width();
    const int h = box.Height();
    if (std::abs(int(w - h * double(aspect))) >= 2) {
        box.bottom = box.top + int(w / double(aspect));
    } else if (int(w / double(aspect)) > h) {
        box.right = box.left + int(h * double(aspect));
    }
    return box;
}

// --- edits of a page ---------------------------------------------------------------------

std::vector<std::pair<int, int>> PageEdit::AnchorsOf(const Object& object) const {
    // The default anchors: the four side middles (rectangle, text, picture) and, for an
    // ellipse, the centre too; a line or polyline has none. (A group's record offers anchors
    // of its own only when no member has any, so it never hides a member's.)
    std::vector<std::pair<int, int>> anchors;
    if (object.kind == "clsRectObj" || object.kind == "clsTextObj" ||
        object.kind == "clsBitmapObj" || object.kind == "clsCircleObj") {
        for (int position = kTopCentre; position <= kLeftMiddle; ++position) {
            anchors.emplace_back(position - kTopCentre, position);
        }
    }
    if (object.kind == "clsCircleObj") {
        anchors.emplace_back(4, kCentre);
    }
    return anchors;
}

Point PageEdit::AnchorPoint(const Object& object, int position) const {
    // On the bounding rectangle; on a turned object, on its unturned rectangle, turned
    // with it about its centre.
    const double angle = object.angle.value_or(0.0);
    const Rect r = angle != 0.0 ? object.rect.value_or(Rect()) : Bounds(object);
    Point p;
    switch (position) {
    case kTopLeft:
        p = Point(r.left, r.top);
        break;
    case kTopRight:
        p = Point(r.right, r.top);
        break;
    case kBottomRight:
        p = Point(r.right, r.bottom);
        break;
    case kBottomLeft:
        p = Point(r.left, r.bottom);
        break;
    case kTopCentre:
        p = Point((r.left + r.right) / 2, r.top);
        break;
    case kRightMiddle:
        p = Point(r.right, (r.top + r.bottom) / 2);
        break;
    case kBottomCentre:
        p = Point((r.left + r.right) / 2, r.bottom);
        break;
    case kLeftMiddle:
        p = Point(r.left, (r.top + r.bottom) / 2);
        break;
    case kCentre:
        p = Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        break;
    default:
        break;
    }
    if (angle != 0.0) {
        const Point c = BoundsCentre(r);
        p = RotatePoints({p - c}, angle, c.x, c.y).front();
    }
    return p;
}

void PageEdit::EndPoints(const Object& line, Point* first, Point* second, int* firstPosition,
                         int* secondPosition) const {
    const Rect r = Bounds(line);
    Point a(r.left, r.top);
    Point b(r.right, r.bottom);
    int pa = kTopLeft;
    int pb = kBottomRight;
    switch (line.corner) {
    case kAntiDiagonal:
        a = Point(r.right, r.top);
        b = Point(r.left, r.bottom);
        pa = kTopRight;
        pb = kBottomLeft;
        break;
    case kHorizontal:
        a = Point(r.left, r.top + r.Height() / 2);
        b = Point(r.right, a.y);
        pa = kLeftMiddle;
        pb = kRightMiddle;
        break;
    case kVertical:
        a = Point(r.left + r.Width() / 2, r.top);
        b = Point(a.x, r.bottom);
        pa = kTopCentre;
        pb = kBottomCentre;
        break;
    default:
        break;
    }
    if (line.swap) {
        std::swap(a, b);
        std::swap(pa, pb);
    }
    *first = a;
    *second = b;
    if (firstPosition != nullptr) {
        *firstPosition = pa;
    }
    if (secondPosition != nullptr) {
        *secondPosition = pb;
    }
}

void PageEdit::SetEndPoints(int place, Point first, Point second, int firstPosition,
                            int secondPosition) {
    const Rect r =
        RectFromEndPoints(Bounds(At(place)), first, second, firstPosition, secondPosition);
    if (r != Bounds(At(place))) {
        SetRect(place, r);
    }
}

bool PageEdit::Add(Object object, std::map<std::string, int>& nextNumber) {
    if (IsTooSmallToAdd(object)) {
        return false;
    }
    NameOnAdding(object, m_frame, nextNumber);
    m_frame.objects.insert(m_frame.objects.begin(), std::move(object));
    const Rect stored = Bounds(At(0));
    Update(0);
    if (IsRotatedShape(At(0), *m_env.options)) {
        At(0).bounds = stored;
    }
    return true;
}

void PageEdit::TypePosition(int place, const std::string& row, int value) {
    Object& object = At(place);
    const Rect old = Bounds(object);
    // The row's value written into the rectangle, then the other edge from the size.
    Rect r = old;
    if (row == "Left") {
        r.left = value;
        r.right = value + old.Width();
    } else if (row == "Top") {
        r.top = value;
        r.bottom = value + old.Height();
    } else if (row == "Width") {
        r.right = r.left + value;
    } else if (row == "Height") {
        r.bottom = r.top + value;
    }
    const bool left = row == "Left";
    if (IsRotatedShape(object, *m_env.options) && (left || row == "Top")) {
        RebuildPoints(object);
        const Rect drawn = BoundsOfPoints(object.drawn);
        Rect moved = drawn;
        moved.OffsetRect(left ? r.left - drawn.left : 0, left ? 0 : r.top - drawn.top);
        object.bounds = drawn;
        SetRect(place, moved);
        RebuildPoints(At(place));
        const Rect landed = BoundsOfPoints(At(place).drawn);
        At(place).rect->OffsetRect(left ? r.left - landed.left : 0, left ? 0 : r.top - landed.top);
        return;
    }
    if (object.angle.value_or(0.0) == 0.0) {
        // The sheet writes the value into the object's rectangle before the object sets it
        // (OnPropertyChanged): a group's frame the object carries stays where it was.
        const std::optional<Rect> frame = object.groupFrame;
        SetRect(place, r);
        At(place).groupFrame = frame;
    } else {
        // A line (its angle its own) or a turned shape takes the rectangle as it is; its
        // update works out where it stands.
        object.bounds = r;
    }
}

void PageEdit::UpdateDrawn(int place) {
    RebuildPoints(At(place));
}

void PageEdit::RebuildPoints(Object& object) {
    // The outline turned about the middle of the unturned rectangle (the program turns
    // about the rotation centre kept with the angle, so that repeated updates draw the same
    // points).
    const Rect unturned = object.rect.value_or(Rect());
    const double angle = object.angle.value_or(0.0);
    std::vector<Point> outline;
    if (IsPolyline(object)) {
        outline = object.vertices;
    } else if (object.kind == "clsCircleObj" && angle != 0.0) {
        outline = EllipseOutline(unturned);
    } else if (!IsLine(object)) {
        outline = RectOutline(angle != 0.0 ? unturned : Bounds(object));
    }
    const Point c = BoundsCentre(unturned);
    object.drawn = RotatePoints(outline, angle, c.x, c.y);
}

void PageEdit::SetRect(int place, const Rect& r) {
    Object& object = At(place);
    const Rect old = Bounds(object);
    if (object.groupFrame) {
        object.groupFrame->OffsetRect(r.left - old.left, r.top - old.top);
    }
    object.bounds = r;
    // OnRectChanged: a turned shape whose size changed keeps its angle and fits its
    // unturned rectangle to the new size, centred; one that only moved takes its unturned
    // rectangle along; any other object's rectangle is its position.
    if (IsRotatedShape(object, *m_env.options)) {
        Rect unturned = object.rect.value_or(r);
        if (r.GetSize() != old.GetSize()) {
            const double factor = old.Width() != 0 ? double(r.Width()) / old.Width() : 1.0;
            const int w = int(unturned.Width() * factor);
            const int h = int(unturned.Height() * factor);
            const Point c = BoundsCentre(r);
            unturned = Rect(Point(c.x - w / 2, c.y - h / 2), platform::Size(w, h));
        } else {
            unturned.OffsetRect(r.left - old.left, r.top - old.top);
        }
        object.rect = unturned;
    } else {
        object.rect = r;
    }
}

void PageEdit::FitPointsToDraggedBox(int place, const Rect& dragged) {
    if (IsPolyline(At(place))) {
        FitPolylinePoints(At(place), dragged);
    }
}

void PageEdit::MoveVertex(int place, int vertex, Point page) {
    std::vector<Point> vertices = PageVertices(At(place));
    if (vertex == 0 && IsClosed(At(place))) {
        vertices.back() = page;
    }
    vertices[size_t(vertex)] = page;
    MergeCloseVertices(vertices, vertex, true);
    NormalizeVertices(place, vertices);
}

void PageEdit::InsertVertex(int place, int segment, Point page) {
    std::vector<Point> vertices = PageVertices(At(place));
    vertices.insert(vertices.begin() + segment + 1, page);
    // The merge looks about the segment's first vertex, as for a vertex moved there.
    MergeCloseVertices(vertices, segment, false);
    NormalizeVertices(place, vertices);
}

void PageEdit::DeleteVertex(int place, int vertex) {
    std::vector<Point> vertices = PageVertices(At(place));
    if (!CanSpareVertex(vertices)) {
        return;
    }
    EraseVertex(vertices, vertex);
    NormalizeVertices(place, vertices);
}

void PageEdit::MergeCloseVertices(std::vector<Point>& vertices, int vertex, bool closing) {
    // Two vertices meet within 4 pixels both ways.
    const auto meet = [](Point a, Point b) {
        return std::abs(a.x - b.x) < 5 && std::abs(a.y - b.y) < 5;
    };
    const int count = int(vertices.size());
    if (count < 2) {
        return;
    }
    const bool closed = Closes(vertices);
    if (closing && !closed && meet(vertices.back(), vertices.front())) {
        vertices.back() = vertices.front();
        return;
    }
    int k = vertex - 2;
    int found = -1;
    for (int pair = 0; pair < 5; ++pair) {
        const int a = ((k % count) + count) % count;
        const int b = (a + 1) % count;
        if (meet(vertices[size_t(a)], vertices[size_t(b)]) && !(closed && a == count - 1)) {
            found = a;
            break;
        }
        k = a + 1;
    }
    if (found >= 0 && CanSpareVertex(vertices)) {
        EraseVertex(vertices, found);
    }
}

bool PageEdit::ToggleClosed(int place) {
    Object& polyline = At(place);
    if (polyline.vertices.empty() || polyline.angle.value_or(0.0) != 0.0) {
        return false;
    }
    std::vector<Point> vertices = PageVertices(polyline);
    if (IsClosed(polyline)) {
        const int count = int(vertices.size());
        const int v = VertexAt(polyline, Point(-1, 1));
        if (v > 0) {
            std::vector<Point> turned;
            for (int k = 0; k < count; ++k) {
                const int index = (v + k) % count;
                if (index != count - 1) {
                    turned.push_back(vertices[size_t(index)]);
                }
            }
            turned.push_back(turned.front());
            vertices = std::move(turned);
        }
        const Rect r = polyline.rect.value_or(Rect());
        vertices.front() = Point((r.left + r.right + 1) / 2, (r.top + r.bottom + 1) / 2);
    } else {
        vertices.push_back(vertices.front());
    }
    NormalizeVertices(place, vertices);
    return true;
}

void PageEdit::NormalizeVertices(int place, const std::vector<Point>& onPage) {
    const Rect r = BoundsOfPoints(onPage);
    const Point c = BoundsCentre(r);
    Object& polyline = At(place);
    polyline.vertices.clear();
    for (const Point& p : onPage) {
        polyline.vertices.push_back(p - c);
    }
    SetRect(place, r);
    Update(place);
}

void PageEdit::FitPolylinePoints(Object& polyline, const Rect& r) {
    // The vertices scale to the rectangle when its size differs from theirs, as the
    // polyline's FitPointsToRect does at each update outside the view's batches and at the
    // tracker's accepting step of a drag of the object's own box, not when the box is set
    // nor when Undo, Redo or Paste puts the polyline back as stored: the scaled vertices,
    // truncated toward zero, may fall short of the box, and each further fit scales them
    // again.
    if (polyline.vertices.empty() || polyline.angle.value_or(0.0) != 0.0) {
        return;
    }
    const Rect b = BoundsOfPoints(polyline.vertices);
    if (b.GetSize() == r.GetSize() || b.Width() == 0 || b.Height() == 0) {
        return;
    }
    const double sx = double(r.Width()) / b.Width();
    const double sy = double(r.Height()) / b.Height();
    for (Point& p : polyline.vertices) {
        p = Point(int(p.x * sx), int(p.y * sy));
    }
}

void PageEdit::SetAngle(int place, double angle) {
    At(place).angle = angle;
}

void PageEdit::Update(int place, bool full) {
    Object& object = At(place);
    const std::string& kind = object.kind;
    if (kind == "clsTextObj") {
        // A text grows to its words, unless grouped, turned or read back; growing, it is
        // updated in full.
        if (!object.Field(kText).empty() && object.group < 0 && object.angle.value_or(0.0) == 0.0 &&
            !m_env.batch) {
            GrowText(place);
            full = true;
        }
    } else if (kind == "clsCircleObj") {
        // A circle gives up its angle.
        const Rect unturned = object.rect.value_or(Rect());
        if (unturned.Width() == unturned.Height() && object.angle.value_or(0.0) != 0.0) {
            SetAngle(place, 0.0);
        }
    } else if (IsPolyline(object)) {
        // Put back as stored (a paste placed), a polyline keeps its vertices, even those
        // a resize's truncation left short of its box.
        if (!m_env.batch) {
            FitPolylinePoints(object, Bounds(object));
        }
    } else if (IsLine(object)) {
        // A line with no arrowhead or both runs from its second point when nothing else is
        // selected with it.
        const int arrowhead = IntField(object, kArrowhead);
        if ((arrowhead == 0 || arrowhead == 3) && m_env.selectionListEmpty && !object.swap) {
            object.swap = true;
        }
    } else if (kind == "clsBitmapObj") {
        // At the picture's own size in the layout Fixed Original Size.
        const Rect r = Bounds(object);
        if (IntField(object, kLayout) == 255 && object.angle.value_or(0.0) == 0.0 && !m_env.batch &&
            !object.picture.isEmpty()) {
            const Rect fixed(r.left, r.top, r.left + object.picture.width(),
                             r.top + object.picture.height());
            if (fixed != r) {
                SetRect(place, fixed);
                Update(place);
            }
        }
    }
    if (full) {
        ReRouteLines(place);
        UpdateRectFromPoints(place);
    }
    if (kind == "clsBitmapObj") {
        KeepPictureAspect(place);
    }
}

void PageEdit::GrowText(int place) {
    Object& text = At(place);
    SetRect(place, GrownTextBox(text, Bounds(text), *m_env.options));
}

void PageEdit::KeepPictureAspect(int place) {
    Object& picture = At(place);
    if (m_keepingAspect || IntField(picture, kKeepAspect) == 0 ||
        IntField(picture, kLayout) == 255 || picture.picture.isEmpty()) {
        return;
    }
    const float aspect = float(picture.picture.width()) / float(picture.picture.height());
    if (aspect <= 0.01f) {
        return;
    }
    Rect r = Bounds(picture);
    const int w = r.Width();
    const int h = r.Height();
    if (std::abs(int(w - h * double(aspect))) >= 2) {
        r.bottom = r.top + int(w / double(aspect));
    } else if (int(w / double(aspect)) > h) {
        r.right = r.left + int(h * double(aspect));
    }
    if (r != Bounds(picture)) {
        SetRect(place, r);
        m_keepingAspect = true;
        Update(place);
        m_keepingAspect = false;
    }
}

void PageEdit::UpdateRectFromPoints(int place) {
    Object& object = At(place);
    if (HasBorder(object)) {
        object.minimum = BorderMinimum(IntField(object, kWidth));
    }
    if (IsLine(object)) {
        UpdateLineRect(place);
    }
    // The drawn points worked out again; a turned shape's position is their bounds.
    RebuildPoints(object);
    if (IsRotatedShape(object, *m_env.options) && object.drawn.size() >= 2) {
        object.bounds = BoundsOfPoints(object.drawn);
    } else {
        object.bounds = object.rect;
    }
}

void PageEdit::UpdateLineRect(int place) {
    Object& line = At(place);
    if (m_env.batch) {
        return;
    }
    NormalizeOrientation(place);
    // A line free to edit (not grouped, nothing selected with it) snaps its ends to the
    // anchors in reach.
    if (line.group < 0 && m_env.selectionListEmpty && !m_env.drawingChain && ReSnap(place, false)) {
        NormalizeOrientation(place);
    }
    Object& now = At(place);
    Point a;
    Point b;
    EndPoints(now, &a, &b, nullptr, nullptr);
    if (b.x < a.x) {
        std::swap(a, b);
    }
    double degrees = std::atan2(double(b.y - a.y), double(b.x - a.x)) * 180.0 / std::numbers::pi;
    if (degrees <= -180.0) {
        degrees += 360.0;
    } else if (degrees > 180.0) {
        degrees -= 360.0;
    }
    now.angle = degrees;
}

void PageEdit::NormalizeOrientation(int place) {
    Object& line = At(place);
    line.minimum = platform::Size(1, 1);
    const int handle = line.lastHandle;
    Rect r = Bounds(line);
    const int h = r.Height();
    const int w = r.Width();
    const bool flat = std::abs(h) < 2;
    const bool thin = std::abs(w) < 2;
    const bool odd = handle >= 0 && handle % 2 == 1;
    const auto flipDiagonal = [&line] {
        line.corner = line.corner == kDiagonal ? kAntiDiagonal : kDiagonal;
    };
    if (!flat) {
        if (line.corner == kHorizontal) {
            if ((h < 0 && !odd) || (h > 0 && odd)) {
                line.swap = !line.swap;
            }
        } else if (h < 0) {
            line.swap = !line.swap;
        }
    } else if (((line.corner == kHorizontal || line.corner == kDiagonal) && w < 0) ||
               (line.corner == kAntiDiagonal && w > 0)) {
        line.swap = !line.swap;
    }
    if (!flat && !thin) {
        if (line.corner == kHorizontal || line.corner == kVertical) {
            line.corner = int64_t(h) * w > 0 ? kDiagonal : kAntiDiagonal;
            if (odd) {
                flipDiagonal();
            }
        } else {
            if (w < 0) {
                flipDiagonal();
            }
            if (h < 0) {
                flipDiagonal();
            }
        }
        r.NormalizeRect();
    } else {
        r.NormalizeRect();
        if (r.Height() < 2) {
            r.bottom = r.top + 1;
            line.corner = kHorizontal;
        } else if (r.Width() < 2) {
            r.right = r.left + 1;
            line.corner = kVertical;
        }
    }
    SetRect(place, r);
}

std::optional<PageEdit::Catch> PageEdit::AnchorCatching(Point point, int except) const {
    for (int k = int(m_frame.objects.size()) - 1; k >= 0; --k) {
        if (k == except) {
            continue;
        }
        const Object& object = m_frame.objects[size_t(k)];
        for (const auto& [id, position] : AnchorsOf(object)) {
            const Point p = AnchorPoint(object, position);
            Rect reach(Point(p.x - kSnapSquare / 2, p.y - kSnapSquare / 2),
                       platform::Size(kSnapSquare, kSnapSquare));
            reach.InflateRect(1, 1);
            if (reach.PtInRect(point)) {
                return Catch{k, id, position, p};
            }
        }
    }
    return std::nullopt;
}

bool PageEdit::SnapEnd(int place, int end, Point* point, int* position) {
    Object& line = At(place);
    *position = -1;
    // The end lets go of its anchor first.
    LineEnd& held = line.ends[end];
    if (!held.target.empty()) {
        const int target = m_frame.Find(held.target);
        if (target >= 0 && held.anchor >= 0 && !AnchorsOf(At(target)).empty()) {
            --At(target).linked;
        }
        held = LineEnd{};
    }
    // The first anchor that catches the point takes the end.
    const std::optional<Catch> caught = AnchorCatching(*point, place);
    if (!caught) {
        return false;
    }
    Object& target = At(caught->place);
    held = LineEnd{target.Name(), caught->id};
    ++target.linked;
    *point = caught->at;
    *position = caught->position;
    return true;
}

void PageEdit::SnapDraggedCorner(Rect& rect, Point corner) {
    const std::optional<Catch> caught = AnchorCatching(corner, -1);
    if (!caught) {
        return;
    }
    for (int* edge : {&rect.left, &rect.right}) {
        *edge = *edge == corner.x ? caught->at.x : *edge;
    }
    for (int* edge : {&rect.top, &rect.bottom}) {
        *edge = *edge == corner.y ? caught->at.y : *edge;
    }
}

bool PageEdit::ReSnap(int place, bool always) {
    Object& line = At(place);
    if (m_env.batch || m_env.drawingChain || (always && line.group >= 0)) {
        return false;
    }
    Point first;
    Point second;
    int firstPosition = 0;
    int secondPosition = 0;
    EndPoints(line, &first, &second, &firstPosition, &secondPosition);
    int snapped = -1;
    // The second end, then the first.
    bool any = SnapEnd(place, 1, &second, &snapped);
    any = SnapEnd(place, 0, &first, &snapped) || any;
    if (!any) {
        return false;
    }
    SetEndPoints(place, first, second, firstPosition, secondPosition);
    return true;
}

bool PageEdit::FollowAnchors(int line, int owner) {
    // Each end of the line caught by the owner goes to its anchor's point; an end whose
    // anchor is gone loses it. When an end moved the line takes its new rectangle and is
    // updated.
    const std::string name = At(owner).Name();
    const std::vector<std::pair<int, int>> anchors = AnchorsOf(At(owner));
    Point points[2];
    int positions[2] = {0, 0};
    EndPoints(At(line), &points[0], &points[1], &positions[0], &positions[1]);
    bool moved = false;
    for (int e = 0; e < 2; ++e) {
        LineEnd& end = At(line).ends[e];
        if (end.anchor < 0 || end.target != name) {
            continue;
        }
        const auto anchor = std::find_if(anchors.begin(), anchors.end(),
                                         [&end](const auto& a) { return a.first == end.anchor; });
        if (anchor == anchors.end()) {
            end.anchor = -1;
            continue;
        }
        const Point p = AnchorPoint(At(owner), anchor->second);
        moved = moved || p != points[e];
        points[e] = p;
    }
    if (!moved) {
        return false;
    }
    SetEndPoints(line, points[0], points[1], positions[0], positions[1]);
    At(line).lastHandle = -1;
    Update(line);
    return true;
}

void PageEdit::ReRouteLines(int place) {
    // Only an object whose anchors hold line ends: every line with a caught end follows.
    if (At(place).linked == 0) {
        return;
    }
    for (int k = 0; k < int(m_frame.objects.size()); ++k) {
        const Object& line = At(k);
        if (IsLine(line) && (!line.ends[0].target.empty() || !line.ends[1].target.empty())) {
            FollowAnchors(k, place);
        }
    }
}

void PageEdit::ReattachLineLinks(const std::vector<int>& places) {
    for (int place : places) {
        Update(place);
    }
    for (int place : places) {
        if (!IsLine(At(place)) || At(place).group >= 0) {
            continue;
        }
        for (int e = 0; e < 2; ++e) {
            const std::string target = At(place).ends[e].target;
            const int owner = target.empty() ? -1 : m_frame.Find(target);
            if (owner >= 0 && !AnchorsOf(At(owner)).empty()) {
                FollowAnchors(place, owner);
            }
        }
    }
}

void PageEdit::ScaleSelection(const std::vector<int>& places, const Rect& from, const Rect& to) {
    if (from == to) {
        return;
    }
    const double sx = from.Width() != 0 ? double(to.Width()) / from.Width() : 1.0;
    const double sy = from.Height() != 0 ? double(to.Height()) / from.Height() : 1.0;
    int keeper = -1;
    std::optional<Rect> kept;
    for (int place : places) {
        Rect r = Bounds(At(place));
        r.left = to.left + int((r.left - from.left) * sx + 0.5);
        r.right = to.left + int((r.right - from.left) * sx + 0.5);
        if (IsLine(At(place)) && At(place).corner == kVertical) {
            r.left = r.right = (r.left + r.right + 1) / 2;
        }
        r.top = to.top + int((r.top - from.top) * sy + 0.5);
        r.bottom = to.top + int((r.bottom - from.top) * sy + 0.5);
        if (IsLine(At(place)) && At(place).corner == kHorizontal) {
            r.top = r.bottom = (r.top + r.bottom + 1) / 2;
        }
        if (At(place).groupFrame) {
            if (keeper >= 0) {
                At(keeper).groupFrame = kept;
            }
            keeper = place;
            kept = At(place).groupFrame;
            At(place).groupFrame.reset();
        }
        SetRect(place, r);
    }
    if (keeper >= 0) {
        At(keeper).groupFrame = kept;
    }
    for (int place : places) {
        if (place != keeper) {
            Update(place);
        }
    }
    if (keeper >= 0) {
        Update(keeper);
    }
}

void PageEdit::InvalidateGroups(const std::vector<int>& selection) {
    // The frame of each group whose record a selected object carries: the union of the
    // selected members' rectangles.
    for (int place : selection) {
        Object& leader = At(place);
        if (!leader.groupFrame) {
            continue;
        }
        Rect frame;
        for (int other : selection) {
            if (At(other).group == leader.group) {
                frame.UnionRect(frame, Bounds(At(other)));
            }
        }
        leader.groupFrame = frame;
    }
}

void PageEdit::DetachLines(int place) {
    // The object leaving frees the ends caught by it and lets go of its own ends.
    const std::string name = At(place).Name();
    Object& gone = At(place);
    for (LineEnd& end : gone.ends) {
        if (!end.target.empty()) {
            const int target = m_frame.Find(end.target);
            if (target >= 0 && end.anchor >= 0) {
                --At(target).linked;
            }
            end = LineEnd{};
        }
    }
    if (gone.linked == 0) {
        return;
    }
    for (Object& line : m_frame.objects) {
        for (LineEnd& end : line.ends) {
            if (IsLine(line) && end.target == name) {
                end = LineEnd{};
            }
        }
    }
}

} // namespace rules
