/*
 * Turns command records into SQL on the command table, and its rows back into commands. Every loop
 * that names or binds the value columns walks reference::kValueColumns, so the place of a bound
 * value follows from that one order. Plain inserts go through CommandInserter, which keeps its
 * prepared statement for as long as entries leave out the same columns, and CommandStore::find()
 * reads its row through CommandRowReader. A database failure comes back as an empty optional,
 * false or Outcome::Failed, with the detail left in the Database's error state.
 */
#include "commandstore.h"

#include "database.h"
#include "statement.h"

#include <array>

namespace store {

using reference::Column;
using reference::Command;

namespace {

// The column names as texts, made once: a large import names eight columns
// per entry.
const QString& nameOf(Column column) {
    // Indexed by the enum's own value, so the columns must number 0 to 8; a tenth would need both
    // the array size and the loop bound raised.
    static const std::array<QString, 9> names = [] {
        std::array<QString, 9> all;
        for (int i = 0; i < 9; ++i)
            all[std::size_t(i)] = QString(reference::columnName(Column(i)));
        return all;
    }();
    return names[std::size_t(column)];
}

// The flag columns are never treated as lacking a value: writes always bind them as booleans,
// while a text column can be left out or set to NULL.
bool isFlag(Column column) {
    return column == Column::MRC3000 || column == Column::MRC2000;
}

// A template because both Command and Utf8Command are passed in. Any column but MRC3000 yields
// mrc2000, so isFlag() has to be asked first.
template <typename C> bool flagOf(const C& command, Column column) {
    return column == Column::MRC3000 ? command.mrc3000 : command.mrc2000;
}

// The value columns in the form "Name, Classify, ..." or "Name = ?, ...".
QString columnList(const QString& eachSuffix) {
    QString list;
    for (Column column : reference::kValueColumns) {
        if (!list.isEmpty())
            list += QLatin1String(", ");
        list += nameOf(column) + eachSuffix;
    }
    return list;
}

// Every column, by name: a table that lacks one still shows the others.
const QString& findStatement() {
    static const QString sql = QLatin1String("SELECT * FROM ") + reference::kCommandTable +
                               QLatin1String(" WHERE ") + nameOf(Column::CommandID) +
                               QLatin1String(" = ?");
    return sql;
}

// The value columns take the first places and CommandID the last; update() has to bind in just
// that order.
const QString& updateStatement() {
    static const QString sql = QLatin1String("UPDATE ") + reference::kCommandTable +
                               QLatin1String(" SET ") + columnList(QStringLiteral(" = ?")) +
                               QLatin1String(" WHERE ") + nameOf(Column::CommandID) +
                               QLatin1String(" = ?");
    return sql;
}

const QString& deleteStatement() {
    static const QString sql = QLatin1String("DELETE FROM ") + reference::kCommandTable +
                               QLatin1String(" WHERE ") + nameOf(Column::CommandID) +
                               QLatin1String(" = ?");
    return sql;
}

} // namespace

CommandStore::Found CommandStore::find(qint64 commandId) {
    Found found;
    Statement statement(m_database, findStatement());
    statement.bindInteger(1, commandId);
    if (!statement.nextRow()) {
        // nextRow() gives false for an absent row and for a failed read alike; only the error
        // state tells them apart.
        found.outcome = m_database.error() ? Outcome::Failed : Outcome::Missing;
        return found;
    }
    found.command = CommandRowReader(statement).command();
    found.outcome = Outcome::Done;
    return found;
}

std::optional<qint64> CommandStore::insert(const Command& command) {
    return CommandInserter(m_database).insert(reference::encodedCommand(command));
}

std::optional<qint64> CommandStore::insertKeepingId(const Command& command) {
    if (!command.commandId)
        return insert(command);
    const Found taken = find(*command.commandId);
    // Without a sure answer on whether the CommandID is taken, nothing is written.
    if (taken.outcome == Outcome::Failed)
        return std::nullopt;
    if (taken.outcome == Outcome::Done) {
        Command renumbered = command;
        renumbered.commandId.reset();
        return insert(renumbered);
    }
    QString names = nameOf(Column::CommandID);
    QString places = QStringLiteral("?");
    for (Column column : reference::kValueColumns) {
        // A text column without a value is not named at all. A command with only a Name gives four
        // places: CommandID, Name and the two flags.
        if (!isFlag(column) && !command.hasValue(column))
            continue;
        names += QLatin1String(", ") + nameOf(column);
        places += QLatin1String(", ?");
    }
    Statement statement(m_database, QLatin1String("INSERT INTO ") + reference::kCommandTable +
                                        QLatin1String(" (") + names + QLatin1String(") VALUES (") +
                                        places + u')');
    int position = 1;
    statement.bindInteger(position++, *command.commandId);
    // This loop must skip the same columns as the one that built the names, or each later value
    // would land in the wrong column.
    for (Column column : reference::kValueColumns) {
        if (isFlag(column))
            statement.bindBoolean(position++, flagOf(command, column));
        else if (command.hasValue(column))
            statement.bindText(position++, command.text(column));
    }
    if (!statement.execute())
        return std::nullopt;
    // The row was written under this very id, so the database need not be asked for it.
    return *command.commandId;
}

CommandStore::Outcome CommandStore::update(const Command& command) {
    Statement statement(m_database, updateStatement());
    int position = 1;
    for (Column column : reference::kValueColumns) {
        if (isFlag(column))
            statement.bindBoolean(position++, flagOf(command, column));
        else if (command.hasValue(column))
            statement.bindText(position++, command.text(column));
        else
            statement.bindNull(position++);
    }
    // A command without a CommandID binds -1, which ends as Missing unless a row has that id.
    statement.bindInteger(position, command.commandId.value_or(-1));
    if (!statement.execute())
        return Outcome::Failed;
    return statement.changes() == 0 ? Outcome::Missing : Outcome::Done;
}

// Deleting a CommandID that no row has still counts as success, since the statement itself runs
// without error.
bool CommandStore::remove(qint64 commandId) {
    Statement statement(m_database, deleteStatement());
    statement.bindInteger(1, commandId);
    return statement.execute();
}

std::optional<qint64> CommandStore::count() {
    static const QString sql = QLatin1String("SELECT count(*) FROM ") + reference::kCommandTable;
    Statement statement(m_database, sql);
    // count(*) gives one row even for an empty table, so no row here means the read failed.
    if (!statement.nextRow())
        return std::nullopt;
    return statement.value(1).integerValue();
}

std::optional<reference::CommandRows> CommandStore::list(const QString& searchStatement) {
    // A negative limit means all rows, so the complete mark needs no look here.
    std::optional<FirstRows> all = firstRows(searchStatement, -1);
    if (!all)
        return std::nullopt;
    return std::move(all->rows);
}

std::optional<CommandStore::FirstRows> CommandStore::firstRows(const QString& searchStatement,
                                                               qsizetype upTo) {
    std::unique_ptr<RowSet> rows = m_database.sqlSelect(searchStatement);
    if (!rows)
        return std::nullopt;
    FirstRows listed;
    while (!rows->eof()) {
        // Tested while standing on a further row, so complete turns false only when more rows
        // exist. With upTo 2, two rows end the loop at eof() and stay complete; a third row stops
        // it here.
        if (upTo >= 0 && listed.rows.size() == upTo) {
            listed.complete = false;
            break;
        }
        reference::CommandRow row;
        // The usual row, an integer and a text, is read without the two
        // general values made and dropped for each of many thousand rows.
        if (!rows->integerAndText(row.commandId, row.text))
            row = {rows->idxField(1).integerValue(), rows->idxField(2).stringValue()};
        listed.rows.push_back(std::move(row));
        rows->moveNext();
    }
    // A scan that failed half way (a damaged file) gives no partial list.
    if (m_database.error())
        return std::nullopt;
    return listed;
}

CommandInserter::CommandInserter(Database& database) : m_database(database) {}

// Defined here because the header only declares Statement, and unique_ptr needs the whole type to
// delete it.
CommandInserter::~CommandInserter() = default;

namespace {

// Each bit set in leftOut drops its column from both lists, keeping names and places equal in
// number. The caller never sets a flag column's bit, so the lists are not empty.
QString insertStatement(unsigned leftOut) {
    QString names;
    QString places;
    for (Column column : reference::kValueColumns) {
        if (leftOut & Command::bit(column))
            continue;
        if (!names.isEmpty()) {
            names += QLatin1String(", ");
            places += QLatin1String(", ");
        }
        names += nameOf(column);
        places += u'?';
    }
    return QLatin1String("INSERT INTO ") + reference::kCommandTable + QLatin1String(" (") + names +
           QLatin1String(") VALUES (") + places + u')';
}

} // namespace

std::optional<qint64> CommandInserter::insert(const reference::Utf8Command& command) {
    // Entries of one file nearly always have the same columns: the statement
    // is prepared again only when they change.
    unsigned leftOut = 0;
    for (Column column : reference::kValueColumns) {
        if (!isFlag(column) && !command.hasValue(column))
            leftOut |= Command::bit(column);
    }
    if (!m_statement || leftOut != m_leftOut) {
        // Dropped first, so that the old statement is gone before the new one is prepared.
        m_statement.reset();
        m_statement = std::make_unique<Statement>(m_database, insertStatement(leftOut));
        m_leftOut = leftOut;
    }
    Statement& statement = *m_statement;
    if (!statement.isValid())
        return std::nullopt;
    int position = 1;
    // The kept statement has exactly the places this entry fills, so each is bound anew and no
    // value of the previous entry remains.
    for (Column column : reference::kValueColumns) {
        if (isFlag(column))
            statement.bindBoolean(position++, flagOf(command, column));
        else if (command.hasValue(column))
            statement.bindUtf8(position++, command.text(column));
    }
    if (!statement.execute())
        return std::nullopt;
    // Has to be read before anything else inserts on this connection, as it tells only the latest
    // row.
    return m_database.lastInsertRowId();
}

// Only a reference to the statement is kept, so the statement must outlive the reader.
CommandRowReader::CommandRowReader(const Statement& rows) : m_rows(rows) {
    for (int i = 0; i < 9; ++i)
        m_positions[i] = rows.position(reference::columnName(Column(i)));
}

Command CommandRowReader::command() const {
    Command command;
    command.commandId = m_rows.value(positionOf(Column::CommandID)).integerValue();
    for (Column column : reference::kValueColumns) {
        const FieldValue value = m_rows.value(positionOf(column));
        if (isFlag(column)) {
            (column == Column::MRC3000 ? command.mrc3000 : command.mrc2000) = value.booleanValue();
        } else {
            command.setText(column, value.stringValue());
            // Recorded apart from the text, so that NULL and an empty text stay different when the
            // command is written back.
            command.setHasValue(column, !value.isNull());
        }
    }
    return command;
}

bool CommandRowReader::readUtf8(reference::Utf8Command& command) const {
    command.commandId = m_rows.value(positionOf(Column::CommandID)).integerValue();
    command.mrc3000 = m_rows.value(positionOf(Column::MRC3000)).booleanValue();
    command.mrc2000 = m_rows.value(positionOf(Column::MRC2000)).booleanValue();
    // The caller may reuse one command for many rows; without this, a column that was NULL in an
    // earlier row could still be marked as lacking a value.
    command.withoutValue = 0;
    for (Column column : reference::kValueColumns) {
        if (isFlag(column))
            continue;
        const Statement::StoredText stored = m_rows.storedText(positionOf(column));
        if (stored.kind == Statement::StoredText::Kind::Null) {
            command.setText(column, QByteArray());
            command.setHasValue(column, false);
            continue;
        }
        // Stops at the first text that cannot be taken as it is; the columns after it keep
        // whatever the command held before.
        if (stored.kind != Statement::StoredText::Kind::Text || !stored.bytes.isValidUtf8())
            return false;
        // Not copied: the row's bytes stay put until the next step.
        command.setText(column, QByteArray::fromRawData(stored.bytes.data(), stored.bytes.size()));
    }
    return true;
}

} // namespace store
