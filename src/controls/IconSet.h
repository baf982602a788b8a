#pragma once
// The program's pictures: one icon for each command of the menus, the toolbars and the
// toolbox, drawn as SVG on an 18-pixel grid (res/icons), rendered crisply for the screen's
// pixel ratio; the pictures of each toolbar bitmap in button order; the program's icon.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class clsIconSet {
public:
    // The grid every icon is drawn on.
    static constexpr int kGrid = 18;

    enum Bitmap : unsigned {
        kStandardNormal = 6158,
        kStandardHot = 6159,
        kStandardDisabled = 6160,
        kToolboxHot = 6162,
        kToolboxDisabled = 6163,
        kToolboxNormal = 6164,
        kToolboxButtons = 27976,
        kFormattingBar = 27972,
        kLayoutBar = 27973,
        // The items of the Layout bar's drop-down buttons.
        kAlignItems = 27990,
        kZoomItems = 27991,
        kCenterItems = 27992,
        kSpaceItems = 27993,
        kSameSizeItems = 27994,
        kOrderItems = 27995,
        // The Image Editor's Tools bar (one picture per button, separators left out), and
        // the pictures of its line-width, eraser-width and arrow-style drop-downs.
        kPaintTools = 28133,
        kPaintLineWidths = 28131,
        kPaintEraserWidths = 28132,
        kPaintArrowStyles = 28140,
    };

    // The icon's name (res/icons/NAME.svg) that the command's entry in the command table
    // gives; empty when it has none.
    static QString NameOf(unsigned commandId);
    // The pictures of a toolbar bitmap, left to right; empty for an unknown bitmap.
    static QStringList BitmapPictures(unsigned bitmapId);

    // The named picture at the size in device-independent pixels, drawn for the pixel ratio;
    // a null image when there is no such picture.
    static QImage Render(const QString& name, QSize size, qreal pixelRatio);
    // The picture in one colour (the disabled form): pale fills drop out, every other pixel
    // keeps its coverage and takes the colour.
    static QImage Silhouette(const QImage& picture, const QColor& color);

    // The command's icon for menus and buttons: its disabled form is the silhouette in the
    // shadow colour of the toolbars. A null icon for a command without one.
    static QIcon Icon(unsigned commandId);
    // The named picture as an icon, with the same disabled form.
    static QIcon NamedIcon(const QString& name);
    // The program's own icon (window icon; installed in the icon theme as "quillaret").
    static QIcon ProgramIcon();
};
