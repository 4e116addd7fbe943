// libFuzzer target: the import's path from a file's bytes into the command
// table, on a database in memory. The file is read as the Load button reads
// it (refused unless it reads cleanly, its entries in UTF-8) and goes
// through the same store import; each row is then read back through the
// store and must come back as the text the reader produced, a column
// without value exactly where the entry set none.

#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "fuzzsupport.h"
#include "taggedtextfile.h"

#include <QBuffer>

#include <cstdint>

namespace {

using fuzz::check;
using fuzz::database;
using reference::Column;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::Database& db = database();
    QBuffer file;
    file.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    file.open(QIODevice::ReadOnly);
    reference::TaggedTextFile entries(file);
    if (!entries.decodesCleanly())
        return 0;
    QList<reference::Command> read;
    const store::ImportOutcome outcome = store::importCommands(db, [&] {
        return [&entries, &read] {
            std::optional<reference::Utf8Command> entry = entries.next();
            if (entry)
                read << reference::decodedCommand(*entry);
            return entry;
        };
    });
    check(!outcome.failed, "every entry is imported");
    check(outcome.written == read.size(), "every entry read is written");

    store::CommandStore commands(db);
    for (qsizetype i = 0; i < read.size(); ++i) {
        const reference::Command& entry = read[i];
        // Every run starts from an empty table, so the rows are 1, 2, ...
        const store::CommandStore::Found found = commands.find(i + 1);
        check(found.outcome == store::CommandStore::Outcome::Done, "the imported row is found");
        for (Column column : reference::kValueColumns) {
            if (column == Column::MRC3000 || column == Column::MRC2000)
                continue;
            check(found.command.hasValue(column) == entry.hasValue(column),
                  "a column is without value exactly when unset");
            check(found.command.text(column) == entry.text(column),
                  "a text comes back as it went in");
        }
        check(found.command.mrc3000 == entry.mrc3000, "the MR-C3000 flag comes back");
        check(found.command.mrc2000 == entry.mrc2000, "the MR-C2000 flag comes back");
    }
    check(db.sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND")), "the table is emptied");
    return 0;
}
