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

struct NamedCommand {
    unsigned id;
    const char* name;
};

constexpr NamedCommand kNames[] = {
    // File
    {57600, "new"},
    {57601, "open"},
    {57602, "close"},
    {57603, "save"},
    {57604, "save-as"},
    {57606, "print-setup"},
    {57607, "print"},
    {57609, "print-preview"},
    {57665, "exit"},
    {33070, "save-gif"},
    {33074, "export-html"},
    {32989, "animation-properties"},
    // Edit
    {57643, "undo"},
    {57644, "redo"},
    {57635, "cut"},
    {57634, "copy"},
    {57637, "paste"},
    {57642, "select-all"},
    {57632, "delete"},
    // View
    {33026, "frame-list"},
    {60431, "toolbox"},
    {60686, "library"},
    {59393, "status-bar"},
    {59392, "standard-toolbar"},
    {60591, "layout-toolbar"},
    {60434, "grid"},
    {60433, "grid-settings"},
    {60561, "zoom-in"},
    {60562, "zoom-out"},
    {60564, "zoom-actual"},
    {33052, "background"},
    {60416, "properties"},
    // Frame
    {33001, "properties"},
    {32993, "add-frame"},
    {32823, "duplicate-frames"},
    {32995, "move-frame"},
    {32994, "delete-frames"},
    {32956, "frame-transition"},
    // Object
    {60417, "align-left"},
    {60418, "align-right"},
    {60419, "align-top"},
    {60420, "align-bottom"},
    {60426, "align-vert-middle"},
    {60425, "align-horz-middle"},
    {60421, "space-across"},
    {60422, "space-down"},
    {60424, "center-vertical"},
    {60423, "center-horizontal"},
    {60427, "same-width"},
    {60428, "same-height"},
    {60429, "same-size"},
    {60601, "bring-forward"},
    {60602, "send-backward"},
    {60439, "bring-to-front"},
    {60440, "send-to-back"},
    {60565, "group"},
    {60566, "ungroup"},
    {60567, "regroup"},
    {60555, "free-rotate"},
    {60557, "unrotate"},
    {60558, "rotate-right"},
    {33063, "edit-image"},
    {60597, "edit-points"},
    {60598, "open-close-polyline"},
    // Go
    {32885, "previous-frame"},
    {32886, "next-frame"},
    {32884, "first-frame"},
    {32887, "last-frame"},
    {32879, "preview"},
    {33071, "preview-browser"},
    {32922, "stop"},
    // Tools
    {60680, "open-library"},
    {60681, "close-library"},
    {60679, "new-library"},
    {32880, "options"},
    // Help
    {33073, "easy-steps"},
    {32915, "help"},
    {32883, "help-index"},
    {33034, "web"},
    {57664, "about"},
    // Format bars: the drop-down buttons show their first command's picture
    {60563, "zoom-in"},
    {60532, "align-left"},
    {60534, "center-horizontal"},
    {60533, "space-across"},
    {60535, "same-size"},
    {60536, "bring-to-front"},
    {60580, "bold"},
    {60581, "italic"},
    {60582, "text-left"},
    {60583, "text-center"},
    {60584, "text-right"},
    {60610, "fill-color"},
    {60611, "line-color"},
    {60612, "line-width"},
    {60613, "line-style"},
    {60614, "arrowhead"},
    {60616, "hatch-style"},
    // Toolbox
    {60447, "tool-select"},
    {60448, "tool-text"},
    {60450, "tool-line"},
    {60462, "tool-image"},
    {60471, "tool-ellipse"},
    {60472, "tool-polyline"},
    {60473, "tool-rectangle"},
    {60479, "tool-brush"},
    {60482, "tool-pen"},
    // The Tools bar of the Image Editor
    {52768, "paint-area-select"},
    {52769, "undo"},
    {52770, "redo"},
    {52771, "paint-resize"},
    {52772, "tool-text"},
    {52773, "tool-pen"},
    {52774, "paint-pick-color"},
    {52775, "paint-fill"},
    {52776, "paint-airbrush"},
    {52777, "paint-eraser"},
    {52778, "paint-eraser-width"},
    {52780, "paint-line-arrow"},
    {52781, "paint-line-width"},
    {52783, "paint-rect"},
    {52784, "paint-round-rect"},
    {52785, "paint-ellipse"},
    {52786, "paint-filled-rect"},
    {52787, "paint-filled-round-rect"},
    {52788, "paint-filled-ellipse"},
    {52789, "paint-color"},
    {52791, "cut"},
    {52792, "copy"},
    {52793, "paste"},
};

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

QColor DisabledColor() {
    return QApplication::palette().color(QPalette::Active, QPalette::Dark);
}

// Draws the named picture for each size and pixel ratio Qt asks for; the disabled form is
// the silhouette in the toolbars' shadow colour.
class IconEngine : public QIconEngine {
public:
    explicit IconEngine(QString name) : m_name(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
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

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new IconEngine(m_name); }
    QString key() const override { return QStringLiteral("quillaret"); }

private:
    QImage Picture(QSize size, qreal ratio, QIcon::Mode mode) const {
        const QImage picture = clsIconSet::Render(m_name, size, ratio);
        return mode == QIcon::Disabled ? clsIconSet::Silhouette(picture, DisabledColor()) : picture;
    }

    QString m_name;
};

} // namespace

QString clsIconSet::NameOf(unsigned commandId) {
    for (const NamedCommand& entry : kNames) {
        if (entry.id == commandId) {
            return QString::fromLatin1(entry.name);
        }
    }
    return {};
}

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
        const uint32_t* table = GetToolTable();
        ids.assign(table + 1, table + 1 + table[0]);
        break;
    }
    case kFormattingBar:
        ids = {60580, 60581, 60582, 60583, 60584, 60610, 60611, 60612, 60613, 60614, 60616, 60615};
        break;
    case kLayoutBar:
        ids = {60564, 60555, 60597, 60532, 60534, 60533, 60535, 60536, 60565, 60566, 60567};
        break;
    case kAlignItems:
        ids = {60417, 60418, 60419, 60420, 60425, 60426};
        break;
    case kZoomItems:
        ids = {60561, 60562, 60564};
        break;
    case kCenterItems:
        ids = {60424, 60423};
        break;
    case kSpaceItems:
        ids = {60421, 60422};
        break;
    case kSameSizeItems:
        ids = {60427, 60428, 60429};
        break;
    case kOrderItems:
        ids = {60601, 60602, 60439, 60440};
        break;
    case kPaintTools:
        for (unsigned id = 52768; id <= 52793; ++id) {
            const QString name = NameOf(id);
            if (!name.isEmpty()) {
                ids.push_back(id);
            }
        }
        break;
    case kPaintLineWidths:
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
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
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
    const QRgb tint = color.rgb() & 0xFFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            const bool pale = qGray(line[x]) > kPaleGray;
            line[x] = pale ? 0 : (static_cast<QRgb>(alpha) << 24) | tint;
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon clsIconSet::NamedIcon(const QString& name) {
    if (name.isEmpty() || !QFile::exists(ResourcePath(name))) {
        return {};
    }
    return QIcon(new IconEngine(name));
}

QIcon clsIconSet::Icon(unsigned commandId) {
    return NamedIcon(NameOf(commandId));
}

QIcon clsIconSet::ProgramIcon() {
    return NamedIcon(QStringLiteral("quillaret"));
}
