/*
 * Resolves a word to command rows by reading the full list once, letting WordResolution pick IDs
 * from it, then taking those IDs' rows from that same list.
 */
#include "commandlookup.h"

#include "commandstore.h"
#include "searchstatement.h"
#include "wordresolution.h"
#include <QCoreApplication>

namespace reference {

QString CommandLookup::noCommandNote(const QString& word) {
    return QCoreApplication::translate("CommandLookup", "「%1」という名称のコマンドはありません。")
        .arg(word);
}

std::optional<CommandRows> CommandLookup::named(store::Database& database, const QString& word) {
    std::optional<CommandRows> all = store::CommandStore(database).list(allCommandsStatement());
    // A failed read gives nullopt, whereas a word that names nothing gives an empty list.
    if (!all)
        return std::nullopt;
    QVector<NamedEntry> entries;
    entries.reserve(all->size());
    for (const CommandRow& row : std::as_const(*all))
        entries.append({row.commandId, row.text});
    CommandRows shown;
    // IDs form the outer loop to keep the resolver's order: 7, 3 puts row 7 first even if the list
    // holds 3 earlier.
    for (const qint64 id : WordResolution(entries).resolveIds(word)) {
        for (const CommandRow& row : std::as_const(*all)) {
            if (row.commandId == id) {
                shown.append(row);
                break;
            }
        }
    }
    return shown;
}

} // namespace reference
