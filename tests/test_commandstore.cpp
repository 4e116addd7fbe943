// The command store on real database files, without a window: look-up,
// insert, update, delete and import, and what each leaves in the file when
// the database refuses it.
#include "commandimport.h"
#include "commandstore.h"
#include "database.h"
#include "taggedtextfile.h"
#include "taggedtextwriter.h"
#include "testfiles.h"
#include "transaction.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using reference::Column;
using reference::Command;
using store::CommandStore;

namespace {

// The MRC3000 flag keeps its default while MRC2000 is set to false, so a stored row reads 1|0 and
// a swap of the two columns would show. Without a second argument the explanation is a null
// QString that still counts as a value; it is stored as empty text, not as NULL.
Command command(const QString& name, const QString& explanation = {}) {
    Command c;
    c.name = name;
    c.classify = QStringLiteral("制御");
    c.abstract = QStringLiteral("要約");
    c.mrc2000 = false;
    // The texts end their lines with a carriage return alone. They are compared unchanged after a
    // round trip, so a conversion of line ends in the store would fail the tests.
    c.structure = QStringLiteral("%1 [値]\r").arg(name);
    c.explanation = explanation;
    c.exsample = QStringLiteral("%1 1 ' 例\r").arg(name);
    return c;
}

// Each row as "id|Name|MRC3000|MRC2000|Explanation", in CommandID order.
QStringList rowsOf(const QString& path) {
    QStringList rows;
    for (const QStringList& row : testsupport::queryRows(
             path, QStringLiteral("SELECT CommandID, Name, MRC3000, MRC2000, Explanation FROM "
                                  "ROBOBASIC_COMMAND ORDER BY CommandID")))
        rows << row.join(QLatin1Char('|'));
    return rows;
}

} // namespace

// Each test function, and each data row of one, runs between init() and cleanup() on a database
// file and connection of its own. That file starts with the single row GOTO, CommandID 1, which is
// why the first insert is expected to get 2. Most checks come in pairs: what the store returned or
// reported, and then what rowsOf() finds in the file.
class TestCommandStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<store::Database> m_db;

private slots:
    // The counter is static because init() runs again before every test and data row, while m_dir
    // lives as long as the test object. Without a new number each time, a test would meet the file
    // the previous one left.
    void init() {
        static int run = 0;
        m_path = m_dir.filePath(QStringLiteral("commands%1.rsd").arg(++run));
        // The file must exist with its table before the connection is made. The row has both model
        // flags set and an empty explanation: "1|GOTO|1|1|".
        testsupport::createCommandDatabase(m_path, {{QStringLiteral("GOTO")}});
        m_db = std::make_unique<store::Database>();
        m_db->setDatabaseFile(m_path);
        QVERIFY(m_db->connect());
    }
    // Dropping the connection also drops what belongs to it alone, such as the TEMP triggers and
    // the foreign_keys setting some tests make, so none of that reaches the next test.
    void cleanup() { m_db.reset(); }

    void insertGivesTheNewIdAndLookUpReadsItBack() {
        CommandStore commands(*m_db);
        const Command written = command(QStringLiteral("DIM...AS"), QStringLiteral("二行\r目\r"));
        const std::optional<qint64> id = commands.insert(written);
        QCOMPARE(id, std::optional<qint64>(2));
        QVERIFY(!m_db->error());

        const CommandStore::Found found = commands.find(*id);
        QCOMPARE(found.outcome, CommandStore::Outcome::Done);
        // The insert takes the command as const and hands the new CommandID back only as its
        // result, so the copy has to be given the id before the whole command can be compared.
        Command expected = written;
        expected.commandId = 2;
        QCOMPARE(found.command, expected);
        QCOMPARE(rowsOf(m_path).last(), QStringLiteral("2|DIM...AS|1|0|二行\r目\r"));
    }

    void lookUpOfAMissingOrUnreadableRow() {
        CommandStore commands(*m_db);
        // A query that runs but finds no row is Missing and leaves no error on the database. Only
        // a query the engine refuses, as after the DROP below, is Failed and has a code and
        // message to show.
        QCOMPARE(commands.find(99).outcome, CommandStore::Outcome::Missing);
        QVERIFY(!m_db->error());
        QVERIFY(m_db->sqlExecute(QStringLiteral("DROP TABLE ROBOBASIC_COMMAND")));
        QCOMPARE(commands.find(1).outcome, CommandStore::Outcome::Failed);
        QCOMPARE(m_db->errorCode(), store::ResultCode::Error);
        QVERIFY(m_db->errorMessage().contains(QStringLiteral("no such table")));
    }

    void anEntryWithoutASectionLeavesTheColumnWithoutValue() {
        CommandStore commands(*m_db);
        Command entry = command(QStringLiteral("END"));
        // The flag alone decides here: the explanation is empty in either case, and without this
        // line the column would hold '' instead of NULL.
        entry.setHasValue(Column::Explanation, false);
        const std::optional<qint64> id = commands.insert(entry);
        QVERIFY(id);
        QCOMPARE(rowsOf(m_path).last(), QStringLiteral("2|END|1|0|NULL"));
        const CommandStore::Found found = commands.find(*id);
        QVERIFY(!found.command.hasValue(Column::Explanation));
        QVERIFY(found.command.hasValue(Column::Structure));
    }

    // The import writes a UTF-8 file's texts as the file has them: the rows
    // are those of the same entries written as text, an empty text stays
    // empty (not without value) and a missing section stays without value.
    void utf8EntriesAreStoredAsTheSameEntriesAsText() {
        // Three cases side by side: MOVE has all its texts, END has an explanation and a
        // classification that are null strings but count as values, and STOP has two columns
        // marked as without value.
        QList<Command> entries = {command(QStringLiteral("MOVE"), QStringLiteral("動かす\r")),
                                  command(QStringLiteral("END"), QString()),
                                  command(QStringLiteral("STOP"))};
        entries[1].classify = QString();
        entries[2].setHasValue(Column::Explanation, false);
        entries[2].setHasValue(Column::Exsample, false);

        // As text, the way the editor writes a command.
        CommandStore asText(*m_db);
        // These inserts take CommandIDs 2 to 4, after the fixture's row.
        for (const Command& entry : entries)
            QVERIFY(asText.insert(entry));
        store::CommandImport asUtf8(*m_db);
        // The import opens the transaction that finish() commits, so finish() has to come before
        // the rows are read back. Its three entries take CommandIDs 5 to 7.
        QVERIFY(asUtf8.begin());
        for (const Command& entry : entries)
            QVERIFY(asUtf8.add(reference::encodedCommand(entry)));
        QVERIFY(asUtf8.finish());
        QCOMPARE(asUtf8.firstCommandId(), std::optional<qint64>(5));

        // SQL's quote() tells an empty text ('') from no value (NULL) and from the text 'NULL' in
        // quotes. CommandID is left out because it differs between the two groups. In the result,
        // index 1 is Classify, 6 is Explanation and 7 is Exsample.
        const QString columns = QStringLiteral(
            "quote(Name), quote(Classify), quote(Abstract), MRC3000, MRC2000, quote(Structure), "
            "quote(Explanation), quote(Exsample)");
        const auto rows = [&](int from, int to) {
            return testsupport::queryRows(
                m_path, QStringLiteral("SELECT %1 FROM ROBOBASIC_COMMAND WHERE CommandID BETWEEN "
                                       "%2 AND %3 ORDER BY CommandID")
                            .arg(columns)
                            .arg(from)
                            .arg(to));
        };
        QCOMPARE(rows(5, 7), rows(2, 4));
        // Equal groups could still be wrong in the same way, so a few cells are also checked
        // against fixed values.
        const QList<QStringList> utf8Rows = rows(5, 7);
        QCOMPARE(utf8Rows[1][1], QStringLiteral("''"));
        QCOMPARE(utf8Rows[1][6], QStringLiteral("''"));
        QCOMPARE(utf8Rows[2][6], QStringLiteral("NULL"));
        QCOMPARE(utf8Rows[2][7], QStringLiteral("NULL"));
        QCOMPARE(utf8Rows[0][6], QStringLiteral("'動かす\r'"));
    }

    void updateWritesEveryColumnOrTellsTheRowIsGone() {
        CommandStore commands(*m_db);
        // The apostrophe would end an SQL string literal early if the text were pasted into the
        // statement as it stands.
        Command changed = command(QStringLiteral("GOSUB"), QStringLiteral("it's"));
        // The CommandID picks the row to overwrite. That row is GOTO with MRC2000 set, so both the
        // name and the flag have to change.
        changed.commandId = 1;
        QCOMPARE(commands.update(changed), CommandStore::Outcome::Done);
        QCOMPARE(commands.find(1).command, changed);

        // Deleted behind the store's back: nothing is written, and that is
        // not a success.
        QVERIFY(m_db->sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND")));
        QCOMPARE(commands.update(changed), CommandStore::Outcome::Missing);
        QVERIFY(!m_db->error());
        QCOMPARE(rowsOf(m_path), QStringList());
    }

    void deleteWithARefusedCommitKeepsTheRow() {
        // A deferred reference to the command: the deletion itself passes,
        // the commit is refused.
        QVERIFY(m_db->sqlExecute(QStringLiteral("PRAGMA foreign_keys = ON")));
        // Being deferred moves the check from the DELETE to the COMMIT. An immediate reference
        // would refuse the removal itself and never reach the case tested here. SQLite ignores the
        // foreign_keys setting inside a transaction, so it was switched on before one began.
        QVERIFY(m_db->sqlExecute(QStringLiteral(
            "CREATE TABLE NOTE (CommandID integer REFERENCES ROBOBASIC_COMMAND(CommandID) "
            "DEFERRABLE INITIALLY DEFERRED)")));
        QVERIFY(m_db->sqlExecute(QStringLiteral("INSERT INTO NOTE VALUES (1)")));
        CommandStore commands(*m_db);
        {
            store::Transaction transaction(*m_db);
            QVERIFY(transaction.begun());
            QVERIFY(commands.remove(1));
            // SQLite leaves the transaction open when a deferred reference refuses the commit. The
            // deletion is therefore still pending, and it is up to the Transaction's destructor to
            // undo it.
            QVERIFY(!transaction.commit());
            QCOMPARE(m_db->errorCode(), store::ResultCode::Constraint);
            QVERIFY(m_db->inTransaction());
        }
        // Leaving the scope rolled the deletion back and kept the report.
        QVERIFY(!m_db->inTransaction());
        // The rollback is a successful statement that ran after the failed commit, yet it must not
        // replace the commit's error, or the caller would have nothing to report.
        QCOMPARE(m_db->errorCode(), store::ResultCode::Constraint);
        QCOMPARE(rowsOf(m_path), QStringList{QStringLiteral("1|GOTO|1|1|")});

        // With the referring row gone nothing holds the command any more, and the same removal can
        // be committed.
        QVERIFY(m_db->sqlExecute(QStringLiteral("DELETE FROM NOTE")));
        {
            store::Transaction transaction(*m_db);
            QVERIFY(commands.remove(1));
            QVERIFY(transaction.commit());
        }
        QCOMPARE(rowsOf(m_path), QStringList());
    }

    void importKeepsTheEntriesBeforeAFailingOne_data() {
        QTest::addColumn<QString>("refusal");
        // The engine undoes only the failed statement...
        QTest::newRow("statement refused") << QString();
        // ...or, after some failures, the whole transaction.
        QTest::newRow("transaction rolled back")
            << QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON ROBOBASIC_COMMAND WHEN "
                              "NEW.Name = 'BAD' BEGIN SELECT RAISE(ROLLBACK, 'refused'); END");
    }
    // An empty refusal means that the NOT NULL column refuses the third entry; otherwise the
    // trigger does. In both cases A and B must end up in the file, but they get there differently:
    // kept in the transaction that is still open, or inserted again after the engine threw it
    // away.
    void importKeepsTheEntriesBeforeAFailingOne() {
        QFETCH(QString, refusal);
        if (!refusal.isEmpty())
            QVERIFY(m_db->sqlExecute(refusal));
        QList<Command> entries{command(QStringLiteral("A")), command(QStringLiteral("B")),
                               command(QStringLiteral("BAD")), command(QStringLiteral("C"))};
        if (refusal.isEmpty())
            entries[2].setHasValue(Column::Name, false); // NOT NULL refuses it
        // Each reader counts the entries taken from it; a second one is
        // opened only to write the kept entries again.
        QList<int> reads;
        // The outer function makes a reader and the inner one gives its entries in turn. The
        // reader's number is captured by value because it is a local of the outer call, which has
        // returned by the time entries are read; the two lists outlive the import and can be
        // referred to.
        const store::ImportOutcome outcome = store::importCommands(*m_db, [&] {
            reads << 0;
            const qsizetype reader = reads.size() - 1;
            return [&, reader]() -> std::optional<reference::Utf8Command> {
                if (reads[reader] >= entries.size())
                    return std::nullopt;
                // The count rises as the entry is handed out, so the failing entry is counted too:
                // A, B and BAD make 3.
                return reference::encodedCommand(entries[reads[reader]++]);
            };
        });

        QVERIFY(outcome.failed);
        QCOMPARE(outcome.written, 2);
        QCOMPARE(reads.value(0), 3); // nothing after the failing entry was read
        // After a refused statement A and B are still in the transaction, so one reader is enough.
        // After a rollback they are gone, and a second reader gives exactly those two again,
        // stopping short of BAD.
        QCOMPARE(reads.size(), refusal.isEmpty() ? 1 : 2);
        if (!refusal.isEmpty())
            QCOMPARE(reads[1], 2);
        QVERIFY(!m_db->inTransaction());
        // The report tells the failed insert, not the keeping of the others.
        QCOMPARE(m_db->errorCode(), store::ResultCode::Constraint);
        // Both ways end in the same rows with the same CommandIDs, so a caller cannot tell from
        // the file which one was taken.
        QCOMPARE(rowsOf(m_path),
                 (QStringList{QStringLiteral("1|GOTO|1|1|"), QStringLiteral("2|A|1|0|"),
                              QStringLiteral("3|B|1|0|")}));
    }

    void aDroppedImportIsWrittenAgainThroughTheSameReader_data() {
        QTest::addColumn<QByteArray>("encoding");
        QTest::newRow("UTF-8") << QByteArray("UTF-8");
        QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE");
        QTest::newRow("UTF-16BE") << QByteArray("UTF-16BE");
        QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS");
    }
    // After the engine dropped the whole transaction at a failing entry, the
    // entries before it are read again from the file as the import read
    // them, whatever the file's encoding.
    void aDroppedImportIsWrittenAgainThroughTheSameReader() {
        QFETCH(QByteArray, encoding);
        QVERIFY(m_db->sqlExecute(
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON ROBOBASIC_COMMAND WHEN "
                           "NEW.Name = 'BAD' BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")));
        // The writer gives UTF-8. It is turned into text first so that the same entries can be
        // encoded anew for each data row.
        const QString text = QString::fromUtf8(reference::writeTaggedText(
            {command(QStringLiteral("A"), QStringLiteral("説明する。\r")),
             command(QStringLiteral("B")), command(QStringLiteral("BAD")),
             command(QStringLiteral("C"))}));
        QStringEncoder encoder(encoding.constData(), QStringEncoder::Flag::WriteBom);
        // Shift_JIS is not among the encodings Qt always has built in. Where it is lacking, the
        // test stops here instead of going on with an unusable file.
        QVERIFY(encoder.isValid());
        const QString path = m_dir.filePath(QStringLiteral("entries-%1.txt").arg(encoding));
        {
            // The scope closes the file, which flushes the buffered bytes before the file is
            // opened again for reading.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(encoder.encode(text));
        }

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        reference::TaggedTextFile entries(file);
        QVERIFY(entries.decodesCleanly());
        store::CommandImport import(*m_db);
        QVERIFY(import.begin());
        // Starting at Added lets the loop run its first step. It ends at the first other result,
        // which has to be the failure at BAD and not the end of the file, since C comes after it.
        store::CommandImport::Step step = store::CommandImport::Step::Added;
        while (step == store::CommandImport::Step::Added)
            step = import.addNextFrom(entries);
        QCOMPARE(step, store::CommandImport::Step::Failed);
        // The reader used so far has already passed A and B, so finish() is given a way to open
        // the file afresh from its path. It returns false although both entries are kept, because
        // the import as a whole failed.
        QVERIFY(!import.finish([&path] { return reference::fileEntryReader(path); }));
        // The id belongs to A as written the second time; the rollback had freed 2 for it again.
        QCOMPARE(import.firstCommandId(), std::optional<qint64>(2));
        QCOMPARE(rowsOf(m_path),
                 (QStringList{QStringLiteral("1|GOTO|1|1|"), QStringLiteral("2|A|1|0|説明する。\r"),
                              QStringLiteral("3|B|1|0|")}));
    }

    void importDrivenByItsCallerCanBeCancelled() {
        {
            // The scope matters: the import's destructor has run before the next one begins its
            // own transaction on the same connection.
            store::CommandImport import(*m_db);
            QVERIFY(import.begin());
            QVERIFY(import.add(reference::encodedCommand(command(QStringLiteral("A")))));
            QVERIFY(import.add(reference::encodedCommand(command(QStringLiteral("B")))));
            // The count covers entries added but not committed. It is 2 here although none of them
            // stays in the file.
            QCOMPARE(import.written(), 2);
            import.cancel();
        }
        {
            // Left unfinished, it rolls back as well.
            store::CommandImport import(*m_db);
            QVERIFY(import.begin());
            QVERIFY(import.add(reference::encodedCommand(command(QStringLiteral("C")))));
        }
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(rowsOf(m_path), QStringList{QStringLiteral("1|GOTO|1|1|")});

        // The same connection takes a complete import after two abandoned ones. D gets CommandID
        // 2, so the rolled back entries used up no ids.
        store::CommandImport import(*m_db);
        QVERIFY(import.begin());
        QVERIFY(import.add(reference::encodedCommand(command(QStringLiteral("D")))));
        QVERIFY(import.finish());
        QCOMPARE(rowsOf(m_path).last(), QStringLiteral("2|D|1|0|"));
    }

    void listGivesTheSearchRowsOrNothing() {
        CommandStore commands(*m_db);
        QVERIFY(commands.insert(command(QStringLiteral("GOSUB"))));
        const std::optional<reference::CommandRows> rows = commands.list(
            QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND WHERE upper(Name) "
                           "LIKE 'GO%'"));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        QCOMPARE(rows->at(1).commandId, qint64(2));
        QCOMPARE(rows->at(1).text, QStringLiteral("GOSUB"));
        // A refused query gives no list at all, which keeps it apart from a search that merely
        // found nothing.
        QVERIFY(!commands.list(QStringLiteral("SELECT CommandID, Name FROM NO_TABLE")));
        QVERIFY(m_db->error());
    }

    // The list reads a CommandID and a Name of any kind the engine gives,
    // not only the integer and text the table holds.
    void listReadsEachKindOfValue_data() {
        // This text is put into a SELECT as it stands, so each row chooses the storage class the
        // engine returns for the id and the name.
        QTest::addColumn<QString>("columns");
        QTest::addColumn<qint64>("commandId");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer and text") << "7, 'GOTO'" << qint64(7) << "GOTO";
        QTest::newRow("empty text") << "7, ''" << qint64(7) << "";
        QTest::newRow("leading U+FEFF kept")
            << "7, char(65279) || 'GOTO'" << qint64(7) << QStringLiteral("\uFEFFGOTO");
        QTest::newRow("non-ASCII text") << "7, '前進 GOTO'" << qint64(7) << "前進 GOTO";
        QTest::newRow("name as a number") << "7, 42" << qint64(7) << "42";
        QTest::newRow("name as a real") << "7, 2.5" << qint64(7) << "2.5";
        // The expected form is the short one, 1e+20; SQLite's own conversion to text would give
        // 1.0e+20.
        QTest::newRow("name as a large real") << "7, 1e20" << qint64(7) << "1e+20";
        QTest::newRow("name without value") << "7, NULL" << qint64(7) << "";
        // The bytes 47 and 4F in hexadecimal are the letters G and O, so a blob is read as text.
        QTest::newRow("name as bytes") << "7, x'474F'" << qint64(7) << "GO";
        QTest::newRow("id as text") << "'12', 'GOTO'" << qint64(12) << "GOTO";
        // Text counts as a number only as a whole. SQLite's own cast would take the leading digits
        // and give 12.
        QTest::newRow("id as text not a number") << "'12a', 'GOTO'" << qint64(0) << "GOTO";
        QTest::newRow("id without value") << "NULL, 'GOTO'" << qint64(0) << "GOTO";
    }
    void listReadsEachKindOfValue() {
        QFETCH(QString, columns);
        QFETCH(qint64, commandId);
        QFETCH(QString, text);
        CommandStore commands(*m_db);
        // The same row twice, after a row of the table's own kinds.
        const std::optional<reference::CommandRows> rows =
            commands.list(QStringLiteral("SELECT 1, 'GOTO' UNION ALL SELECT %1 UNION ALL SELECT %1")
                              .arg(columns));
        QVERIFY(rows);
        // UNION ALL keeps equal rows, where UNION would merge the two copies. Since arg() replaces
        // every %1 at once, both copies come from the same columns.
        QCOMPARE(rows->size(), 3);
        QCOMPARE(rows->at(0).commandId, qint64(1));
        QCOMPARE(rows->at(0).text, QStringLiteral("GOTO"));
        // The second copy follows a row of its own kind and the first follows an integer and a
        // text, so reading must depend neither on the row before nor on the types of the first
        // row.
        for (int i = 1; i < 3; ++i) {
            QCOMPARE(rows->at(i).commandId, commandId);
            QCOMPARE(rows->at(i).text, text);
        }
    }

    void firstRowsSayWhetherTheyAreAll_data() {
        QTest::addColumn<int>("upTo");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("complete");
        // The table holds GOTO (the fixture's), GOSUB and RETURN.
        QTest::newRow("fewer") << 2 << QStringList{"GOTO", "GOSUB"} << false;
        // With as many rows as asked for, the count alone cannot tell whether more follow: 2 of 3
        // and 3 of 3 both fill the request, but only the second is complete.
        QTest::newRow("exactly all") << 3 << QStringList{"GOTO", "GOSUB", "RETURN"} << true;
        QTest::newRow("more than all") << 4 << QStringList{"GOTO", "GOSUB", "RETURN"} << true;
        // Asking for none of three rows gives an empty list that is not complete, so an empty list
        // must not be taken for an empty table.
        QTest::newRow("none asked for") << 0 << QStringList{} << false;
    }
    void firstRowsSayWhetherTheyAreAll() {
        QFETCH(int, upTo);
        QFETCH(QStringList, names);
        QFETCH(bool, complete);
        CommandStore commands(*m_db);
        QVERIFY(commands.insert(command(QStringLiteral("GOSUB"))));
        QVERIFY(commands.insert(command(QStringLiteral("RETURN"))));
        const std::optional<CommandStore::FirstRows> first = commands.firstRows(
            QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND"), upTo);
        QVERIFY(first);
        QStringList listed;
        for (const reference::CommandRow& row : first->rows)
            listed << row.text;
        QCOMPARE(listed, names);
        QCOMPARE(first->complete, complete);
        QVERIFY(!commands.firstRows(QStringLiteral("SELECT CommandID, Name FROM NO_TABLE"), 1));
    }
};

// The guiless main creates only a QCoreApplication, so the test needs no display. The moc output
// is included below it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCommandStore)
#include "test_commandstore.moc"
