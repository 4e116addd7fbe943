#pragma once

#include "databaserecord.h"
#include "errorstate.h"
#include "statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace store {

class Connection;

// The rows of a query, read forward one at a time. A fresh row set stands on
// its first row; eof() tells when the rows are exhausted. The current row can
// be put into change mode with edit(), assigned column by column and written
// back with update(). Moving, editing and writing record their outcome in the
// database's error state; reading a value leaves it alone.
class RowSet {
public:
    RowSet(std::shared_ptr<Connection> connection, RawStatement* statement);
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    bool eof() const { return m_statement == nullptr || m_eof; }
    void moveNext();
    int fieldCount() const { return int(m_names.size()); }
    // By column name, letter case ignored; an unknown name gives no value.
    // Reading changes nothing in the error state.
    FieldValue field(const QString& name) const;
    // By position, the first column being 1.
    FieldValue idxField(int position) const;
    // The first two columns when they hold an integer and a text, read as
    // idxField(1).integerValue() and idxField(2).stringValue() would read
    // them, straight from the engine; false, with nothing read, for any
    // other row. A list of a hundred thousand rows is read this way.
    bool integerAndText(qint64& integer, QString& text) const;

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
    RawStatement* m_statement;
    QStringList m_names;
    bool m_eof = false;

    bool m_editing = false;
    QString m_editTable;
    QString m_editKeyColumn;
    qint64 m_editKey = 0;
    QVector<ColumnAssignment> m_assignments;
};

} // namespace store
