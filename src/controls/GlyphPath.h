#pragma once
// Small line figures drawn from a list of numbers, and the file and folder parts of a path
// as the Property Sheet shows them.

#include <QColor>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

// The list: an origin offset (two numbers), then entries until one whose second number is
// negative: (-1, colour) changes the pen to that COLORREF, anything else is a line
// (x1, y1, x2, y2) relative to the origin. The pen starts in the text colour and is one
// pixel wide.
void DrawGlyphPath(QPainter& painter, int x, int y, const std::vector<int32_t>& list,
                   const QColor& textColor);
// The text after the last separator ('\', '/', or else ':'), lower-cased; the whole path
// lower-cased when there is none.
QString GetPathFileName(const QString& path);
// The text before that separator without one trailing '\', lower-cased; empty when there is
// none.
QString GetPathFolder(const QString& path);
