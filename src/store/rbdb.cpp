#include "rbdb.h"

#include "beldbutil.h"
#include "person.h"
#include "resourcefolder.h"
#include "searchstatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RbDB {

namespace {
const QStringList kFolderChain = {QStringLiteral("Belvane Utilities"), QStringLiteral("Tamsa"),
                                  QStringLiteral("Explanations")};
// Every column the program reads and writes. Preparing this reads only the
// schema: a file without the command table (an empty file is a database
// without tables to SQLite) or with a table of another shape fails here with
// the engine's own "no such table" or "no such column", instead of opening
// a window whose every save then fails.
QString checkCommandTable() {
    QString sql = QLatin1String("SELECT ") + reference::columnName(reference::Column::CommandID);
    for (reference::Column column : reference::kValueColumns)
        sql += QLatin1String(", ") + reference::columnName(column);
    return sql + QLatin1String(" FROM ") + reference::kCommandTable + QLatin1String(" LIMIT 0");
}
// The schema holds the command table with every column the program uses;
// damage past the schema is left to the quick check below, which reads every
// page of the file once.
bool commandTableReads(store::Database& database) {
    return database.sqlSelect(checkCommandTable()) != nullptr;
}
// SQLite's quick check of the whole file: every page of every table and
// index, overflow pages included, without comparing indexes against their
// tables. Damage it finds is recorded as the engine's own "database disk
// image is malformed", so the report reads like any other damaged file.
bool fileChecksClean(store::Database& database) {
    std::unique_ptr<store::RowSet> rows = database.sqlSelect(QStringLiteral("PRAGMA quick_check"));
    if (!rows || database.error())
        return false;
    // One row, "ok", for a sound file; one row per finding otherwise.
    bool clean = !rows->eof() && rows->idxField(1).stringValue() == QLatin1String("ok");
    if (clean) {
        rows->moveNext();
        clean = rows->eof();
    }
    if (database.error())
        return false;
    rows.reset();
    if (!clean)
        database.restoreErrorState(
            {store::ResultCode::Corrupt, QStringLiteral("database disk image is malformed")});
    return clean;
}
} // namespace

QString userDataFolder() {
    QString folder = platform::documentsFolder();
    for (const QString& child : kFolderChain)
        folder = QDir(folder).filePath(child);
    return folder;
}

QString databaseFilePath() {
    return QDir(userDataFolder()).filePath(kDatabaseFileName);
}

bool Initialize() {
    gRbDB = std::make_unique<store::Database>();

    // Each folder is created without looking first; an existing one stays as
    // it is and a failure shows up in the steps that follow.
    QString folder = platform::documentsFolder();
    QDir().mkdir(folder);
    for (const QString& child : kFolderChain) {
        folder = QDir(folder).filePath(child);
        QDir().mkdir(folder);
    }

    const QString file = QDir(folder).filePath(kDatabaseFileName);
    gRbDB->setDatabaseFile(file);

    // Whether the file was made from the template in this run: it then
    // holds nothing of the user's yet.
    bool copiedFromTemplate = false;
    if (!QFileInfo::exists(file)) {
        const QString templateFile =
            QDir(platform::BundleResourceFolderMBS()).filePath(kTemplateFileName);
        if (QFileInfo::exists(templateFile)) {
            // QFile::copy never replaces an existing file.
            if (QFile::copy(templateFile, file)) {
                copiedFromTemplate = true;
                // An installed template may be read-only; the user's copy must
                // take their edits.
                QFile::setPermissions(file, QFile::permissions(file) | QFile::ReadOwner |
                                                QFile::WriteOwner);
            }
        } else {
            platform::person().beep();
            platform::person().message(QStringLiteral("Database file is not found..."));
        }
    }

    if (QFileInfo::exists(file)) {
        if (!gRbDB->connect() || !commandTableReads(*gRbDB) || !fileChecksClean(*gRbDB)) {
            BelDbUtil::DisplayDatabaseError(false, *gRbDB);
            gRbDB->close();
            // A copy of a damaged template would stand in the way of every
            // later start, even once the template is mended; the user's own
            // file is never touched.
            if (copiedFromTemplate)
                QFile::remove(file);
            return false;
        }
    } else if (!CreateDatabaseFile()) {
        return false;
    }
    // Said now, once, rather than by the first save after a whole command
    // was typed. SQLite opens a file it cannot write for reading only; a
    // folder that cannot be written keeps it from making the journal that
    // every change needs.
    if (gRbDB->isReadOnly() || !QFileInfo(folder).isWritable()) {
        platform::person().message(
            QStringLiteral("The command reference \"%1\" can be browsed, but changes cannot be "
                           "saved: the file or its folder cannot be written.")
                .arg(QDir::toNativeSeparators(file)));
    }
    return true;
}

bool CreateDatabaseFile() {
    // The new database is built under a name of its own and put in place
    // only once it holds the table: a first start cut short between creating
    // the file and creating the table never leaves an empty file behind,
    // which every later start would have to refuse.
    const QString file = gRbDB->databaseFile();
    const QString partial = file + QStringLiteral(".new");
    QFile::remove(partial); // only ever a leftover of such a cut-short start
    gRbDB->setDatabaseFile(partial);
    bool created = gRbDB->createDatabaseFile();
    if (created) {
        // A table that could not be made (a full disk, say) ends the start
        // like a file that could not be made: put in place without its table,
        // the file would be refused by every later start.
        created = gRbDB->sqlExecute(kCreateTableStatement);
        gRbDB->close();
        // QFile::rename never replaces an existing file.
        created = created && QFile::rename(partial, file);
        if (!created)
            QFile::remove(partial);
    }
    gRbDB->setDatabaseFile(file);
    if (!created || !gRbDB->connect()) {
        platform::person().message(
            QStringLiteral("Database Error") + QLatin1Char('\n') + QLatin1Char('\n') +
            QStringLiteral("There was an error when creating the database."));
        return false;
    }
    return true;
}

} // namespace RbDB
