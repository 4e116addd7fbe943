#pragma once

// What the fuzz targets share: stopping on a broken promise, and the command
// table in a database in memory.

#include "commandstore.h"
#include "database.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A promise of the code that the input broke: libFuzzer keeps the input.
inline void check(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// One database in memory with the program's command table, made on first use.
inline store::Database& database() {
    static store::Database* db = [] {
        auto* created = new store::Database;
        created->setDatabaseFile(QStringLiteral(":memory:"));
        check(created->createDatabaseFile() && created->sqlExecute(store::kCreateTableStatement),
              "the command table is created in memory");
        return created;
    }();
    return *db;
}

} // namespace fuzz
