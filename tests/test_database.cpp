// The SQLite adapter's contract, through its public operations only.
#include "database.h"
#include "rbdb.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using store::Database;
using store::DatabaseRecord;

// These tests run the SQLite adapter against real files in one temporary folder that lasts as long
// as the test object. Most tests get an open database with the command table from freshDatabase(),
// add rows built by record(), then read them back through a row set or a prepared statement.
// Failures show in two places: a false or null return, and the error state kept on the Database,
// which the tests read straight after the call because later operations can change it. The
// connection tests build a Database by hand instead, since they need a file that is missing,
// damaged or not yet open.
class TestDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The folder is shared by all tests in the class, so a test that wants its own data has to use
    // a file name of its own.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Returns null when either the file or the table cannot be created. The caller owns the
    // database, and the connection is already open when it is handed over.
    std::unique_ptr<Database> freshDatabase(const QString& name) {
        // Each data row of a test starts from a new file.
        QFile::remove(path(name));
        auto db = std::make_unique<Database>();
        db->setDatabaseFile(path(name));
        if (!db->createDatabaseFile() || !db->sqlExecute(RbDB::kCreateTableStatement))
            return nullptr;
        return db;
    }

    // Leaves Abstract, Structure and Exsample unset on purpose, so a test can see what an omitted
    // column looks like when read back. The two flags default to different values, which would
    // expose a mix-up between them.
    static DatabaseRecord record(const QString& name, const QString& explanation = {},
                                 bool mrc3000 = true, bool mrc2000 = false) {
        DatabaseRecord r;
        r.setColumn(QStringLiteral("Name"), name);
        r.setColumn(QStringLiteral("Classify"), QStringLiteral("制御"));
        r.setBooleanColumn(QStringLiteral("MRC3000"), mrc3000);
        r.setBooleanColumn(QStringLiteral("MRC2000"), mrc2000);
        r.setColumn(QStringLiteral("Explanation"), explanation);
        return r;
    }

private slots:
    void createInsertAndQueryRoundTrip() {
        auto db = freshDatabase(QStringLiteral("roundtrip.rsd"));
        QVERIFY(db);
        QVERIFY(!db->error());
        // Mixes Japanese text, bare carriage returns, an empty line and both kinds of quote,
        // because the text must come back unchanged, with no line ending converted and no quote
        // doubled or lost.
        const QString japanese = QStringLiteral("変数を宣言する。\r二行目\r\rit's \"quoted\"\r");
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"),
                                 record(QStringLiteral("DIM"), japanese)));
        QVERIFY2(!db->error(), qPrintable(db->errorMessage()));
        QCOMPARE(db->lastInsertRowId(), 1);

        auto rows = db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        QVERIFY(rows);
        QVERIFY(!rows->eof());
        QCOMPARE(rows->field(QStringLiteral("Name")).stringValue(), QStringLiteral("DIM"));
        // The column name is written in lower case here and with a capital in record(), so this
        // also pins down that field() ignores case.
        QCOMPARE(rows->field(QStringLiteral("explanation")).stringValue(), japanese);
        QCOMPARE(rows->field(QStringLiteral("MRC3000")).booleanValue(), true);
        QCOMPARE(rows->field(QStringLiteral("MRC2000")).booleanValue(), false);
        // Columns never set come back as empty text and false.
        QCOMPARE(rows->field(QStringLiteral("Structure")).stringValue(), QString());
        // The comparison above cannot tell NULL from empty text, since a null QString equals an
        // empty one. This check can: an omitted column is stored as NULL.
        QVERIFY(rows->field(QStringLiteral("Structure")).isNull());
        // idxField() counts from 1, not 0. With SELECT * column 1 is the id and column 2 the name.
        QCOMPARE(rows->idxField(1).stringValue(), QStringLiteral("1"));
        QCOMPARE(rows->idxField(2).stringValue(), QStringLiteral("DIM"));
        rows->moveNext();
        QVERIFY(rows->eof());
        QVERIFY(!db->error());
    }

    // The SQL type is asked for as well as the value, because a flag stored as the text "1" would
    // give the same string as the integer 1.
    void booleansAreStoredAsZeroAndOne() {
        auto db = freshDatabase(QStringLiteral("booleans.rsd"));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"),
                                 record(QStringLiteral("A"), {}, true, false)));
        auto rows = db->sqlSelect(
            QStringLiteral("SELECT typeof(MRC3000), MRC3000, MRC2000 FROM ROBOBASIC_COMMAND"));
        QVERIFY(rows);
        QCOMPARE(rows->idxField(1).stringValue(), QStringLiteral("integer"));
        QCOMPARE(rows->idxField(2).stringValue(), QStringLiteral("1"));
        QCOMPARE(rows->idxField(3).stringValue(), QStringLiteral("0"));
    }

    // A, B and C get ids 1, 2 and 3. After row 2 is deleted the highest id left is 3, so D gets 4
    // and the gap stays open.
    void newRowsGetTheHighestId() {
        auto db = freshDatabase(QStringLiteral("ids.rsd"));
        for (const char* name : {"A", "B", "C"})
            QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"),
                                     record(QString::fromLatin1(name))));
        QVERIFY(
            db->sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE CommandID = 2")));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("D"))));
        QCOMPARE(db->lastInsertRowId(), 4);
        auto rows = db->sqlSelect(QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND"));
        QStringList order;
        for (; !rows->eof(); rows->moveNext())
            order << rows->idxField(1).stringValue() + rows->idxField(2).stringValue();
        // The query has no ORDER BY, so this expects the rows in the order SQLite scans the table,
        // which is by id.
        QCOMPARE(order, (QStringList{"1A", "3C", "4D"}));
    }

    // Separates two results that are easy to confuse: a query that finds nothing gives a row set
    // already at its end, while a query that fails gives a null pointer and sets the error state.
    void emptyResultAndFailingStatement() {
        auto db = freshDatabase(QStringLiteral("errors.rsd"));
        auto empty = db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        QVERIFY(empty);
        QVERIFY(empty->eof());
        QVERIFY(!db->error());

        QVERIFY(!db->sqlSelect(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
        QVERIFY(db->error());
        QCOMPARE(db->errorCode(), store::ResultCode::Error);
        QVERIFY(db->errorMessage().contains(QStringLiteral("no such table")));

        // The next operation that succeeds clears the error state.
        QVERIFY(db->sqlExecute(QStringLiteral("SELECT 1")));
        QVERIFY(!db->error());
        QCOMPARE(db->errorCode(), 0);

        // Only Classify is set, so the insert leaves Name out and the table's NOT NULL rule
        // refuses it. The adapter has to pass on SQLite's own code and message.
        DatabaseRecord nameless;
        nameless.setColumn(QStringLiteral("Classify"), QStringLiteral("x"));
        QVERIFY(!db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), nameless));
        QCOMPARE(db->errorCode(), store::ResultCode::Constraint);
        QVERIFY(db->errorMessage().contains(QStringLiteral("NOT NULL")));
    }

    void editAndWriteBackARow() {
        auto db = freshDatabase(QStringLiteral("edit.rsd"));
        QVERIFY(
            db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("GOTO"))));
        auto rows =
            db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND WHERE CommandID = '1'"));
        QVERIFY(rows && !rows->eof());
        // The order matters: edit() opens the current row for changes, setField() and
        // setBooleanField() change it, and update() writes it to the table. None of their results
        // is checked here, so the error state on the database is what tells whether they worked.
        rows->edit();
        QVERIFY2(!db->error(), qPrintable(db->errorMessage()));
        rows->setField(QStringLiteral("Name"), QStringLiteral("GOSUB'"));
        rows->setBooleanField(QStringLiteral("MRC2000"), true);
        rows->setField(QStringLiteral("Exsample"), QStringLiteral("GOSUB L1\r' 戻る\r"));
        rows->update();
        QVERIFY2(!db->error(), qPrintable(db->errorMessage()));
        rows->close();

        auto check = db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        QCOMPARE(check->field(QStringLiteral("Name")).stringValue(), QStringLiteral("GOSUB'"));
        QCOMPARE(check->field(QStringLiteral("MRC2000")).booleanValue(), true);
        QCOMPARE(check->field(QStringLiteral("Exsample")).stringValue(),
                 QStringLiteral("GOSUB L1\r' 戻る\r"));
        // Classify was not touched between edit() and update(), so it must keep the value it was
        // inserted with.
        QCOMPARE(check->field(QStringLiteral("Classify")).stringValue(), QStringLiteral("制御"));
    }

    // The row is deleted after edit() has accepted it. In SQL an UPDATE that matches no row still
    // succeeds, so update() has to report the lost row as an error itself, or the caller would
    // believe the change was stored.
    void writingBackARowThatWentAwayFails() {
        auto db = freshDatabase(QStringLiteral("gone.rsd"));
        QVERIFY(
            db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("GOTO"))));
        auto rows = db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        rows->edit();
        QVERIFY(!db->error());
        rows->setField(QStringLiteral("Name"), QStringLiteral("X"));
        QVERIFY(db->sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND")));
        rows->update();
        QVERIFY(db->error());
    }

    void editWithoutKeyOrRowFails() {
        auto db = freshDatabase(QStringLiteral("nokey.rsd"));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("A"))));
        // The id is not among the selected columns, so nothing identifies the row to write back
        // and edit() must refuse. setField() without a successful edit() is an error too.
        auto rows = db->sqlSelect(QStringLiteral("SELECT Name FROM ROBOBASIC_COMMAND"));
        rows->edit();
        QVERIFY(db->error());
        rows->setField(QStringLiteral("Name"), QStringLiteral("B"));
        QVERIFY(db->error());
        // WHERE 0 matches nothing, so this row set has the id column but no current row, the other
        // case in which edit() must fail.
        auto none = db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND WHERE 0"));
        none->edit();
        QVERIFY(db->error());
    }

    // A is inserted and rolled back, B is inserted and committed, so B must be the only row at the
    // end. If the rollback did nothing, A would still be there as well.
    void transactionsCommitAndRollBack() {
        auto db = freshDatabase(QStringLiteral("tx.rsd"));
        QVERIFY(db->sqlExecute(QStringLiteral("begin transaction")));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("A"))));
        db->rollback();
        QVERIFY(!db->error());
        QVERIFY(db->sqlExecute(QStringLiteral("begin transaction")));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("B"))));
        QVERIFY(db->commit());
        QVERIFY(!db->error());
        // Without an open transaction both change nothing and succeed.
        db->rollback();
        QVERIFY(!db->error());
        QVERIFY(db->commit());
        QVERIFY(!db->error());
        auto rows = db->sqlSelect(QStringLiteral("SELECT Name FROM ROBOBASIC_COMMAND"));
        QCOMPARE(rows->idxField(1).stringValue(), QStringLiteral("B"));
        rows->moveNext();
        QVERIFY(rows->eof());
    }

    // The first connection stays open and no transaction was begun, so the second one can count
    // the row only if the insert was committed by the time it returned.
    void writesAreVisibleToASecondConnectionAtOnce() {
        auto db = freshDatabase(QStringLiteral("durable.rsd"));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("A"))));
        Database other;
        other.setDatabaseFile(db->databaseFile());
        QVERIFY(other.connect());
        auto rows = other.sqlSelect(QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"));
        QCOMPARE(rows->idxField(1).stringValue(), QStringLiteral("1"));
    }

    void connectRejectsWhatIsNotADatabase_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::newRow("text") << QByteArray("this is not a database, just some text padding it out "
                                            "to more than one hundred bytes so the header is read "
                                            "in full.\n")
                              << store::ResultCode::NotADatabase;
        // A full 4096 bytes of one value, so the file is rejected for its content and not for
        // being too short.
        QTest::newRow("random") << QByteArray(4096, '\xA5') << store::ResultCode::NotADatabase;
    }
    void connectRejectsWhatIsNotADatabase() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        const QString file = path(QStringLiteral("bad.rsd"));
        testsupport::writeAll(file, bytes);
        Database db;
        db.setDatabaseFile(file);
        // SQLite does not read a file when it opens it, only on first use. connect() must
        // therefore touch the content itself to fail here and not at some later query.
        QVERIFY(!db.connect());
        QVERIFY(db.error());
        QCOMPARE(db.errorCode(), code);
        QCOMPARE(db.errorMessage(), QStringLiteral("file is not a database"));
        QVERIFY(!db.isConnected());
        // A wrongly chosen file belongs to the user, so the failed attempt must leave its bytes as
        // they were.
        QCOMPARE(testsupport::readAll(file), bytes);
    }

    // SQLite's plain open call creates a missing file. connect() must not, or a mistyped path
    // would turn into an empty database instead of an error.
    void connectNeverCreatesAFile() {
        Database db;
        db.setDatabaseFile(path(QStringLiteral("missing.rsd")));
        QVERIFY(!db.connect());
        QCOMPARE(db.errorCode(), store::ResultCode::CantOpen);
        QVERIFY(!QFile::exists(path(QStringLiteral("missing.rsd"))));
    }

    // createDatabaseFile() makes the file but not the folders above it, so a missing folder counts
    // as a failure to open.
    void createInAMissingFolderFails() {
        Database db;
        db.setDatabaseFile(path(QStringLiteral("no/such/folder/x.rsd")));
        QVERIFY(!db.createDatabaseFile());
        QCOMPARE(db.errorCode(), store::ResultCode::CantOpen);
    }

    // Covers both ways of being closed, a Database that was not opened at all and one closed after
    // use. Each call must fail with an error set.
    void operationsOnAClosedDatabaseReportAnError() {
        Database db;
        QVERIFY(!db.sqlExecute(QStringLiteral("SELECT 1")));
        QVERIFY(db.error());
        QVERIFY(!db.sqlSelect(QStringLiteral("SELECT 1")));
        QVERIFY(db.error());
        auto open = freshDatabase(QStringLiteral("closing.rsd"));
        open->close();
        QVERIFY(
            !open->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("A"))));
        QVERIFY(open->error());
    }

    void readingAValueLeavesTheErrorState() {
        auto db = freshDatabase(QStringLiteral("reads.rsd"));
        QVERIFY(db->insertRecord(QStringLiteral("ROBOBASIC_COMMAND"), record(QStringLiteral("A"))));
        auto rows = db->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        QVERIFY(rows);
        QVERIFY(!db->sqlSelect(QStringLiteral("SELECT * FROM NO_SUCH_TABLE")));
        // Keeps a copy of the failure, to be compared after the reads. An unknown column name and
        // an index past the last column both give a null value, and neither may replace the error
        // that a caller may still want to show.
        const store::ErrorState failure = db->errorState();
        // Reads, good and bad, through a const row set.
        const store::RowSet& read = *rows;
        QCOMPARE(read.field(QStringLiteral("Name")).stringValue(), QStringLiteral("A"));
        QVERIFY(read.field(QStringLiteral("NoSuchColumn")).isNull());
        QVERIFY(read.idxField(99).isNull());
        QCOMPARE(db->errorCode(), failure.code);
        QCOMPARE(db->errorMessage(), failure.message);
    }

    void aStatementHoldsOneStatementAndBindsItsValues() {
        auto db = freshDatabase(QStringLiteral("statements.rsd"));
        QVERIFY(!db->sqlExecute(QStringLiteral(
            "INSERT INTO ROBOBASIC_COMMAND (Name) VALUES ('A'); DELETE FROM ROBOBASIC_COMMAND")));
        QCOMPARE(db->errorCode(), store::ResultCode::Misuse);
        // The count proves that the whole string was refused up front. Had the first statement run
        // before the second was noticed, it would not show here as an error but as work half done.
        auto count = db->sqlSelect(QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"));
        QCOMPARE(count->idxField(1).stringValue(), QStringLiteral("0"));

        // A bound value is a value, whatever it holds.
        const QString name = QStringLiteral("X'); DROP TABLE ROBOBASIC_COMMAND; --");
        store::Statement insert(
            *db, QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name, MRC3000) VALUES (?, ?)"));
        // Parameters are numbered from 1, like the columns of value(). The name holds a quote and
        // SQL text, and must be stored letter for letter.
        insert.bindText(1, name);
        insert.bindBoolean(2, false);
        QVERIFY(insert.execute());
        QCOMPARE(insert.changes(), 1);
        store::Statement select(
            *db, QStringLiteral("SELECT Name, MRC3000 FROM ROBOBASIC_COMMAND WHERE CommandID = ?"));
        select.bindInteger(1, db->lastInsertRowId());
        QVERIFY(select.nextRow());
        QCOMPARE(select.value(1).stringValue(), name);
        QCOMPARE(select.value(2).stringValue(), QStringLiteral("0"));
        // nextRow() returns false both at the end of the rows and on failure, so the error state
        // has to be checked to tell them apart.
        QVERIFY(!select.nextRow());
        QVERIFY(!db->error());
    }

    // SQLite's built-in upper() changes ASCII letters only, so the accented and full-width rows
    // pass only if the connection replaces it with one that knows Unicode.
    void upperFoldsEveryLetter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("ascii") << "goto label"
                               << "GOTO LABEL";
        QTest::newRow("accented") << "é è ñ"
                                  << "É È Ñ";
        QTest::newRow("full-width") << "ｄｉｍ"
                                    << "ＤＩＭ";
        QTest::newRow("japanese unchanged") << "変数 かな"
                                            << "変数 かな";
        QTest::newRow("empty") << ""
                               << "";
    }
    void upperFoldsEveryLetter() {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        auto db = freshDatabase(QStringLiteral("upper.rsd"));
        QString literal = text;
        // The text is pasted into a quoted SQL literal, where a single quote has to be doubled. A
        // new data row may then contain one.
        literal.replace(QLatin1Char('\''), QLatin1String("''"));
        auto rows = db->sqlSelect(QStringLiteral("SELECT upper('%1')").arg(literal));
        QVERIFY(rows);
        QCOMPARE(rows->idxField(1).stringValue(), upper);
        // Qt's own toUpper() has to agree with the SQL function, so that text folded in C++
        // matches text folded in a query.
        QCOMPARE(text.toUpper(), upper);
    }
};

// Runs without a GUI application, as nothing here opens a window. The moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
