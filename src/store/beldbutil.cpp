#include "beldbutil.h"

#include "command.h"
#include "person.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BelDbUtil {

namespace {

// SQLite's primary result codes that a user can be told about in words.
constexpr int kError = 1;
constexpr int kReadOnly = 8;
constexpr int kIoError = 10;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kCannotOpen = 14;
constexpr int kNotADatabase = 26;

// Whether every byte of the file can be read.
bool readsThrough(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            return true;
    }
}

} // namespace

QString explanationOf(const store::Database& database) {
    if (!database.error())
        return {};
    return explanationOf(database.errorCode(), database.errorMessage(), database.databaseFile());
}

QString explanationOf(int errorCode, const QString& errorMessage, const QString& file) {
    if (file.isEmpty())
        return {};
    const QString named = QDir::toNativeSeparators(file);
    // The engine's words come from the last thing it tried; a file taken
    // away underneath it explains them all (a write then reads as "readonly
    // database", a read as an I/O error).
    if (!QFileInfo::exists(file)) {
        return QCoreApplication::translate(
                   "BelDbUtil", "The command database \"%1\" is no longer there: it was removed or "
                                "moved while the program was running. Changes cannot be saved; "
                                "quit the program and start it again.")
            .arg(named);
    }
    // A page the disk failed to give reads as a damaged one: the engine says
    // "malformed" of a file that is fine. Reading the file through tells
    // the two apart.
    if ((errorCode == kCorrupt || errorCode == kNotADatabase) && !readsThrough(file))
        errorCode = kIoError;
    switch (errorCode) {
    case kFull:
        return QCoreApplication::translate(
                   "BelDbUtil", "The disk that holds \"%1\" is full. Make room on it and try "
                                "again; nothing of this change was kept.")
            .arg(named);
    case kIoError:
        return QCoreApplication::translate(
                   "BelDbUtil", "The disk that holds \"%1\" could not be read or written. The file "
                                "may be fine; check the disk or its connection and try again.")
            .arg(named);
    case kReadOnly:
        return QCoreApplication::translate(
                   "BelDbUtil", "\"%1\" cannot be written: the file or its folder is read-only.")
            .arg(named);
    case kCorrupt:
    case kNotADatabase:
        return QCoreApplication::translate(
                   "BelDbUtil", "\"%1\" is damaged or is not a command database. Move it aside (or "
                                "restore a backup of it) and start the program again: a new "
                                "database is then made.")
            .arg(named);
    case kCannotOpen:
        return QCoreApplication::translate("BelDbUtil", "\"%1\" could not be opened.").arg(named);
    case kError:
        // The command table missing, or a column of it: the file is not
        // what the program made.
        if (errorMessage == QLatin1String("no such table: ") + reference::kCommandTable ||
            errorMessage.startsWith(QLatin1String("no such column")) ||
            errorMessage.endsWith(QLatin1String(", not a table"))) {
            return QCoreApplication::translate(
                       "BelDbUtil", "\"%1\" does not hold the command table: it is empty, damaged "
                                    "or not a command database. Move it aside (or restore a backup "
                                    "of it) and start the program again: a new database is then "
                                    "made.")
                .arg(named);
        }
        return {};
    default:
        return {};
    }
}

void DisplayDatabaseError(bool rollback, store::Database& database) {
    DisplayDatabaseError(rollback, database, QString());
}

void DisplayDatabaseError(bool rollback, store::Database& database, const QString& consequence) {
    QString text = QCoreApplication::translate("BelDbUtil", "Database Error: ") +
                   QString::number(database.errorCode()) + QLatin1Char('\n') + QLatin1Char('\n') +
                   database.errorMessage();
    const QString explanation = explanationOf(database);
    if (!explanation.isEmpty())
        text += QLatin1String("\n\n") + explanation;
    if (!consequence.isEmpty())
        text += QLatin1String("\n\n") + consequence;
    platform::person().message(text);
    if (rollback)
        database.rollback();
}

} // namespace BelDbUtil
