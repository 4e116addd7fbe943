#include "commandimport.h"

#include "commandstore.h"
#include "database.h"

namespace store {

CommandImport::~CommandImport() = default;

bool CommandImport::begin() {
    m_written.clear();
    m_failed = false;
    m_firstId.reset();
    m_transaction.emplace(m_database);
    return m_transaction->begun();
}

bool CommandImport::add(const reference::Command& entry) {
    if (!m_transaction || !m_transaction->begun() || m_failed)
        return false;
    const std::optional<qint64> id = CommandStore(m_database).insert(entry);
    if (!id) {
        m_failed = true;
        return false;
    }
    if (!m_firstId)
        m_firstId = id;
    m_written.push_back(entry);
    return true;
}

bool CommandImport::rewriteAfterRollback() {
    m_transaction.emplace(m_database);
    if (!m_transaction->begun())
        return false;
    CommandStore commands(m_database);
    m_firstId.reset();
    for (const reference::Command& entry : std::as_const(m_written)) {
        const std::optional<qint64> id = commands.insert(entry);
        if (!id)
            return false;
        if (!m_firstId)
            m_firstId = id;
    }
    return m_transaction->commit();
}

bool CommandImport::finish() {
    if (!m_transaction || !m_transaction->begun())
        return false;
    if (!m_failed) {
        const bool committed = m_transaction->commit();
        m_written.clear();
        return committed;
    }
    const ErrorState failure = m_database.errorState();
    if (m_database.inTransaction())
        static_cast<void>(m_transaction->commit());
    else if (!m_written.isEmpty())
        rewriteAfterRollback();
    m_written.clear();
    m_transaction.reset();
    m_database.restoreErrorState(failure);
    return false;
}

void CommandImport::cancel() {
    if (m_transaction)
        m_transaction->rollback();
    m_firstId.reset();
    m_transaction.reset();
    m_written.clear();
}

ImportOutcome importCommands(Database& database,
                             const std::function<std::optional<reference::Command>()>& next) {
    ImportOutcome outcome;
    CommandImport import(database);
    if (!import.begin()) {
        outcome.failed = true;
        return outcome;
    }
    while (std::optional<reference::Command> entry = next()) {
        if (!import.add(*entry))
            break;
    }
    outcome.written = import.written();
    outcome.failed = !import.finish();
    return outcome;
}

} // namespace store
