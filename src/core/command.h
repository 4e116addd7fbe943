#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

// One command record of the command table, as every part of the program
// handles it: the tagged-text reader makes it, the store writes and reads
// it, the editor fills its fields from it and the page is composed from it.
namespace reference {

inline constexpr QLatin1StringView kCommandTable("ROBOBASIC_COMMAND");

// The table's columns, in table order.
enum class Column {
    CommandID,
    Name,
    Classify,
    Abstract,
    MRC3000,
    MRC2000,
    Structure,
    Explanation,
    Exsample
};

// The columns a command's values go into, in the order both write paths
// assign them (table order, without the key the database assigns).
inline constexpr std::array<Column, 8> kValueColumns{
    Column::Name,    Column::Classify,  Column::Abstract,    Column::MRC3000,
    Column::MRC2000, Column::Structure, Column::Explanation, Column::Exsample};

// The column's name in the table; the only place the names are written.
QLatin1StringView columnName(Column column);

// The texts are QString (Command) for the editor, the page and the
// reference update; the import and export carry them as UTF-8 bytes
// (Utf8Command), the form the file and the table hold, so a large file is
// not decoded and encoded again on its way in or out.
template <typename Text> struct BasicCommand {
    // Given by the database; absent for a command not yet written.
    std::optional<qint64> commandId;
    Text name;
    Text classify;
    Text abstract;
    bool mrc3000 = true;
    bool mrc2000 = true;
    Text structure;
    Text explanation;
    // The example (the column has always been spelled "Exsample").
    Text exsample;
    // The text columns that hold no value at all, as against an empty text:
    // an imported entry whose file never reached a section leaves it so, and
    // it is written and read back as no value. Empty for a command typed
    // into the editor.
    unsigned withoutValue = 0;

    static constexpr unsigned bit(Column column) { return 1u << unsigned(column); }
    bool hasValue(Column column) const { return !(withoutValue & bit(column)); }
    void setHasValue(Column column, bool has) {
        withoutValue = has ? withoutValue & ~bit(column) : withoutValue | bit(column);
    }
    // The text of a text column (empty for CommandID and the two flags).
    const Text& text(Column column) const;
    void setText(Column column, Text text);

    bool operator==(const BasicCommand&) const = default;
};

extern template struct BasicCommand<QString>;
extern template struct BasicCommand<QByteArray>;

using Command = BasicCommand<QString>;
// A command whose texts are UTF-8 bytes.
using Utf8Command = BasicCommand<QByteArray>;

// A text in UTF-8 as text, every character kept: a leading U+FEFF is a
// character like any other (QString::fromUtf8 would drop it).
QString decodedText(QByteArrayView utf8);

// The same command with its texts decoded from, or encoded as, UTF-8.
Command decodedCommand(const Utf8Command& command);
Utf8Command encodedCommand(const Command& command);

// One row of the command list: the command's Name as the row's text and its
// CommandID, as text, in the row's tag.
struct CommandRow {
    qint64 commandId = 0;
    QString text;
};
using CommandRows = QVector<CommandRow>;

} // namespace reference
