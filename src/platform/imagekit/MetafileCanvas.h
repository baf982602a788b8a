#pragma once
// The drawing state that the WMF and EMF players share: mapping (map mode, window,
// viewport, world transform), the object table, colours, modes, the current position
// and the path bracket, played onto a QPainter over a white image. Coordinates passed
// in are logical units of the metafile.
//
// Every record is charged to the metafile's budget what playing it costs before it is
// played: the points it holds (before they are read), the drawing itself, the pixels its
// edges cross and the pixels it covers, its characters and the fonts it makes, and the
// pixels of the pictures it holds. A pixel filled once is one unit of work; the other costs
// are in the units that take the same processor time.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <set>
#include <variant>
#include <vector>

namespace platform::imagekit {

class ImageBudget;

// What playing a metafile costs beside the pixels it fills, in pixels filled in the same time.
// A point read, made part of a shape and drawn (with its figure's close, when it ends one).
inline constexpr qint64 kPointWork = 512;
// A shape drawn: its path, pen and brush made ready and handed to the painter.
inline constexpr qint64 kDrawWork = 512;
// A pixel of the picture an edge of a shape crosses, stroked or filled.
inline constexpr qint64 kEdgeWork = 16;
// A character laid out and drawn, off the picture too; and a pixel of its font's height.
inline constexpr qint64 kCharacterWork = 256;
// A font made for text: found among the system's fonts and opened at its size.
inline constexpr qint64 kFontWork = 131072;

struct MetaPen {
    int style = 0; // PS_* in the low bits, caps and joins above
    double width = 0;
    uint32_t colour = 0; // COLORREF
};

struct MetaBrush {
    int style = 0; // 0 solid, 1 none, 2 hatched, 3 and up pattern
    uint32_t colour = 0;
    int hatch = 0;
    QImage pattern;
};

struct MetaFont {
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int escapement = 0; // tenths of a degree
    QString face;
};

// An object the players keep only to hold its slot (palettes, regions).
struct MetaOther {};

// monostate marks a free slot.
using MetaObject = std::variant<std::monostate, MetaPen, MetaBrush, MetaFont, MetaOther>;

class MetafileCanvas {
public:
    // Map modes as stored.
    enum MapMode { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };

    // deviceToImage maps device units onto the pixels of the image; pixelsPerMm is the
    // reference device's resolution, for the metric and English map modes. The budget is
    // that of the metafile: pictures inside it are decoded within it.
    MetafileCanvas(QImage& image, const QTransform& deviceToImage, double pixelsPerMm,
                   size_t objectSlots, ImageBudget& budget);
    ~MetafileCanvas();
    MetafileCanvas(const MetafileCanvas&) = delete;
    MetafileCanvas& operator=(const MetafileCanvas&) = delete;

    ImageBudget& Budget() { return m_budget; }

    // Charges `count` points of a record, and the figures they make, before they are read;
    // ImageKitError naming the format when the work would pass its limit.
    void ChargePoints(qint64 count);

    // A picture inside the file (a packed DIB), decoded within the file's budget, or a null
    // image when it cannot be: one bad picture inside a drawing does not spoil the rest. The
    // picture drawn on, the pictures brush patterns keep and the one a record draws have at
    // most the pixels of the largest picture in all; a pattern's count to the end of the
    // file.
    enum class PictureUse { Drawn, Pattern };
    QImage DecodePicture(const QByteArray& dib, PictureUse use);

    // Mapping.
    void SetMapMode(int mode) { m_state.mapMode = mode; }
    void SetWindowOrg(QPointF p) { m_state.windowOrg = p; }
    void SetWindowExt(QSizeF s) { m_state.windowExt = s; }
    void SetViewportOrg(QPointF p) { m_state.viewportOrg = p; }
    void SetViewportExt(QSizeF s) { m_state.viewportExt = s; }
    void SetWorldTransform(const QTransform& t) { m_state.world = t; }
    // 1 identity, 2 left multiply, 3 right multiply, 4 set.
    void ModifyWorldTransform(const QTransform& t, int mode);
    void SaveDC();
    // A negative level counts back from the latest save; a positive one is absolute.
    void RestoreDC(int level);

    // Objects. AddObject takes the lowest free slot (WMF); PutObject a given one (EMF).
    void AddObject(const MetaObject& object);
    void PutObject(size_t index, const MetaObject& object);
    void SelectObject(size_t index);
    void SelectStockObject(int stock);
    void DeleteObject(size_t index);

    // Modes and colours.
    void SetTextColor(uint32_t c) { m_state.textColour = c; }
    void SetBkColor(uint32_t c) { m_state.bkColour = c; }
    void SetBkMode(int mode) { m_state.bkMode = mode; }
    void SetTextAlign(int align) { m_state.textAlign = align; }
    void SetPolyFillMode(int mode) { m_state.fillMode = mode; }

    // Drawing.
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const QPolygonF& points);
    void PolylineTo(const QPolygonF& points);
    void PolyBezier(const QPolygonF& points);
    void PolyBezierTo(const QPolygonF& points);
    void Polygon(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void Rectangle(const QRectF& box);
    void RoundRect(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    enum class ArcKind { Arc, Chord, Pie };
    void ArcShape(ArcKind kind, const QRectF& box, QPointF start, QPointF end);
    void Text(QPointF reference, const QString& text, bool opaque, const QRectF* clip);
    void PatBlt(const QRectF& box);
    // A DIB (already decoded) drawn from its source rectangle into the destination
    // rectangle with a raster operation. The source rectangle is the records' own: its
    // rows are counted from the bottom of the DIB.
    void StretchDib(const QRectF& dest, const QRectF& source, const QImage& dib, uint32_t rop);

    // Path bracket.
    void BeginPath();
    void EndPath() { m_inPath = false; }
    void AbortPath();
    void CloseFigure() { m_path.closeSubpath(); }
    void FillPath() { FinishPath(true, false); }
    void StrokePath() { FinishPath(false, true); }
    void StrokeAndFillPath() { FinishPath(true, true); }

private:
    struct State {
        int mapMode = MM_TEXT;
        QPointF windowOrg{0, 0};
        QSizeF windowExt{1, 1};
        QPointF viewportOrg{0, 0};
        QSizeF viewportExt{1, 1};
        QTransform world;
        MetaPen pen{0, 0, 0};
        MetaBrush brush{0, 0xFFFFFF, 0, {}};
        MetaFont font;
        uint32_t textColour = 0;
        uint32_t bkColour = 0xFFFFFF;
        int bkMode = 2; // opaque
        int textAlign = 0;
        int fillMode = 1; // alternate
        QPointF position;
    };

    QTransform LogicalToImage() const;
    void Charge(qint64 units);
    // Charges the pixels of the picture that a drawing covers (its box in image
    // coordinates) to the budget before it is drawn.
    void ChargeArea(const QRectF& imageBox);
    // Charges drawing the shape, mapped onto the picture, with a pen reaching `reach` pixels
    // beside its outline: the drawing, the pixels its edges cross for the stroke and the
    // fill, and the pixels it covers.
    void ChargeShape(const QPainterPath& shape, const QTransform& toImage, double reach,
                     bool stroke, bool fill);
    QPen MakePen() const;
    QBrush MakeBrush() const;
    void Draw(QPainterPath shape, bool fill);
    void FinishPath(bool fill, bool stroke);

    QPainter m_painter;
    QSize m_size; // of the picture drawn on
    ImageBudget& m_budget;
    QTransform m_deviceToImage;
    double m_pixelsPerMm;
    std::vector<MetaObject> m_objects;
    State m_state;
    std::vector<State> m_saved;
    bool m_inPath = false;
    QPainterPath m_path;
    // The pixels of the pictures brush patterns keep.
    qint64 m_patternPixels = 0;
    // The fonts text has been drawn in (QFont::key), each charged once.
    std::set<QString> m_fontsMade;
};

// The picture of a metafile: a white picture of the size with the records drawn by
// `play` onto a canvas over it (which maps device units onto the picture with
// deviceToImage), each charged before it is drawn. ImageKitError naming the format as
// ImageBudget::AllocateImage, and as `play` throws.
QImage RenderMetafile(QSize size, const QTransform& deviceToImage, double pixelsPerMm,
                      size_t objectSlots, ImageBudget& budget, const char* formatName,
                      const std::function<void(MetafileCanvas&)>& play);

} // namespace platform::imagekit
