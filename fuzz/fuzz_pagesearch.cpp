// libFuzzer target: the command page composed from arbitrary field texts,
// and the search statement built from arbitrary typed text, run on a
// database in memory.
//
// The input is cut at zero bytes into the name, classification, abstract,
// syntax, explanation and example of a command and a typed search text; the
// first byte sets the two controller flags and whether the pieces are read
// as UTF-8 or as UTF-16 (raw for the page, which lets lone surrogates
// through; for the search text as the import would read it).
//
// Page: every run, keyword and comment lies inside the text, and the spans
// cover it exactly. Search: the command whose six texts are all the typed
// text is found by every field and every mode, since a text always matches
// itself, so the typed text can neither break the statement nor change
// what it does.

#include "commandpage.h"
#include "commandstore.h"
#include "database.h"
#include "fuzzsupport.h"
#include "searchstatement.h"
#include "textfiledecoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using fuzz::check;

const char16_t* const kFields[] = {u"名称", u"分類", u"要約", u"構文", u"説明", u"例"};
const char16_t* const kModes[] = {u"含む", u"一致", u"先頭が", u"末尾が"};
const char* const kColumns[] = {"Name",      "Classify",    "Abstract",
                                "Structure", "Explanation", "Exsample"};

using fuzz::database;

void checkRange(int start, int length, qsizetype size, const char* what) {
    check(start >= 0 && length >= 0 && start + qsizetype(length) <= size, what);
}

void checkPage(const reference::Command& fields) {
    const reference::CommandPage page = reference::composeCommandPage(fields);
    const qsizetype size = page.text.size();
    for (const reference::StyleRun& run : page.runs)
        checkRange(run.start, run.length, size, "a style run lies inside the page");
    const QStringList keywords = reference::commandKeywords(fields.name);
    for (const reference::TextRange& range : page.keywords) {
        checkRange(range.start, range.length, size, "a keyword lies inside the page");
        const QStringView hit = QStringView(page.text).sliced(range.start, range.length);
        bool known = false;
        for (const QString& keyword : keywords)
            known = known || hit.compare(keyword, Qt::CaseInsensitive) == 0;
        check(known, "a keyword range holds one of the name's keywords");
    }
    for (const reference::TextRange& range : page.comments) {
        checkRange(range.start, range.length, size, "a comment lies inside the page");
        check(page.text[range.start] == u'\'', "a comment starts with an apostrophe");
    }
    int position = 0;
    for (const reference::PageSpan& span : reference::pageSpans(page)) {
        check(span.start == position && span.length > 0, "spans follow one another");
        position += span.length;
    }
    check(position == size, "spans cover the page");
}

void checkSearch(const QString& typed) {
    store::Database& db = database();
    check(db.sqlExecute(QStringLiteral("begin transaction")), "a transaction begins");
    store::DatabaseRecord record;
    for (const char* column : kColumns)
        record.setColumn(QString::fromLatin1(column), typed);
    check(db.insertRecord(reference::kCommandTable, record), "the command is inserted");

    for (const char16_t* field : kFields) {
        for (const char16_t* mode : kModes) {
            const QString statement = reference::searchStatement(QString::fromUtf16(field),
                                                                 QString::fromUtf16(mode), typed);
            // One statement, nothing after it: the adapter refuses a text
            // that holds more, or that SQLite would read only in part.
            if (!store::Statement(db, statement).isValid()) {
                // A zero character ends the statement text early; a user
                // cannot type one.
                check(typed.contains(QChar(0)), "the statement prepares, whole");
                continue;
            }

            auto rows = db.sqlSelect(statement);
            if (!rows) {
                // SQLite refuses LIKE patterns over 50,000 bytes.
                check(db.errorMessage() == QLatin1String("LIKE or GLOB pattern too complex"),
                      "the search runs");
                continue;
            }
            check(!rows->eof() && rows->idxField(1).integerValue() == db.lastInsertRowId(),
                  "the command is found by its own text");
            rows->moveNext();
            check(rows->eof(), "only that command is found");
        }
    }
    db.rollback();
    check(!db.error(), "the transaction rolls back");
}

QString piece(QByteArrayView bytes, bool utf16) {
    if (!utf16)
        return QString::fromUtf8(bytes);
    return QString(reinterpret_cast<const QChar*>(bytes.data()), bytes.size() / 2);
}

// A search text as a person could have it: typed, or copied from a command
// that came in through the import, neither of which holds a surrogate
// without its partner (the import reads the bytes as a UTF-16 file).
QString typedText(QByteArrayView bytes, bool utf16) {
    if (!utf16)
        return QString::fromUtf8(bytes);
    QByteArray file("\xFF\xFE", 2);
    file.append(bytes.first(bytes.size() & ~1));
    return reference::decodeText(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool utf16 = flags & 4;
    QStringList pieces;
    qsizetype from = 0;
    while (pieces.size() < 6) {
        const qsizetype zero = rest.indexOf('\0', from);
        if (zero < 0)
            break;
        pieces << piece(rest.sliced(from, zero - from), utf16);
        from = zero + 1;
    }
    while (pieces.size() < 6)
        pieces << QString();
    const QString typed = typedText(rest.sliced(std::min(from, rest.size())), utf16);

    reference::Command fields;
    fields.name = pieces[0];
    fields.classify = pieces[1];
    fields.abstract = pieces[2];
    fields.structure = pieces[3];
    fields.explanation = pieces[4];
    fields.exsample = pieces[5];
    fields.mrc3000 = flags & 1;
    fields.mrc2000 = flags & 2;
    checkPage(fields);
    checkSearch(typed);
    return 0;
}
