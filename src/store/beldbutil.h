#pragma once

#include "database.h"

namespace BelDbUtil {

// Shows the database's last error ("Database Error: " with SQLite's code, an
// empty line, the engine's message) and waits for the user; then, when
// `rollback` is true, rolls back the open transaction.
void DisplayDatabaseError(bool rollback, store::Database& database);
// The same with a closing paragraph of its own after the engine's message,
// telling what the failure means for the user.
void DisplayDatabaseError(bool rollback, store::Database& database, const QString& consequence);

} // namespace BelDbUtil
