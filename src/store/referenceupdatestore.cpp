#include "referenceupdatestore.h"

#include "commandstore.h"
#include "database.h"
#include "searchstatement.h"
#include "transaction.h"

namespace store {

std::optional<QList<reference::Command>> readAllCommands(Database& database) {
    CommandStore commands(database);
    const std::optional<reference::CommandRows> rows =
        commands.list(reference::searchStatement(QString(), QString(), QString()));
    if (!rows)
        return std::nullopt;
    QList<reference::Command> all;
    all.reserve(rows->size());
    for (const reference::CommandRow& row : *rows) {
        CommandStore::Found found = commands.find(row.commandId);
        if (found.outcome == CommandStore::Outcome::Failed)
            return std::nullopt;
        if (found.outcome == CommandStore::Outcome::Done)
            all << found.command;
    }
    return all;
}

bool applyReferenceUpdate(Database& database, const reference::ReferenceUpdatePlan& plan) {
    Transaction transaction(database);
    if (!transaction.begun())
        return false;
    CommandStore commands(database);
    for (const reference::Command& update : plan.updates) {
        // A row gone since the plan was made is the user's deletion: it stays
        // deleted.
        if (commands.update(update) == CommandStore::Outcome::Failed)
            return false;
    }
    for (const reference::Command& addition : plan.additions) {
        if (!commands.insert(addition))
            return false;
    }
    return transaction.commit();
}

} // namespace store
