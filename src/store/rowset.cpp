/*
 * Walks a prepared SQLite statement forward and writes a changed row back through a separate
 * UPDATE on the table's integer key. step() alone moves the statement and decides whether a row
 * stands; the value readers check that state before they touch the statement. A change runs in a
 * fixed order: edit() finds the table and key, the setters queue assignments, and update() turns
 * the queue into one UPDATE. The m_editing flag carries that order, and moving on, closing or
 * updating ends it.
 */
#include "rowset.h"

#include "connection.h"
#include "sqlitehandles.h"

namespace store {

// Takes over the statement, which release() finalizes. Nothing is stepped here, so no row can be
// read until step() has run.
RowSet::RowSet(std::shared_ptr<Connection> connection, RawStatement* statement)
    : m_connection(std::move(connection)), m_statement(statement) {
    const int count = sqlite3_column_count(raw(m_statement));
    m_names.reserve(count);
    for (int i = 0; i < count; ++i)
        m_names << QString::fromUtf8(sqlite3_column_name(raw(m_statement), i));
}

// Goes through release() and not close(), so that destruction leaves the error state as it was.
RowSet::~RowSet() {
    release();
}

// Reaching the end counts as success: true means "no error", and eof() must be asked whether a row
// stands.
bool RowSet::step() {
    const int rc = sqlite3_step(raw(m_statement));
    if (rc == SQLITE_ROW) {
        m_connection->setOk();
        return true;
    }
    // Set on failure too, so a loop on eof() ends and no reader touches the statement afterwards.
    m_eof = true;
    if (rc == SQLITE_DONE) {
        m_connection->setOk();
        return true;
    }
    m_connection->setResult(rc);
    return false;
}

void RowSet::moveNext() {
    m_editing = false;
    // Stepping a finished SQLite statement again would run the query from its start, so the end is
    // held here.
    if (eof()) {
        m_connection->setOk();
        return;
    }
    step();
}

// Takes a zero-based index. The -1 of an unknown name and an index past the last column both give
// an empty value.
FieldValue RowSet::columnValue(int index) const {
    if (eof() || index < 0 || index >= m_names.size())
        return {};
    return columnFieldValue(raw(m_statement), index);
}

// Where two selected columns share a name, as in a join, the first one wins.
int RowSet::indexOf(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FieldValue RowSet::field(const QString& name) const {
    return columnValue(indexOf(name));
}

FieldValue RowSet::idxField(int position) const {
    return columnValue(position - 1);
}

bool RowSet::integerAndText(qint64& integer, QString& text) const {
    if (eof() || m_names.size() < 2)
        return false;
    sqlite3_stmt* statement = raw(m_statement);
    // The stored types are tested before any value is fetched, because SQLite's accessors would
    // convert a mismatched value instead of refusing it.
    if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER ||
        sqlite3_column_type(statement, 1) != SQLITE_TEXT)
        return false;
    integer = sqlite3_column_int64(statement, 0);
    // The text is fetched before its length, so that the byte count is that of the UTF-8 form.
    const auto* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    text = storedText(utf8, sqlite3_column_bytes(statement, 1));
    return true;
}

void RowSet::edit() {
    m_editing = false;
    m_assignments.clear();
    if (eof()) {
        m_connection->setError(SQLITE_MISUSE, QStringLiteral("no current row to edit"));
        return;
    }
    // The row is written back through its table's integer key, which must be
    // among the selected columns.
    sqlite3* db = m_connection->handle();
    for (int i = 0; i < m_names.size(); ++i) {
        const char* table = sqlite3_column_table_name(raw(m_statement), i);
        const char* origin = sqlite3_column_origin_name(raw(m_statement), i);
        const char* database = sqlite3_column_database_name(raw(m_statement), i);
        // A computed column, such as count(*), has no table or origin and cannot be the key.
        if (!table || !origin)
            continue;
        int primaryKey = 0;
        const char* declaredType = nullptr;
        if (sqlite3_table_column_metadata(db, database, table, origin, &declaredType, nullptr,
                                          nullptr, &primaryKey, nullptr) != SQLITE_OK)
            continue;
        // A key declared INT is passed over, since the declared type must read exactly "integer"
        // in any letter case. The value is checked as well: an outer join can leave the key null.
        // In a join, the first column that passes decides which table is written.
        if (primaryKey && declaredType &&
            QByteArray(declaredType).compare("integer", Qt::CaseInsensitive) == 0 &&
            sqlite3_column_type(raw(m_statement), i) == SQLITE_INTEGER) {
            m_editTable = QString::fromUtf8(table);
            m_editKeyColumn = QString::fromUtf8(origin);
            m_editKey = sqlite3_column_int64(raw(m_statement), i);
            m_editing = true;
            m_connection->setOk();
            return;
        }
    }
    m_connection->setError(SQLITE_MISUSE,
                           QStringLiteral("the row set has no integer key to write rows back by"));
}

void RowSet::setField(const QString& name, const QString& text) {
    if (!m_editing) {
        m_connection->setError(SQLITE_MISUSE, QStringLiteral("the row set is not in edit mode"));
        return;
    }
    // Only queued: a column the table lacks shows up when update() prepares its SQL.
    m_assignments.push_back({name, text});
    m_connection->setOk();
}

void RowSet::setBooleanField(const QString& name, bool value) {
    if (!m_editing) {
        m_connection->setError(SQLITE_MISUSE, QStringLiteral("the row set is not in edit mode"));
        return;
    }
    m_assignments.push_back({name, value});
    m_connection->setOk();
}

void RowSet::update() {
    if (!m_editing) {
        m_connection->setError(SQLITE_MISUSE, QStringLiteral("the row set is not in edit mode"));
        return;
    }
    // Edit mode ends before the outcome is known, so another attempt after a failure has to begin
    // with edit().
    m_editing = false;
    if (m_assignments.isEmpty()) {
        m_connection->setOk();
        return;
    }
    // Two assignments a and b on key id give SET a = ?, b = ? WHERE id = ?, with the values bound
    // at 1 and 2 and the key at 3.
    QByteArray sql = "UPDATE " + quoteIdentifier(m_editTable) + " SET ";
    for (int i = 0; i < m_assignments.size(); ++i) {
        if (i)
            sql += ", ";
        sql += quoteIdentifier(m_assignments[i].name) + " = ?";
    }
    sql += " WHERE " + quoteIdentifier(m_editKeyColumn) + " = ?";

    sqlite3* db = m_connection->handle();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
    if (rc == SQLITE_OK) {
        int index = 1;
        for (const ColumnAssignment& assignment : std::as_const(m_assignments)) {
            // The first failed bind stops the later ones and the step, and its code stays in rc
            // for the report below.
            if (rc == SQLITE_OK)
                rc = bindValue(statement, index++, assignment.value);
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int64(statement, index, m_editKey);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
    }
    m_assignments.clear();
    if (rc != SQLITE_DONE) {
        m_connection->setResult(rc);
        // When preparing failed the statement is null, which sqlite3_finalize() accepts.
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_finalize(statement);
    // SQLite counts the rows the WHERE matched, even if the new values equal the old, so zero
    // means the key was not found.
    if (sqlite3_changes(db) == 0) {
        // The row went away since it was read: writing nothing is a failure.
        m_connection->setError(SQLITE_NOTFOUND, QStringLiteral("the row no longer exists"));
        return;
    }
    m_connection->setOk();
}

void RowSet::release() {
    if (m_statement) {
        sqlite3_finalize(raw(m_statement));
        // Makes a second call harmless, as when the destructor follows close(), and makes eof()
        // true from here on.
        m_statement = nullptr;
    }
    m_editing = false;
}

void RowSet::close() {
    release();
    m_connection->setOk();
}

} // namespace store
