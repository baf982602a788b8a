// Enhanced metafiles: records of a 32-bit type and a 32-bit size in bytes, the first
// the header with the picture's frame (hundredths of a millimetre) and the reference
// device's size in pixels and millimetres.

#include "platform/ByteOrder.h"
#include "platform/imagekit/ByteReader.h"
#include "platform/imagekit/ImageBudget.h"
#include "platform/imagekit/MetafileCanvas.h"
#include "platform/imagekit/MetafileDecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace platform::imagekit {
namespace {

// Replays an enhanced metafile on a canvas to make a QImage. DecodeMetafile picks the format by
// its signature, and DecodeEmf checks the header, derives the picture size and the device-to-image
// transform, and gives RenderMetafile a callback that walks the records. PlayRecord gets two
// readers for each record: one past the type and size for fields in order, one over the whole
// record for data found by offset. The fields are read strictly in file order, so reads must not
// be reordered or dropped. Point counts are checked against the record and charged before memory
// is taken for them.
constexpr uint32_t kEmfSignature = 0x464D4520; // " EMF"

// The two reads are separate statements because C++ does not fix the order in which arguments are
// evaluated; inside one call, x and y could come out swapped.
QPointF PointL(ByteReader& p) {
    const int x = p.I32();
    const int y = p.I32();
    return QPointF(x, y);
}

// A point of 16-bit (small) or 32-bit coordinates.
QPointF PointOf(ByteReader& p, bool small) {
    if (!small) {
        return PointL(p);
    }
    const int x = p.I16();
    const int y = p.I16();
    return QPointF(x, y);
}

// Stored as left, top, right, bottom. The width is right minus left, with nothing added, and is
// negative when the corners are reversed.
QRectF RectL(ByteReader& p) {
    const QPointF a = PointL(p);
    const QPointF b = PointL(p);
    return QRectF(a, b);
}

// The six floats are stored in the order QTransform takes them: the four matrix terms row by row,
// then the shift. The bits are read as an integer and copied, so 0x3F800000 becomes 1.0.
QTransform XForm(ByteReader& p) {
    float m[6];
    for (float& v : m) {
        const uint32_t bits = p.U32();
        std::memcpy(&v, &bits, sizeof v);
        // A NaN or infinity would spread to every point mapped through the matrix, so that term
        // becomes 0.
        if (!std::isfinite(v)) {
            v = 0;
        }
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Points after the bounds and a count; 16-bit or 32-bit coordinates. The points are
// charged before they are read.
QPolygonF CountedPoints(MetafileCanvas& dc, ByteReader& p, bool small) {
    p.Skip(16);
    const uint32_t count = p.U32();
    // Dividing what is left avoids a product that could wrap: 0x20000001 points of 8 bytes come to
    // 8 in 32 bits. With 40 bytes left, 10 small or 5 large points are accepted.
    if (count > p.Left() / (small ? 4 : 8)) {
        p.Damaged("a point count exceeds its record");
    }
    dc.ChargePoints(count);
    QPolygonF points;
    points.reserve(static_cast<qsizetype>(count));
    for (uint32_t i = 0; i < count; ++i) {
        points.append(PointOf(p, small));
    }
    return points;
}

// After the bounds come the number of figures, the total of points, one count per figure, and then
// the points of all figures in a single run.
std::vector<QPolygonF> PolyPoints(MetafileCanvas& dc, ByteReader& p, bool small) {
    p.Skip(16);
    const uint32_t polys = p.U32();
    const uint32_t total = p.U32();
    if (polys > p.Left() / 4) {
        p.Damaged("a polygon count exceeds its record");
    }
    dc.ChargePoints(polys); // each figure's close, before the counts are read
    std::vector<uint32_t> counts(polys);
    // Summed in 64 bits so that the counts cannot wrap round to the stated total: twice 0x80000000
    // would be 0 in 32 bits.
    uint64_t sum = 0;
    for (uint32_t& c : counts) {
        c = p.U32();
        sum += c;
    }
    // The counts have been read by now, so what is left holds points only. Once the sum matches
    // and the total fits, no single count can exceed the record, which bounds the reserve for each
    // figure below.
    if (sum != total || total > p.Left() / (small ? 4 : 8)) {
        p.Damaged("a point count exceeds its record");
    }
    dc.ChargePoints(total);
    std::vector<QPolygonF> result;
    result.reserve(polys);
    for (uint32_t c : counts) {
        QPolygonF poly;
        poly.reserve(qsizetype(c));
        for (uint32_t i = 0; i < c; ++i) {
            poly.append(PointOf(p, small));
        }
        result.push_back(poly);
    }
    return result;
}

// Bytes [offset, offset + size) of the record, or empty when they lie outside it.
QByteArray Slice(const ByteReader& record, uint32_t offset, uint32_t size) {
    // The offset is tested first so that the subtraction cannot go below zero, and offset + size,
    // which could wrap, is never formed. In a record of 100 bytes, offset 60 with size 40 fits and
    // size 41 gives an empty result.
    if (offset > record.Size() || size > record.Size() - offset) {
        return {};
    }
    return QByteArray(reinterpret_cast<const char*>(record.Data() + offset), qsizetype(size));
}

// The point records 2 to 8 (POLYBEZIER to POLYPOLYGON); small: their 16-bit twins.
void PlayPoints(MetafileCanvas& dc, uint32_t type, ByteReader& p, bool small) {
    // Callers pass only 2 to 8, so the default case stands for 8. Type 7 draws its lines one by
    // one, while type 8 hands over all figures together so that they are filled as one shape.
    switch (type) {
    case 2:
        dc.PolyBezier(CountedPoints(dc, p, small));
        break;
    case 3:
        dc.Polygon(CountedPoints(dc, p, small));
        break;
    case 4:
        dc.Polyline(CountedPoints(dc, p, small));
        break;
    case 5:
        dc.PolyBezierTo(CountedPoints(dc, p, small));
        break;
    case 6:
        dc.PolylineTo(CountedPoints(dc, p, small));
        break;
    case 7:
        for (const QPolygonF& line : PolyPoints(dc, p, small)) {
            dc.Polyline(line);
        }
        break;
    default:
        dc.PolyPolygon(PolyPoints(dc, p, small));
        break;
    }
}

// Fields left unread at the end of a record do no harm, since the caller seeks to the next record
// by its size. Types without a case are ignored.
void PlayRecord(MetafileCanvas& dc, uint32_t type, ByteReader& p, const ByteReader& record) {
    using Arc = MetafileCanvas::ArcKind;
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        PlayPoints(dc, type, p, false);
        break;
    case 9: {
        const QPointF e = PointL(p);
        dc.SetWindowExt(QSizeF(e.x(), e.y()));
        break;
    }
    case 10:
        dc.SetWindowOrg(PointL(p));
        break;
    case 11: {
        const QPointF e = PointL(p);
        dc.SetViewportExt(QSizeF(e.x(), e.y()));
        break;
    }
    case 12:
        dc.SetViewportOrg(PointL(p));
        break;
    case 17:
        dc.SetMapMode(p.I32());
        break;
    case 18:
        dc.SetBkMode(p.I32());
        break;
    case 19:
        dc.SetPolyFillMode(p.I32());
        break;
    case 22:
        dc.SetTextAlign(p.I32());
        break;
    case 24:
        dc.SetTextColor(p.U32());
        break;
    case 25:
        dc.SetBkColor(p.U32());
        break;
    case 27:
        dc.MoveTo(PointL(p));
        break;
    case 33:
        dc.SaveDC();
        break;
    case 34:
        dc.RestoreDC(p.I32());
        break;
    case 35:
        dc.SetWorldTransform(XForm(p));
        break;
    case 36: {
        // The matrix precedes the mode in the record, so it is read in its own statement before
        // the call.
        const QTransform t = XForm(p);
        dc.ModifyWorldTransform(t, p.I32());
        break;
    }
    case 37: {
        const uint32_t index = p.U32();
        // The top bit marks a stock object rather than an entry of the metafile's own table:
        // 0x80000007 selects stock object 7, and 7 selects entry 7.
        if ((index & 0x80000000u) != 0) {
            dc.SelectStockObject(static_cast<int>(index & 0x7FFFFFFFu));
        } else {
            dc.SelectObject(index);
        }
        break;
    }
    case 38: { // CREATEPEN
        const uint32_t index = p.U32();
        MetaPen pen;
        pen.style = p.I32();
        pen.width = p.I32();
        // The width is stored as a point, of which only x counts; this passes over y.
        p.Skip(4);
        pen.colour = p.U32();
        dc.PutObject(index, pen);
        break;
    }
    case 39: { // CREATEBRUSHINDIRECT
        const uint32_t index = p.U32();
        MetaBrush brush;
        brush.style = p.I32();
        brush.colour = p.U32();
        brush.hatch = p.I32();
        dc.PutObject(index, brush);
        break;
    }
    case 40:
        dc.DeleteObject(p.U32());
        break;
    case 42:
        dc.Ellipse(RectL(p));
        break;
    case 43:
        dc.Rectangle(RectL(p));
        break;
    case 44: {
        const QRectF box = RectL(p);
        const QPointF corner = PointL(p);
        dc.RoundRect(box, QSizeF(corner.x(), corner.y()));
        break;
    }
    case 45:
    case 46:
    case 47: {
        const QRectF box = RectL(p);
        const QPointF start = PointL(p);
        const QPointF end = PointL(p);
        dc.ArcShape(type == 45 ? Arc::Arc : type == 46 ? Arc::Chord : Arc::Pie, box, start, end);
        break;
    }
    case 54:
        dc.LineTo(PointL(p));
        break;
    case 59:
        dc.BeginPath();
        break;
    case 60:
        dc.EndPath();
        break;
    case 61:
        dc.CloseFigure();
        break;
    case 62:
        dc.FillPath();
        break;
    case 63:
        dc.StrokeAndFillPath();
        break;
    case 64:
        dc.StrokePath();
        break;
    case 68:
        dc.AbortPath();
        break;
    case 81: { // STRETCHDIBITS
        p.Skip(16);
        const QPointF at = PointL(p);
        // Declarators in one statement are initialised from left to right, so these reads keep the
        // file's order.
        const int sx = p.I32(), sy = p.I32(), sw = p.I32(), sh = p.I32();
        const uint32_t offInfo = p.U32(), infoSize = p.U32();
        const uint32_t offBits = p.U32(), bitsSize = p.U32();
        p.Skip(4); // colour usage
        const uint32_t rop = p.U32();
        // The destination size stands at the end of the fixed fields, apart from the destination
        // point read above.
        const int dw = p.I32(), dh = p.I32();
        const QByteArray info = Slice(record, offInfo, infoSize);
        const QByteArray bits = Slice(record, offBits, bitsSize);
        // Missing or misplaced data drops this picture alone; the records after it are still
        // played.
        if (info.isEmpty() || bits.isEmpty()) {
            break;
        }
        // Header and bits may lie apart in the record. Joining them gives a packed DIB, whose bits
        // directly follow the colour table.
        const QImage dib = dc.DecodePicture(info + bits, MetafileCanvas::PictureUse::Drawn);
        dc.StretchDib(QRectF(at, QSizeF(dw, dh)), QRectF(sx, sy, sw, sh), dib, rop);
        break;
    }
    case 82: { // EXTCREATEFONTINDIRECTW
        const uint32_t index = p.U32();
        MetaFont font;
        font.height = p.I32();
        // Passes over the character width; the skip after the escapement passes over the
        // orientation.
        p.Skip(4);
        font.escapement = p.I32();
        p.Skip(4);
        font.weight = p.I32();
        font.italic = p.U8() != 0;
        font.underline = p.U8() != 0;
        font.strikeOut = p.U8() != 0;
        // Character set, output and clip precision, quality, and pitch and family, one byte each.
        p.Skip(5);
        // The face name has room for 32 UTF-16 units, but a shorter record may hold fewer. Reading
        // stops at the first null, as what follows it is padding.
        const size_t chars = std::min<size_t>(p.Left() / 2, 32);
        QString face;
        for (size_t i = 0; i < chars; ++i) {
            const uint16_t c = p.U16();
            if (c == 0) {
                break;
            }
            face.append(QChar(c));
        }
        font.face = face;
        dc.PutObject(index, font);
        break;
    }
    case 84: {           // EXTTEXTOUTW
        p.Skip(16 + 12); // bounds, graphics mode, scales
        const QPointF at = PointL(p);
        const uint32_t count = p.U32();
        const uint32_t offString = p.U32();
        const uint32_t options = p.U32();
        const QRectF clip = RectL(p);
        // Keeps count * 2 below from wrapping in 32 bits, where 0x80000001 would become 2. Slice
        // then checks the offset, and a bad one leaves the text empty.
        if (count > record.Size() / 2) {
            break;
        }
        const QByteArray chars = Slice(record, offString, count * 2);
        QString text;
        for (qsizetype i = 0; i + 1 < chars.size(); i += 2) {
            text.append(QChar(U16(chars.constData() + i)));
        }
        // Option 2 fills the rectangle behind the text and option 4 clips to it. Either one needs
        // the rectangle, hence the mask 6; without both, null is passed.
        dc.Text(at, text, (options & 2) != 0, (options & 6) != 0 ? &clip : nullptr);
        break;
    }
    case 85: // the same records as 2 to 8, with 16-bit points
    case 86:
    case 87:
    case 88:
    case 89:
    case 90:
    case 91:
        // Subtracting 83 maps 85 to 2 and 91 to 8, the numbers PlayPoints expects.
        PlayPoints(dc, type - 83, p, true);
        break;
    case 95: { // EXTCREATEPEN
        const uint32_t index = p.U32();
        p.Skip(16); // pattern bitmap
        MetaPen pen;
        pen.style = p.I32();
        pen.width = p.U32();
        p.Skip(4); // brush style
        pen.colour = p.U32();
        // A cosmetic pen is one pixel wide whatever its stored width.
        if ((pen.style & 0x10000) == 0) {
            pen.width = 0;
        }
        dc.PutObject(index, pen);
        break;
    }
    default:
        break;
    }
}

} // namespace

QImage DecodeEmf(const QByteArray& data, ImageBudget& budget) {
    ByteReader r(data, "enhanced metafile");
    // The fixed header fields read from here to the millimetre size take exactly 88 bytes, so this
    // one length test covers them all.
    if (r.Left() < 88 || r.U32() != 1) {
        r.Damaged("it is no enhanced metafile");
    }
    const uint32_t headerSize = r.U32();
    r.Skip(16); // bounds in device units
    const QRectF frame = RectL(r);
    if (r.U32() != kEmfSignature) {
        r.Damaged("it is no enhanced metafile");
    }
    r.Skip(12); // version, bytes, records
    const size_t handles = r.U16();
    r.Skip(14); // reserved, description, palette entries
    const QPointF device = PointL(r);
    const QPointF millimetres = PointL(r);
    // The device sizes are divisors or scale factors below, so zero and negative values must stop
    // here. The header may be longer than 88 bytes, but not longer than the file.
    if (headerSize < 88 || headerSize > r.Size() || device.x() <= 0 || device.y() <= 0 ||
        millimetres.x() <= 0 || millimetres.y() <= 0) {
        r.Damaged("the header is not valid");
    }
    // The frame in reference-device pixels, mapped onto the picture at screen size.
    const double pxPerMmX = device.x() / millimetres.x(), pxPerMmY = device.y() / millimetres.y();
    // With 1920 pixels over 480 mm there are 4 pixels per mm, so a frame from 1000 to 11000 starts
    // at pixel 40 and is 400 wide.
    const QRectF frameDevice(frame.left() / 100 * pxPerMmX, frame.top() / 100 * pxPerMmY,
                             frame.width() / 100 * pxPerMmX, frame.height() / 100 * pxPerMmY);
    // Also refuses a frame with reversed corners. The transform below divides by both sizes.
    if (!(frameDevice.width() > 0 && frameDevice.height() > 0)) {
        r.Damaged("the picture frame is empty");
    }
    // Hundredths of a millimetre to inches to pixels: a frame 2540 wide is one inch, or
    // kMetafileDpi pixels.
    const double width = frame.width() / 100 / 25.4 * kMetafileDpi;
    const double height = frame.height() / 100 / 25.4 * kMetafileDpi;
    // A very thin frame would round to 0, so each side is at least 1; the upper bound keeps the
    // conversion to int in range.
    const QSize picture(int(std::clamp<qint64>(std::llround(width), 1, INT_MAX)),
                        int(std::clamp<qint64>(std::llround(height), 1, INT_MAX)));
    // QTransform applies the last operation added first, so points are moved to the frame's corner
    // and then scaled. For a frame at 40, 400 wide, on a picture 200 wide, x = 240 becomes 200 and
    // then 100.
    QTransform deviceToImage;
    deviceToImage.scale(picture.width() / frameDevice.width(),
                        picture.height() / frameDevice.height());
    deviceToImage.translate(-frameDevice.left(), -frameDevice.top());
    return RenderMetafile(picture, deviceToImage, pxPerMmX, handles, budget, "enhanced metafile",
                          [&](MetafileCanvas& dc) {
                              // Starts from the stored header size, since longer headers carry
                              // extra fields after the 88 bytes.
                              r.Seek(headerSize);
                              // Fewer than 8 bytes cannot hold a type and size, so the walk also
                              // ends here when there is no closing record.
                              while (r.Left() >= 8) {
                                  const size_t at = r.Pos();
                                  const uint32_t type = r.U32();
                                  const uint32_t size = r.U32();
                                  // A size below 8 would make size - 8 wrap, and 0 would keep the
                                  // loop on the same record. The size is compared with the bytes
                                  // from the record's start, which include the 8 already read.
                                  if (size < 8 || size % 4 != 0 || size > r.Size() - at) {
                                      r.Damaged("a record lies outside the file");
                                  }
                                  if (type == 14) { // EOF
                                      break;
                                  }
                                  // Charged before playing and for ignored types too, so a long
                                  // run of tiny or unknown records still counts against the
                                  // budget.
                                  dc.Budget().ChargeRecord("enhanced metafile");
                                  const ByteReader record(r.Data() + at, size, "enhanced metafile");
                                  ByteReader params(r.Data() + at + 8, size - 8,
                                                    "enhanced metafile");
                                  PlayRecord(dc, type, params, record);
                                  // Counted from the record's start, so the next record is found
                                  // however much of this one was read.
                                  r.Seek(at + size);
                              }
                          });
}

QImage DecodeMetafile(const QByteArray& data, ImageBudget& budget) {
    // The signature follows the type, size, bounds and frame: 4 + 4 + 16 + 16 = 40 bytes. Anything
    // shorter than 44 bytes or without it goes to DecodeWmf.
    if (data.size() >= 44 && data.mid(40, 4) == QByteArray(" EMF")) {
        return DecodeEmf(data, budget);
    }
    return DecodeWmf(data, budget);
}

} // namespace platform::imagekit
