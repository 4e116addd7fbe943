/*
 * Runs one SQL statement through SQLite and hands its row values out as Qt types. The constructor
 * prepares the text and leaves m_statement null whenever that fails, so the binding and stepping
 * methods test that pointer first. A failed bind is remembered and blocks both ways of stepping.
 * execute() runs to the end and resets, while nextRow() stays on a row, and m_onRow tells the
 * value readers whether there is one to read.
 */
#include "statement.h"

#include "connection.h"
#include "database.h"
#include "sqlitehandles.h"

namespace store {

QString FieldValue::stringValue() const {
    if (m_value.isNull())
        return {};
    return m_value.toString();
}

bool FieldValue::booleanValue() const {
    // The held type decides: the number 2 is true, but the text "2" is false, and " TRUE " passes
    // because blanks are trimmed and case is ignored.
    switch (m_value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return m_value.toDouble() != 0;
    case QMetaType::QString: {
        const QString text = m_value.toString().trimmed();
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               text == QLatin1String("1");
    }
    default:
        return false;
    }
}

namespace {
// Whether nothing but blanks follows the first statement. A zero byte counts
// as text: SQLite stops reading there, so what follows would be dropped.
bool onlySpaceIn(const char* tail, const char* end) {
    // The tail of "select 1; " is one blank and passes; that of "select 1;;" is a semicolon and
    // does not. A null tail counts as nothing left.
    for (; tail && tail < end; ++tail) {
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r')
            return false;
    }
    return true;
}
} // namespace

Statement::Statement(Database& database, const QString& sql) : m_connection(database.connection()) {
    if (!m_connection) {
        database.reportClosed();
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    // Will point into utf8, so those bytes must live until the tail has been checked.
    const char* tail = nullptr;
    sqlite3_stmt* prepared = nullptr;
    const int rc = sqlite3_prepare_v2(m_connection->handle(), utf8.constData(), int(utf8.size()),
                                      &prepared, &tail);
    m_statement = opaque(prepared);
    if (rc != SQLITE_OK) {
        m_connection->setResult(rc);
        sqlite3_finalize(raw(m_statement));
        m_statement = nullptr;
        return;
    }
    // SQLite reports success but gives no statement for a text that is empty or holds only
    // comments.
    if (!m_statement) {
        m_connection->setError(SQLITE_MISUSE, QStringLiteral("empty statement"));
        return;
    }
    if (!onlySpaceIn(tail, utf8.constData() + utf8.size())) {
        sqlite3_finalize(raw(m_statement));
        m_statement = nullptr;
        m_connection->setError(SQLITE_MISUSE,
                               QStringLiteral("more than one statement in one text"));
        return;
    }
    m_connection->setOk();
}

Statement::~Statement() {
    sqlite3_finalize(raw(m_statement));
}

bool Statement::bound(int rc) {
    if (rc == SQLITE_OK)
        return true;
    // Never cleared: a later successful bind neither lifts the block nor overwrites the recorded
    // error.
    m_bindFailed = true;
    m_connection->setResult(rc);
    return false;
}

void Statement::bindText(int position, const QString& text) {
    if (!m_statement)
        return;
    const QByteArray utf8 = text.toUtf8();
    // SQLite must take its own copy, since utf8 is gone when this method returns. A null QString
    // is bound as empty text, not as NULL.
    bound(sqlite3_bind_text(raw(m_statement), position, utf8.constData(), int(utf8.size()),
                            SQLITE_TRANSIENT));
}

void Statement::bindUtf8(int position, QByteArrayView utf8) {
    if (!m_statement)
        return;
    // A view of an empty text may have no data at all, which SQLite would
    // take for no value; an empty text stays an empty text.
    const char* data = utf8.data() ? utf8.data() : "";
    bound(sqlite3_bind_text(raw(m_statement), position, data, int(utf8.size()), SQLITE_STATIC));
}

void Statement::bindInteger(int position, qint64 value) {
    if (m_statement)
        bound(sqlite3_bind_int64(raw(m_statement), position, value));
}

void Statement::bindBoolean(int position, bool value) {
    if (m_statement)
        bound(sqlite3_bind_int(raw(m_statement), position, value ? 1 : 0));
}

void Statement::bindNull(int position) {
    if (m_statement)
        bound(sqlite3_bind_null(raw(m_statement), position));
}

bool Statement::execute() {
    if (!m_statement || m_bindFailed)
        return false;
    int rc = sqlite3_step(raw(m_statement));
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(raw(m_statement));
    m_onRow = false;
    m_connection->setResult(rc);
    m_changes = rc == SQLITE_DONE ? sqlite3_changes(m_connection->handle()) : 0;
    // Makes the statement ready to run again; the bound values stay in place.
    sqlite3_reset(raw(m_statement));
    return rc == SQLITE_DONE;
}

bool Statement::nextRow() {
    if (!m_statement || m_bindFailed)
        return false;
    const int rc = sqlite3_step(raw(m_statement));
    // Once the rows have run out, a further call would start the query over, as SQLite then resets
    // the statement by itself.
    m_onRow = rc == SQLITE_ROW;
    m_connection->setResult(rc);
    return m_onRow;
}

FieldValue Statement::value(int position) const {
    // SQLite counts columns from 0: with three columns, position 3 reads index 2, while 0 and 4
    // give no value.
    if (!m_onRow || position < 1 || position > sqlite3_column_count(raw(m_statement)))
        return {};
    return columnFieldValue(raw(m_statement), position - 1);
}

FieldValue Statement::value(QLatin1StringView name) const {
    if (!m_onRow)
        return {};
    const int count = sqlite3_column_count(raw(m_statement));
    // When two columns share a name, the leftmost wins.
    for (int i = 0; i < count; ++i) {
        if (name.compare(QLatin1StringView(sqlite3_column_name(raw(m_statement), i)),
                         Qt::CaseInsensitive) == 0)
            return columnFieldValue(raw(m_statement), i);
    }
    return {};
}

int Statement::position(QLatin1StringView name) const {
    // Needs no current row, so a position can be looked up once before stepping. The 0 for an
    // unknown name is outside the range value() accepts.
    if (!m_statement)
        return 0;
    const int count = sqlite3_column_count(raw(m_statement));
    for (int i = 0; i < count; ++i) {
        if (name.compare(QLatin1StringView(sqlite3_column_name(raw(m_statement), i)),
                         Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

Statement::StoredText Statement::storedText(int position) const {
    if (!m_onRow || position < 1 || position > sqlite3_column_count(raw(m_statement)))
        return {};
    // The type is asked before the text is fetched, because fetching may convert the value and
    // make its type unreliable.
    switch (sqlite3_column_type(raw(m_statement), position - 1)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return {StoredText::Kind::Number, {}};
    default: {
        const auto* text =
            reinterpret_cast<const char*>(sqlite3_column_text(raw(m_statement), position - 1));
        // The length is read after the text, since a conversion to UTF-8 can change it.
        const int bytes = sqlite3_column_bytes(raw(m_statement), position - 1);
        return {StoredText::Kind::Text, QByteArrayView(text ? text : "", bytes)};
    }
    }
}

} // namespace store
