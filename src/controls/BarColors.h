#pragma once
// The system colours the bars paint with, taken from a widget palette: the button face,
// its light and shadow edges, the selection colour that tints hot and checked buttons,
// texts, and the captions of docking bars.

#include <QColor>

class QPainter;
class QPalette;
class QRect;
class QString;

struct BarColors {
    QColor face;      // button face
    QColor highlight; // the light edge of a raised frame
    QColor shadow;    // the dark edge of a raised frame, disabled images
    QColor light;     // the face of a checked button away from the cursor
    QColor selection; // tints hot, pressed and checked buttons
    QColor text;
    QColor grayText;
    QColor activeCaption;
    QColor activeCaptionText;
    QColor inactiveCaption;
    QColor inactiveCaptionText;

    // The light colour is the palette's mid-light one unless that equals the face colour,
    // when the highlight colour stands in (a checked button would not show otherwise).
    static BarColors FromPalette(const QPalette& palette);
};

// The colour made lighter or darker and more or less saturated, in per cent (-100..100).
QColor Adjusted(const QColor& color, int lightness, int saturation);

// A one-pixel frame round the rectangle: top and left edges in one colour, right and bottom
// in the other (raised with light over dark, sunken the other way; one colour for a flat
// frame).
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft,
                const QColor& bottomRight);

// A bar's caption: the rectangle in the caption colour, active or not, with the title in a
// small font from its start, running upwards in a vertical caption.
void DrawCaption(QPainter& painter, const QRect& rect, const QString& title, bool active,
                 bool vertical, const BarColors& colors);
