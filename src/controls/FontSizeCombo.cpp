/*
 * Converts between the typed text in points and sizes in twips, and fills the list for a face.
 * GetTwipSize keeps fractions while PointText rounds to whole points, so SetTwipSize compares
 * rounded values before it replaces the text. EnumFontSizes clears the text too, so callers have
 * to read the size first.
 */
#include "controls/FontSizeCombo.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kStandardSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

clsFontSizeCombo::clsFontSizeCombo(QWidget* parent) : clsLocalCombo(parent) {
    LimitText(kTextLimit);
}

int clsFontSizeCombo::GetTwipSize() const {
    const QString text = currentText();
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    if (i == text.size()) {
        return kEmpty;
    }
    qsizetype end = text.size();
    while (end > i && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    bool ok = false;
    const double points = text.mid(i, end - i).toDouble(&ok);
    // Qt also parses "inf" and "nan" as numbers; neither can become a size.
    if (!ok || !std::isfinite(points)) {
        return kNotANumber;
    }
    if (points < 0) {
        return 0;
    }
    // Sizes beyond any font are cut before they could overflow.
    return static_cast<int>(std::min(points * 20.0, 1e9));
}

QString clsFontSizeCombo::PointText(int twips) {
    // Adding 10 rounds to the nearest point: 165 twips give 175 / 20 = 8, and 170 give 9.
    return twips < 0 ? QString() : QString::number((twips + 10) / 20);
}

void clsFontSizeCombo::SetTwipSize(int twips) {
    // A typed "10.5" is 210 twips and rounds to 11, so setting 210 leaves it as typed. An empty
    // box counts as 0 here, so setting 0 or -1 on it writes nothing.
    if ((twips + 10) / 20 != (GetTwipSize() + 10) / 20) {
        SetTheText(PointText(twips), true);
    }
    m_lastTwips = twips;
}

void clsFontSizeCombo::InsertSize(int twips) {
    const QString text = PointText(twips);
    // Duplicates are judged by the rounded text, so two sizes that round to the same point share
    // one item.
    if (findText(text, Qt::MatchExactly) >= 0) {
        return;
    }
    int at = count();
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).isValid() && itemData(i).toInt() > twips) {
            at = i;
            break;
        }
    }
    insertItem(at, text, twips);
}

void clsFontSizeCombo::EnumFontSizes(const QString& face) {
    clear();
    if (face.isEmpty()) {
        return;
    }
    if (QFontDatabase::isSmoothlyScalable(face)) {
        for (int size : kStandardSizes) {
            addItem(QString::number(size));
        }
        return;
    }
    for (int points : QFontDatabase::pointSizes(face)) {
        InsertSize(points * 20);
    }
}

void clsFontSizeCombo::showPopup() {
    // Emitted before the list opens, so that the receiver can still fill it.
    emit DroppingDown();
    clsLocalCombo::showPopup();
}
