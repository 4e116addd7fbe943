#include "listquery.h"

#include "commandstore.h"
#include "database.h"
#include "sqlitehandles.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>

namespace store {

struct ListQuery::Shared {
    // The ticket of the newest query asked for; a running query whose
    // ticket differs is stopped at the engine's next progress call.
    std::atomic<quint64> newest{0};
    std::atomic<quint64> running{0};

    QMutex mutex;
    QWaitCondition done;
    // The rows of the last query that ran to its end, with its ticket.
    quint64 resultTicket = 0;
    std::optional<reference::CommandRows> result;

    // Used by one pool thread at a time.
    Database database;
};

namespace {

// How many virtual machine steps the engine takes between two looks at
// whether the query is still wanted: a few microseconds' work.
constexpr int kProgressSteps = 1000;

int stopWhenSuperseded(void* context) {
    const auto* shared = static_cast<const ListQuery::Shared*>(context);
    return shared->running.load() != shared->newest.load() ? 1 : 0;
}

// The rows of `statement` on the file at `path`, read on the pool's thread.
std::optional<reference::CommandRows> listRows(ListQuery::Shared& shared, const QString& path,
                                               const QString& statement) {
    Database& database = shared.database;
    if (!database.isConnected() || database.databaseFile() != path) {
        database.close();
        database.setDatabaseFile(path);
        if (!database.connectReadOnly())
            return std::nullopt;
        sqlite3_progress_handler(raw(database.handle()), kProgressSteps, stopWhenSuperseded,
                                 &shared);
    }
    return CommandStore(database).list(statement);
}

} // namespace

ListQuery::ListQuery(QObject* parent) : QObject(parent), m_shared(std::make_shared<Shared>()) {
    // One query at a time, in the order asked: a superseded one ends at
    // once, and the connection is never used by two threads together.
    m_pool.setMaxThreadCount(1);
}

ListQuery::~ListQuery() {
    cancel();
    m_pool.waitForDone();
    // The connection closes with the last holder of the shared state, after
    // the pool's last task.
}

void ListQuery::start(const QString& path, const QString& statement) {
    const quint64 ticket = ++m_started;
    m_shared->newest.store(ticket);
    std::shared_ptr<Shared> shared = m_shared;
    m_pool.start([this, shared, ticket, path, statement] {
        if (shared->newest.load() != ticket)
            return;
        shared->running.store(ticket);
        std::optional<reference::CommandRows> rows = listRows(*shared, path, statement);
        shared->running.store(0);
        if (shared->newest.load() != ticket)
            return;
        {
            const QMutexLocker lock(&shared->mutex);
            shared->resultTicket = ticket;
            shared->result = std::move(rows);
            shared->done.wakeAll();
        }
        // Dropped by Qt if this object is gone by then; the destructor
        // waits for the pool, so `this` is alive while the task runs.
        QMetaObject::invokeMethod(
            this, [this, ticket] { handOver(ticket); }, Qt::QueuedConnection);
    });
}

void ListQuery::finish() {
    if (!pending())
        return;
    {
        const QMutexLocker lock(&m_shared->mutex);
        while (m_shared->resultTicket != m_started)
            m_shared->done.wait(&m_shared->mutex);
    }
    handOver(m_started);
}

void ListQuery::cancel() {
    // A ticket no query has: the running one stops, the queued ones do not
    // start.
    m_shared->newest.store(++m_started);
    m_handedOver = m_started;
}

void ListQuery::handOver(quint64 ticket) {
    if (ticket != m_started || m_handedOver == ticket)
        return;
    std::optional<reference::CommandRows> rows;
    {
        const QMutexLocker lock(&m_shared->mutex);
        if (m_shared->resultTicket != ticket)
            return;
        rows = std::move(m_shared->result);
        m_shared->result.reset();
    }
    // Marked first: what the rows set off may ask whether one is pending.
    m_handedOver = ticket;
    emit listed(std::move(rows));
}

} // namespace store
