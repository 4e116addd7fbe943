#pragma once

#include "command.h"
#include "referenceupdate.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace store {

class Database;

// Every command of the table, whole; nothing when reading fails (the
// database's error state tells why).
std::optional<QList<reference::Command>> readAllCommands(Database& database);

// The commands whose names are among `names`, in the table's order: all a
// comparison with the shipped reference looks at (entries are matched by
// name), read without reading the rest of a large database. Nothing when the
// query fails.
std::optional<QList<reference::Command>> readCommandsNamed(Database& database,
                                                           const QStringList& names);

// Writes a reference update in one transaction: every addition and update,
// or, when any write fails, nothing at all. On failure the database's error
// state tells the write that failed.
[[nodiscard]] bool applyReferenceUpdate(Database& database,
                                        const reference::ReferenceUpdatePlan& plan);

// The reference update as the database holds it at the moment of writing:
// the plan is made from the stored rows inside the transaction that writes
// it, so an entry changed since the update was offered (by another program
// on the same file) counts as the user's. Gives the plan written; nothing
// when reading or any write failed, and then nothing was written.
[[nodiscard]] std::optional<reference::ReferenceUpdatePlan>
applyReferenceUpdate(Database& database, const QList<reference::Command>& shippedTemplate,
                     const QList<reference::ShippedFingerprint>& earlier,
                     const QList<reference::ShippedRename>& renames = {});

} // namespace store
