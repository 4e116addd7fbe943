#pragma once

#include "command.h"
#include "transaction.h"

#include <QList>

#include <functional>
#include <optional>

namespace store {

class Database;

// One import into the command table, driven by its caller so that entries
// can come one at a time (from a reader, a progress loop): begin() opens one
// transaction for the whole import, add() writes an entry, finish() commits.
// Leaving it unfinished, or cancel(), rolls the whole import back.
class CommandImport {
public:
    explicit CommandImport(Database& database) : m_database(database) {}
    ~CommandImport();
    CommandImport(const CommandImport&) = delete;
    CommandImport& operator=(const CommandImport&) = delete;

    [[nodiscard]] bool begin();
    // Inserts one entry. After a failure add nothing more: finish() then
    // keeps the entries before the failing one.
    [[nodiscard]] bool add(const reference::Command& entry);
    // Commits what was written. The engine usually undoes only a failed
    // statement; after some failures (a full disk, a trigger's rollback) it
    // has rolled the whole transaction back, and the entries written before
    // are written once more, so that they stay as they would had each been
    // written on its own. After a failed add the error state still tells
    // that failure, not the outcome of keeping the entries before it.
    [[nodiscard]] bool finish();
    // Nothing of this import stays.
    void cancel();

    qsizetype written() const { return m_written.size(); }
    // The CommandID of the first entry written, once there is one.
    std::optional<qint64> firstCommandId() const { return m_firstId; }

private:
    bool rewriteAfterRollback();

    Database& m_database;
    std::optional<Transaction> m_transaction;
    // What was written, to write again should the engine drop it all.
    QList<reference::Command> m_written;
    bool m_failed = false;
    std::optional<qint64> m_firstId;
};

struct ImportOutcome {
    qsizetype written = 0;
    // Beginning, an insert or the commit failed; the database's error state
    // tells the failure. The entries before a failed one are kept.
    bool failed = false;
};

// The whole import in one transaction: entries from `next` one at a time
// until it gives none or one fails; nothing after a failing entry is read.
ImportOutcome importCommands(Database& database,
                             const std::function<std::optional<reference::Command>()>& next);

} // namespace store
