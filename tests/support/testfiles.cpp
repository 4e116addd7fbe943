/*
 * Makes database files and plain files for tests and reads them back. The database functions work
 * through a store::Database of their own on the given path, apart from the global handle a window
 * uses. The functions that make files throw when a step they check fails, which stops a test from
 * running on a half-made fixture. Those that read return an error row or an empty result instead,
 * for the test to compare.
 */
#include "testfiles.h"

#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "referenceupdatestore.h"

#include <QFile>

#include <stdexcept>

namespace testsupport {

void createCommandDatabase(const QString& path, const QList<CommandFixture>& commands) {
    store::Database db;
    db.setDatabaseFile(path);
    if (!db.createDatabaseFile() || !db.sqlExecute(store::kCreateTableStatement))
        throw std::runtime_error("cannot create fixture database");
    for (const CommandFixture& c : commands) {
        store::Statement insert(
            db, QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name, Classify, Abstract, MRC3000, "
                               "MRC2000, Structure, Explanation, Exsample) "
                               "VALUES (?,?,?,?,?,?,?,?)"));
        // Parameters are numbered from 1 in the order of the column list above, so the two must
        // change together.
        insert.bindText(1, c.name);
        insert.bindText(2, c.classify);
        insert.bindText(3, c.abstract);
        insert.bindBoolean(4, c.mrc3000);
        insert.bindBoolean(5, c.mrc2000);
        insert.bindText(6, c.structure);
        insert.bindText(7, c.explanation);
        insert.bindText(8, c.exsample);
        if (!insert.execute())
            throw std::runtime_error("cannot fill fixture database");
    }
}

QList<QStringList> queryRows(const QString& path, const QString& sql) {
    store::Database db;
    db.setDatabaseFile(path);
    if (!db.connect())
        return {{QStringLiteral("error: ") + db.errorMessage()}};
    QList<QStringList> rows;
    auto result = db.sqlSelect(sql);
    if (!result)
        return {{QStringLiteral("error: ") + db.errorMessage()}};
    for (; !result->eof(); result->moveNext()) {
        QStringList row;
        for (int i = 1; i <= result->fieldCount(); ++i) {
            const store::FieldValue value = result->idxField(i);
            row << (value.isNull() ? QStringLiteral("NULL") : value.stringValue());
        }
        rows << row;
    }
    // A failure while stepping can end the loop as the last row does, so it is added as a row
    // after those already read.
    if (db.error())
        rows << QStringList{QStringLiteral("error: ") + db.errorMessage()};
    return rows;
}

QString queryValue(const QString& path, const QString& sql) {
    const QList<QStringList> rows = queryRows(path, sql);
    // No row gives an empty string, while a failed query gives its "error: " text, so the two stay
    // apart.
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened and an empty one both give empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write fixture file");
    file.write(bytes);
}

QList<reference::Command> commandsOf(const QString& path) {
    store::Database database;
    database.setDatabaseFile(path);
    if (!database.connect())
        return {};
    return store::readAllCommands(database).value_or(QList<reference::Command>());
}

void createImportedDatabase(const QString& path, const QList<reference::Command>& entries) {
    store::Database database;
    database.setDatabaseFile(path);
    if (!database.createDatabaseFile() || !database.sqlExecute(store::kCreateTableStatement))
        throw std::runtime_error("cannot create the test database");
    qsizetype next = 0;
    // The import pulls one entry per call until it gets an empty optional; next lives outside the
    // lambda so that it advances from call to call.
    const store::ImportOutcome outcome =
        store::importCommands(database, [&]() -> std::optional<reference::Utf8Command> {
            if (next == entries.size())
                return std::nullopt;
            return reference::encodedCommand(entries[next++]);
        });
    database.close();
    if (outcome.failed)
        throw std::runtime_error("cannot import into the test database");
}

} // namespace testsupport
