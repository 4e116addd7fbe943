/*
 * Finds folders on disk: a non-empty override held in a function-local static wins, otherwise
 * candidate paths relative to the program's own folder are tried in order. The Documents folder
 * comes straight from Qt's standard paths.
 */
#include "resourcefolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
} // namespace

void setResourceFolderOverride(const QString& folder) {
    overrideFolder() = folder;
}

QString BundleResourceFolderMBS() {
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    // Needs the application object to exist, since Qt derives this path from it.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QStringList candidates = {
#ifdef Q_OS_MACOS
        programDir.filePath(QStringLiteral("../Resources")),
#endif
        programDir.filePath(QStringLiteral("resources")),
        programDir.filePath(QStringLiteral("../share/tamsareferences")),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    // With no candidate on disk the first one is returned all the same, so a caller gets a path
    // that may not exist.
    return QDir::cleanPath(candidates.front());
}

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace platform
