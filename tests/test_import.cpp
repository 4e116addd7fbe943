// The import of tagged text files through the reference window's Load
// button, against a real database file, with the open-file dialog answered
// by a scripted person.

#include "commandlistmodel.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QStringEncoder>
#include <QTest>
#include <QTreeView>

namespace {

// Two entries: the second has no "<EXSAMPLE>", so its explanation ends up in
// Exsample and Explanation stays without value.
const QString kTwoEntries = QStringLiteral("<COMMAND>\n"
                                           "DIM...AS\n"
                                           "宣言\n"
                                           "変数を宣言します。\n"
                                           "<STRACTURE>\n"
                                           "DIM [変数名] AS [変数型]\n"
                                           "<EXPLANATION>\n"
                                           "変数を確保します。\n"
                                           "二行目\n"
                                           "<EXSAMPLE>\n"
                                           "DIM A AS BYTE ' 例\n"
                                           "<----\n"
                                           "<COMMAND>\n"
                                           "BEEP\n"
                                           "サウンド\n"
                                           "音を鳴らします。\n"
                                           "<STRACTURE>\n"
                                           "BEEP\n"
                                           "2000\n"
                                           "<EXPLANATION>\n"
                                           "MR-C2000 系専用です。\n"
                                           "<----\n");

// Columns are CommandID, Name, Classify, Abstract, two flags, Structure, Explanation and Exsample.
// Row 1 is the fixture's own command. The section texts end each of their lines with a carriage
// return, while the three lines under "<COMMAND>" are stored without one. The "2000" line of BEEP
// does not reach Structure: it shows up as 0 in the first flag, where an entry without such a line
// has 1.
const QStringList kTwoEntryRows{
    "1|EXISTING|c|a|1|1|s|e|x",
    "2|DIM...AS|宣言|変数を宣言します。|1|1|DIM [変数名] AS "
    "[変数型]\r|変数を確保します。\r二行目\r|"
    "DIM A AS BYTE ' 例\r",
    "3|BEEP|サウンド|音を鳴らします。|0|1|BEEP\r|NULL|MR-C2000 系専用です。\r"};

// One complete entry with only its name varying. It carries its own "<----" end line, so entries
// can be strung together into one file. After an import entry("A") reads as
// "A|c|a|1|1|s\r|e\r|x\r" behind its CommandID.
QString entry(const QString& name) {
    return QStringLiteral("<COMMAND>\n%1\nc\na\n<STRACTURE>\ns\n<EXPLANATION>\ne\n<EXSAMPLE>\n"
                          "x\n<----\n")
        .arg(name);
}

// Every row of the command table, in CommandID order, one text per row with
// the columns joined by "|" and "NULL" for a column without value.
QStringList tableRows(const QString& path) {
    QStringList rows;
    // SQL promises no row order without ORDER BY, and the tests compare whole lists, so the order
    // has to be asked for.
    for (const QStringList& columns : testsupport::queryRows(
             path, QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND ORDER BY CommandID")))
        rows << columns.join(QLatin1Char('|'));
    return rows;
}

// The encoder writes no byte-order mark unless told to, so a test that wants one puts it in front
// by hand.
QByteArray encoded(QStringConverter::Encoding encoding, const QString& text) {
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

// A home of its own, a command database holding one command, the database
// open in gRbDB, the reference window and a scripted person.
struct ImportFixture {
    // Declared first and therefore destroyed last: the folder with the database file has to
    // outlast the window and the connection that use it.
    testsupport::TempHome home;
    platform::ScriptedPersonGuard person;
    QString databasePath;
    // A QPointer turns null by itself if the window is destroyed elsewhere, so the destructor does
    // not touch a dead window.
    QPointer<RbCmdRfcWin> window;

    // The order matters: the file has to hold its table and first command before gRbDB connects to
    // it, and the window is fetched only once gRbDB is connected.
    ImportFixture() {
        databasePath = QDir(home.path()).filePath(QStringLiteral("commands.rsd"));
        testsupport::createCommandDatabase(databasePath,
                                           {{"EXISTING", "c", "a", true, true, "s", "e", "x"}});
        RbDB::gRbDB = std::make_unique<store::Database>();
        RbDB::gRbDB->setDatabaseFile(databasePath);
        RbDB::gRbDB->connect();
        window = RbCmdRfcWin::instance();
    }
    ~ImportFixture() {
        // The window goes before gRbDB so that it does not live on without its database. If
        // closing already deleted it, the QPointer is null by then and the delete does nothing.
        if (window) {
            window->close();
            delete window;
        }
        RbDB::gRbDB.reset();
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QString path = QDir(home.path()).filePath(name);
        testsupport::writeAll(path, bytes);
        return path;
    }
    // Presses the Load button with `path` as the answer of the file dialog
    // (an empty text cancels it).
    void importFile(const QString& path) {
        // The answer has to be queued before the click, because click() runs the button's handler
        // before it returns. For an empty path nothing is queued.
        if (!path.isEmpty())
            person->fileAnswers.enqueue(path);
        PushButton1(window)->click();
    }
    // Asks the same connection the import works on. It has to be false after an import, whether
    // that ended well or not; otherwise later changes would join a transaction left open.
    bool transactionOpen() const { return RbDB::gRbDB->inTransaction(); }
};

// The fixture's command has no carriage returns in its long fields because it was put into the
// table directly, not read from the lines of a file.
QStringList beforeImport() {
    return {"1|EXISTING|c|a|1|1|s|e|x"};
}
// What entry("A") and entry("B") become when they are imported in this order after the fixture's
// row 1: they take the next two CommandIDs.
const QStringList kRowsAB{"2|A|c|a|1|1|s\r|e\r|x\r", "3|B|c|a|1|1|s\r|e\r|x\r"};

} // namespace

// Tests build their own ImportFixture, so none sees another's rows. Most outcomes are read from
// two places: the person's log, which lists the dialogs and messages in order, and the rows in the
// database file.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    void insertsEntriesInFileOrder();
    void readsEachEncodingAndLineEnd_data();
    void readsEachEncodingAndLineEnd();
    void failedInsertKeepsEarlierEntriesAndStops();
    void keepsEarlierEntriesWhenTheEngineDropsTheTransaction();
    void emptySectionsGiveEmptyTexts();
    void emptyFileInsertsNothing();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void undecodableFileIsReportedAndNothingInserted_data();
    void undecodableFileIsReportedAndNothingInserted();
    void cancelDoesNothing();
    void listIsNotRefilled();
};

void TestImport::insertsEntriesInFileOrder() {
    ImportFixture fixture;
    fixture.importFile(fixture.writeFile("two.txt", kTwoEntries.toUtf8()));
    // A log with nothing but the file dialog means that the import finished without a message.
    QCOMPARE(fixture.person->log, QStringList{"chooseFile:any"});
    QCOMPARE(tableRows(fixture.databasePath), kTwoEntryRows);
    QVERIFY(!fixture.transactionOpen());
}

// Each row holds the same two entries in another form, so one expected table serves them all:
// neither the encoding nor the kind of line end may show in what is stored.
void TestImport::readsEachEncodingAndLineEnd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QString crlf = kTwoEntries;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString cr = kTwoEntries;
    cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QString lastLineOpen = kTwoEntries;
    // Drops the last line feed, so the file ends right after "<----". The second entry must be
    // stored all the same, though its end line is not terminated.
    lastLineOpen.chop(1);

    QTest::newRow("UTF-8, LF") << encoded(QStringConverter::Utf8, kTwoEntries);
    QTest::newRow("UTF-8 with byte-order mark, CR LF")
        << QByteArray("\xEF\xBB\xBF") + encoded(QStringConverter::Utf8, crlf);
    QTest::newRow("UTF-8, CR, last line without line end")
        << encoded(QStringConverter::Utf8, cr.chopped(1));
    // The mark can be a plain C string because it has no zero byte. The encoded text does have
    // some, and they survive because it is added as a QByteArray with its own length.
    QTest::newRow("UTF-16 LE, CR LF")
        << QByteArray("\xFF\xFE") + encoded(QStringConverter::Utf16LE, crlf);
    QTest::newRow("UTF-16 BE, LF, last line without line end")
        << QByteArray("\xFE\xFF") + encoded(QStringConverter::Utf16BE, lastLineOpen);
    QStringEncoder shiftJis("Shift_JIS");
    // Not every Qt build can encode Shift_JIS. Where it cannot, the row is left out instead of
    // failing the test.
    if (shiftJis.isValid())
        QTest::newRow("Shift_JIS, CR LF") << QByteArray(shiftJis.encode(crlf));
}

void TestImport::readsEachEncodingAndLineEnd() {
    QFETCH(QByteArray, bytes);
    ImportFixture fixture;
    fixture.importFile(fixture.writeFile("encoded.txt", bytes));
    QCOMPARE(fixture.person->log, QStringList{"chooseFile:any"});
    QCOMPARE(tableRows(fixture.databasePath), kTwoEntryRows);
}

// Of the names A, B, A and C the third is refused. A and B have to stay as rows 2 and 3, the
// message shows SQLite's constraint code 19, and C must be absent although the database would have
// taken it: that is what shows the import stopped.
void TestImport::failedInsertKeepsEarlierEntriesAndStops() {
    ImportFixture fixture;
    // A database whose names must be unique refuses the second "A".
    QVERIFY(RbDB::gRbDB->sqlExecute(
        QStringLiteral("CREATE UNIQUE INDEX UniqueName ON ROBOBASIC_COMMAND (Name)")));
    // The index can be created because the table holds just one name so far. Without this check a
    // failed CREATE would surface later as a puzzling difference in the rows.
    QVERIFY(!RbDB::gRbDB->error());

    fixture.importFile(fixture.writeFile(
        "duplicate.txt", (entry("A") + entry("B") + entry("A") + entry("C")).toUtf8()));

    QCOMPARE(
        fixture.person->log,
        QStringList({"chooseFile:any", "message:Database Error: 19\n\nUNIQUE constraint failed: "
                                       "ROBOBASIC_COMMAND.Name"}));
    QCOMPARE(tableRows(fixture.databasePath), beforeImport() + kRowsAB);
    QVERIFY(!fixture.transactionOpen());
}

void TestImport::keepsEarlierEntriesWhenTheEngineDropsTheTransaction() {
    ImportFixture fixture;
    // Some failures make the engine roll back the whole open transaction,
    // not just the one statement; a trigger asking for a rollback is one.
    QVERIFY(RbDB::gRbDB->sqlExecute(
        QStringLiteral("CREATE TEMP TRIGGER Refuse BEFORE INSERT ON ROBOBASIC_COMMAND WHEN "
                       "NEW.Name = 'STOP' BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")));
    QVERIFY2(!RbDB::gRbDB->error(), qPrintable(RbDB::gRbDB->errorMessage()));

    fixture.importFile(fixture.writeFile(
        "refused.txt", (entry("A") + entry("B") + entry("STOP") + entry("C")).toUtf8()));

    QCOMPARE(fixture.person->log,
             QStringList({"chooseFile:any", "message:Database Error: 19\n\nrefused"}));
    // A and B went in before STOP set off the rollback, and are expected in the file even so. C
    // comes after the failure and must not appear.
    QCOMPARE(tableRows(fixture.databasePath), beforeImport() + kRowsAB);
    QVERIFY(!fixture.transactionOpen());
}

// The two blank lines after N are Classify and Abstract. A column without value would read "NULL"
// in the joined row, so "2|N|||1|1|||" proves that all five texts are empty but present.
void TestImport::emptySectionsGiveEmptyTexts() {
    ImportFixture fixture;
    // Sections that are there but hold no line give empty texts, not
    // columns without value.
    fixture.importFile(fixture.writeFile(
        "sparse.txt",
        QByteArray("<COMMAND>\nN\n\n\n<STRACTURE>\n<EXPLANATION>\n<EXSAMPLE>\n<----\n")));
    QCOMPARE(fixture.person->log, QStringList{"chooseFile:any"});
    QCOMPARE(tableRows(fixture.databasePath), beforeImport() + QStringList{"2|N|||1|1|||"});
}

// A file without entries is no error: no message appears, and no transaction may be left waiting
// for a first entry.
void TestImport::emptyFileInsertsNothing() {
    ImportFixture fixture;
    fixture.importFile(fixture.writeFile("empty.txt", QByteArray()));
    QCOMPARE(fixture.person->log, QStringList{"chooseFile:any"});
    QCOMPARE(tableRows(fixture.databasePath), beforeImport());
    QVERIFY(!fixture.transactionOpen());
}

void TestImport::unreadableFileIsReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("makeFolder");
    // This file is not created by the test, so the dialog hands over a path that leads nowhere, as
    // when a file vanishes after it was chosen.
    QTest::newRow("file gone") << QStringLiteral("gone.txt") << false;
    QTest::newRow("a folder") << QStringLiteral("folder.txt") << true;
}

void TestImport::unreadableFileIsReported() {
    QFETCH(QString, name);
    QFETCH(bool, makeFolder);
    ImportFixture fixture;
    const QString path = QDir(fixture.home.path()).filePath(name);
    if (makeFolder)
        QVERIFY(QDir().mkdir(path));

    fixture.importFile(path);

    // The size comes first because the checks below index the log. A failed QCOMPARE leaves the
    // test, so log[1] is not read from a shorter list.
    QCOMPARE(fixture.person->log.size(), 2);
    QCOMPARE(fixture.person->log[0], QStringLiteral("chooseFile:any"));
    // A folder is not a regular file, and is refused before it is opened.
    const QString expectedStart =
        makeFolder ? QStringLiteral("message:The file \"%1\" cannot be imported: it is not a "
                                    "regular file")
                         .arg(path)
                   : QStringLiteral("message:The file \"%1\" could not be read.\n\n").arg(path);
    QVERIFY2(fixture.person->log[1].startsWith(expectedStart), qPrintable(fixture.person->log[1]));
    // Only the start is compared, since the wording of the reason can differ between systems. This
    // check makes sure that some reason is given at all.
    QVERIFY(fixture.person->log[1].size() > expectedStart.size()); // the reason follows
    QCOMPARE(tableRows(fixture.databasePath), beforeImport());
}

void TestImport::undecodableFileIsReportedAndNothingInserted_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray utf8 = encoded(QStringConverter::Utf8, kTwoEntries);
    // One stray byte in otherwise valid UTF-8: Shift_JIS reads the Japanese
    // UTF-8 sequences as faults too.
    QByteArray strayByte = utf8;
    // The first "BEEP" is the name in the second entry, so the whole first entry stands before the
    // fault and would read well by itself. 0xFF occurs nowhere in valid UTF-8.
    strayByte.insert(utf8.indexOf("BEEP"), '\xFF');
    QTest::newRow("UTF-8 with a stray byte") << strayByte;
    QTest::newRow("UTF-8 with byte-order mark and a stray byte")
        << QByteArray("\xEF\xBB\xBF") + strayByte;
    // 変数 in code page 932, then a lead byte that no code of it starts with.
    QTest::newRow("Shift_JIS with an unassigned code")
        << QByteArray("<COMMAND>\r\n\x95\xCF\x90\x94\x85\x40\r\nc\r\na\r\n<----\r\n");
}

// The text must be judged as a whole before the first insert. If entries were stored while
// decoding went on, the good first entry of the stray-byte rows would be in the table, and the
// message that no command was added would be wrong.
void TestImport::undecodableFileIsReportedAndNothingInserted() {
    QFETCH(QByteArray, bytes);
    ImportFixture fixture;
    const QString path = fixture.writeFile(QStringLiteral("mixed.txt"), bytes);

    fixture.importFile(path);

    QCOMPARE(fixture.person->log,
             QStringList({"chooseFile:any",
                          QStringLiteral("message:The file \"%1\" was not imported: its text is "
                                         "neither valid UTF-8 nor valid Shift_JIS.\n\nNo command "
                                         "was added.")
                              .arg(QDir::toNativeSeparators(path))}));
    QCOMPARE(tableRows(fixture.databasePath), beforeImport());
    QVERIFY(!fixture.transactionOpen());
}

// The dialog was shown, but cancelling it leads to neither a message nor a change in the table.
void TestImport::cancelDoesNothing() {
    ImportFixture fixture;
    fixture.importFile(QString());
    QCOMPARE(fixture.person->log, QStringList{"chooseFile:any"});
    QCOMPARE(tableRows(fixture.databasePath), beforeImport());
}

void TestImport::listIsNotRefilled() {
    ImportFixture fixture;
    // The list as a refill would show the database before the import.
    qobject_cast<reference::CommandListModel*>(CommandLB(fixture.window)->model())
        ->setRows({{1, QStringLiteral("EXISTING")}});
    // A selection is made so that the test also notices an import that refills the list with equal
    // rows but loses the selected one.
    fixture.window->selectRow(0);

    fixture.importFile(fixture.writeFile("two.txt", kTwoEntries.toUtf8()));

    // Three rows in the table show that the import did its work. Without that, the unchanged list
    // below would prove nothing.
    QCOMPARE(tableRows(fixture.databasePath).size(), 3);
    QCOMPARE(fixture.window->rowCount(), 1);
    QCOMPARE(fixture.window->rowText(0), QStringLiteral("EXISTING"));
    QCOMPARE(fixture.window->selectedRow(), 0);
}

QTEST_MAIN(TestImport)
#include "test_import.moc"
