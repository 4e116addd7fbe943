// Builds the template command database that ships with the program from the
// reviewed tagged text in resources/, with the program's own create
// statement and the same reading and insert path as the program's import:
//
//     maketemplate <tagged text file> <database file>
//
// The database is written under a temporary name and then renamed, so an
// interrupted build never leaves a half-written template behind. The same
// text always gives the same bytes.

#include "commandentryrecord.h"
#include "database.h"
#include "rbdb.h"
#include "taggedtextparser.h"
#include "textfiledecoding.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "maketemplate: %s\n", message.toLocal8Bit().constData());
    return 1;
}

int failDatabase(const store::Database& database, const QString& step) {
    return fail(
        QStringLiteral("%1: %2 (%3)").arg(step, database.errorMessage()).arg(database.errorCode()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return fail(QStringLiteral("usage: maketemplate <tagged text file> <database file>"));
    const QString textPath = QFile::decodeName(argv[1]);
    const QString databasePath = QFile::decodeName(argv[2]);
    const QString temporaryPath = databasePath + QStringLiteral(".tmp");

    QFile text(textPath);
    if (!text.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(textPath, text.errorString()));
    const QByteArray bytes = text.readAll();
    if (text.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read %1: %2").arg(textPath, text.errorString()));

    const QStringList lines = reference::decodeTextLines(bytes);
    reference::StringListLineSource source(lines);
    reference::TaggedTextParser parser(source);

    // A leftover from an interrupted run would be opened, not replaced.
    QFile::remove(temporaryPath);
    int written = 0;
    {
        store::Database database;
        database.setDatabaseFile(temporaryPath);
        if (!database.createDatabaseFile())
            return failDatabase(database, QStringLiteral("cannot create ") + temporaryPath);
        database.sqlExecute(RbDB::kCreateTableStatement);
        if (database.error())
            return failDatabase(database, QStringLiteral("cannot create the table"));
        database.sqlExecute(QStringLiteral("begin transaction"));
        while (std::optional<reference::CommandEntry> entry = parser.next()) {
            database.insertRecord(RbDB::kTableName, reference::commandRecord(*entry));
            if (database.error()) {
                const int status = failDatabase(
                    database,
                    QStringLiteral("cannot insert \"%1\"").arg(entry->name.value_or(QString())));
                database.close();
                QFile::remove(temporaryPath);
                return status;
            }
            ++written;
        }
        database.commit();
        if (database.error())
            return failDatabase(database, QStringLiteral("cannot commit"));
        database.close();
    }
    if (written == 0) {
        QFile::remove(temporaryPath);
        return fail(QStringLiteral("%1 holds no complete entry").arg(textPath));
    }

    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporaryPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(databasePath).toStdString()),
                            error);
    if (error) {
        QFile::remove(temporaryPath);
        return fail(QStringLiteral("cannot rename %1 to %2: %3")
                        .arg(temporaryPath, databasePath, QString::fromStdString(error.message())));
    }
    std::printf("%s: %d commands\n", QFile::encodeName(databasePath).constData(), written);
    return 0;
}
