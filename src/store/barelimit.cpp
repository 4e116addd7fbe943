/*
 * Runs queries and inserts straight through the SQLite C interface, either on the connection of an
 * open store::Database or on a File with its own. Both query() functions share queryRaw().
 * Commands become UTF-8 rows in rowsOf() first, so File::insert() has no encoding left to do.
 */
#include "barelimit.h"

#include "database.h"
#include "internal/sqlitehandles.h"

#include <QFile>

namespace barelimit {

// The order of the six texts is a contract with `places` in File::insert(), which maps them by
// index.
std::vector<Row> rowsOf(const QList<reference::Command>& commands) {
    std::vector<Row> rows;
    rows.reserve(std::size_t(commands.size()));
    for (const reference::Command& c : commands) {
        rows.push_back({{c.name.toUtf8(), c.classify.toUtf8(), c.abstract.toUtf8(),
                         c.structure.toUtf8(), c.explanation.toUtf8(), c.exsample.toUtf8()},
                        c.mrc3000 ? 1 : 0,
                        c.mrc2000 ? 1 : 0});
    }
    return rows;
}

namespace {

qint64 queryRaw(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* statement = nullptr;
    qint64 bytes = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        return -1;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* id = sqlite3_column_text(statement, 0);
        const unsigned char* name = sqlite3_column_text(statement, 1);
        // An id of 12 with the name MOVE adds 2 + 4 = 6 bytes.
        bytes += sqlite3_column_bytes(statement, 0) + sqlite3_column_bytes(statement, 1);
        if (!id || !name)
            --bytes;
    }
    sqlite3_finalize(statement);
    return bytes;
}

} // namespace

qint64 query(const store::Database& database, const QByteArray& sql) {
    return queryRaw(store::raw(database.handle()), sql);
}

File::File(const QString& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        // m_db then stays null, which isOpen() reports.
        sqlite3_close(db);
        return;
    }
    m_db = store::opaque(db);
}

qint64 File::query(const QByteArray& sql) {
    return queryRaw(store::raw(m_db), sql);
}

File::~File() {
    sqlite3_close(store::raw(m_db));
}

bool File::execute(const QByteArray& sql) {
    return m_db &&
           sqlite3_exec(store::raw(m_db), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

qint64 File::readAll(const QByteArray& sql) {
    sqlite3_stmt* statement = nullptr;
    if (!m_db || sqlite3_prepare_v2(store::raw(m_db), sql.constData(), int(sql.size()), &statement,
                                    nullptr) != SQLITE_OK)
        return -1;
    qint64 bytes = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < columns; ++i) {
            // A NULL value has no text and adds nothing.
            if (sqlite3_column_text(statement, i))
                bytes += sqlite3_column_bytes(statement, i);
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

bool File::insert(const std::vector<Row>& rows) {
    if (!execute("BEGIN"))
        return false;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(store::raw(m_db),
                       "INSERT INTO ROBOBASIC_COMMAND (Name, Classify, Abstract, MRC3000, "
                       "MRC2000, Structure, Explanation, Exsample) VALUES (?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    // The placeholder of each text in Row's order; 4 and 5 are left out because the flags take
    // them. Structure, texts[3], goes to place 6.
    const int places[6] = {1, 2, 3, 6, 7, 8};
    bool ok = insert != nullptr;
    for (const Row& row : rows) {
        if (!ok)
            break;
        for (int i = 0; i < 6; ++i) {
            // SQLITE_STATIC makes SQLite use the bytes without copying them, so `rows` must stay
            // unchanged until the statement is finalised.
            sqlite3_bind_text(insert, places[i], row.texts[i].constData(), int(row.texts[i].size()),
                              SQLITE_STATIC);
        }
        sqlite3_bind_int(insert, 4, row.mrc3000);
        sqlite3_bind_int(insert, 5, row.mrc2000);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A statement must be reset before it can take the next row's values.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // COMMIT comes before the test of `ok` so that the transaction is closed after a failed row as
    // well. The rows before that one are then kept, though the result is false.
    return execute("COMMIT") && ok;
}

} // namespace barelimit
