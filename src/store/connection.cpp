/*
 * Owns one SQLite handle, the outcome of the last operation on it and a cache of prepared
 * statements keyed by their SQL text. Database::insertRecord() takes a statement from the cache,
 * binds and steps it, and records the result through setResult(). The free functions convert
 * values between SQLite and Qt and quote names for use in SQL.
 */
#include "connection.h"

#include "sqlitehandles.h"
#include "statement.h"

#include <QStringDecoder>

namespace store {

Connection::Connection(sqlite3* db) : m_db(db) {}

Connection::~Connection() {
    finalizeCachedStatements();
    // The v2 close puts off the real closing while statements outside the cache are still
    // unfinalized.
    sqlite3_close_v2(m_db);
}

void Connection::setResult(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) {
        setOk();
        return;
    }
    const char* message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    // sqlite3_errmsg tells the last API call's outcome; when the code came
    // from elsewhere, fall back to the text for the code itself.
    if (m_db && (sqlite3_errcode(m_db) & 0xff) != (rc & 0xff))
        message = sqlite3_errstr(rc);
    // The low byte is the primary code: an extended 2067 (unique constraint) is kept as 19
    // (constraint).
    setError(rc & 0xff, QString::fromUtf8(message));
}

void Connection::setError(int code, const QString& message) {
    m_error.code = code;
    m_error.message = message;
}

// The connection keeps ownership, so callers must not finalize the result. Asking for the same
// text again resets the statement, so two uses cannot overlap.
sqlite3_stmt* Connection::cachedStatement(const QByteArray& sql) {
    if (sqlite3_stmt* cached = m_cache.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &statement, nullptr);
    if (rc != SQLITE_OK) {
        setResult(rc);
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_cache.insert(sql, statement);
    return statement;
}

void Connection::finalizeCachedStatements() {
    for (sqlite3_stmt* statement : std::as_const(m_cache))
        sqlite3_finalize(statement);
    // Database::close() calls this before the destructor does; emptying the cache prevents a
    // second finalize.
    m_cache.clear();
}

FieldValue columnFieldValue(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_INTEGER:
        return FieldValue(QVariant(qint64(sqlite3_column_int64(statement, index))));
    case SQLITE_FLOAT:
        return FieldValue(QVariant(sqlite3_column_double(statement, index)));
    case SQLITE_NULL:
        return {};
    default: {
        // Blobs come here too. The text is fetched before its length, so that the byte count is
        // that of the UTF-8 form.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        const int bytes = sqlite3_column_bytes(statement, index);
        return FieldValue(QVariant(storedText(text, bytes)));
    }
    }
}

QString storedText(const char* utf8, qsizetype bytes) {
    const QByteArrayView text(utf8, bytes);
    if (!text.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(text);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    // fromUtf8() would drop a leading byte order mark; this decoder keeps it as a character of the
    // text.
    return decoder.decode(text);
}

int bindValue(sqlite3_stmt* statement, int index, const ColumnValue& value) {
    if (const bool* flag = std::get_if<bool>(&value))
        return sqlite3_bind_int(statement, index, *flag ? 1 : 0);
    const QByteArray utf8 = std::get<QString>(value).toUtf8();
    // SQLite must copy the bytes, since utf8 is gone when this function returns.
    return sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()),
                             SQLITE_TRANSIENT);
}

QByteArray quoteIdentifier(const QString& name) {
    QByteArray quoted = name.toUtf8();
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace store
