#include "referencewindow.h"

#include "rbcmdrfcwin.h"
#include "rbdb.h"

#include <QDir>

#include <stdexcept>

namespace testsupport {

ReferenceWindow::ReferenceWindow(const QList<CommandFixture>& commands)
    : ReferenceWindow([&commands](const QString& path) { createCommandDatabase(path, commands); }) {
}

ReferenceWindow::ReferenceWindow(const std::function<void(const QString&)>& makeDatabase) {
    m_databaseFile = QDir(m_home.path()).filePath(QStringLiteral("commands.rsd"));
    makeDatabase(m_databaseFile);
    RbDB::gRbDB = std::make_unique<store::Database>();
    RbDB::gRbDB->setDatabaseFile(m_databaseFile);
    if (!RbDB::gRbDB->connect())
        throw std::runtime_error("cannot connect to the test database");
    m_window = RbCmdRfcWin::instance();
}

ReferenceWindow::~ReferenceWindow() {
    if (m_window) {
        m_window->close();
        delete m_window.data();
    }
    RbDB::gRbDB.reset();
}

QStringList ReferenceWindow::listedNames() const {
    QStringList names;
    for (int row = 0; row < m_window->rowCount(); ++row)
        names << m_window->rowText(row);
    return names;
}

} // namespace testsupport
