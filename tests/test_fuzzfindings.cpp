// What fuzzing found, kept as regression cases (the inputs themselves stay
// among the fuzz seeds in fuzz/corpus).

#include "database.h"
#include "rbdb.h"
#include "searchstatement.h"
#include "textfiledecoding.h"

#include <QTemporaryDir>
#include <QTest>

class TestFuzzFindings : public QObject {
    Q_OBJECT

private slots:
    void leadingZeroWidthNoBreakSpaceIsKept_data();
    void leadingZeroWidthNoBreakSpaceIsKept();
    void loneSurrogatesOfUtf16FilesAreReplaced_data();
    void loneSurrogatesOfUtf16FilesAreReplaced();
};

void TestFuzzFindings::leadingZeroWidthNoBreakSpaceIsKept_data() {
    // U+FEFF at the start of a text looks like a UTF-8 byte-order mark once
    // stored; QString::fromUtf8 dropped it when the text was read back and
    // when upper() read it, so a search for the text itself found nothing
    // (fuzz_pagesearch, input fuzz/corpus/pagesearch/finding-leading-feff).
    QTest::addColumn<QString>("text");
    QTest::newRow("alone") << QStringLiteral("\uFEFF");
    QTest::newRow("before a name") << QStringLiteral("\uFEFFdim");
    QTest::newRow("twice") << QStringLiteral("\uFEFF\uFEFFｄｉｍ");
    QTest::newRow("inside") << QStringLiteral("dim\uFEFF");
}

void TestFuzzFindings::leadingZeroWidthNoBreakSpaceIsKept() {
    QFETCH(QString, text);
    QTemporaryDir dir;
    store::Database db;
    db.setDatabaseFile(dir.filePath(QStringLiteral("commands.rsd")));
    QVERIFY(db.createDatabaseFile());
    QVERIFY(db.sqlExecute(RbDB::kCreateTableStatement));
    store::DatabaseRecord record;
    for (const char* column :
         {"Name", "Classify", "Abstract", "Structure", "Explanation", "Exsample"})
        record.setColumn(QString::fromLatin1(column), text);
    QVERIFY(db.insertRecord(RbDB::kTableName, record));
    QVERIFY(!db.error());

    auto row = db.sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
    QVERIFY(row && !row->eof());
    QCOMPARE(row->field(QStringLiteral("Name")).stringValue(), text);
    QCOMPARE(row->field(QStringLiteral("Exsample")).stringValue(), text);
    row.reset();

    // Found by its own text in every field and mode.
    for (const char16_t* field : {u"名称", u"分類", u"要約", u"構文", u"説明", u"例"}) {
        for (const char16_t* mode : {u"含む", u"一致", u"先頭が", u"末尾が"}) {
            auto found = db.sqlSelect(reference::searchStatement(QString::fromUtf16(field),
                                                                 QString::fromUtf16(mode), text));
            QVERIFY(found);
            QVERIFY2(!found->eof(),
                     qPrintable(QString::fromUtf16(field) + QString::fromUtf16(mode)));
        }
    }

    // Written back through a row set and read again, still whole.
    row = db.sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
    row->edit();
    row->setField(QStringLiteral("Abstract"), text + text);
    row->update();
    QVERIFY(!db.error());
    row = db.sqlSelect(QStringLiteral("SELECT Abstract, upper(Name) FROM ROBOBASIC_COMMAND"));
    QCOMPARE(row->idxField(1).stringValue(), text + text);
    QCOMPARE(row->idxField(2).stringValue(), text.toUpper());
    row.reset();
}

namespace {
QByteArray utf16(QStringConverter::Encoding encoding, const QList<char16_t>& units) {
    QByteArray bytes = encoding == QStringConverter::Utf16LE ? QByteArray("\xFF\xFE", 2)
                                                             : QByteArray("\xFE\xFF", 2);
    for (char16_t unit : units) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes.append(encoding == QStringConverter::Utf16LE ? low : high);
        bytes.append(encoding == QStringConverter::Utf16LE ? high : low);
    }
    return bytes;
}
} // namespace

void TestFuzzFindings::loneSurrogatesOfUtf16FilesAreReplaced_data() {
    // Qt's UTF-16 decoder let a surrogate without its partner through; stored
    // it became "?", and a search for the text as read found nothing
    // (fuzz_pagesearch, input fuzz/corpus/pagesearch/finding-lone-surrogates).
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const auto le = QStringConverter::Utf16LE;
    const auto be = QStringConverter::Utf16BE;
    QTest::newRow("high alone") << utf16(le, {u'A', 0xD800, u'B'}) << QStringLiteral("A\uFFFDB");
    QTest::newRow("low alone") << utf16(be, {u'A', 0xDC00, u'B'}) << QStringLiteral("A\uFFFDB");
    QTest::newRow("two highs") << utf16(le, {0xDB27, 0xD8A0, 0x69CC})
                               << QStringLiteral("\uFFFD\uFFFD\u69CC");
    QTest::newRow("high at the end") << utf16(be, {u'A', 0xD83E}) << QStringLiteral("A\uFFFD");
    QTest::newRow("a pair stays") << utf16(le, {0xD83E, 0xDD16, 0xDC00})
                                  << QStringLiteral("\U0001F916\uFFFD");
}

void TestFuzzFindings::loneSurrogatesOfUtf16FilesAreReplaced() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(reference::decodeText(bytes), text);
}

QTEST_MAIN(TestFuzzFindings)
#include "test_fuzzfindings.moc"
