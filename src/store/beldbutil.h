#pragma once

#include "database.h"

namespace BelDbUtil {

// What the database's last error means, in words, naming the file: a full
// disk, a disk that cannot be read, a file removed or damaged. Empty when
// the engine's own message says all there is.
QString explanationOf(const store::Database& database);
// The same for an error code and message of the engine about `file`.
QString explanationOf(int errorCode, const QString& errorMessage, const QString& file);

// Shows the database's last error ("Database Error: " with SQLite's code, an
// empty line, the engine's message, and below it what that means for the
// file, see explanationOf) and waits for the user; then, when
// `rollback` is true, rolls back the open transaction.
void DisplayDatabaseError(bool rollback, store::Database& database);
// The same with a closing paragraph of its own after the engine's message,
// telling what the failure means for the user.
void DisplayDatabaseError(bool rollback, store::Database& database, const QString& consequence);

} // namespace BelDbUtil
