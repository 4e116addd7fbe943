#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandentryrecord.h"
#include "person.h"
#include "rbdb.h"
#include "taggedtextparser.h"
#include "textfiledecoding.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

const QString kBeginTransaction = QStringLiteral("begin transaction");

bool transactionOpen(const store::Database& database) {
    return database.handle() && !sqlite3_get_autocommit(database.handle());
}

// Makes the entries written before a failed insert stay in the database, as
// they would had each been written on its own. Usually the engine undoes
// only the failed statement and the transaction can simply be committed;
// after some failures (a full disk, a trigger's rollback) it has rolled the
// whole transaction back, and the `written` first entries of the text are
// read and written once more.
void keepEarlierEntries(store::Database& database, QStringView text, qsizetype written) {
    if (transactionOpen(database)) {
        database.commit();
        return;
    }
    if (written == 0)
        return;
    database.sqlExecute(kBeginTransaction);
    if (database.error())
        return;
    reference::TextLineSource source(text);
    reference::TaggedTextParser parser(source);
    for (qsizetype i = 0; i < written; ++i) {
        const std::optional<reference::CommandEntry> entry = parser.next();
        if (!entry)
            break;
        database.insertRecord(RbDB::kTableName, reference::commandRecord(*entry));
        if (database.error())
            break;
    }
    database.commit();
}

} // namespace

// Reads a tagged text file of command descriptions and inserts one command
// per complete entry, in file order. The list is not refilled: the new
// commands show at its next refill. Nothing is said on success.
void RbCmdRfcWin::PushButton1_Action() {
    const QString path = platform::person().chooseFile(QStringLiteral("any"));
    if (path.isEmpty() || !RbDB::gRbDB)
        return;
    store::Database& database = *RbDB::gRbDB;

    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        platform::person().message(QStringLiteral("The file \"%1\" could not be read.\n\n%2")
                                       .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    file.close();

    const QString text = reference::decodeText(bytes);
    bytes.clear();
    reference::TextLineSource source(text);
    reference::TaggedTextParser parser(source);

    // One transaction for the whole file: a commit per entry would make a
    // large file take minutes.
    database.sqlExecute(kBeginTransaction);
    if (database.error()) {
        BelDbUtil::DisplayDatabaseError(true, database);
        return;
    }
    qsizetype written = 0;
    while (std::optional<reference::CommandEntry> entry = parser.next()) {
        database.insertRecord(RbDB::kTableName, reference::commandRecord(*entry));
        if (database.error()) {
            // The report tells the failed insert, not the outcome of keeping
            // the entries before it; the rest of the file is not read.
            const store::ErrorState failure = database.errorState();
            keepEarlierEntries(database, text, written);
            database.restoreErrorState(failure);
            BelDbUtil::DisplayDatabaseError(true, database);
            return;
        }
        ++written;
    }
    database.commit();
    if (database.error())
        BelDbUtil::DisplayDatabaseError(true, database);
}
