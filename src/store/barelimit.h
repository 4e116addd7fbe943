#pragma once

#include "command.h"
#include "errorstate.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

namespace store {
class Database;
}

// The bare library doing the same work as the program, for the benchmark's
// rows: each row sets our time against this limit, measured in the same run.
// Nothing of the program uses it.
namespace barelimit {

// One command encoded beforehand, so that the limit measures SQLite alone:
// Name, Classify, Abstract, Structure, Explanation, Exsample, then the flags.
struct Row {
    QByteArray texts[6];
    int mrc3000 = 1;
    int mrc2000 = 1;
};
std::vector<Row> rowsOf(const QList<reference::Command>& commands);

// Prepares the query on the connection of an open database, steps through
// every row reading its first two columns as text, and finalises it; gives
// the bytes read, -1 on failure.
qint64 query(const store::Database& database, const QByteArray& sql);

// A database file opened (and created when missing) with the bare library.
class File {
public:
    explicit File(const QString& path);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    bool execute(const QByteArray& sql);
    // The same as the free query() on this file.
    qint64 query(const QByteArray& sql);
    // Steps through every row reading every column as text; the bytes read,
    // -1 on failure.
    qint64 readAll(const QByteArray& sql);
    // The rows in one transaction through one prepared statement.
    bool insert(const std::vector<Row>& rows);

private:
    store::RawConnection* m_db = nullptr;
};

} // namespace barelimit
