/*
 * Answers text lookups from one table that is built on the first lookup and not changed
 * afterwards. The built-in text files go in first, in name order, then the command table's texts;
 * a later entry replaces an earlier one with the same id. Prompt and ToolTip cut the text they
 * find at its first line break.
 */
#include "platform/StringTable.h"

#include "platform/CommandTable.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace platform {
namespace {

using Table = StringTable::Entries;

QString Unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == text.size()) {
            out.append(c);
            continue;
        }
        // Taking the escaped character here keeps it from opening another escape: two backslashes
        // and an n give one backslash and an n, not a line break.
        const QChar next = text[++i];
        if (next == u'n') {
            out.append(u'\n');
        } else if (next == u't') {
            out.append(u'\t');
        } else {
            out.append(next);
        }
    }
    return out;
}

} // namespace

std::optional<StringTable::Entries> StringTable::Parse(const QString& source, QString* error) {
    Table table;
    const QStringList lines = source.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = QStringView(lines[n]);
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // A tab at 0 (no id) or -1 (no tab) leaves ok false, so both fail like an id that is not a
        // number.
        const unsigned id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
        if (!ok) {
            if (error) {
                *error = QStringLiteral("line %1: expected \"id<TAB>text\"").arg(n + 1);
            }
            return std::nullopt;
        }
        // Only the first tab separates; later ones stay in the text.
        table.insert(id, Unescape(line.mid(tab + 1)));
    }
    return table;
}

namespace {

// Every file of the built-in strings folder; each subsystem keeps its texts in its own file.
Table LoadBuiltIn() {
    Table table;
    const QDir folder(QStringLiteral(":/strings"));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        QString error;
        auto entries = StringTable::Parse(QString::fromUtf8(file.readAll()), &error);
        // One malformed line drops its whole file; the other files still load.
        if (!entries) {
            qWarning("string table %s: %s", qPrintable(name), qPrintable(error));
            continue;
        }
        table.insert(*entries);
    }
    // A command's texts are kept in its entry of the command table.
    for (const CommandEntry& command : CommandTable::Entries()) {
        // A command without a prompt is left out, even if it has a tool tip.
        if (command.prompt == nullptr) {
            continue;
        }
        QString text = QString::fromUtf16(command.prompt);
        if (command.toolTip != nullptr) {
            text += u'\n' + QString::fromUtf16(command.toolTip);
        }
        table.insert(command.id, text);
    }
    return table;
}

const Table& TheTable() {
    static const Table table = LoadBuiltIn();
    return table;
}

} // namespace

std::optional<QString> StringTable::Find(unsigned id) {
    const Table& table = TheTable();
    auto it = table.find(id);
    if (it == table.end()) {
        return std::nullopt;
    }
    return *it;
}

QString StringTable::Text(unsigned id) {
    return Find(id).value_or(QString());
}

QString StringTable::Prompt(unsigned id) {
    // Without a line break this is the whole text.
    return Text(id).section(u'\n', 0, 0);
}

QString StringTable::ToolTip(unsigned id) {
    const QString text = Text(id);
    const qsizetype brk = text.indexOf(u'\n');
    return brk < 0 ? QString() : text.mid(brk + 1);
}

} // namespace platform
