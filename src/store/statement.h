#pragma once

#include "errorstate.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <memory>

namespace store {

class Connection;
class Database;

// SQLite's primary result codes as the database reports them in
// errorCode(), for callers that tell one failure from another.
namespace ResultCode {
inline constexpr int Ok = 0;
inline constexpr int Error = 1;
inline constexpr int Busy = 5;
inline constexpr int Locked = 6;
inline constexpr int ReadOnly = 8;
inline constexpr int Corrupt = 11;
inline constexpr int NotFound = 12;
inline constexpr int Full = 13;
inline constexpr int CantOpen = 14;
inline constexpr int Constraint = 19;
inline constexpr int Misuse = 21;
inline constexpr int Range = 25;
inline constexpr int NotADatabase = 26;
} // namespace ResultCode

// One value of a row.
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

// One SQL statement, short-lived: prepared from its text, values bound by
// position (the first is 1), stepped, and finalized when it goes. A text
// holding more than one statement is refused. Preparing, binding and
// stepping record their outcome in the database's error state; reading a
// value of the current row leaves it alone.
class Statement {
public:
    Statement(Database& database, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return m_statement != nullptr; }

    void bindText(int position, const QString& text);
    // Text already in UTF-8, bound without a copy: the bytes must stay as
    // they are until the statement has been executed.
    void bindUtf8(int position, QByteArrayView utf8);
    void bindInteger(int position, qint64 value);
    // Stored as the integer 0 or 1.
    void bindBoolean(int position, bool value);
    void bindNull(int position);

    // Runs the statement to its end (a write, or a query whose rows are not
    // wanted).
    [[nodiscard]] bool execute();
    // Steps to the next row of a query: true while a row stands; false at
    // the end and on failure, which the database's error state tells apart.
    [[nodiscard]] bool nextRow();
    // A value of the current row by position, the first column being 1.
    FieldValue value(int position) const;
    // A value of the current row by column name, letter case ignored; a
    // name the statement does not select gives no value.
    FieldValue value(QLatin1StringView name) const;
    // The position of the column of this name, letter case ignored; 0 when
    // the statement does not select it.
    int position(QLatin1StringView name) const;
    // A value of the current row as the database holds it: no value, a
    // text (or blob) as its UTF-8 bytes, not copied and valid until the
    // statement steps again, or a number (which value() reads).
    struct StoredText {
        enum class Kind { Null, Text, Number } kind = Kind::Null;
        QByteArrayView bytes;
    };
    StoredText storedText(int position) const;
    // How many rows the last execute() inserted, changed or deleted.
    int changes() const { return m_changes; }

private:
    bool bound(int rc);

    std::shared_ptr<Connection> m_connection;
    RawStatement* m_statement = nullptr;
    bool m_bindFailed = false;
    bool m_onRow = false;
    int m_changes = 0;
};

} // namespace store
