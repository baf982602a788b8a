/*
 * Interprets a number list as coloured line segments and, separately, splits a path at its last
 * separator. Both path functions rely on SeparatorAt, so name and folder are cut at the same
 * place.
 */
#include "controls/GlyphPath.h"

#include "platform/Color.h"

#include <QPainter>

void DrawGlyphPath(QPainter& painter, int x, int y, const std::vector<int32_t>& list,
                   const QColor& textColor) {
    if (list.size() < 2) {
        return;
    }
    const QPoint origin(x + list[0], y + list[1]);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes a cosmetic pen, one pixel wide at any painter scale.
    painter.setPen(QPen(textColor, 0));
    // The first two numbers were the origin. From here a first number of -1 marks a colour entry,
    // so a line can't start at x1 = -1, and a negative y1 ends the list.
    size_t at = 2;
    // Each entry is read only while all of its numbers are in the list.
    while (at + 1 < list.size() && list[at + 1] >= 0) {
        if (list[at] == -1) {
            const QColor color = platform::ToQColor(static_cast<platform::COLORREF>(list[at + 1]));
            if (color != painter.pen().color()) {
                painter.setPen(QPen(color, 0));
            }
            at += 2;
        } else {
            if (at + 3 >= list.size()) {
                break;
            }
            // A move and a line to the end point, which is not drawn.
            const QPoint from = origin + QPoint(list[at], list[at + 1]);
            const QPoint to = origin + QPoint(list[at + 2], list[at + 3]);
            if (from != to) {
                const QLineF line(from, to);
                QLineF shortened = line;
                // The integer line drawn below includes both its ends, hence one less: (0,0) to
                // (5,0) is drawn to (4,0), five pixels.
                shortened.setLength(line.length() - 1);
                painter.drawLine(QLine(from, shortened.p2().toPoint()));
            }
            at += 4;
        }
    }
    painter.restore();
}

namespace {
// A colon counts only when there is no slash: "C:\a/B.txt" splits at the '/' into "c:\a" and
// "b.txt", "C:x" at the colon into "c" and "x".
qsizetype SeparatorAt(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return slash >= 0 ? slash : path.lastIndexOf(u':');
}
} // namespace

QString GetPathFileName(const QString& path) {
    const qsizetype at = SeparatorAt(path);
    return (at >= 0 ? path.mid(at + 1) : path).toLower();
}

QString GetPathFolder(const QString& path) {
    const qsizetype at = SeparatorAt(path);
    QString folder = at >= 0 ? path.left(at) : QString();
    if (folder.endsWith(u'\\')) {
        folder.chop(1);
    }
    return folder.toLower();
}
