#pragma once

#include "command.h"

#include <QString>

#include <functional>

namespace store {

class Database;

// Every command that a statement selecting whole rows of the command table
// gives, in its order, one at a time; `each` returns false to stop. False
// when the query fails (the database's error state tells why); a stop asked
// for by `each` is no failure.
bool readCommands(Database& database, const QString& statement,
                  const std::function<bool(const reference::Command&)>& each);

} // namespace store
