#pragma once
// A toolbar painted flat in shades of the selection colour: the button under the cursor is a
// pale tile with its picture lifted over its own shadow, a pressed or checked button a
// deeper tile, disabled pictures shadow-coloured silhouettes. It draws a striped gripper,
// places the controls that sit on separators (hiding them while docked at a side) and turns
// a press on a drop-down arrow into a command to its owner.

#include "controls/BarColors.h"
#include "controls/ToolBar.h"

#include <QColor>
#include <vector>

// What decides a button's look.
struct TrueColorButtonState {
    bool enabled = true;
    bool checked = false;
    bool indeterminate = false;
    bool hot = false;          // the strip's own hot item
    bool over = false;         // the cursor is on it, it is enabled and there is no hot item
    bool leftDown = false;     // the left mouse button is down
    bool cursorInside = false; // the cursor lies on the button
    bool dropDown = false;
    bool cursorOnArrow = false; // the cursor lies on the drop-down arrow part
    bool hasImage = true;
};

// One step of painting a button, in order.
struct TrueColorPaintStep {
    enum Kind {
        Outline,    // a one-pixel outline of the button
        Fill,       // fill the part
        Frame,      // a one-pixel frame round the part
        ArrowFrame, // a frame round the drop-down arrow part
        ArrowLine,  // the line between a drop-down button and its arrow part
        Arrow,      // the drop-down arrow
        Silhouette, // the picture in one colour at the offset
        Picture,    // the picture at the offset
    };
    // Which part of the button a fill or frame covers: all of it, all but the arrow part
    // of a pressed drop-down button, or the picture part of a drop-down button.
    enum Part { Whole, Main, ImagePart };

    Kind kind;
    QColor color;
    Part part = Whole;
    int offset = 0; // of a picture from the button's top-left corner, both ways

    friend bool operator==(const TrueColorPaintStep&, const TrueColorPaintStep&) = default;
};

// The painting steps of a button in the state, with the bar's colours.
std::vector<TrueColorPaintStep> TrueColorButtonLook(const TrueColorButtonState& state,
                                                    const BarColors& colors);
// The bar's background.
QColor TrueColorBarBackground(const BarColors& colors);

class clsTrueColorToolBar : public clsToolBar {
    Q_OBJECT

public:
    explicit clsTrueColorToolBar(QWidget* parent = nullptr);

    // Replaces the buttons' pictures by those of the bitmaps at the image size (square):
    // normal, hot and, unless 0, disabled. An unknown bitmap leaves an empty list.
    bool LoadTrueColorToolBar(int imageSize, unsigned normalId, unsigned hotId,
                              unsigned disabledId);
    // One list: the bar's borders become 1 pixel.
    bool SetTrueColorImageList(ImageListKind kind, unsigned bitmapId, int imageSize);

    // The state a button is painted in, from the cursor and the mouse button.
    TrueColorButtonState PaintStateOf(int index) const;

protected:
    void PaintButtons(QPainter& painter, const QRect& clip) override;
    void OnLayoutChanged() override;
    bool OnDropDown(int index) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintButton(QPainter& painter, int index);
    void PaintSeparator(QPainter& painter, int index);
};
