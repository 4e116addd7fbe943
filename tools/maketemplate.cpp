// Builds the template command database that ships with the program from the
// reviewed tagged text in resources/, with the program's own create
// statement and the same reading and insert path as the program's import:
//
//     maketemplate <tagged text file> <database file>
//
// The database is written under a temporary name and then renamed, so an
// interrupted build never leaves a half-written template behind. The same
// text always gives the same bytes.

#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "taggedtextfile.h"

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
    reference::TaggedTextFile entries(text);
    if (entries.failed())
        return fail(QStringLiteral("cannot read %1: %2").arg(textPath, text.errorString()));
    if (!entries.decodesCleanly())
        return fail(QStringLiteral("%1 is neither valid UTF-8 nor valid Shift_JIS").arg(textPath));

    // A leftover from an interrupted run would be opened, not replaced.
    QFile::remove(temporaryPath);
    qsizetype written = 0;
    {
        store::Database database;
        database.setDatabaseFile(temporaryPath);
        if (!database.createDatabaseFile())
            return failDatabase(database, QStringLiteral("cannot create ") + temporaryPath);
        if (!database.sqlExecute(store::kCreateTableStatement))
            return failDatabase(database, QStringLiteral("cannot create the table"));
        // The same import as the program's Load button.
        QString lastName;
        bool first = true;
        const store::ImportOutcome outcome =
            store::importCommands(database, [&]() -> store::EntryReader {
                if (!first)
                    return reference::fileEntryReader(textPath);
                first = false;
                return [&entries, &lastName] {
                    std::optional<reference::Utf8Command> entry = entries.next();
                    if (entry)
                        lastName = QString::fromUtf8(entry->name);
                    return entry;
                };
            });
        if (!outcome.failed && entries.failed()) {
            database.close();
            QFile::remove(temporaryPath);
            return fail(QStringLiteral("cannot read %1: %2").arg(textPath, text.errorString()));
        }
        if (outcome.failed) {
            const int status =
                failDatabase(database, outcome.written == 0 && lastName.isEmpty()
                                           ? QStringLiteral("cannot write the commands")
                                           : QStringLiteral("cannot insert \"%1\"").arg(lastName));
            database.close();
            QFile::remove(temporaryPath);
            return status;
        }
        written = outcome.written;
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
    std::printf("%s: %lld commands\n", QFile::encodeName(databasePath).constData(),
                static_cast<long long>(written));
    return 0;
}
