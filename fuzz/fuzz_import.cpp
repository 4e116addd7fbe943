// libFuzzer target: the import's path from a file's bytes into the command
// table, on a database in memory. The entries go through the same store
// import as the Load button; each row is then read back through the store and
// must come back as the text the reader produced (in its UTF-8 form: text
// that UTF-16 cannot carry, a lone surrogate, is stored as the replacement
// character), a column without value exactly where the entry set none.

#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "fuzzsupport.h"
#include "taggedtextparser.h"

#include <QStringDecoder>

#include <cstdint>

namespace {

using fuzz::check;
using fuzz::database;
using reference::Column;

// The text in its UTF-8 form, decoded again keeping every character (a
// leading U+FEFF too, which QString::fromUtf8 would drop).
QString stored(const QString& text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(text.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::Database& db = database();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = reference::decodeText(bytes);
    QList<reference::Command> entries;
    const store::ImportOutcome outcome = store::importCommands(db, [&] {
        return [read = reference::entryReader(text), &entries] {
            std::optional<reference::Command> entry = read();
            if (entry)
                entries << *entry;
            return entry;
        };
    });
    check(!outcome.failed, "every entry is imported");
    check(outcome.written == entries.size(), "every entry read is written");

    store::CommandStore commands(db);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const reference::Command& entry = entries[i];
        // Every run starts from an empty table, so the rows are 1, 2, ...
        const store::CommandStore::Found found = commands.find(i + 1);
        check(found.outcome == store::CommandStore::Outcome::Done, "the imported row is found");
        for (Column column : reference::kValueColumns) {
            if (column == Column::MRC3000 || column == Column::MRC2000)
                continue;
            check(found.command.hasValue(column) == entry.hasValue(column),
                  "a column is without value exactly when unset");
            check(found.command.text(column) == stored(entry.text(column)),
                  "a text comes back as it went in");
        }
        check(found.command.mrc3000 == entry.mrc3000, "the MR-C3000 flag comes back");
        check(found.command.mrc2000 == entry.mrc2000, "the MR-C2000 flag comes back");
    }
    check(db.sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND")), "the table is emptied");
    return 0;
}
