#pragma once
// What a session does in the open Image Editor with the Tools bar's commands beyond the
// drawing tools: Resize/Crop answered in its dialog (to a fixed size, with the aspect ratio
// kept, or to the selection), Cut, Copy and Paste of an area selection, a colour taken from
// the picture or chosen in the picker, a line width, eraser width or arrow style chosen in its
// drop-down, and Add Text: keys typed where the keyboard is (the Image Editor's picture or the
// Text Editor's box), the text they make worked out; and the effect buttons (Rotation, Color,
// Smoothness, Hue & Saturation), each dialog ended with OK or Cancel, the Grid and Smooth
// boxes, and a pen stroke at a zoom the slider sets, the editor then ended with OK or Cancel.
// Each errand also works out, from what the user did, what the picture must show after OK.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <string>

class QDialog;
struct QMetaObject;

enum class EditorErrand {
    ResizeTo,
    CropToSelection,
    CutAndPaste,
    CopyAndPaste,
    SelectColor,
    ChooseColor,
    LineWidth,
    EraserWidth,
    LineArrow,
    AddText,
    Effects,
    EffectsThenCancel,
    ResizeKeepingAspect,
};
inline constexpr int kEditorErrandCount = 13;

const char* ErrandName(EditorErrand errand);

// What the picture must show after OK.
struct ErrandOutcome {
    // Every pixel, where rules decide them all.
    std::optional<QImage> pixels;
    // The size, where a rule decides it and rendering the pixels.
    std::optional<QSize> size;
    // A pixel and the colour it must have.
    std::optional<std::pair<QPoint, QRgb>> pixel;
    // The changed pixels lie inside this box.
    std::optional<QRect> within;
    // Some pixel inside that box changed.
    bool changedWithin = false;
    // A stroke across the picture at a row: the rows it changes in its middle column are
    // about as many as its width, around the row.
    struct Stroke {
        int column;
        int row;
        int width;
    };
    std::optional<Stroke> stroke;
    // The clipboard now holds a picture, of this size.
    bool copiedPicture = false;
    QSize copiedSize;
    // The picture the box and the stroke are checked against, when it is not the picture
    // before the errand (a stroke drawn after effects).
    std::optional<QImage> base;
    // The editor ended with Cancel: the picture stays as it was and no undo step is made.
    bool cancelled = false;
    // What the errand did, for the report.
    std::string steps;
};

// How the session answers a dialog of the kind that the action opens: true when it did.
using DialogAnswerer =
    std::function<bool(const std::function<void(QDialog*)>& answer,
                       const std::function<void()>& action, const QMetaObject& kind)>;

// Runs the errand in the open Image Editor on the picture it shows (before), with the two
// picture points the session chose; afterwards 1 clicks Undo, 2 Undo and Redo; then OK
// (Cancel for EffectsThenCancel). The animation's transparent colour, when it has one, is
// the editor's too.
// The further numbers the errand needs come from random (low..high inclusive).
ErrandOutcome RunEditorErrand(QDialog* dialog, EditorErrand errand, const QImage& before,
                              QPoint from, QPoint to, int afterwards,
                              std::optional<QRgb> transparent,
                              const std::function<int(int, int)>& random,
                              const DialogAnswerer& withDialog);

// The differences of the picture from what the outcome says; empty when there are none.
std::string CheckErrandOutcome(const ErrandOutcome& outcome, const QImage& before,
                               const QImage& after);
