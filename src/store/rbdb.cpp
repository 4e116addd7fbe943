#include "rbdb.h"

#include "beldbutil.h"
#include "person.h"
#include "resourcefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace RbDB {

namespace {
const QStringList kFolderChain = {QStringLiteral("Belvane Utilities"), QStringLiteral("Tamsa"),
                                  QStringLiteral("Explanations")};
// Exit status of a start-up that could not open its database.
constexpr int kExitDatabaseFailure = 1;
} // namespace

QString userDataFolder() {
    QString folder = platform::documentsFolder();
    for (const QString& child : kFolderChain)
        folder = QDir(folder).filePath(child);
    return folder;
}

QString databaseFilePath() { return QDir(userDataFolder()).filePath(kDatabaseFileName); }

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

    if (!QFileInfo::exists(file)) {
        const QString templateFile =
            QDir(platform::BundleResourceFolderMBS()).filePath(kTemplateFileName);
        if (QFileInfo::exists(templateFile)) {
            // QFile::copy never replaces an existing file.
            if (QFile::copy(templateFile, file)) {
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
        if (!gRbDB->connect()) {
            BelDbUtil::DisplayDatabaseError(false, *gRbDB);
            platform::person().quit(kExitDatabaseFailure);
            return false;
        }
    } else if (!CreateDatabaseFile()) {
        return false;
    }

    QGuiApplication::setQuitOnLastWindowClosed(true);
    return true;
}

bool CreateDatabaseFile() {
    if (!gRbDB->createDatabaseFile()) {
        platform::person().message(QStringLiteral("Database Error") + QLatin1Char('\n') +
                                   QLatin1Char('\n') +
                                   QStringLiteral("There was an error when creating the database."));
        platform::person().quit(kExitDatabaseFailure);
        return false;
    }
    gRbDB->sqlExecute(kCreateTableStatement);
    return true;
}

} // namespace RbDB
