/*
 * Moves the process into a temporary home for the life of one object. The constructor saves the
 * environment variables and points them, the resource folder and the settings path below the
 * temporary folder; the destructor resets them. All of this is shared by the whole process, so
 * only one home should be in force at a time. The path functions build names and create nothing.
 */
#include "testsupport.h"

#include "resourcefolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <stdexcept>

namespace testsupport {

TempHome::TempHome(bool createDocuments) {
    m_oldHome = qgetenv("HOME");
    m_oldXdgConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldXdgDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("HOME", m_dir.path().toUtf8());
    // Left set, this would win over HOME and lead configuration lookups out of the temporary home.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    if (createDocuments)
        QDir().mkpath(documents());
    QDir().mkpath(resources());
    platform::setResourceFolderOverride(resources());
    // The program's settings (window place, page zoom) go to this home
    // too: QSettings reads the config folder once per process, so it is
    // pointed here explicitly.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir(m_dir.path()).filePath(QStringLiteral(".config")));
}

TempHome::~TempHome() {
    platform::setResourceFolderOverride(QString());
    // Follows the usual rule for the config folder: XDG_CONFIG_HOME when it was set, otherwise
    // .config in the old home.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_oldXdgConfig.isEmpty()
                           ? QString::fromLocal8Bit(m_oldHome) + QStringLiteral("/.config")
                           : QString::fromLocal8Bit(m_oldXdgConfig));
    qputenv("HOME", m_oldHome);
    // An empty saved value needs no step, as the constructor has already removed the variable.
    if (!m_oldXdgConfig.isEmpty())
        qputenv("XDG_CONFIG_HOME", m_oldXdgConfig);
    if (!m_oldXdgDocuments.isEmpty())
        qputenv("XDG_DOCUMENTS_DIR", m_oldXdgDocuments);
}

QString TempHome::documents() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("Documents"));
}
QString TempHome::resources() const {
    return QDir(m_dir.path()).filePath(QStringLiteral("resources"));
}
QString TempHome::databaseFile() const {
    return documents() +
           QStringLiteral("/Belvane Utilities/Tamsa/Explanations/ROBOBASIC_COMMAND.rsd");
}
QString TempHome::templateFile() const {
    return QDir(resources()).filePath(QStringLiteral("ROBOBASIC_COMMAND_JP.rsd"));
}

} // namespace testsupport
