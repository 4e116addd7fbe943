#pragma once

#include <QString>

namespace store {

// The outcome of the last operation on a database.
struct ErrorState {
    int code = 0;
    QString message;
};

// Opaque stand-ins for SQLite's statement and connection, so that no header
// a caller includes names a SQLite type; only the adapter's own sources turn
// them back into SQLite's (internal/sqlitehandles.h).
struct RawStatement;
struct RawConnection;

} // namespace store
