#pragma once
// A stored font as a font dialog shows it, and the stored font its answer stands for. The
// dialog offers the faces installed, each face's own styles and whole point sizes, so what
// it shows may differ from the stored font (a face not installed, a weight between two
// styles, a height between two point sizes); what the user leaves as shown keeps its stored
// value exactly, so OK without a change gives back the same font.

#include "platform/LogFont.h"

#include <QFont>

namespace platform {

class FontDialogChoice {
public:
    // Sizes in points are converted at the resolution given, in pixels an inch.
    FontDialogChoice(const LogFont& given, int pixelsPerInch);

    // The font the dialog opens at: the face the given font is drawn with (the given one,
    // or the face that stands in for it when it is not installed), in the style of it that
    // is drawn for the weight and slant, at the size in whole points, with the effects.
    const QFont& Start() const { return m_start; }
    // Tells what the dialog shows once it is open at the start font: the dialog names
    // faces and styles its own way.
    void Opened(const QFont& shown) { m_opened = shown; }
    // The stored font for what the dialog shows when the user ends it: the face, the style
    // (weight and slant) and the size are the dialog's where they differ from what it
    // showed at opening, and the given font's otherwise; every other field is the given
    // font's.
    LogFont Chosen(const QFont& selected) const;

private:
    LogFont m_given;
    int m_pixelsPerInch;
    QFont m_start;
    QFont m_opened;
};

} // namespace platform
