// libFuzzer target: the import's path from a file's bytes into the command
// table, on a database in memory. Each complete entry is written through the
// same record and insert operation as the Load button, read back through a
// row set, and must come back as the text the reader produced (in its UTF-8
// form: text that UTF-16 cannot carry, a lone surrogate, is stored as the
// replacement character).

#include "commandentryrecord.h"
#include "database.h"
#include "fuzzsupport.h"
#include "rbdb.h"
#include "taggedtextparser.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using fuzz::check;

using fuzz::database;

// The text in its UTF-8 form, decoded again keeping every character (a
// leading U+FEFF too, which QString::fromUtf8 would drop).
QString stored(const std::optional<QString>& text) {
    if (!text)
        return {};
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(text->toUtf8());
}

void compareText(const store::RowSet& row, const char* column, const std::optional<QString>& text) {
    const store::FieldValue value = row.field(QString::fromLatin1(column));
    check(value.isNull() == !text.has_value(), "a column is without value exactly when unset");
    check(value.stringValue() == stored(text), "a text comes back as it went in");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    store::Database& db = database();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<reference::CommandEntry> entries = reference::parseTaggedText(bytes);

    db.sqlExecute(QStringLiteral("begin transaction"));
    check(!db.error(), "a transaction begins");
    for (const reference::CommandEntry& entry : entries) {
        db.insertRecord(RbDB::kTableName, reference::commandRecord(entry));
        check(!db.error(), "every entry is inserted");
        const qint64 id = db.lastInsertRowId();
        auto row = db.sqlSelect(
            QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND WHERE CommandID = %1").arg(id));
        check(row && !row->eof(), "the inserted row is found");
        compareText(*row, "Name", entry.name);
        compareText(*row, "Classify", entry.classify);
        compareText(*row, "Abstract", entry.abstract);
        compareText(*row, "Structure", entry.structure);
        compareText(*row, "Explanation", entry.explanation);
        compareText(*row, "Exsample", entry.exsample);
        check(row->field(QStringLiteral("MRC3000")).booleanValue() == entry.mrc3000.value(),
              "the MR-C3000 flag comes back");
        check(row->field(QStringLiteral("MRC2000")).booleanValue() == entry.mrc2000.value(),
              "the MR-C2000 flag comes back");
    }
    // Every run starts from an empty table.
    db.rollback();
    check(!db.error(), "the transaction rolls back");
    return 0;
}
