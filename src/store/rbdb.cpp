#include "rbdb.h"

#include "beldbutil.h"
#include "language.h"
#include "person.h"
#include "resourcefolder.h"
#include "searchstatement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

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
    // A view of that name is never read: a file from elsewhere could hold
    // one over a query without end. Its kind is read from the schema alone.
    {
        std::unique_ptr<store::RowSet> kind =
            database.sqlSelect(QLatin1String("SELECT type FROM sqlite_master WHERE name = '") +
                               reference::kCommandTable + QLatin1String("' COLLATE NOCASE"));
        if (!kind)
            return false;
        const QString type = kind->eof() ? QString() : kind->idxField(1).stringValue();
        kind.reset();
        if (!type.isEmpty() && type != QLatin1String("table")) {
            database.restoreErrorState(
                {store::ResultCode::Error, QStringLiteral("%1 is a %2, not a table")
                                               .arg(QString(reference::kCommandTable), type)});
            return false;
        }
    }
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
// A name of this start's own beside the file: two starts at the same moment
// never write to, or remove, each other's partial file.
QString partialName(const QString& file) {
    return QStringLiteral("%1.new-%2-%3")
        .arg(file)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}
// Partial files of starts cut short: those of this name whose start no
// longer runs (and the single name older versions used).
void removeLeftovers(const QString& file) {
    const QFileInfo info(file);
    const QString prefix = info.fileName() + QStringLiteral(".new");
    const QDir folder = info.dir();
    for (const QString& name : folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden)) {
        const QStringList parts = name.mid(prefix.size()).split(u'-');
        bool leftover = name == prefix;
        if (parts.size() == 3 && parts.at(0).isEmpty()) {
            bool number = false;
            const qint64 pid = parts.at(1).toLongLong(&number);
            leftover = number && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        }
        if (leftover)
            QFile::remove(folder.filePath(name));
    }
}
// Puts the partial file in place unless a database is there already (made
// by another start meanwhile, which is then the one kept: it is as good as
// ours). Never replaces a file; the partial one is gone either way.
// A hard link is the atomic way that never replaces; where the filesystem
// has no hard links (FAT, exFAT, many network shares) a rename that does
// not replace, and only where the system has neither, a plain rename after
// a look. QFile::rename is not used: when its rename fails it copies the
// file into place, which another start may be reading meanwhile.
bool putInPlace(const QString& partial, const QString& file) {
    const QByteArray from = QFile::encodeName(partial);
    const QByteArray to = QFile::encodeName(file);
    bool placed = ::link(from.constData(), to.constData()) == 0;
    if (!placed && errno != EEXIST) {
        placed = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                             RENAME_NOREPLACE) == 0;
        if (!placed && (errno == EINVAL || errno == ENOSYS) && !QFileInfo::exists(file))
            placed = ::rename(from.constData(), to.constData()) == 0;
    }
    ::unlink(from.constData());
    return placed || QFileInfo(file).isFile();
}
void reportCreateFailure() {
    platform::person().message(
        QCoreApplication::translate("RbDB", "Database Error") + QLatin1Char('\n') +
        QLatin1Char('\n') +
        QCoreApplication::translate("RbDB", "There was an error when creating the database."));
}
} // namespace

QString referenceLanguageFor(const QString& language) {
    if (language == u"en" && QFileInfo::exists(templateFile(QStringLiteral("en"))))
        return QStringLiteral("en");
    return QStringLiteral("ja");
}

QString templateFile(const QString& referenceLanguage) {
    return QDir(platform::BundleResourceFolderMBS())
        .filePath(referenceLanguage == u"en" ? kEnglishTemplateFileName : kTemplateFileName);
}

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
        // The reference in the language the program speaks; a user's
        // database, once there, is never swapped for the other language's.
        const QString templateFile =
            RbDB::templateFile(referenceLanguageFor(platform::language::installed()));
        if (QFileInfo::exists(templateFile)) {
            // A copy that fails (a full disk, a file-size limit) ends the start
            // like a database that could not be created: carrying on would
            // make an empty database in its place, and the shipped reference
            // would never arrive. Nothing is left behind, so the next start
            // copies again.
            if (!CopyTemplate(templateFile, file)) {
                reportCreateFailure();
                return false;
            }
            copiedFromTemplate = true;
        } else {
            platform::person().beep();
            platform::person().message(
                QCoreApplication::translate("RbDB", "Database file is not found..."));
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
            QCoreApplication::translate(
                "RbDB", "The command reference \"%1\" can be browsed, but changes cannot be "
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
    removeLeftovers(file);
    const QString partial = partialName(file);
    gRbDB->setDatabaseFile(partial);
    bool created = gRbDB->createDatabaseFile();
    if (created) {
        // A table that could not be made (a full disk, say) ends the start
        // like a file that could not be made: put in place without its table,
        // the file would be refused by every later start.
        created = gRbDB->sqlExecute(kCreateTableStatement);
        gRbDB->close();
        created = created && putInPlace(partial, file);
        if (!created)
            QFile::remove(partial);
    }
    gRbDB->setDatabaseFile(file);
    if (!created || !gRbDB->connect()) {
        reportCreateFailure();
        return false;
    }
    return true;
}

bool CopyTemplate(const QString& templateFile, const QString& file) {
    // Copied under a name of its own and put in place only whole: a copy cut
    // short never stands where the database belongs.
    removeLeftovers(file);
    const QString partial = partialName(file);
    const qint64 size = QFileInfo(templateFile).size();
    bool copied = QFile::copy(templateFile, partial) && QFileInfo(partial).size() == size;
    if (copied) {
        // An installed template may be read-only; the user's copy must take
        // their edits.
        QFile::setPermissions(partial,
                              QFile::permissions(partial) | QFile::ReadOwner | QFile::WriteOwner);
        copied = putInPlace(partial, file);
    }
    if (!copied)
        QFile::remove(partial);
    return copied;
}

} // namespace RbDB
