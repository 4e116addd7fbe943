#pragma once

// The connection as the adapter's sources see it; callers of the store never
// include this header (it names SQLite's types).

#include "databaserecord.h"
#include "errorstate.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One open SQLite connection with the error state of its database. Shared by
// the database object and the row sets it hands out, so a row set never
// outlives the connection it reads from.
class Connection {
public:
    explicit Connection(sqlite3* db);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }
    const ErrorState& errorState() const { return m_error; }

    // Records SQLite's outcome `rc` (and the connection's message for it).
    void setResult(int rc);
    void setError(int code, const QString& message);
    void setOk() { m_error = {}; }

    // A prepared statement kept for reuse, or null on error (error recorded).
    sqlite3_stmt* cachedStatement(const QByteArray& sql);
    void finalizeCachedStatements();

private:
    sqlite3* m_db;
    ErrorState m_error;
    QHash<QByteArray, sqlite3_stmt*> m_cache;
};

// A text as the database holds it, in UTF-8, as the program's text. Every
// character comes back, a leading U+FEFF included (QString::fromUtf8 would
// take it for a byte-order mark and drop it).
QString storedText(const char* utf8, qsizetype bytes);

class FieldValue;
// The value of column `index` (0-based) of the statement's current row.
FieldValue columnFieldValue(sqlite3_stmt* statement, int index);

// Binds the value at 1-based position `index`.
int bindValue(sqlite3_stmt* statement, int index, const ColumnValue& value);
// Quotes an identifier for SQL text.
QByteArray quoteIdentifier(const QString& name);

} // namespace store
