#include "referenceupdatestore.h"

#include "commandexport.h"
#include "commandstore.h"
#include "database.h"
#include "searchstatement.h"
#include "transaction.h"

namespace store {

std::optional<QList<reference::Command>> readAllCommands(Database& database) {
    CommandStore commands(database);
    const std::optional<reference::CommandRows> rows =
        commands.list(reference::allCommandsStatement());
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

std::optional<QList<reference::Command>> readCommandsNamed(Database& database,
                                                           const QStringList& names) {
    QList<reference::Command> found;
    if (names.isEmpty())
        return found;
    // The names are the shipped reference's, each an SQL text literal with
    // its apostrophes doubled, as the search statement writes the typed text.
    QStringList literals;
    literals.reserve(names.size());
    for (const QString& name : names)
        literals << QLatin1Char('\'') + reference::escapeSqlData(name) + QLatin1Char('\'');
    literals.removeDuplicates();
    const QString statement =
        QLatin1String("SELECT * FROM ") + reference::kCommandTable + QLatin1String(" WHERE ") +
        reference::columnName(reference::Column::Name) + QLatin1String(" IN (") +
        literals.join(QLatin1Char(',')) + QLatin1String(") ORDER BY ") +
        reference::columnName(reference::Column::CommandID);
    if (!readCommands(database, statement, [&found](const reference::Command& command) {
            found << command;
            return true;
        }))
        return std::nullopt;
    return found;
}

namespace {

bool writePlan(CommandStore& commands, const reference::ReferenceUpdatePlan& plan) {
    for (const reference::Command& update : plan.updates) {
        // A row gone since the plan was made is the user's deletion: it stays
        // deleted.
        if (commands.update(update) == CommandStore::Outcome::Failed)
            return false;
    }
    for (const reference::Command& rename : plan.renames) {
        if (commands.update(rename) == CommandStore::Outcome::Failed)
            return false;
    }
    for (const reference::Command& addition : plan.additions) {
        if (!commands.insert(addition))
            return false;
    }
    return true;
}

} // namespace

bool applyReferenceUpdate(Database& database, const reference::ReferenceUpdatePlan& plan) {
    Transaction transaction(database);
    if (!transaction.begun())
        return false;
    CommandStore commands(database);
    if (!writePlan(commands, plan) || !transaction.commit())
        return false;
    emit database.events().commandsChanged();
    return true;
}

std::optional<reference::ReferenceUpdatePlan>
applyReferenceUpdate(Database& database, const QList<reference::Command>& shippedTemplate,
                     const QList<reference::ShippedFingerprint>& earlier,
                     const QList<reference::ShippedRename>& renames) {
    Transaction transaction(database);
    if (!transaction.begun())
        return std::nullopt;
    // The plan offered was made from the rows as they were then; another
    // program on the same file may have changed some since. Made again from
    // the rows as they are now, within the transaction that writes it, an
    // entry changed meanwhile counts as the user's and stays.
    const std::optional<QList<reference::Command>> user = readAllCommands(database);
    if (!user)
        return std::nullopt;
    reference::ReferenceUpdatePlan plan =
        reference::planReferenceUpdate(*user, shippedTemplate, earlier, renames);
    CommandStore commands(database);
    if (!writePlan(commands, plan) || !transaction.commit())
        return std::nullopt;
    emit database.events().commandsChanged();
    return plan;
}

} // namespace store
