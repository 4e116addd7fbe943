#pragma once

#include "command.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace store {

// The command list's query run away from the thread that asks for it, on a
// read-only connection of its own to the same file, so that typing into the
// search never waits for the rows of the keystroke before. A newer query
// stops the one running (the engine's progress handler sees that it is no
// longer the newest) and only the newest query's rows are handed over, on
// the asking thread.
class ListQuery : public QObject {
    Q_OBJECT
public:
    explicit ListQuery(QObject* parent = nullptr);
    // Stops the query running and waits for it to end.
    ~ListQuery() override;
    ListQuery(const ListQuery&) = delete;
    ListQuery& operator=(const ListQuery&) = delete;

    // Runs `statement` on the database file at `path`. Its rows come with
    // listed() unless a newer start() or cancel() comes first.
    void start(const QString& path, const QString& statement);
    // Whether the query started last has not been handed over yet.
    bool pending() const { return m_handedOver != m_started; }
    // Waits for the query started last and hands its rows over now; a
    // caller that reads the list next sees them.
    void finish();
    // Stops the query running; nothing is handed over.
    void cancel();

    struct Shared;

signals:
    // The rows of the newest query; none when its statement failed (the
    // list then keeps the rows it has).
    void listed(std::optional<reference::CommandRows> rows);

private:
    void handOver(quint64 ticket);

    std::shared_ptr<Shared> m_shared;
    QThreadPool m_pool;
    quint64 m_started = 0;
    quint64 m_handedOver = 0;
};

} // namespace store
