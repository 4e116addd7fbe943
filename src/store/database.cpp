#include "database.h"

#include "connection.h"
#include "sqlitehandles.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

namespace store {

namespace {

bool isAscii(const unsigned char* text, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        if (text[i] >= 0x80)
            return false;
    }
    return true;
}

// upper() for the whole of Unicode, with the same case mapping the program
// uses on search text, so both sides of a comparison agree on every letter
// (SQLite's own upper() maps ASCII only).
void unicodeUpper(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    if (isAscii(text, bytes)) {
        auto* upper = static_cast<char*>(sqlite3_malloc(bytes + 1));
        if (!upper) {
            sqlite3_result_error_nomem(context);
            return;
        }
        for (int i = 0; i < bytes; ++i) {
            const unsigned char c = text[i];
            upper[i] = char(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
        }
        upper[bytes] = 0;
        sqlite3_result_text(context, upper, bytes, sqlite3_free);
        return;
    }
    const QByteArray upper =
        storedText(reinterpret_cast<const char*>(text), bytes).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

} // namespace

Database::~Database() {
    close();
}

void Database::setDatabaseFile(const QString& path) {
    m_path = path;
    setLocalError(0, {});
}

const ErrorState& Database::state() const {
    return m_connection ? m_connection->errorState() : m_localError;
}

void Database::setLocalError(int code, const QString& message) {
    m_localError = {code, message};
    if (m_connection)
        m_connection->setError(code, message);
}

void Database::restoreErrorState(const ErrorState& state) {
    setLocalError(state.code, state.message);
}

bool Database::open(int flags) {
    close();
    if (m_path.isEmpty()) {
        setLocalError(SQLITE_MISUSE, QStringLiteral("no database file set"));
        return false;
    }
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(m_path);
    // The program uses a connection from one thread only: without the
    // connection's own lock, each of the many calls an import or an export
    // makes per row is cheaper.
    int rc = sqlite3_open_v2(path.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        setLocalError(rc & 0xff, message);
        return false;
    }
    sqlite3_extended_result_codes(db, 0);
    // The file may come from anywhere (a copy from another machine, a
    // download): what it holds is data, never code. Its triggers and views
    // are not run, and its schema cannot be written around the engine's own
    // checks. The program makes neither triggers nor views of its own
    // (temporary ones, which live only on this connection, still run).
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Another program holding the file briefly should not fail a save.
    sqlite3_busy_timeout(db, 2000);
    // A first read of the schema: this is where a file that is not a
    // database, or is damaged, is found out.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_create_function_v2(db, "upper", 1,
                                        SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                        nullptr, unicodeUpper, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        setLocalError(rc & 0xff, message);
        return false;
    }
    m_connection = std::make_shared<Connection>(db);
    setLocalError(0, {});
    return true;
}

bool Database::connect() {
    // Without SQLITE_OPEN_CREATE: connecting never makes a file that is not
    // there.
    return open(SQLITE_OPEN_READWRITE);
}

bool Database::connectReadOnly() {
    return open(SQLITE_OPEN_READONLY);
}

bool Database::createDatabaseFile() {
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool Database::isReadOnly() const {
    return m_connection && sqlite3_db_readonly(m_connection->handle(), "main") == 1;
}

bool Database::requireConnection() {
    if (m_connection)
        return true;
    setLocalError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
    return false;
}

bool Database::sqlExecute(const QString& sql) {
    Statement statement(*this, sql);
    return statement.isValid() && statement.execute();
}

std::unique_ptr<RowSet> Database::sqlSelect(const QString& sql) {
    if (!requireConnection())
        return nullptr;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_connection->handle(), utf8.constData(), int(utf8.size()),
                                      &statement, nullptr);
    if (rc != SQLITE_OK) {
        m_connection->setResult(rc);
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (!statement) {
        m_connection->setError(SQLITE_MISUSE, QStringLiteral("empty statement"));
        return nullptr;
    }
    auto rows = std::make_unique<RowSet>(m_connection, opaque(statement));
    if (!rows->step())
        return nullptr;
    return rows;
}

bool Database::sameInsertShape(const QString& table, const DatabaseRecord& record) const {
    const QVector<ColumnAssignment>& columns = record.columns();
    if (m_insertSql.isEmpty() || table != m_insertTable || columns.size() != m_insertColumns.size())
        return false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].name != m_insertColumns[i])
            return false;
    }
    return true;
}

bool Database::insertRecord(const QString& table, const DatabaseRecord& record) {
    if (!requireConnection())
        return false;
    // A run of inserts with the same columns (an import) reuses the
    // statement text instead of building and quoting it again each time.
    if (!sameInsertShape(table, record)) {
        QByteArray sql = "INSERT INTO " + quoteIdentifier(table);
        m_insertColumns.clear();
        if (record.isEmpty()) {
            sql += " DEFAULT VALUES";
        } else {
            QByteArray names;
            QByteArray places;
            for (const ColumnAssignment& column : record.columns()) {
                if (!names.isEmpty()) {
                    names += ", ";
                    places += ", ";
                }
                names += quoteIdentifier(column.name);
                places += '?';
                m_insertColumns.push_back(column.name);
            }
            sql += " (" + names + ") VALUES (" + places + ")";
        }
        m_insertTable = table;
        m_insertSql = sql;
    }
    sqlite3_stmt* statement = m_connection->cachedStatement(m_insertSql);
    if (!statement)
        return false;
    // The texts stay alive until the step, so SQLite need not copy them.
    QVarLengthArray<QByteArray, 8> texts;
    int rc = SQLITE_OK;
    int index = 1;
    for (const ColumnAssignment& column : record.columns()) {
        if (const QString* text = std::get_if<QString>(&column.value)) {
            texts.push_back(text->toUtf8());
            rc = sqlite3_bind_text(statement, index++, texts.back().constData(),
                                   int(texts.back().size()), SQLITE_STATIC);
        } else {
            rc = bindValue(statement, index++, column.value);
        }
        if (rc != SQLITE_OK)
            break;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    m_connection->setResult(rc);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

qint64 Database::lastInsertRowId() const {
    return m_connection ? sqlite3_last_insert_rowid(m_connection->handle()) : 0;
}

std::optional<std::array<qint64, 3>> Database::contentStamp() const {
    if (!m_connection)
        return std::nullopt;
    sqlite3* db = m_connection->handle();
    // PRAGMA data_version changes when another connection commits; the
    // connection's own writes are counted by sqlite3_total_changes64; and a
    // connection opened again is another connection.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    std::optional<std::array<qint64, 3>> stamp;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        stamp = std::array<qint64, 3>{sqlite3_column_int64(statement, 0),
                                      qint64(sqlite3_total_changes64(db)),
                                      qint64(reinterpret_cast<quintptr>(db))};
    }
    sqlite3_finalize(statement);
    return stamp;
}

bool Database::commit() {
    if (!requireConnection())
        return false;
    if (sqlite3_get_autocommit(m_connection->handle())) {
        m_connection->setOk();
        return true;
    }
    return sqlExecute(QStringLiteral("COMMIT"));
}

void Database::rollback() {
    if (!requireConnection())
        return;
    if (sqlite3_get_autocommit(m_connection->handle())) {
        m_connection->setOk();
        return;
    }
    static_cast<void>(sqlExecute(QStringLiteral("ROLLBACK")));
}

bool Database::inTransaction() const {
    return m_connection && !sqlite3_get_autocommit(m_connection->handle());
}

void Database::close() {
    if (m_connection) {
        m_connection->finalizeCachedStatements();
        m_connection.reset();
    }
    m_localError = {};
}

RawConnection* Database::handle() const {
    return m_connection ? opaque(m_connection->handle()) : nullptr;
}

} // namespace store
