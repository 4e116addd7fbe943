#include "commandimport.h"

#include "commandstore.h"
#include "database.h"
#include "taggedtextfile.h"

#include <memory>

namespace store {

bool CommandImport::begin() {
    m_written = 0;
    m_failed = false;
    m_firstId.reset();
    m_transaction.emplace(m_database);
    return m_transaction->begun();
}

bool CommandImport::add(const reference::Utf8Command& entry) {
    if (!m_transaction || !m_transaction->begun() || m_failed)
        return false;
    const std::optional<qint64> id = m_inserter.insert(entry);
    if (!id) {
        m_failed = true;
        return false;
    }
    if (!m_firstId)
        m_firstId = id;
    ++m_written;
    return true;
}

CommandImport::Step CommandImport::addNextFrom(reference::TaggedTextFile& file) {
    const std::optional<reference::Utf8Command> entry = file.next();
    if (!entry)
        return Step::End;
    return add(*entry) ? Step::Added : Step::Failed;
}

bool CommandImport::writeAgain(const std::function<EntryReader()>& reopen) {
    if (!reopen)
        return false;
    const EntryReader replay = reopen();
    m_transaction.emplace(m_database);
    if (!m_transaction->begun())
        return false;
    m_firstId.reset();
    for (qsizetype i = 0; i < m_written; ++i) {
        const std::optional<reference::Utf8Command> entry = replay();
        const std::optional<qint64> id = entry ? m_inserter.insert(*entry) : std::nullopt;
        if (!id)
            return false;
        if (!m_firstId)
            m_firstId = id;
    }
    return m_transaction->commit();
}

bool CommandImport::finish(const std::function<EntryReader()>& reopen) {
    if (!m_transaction || !m_transaction->begun())
        return false;
    if (!m_failed)
        return m_transaction->commit();
    const ErrorState failure = m_database.errorState();
    if (m_database.inTransaction())
        static_cast<void>(m_transaction->commit());
    else if (m_written > 0)
        writeAgain(reopen);
    m_transaction.reset();
    m_database.restoreErrorState(failure);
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
    outcome.failed = !import.finish(open);
    return outcome;
}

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
        return [seen, i = qsizetype(0)]() mutable -> std::optional<reference::Utf8Command> {
            if (i >= seen->size())
                return std::nullopt;
            return seen->at(i++);
        };
    });
}

} // namespace store
