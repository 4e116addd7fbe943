#pragma once

#include "command.h"
#include "commandstore.h"
#include "transaction.h"

#include <QMultiHash>

#include <functional>
#include <optional>

namespace reference {
class TaggedTextFile;
}

namespace store {

class Database;

// Where an import takes its entries, in UTF-8 as the tagged-text reader
// gives them: each call gives the next entry, or nothing once the entries
// are exhausted.
using EntryReader = std::function<std::optional<reference::Utf8Command>()>;

// One import into the command table, driven by its caller so that entries
// can come one at a time (from a reader, a progress loop): begin() opens one
// transaction for the whole import, add() writes an entry (in UTF-8, as the
// file's reader gives it), finish() commits.
// Leaving it unfinished, or cancel(), rolls the whole import back.
class CommandImport {
public:
    explicit CommandImport(Database& database) : m_database(database) {}
    CommandImport(const CommandImport&) = delete;
    CommandImport& operator=(const CommandImport&) = delete;

    // Whether entries that equal a command already present are passed over
    // (see add()); set before begin(). Off unless asked for.
    void skipPresent(bool skip) { m_skipPresent = skip; }

    [[nodiscard]] bool begin();
    // Inserts one entry, unless skipPresent() was asked for and a command
    // that was there before the import holds the same values in every
    // column (a file imported twice): that entry is passed over and counted
    // in skipped(). After a failure add
    // nothing more: finish() then keeps the entries before the failing one.
    [[nodiscard]] bool add(const reference::Utf8Command& entry);
    // Reads the file's next entry and adds it.
    enum class Step { Added, End, Failed };
    [[nodiscard]] Step addNextFrom(reference::TaggedTextFile& file);
    // Commits what was written. After a failed add, the entries before it
    // are kept, as they would be had each been written on its own: the
    // engine usually undoes only the failed statement; after some failures
    // (a full disk, a trigger's rollback) it has rolled the whole
    // transaction back, and those entries are written once more from a
    // reader that `reopen` gives from the first entry again, through the
    // same parser (fileEntryReader for a file; without one they are lost). The error state then
    // still tells the failure of the add, and finish() returns false.
    [[nodiscard]] bool finish(const std::function<EntryReader()>& reopen = {});
    // Nothing of this import stays.
    void cancel();

    qsizetype written() const { return m_written; }
    // The entries passed over as already present.
    qsizetype skipped() const { return m_skipped; }
    // The CommandID of the first entry written, once there is one.
    std::optional<qint64> firstCommandId() const { return m_firstId; }

private:
    bool writeAgain(const std::function<EntryReader()>& reopen);
    // Reads what the table holds before the import: a hash of each row's
    // values with its CommandID.
    bool readPresent();
    bool isPresent(const reference::Utf8Command& entry);
    // Adds or passes over one entry; nothing when the insert failed.
    std::optional<bool> addOrSkip(const reference::Utf8Command& entry);

    Database& m_database;
    CommandInserter m_inserter{m_database};
    std::optional<Transaction> m_transaction;
    qsizetype m_written = 0;
    qsizetype m_skipped = 0;
    bool m_failed = false;
    bool m_skipPresent = false;
    QMultiHash<size_t, qint64> m_present;
    std::optional<qint64> m_firstId;
};

struct ImportOutcome {
    qsizetype written = 0;
    // Beginning, an insert or the commit failed; the database's error state
    // tells the failure. The entries before a failed one are kept.
    bool failed = false;
};

// The whole import in one transaction: entries from a reader that `open`
// gives, one at a time, until it gives none or one fails; nothing after a
// failing entry is read. Should the engine drop the whole transaction at
// the failure, `open` gives a second reader to write the entries before it
// again.
ImportOutcome importCommands(Database& database, const std::function<EntryReader()>& open);

// The same from a reader that can be read only once: the entries it gives
// are kept aside to be written again should the engine drop the whole
// transaction. For small inputs (tests, tools); a file is better reopened.
ImportOutcome importCommands(Database& database, const EntryReader& next);

} // namespace store
