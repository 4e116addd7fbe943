#pragma once

#include "connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace store {

// One value of the current row.
class FieldValue {
public:
    FieldValue() = default;
    explicit FieldValue(QVariant value) : m_value(std::move(value)) {}
    bool isNull() const { return m_value.isNull(); }
    // The value as text; a column without value gives the empty text.
    QString stringValue() const;
    // Non-zero numbers and the texts "true"/"1" are true; no value is false.
    bool booleanValue() const;
    qint64 integerValue() const { return m_value.toLongLong(); }

private:
    QVariant m_value;
};

// The rows of a query, read forward one at a time. A fresh row set stands on
// its first row; eof() tells when the rows are exhausted. The current row can
// be put into change mode with edit(), assigned column by column and written
// back with update(). Every operation records its outcome in the database's
// error state.
class RowSet {
public:
    RowSet(std::shared_ptr<Connection> connection, sqlite3_stmt* statement);
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    bool eof() const { return m_statement == nullptr || m_eof; }
    void moveNext();
    int fieldCount() const { return int(m_names.size()); }
    // By column name, letter case ignored; an unknown name gives no value.
    FieldValue field(const QString& name) const;
    // By position, the first column being 1.
    FieldValue idxField(int position) const;

    void edit();
    void setField(const QString& name, const QString& text);
    void setBooleanField(const QString& name, bool value);
    void update();
    void close();

private:
    friend class Database;
    // Steps to the next row; false (with the error recorded) on failure.
    bool step();
    void release();
    FieldValue columnValue(int index) const;
    int indexOf(const QString& name) const;

    std::shared_ptr<Connection> m_connection;
    sqlite3_stmt* m_statement;
    QStringList m_names;
    bool m_eof = false;

    bool m_editing = false;
    QString m_editTable;
    QString m_editKeyColumn;
    qint64 m_editKey = 0;
    QVector<ColumnAssignment> m_assignments;
};

} // namespace store
