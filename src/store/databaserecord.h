#pragma once

#include <QString>
#include <QVector>

#include <variant>

namespace store {

// A value as the program hands it to the database: a text or a Boolean
// (stored as the integer 0 or 1).
using ColumnValue = std::variant<QString, bool>;

struct ColumnAssignment {
    QString name;
    ColumnValue value;
};

// The columns of one row to be inserted, in the order they were set.
class DatabaseRecord {
public:
    void setColumn(const QString& name, const QString& text) { set(name, text); }
    void setBooleanColumn(const QString& name, bool value) { set(name, value); }
    const QVector<ColumnAssignment>& columns() const { return m_columns; }
    bool isEmpty() const { return m_columns.isEmpty(); }

private:
    void set(const QString& name, ColumnValue value) {
        for (ColumnAssignment& column : m_columns) {
            if (column.name == name) {
                column.value = std::move(value);
                return;
            }
        }
        m_columns.push_back({name, std::move(value)});
    }

    QVector<ColumnAssignment> m_columns;
};

} // namespace store
