/*
 * Edits caller-owned string lists in place, oldest entry first, and cuts text at its first
 * carriage return.
 */
#include "common/StringListUtil.h"

bool AddUniqueString(QStringList& list, const QString& text) {
    // A text already listed keeps its place; it does not move to the end.
    if (text.isEmpty() || list.contains(text, Qt::CaseSensitive)) {
        return false;
    }
    if (list.size() >= kMaxUniqueStrings) {
        list.removeFirst();
    }
    list.append(text);
    return true;
}

bool RemoveString(QStringList& list, const QString& text) {
    const qsizetype index = list.indexOf(text);
    if (index < 0) {
        return false;
    }
    list.removeAt(index);
    return true;
}

QString GetFirstLine(const QString& text) {
    const qsizetype cr = text.indexOf(u'\r');
    return cr > 0 ? text.left(cr) : text;
}
