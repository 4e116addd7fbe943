#pragma once

#include "databaseevents.h"
#include "databaserecord.h"
#include "errorstate.h"
#include "rowset.h"
#include "statement.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace store {

class Connection;

// A single-file SQLite database. Thin RAII over the connection; every
// operation records its outcome in error(), errorCode() (SQLite's integer
// result code) and errorMessage(), which callers test right after the
// operation they care about. Booleans are stored as 0 and 1.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setDatabaseFile(const QString& path);
    QString databaseFile() const { return m_path; }

    // Opens the existing file and proves it is a database by reading its
    // schema, so a damaged file fails here with SQLite's code and message.
    bool connect();
    // The same, for reading only: nothing on this connection can change the
    // file, and a writer elsewhere is waited for (the busy timeout) rather
    // than failed.
    bool connectReadOnly();
    // Creates a new, empty database file and leaves it open. An existing
    // file is opened, never emptied.
    bool createDatabaseFile();
    bool isConnected() const { return m_connection != nullptr; }
    // Whether SQLite opened the file for reading only (it falls back to that
    // silently when the file cannot be written).
    bool isReadOnly() const;

    // Runs one statement (a text holding several is refused); true when it
    // succeeded.
    [[nodiscard]] bool sqlExecute(const QString& sql);
    // The rows of a query, standing on the first row; null when the
    // statement fails.
    std::unique_ptr<RowSet> sqlSelect(const QString& sql);
    // Inserts one row with the record's columns; values are bound, never
    // spliced into the statement.
    [[nodiscard]] bool insertRecord(const QString& table, const DatabaseRecord& record);
    qint64 lastInsertRowId() const;
    // What tells whether the file's content may have changed since an
    // earlier look: the same stamp, nothing written by this connection nor
    // committed by any other (another program, another window) in between.
    // None without a connection or when it cannot be told. Reading it
    // changes nothing in the error state.
    std::optional<std::array<qint64, 3>> contentStamp() const;

    // End the open transaction; without one they change nothing and
    // succeed. A failed roll-back is recorded like any other failure; there
    // is nothing more a caller could do about it.
    [[nodiscard]] bool commit();
    void rollback();
    // Whether a transaction is open on the connection.
    bool inTransaction() const;

    bool error() const { return state().code != 0; }
    int errorCode() const { return state().code; }
    QString errorMessage() const { return state().message; }
    ErrorState errorState() const { return state(); }
    // Puts back an outcome saved earlier, so that a report after a clean-up
    // step still tells the failure that made the clean-up necessary.
    void restoreErrorState(const ErrorState& state);

    void close();

    // Where the commands' bulk changes are announced; lives as long as this
    // object, whichever file it has open.
    DatabaseEvents& events() const { return *m_events; }

    // The connection, for the benchmark's measure of the bare library on
    // the same file; nothing else reaches past the adapter.
    RawConnection* handle() const;

private:
    friend class Statement;
    std::shared_ptr<Connection> connection() const { return m_connection; }
    // Records that an operation met a closed database.
    void reportClosed() {
        setLocalError(ResultCode::Misuse, QStringLiteral("the database is not open"));
    }

    bool open(int flags);
    bool requireConnection();
    const ErrorState& state() const;
    void setLocalError(int code, const QString& message);
    bool sameInsertShape(const QString& table, const DatabaseRecord& record) const;

    QString m_path;
    std::shared_ptr<Connection> m_connection;
    std::unique_ptr<DatabaseEvents> m_events = std::make_unique<DatabaseEvents>();
    // The outcome of operations met while no connection is open; once open,
    // the connection keeps the outcome.
    ErrorState m_localError;
    // The statement text of the last insert and the shape it was built for.
    QString m_insertTable;
    QStringList m_insertColumns;
    QByteArray m_insertSql;
};

} // namespace store
