// What fuzzing found, kept as regression cases (the inputs themselves stay
// among the fuzz seeds in fuzz/corpus).

#include "database.h"
#include "rbdb.h"
#include "searchstatement.h"

#include <QTemporaryDir>
#include <QTest>

class TestFuzzFindings : public QObject {
    Q_OBJECT

private slots:
    void leadingZeroWidthNoBreakSpaceIsKept_data();
    void leadingZeroWidthNoBreakSpaceIsKept();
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
    db.sqlExecute(RbDB::kCreateTableStatement);
    store::DatabaseRecord record;
    for (const char* column :
         {"Name", "Classify", "Abstract", "Structure", "Explanation", "Exsample"})
        record.setColumn(QString::fromLatin1(column), text);
    db.insertRecord(RbDB::kTableName, record);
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

QTEST_MAIN(TestFuzzFindings)
#include "test_fuzzfindings.moc"
