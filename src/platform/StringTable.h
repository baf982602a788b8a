#pragma once
// The program's texts by id (res/strings/*.txt, built into the program), and the texts of the
// commands from the command table: a command's text is its status prompt and, after a line
// break, its tool tip.

#include <QHash>
#include <QString>
#include <optional>

namespace platform {

class StringTable {
public:
    enum Id : unsigned {
        kDefaultButton = 26629, // "&Default"
        kAppName = 57344,       // "Quillaret"
    };

    // The text of the id, or nothing when the table has no such entry.
    static std::optional<QString> Find(unsigned id);
    // The text of the id; empty when missing.
    static QString Text(unsigned id);
    // The part before the first line break (a command's status prompt).
    static QString Prompt(unsigned id);
    // The part after the first line break (a command's tool tip); empty when there is none.
    static QString ToolTip(unsigned id);

    using Entries = QHash<unsigned, QString>;
    // Parses the table's text form: one entry a line, "id<TAB>text", with the escapes
    // \n, \t and a doubled backslash in the text; blank lines and lines starting with '#'
    // are skipped.
    // Nothing, with the reason in error, on a malformed line.
    static std::optional<Entries> Parse(const QString& source, QString* error = nullptr);
};

} // namespace platform
