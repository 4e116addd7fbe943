#include "transaction.h"

#include "database.h"

namespace store {

Transaction::Transaction(Database& database) : m_database(database) {
    m_begun = m_database.sqlExecute(QStringLiteral("begin transaction"));
}

Transaction::~Transaction() {
    if (m_begun && !m_ended && m_database.inTransaction()) {
        const ErrorState failure = m_database.errorState();
        m_database.rollback();
        m_database.restoreErrorState(failure);
    }
}

bool Transaction::commit() {
    if (!m_begun || m_ended)
        return false;
    if (!m_database.inTransaction()) {
        // The engine has rolled the whole transaction back after a failure
        // (a full disk, a trigger's rollback): nothing written is there to
        // keep.
        if (!m_database.error())
            m_database.restoreErrorState(
                {ResultCode::Error, QStringLiteral("the transaction has been rolled back")});
        m_ended = true;
        return false;
    }
    m_ended = m_database.commit();
    return m_ended;
}

void Transaction::rollback() {
    if (!m_begun || m_ended)
        return;
    m_database.rollback();
    m_ended = true;
}

} // namespace store
