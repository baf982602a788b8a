// Windows metafiles: an optional placeable header (bounding box and units per inch),
// the metafile header, then records of a size in 16-bit words and a function number.
// Parameters of most records are stored last first (y before x).

#include "platform/Win1252.h"
#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileCanvas.h"
#include "platform/imagekit/MetafileDecoder.h"

#include <algorithm>
#include <cmath>

namespace platform::imagekit {
namespace {

// The value that opens a file with a placeable header; without it DecodeWmf goes back to the start
// and expects the metafile header there.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// The two reads are separate statements because their order matters: as arguments of one call they
// could run in either order.
QPointF YX(ByteReader& p) {
    const int y = p.I16();
    const int x = p.I16();
    return QPointF(x, y);
}

// bottom, right, top, left
QRectF BoxBRTL(ByteReader& p) {
    // Declarators of one declaration are evaluated from left to right, so the reads follow the
    // stored order. The rectangle is not normalised: a mirrored box keeps its negative width or
    // height.
    const int b = p.I16(), r = p.I16(), t = p.I16(), l = p.I16();
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// Charges `count` points of the record before they are read: as many as it can hold.
void ChargePoints(MetafileCanvas& dc, const ByteReader& p, size_t count) {
    // A point takes 4 bytes. A record that claims 60000 points but has 20 bytes left is charged
    // for 5.
    dc.ChargePoints(qint64(std::min(count, p.Left() / 4)));
}

// `count` points, charged beforehand.
QPolygonF Points(ByteReader& p, size_t count) {
    QPolygonF points;
    // Bounded by the bytes left, so a large count alone reserves no memory.
    points.reserve(static_cast<qsizetype>(std::min(count, p.Left() / 4)));
    for (size_t i = 0; i < count; ++i) {
        const int x = p.I16();
        const int y = p.I16();
        points.append(QPointF(x, y));
    }
    return points;
}

// Reads the bytes as Windows-1252 whatever the selected font; the font record's character set is
// skipped as well.
QString AnsiText(ByteReader& p, size_t count) {
    const uint8_t* bytes = p.Take(count);
    return FromWin1252(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(count)));
}

// The DIB at the rest of the record, or a null image when it cannot be decoded.
QImage RestAsDib(ByteReader& p, MetafileCanvas& dc, MetafileCanvas::PictureUse use) {
    // The array is a view of the record's bytes, not a copy, so they have to stay in place while
    // it is in use. The reader does not move on, which makes this the last thing to call for a
    // record.
    return dc.DecodePicture(
        QByteArray::fromRawData(reinterpret_cast<const char*>(p.Data() + p.Pos()),
                                static_cast<qsizetype>(p.Left())),
        use);
}

// Plays one record on the canvas. The reader p holds the parameters of this record alone, and the
// caller finds the next record by its size, so a case may leave parameters unread. Within a case
// the reads have to follow the stored order, which is why values are often taken into locals
// before the canvas is called.
void PlayRecord(MetafileCanvas& dc, uint16_t function, ByteReader& p) {
    switch (function) {
    case 0x0103:
        dc.SetMapMode(p.I16());
        break;
    case 0x020B:
        dc.SetWindowOrg(YX(p));
        break;
    case 0x020C: {
        const QPointF e = YX(p);
        // YX has already put the pair in order, so x is the width and y the height; the sign is
        // passed on.
        dc.SetWindowExt(QSizeF(e.x(), e.y()));
        break;
    }
    case 0x020D:
        dc.SetViewportOrg(YX(p));
        break;
    case 0x020E: {
        const QPointF e = YX(p);
        dc.SetViewportExt(QSizeF(e.x(), e.y()));
        break;
    }
    case 0x0201:
        dc.SetBkColor(p.U32());
        break;
    case 0x0102:
        dc.SetBkMode(p.U16());
        break;
    case 0x0209:
        dc.SetTextColor(p.U32());
        break;
    case 0x012E:
        dc.SetTextAlign(p.U16());
        break;
    case 0x0106:
        dc.SetPolyFillMode(p.U16());
        break;
    case 0x001E:
        dc.SaveDC();
        break;
    case 0x0127:
        // Signed, since GDI counts a negative level back from the current state: -1 is the state
        // saved last.
        dc.RestoreDC(p.I16());
        break;
    case 0x02FA: { // CREATEPENINDIRECT
        MetaPen pen;
        pen.style = p.U16();
        pen.width = p.I16();
        // The pen width is stored as a point; its y half has no use.
        p.Skip(2);
        pen.colour = p.U32();
        // Records name objects by their place in the object table, not by an identifier, so the
        // order of the AddObject calls has to match the order of the creating records.
        dc.AddObject(pen);
        break;
    }
    case 0x02FC: { // CREATEBRUSHINDIRECT
        MetaBrush brush;
        brush.style = p.U16();
        brush.colour = p.U32();
        brush.hatch = p.U16();
        dc.AddObject(brush);
        break;
    }
    case 0x02FB: { // CREATEFONTINDIRECT
        MetaFont font;
        font.height = p.I16();
        p.Skip(2); // width
        font.escapement = p.I16();
        p.Skip(2); // orientation
        font.weight = p.I16();
        font.italic = p.U8() != 0;
        font.underline = p.U8() != 0;
        font.strikeOut = p.U8() != 0;
        p.Skip(5); // character set, precisions, quality, pitch
        // The name takes at most 32 bytes, less when the record is shorter, and ends at its first
        // zero byte. Without a zero the whole field is the name, so the search must stop at the
        // limit.
        const size_t limit = std::min<size_t>(p.Left(), 32);
        const uint8_t* face = p.Take(limit);
        const size_t length = std::find(face, face + limit, 0) - face;
        font.face = FromWin1252(QByteArray(reinterpret_cast<const char*>(face), qsizetype(length)));
        dc.AddObject(font);
        break;
    }
    case 0x0142: { // DIBCREATEPATTERNBRUSH
        p.Skip(4); // style, colour usage
        MetaBrush brush;
        brush.style = 3;
        brush.colour = 0x808080;
        // The image may be null when the bitmap cannot be decoded. The brush is added all the
        // same, with its grey colour, so that later objects keep their numbers.
        brush.pattern = RestAsDib(p, dc, MetafileCanvas::PictureUse::Pattern);
        dc.AddObject(brush);
        break;
    }
    case 0x01F9:
        // The bitmap of this record is not read; a plain grey brush takes its place in the object
        // table.
        dc.AddObject(MetaBrush{0, 0x808080, 0, {}});
        break;   // old pattern brush
    case 0x00F7: // CREATEPALETTE
    case 0x06FF:
        // A placeholder that only takes up a number. If a brush, a palette and a pen are created
        // in turn, the pen is object 2; without the placeholder it would become object 1 and later
        // selections would pick the wrong object.
        dc.AddObject(MetaOther{});
        break; // CREATEREGION
    case 0x012D:
        dc.SelectObject(p.U16());
        break;
    case 0x01F0:
        dc.DeleteObject(p.U16());
        break;
    case 0x0214:
        dc.MoveTo(YX(p));
        break;
    case 0x0213:
        dc.LineTo(YX(p));
        break;
    case 0x0325:
    case 0x0324: {
        const size_t count = p.U16();
        // Charged before Points runs, so that the budget can refuse the record before its points
        // are stored.
        ChargePoints(dc, p, count);
        const QPolygonF points = Points(p, count);
        function == 0x0325 ? dc.Polyline(points) : dc.Polygon(points);
        break;
    }
    // All the counts come first, then the points of all polygons in one sequence. Counts of 3 and
    // 4 are followed by 7 points, the first 3 of which form the first polygon.
    case 0x0538: { // POLYPOLYGON
        const size_t n = p.U16();
        std::vector<size_t> counts;
        // Cannot overflow even in 32 bits: 65535 counts of 65535 make 4294836225.
        size_t total = 0;
        for (size_t i = 0; i < n; ++i) {
            counts.push_back(p.U16());
            total += counts.back();
        }
        // Every polygon's points and close, before the first is read.
        dc.ChargePoints(qint64(n));
        ChargePoints(dc, p, total);
        std::vector<QPolygonF> polygons;
        polygons.reserve(n);
        for (size_t count : counts) {
            polygons.push_back(Points(p, count));
        }
        dc.PolyPolygon(polygons);
        break;
    }
    case 0x041B:
        dc.Rectangle(BoxBRTL(p));
        break;
    case 0x0418:
        dc.Ellipse(BoxBRTL(p));
        break;
    case 0x061C: {
        // The corner size is stored before the box, so it has to be read in a statement of its
        // own.
        const QPointF corner = YX(p);
        dc.RoundRect(BoxBRTL(p), QSizeF(corner.x(), corner.y()));
        break;
    }
    case 0x0817:
    case 0x081A:
    case 0x0830: {
        // Stored last first, so the end point precedes the start point and the box comes last.
        const QPointF end = YX(p);
        const QPointF start = YX(p);
        const QRectF box = BoxBRTL(p);
        const auto kind = function == 0x0817   ? MetafileCanvas::ArcKind::Arc
                          : function == 0x081A ? MetafileCanvas::ArcKind::Pie
                                               : MetafileCanvas::ArcKind::Chord;
        dc.ArcShape(kind, box, start, end);
        break;
    }
    case 0x0521: { // TEXTOUT
        const size_t count = p.U16();
        // The string stands before the position here, so it is read before YX runs.
        const QString text = AnsiText(p, count);
        // Strings are padded to whole 16-bit words: 5 characters are followed by one filler byte.
        p.Skip(count & 1);
        dc.Text(YX(p), text, false, nullptr);
        break;
    }
    case 0x0A32: { // EXTTEXTOUT
        const QPointF at = YX(p);
        const size_t count = p.U16();
        const uint16_t options = p.U16();
        QRectF clip;
        // The rectangle is present only when the record is opaque (2) or clipped (4). Reading it
        // without either flag would take the first 8 bytes of the text for coordinates.
        const bool hasRect = (options & 6) != 0;
        if (hasRect) {
            // Unlike the boxes of the shapes, this one is stored left, top, right, bottom.
            const int l = p.I16(), t = p.I16(), r = p.I16(), b = p.I16();
            clip = QRectF(QPointF(l, t), QPointF(r, b));
        }
        dc.Text(at, AnsiText(p, count), (options & 2) != 0, hasRect ? &clip : nullptr);
        break;
    }
    case 0x061D: { // PATBLT
        p.Skip(4);
        const int h = p.I16(), w = p.I16();
        const QPointF at = YX(p);
        dc.PatBlt(QRectF(at, QSizeF(w, h)));
        break;
    }
    case 0x0F43: { // STRETCHDIB
        const uint32_t rop = p.U32();
        p.Skip(2); // colour usage
        const int sh = p.I16(), sw = p.I16(), sy = p.I16(), sx = p.I16();
        const int dh = p.I16(), dw = p.I16();
        const QPointF at = YX(p);
        // Every fixed parameter has to be read by now, because the bitmap is whatever remains of
        // the record.
        const QImage dib = RestAsDib(p, dc, MetafileCanvas::PictureUse::Drawn);
        dc.StretchDib(QRectF(at, QSizeF(dw, dh)), QRectF(sx, sy, sw, sh), dib, rop);
        break;
    }
    case 0x0B41:   // DIBSTRETCHBLT
    case 0x0940: { // DIBBITBLT
        const bool stretch = function == 0x0B41;
        // The bytes read before the bitmap: 4 for the raster operation plus eight 16-bit values
        // make 20; without the source size there are six, which make 16.
        const size_t fixed = stretch ? 20 : 16;
        if (p.Left() <= fixed) {
            break; // without a bitmap it only fills with the brush: not used by pictures
        }
        const uint32_t rop = p.U32();
        int sh = 0, sw = 0;
        if (stretch) {
            sh = p.I16();
            sw = p.I16();
        }
        const int sy = p.I16(), sx = p.I16();
        const int dh = p.I16(), dw = p.I16();
        const QPointF at = YX(p);
        const QImage dib = RestAsDib(p, dc, MetafileCanvas::PictureUse::Drawn);
        // This record has no source size, as it copies without scaling; the source takes the size
        // of the destination.
        if (!stretch) {
            sw = dw;
            sh = dh;
        }
        dc.StretchDib(QRectF(at, QSizeF(dw, dh)), QRectF(sx, sy, sw, sh), dib, rop);
        break;
    }
    default:
        break; // records that do not change the picture (escapes, clipping, ...)
    }
}

} // namespace

// Finds the size of the picture first, then plays the records onto a canvas of that size. The size
// comes from the placeable header or, failing that, from a search through the records for a window
// extent.
QImage DecodeWmf(const QByteArray& data, ImageBudget& budget) {
    ByteReader r(data, "metafile");
    QRectF box;
    int width = 0, height = 0;
    // The placeable header has 22 bytes. A shorter file is not probed for it, and a wrong key
    // sends the reader back to the start.
    if (r.Left() >= 22 && r.U32() == kPlaceableKey) {
        r.Skip(2);
        const int l = r.I16(), t = r.I16(), rr = r.I16(), b = r.I16();
        const int inch = r.U16();
        r.Skip(6);
        if (inch == 0) {
            r.Damaged("the units per inch are 0");
        }
        box = QRectF(QPointF(l, t), QPointF(rr, b));
        // Units divided by units per inch give inches: a box 2880 wide at 1440 per inch becomes 2
        // * kMetafileDpi pixels. The absolute value allows for mirrored boxes, whose sign stays in
        // box for the window extent.
        width = qRound(std::abs(rr - l) * double(kMetafileDpi) / inch);
        height = qRound(std::abs(b - t) * double(kMetafileDpi) / inch);
    } else {
        r.Seek(0);
    }
    const size_t start = r.Pos();
    const uint16_t type = r.U16();
    const uint16_t headerWords = r.U16();
    r.Skip(6); // version, size
    const size_t objects = r.U16();
    if ((type != 1 && type != 2) || headerWords != 9) {
        r.Damaged("it is no Windows metafile");
    }
    // The header has 9 words, 18 bytes, of which only 12 have been read.
    r.Seek(start + 18);
    const size_t firstRecord = r.Pos();

    // Also true for a placeable box with neither width nor height, which is then sized from the
    // records too.
    if (box.isNull()) {
        // No physical size: the first window extent, scaled down to the default side.
        while (r.Left() >= 6) {
            const size_t at = r.Pos();
            const uint32_t words = r.U32();
            const uint16_t function = r.U16();
            // Three words are already read, so the rest of the record must fit in the bytes left.
            // Fewer than three words would not move the search past this record, and it could loop
            // forever. A bad record only ends the search here; playing reports it.
            if (words < 3 || words > r.Left() / 2 + 3 || function == 0) {
                break;
            }
            if (function == 0x020C) {
                const QPointF e = YX(r);
                box = QRectF(0, 0, std::abs(e.x()), std::abs(e.y()));
                break;
            }
            r.Seek(at + size_t(words) * 2);
        }
        if (box.isEmpty()) {
            r.Damaged("it gives no picture size");
        }
        // An extent twice as long as the default side is halved; a smaller one keeps one pixel per
        // unit.
        const double scale =
            std::min(1.0, kMetafileDefaultSide / std::max(box.width(), box.height()));
        width = std::max(1, qRound(box.width() * scale));
        height = std::max(1, qRound(box.height() * scale));
        r.Seek(firstRecord);
    }
    const QSize size(std::max(width, 1), std::max(height, 1));
    return RenderMetafile(size, QTransform(), kMetafileDpi / 25.4, objects, budget, "metafile",
                          [&](MetafileCanvas& dc) {
                              // The starting map puts the whole box on the whole picture; records
                              // may change it afterwards. The mode goes first because GDI ignores
                              // extents in its fixed modes.
                              dc.SetMapMode(MetafileCanvas::MM_ANISOTROPIC);
                              dc.SetWindowOrg(box.topLeft());
                              dc.SetWindowExt(box.size());
                              dc.SetViewportExt(QSizeF(size));
                              // Playing starts at the first record wherever the search above left
                              // the reader.
                              r.Seek(firstRecord);
                              while (!r.AtEnd()) {
                                  const size_t at = r.Pos();
                                  const uint32_t words = r.U32();
                                  const uint16_t function = r.U16();
                                  // Checked before the parameter length is worked out: fewer than
                                  // 3 words would make the subtraction of 6 below wrap around.
                                  if (words < 3 || size_t(words) * 2 > r.Size() - at) {
                                      r.Damaged("a record lies outside the file");
                                  }
                                  if (function == 0) {
                                      break;
                                  }
                                  dc.Budget().ChargeRecord("metafile");
                                  // A record of 5 words has 10 bytes; less 6 for size and
                                  // function, 4 bytes of parameters remain.
                                  ByteReader params(r.Data() + r.Pos(), size_t(words) * 2 - 6,
                                                    "metafile");
                                  PlayRecord(dc, function, params);
                                  r.Seek(at + size_t(words) * 2);
                              }
                          });
}

} // namespace platform::imagekit
