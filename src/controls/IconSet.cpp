/*
 * Turns command ids into picture names and names into images or icons. NameOf looks the name up in
 * the command table, Render draws its SVG resource, and Silhouette derives the disabled form.
 * Icons hold only a name in an IconEngine, which calls Render whenever Qt needs a picture, so
 * size, pixel ratio and palette are taken at that moment. An empty name stands for "no picture"
 * throughout and yields a null image or icon.
 */
#include "controls/IconSet.h"

#include "objects/DrawingTools.h"
#include "platform/CommandTable.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// Numbered pictures: prefix + each number.
QStringList NumberedPictures(const char* prefix, std::initializer_list<int> numbers) {
    QStringList names;
    for (int n : numbers) {
        names.append(QString::fromLatin1(prefix) + QString::number(n));
    }
    return names;
}

// Lighter pixels are left out of the one-colour form.
constexpr int kPaleGray = 200;

QString ResourcePath(const QString& name) {
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

// Read from the palette at each call, so a disabled picture drawn after a palette change takes the
// new colour.
QColor DisabledColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Dark);
}

// Draws the named picture for each size and pixel ratio Qt asks for; the disabled form is
// the silhouette in the toolbars' shadow colour.
class IconEngine : public QIconEngine {
public:
    explicit IconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The painter's target decides the resolution: a rectangle of 18 by 18 on a device of
        // ratio 2 gets an image of 36 by 36 pixels.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawImage(rect, Picture(rect.size(), ratio, mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return QPixmap::fromImage(Picture(size, 1.0, mode));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        QPixmap pixmap = QPixmap::fromImage(Picture(size, scale, mode));
        return pixmap;
    }

    // SVG scales freely, so each requested size is granted as it is.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new IconEngine(m_name); }
    QString key() const override { return QStringLiteral("quillaret"); }

private:
    QImage Picture(QSize size, qreal ratio, QIcon::Mode mode) const {
        const QImage picture = clsIconSet::Render(m_name, size, ratio);
        // Only the disabled mode differs; active and selected icons look like normal ones.
        return mode == QIcon::Disabled ? clsIconSet::Silhouette(picture, DisabledColor()) : picture;
    }

    QString m_name;
};

} // namespace

QString clsIconSet::NameOf(unsigned commandId) {
    const platform::CommandEntry* entry = platform::CommandTable::Find(commandId);
    return entry != nullptr && entry->icon != nullptr ? QString::fromLatin1(entry->icon)
                                                      : QString();
}

// Most cases collect command ids, which the end of the method turns into names. Separators are
// dropped, but a command without a picture keeps its place as an empty name, so later pictures
// still line up with their buttons.
QStringList clsIconSet::BitmapPictures(unsigned bitmapId) {
    std::vector<unsigned> ids;
    switch (bitmapId) {
    case kStandardNormal:
    case kStandardHot:
    case kStandardDisabled:
        ids = platform::CommandTable::StandardToolbar();
        break;
    case kToolboxNormal:
    case kToolboxHot:
    case kToolboxDisabled:
    case kToolboxButtons: {
        // The table's first number is the count of ids after it: {3, a, b, c} gives a, b, c.
        const uint32_t* table = GetToolTable();
        ids.assign(table + 1, table + 1 + table[0]);
        break;
    }
    case kFormattingBar:
        ids = {cmd::kBold,
               cmd::kItalic,
               cmd::kAlignTextLeft,
               cmd::kCenterText,
               cmd::kAlignTextRight,
               cmd::kFillColorButton,
               cmd::kLineColorButton,
               cmd::kLineWidthButton,
               cmd::kLineStyleButton,
               cmd::kArrowheadButton,
               cmd::kHatchStyleButton,
               cmd::kFormattingLastBox};
        break;
    case kLayoutBar:
        ids = {cmd::kZoom100,   cmd::kFreeRotate, cmd::kEditPoints,  cmd::kAlignBox,
               cmd::kCenterBox, cmd::kSpaceBox,   cmd::kSameSizeBox, cmd::kOrderBox,
               cmd::kGroup,     cmd::kUngroup,    cmd::kRegroup};
        break;
    case kAlignItems:
        ids = platform::CommandTable::DropDownItems(cmd::kAlignBox);
        break;
    case kZoomItems:
        ids = platform::CommandTable::DropDownItems(cmd::kZoomBox);
        break;
    case kCenterItems:
        ids = platform::CommandTable::DropDownItems(cmd::kCenterBox);
        break;
    case kSpaceItems:
        ids = platform::CommandTable::DropDownItems(cmd::kSpaceBox);
        break;
    case kSameSizeItems:
        ids = platform::CommandTable::DropDownItems(cmd::kSameSizeBox);
        break;
    case kOrderItems:
        ids = platform::CommandTable::DropDownItems(cmd::kOrderBox);
        break;
    case kPaintTools:
        // Walks a whole range of ids, so those without a picture are left out here instead of
        // becoming empty names.
        for (unsigned id = cmd::kPaintAreaSelection; id <= cmd::kPaintPaste; ++id) {
            const QString name = NameOf(id);
            if (!name.isEmpty()) {
                ids.push_back(id);
            }
        }
        break;
    case kPaintLineWidths:
        // These pictures belong to no command, so their names are returned directly, from
        // "paint-width-1" to "paint-width-10".
        return NumberedPictures("paint-width-", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    case kPaintEraserWidths:
        return NumberedPictures("paint-eraser-", {4, 6, 8, 10});
    case kPaintArrowStyles:
        return NumberedPictures("paint-arrow-", {0, 1, 2, 3, 4, 5});
    default:
        return {};
    }
    QStringList names;
    for (unsigned id : ids) {
        if (id != platform::CommandTable::kSeparator) {
            names.append(NameOf(id));
        }
    }
    return names;
}

QImage clsIconSet::Render(const QString& name, QSize size, qreal pixelRatio) {
    // A command without a picture (the Formatting bar's last button) has no name.
    if (name.isEmpty()) {
        return {};
    }
    QSvgRenderer renderer(ResourcePath(name));
    if (!renderer.isValid() || size.isEmpty()) {
        return {};
    }
    // The image is sized in real pixels, 27 by 27 for size 18 at ratio 1.5. Once it knows its
    // ratio, the painter works in device-independent units, which is why the drawing rectangle
    // below is the unscaled size.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    // A new QImage holds uninitialised memory, so it must be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage clsIconSet::Silhouette(const QImage& picture, const QColor& color) {
    if (picture.isNull()) {
        return picture;
    }
    // Pale fills (paper, light tints) drop out so that the lines and the strong colours
    // keep the picture readable; what is left takes the colour with its own coverage.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // Only the tint's colour is used; the alpha comes from each pixel.
    const QRgb tint = color.rgb() & 0xFFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // The pixels are not premultiplied here, so a faint edge is judged by its true colour,
            // not a darkened one. White (255) and pure yellow (215) drop out, while pure red (87)
            // stays.
            const bool pale = qGray(line[x]) > kPaleGray;
            // A half-covered pixel of alpha 0x80 with tint 0x404040 becomes 0x80404040. Fully
            // transparent pixels keep alpha 0 and stay invisible.
            line[x] = pale ? 0 : (static_cast<QRgb>(alpha) << 24) | tint;
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon clsIconSet::NamedIcon(const QString& name) {
    // A missing resource must give a null icon here: callers test isNull, which an icon with an
    // engine would not answer by itself.
    if (name.isEmpty() || !QFile::exists(ResourcePath(name))) {
        return {};
    }
    // The QIcon takes ownership of the engine.
    return QIcon(new IconEngine(name));
}

QIcon clsIconSet::Icon(unsigned commandId) {
    return NamedIcon(NameOf(commandId));
}

QIcon clsIconSet::ProgramIcon() {
    return NamedIcon(QStringLiteral("quillaret"));
}
