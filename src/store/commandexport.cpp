/*
 * Streams the rows of a query to a callback, one command at a time, so the whole table need not be
 * held in memory. Both functions tell a failed query from a finished one by the database's error
 * state, once the rows have run out.
 */
#include "commandexport.h"

#include "commandstore.h"
#include "database.h"
#include "statement.h"

namespace store {

bool readCommands(Database& database, const QString& statement,
                  const std::function<bool(const reference::Command&)>& each) {
    Statement rows(database, statement);
    if (!rows.isValid())
        return false;
    const CommandRowReader reader(rows);
    while (rows.nextRow()) {
        if (!each(reader.command()))
            return true;
    }
    return !database.error();
}

bool readUtf8Commands(Database& database, const QString& statement,
                      const std::function<bool(const reference::Utf8Command&)>& each) {
    Statement rows(database, statement);
    if (!rows.isValid())
        return false;
    const CommandRowReader reader(rows);
    reference::Utf8Command command;
    while (rows.nextRow()) {
        // When readUtf8() refuses a row, `command` is not used; the row is decoded and encoded
        // again instead.
        const bool goOn = reader.readUtf8(command)
                              ? each(command)
                              : each(reference::encodedCommand(reader.command()));
        if (!goOn)
            return true;
    }
    return !database.error();
}

} // namespace store
