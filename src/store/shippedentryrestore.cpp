/*
 * Compares the user's commands with the shipped entries held in memory and writes chosen ones
 * back. candidates() reads the whole table and hands it to the comparison; restore() runs that
 * same listing again within its own transaction and checks each choice against it before writing.
 * Every write therefore rests on rows read in the same transaction, and the outcome tells a choice
 * that no longer matches from a database failure.
 */
#include "shippedentryrestore.h"

#include "commandstore.h"
#include "database.h"
#include "referenceupdatestore.h"
#include "transaction.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

namespace store {

ShippedEntryRestore::ShippedEntryRestore(Database& database, QList<reference::Command> shipped,
                                         QList<reference::ShippedFingerprint> fingerprints,
                                         QList<reference::ShippedRename> renames)
    : m_database(database), m_shipped(std::move(shipped)), m_fingerprints(std::move(fingerprints)),
      m_renames(std::move(renames)) {}

std::optional<QList<reference::Command>>
ShippedEntryRestore::readShipped(const QString& templateFile) {
    if (!QFileInfo(templateFile).isFile())
        return std::nullopt;
    // A separate connection that lasts for this call; the user's database is not involved.
    Database database;
    database.setDatabaseFile(templateFile);
    if (!database.connect())
        return std::nullopt;
    return readAllCommands(database);
}

std::optional<QList<reference::RestoreCandidate>> ShippedEntryRestore::candidates() {
    const std::optional<QList<reference::Command>> user = readAllCommands(m_database);
    if (!user)
        return std::nullopt;
    return reference::listRestoreCandidates(*user, m_shipped, m_fingerprints, m_renames);
}

ShippedEntryRestore::Outcome
ShippedEntryRestore::restore(const QList<reference::RestoreCandidate>& chosen) {
    // The early returns marked Failed rely on this object's destructor to roll back while keeping
    // the error state.
    Transaction transaction(m_database);
    if (!transaction.begun())
        return Outcome::Failed;
    // Listed again inside the transaction, so that what is written is what
    // the user saw: an entry edited in the meantime is not overwritten.
    const std::optional<QList<reference::RestoreCandidate>> now = candidates();
    if (!now)
        return Outcome::Failed;
    CommandStore commands(m_database);
    QSet<QString> restored;
    for (const reference::RestoreCandidate& candidate : chosen) {
        // A name chosen twice comes back once.
        if (restored.contains(candidate.name()))
            continue;
        restored.insert(candidate.name());
        bool current = false;
        for (const reference::RestoreCandidate& listed : *now)
            current = current || reference::sameRestoreCandidate(listed, candidate);
        if (!current) {
            // Also undoes entries written earlier in this loop: if the third choice is stale, the
            // first two are not kept.
            transaction.rollback();
            return Outcome::Stale;
        }
        if (candidate.kind == reference::RestoreCandidate::Kind::Missing) {
            // Under its shipped CommandID where that is free, so that it
            // comes back to its place in the list.
            reference::Command entry = candidate.shipped;
            entry.commandId = candidate.shippedId;
            if (!commands.insertKeepingId(entry))
                return Outcome::Failed;
        } else {
            reference::Command entry = candidate.shipped;
            // The shipped content takes the user's CommandID, so the update lands on the row that
            // was offered. This relies on candidate.user being set for every kind other than
            // Missing.
            entry.commandId = candidate.user->commandId;
            if (commands.update(entry) != CommandStore::Outcome::Done)
                return Outcome::Failed;
        }
    }
    if (!transaction.commit())
        return Outcome::Failed;
    // Emitted only after the commit, so listeners that read the table find the restored entries; a
    // stale or failed restore emits nothing here.
    emit m_database.events().commandsChanged();
    return Outcome::Done;
}

} // namespace store
