#pragma once

// The adapter's own view of its opaque handles: the same pointers, typed as
// SQLite's. Included by the store's sources only.

#include "errorstate.h"

#include <sqlite3.h>

namespace store {

inline sqlite3_stmt* raw(RawStatement* statement) {
    return reinterpret_cast<sqlite3_stmt*>(statement);
}
inline RawStatement* opaque(sqlite3_stmt* statement) {
    return reinterpret_cast<RawStatement*>(statement);
}
inline sqlite3* raw(RawConnection* db) {
    return reinterpret_cast<sqlite3*>(db);
}
inline RawConnection* opaque(sqlite3* db) {
    return reinterpret_cast<RawConnection*>(db);
}

} // namespace store
