#include "testsupport.h"

#include "rbdb.h"
#include "resourcefolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sqlite3.h>
#include <stdexcept>

namespace testsupport {

TempHome::TempHome(bool createDocuments) {
    m_oldHome = qgetenv("HOME");
    m_oldXdgConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldXdgDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("HOME", m_dir.path().toUtf8());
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_oldXdgConfig.isEmpty()
                           ? QString::fromLocal8Bit(m_oldHome) + QStringLiteral("/.config")
                           : QString::fromLocal8Bit(m_oldXdgConfig));
    qputenv("HOME", m_oldHome);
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

void createCommandDatabase(const QString& path, const QList<CommandFixture>& commands) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create fixture database");
    const QByteArray create = RbDB::kCreateTableStatement.toUtf8();
    sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO ROBOBASIC_COMMAND (Name, Classify, Abstract, MRC3000, MRC2000, "
                       "Structure, Explanation, Exsample) VALUES (?,?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    for (const CommandFixture& c : commands) {
        const QByteArray texts[] = {c.name.toUtf8(),        c.classify.toUtf8(),
                                    c.abstract.toUtf8(),    c.structure.toUtf8(),
                                    c.explanation.toUtf8(), c.exsample.toUtf8()};
        sqlite3_bind_text(insert, 1, texts[0].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, texts[1].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, texts[2].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, c.mrc3000 ? 1 : 0);
        sqlite3_bind_int(insert, 5, c.mrc2000 ? 1 : 0);
        sqlite3_bind_text(insert, 6, texts[3].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, texts[4].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, texts[5].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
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

} // namespace testsupport
