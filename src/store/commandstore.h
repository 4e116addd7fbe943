#pragma once

#include "command.h"

#include <QString>

#include <memory>
#include <optional>

namespace store {

class Database;
class Statement;

// The statement that makes the command table in a new database. The two
// blanks before NOT NULL are part of the schema as it has always been
// written; files made by earlier versions carry the same text.
inline const QString kCreateTableStatement = QStringLiteral(
    "create table ROBOBASIC_COMMAND (CommandID integer NOT NULL PRIMARY KEY, Name varchar  NOT "
    "NULL, Classify varchar, Abstract varchar, MRC3000 Boolean, MRC2000 Boolean, Structure "
    "Text, Explanation Text, Exsample Text)");

// The command table over an open database: every read and write of command
// records goes through here. Each operation records its outcome in the
// database's error state, which the caller reports; nothing here talks to
// the user.
class CommandStore {
public:
    explicit CommandStore(Database& database) : m_database(database) {}

    enum class Outcome { Done, Missing, Failed };
    struct Found {
        Outcome outcome = Outcome::Failed;
        reference::Command command;
    };

    // The command with this CommandID; Missing when no row has it.
    Found find(qint64 commandId);
    // Writes a new row with the command's values (its CommandID, if any, is
    // not written: the database assigns one) and gives the new CommandID.
    [[nodiscard]] std::optional<qint64> insert(const reference::Command& command);
    // The same, under the CommandID the command carries when no row has it
    // (a shipped entry brought back to its own place in the list); else
    // under a new one, as insert() does.
    [[nodiscard]] std::optional<qint64> insertKeepingId(const reference::Command& command);
    // Writes the command's values into the row of its CommandID. Missing
    // when that row no longer exists: writing nothing is not a save.
    [[nodiscard]] Outcome update(const reference::Command& command);
    // Deletes the row of this CommandID. Inside the caller's transaction
    // when one is open.
    [[nodiscard]] bool remove(qint64 commandId);
    // How many commands the table holds; nothing when it cannot be read.
    std::optional<qint64> count();
    // The rows that a search statement selects (CommandID and Name, in its
    // order); nothing when the statement or the scan fails.
    std::optional<reference::CommandRows> list(const QString& searchStatement);
    // The first `upTo` of those rows, and whether the statement selects no
    // more than these; nothing when the statement or the part of the scan
    // read fails.
    struct FirstRows {
        reference::CommandRows rows;
        bool complete = true;
    };
    std::optional<FirstRows> firstRows(const QString& searchStatement, qsizetype upTo);

private:
    Database& m_database;
};

// Writes new rows one after another through one prepared statement, as an
// import writes its entries; CommandStore::insert() writes one. A column
// that the command holds no value for is left out of the row, so the table
// gives it none. The texts are written as their bytes are, unchecked: the
// caller has them as valid UTF-8.
class CommandInserter {
public:
    explicit CommandInserter(Database& database);
    ~CommandInserter();
    CommandInserter(const CommandInserter&) = delete;
    CommandInserter& operator=(const CommandInserter&) = delete;

    // The new row's CommandID, nothing when the write failed.
    [[nodiscard]] std::optional<qint64> insert(const reference::Utf8Command& command);

private:
    Database& m_database;
    std::unique_ptr<Statement> m_statement;
    // The columns without value that the prepared statement leaves out.
    unsigned m_leftOut = 0;
};

// The commands of a statement that selects whole rows of the command table,
// read from its current row: the one mapping of a row to a command. The
// columns are found by name once, not on every row; a table that lacks one
// still gives the others.
class CommandRowReader {
public:
    explicit CommandRowReader(const Statement& rows);

    // The current row as text.
    reference::Command command() const;
    // The current row with its texts in UTF-8 as the table holds them, not
    // copied: valid until the statement steps again. False, and the command
    // left half set, when a text is held as a number or as bytes that are
    // not valid UTF-8: command() then reads the row as the program does.
    bool readUtf8(reference::Utf8Command& command) const;

private:
    int positionOf(reference::Column column) const { return m_positions[int(column)]; }

    const Statement& m_rows;
    int m_positions[9] = {};
};

} // namespace store
