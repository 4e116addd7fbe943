#pragma once

#include "command.h"
#include "referenceupdate.h"

#include <QList>

#include <optional>

namespace store {

class Database;

// Every command of the table, whole; nothing when reading fails (the
// database's error state tells why).
std::optional<QList<reference::Command>> readAllCommands(Database& database);

// Writes a reference update in one transaction: every addition and update,
// or, when any write fails, nothing at all. On failure the database's error
// state tells the write that failed.
[[nodiscard]] bool applyReferenceUpdate(Database& database,
                                        const reference::ReferenceUpdatePlan& plan);

} // namespace store
