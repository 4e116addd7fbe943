/*
 * Reads the command table into a list in memory; the variant taking a path opens its own
 * connection for the length of the call and hands it to the other.
 */
#include "referencereader.h"

#include "command.h"
#include "database.h"
#include "rowset.h"

#include <QFileInfo>

namespace store {

std::optional<QVector<reference::ReferenceEntry>> readReferenceEntries(Database& database) {
    std::unique_ptr<RowSet> rows = database.sqlSelect(
        QStringLiteral("SELECT CommandID, Name, Abstract, Structure, MRC3000, MRC2000 "
                       "FROM %1 ORDER BY CommandID")
            .arg(reference::kCommandTable));
    if (!rows || database.error())
        return std::nullopt;
    QVector<reference::ReferenceEntry> entries;
    for (; !rows->eof(); rows->moveNext()) {
        // Fields count from 1 in the order of the SELECT, so 5 is MRC3000; reordering its columns
        // means renumbering here.
        entries.push_back({rows->idxField(1).integerValue(), rows->idxField(2).stringValue(),
                           rows->idxField(3).stringValue(), rows->idxField(4).stringValue(),
                           rows->idxField(5).booleanValue(), rows->idxField(6).booleanValue()});
    }
    // An error during the loop discards the rows gathered so far, while a table without rows gives
    // an empty list.
    if (database.error())
        return std::nullopt;
    return entries;
}

std::optional<QVector<reference::ReferenceEntry>> readReferenceFile(const QString& databaseFile) {
    if (!QFileInfo(databaseFile).isFile())
        return std::nullopt;
    Database database;
    database.setDatabaseFile(databaseFile);
    if (!database.connectReadOnly())
        return std::nullopt;
    return readReferenceEntries(database);
}

} // namespace store
