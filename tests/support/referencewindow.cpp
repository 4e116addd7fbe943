/*
 * Builds the window under test on a database file in a temporary home and reads its controls back
 * for comparison. The order of construction matters: the file is made first, the global database
 * handle connects to it, and only then is the window asked for. The free functions reach the list
 * and the fields by object name and turn what they hold into plain values.
 */
#include "referencewindow.h"

#include "commandlistmodel.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencefields.h"

#include <QDir>

#include <stdexcept>

namespace testsupport {

// Holding commands by reference is enough, as the other constructor calls the lambda before it
// returns.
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
    // The pointer is null when the window has already been deleted, which is then no error.
    if (m_window) {
        m_window->close();
        delete m_window.data();
    }
    // Comes after the window is gone, so that its closing still finds the database.
    RbDB::gRbDB.reset();
}

QStringList ReferenceWindow::listedNames() const {
    QStringList names;
    for (int row = 0; row < m_window->rowCount(); ++row)
        names << m_window->rowText(row);
    return names;
}

namespace controls {
const QWidget* asWidget(const ReferenceWindow& window) {
    return window.window();
}
} // namespace controls

QString rowTag(const QWidget* window, int row) {
    const QAbstractItemModel* model = CommandLB(window)->model();
    if (row < 0 || row >= model->rowCount())
        return {};
    return model->index(row, 0).data(reference::CommandListModel::CommandIdRole).toString();
}

QString rowTag(const ReferenceWindow& window, int row) {
    return rowTag(window.window(), row);
}

reference::Command typedCommand(const ReferenceWindow& window) {
    reference::Command command;
    bool numbered = false;
    const qint64 id = StatCommandNumber(window)->text().toLongLong(&numbered);
    // Text that is not a number leaves commandId at its default.
    if (numbered)
        command.commandId = id;
    command.name = NameEF(window)->text();
    command.classify = ClassifyEF(window)->text();
    command.abstract = reference::fieldText(AbstractEF(window));
    command.mrc3000 = Mrc3000CB(window)->isChecked();
    command.mrc2000 = Mrc2000CB(window)->isChecked();
    command.structure = reference::fieldText(StructureEF(window));
    command.explanation = reference::fieldText(ExplanationEF(window));
    command.exsample = reference::fieldText(ExsampleEF(window));
    return command;
}

} // namespace testsupport
