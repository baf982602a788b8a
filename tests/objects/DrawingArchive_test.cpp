// The records of the drawing objects byte for byte: one golden record of each type written
// from the record tables, byte-identical round trips, files of version 300 and damaged
// records.

#include "DrawingFixture.h"

#include "objects/BrushObj.h"
#include "objects/CircleObj.h"
#include "objects/LineObj.h"
#include "objects/ObjRotTracker.h"
#include "objects/PenObj.h"
#include "objects/PolyLineObj.h"
#include "objects/RectObj.h"
#include "objects/TextObj.h"
#include "platform/ArchiveError.h"
#include "support/Bytes.h"

#include <cstring>

using platform::ArchiveError;
using platform::Point;
using platform::Rect;
using testsupport::Bytes;
using testsupport::SameBytes;

namespace {

class DrawingArchive : public DrawingTest {};

constexpr uint32_t kNone = 0xFFFFFFFF;

// Starts a tagged record: 0xFFFF, a zero word, then the class name behind a 16-bit length.
// LoadTagged needs this prefix to choose the class, whereas LoadRecord fills an object that
// already exists and gets bytes without it.
Bytes& ClassRecord(Bytes& b, const char* name) {
    return b.u16(0xFFFF).u16(0).u16(static_cast<uint16_t>(strlen(name))).ascii(name);
}

// Name, rectangle words, version 400, enabled, visible, no group.
Bytes& BaseStart(Bytes& b, const char* name, Rect r) {
    // The name's length takes one byte, so this helper suits short names; a length of 256 would
    // wrap to 0.
    b.u8(static_cast<uint8_t>(strlen(name))).ascii(name);
    b.i16(static_cast<int16_t>(r.left)).i16(static_cast<int16_t>(r.top));
    b.i16(static_cast<int16_t>(r.right)).i16(static_cast<int16_t>(r.bottom));
    // The 400 stays even in the version 300 tests. There the layout follows the version passed to
    // LoadRecord, not this word.
    return b.u32(400).u32(1).u32(1).i16(-1).u8(0);
}

// Default anchors at the given positions, ids from 0.
Bytes& Anchors(Bytes& b, std::initializer_list<int> positions) {
    // The count is written twice with -1 between, so four anchors begin 4, -1, 4. An object
    // without anchors still writes 0, -1, 0, as the polyline body does.
    b.i16(static_cast<int16_t>(positions.size()))
        .i16(-1)
        .u16(static_cast<uint16_t>(positions.size()));
    int id = 0;
    for (int position : positions) {
        b.i16(static_cast<int16_t>(position)).i32(0).i32(0).u32(1).i16(static_cast<int16_t>(id++));
        b.i16(0).i16(99).i16(0).i16(99).i16(0).u32(kNone).u32(0);
    }
    return b;
}

// Not the root, no angle, then drawing and line style.
Bytes& BaseEnd(Bytes& b, int drawingStyle, int lineStyle) {
    // A zero angle ends the rotation part. With another angle, four 16-bit bounds of the unrotated
    // rectangle follow it before the styles, which is why the turned ellipse test writes this part
    // by hand. Version 300 records stop after the angle.
    return b.u8(0)
        .f64(0.0)
        .u32(static_cast<uint32_t>(drawingStyle))
        .u32(static_cast<uint32_t>(lineStyle));
}

// Fill, line, line width, pen style, drawing style, line style.
Bytes& DrawPart(Bytes& b, uint32_t fill, uint32_t line, int width, int drawingStyle,
                int lineStyle) {
    // Colours hold red in the low byte, so platform::RGB(255, 0, 0) is 0x0000FF and blue is
    // 0xFF0000. Both styles repeat what BaseEnd wrote, so a caller has to pass the same pair to
    // both helpers to match a stored object.
    return b.u32(fill)
        .u32(line)
        .i32(width)
        .i32(0)
        .u32(static_cast<uint32_t>(drawingStyle))
        .u32(static_cast<uint32_t>(lineStyle));
}

QByteArray RectGolden() {
    Bytes b;
    ClassRecord(b, "clsRectObj");
    BaseStart(b, "Box", Rect(10, 20, 110, 70));
    // The positions are the bit numbers of the mask given to SetDefaultAnchors: 0xF0 sets bits 4
    // to 7, and the ellipse's 0x1F0 adds bit 8.
    Anchors(b, {4, 5, 6, 7});
    BaseEnd(b, 1, 2);
    DrawPart(b, 0x0000FF, 0x000000, 2, 1, 2);
    return b;
}

QByteArray EllipseGolden() {
    Bytes b;
    ClassRecord(b, "clsCircleObj");
    BaseStart(b, "Oval", Rect(-20, 5, 60, 45));
    Anchors(b, {4, 5, 6, 7, 8});
    BaseEnd(b, 0, 0);
    DrawPart(b, 0x00FF00, 0xFF0000, 3, 0, 0);
    return b;
}

Bytes& FontRecord(Bytes& b) {
    // Height, weight and italic come first, and 15 is the length of the face name. The escapement
    // has no place in here; the text object stores it itself, ahead of this record.
    b.i32(-16).i32(700).u8(1).u8(0).u8(34).u8(15).ascii("Liberation Sans");
    return b.u8(0).u8(0).u8(0).u8(4);
}

QByteArray TextGolden() {
    Bytes b;
    ClassRecord(b, "clsTextObj");
    BaseStart(b, "Label", Rect(0, 0, 80, 40));
    Anchors(b, {4, 5, 6, 7});
    BaseEnd(b, 0, 0);
    DrawPart(b, kNone, 0x000000, 0, 0, 0);
    // Nine bytes: two for "Hi", two for the line break and five for "there". Then come the
    // alignment, the escapement of 900 and the text colour, blue.
    b.u8(9).ascii("Hi\r\nthere");
    b.i32(2).i32(900).u32(0x00FF0000);
    FontRecord(b);
    return b;
}

// The link: top-right to bottom-left, not swapped; the second end on anchor 3 of "Box".
QByteArray LineGolden() {
    Bytes b;
    ClassRecord(b, "clsLineObj");
    BaseStart(b, "Arrow", Rect(5, 5, 55, 35));
    // The link stands where other objects have their anchors: corner code 2, the swap flag, then a
    // count of two ends. An end is an anchor number and a target name; -1 with an empty name means
    // unattached.
    b.i32(2).u8(0).u16(2).i16(-1).u8(0).i16(3).u8(3).ascii("Box");
    BaseEnd(b, 0, 1);
    DrawPart(b, kNone, 0x0000FF, 4, 0, 1);
    // Arrowheads at both ends, height 12, a colour word, type 5 and length 16. The polyline's
    // arrow part has no such colour word, so the two layouts can't share a helper.
    b.i32(3).u16(12).u32(kNone).i32(5).i32(16);
    return b;
}

// Three points (10, 10), (60, 10), (60, 40), stored relative to the centre (35, 25).
Bytes& PolylineBody(Bytes& b, const char* name) {
    BaseStart(b, name, Rect(10, 10, 60, 40));
    // This mark separates the current layout from the older one, which has a list at the same
    // place.
    b.u32(0xEFBF3449);
    b.i16(0).i16(-1).u16(0); // no anchors
    BaseEnd(b, 0, 0);
    DrawPart(b, kNone, 0x000000, 15, 0, 0);
    b.i32(2).u16(20).i32(3).i32(20);
    // Each point has the centre subtracted: (10, 10) becomes (10 - 35, 10 - 25) = (-25, -15), and
    // (60, 40) becomes (25, 15). The count in front is 16 bits wide.
    b.u16(3).i32(-25).i32(-15).i32(25).i32(-15).i32(25).i32(15);
    return b;
}

QByteArray PolylineGolden(const char* className) {
    Bytes b;
    ClassRecord(b, className);
    return PolylineBody(b, "Stroke");
}

// Gives a polyline, brush or pen the values PolylineBody writes. The arrowhead height and length
// of 20 aren't set here, so the golden record also pins the defaults of the constructors.
template <typename T> void MakePolyline(T& stroke, DrawingTest& /*unused*/) {
    stroke.m_name = QStringLiteral("Stroke");
    stroke.SetVertices({{10, 10}, {60, 10}, {60, 40}});
    stroke.m_fillColor = kNone;
    stroke.m_lineColor = 0;
    stroke.m_lineWidth = 15;
    stroke.m_arrowhead = clsBaseLineObj::kArrowEnd;
    stroke.m_arrowheadType = 3;
}

} // namespace

TEST_F(DrawingArchive, RectangleAndEllipseAreStoredAsTabled) {
    auto* rect = Add<clsRectObj>(Rect(10, 20, 110, 70));
    rect->m_name = QStringLiteral("Box");
    rect->m_anchors.SetDefaultAnchors(0xF0);
    rect->m_fillColor = platform::RGB(255, 0, 0);
    rect->m_lineColor = 0;
    rect->m_lineWidth = 2;
    rect->m_drawingStyle = clsLumenObj::kTranslucent;
    rect->m_lineStyle = clsLumenObj::kDash;
    EXPECT_TRUE(SameBytes(RectGolden(), StoreRecord(*rect, true)));

    // No styles are set on the ellipse, so the zeros in its golden record check the values a new
    // object starts with.
    auto* oval = Add<clsCircleObj>(Rect(-20, 5, 60, 45));
    oval->m_name = QStringLiteral("Oval");
    oval->m_anchors.SetDefaultAnchors(0x1F0);
    oval->m_fillColor = platform::RGB(0, 255, 0);
    oval->m_lineColor = platform::RGB(0, 0, 255);
    oval->m_lineWidth = 3;
    EXPECT_TRUE(SameBytes(EllipseGolden(), StoreRecord(*oval, true)));
}

TEST_F(DrawingArchive, TextIsStoredWithItsFontAndKeepsItsOrientation) {
    auto* text = Add<clsTextObj>(Rect(0, 0, 80, 40));
    text->m_name = QStringLiteral("Label");
    text->m_anchors.SetDefaultAnchors(0xF0);
    text->m_fillColor = kNone;
    text->m_lineColor = 0;
    text->m_text = QStringLiteral("Hi\r\nthere");
    text->m_alignment = clsTextObj::kAlignRight;
    text->m_textColor = platform::RGB(0, 0, 255);
    ASSERT_TRUE(
        text->m_font.SetText(QStringLiteral("-16,0,900,0,700,1,0,0,0,0,0,4,34,Liberation Sans")));
    EXPECT_TRUE(SameBytes(TextGolden(), StoreRecord(*text, true)));

    auto loaded = LoadTagged(TextGolden());
    auto* read = dynamic_cast<clsTextObj*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_text, QStringLiteral("Hi\r\nthere"));
    // The first line isn't in the record; loading has to derive it by cutting the text at the line
    // break.
    EXPECT_EQ(read->m_firstLine, QStringLiteral("Hi"));
    EXPECT_EQ(read->m_font.LogFont().lfEscapement, 900);
    EXPECT_EQ(read->m_font.LogFont().FaceName(), QStringLiteral("Liberation Sans"));
}

TEST_F(DrawingArchive, StraightLineStoresItsLinkInsideTheObjectRecord) {
    auto* line = Add<clsLineObj>(Rect(5, 5, 55, 35));
    line->m_name = QStringLiteral("Arrow");
    line->m_link.m_cornerCode = clsLineEndLink::kTopRightToBottomLeft;
    line->m_link.m_swap = false;
    line->m_link.m_ends[1] = {QStringLiteral("Box"), 3};
    line->m_lineColor = platform::RGB(255, 0, 0);
    line->m_lineWidth = 4;
    line->m_lineStyle = clsLumenObj::kDot;
    line->m_arrowhead = clsBaseLineObj::kArrowBoth;
    line->m_arrowheadHeight = 12;
    line->m_arrowheadType = 5;
    line->m_arrowheadLength = 16;
    EXPECT_TRUE(SameBytes(LineGolden(), StoreRecord(*line, true)));

    auto loaded = LoadTagged(LineGolden());
    auto* read = dynamic_cast<clsLineObj*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_link.m_cornerCode, clsLineEndLink::kTopRightToBottomLeft);
    EXPECT_EQ(read->m_link.m_ends[1].target, QStringLiteral("Box"));
    EXPECT_FALSE(read->m_link.IsStartAttached());
    // The corner code alone decides which corners the ends take: from the top right of (5, 5, 55,
    // 35), the first end is (55, 5).
    EXPECT_EQ(read->m_link.GetFirstEndPoint(), Point(55, 5));
}

TEST_F(DrawingArchive, PolylineBrushAndPenDifferOnlyInTheirClassNames) {
    clsPolyLineObj polyline;
    clsBrushObj brush;
    clsPenObj pen;
    MakePolyline(polyline, *this);
    MakePolyline(brush, *this);
    MakePolyline(pen, *this);
    EXPECT_TRUE(SameBytes(PolylineGolden("clsPolyLineObj"), StoreRecord(polyline, true)));
    EXPECT_TRUE(SameBytes(PolylineGolden("clsBrushObj"), StoreRecord(brush, true)));
    EXPECT_TRUE(SameBytes(PolylineGolden("clsPenObj"), StoreRecord(pen, true)));

    auto loaded = LoadTagged(PolylineGolden("clsPenObj"));
    auto* read = dynamic_cast<clsPenObj*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetVertexCount(), 3);
    // Loading adds the centre back: (25, 15) + (35, 25) = (60, 40).
    EXPECT_EQ(read->GetVertex(2), Point(60, 40));
    EXPECT_EQ(read->m_arrowheadType, 3);
}

TEST_F(DrawingArchive, EveryTypeRoundTripsByteIdentical) {
    const QByteArray goldens[] = {RectGolden(),
                                  EllipseGolden(),
                                  TextGolden(),
                                  LineGolden(),
                                  PolylineGolden("clsPolyLineObj"),
                                  PolylineGolden("clsBrushObj"),
                                  PolylineGolden("clsPenObj")};
    // Loading and storing again catches a field that is read but dropped or altered, which
    // comparing stored bytes alone would miss.
    for (const QByteArray& golden : goldens) {
        auto loaded = LoadTagged(golden);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(SameBytes(golden, StoreRecord(*loaded, true)));
    }
}

TEST_F(DrawingArchive, RotatedRectangleAndLineAtANegativePlaceRoundTrip) {
    auto* rect = Add<clsRectObj>(Rect(-30, -10, 50, 40));
    rect->SetAngle(30.0);
    rect->Update(true, 0);
    const QByteArray stored = StoreRecord(*rect, true);
    auto loaded = LoadTagged(stored);
    auto* read = dynamic_cast<clsRectObj*>(loaded.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetTracker()->m_dAngle, 30.0);
    // These are the bounds before turning. Storing the enclosing rectangle in their place would
    // make the shape grow with each save.
    EXPECT_EQ(read->GetTracker()->m_rectBounds, Rect(-30, -10, 50, 40));
    EXPECT_TRUE(SameBytes(stored, StoreRecord(*read, true)));
}

// Version 300: no styles in the object record, no drawing object part; each class's
// older part carries the colours and width.
TEST_F(DrawingArchive, Version300RecordsTakeTheirColoursFromTheOlderParts) {
    {
        Bytes b;
        BaseStart(b, "Box", Rect(0, 0, 40, 30));
        Anchors(b, {4, 5, 6, 7});
        b.u8(0).f64(0.0);
        // Green fill, red line, width 3 and pen style 2. The 7 and 8 are consumed but must not
        // reach the styles, which stay 0. The ellipse's older part ends after the pen style,
        // without these two words.
        b.u32(0x00FF00).u32(0x0000FF).i32(3).i32(2).u32(7).u32(8);
        clsRectObj rect;
        LoadRecord(rect, b, 300);
        EXPECT_EQ(rect.m_fillColor, platform::RGB(0, 255, 0));
        EXPECT_EQ(rect.m_lineColor, platform::RGB(255, 0, 0));
        EXPECT_EQ(rect.m_lineWidth, 3);
        EXPECT_EQ(rect.m_penStyle, 2);
        EXPECT_EQ(rect.m_drawingStyle, 0);
        EXPECT_EQ(rect.m_lineStyle, 0);
    }
    {
        Bytes b;
        BaseStart(b, "Oval", Rect(0, 0, 40, 30));
        Anchors(b, {4, 5, 6, 7, 8});
        b.u8(0).f64(0.0);
        b.u32(0x00FF00).u32(0x0000FF).i32(3).i32(2);
        clsCircleObj oval;
        LoadRecord(oval, b, 300);
        EXPECT_EQ(oval.m_fillColor, platform::RGB(0, 255, 0));
        EXPECT_EQ(oval.m_lineWidth, 3);
    }
    {
        Bytes b;
        BaseStart(b, "Label", Rect(0, 0, 40, 30));
        Anchors(b, {4, 5, 6, 7});
        b.u8(0).f64(0.0);
        b.u32(kNone).u32(0).i32(1).i32(0).u32(0).u32(0);
        b.u8(5).ascii("Hello").i32(0).i32(0);
        FontRecord(b);
        clsTextObj text;
        // The older text part carries no text colour. An unusual value set beforehand shows that
        // loading leaves the field alone instead of clearing it.
        text.m_textColor = platform::RGB(1, 2, 3);
        LoadRecord(text, b, 300);
        EXPECT_EQ(text.m_text, QStringLiteral("Hello"));
        EXPECT_EQ(text.m_alignment, clsTextObj::kAlignLeft);
        EXPECT_EQ(text.m_textColor, platform::RGB(1, 2, 3));
        EXPECT_EQ(text.m_font.LogFont().lfHeight, -16);
    }
    {
        Bytes b;
        BaseStart(b, "Arrow", Rect(0, 0, 40, 30));
        // A link with no ends at all is accepted, unlike the link with one end among the damaged
        // records.
        b.i32(0).u8(1).u16(0);
        b.u8(0).f64(0.0);
        // Three words, of which the last is the line colour; 11 and 12 are there to show up if the
        // reader takes the wrong one.
        b.u32(11).u32(12).u32(0x0000FF);
        b.i32(1).u16(9).u32(kNone).i32(4).i32(10);
        clsLineObj line;
        LoadRecord(line, b, 300);
        EXPECT_EQ(line.m_lineColor, platform::RGB(255, 0, 0));
        EXPECT_EQ(line.m_arrowhead, 1);
        EXPECT_EQ(line.m_arrowheadHeight, 9);
        EXPECT_EQ(line.m_arrowheadType, 4);
        EXPECT_EQ(line.m_arrowheadLength, 10);
    }
}

TEST_F(DrawingArchive, Version300PolylineSkipsTheOlderListInPlaceOfTheMark) {
    Bytes b;
    BaseStart(b, "Old", Rect(0, 0, 20, 20));
    // The list holds a count of 2, then per entry a 16-bit number and a string: 1 with "abc", 2
    // with an empty one. Misjudging its length would shift everything that follows.
    b.u32(1).u8(7).i16(2).u16(1).u8(3).ascii("abc").u16(2).u8(0); // the older list
    b.i16(0).i16(-1).u16(0);
    b.u8(0).f64(0.0);
    b.i32(0).i32(5).u32(0x00FFFF).u32(0x000080); // pen style, width, fill, line
    // The arrow part stops after the height, and the point count follows directly. Type and length
    // therefore keep their initial values.
    b.i32(0).u16(20);
    b.u16(2).i32(-10).i32(-10).i32(10).i32(10);
    clsPolyLineObj polyline;
    LoadRecord(polyline, b, 300);
    EXPECT_EQ(polyline.m_lineWidth, 5);
    EXPECT_EQ(polyline.m_fillColor, platform::RGB(255, 255, 0));
    EXPECT_EQ(polyline.m_lineColor, platform::RGB(128, 0, 0));
    EXPECT_EQ(polyline.m_arrowheadType, 2); // the constructor's
    EXPECT_EQ(polyline.GetVertex(1), Point(20, 20));
}

TEST_F(DrawingArchive, RotatedEllipseTurnedInsideOutLoadsAsAFiniteOutline) {
    // Unrotated bounds 20 wide and -20 high, turned by 30 degrees.
    Bytes b;
    ClassRecord(b, "clsCircleObj");
    BaseStart(b, "Oval", Rect(0, 0, 20, 20));
    Anchors(b, {4, 5, 6, 7, 8});
    // The bounds read left 0, top 20, right 20, bottom 0, so the height is 0 - 20 = -20.
    b.u8(0).f64(30.0).i16(0).i16(20).i16(20).i16(0).u32(0).u32(0);
    DrawPart(b, 0x00FF00, 0xFF0000, 1, 0, 0);
    auto loaded = LoadTagged(b);
    auto* oval = dynamic_cast<clsCircleObj*>(loaded.get());
    ASSERT_NE(oval, nullptr);
    // The outline is computed again from the loaded bounds. The limit of 20 is coarse: it detects
    // runaway coordinates, not small errors of shape.
    oval->Update(true, 0);
    for (const Point& p : oval->GetPoints()) {
        EXPECT_LE(std::abs(p.x), 20);
        EXPECT_LE(std::abs(p.y), 20);
    }
}

TEST_F(DrawingArchive, StoredLineWidthsStayWithinWhatTheLineWidthValueOffers) {
    struct Case {
        int stored;
        int kept;
    };
    // Loading clamps the width to 0 to 100 rather than rejecting the record: the huge value
    // becomes 100, -5 becomes 0, and 7 passes unchanged.
    for (const Case c : {Case{2139062143, 100}, Case{-5, 0}, Case{7, 7}}) {
        SCOPED_TRACE(c.stored);
        // A text object grows to fit inside its border: the width entered its arithmetic.
        Bytes b;
        ClassRecord(b, "clsTextObj");
        BaseStart(b, "Label", Rect(0, 0, 80, 40));
        Anchors(b, {4, 5, 6, 7});
        BaseEnd(b, 0, 0);
        DrawPart(b, kNone, 0x000000, c.stored, 0, 0);
        b.u8(2).ascii("Hi").i32(0).i32(0).u32(0);
        FontRecord(b);
        auto loaded = LoadTagged(b);
        auto* text = dynamic_cast<clsTextObj*>(loaded.get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->m_lineWidth, c.kept);
        // Updating runs the size arithmetic with the clamped width, so the test covers its use as
        // well as the field.
        text->Update(true, 0);
    }
}

TEST_F(DrawingArchive, StoredArrowheadSizesStayWithinWhatTheirValuesOffer) {
    // Height 20, type 3, then a length near 2^30 that overflowed the arrowhead geometry.
    QByteArray bytes = PolylineGolden("clsPolyLineObj");
    // The arrow part is found by its 14 bytes, not by a fixed offset. The replacement is just as
    // long, so the points behind it stay in place.
    const QByteArray arrowPart = Bytes().i32(2).u16(20).i32(3).i32(20);
    const qsizetype at = bytes.indexOf(arrowPart);
    ASSERT_GT(at, 0);
    const QByteArray hostile = Bytes().i32(2).u16(60000).i32(3).i32(0x44FFFFFF);
    bytes.replace(at, arrowPart.size(), hostile);
    auto loaded = LoadTagged(bytes);
    auto* polyline = dynamic_cast<clsPolyLineObj*>(loaded.get());
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->m_arrowheadHeight, clsBaseLineObj::kMaxArrowheadSize);
    EXPECT_EQ(polyline->m_arrowheadLength, clsBaseLineObj::kMaxArrowheadSize);
}

TEST_F(DrawingArchive, DamagedRecordsRaiseArchiveErrors) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        ClassRecord(b, "clsLineObj");
        BaseStart(b, "Line", Rect(0, 0, 10, 10));
        b.i32(0).u8(1).u16(1).i16(-1).u8(0); // a link with one end
        BaseEnd(b, 0, 0);
        cases.push_back({"link with one end", b});
    }
    {
        Bytes b;
        ClassRecord(b, "clsPolyLineObj");
        PolylineBody(b, "Stroke");
        QByteArray bytes = b;
        bytes.chop(3 * 8);
        bytes.chop(2);
        // The count 1000 is 0x03E8, stored low byte first. It needs 8000 bytes of points, but the
        // 16 zeros appended next cover two.
        bytes.append(QByteArray::fromHex("e803")); // 1000 points, none follow
        bytes.append(QByteArray(16, '\0'));
        cases.push_back({"polyline count beyond the bytes", bytes});
    }
    {
        Bytes b;
        ClassRecord(b, "clsPolyLineObj");
        BaseStart(b, "Old", Rect(0, 0, 20, 20));
        // At three bytes or more per entry, 30000 entries need at least 90000 bytes; one empty
        // entry follows.
        b.u32(1).u8(0).i16(30000).u16(1).u8(0);
        cases.push_back({"older list count beyond the bytes", b});
    }
    {
        QByteArray bytes = RectGolden();
        // Five bytes remove the last style word and one byte of the word before it, so the record
        // breaks off inside a value.
        bytes.chop(5);
        cases.push_back({"truncated rectangle", bytes});
    }
    {
        // Vertices about 4e9 apart would overflow the rectangle arithmetic of the first
        // update.
        Bytes b;
        ClassRecord(b, "clsPolyLineObj");
        PolylineBody(b, "Far");
        QByteArray bytes = b;
        // Removes the old count and its three points of 8 bytes together, so the new count of 2
        // matches the two points appended.
        bytes.chop(2 + 3 * 8);
        bytes.append(Bytes().u16(2).i32(-2000000000).i32(0).i32(2000000000).i32(0));
        cases.push_back({"polyline vertices off the page", bytes});
    }
    for (const Case& c : cases) {
        EXPECT_THROW(LoadTagged(c.bytes), ArchiveError) << c.what;
    }
}

TEST_F(DrawingArchive, TurnedShapesDrawTheSameAfterSavingAndLoading) {
    struct Case {
        Rect rect;
        double angle;
    };
    // Odd and even sides: the turned rectangle's middle falls half a pixel off the one it
    // was turned about.
    const Case cases[] = {{Rect(36, 20, 94, 85), 90.0},
                          {Rect(30, 25, 91, 70), 90.0},
                          {Rect(20, 30, 75, 64), -45.0},
                          {Rect(41, 17, 80, 90), 30.0},
                          {Rect(-31, -12, 40, 55), 90.0}};
    // Turned as the Object menu turns it: the angle set, the points turned, the rectangle
    // taken from them.
    const auto turned = [](clsLumenObj* shape, double angle) {
        shape->SetAngle(angle);
        shape->RebuildPoints();
        shape->Update(true, 0);
        return shape;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees");
        clsLumenObj* shapes[] = {turned(Add<clsCircleObj>(c.rect), c.angle),
                                 turned(Add<clsRectObj>(c.rect), c.angle)};
        for (clsLumenObj* shape : shapes) {
            auto read = LoadTagged(StoreRecord(*shape, true));
            auto* loaded = dynamic_cast<clsLumenObj*>(read.get());
            ASSERT_NE(loaded, nullptr);
            // The comparison allows no tolerance: a shift of one pixel after loading fails, both
            // in the bounds and in the drawn points.
            EXPECT_EQ(loaded->GetBoundRect(false), shape->GetBoundRect(false));
            EXPECT_EQ(loaded->GetDrawnPoints(), shape->GetDrawnPoints());
        }
    }
}
