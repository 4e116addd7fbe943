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

// The same with the commands' texts in UTF-8 as the table holds them, so
// that an export writes them without decoding and encoding them again. The
// texts are valid only during the call of `each`. A row with a text that
// the table holds as a number, or as bytes that are not valid UTF-8, comes
// as readCommands() reads it, encoded again.
bool readUtf8Commands(Database& database, const QString& statement,
                      const std::function<bool(const reference::Utf8Command&)>& each);

} // namespace store
