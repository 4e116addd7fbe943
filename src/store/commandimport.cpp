/*
 * Adds entries to the command table in one transaction, passing over those already there when
 * asked to. The order is begin(), add() for each entry, then finish() or cancel(). After a failure
 * the entries taken before it are still kept: finish() commits them, or writes them again from a
 * reopened source when the transaction is already gone. importCommands() runs this whole course
 * for a reader of entries.
 */
#include "commandimport.h"

#include "commandstore.h"
#include "database.h"
#include "statement.h"
#include "taggedtextfile.h"

#include <memory>

namespace store {

namespace {

// A hash of the values of every column but the CommandID; a text without
// value and an empty text differ.
size_t valuesHash(const reference::Utf8Command& command) {
    // The two flags make one number from 0 to 3: MRC3000 alone gives 2, both give 3.
    size_t hash = qHash(int(command.mrc3000) * 2 + int(command.mrc2000));
    for (reference::Column column : reference::kValueColumns) {
        if (column == reference::Column::MRC3000 || column == reference::Column::MRC2000)
            continue;
        hash = qHash(command.hasValue(column) ? 1 : 0, hash);
        hash = qHash(QByteArrayView(command.text(column)), hash);
    }
    return hash;
}

// Takes copies because the CommandIDs are cleared before comparing; an entry and a stored row may
// differ in them and still count as equal.
bool sameValues(reference::Utf8Command a, reference::Utf8Command b) {
    a.commandId.reset();
    b.commandId.reset();
    // A text without value reads as empty: the mark alone tells them apart.
    return a == b;
}

QString rowsStatement() {
    return QLatin1String("SELECT * FROM ") + reference::kCommandTable;
}

QString rowStatement() {
    return QLatin1String("SELECT * FROM ") + reference::kCommandTable +
           QLatin1String(" WHERE CommandID = ?");
}

} // namespace

bool CommandImport::begin() {
    m_written = 0;
    m_skipped = 0;
    m_failed = false;
    m_firstId.reset();
    // The transaction starts before the present rows are read, so that reading and writing happen
    // inside the same one.
    m_transaction.emplace(m_database);
    m_present.clear();
    return m_transaction->begun() && (!m_skipPresent || readPresent());
}

bool CommandImport::readPresent() {
    m_present.clear();
    Statement rows(m_database, rowsStatement());
    const CommandRowReader reader(rows);
    reference::Utf8Command row;
    while (rows.nextRow()) {
        // A row whose texts are not UTF-8 text equals no entry of a file.
        if (reader.readUtf8(row))
            m_present.insert(valuesHash(row), *row.commandId);
    }
    return !m_database.error();
}

// Equal hashes do not prove equal values, so each row with the entry's hash is read by its
// CommandID and compared in full.
bool CommandImport::isPresent(const reference::Utf8Command& entry) {
    const auto [first, last] = m_present.equal_range(valuesHash(entry));
    for (auto it = first; it != last; ++it) {
        Statement row(m_database, rowStatement());
        row.bindInteger(1, it.value());
        if (!row.nextRow())
            continue;
        reference::Utf8Command stored;
        if (CommandRowReader(row).readUtf8(stored) && sameValues(stored, entry))
            return true;
    }
    return false;
}

// True when written, false when passed over, no value when the insert failed. It leaves the
// counters to add(), so writeAgain() can use it without counting twice. New rows are not put into
// m_present, so two equal entries of one source are both written unless the table held such a row
// at the start.
std::optional<bool> CommandImport::addOrSkip(const reference::Utf8Command& entry) {
    if (!m_present.isEmpty() && isPresent(entry))
        return false;
    const std::optional<qint64> id = m_inserter.insert(entry);
    if (!id)
        return std::nullopt;
    if (!m_firstId)
        m_firstId = id;
    return true;
}

bool CommandImport::add(const reference::Utf8Command& entry) {
    // Once an entry has failed, no more are taken. The counters thus stop just before it, and
    // writeAgain() relies on that.
    if (!m_transaction || !m_transaction->begun() || m_failed)
        return false;
    const std::optional<bool> added = addOrSkip(entry);
    if (!added) {
        m_failed = true;
        return false;
    }
    ++(*added ? m_written : m_skipped);
    return true;
}

CommandImport::Step CommandImport::addNextFrom(reference::TaggedTextFile& file) {
    const std::optional<reference::Utf8Command> entry = file.next();
    if (!entry)
        return Step::End;
    return add(*entry) ? Step::Added : Step::Failed;
}

// Needs a source that gives the same entries in the same order as the first time. With 5 written
// and 2 passed over, the eighth entry failed, and the first 7 are replayed.
bool CommandImport::writeAgain(const std::function<EntryReader()>& reopen) {
    if (!reopen)
        return false;
    const EntryReader replay = reopen();
    m_transaction.emplace(m_database);
    if (!m_transaction->begun())
        return false;
    // The first id belonged to a row that was rolled back; the replay sets it anew.
    m_firstId.reset();
    // The entries taken before the failing one, each added or passed over
    // as the first time.
    for (qsizetype i = 0; i < m_written + m_skipped; ++i) {
        const std::optional<reference::Utf8Command> entry = replay();
        if (!entry || !addOrSkip(*entry))
            return false;
    }
    return m_transaction->commit();
}

bool CommandImport::finish(const std::function<EntryReader()>& reopen) {
    if (!m_transaction || !m_transaction->begun())
        return false;
    if (!m_failed)
        return m_transaction->commit();
    // Saved first, because the commit or the replay below can change the error state. It is put
    // back at the end so that the caller sees why the entry failed.
    const ErrorState failure = m_database.errorState();
    // SQLite may roll back by itself on some errors, such as a full disk. If the transaction is
    // still open, the earlier entries are in it and a commit keeps them; otherwise they must be
    // written again.
    if (m_database.inTransaction())
        static_cast<void>(m_transaction->commit());
    else if (m_written > 0)
        writeAgain(reopen);
    m_transaction.reset();
    m_database.restoreErrorState(failure);
    // False even when the earlier entries were saved, as the import did not reach its end.
    return false;
}

void CommandImport::cancel() {
    if (m_transaction)
        m_transaction->rollback();
    m_firstId.reset();
    m_transaction.reset();
}

ImportOutcome importCommands(Database& database, const std::function<EntryReader()>& open) {
    ImportOutcome outcome;
    CommandImport import(database);
    if (!import.begin()) {
        outcome.failed = true;
        return outcome;
    }
    const EntryReader next = open();
    while (std::optional<reference::Utf8Command> entry = next()) {
        if (!import.add(*entry))
            break;
    }
    outcome.written = import.written();
    // finish() is called after a failed add() too, since it is what keeps the earlier entries;
    // `open` serves it as the way to start over.
    outcome.failed = !import.finish(open);
    return outcome;
}

// For a reader that can be run through only once. Each entry is recorded as it is read, so that a
// second opening can replay it from memory.
ImportOutcome importCommands(Database& database, const EntryReader& next) {
    auto seen = std::make_shared<QList<reference::Utf8Command>>();
    bool first = true;
    return importCommands(database, [&]() -> EntryReader {
        if (first) {
            first = false;
            return [&next, seen]() -> std::optional<reference::Utf8Command> {
                std::optional<reference::Utf8Command> entry = next();
                if (entry)
                    seen->push_back(*entry);
                return entry;
            };
        }
        // Each replay has its own index and starts at the first recorded entry. The failing entry
        // is recorded too, but writeAgain() stops before it by its count.
        return [seen, i = qsizetype(0)]() mutable -> std::optional<reference::Utf8Command> {
            if (i >= seen->size())
                return std::nullopt;
            return seen->at(i++);
        };
    });
}

} // namespace store
