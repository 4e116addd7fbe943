#pragma once

#include "command.h"
#include "restorecandidates.h"
#include "shippedfingerprints.h"

#include <QList>
#include <QString>

#include <optional>

namespace store {

class Database;

// Bringing shipped entries back into the user's database: lists the entries
// of the shipped reference that the database lacks or holds with other
// text, and writes back the ones the user chose, in one transaction. Nothing
// else in the database is touched: not the user's own entries, not the
// entries the user did not choose, and of a name the user keeps more than
// once only the entry that was offered.
class ShippedEntryRestore {
public:
    // `shipped` is the shipped reference as the template holds it;
    // `fingerprints` those of every shipped version (they tell an entry left
    // as an earlier version shipped it from the user's own text).
    // `renames` the entries the shipped versions renamed.
    ShippedEntryRestore(Database& database, QList<reference::Command> shipped,
                        QList<reference::ShippedFingerprint> fingerprints,
                        QList<reference::ShippedRename> renames = {});

    // The entries of a template database file, as the first run would have
    // copied them; nothing when the file is missing or cannot be read.
    static std::optional<QList<reference::Command>> readShipped(const QString& templateFile);

    // What can be restored now, in the shipped order; nothing when reading
    // the user's database fails (its error state tells why).
    std::optional<QList<reference::RestoreCandidate>> candidates();

    enum class Outcome {
        Done,
        // The database changed since the candidates were listed (an entry
        // edited, deleted or added meanwhile): nothing was written; list
        // again and ask again.
        Stale,
        // A read or write failed and everything was rolled back; the
        // database's error state tells why.
        Failed,
    };
    // Writes the chosen candidates, each as it was listed: a missing entry
    // is inserted, a changed one gets the shipped text in the user's row.
    // All of them or, when any is no longer as listed or a write fails,
    // none.
    [[nodiscard]] Outcome restore(const QList<reference::RestoreCandidate>& chosen);

private:
    Database& m_database;
    QList<reference::Command> m_shipped;
    QList<reference::ShippedFingerprint> m_fingerprints;
    QList<reference::ShippedRename> m_renames;
};

} // namespace store
