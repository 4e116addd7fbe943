// Commands in and out through the File menu: the import with its progress,
// cancel and count, and the export to a tagged text file, each against a
// real database file and answered by a scripted person.

#include "checkedcall.h"
#include "commandexport.h"
#include "commandimport.h"
#include "database.h"
#include "menubar1.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referencewindow.h"
#include "scriptedperson.h"
#include "taggedtextparser.h"
#include "taggedtextwriter.h"
#include "testfiles.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// One complete entry of the tagged format, from its opening tag to the closing marker line. It
// ends with a line break, so entries can simply be put one after another.
QString entry(const QString& name) {
    return QStringLiteral("<COMMAND>\n%1\nc\na\n<STRACTURE>\ns\n<EXPLANATION>\ne\n<EXSAMPLE>\n"
                          "x\n<----\n")
        .arg(name);
}

// The number is padded to four digits, so three entries are named IMPORTED0000 to IMPORTED0002.
// Names stay distinct for any count, and equally long up to 10000 entries.
QString entries(int count) {
    QString text;
    for (int i = 0; i < count; ++i)
        text += entry(QStringLiteral("IMPORTED%1").arg(i, 4, 10, QLatin1Char('0')));
    return text;
}

// Neither name contains IMP and only the second contains ZZ; the searches in the import tests rely
// on this. Two is also the row count from which those tests reckon.
const QList<testsupport::CommandFixture> kCommands{
    {"MOVE", "c", "a", true, true, "s", "e", "x"},
    {"ZZZ", "c", "a", true, true, "s", "e", "x"},
};

// Chooses a File menu item the way a person does: on the frontmost window.
void chooseMenuItem(RbCmdRfcWin* window, const char* name) {
    // QVERIFY leaves only the function it stands in, so a failure here would not by itself end the
    // calling test; the callers wrap the call in TAMSA_CHECKED. Answers have to be queued
    // beforehand, because the tests read the log as soon as this returns.
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The item is looked up by its object name, not by its caption, so the wording of the menu
    // plays no part.
    QAction* item = MenuBar1::instance()->findChild<QAction*>(QLatin1String(name));
    QVERIFY(item);
    item->trigger();
}

// Puts the file beside the window's database and returns its full path, ready to be queued as the
// person's answer.
QString writeFile(const testsupport::ReferenceWindow& window, const QString& name,
                  const QByteArray& bytes) {
    QString path = QFileInfo(window.databaseFile()).dir().filePath(name);
    testsupport::writeAll(path, bytes);
    return path;
}

// The number comes back as text, so callers compare it with a string such as "5".
QString count(const QString& path) {
    return testsupport::queryValue(path, QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"));
}

// Every command of a database file as one line of text, in table order:
// the texts and flags the export must carry, multi-line texts with their
// carriage returns shown.
QStringList describedCommands(const QString& path) {
    // A failure is returned as a line of the list, because QVERIFY can only be used in a function
    // that returns nothing.
    store::Database database;
    database.setDatabaseFile(path);
    if (!database.connect())
        return {"cannot connect"};
    QStringList all;
    const bool read = store::readCommands(
        database, QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"),
        [&all](const reference::Command& c) {
            // The flags become digits: a row with MOVE, c, a, both flags set, s, e and x is
            // described as MOVE|c|a|1|1|s|e|x.
            QStringList parts{c.name,
                              c.classify,
                              c.abstract,
                              QString::number(c.mrc3000),
                              QString::number(c.mrc2000),
                              c.structure,
                              c.explanation,
                              c.exsample};
            all << parts.join(QLatin1Char('|')).replace(QLatin1Char('\r'), QStringLiteral("⏎"));
            return true;
        });
    if (!read)
        all << "read failed";
    return all;
}

// Imports a file into a new, empty database through the store and gives its
// commands as describedCommands does.
QStringList importedIntoEmpty(const QString& folder, const QString& file) {
    // A file left by an earlier call is removed before the tables are created, so only the
    // imported commands are counted. The name must differ from that of the window's database,
    // which lies in the same folder.
    const QString path = QDir(folder).filePath(QStringLiteral("empty.rsd"));
    QFile::remove(path);
    testsupport::createCommandDatabase(path);
    {
        // The block ends the life of this connection before describedCommands opens the same file
        // with its own.
        store::Database database;
        database.setDatabaseFile(path);
        if (!database.connect())
            return {"cannot connect"};
        const QList<reference::Command> entries =
            reference::parseTaggedText(testsupport::readAll(file));
        // Lives outside the callback, which captures it by reference: each call hands over one
        // command and moves on, and an empty optional marks the end.
        qsizetype next = 0;
        const store::ImportOutcome outcome =
            store::importCommands(database, [&]() -> std::optional<reference::Utf8Command> {
                if (next < entries.size())
                    return reference::encodedCommand(entries[next++]);
                return std::nullopt;
            });
        if (outcome.failed)
            return {"import failed"};
    }
    return describedCommands(path);
}

// Commands the format carries, each awkward in its own way.
const QList<testsupport::CommandFixture> kAwkward{
    {"DIM...AS", "宣言／定義", "変数を宣言する。", true, false, "DIM [変数名] AS [変数型]\r",
     "変数を確保します。\r", "DIM A AS BYTE ' 例\r"},
    {"", "", "", true, true, "", "", ""},
    {"MR-C2000", "c", "a", false, true, "s\r", "e\r", "x\r"},
    {"NEITHER", "c", "a", false, false, " 3000\r", "<--- almost\r", "x\r"},
    {"TAG", "<COMMAND>", "<----", true, true, "<---- fine here\r", "", ""},
};

QString folderOf(const testsupport::ReferenceWindow& window) {
    return QFileInfo(window.databaseFile()).absolutePath();
}

} // namespace

// Every test builds a window on its own database. Those that use the menu script the person's
// answers first, then trigger the item, and finally compare what the person was shown with what
// the database, the list or the written file holds.
class TestTransfer : public QObject {
    Q_OBJECT
private slots:
    void importAddsListsSelectsAndCounts_data();
    void importAddsListsSelectsAndCounts();
    void cancellingTheImportKeepsNothing_data();
    void cancellingTheImportKeepsNothing();
    void importWaitsForAnEditToBeSaved();
    void importIntoAnEmptyDatabase();
    void importOfNothingKeepsTheShownCommand();
    void importHasTheOpenShortcut();
    void exportReadsBackTheSame();
    void exportOfTheListedCommands_data();
    void exportOfTheListedCommands();
    void exportNamesWhatItCannotCarry_data();
    void exportNamesWhatItCannotCarry();
    void exportWritesOddStoredValuesAsTheyAreRead();
};

void TestTransfer::importAddsListsSelectsAndCounts_data() {
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("searchAfter");
    QTest::newRow("everything listed") << QString() << QString();
    // IMP matches nothing before the import and all three new commands after it, so the search can
    // stay.
    QTest::newRow("search lists the new ones") << "IMP"
                                               << "IMP";
    // ZZ would leave the imported commands out of the list, so the search is expected to be
    // emptied.
    QTest::newRow("search hides the new ones") << "ZZ" << QString();
}

void TestTransfer::importAddsListsSelectsAndCounts() {
    QFETCH(QString, search);
    QFETCH(QString, searchAfter);
    testsupport::ReferenceWindow window(kCommands);
    platform::ScriptedPersonGuard person;
    CommandSearchFor(window)->setText(search);
    const QString file = writeFile(window, "three.txt", entries(3).toUtf8());
    person->fileAnswers.enqueue(file);

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileImport"));

    // Four steps in a fixed order: the file is chosen, progress is shown, the finishing is
    // announced, and the count is reported.
    QCOMPARE(person->log.size(), 4);
    QCOMPARE(person->log[0], QStringLiteral("chooseFile:any"));
    // The menu's dialog says what it is for and offers tagged text first.
    QCOMPARE(person->openRequests.size(), 1);
    QCOMPARE(person->openRequests[0].title, QStringLiteral("読み込むファイル"));
    QCOMPARE(person->openRequests[0].filters,
             (QStringList{QStringLiteral("タグ付きテキスト (*.txt *.TXT)"),
                          QStringLiteral("すべてのファイル (*)")}));
    // Only the start of the text is compared here; the label goes on with the note about
    // cancelling, which the cancelling test checks.
    QVERIFY(
        person->log[1].startsWith(QStringLiteral("progress:「three.txt」を読み込んでいます。")));
    QVERIFY(person->log[2].startsWith(
        QStringLiteral("progress-finishing:「three.txt」の読み込みを仕上げています。")));
    QCOMPARE(person->log[3], QStringLiteral("message:3 件のコマンドを追加しました。"));
    QCOMPARE(person->progresses[0].cancelCaption, QStringLiteral("キャンセル"));
    // The two commands that were there and the three from the file.
    QCOMPARE(count(window.databaseFile()), QStringLiteral("5"));

    QCOMPARE(CommandSearchFor(window)->text(), searchAfter);
    const QStringList listed = window.listedNames();
    // Tested with contains because the list may also hold the older commands when no search
    // narrows it. The name is passed on as the failure text.
    for (const char* name : {"IMPORTED0000", "IMPORTED0001", "IMPORTED0002"})
        QVERIFY2(listed.contains(QLatin1String(name)), name);
    // Checked first, since the next line asks for the text of that row.
    QVERIFY(window->selectedRow() >= 0);
    QCOMPARE(window->rowText(window->selectedRow()), QStringLiteral("IMPORTED0000"));
    // The same number is expected for all three data rows, although the list under IMP holds fewer
    // commands than the full one.
    QCOMPARE(StatCommandNumber(window)->text(), QStringLiteral("3"));
}

void TestTransfer::cancellingTheImportKeepsNothing_data() {
    QTest::addColumn<int>("entries");
    // The values in the rows are written as qint64(1) and qint64(0) because the test table insists
    // on the exact column type; a plain 1 would be an int.
    QTest::addColumn<qint64>("cancelAt");
    // Cancelled between two entries, and at the end of a short file, before
    // the import is committed.
    QTest::newRow("in the middle") << 1000 << qint64(1);
    QTest::newRow("at the end") << 3 << qint64(0);
}

void TestTransfer::cancellingTheImportKeepsNothing() {
    QFETCH(int, entries);
    QFETCH(qint64, cancelAt);
    testsupport::ReferenceWindow window(kCommands);
    platform::ScriptedPersonGuard person;
    // The fetched column named entries hides the function of that name, so the function is called
    // with a leading ::.
    person->fileAnswers.enqueue(writeFile(window, "many.txt", ::entries(entries).toUtf8()));
    // Set before the menu item is triggered, because the whole import runs inside that call.
    person->cancelProgressAt = cancelAt;

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileImport"));

    // All or nothing: even with 1000 entries in the file, only the two original commands may
    // remain.
    QCOMPARE(count(window.databaseFile()), QStringLiteral("2"));
    QVERIFY(person->progresses[0].label.contains(
        QStringLiteral("キャンセルすると、このファイルからは何も追加されません。")));
    QCOMPARE(person->log.last(), QStringLiteral("message:読み込みをキャンセルしました。"
                                                "このファイルからは何も追加されていません。"));
    QCOMPARE(window.listedNames(), (QStringList{"MOVE", "ZZZ"}));
    // The cancelled import must also have closed its transaction; otherwise later changes would
    // become part of it.
    QVERIFY(!RbDB::gRbDB->inTransaction());
}

void TestTransfer::importWaitsForAnEditToBeSaved() {
    testsupport::ReferenceWindow window(kCommands);
    platform::ScriptedPersonGuard person;
    window->show();
    // Starts a new command, which opens the edit group; that group being shown is how this test
    // recognises an edit in progress.
    NewCmd(window)->click();
    QVERIFY(!ReferenceGroupBox(window)->isHidden());
    person->fileAnswers.enqueue(writeFile(window, "one.txt", entries(1).toUtf8()));

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileImport"));

    // The whole log is compared, so this message must be the only thing the person meets: no file
    // is asked for, and the queued answer stays unused.
    QCOMPARE(person->log,
             QStringList{"message:編集中のコマンドを保存してから読み込んでください。"});
    QCOMPARE(count(window.databaseFile()), QStringLiteral("2"));
    QVERIFY(!ReferenceGroupBox(window)->isHidden());
}

// An empty list is browse mode, not edit mode: the import fills an empty
// database as any other.
void TestTransfer::importIntoAnEmptyDatabase() {
    testsupport::ReferenceWindow window(QList<testsupport::CommandFixture>{});
    platform::ScriptedPersonGuard person;
    QCOMPARE(window->rowCount(), 0);
    person->fileAnswers.enqueue(writeFile(window, "two.txt", entries(2).toUtf8()));

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileImport"));

    QCOMPARE(person->log.last(), QStringLiteral("message:2 件のコマンドを追加しました。"));
    QCOMPARE(count(window.databaseFile()), QStringLiteral("2"));
    QCOMPARE(window.listedNames(), (QStringList{"IMPORTED0000", "IMPORTED0001"}));
    QCOMPARE(window->rowText(window->selectedRow()), QStringLiteral("IMPORTED0000"));
}

void TestTransfer::importOfNothingKeepsTheShownCommand() {
    testsupport::ReferenceWindow window(kCommands);
    platform::ScriptedPersonGuard person;
    // The second row is selected on purpose: a selection that fell back to the first row would
    // show MOVE instead of ZZZ and be noticed.
    window->selectRow(1);
    person->fileAnswers.enqueue(writeFile(window, "empty.txt", QByteArray("no entries\n")));

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileImport"));

    QCOMPARE(person->log.last(),
             QStringLiteral("message:0 件のコマンドを追加しました。\nこのファイルにはタグの付いた"
                            "項目（<COMMAND> で始まる項目）がありません。"));
    QCOMPARE(window->rowText(window->selectedRow()), QStringLiteral("ZZZ"));
}

void TestTransfer::importHasTheOpenShortcut() {
    testsupport::ReferenceWindow window(kCommands);
    QAction* item = MenuBar1::instance()->findChild<QAction*>(QStringLiteral("FileImport"));
    // The platform decides which keys mean Open and may give several, so the shortcut only has to
    // be one of them.
    QVERIFY(QKeySequence::keyBindings(QKeySequence::Open).contains(item->shortcut()));
}

void TestTransfer::exportReadsBackTheSame() {
    // The shipped reference and the awkward commands, written through the
    // menu and read back into an empty database.
    QFile shipped(QStringLiteral(TAMSA_SOURCE_DIR "/resources/robobasic_reference_jp.txt"));
    // Without this check an unreadable file would add no commands, and the test would go on with
    // the awkward ones alone.
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QList<testsupport::CommandFixture> commands = kAwkward;
    for (const reference::Command& c : reference::parseTaggedText(shipped.readAll()))
        commands << c;
    testsupport::ReferenceWindow window(commands);
    platform::ScriptedPersonGuard person;
    const QString file = QDir(folderOf(window)).filePath("out.txt");
    person->saveFileAnswers.enqueue(file);

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExport"));

    // No search is active, so the person is not asked which commands to write; the first step is
    // already the file name.
    QCOMPARE(
        person->log,
        (QStringList{
            "chooseSaveFile:commands.txt",
            QStringLiteral("message:%1 件のコマンドを書き出しました。").arg(commands.size())}));
    // Both sides are read from databases by the same function, so order, flags and carriage
    // returns all have to survive the way out and back.
    QCOMPARE(importedIntoEmpty(folderOf(window), file), describedCommands(window.databaseFile()));
    // UTF-8 throughout.
    QVERIFY(QString::fromUtf8(testsupport::readAll(file)).contains(QStringLiteral("宣言／定義")));
}

void TestTransfer::exportOfTheListedCommands_data() {
    // The answer is the index of the button, from the left ("すべてのコマンド",
    // "一覧のコマンド"), or the cancel button.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("written");
    // The search MO leaves out ZZZ, while the answer "all" brings it back in its stored place,
    // second and not last.
    QTest::newRow("listed") << 1 << QStringList{"MOTOR", "MOVE", "MOVE24"};
    QTest::newRow("all") << 0 << QStringList{"MOTOR", "ZZZ", "MOVE", "MOVE24"};
    QTest::newRow("cancelled") << platform::kChoiceCancelled << QStringList();
}

void TestTransfer::exportOfTheListedCommands() {
    QFETCH(int, answer);
    QFETCH(QStringList, written);
    testsupport::ReferenceWindow window(
        {{"MOTOR"}, {"ZZZ"}, {"MOVE"}, {"MOVE24", "c", "a", true, true, "s\r", "e\r", "x\r"}});
    platform::ScriptedPersonGuard person;
    CommandSearchFor(window)->setText("MO");
    // Makes sure the search has really narrowed the list; otherwise the two export choices could
    // not be told apart.
    QCOMPARE(window.listedNames(), (QStringList{"MOTOR", "MOVE", "MOVE24"}));
    const QString file = QDir(folderOf(window)).filePath("out.txt");
    person->choiceAnswers.enqueue(answer);
    person->saveFileAnswers.enqueue(file);

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExport"));

    QCOMPARE(person->log.first(), QStringLiteral("choose:どのコマンドを書き出しますか？"));
    QCOMPARE(person->choices[0].captions, (QStringList{"すべてのコマンド", "一覧のコマンド"}));
    // An empty list stands for the cancelled choice: the question is the only entry in the log,
    // and the queued file name is never used.
    if (written.isEmpty()) {
        QCOMPARE(person->log.size(), 1);
        QVERIFY(!QFile::exists(file));
        return;
    }
    QStringList names;
    for (const reference::Command& c : reference::parseTaggedText(testsupport::readAll(file)))
        names << c.name;
    QCOMPARE(names, written);
}

// The export writes the stored bytes as they are; values that another
// program may have stored otherwise (bytes that are not UTF-8, numbers, a
// blob, CR LF and LF line ends, a leading byte-order mark) are written as
// the program reads and shows them.
void TestTransfer::exportWritesOddStoredValuesAsTheyAreRead() {
    testsupport::ReferenceWindow window({{"PLAIN", "c", "a", true, true, "s\r", "e\r", "x\r"}});
    // Each string is the value list of one INSERT and is pasted into the statement, not bound, so
    // that SQLite evaluates the casts, blobs and char() calls itself.
    const QString stored[] = {
        "CAST(X'4E4F54FF55544638' AS TEXT), 'c', 'a', 1, 1, 's', 'e', 'x'",
        "'NUMBERS', 12, 3.5, 'true', 0, 42, NULL, ''",
        "'BLOB', X'E6A99F', 'a', 1, 1, X'730D', 'e', 'x'",
        // One row in two pieces, joined on purpose.
        QString(
            "'LINES', 'c', 'a', 1, 1, 'one' || char(13, 10) || 'two', 'a' || char(10) || 'b', ") +
            "char(13) || char(13)",
        "char(65279) || 'BOM', 'c', 'a', 1, 1, 's', 'e', 'x'",
    };
    for (const QString& values : stored) {
        testsupport::queryRows(window.databaseFile(),
                               QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name, Classify, "
                                              "Abstract, MRC3000, MRC2000, Structure, "
                                              "Explanation, Exsample) VALUES (%1)")
                                   .arg(values));
    }
    // What the program reads is collected before the export, through a connection that ends with
    // the block, and later serves as the expected content.
    QList<reference::Command> asRead;
    {
        store::Database database;
        database.setDatabaseFile(window.databaseFile());
        QVERIFY(database.connect());
        QVERIFY(store::readCommands(database, QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"),
                                    [&asRead](const reference::Command& c) {
                                        asRead << c;
                                        return true;
                                    }));
    }
    // The row the window started with and the five inserted above.
    QCOMPARE(asRead.size(), 6);
    // Index 0 is PLAIN, so this is the first inserted row. Its byte FF can never occur in UTF-8
    // and is read as the replacement character.
    QCOMPARE(asRead[1].name, QStringLiteral("NOT\uFFFDUTF8"));

    platform::ScriptedPersonGuard person;
    const QString file = QDir(folderOf(window)).filePath("out.txt");
    person->saveFileAnswers.enqueue(file);
    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExport"));
    QCOMPARE(person->log.last(), QStringLiteral("message:6 件のコマンドを書き出しました。"));
    const QByteArray written = testsupport::readAll(file);
    QCOMPARE(QString::fromUtf8(written), QString::fromUtf8(reference::writeTaggedText(asRead)));
    // Stricter than the comparison of the decoded texts, in which different invalid bytes would
    // all turn into the same replacement character.
    QCOMPARE(written, reference::writeTaggedText(asRead));
}

void TestTransfer::exportNamesWhatItCannotCarry_data() {
    QTest::addColumn<bool>("writeOthers");
    QTest::newRow("writes the others") << true;
    QTest::newRow("writes nothing") << false;
}

void TestTransfer::exportNamesWhatItCannotCarry() {
    QFETCH(bool, writeOthers);
    // Four of the six are refused: a line break in the name, a structure line that is just 3000,
    // an explanation line starting with the closing marker, and a tag inside a line, even in small
    // letters. The awkward commands above mark the other side: " 3000" with a space, "<---" with
    // three dashes, and the marker in the structure all pass.
    testsupport::ReferenceWindow window({
        {"GOOD", "c", "a", true, true, "s\r", "e\r", "x\r"},
        {"TWO\rLINES", "c", "a"},
        {"FAMILY", "c", "a", true, true, "3000\r"},
        {"MARKER", "c", "a", true, true, "", "<---- here\r"},
        {"TAGGED", "c", "a", true, true, "", "", "see <exsample>\r"},
        {"ALSO GOOD"},
    });
    platform::ScriptedPersonGuard person;
    const QString file = QDir(folderOf(window)).filePath("out.txt");
    // The target already has content, so a refused export can be seen to leave it untouched.
    testsupport::writeAll(file, "what was there");
    person->saveFileAnswers.enqueue(file);
    person->confirmAnswers.enqueue(writeOthers ? platform::Answer::Action
                                               : platform::Answer::Cancel);

    TAMSA_CHECKED(chooseMenuItem(window.window(), "FileExport"));

    QCOMPARE(person->confirmations.size(), 1);
    // Names are listed in table order, and the carriage return in the second command's name is
    // shown as a space.
    QCOMPARE(person->confirmations[0].message,
             QStringLiteral("次の 4 件のコマンドはタグ付きテキストに書き出せません。\n"
                            "「TWO LINES」\n「FAMILY」\n「MARKER」\n「TAGGED」"));
    QVERIFY(person->confirmations[0].explanation.endsWith(
        QStringLiteral("ほかの 2 件を書き出しますか？")));
    if (!writeOthers) {
        QCOMPARE(testsupport::readAll(file), QByteArray("what was there"));
        QCOMPARE(person->log.size(), 2);
        return;
    }
    QStringList names;
    for (const reference::Command& c : reference::parseTaggedText(testsupport::readAll(file)))
        names << c.name;
    // The refused commands drop out without disturbing the order of the rest.
    QCOMPARE(names, (QStringList{"GOOD", "ALSO GOOD"}));
    QCOMPARE(person->log.last(), QStringLiteral("message:2 件のコマンドを書き出しました。"));
}

// Creates a QApplication before the tests run, which the windows and menus need.
QTEST_MAIN(TestTransfer)
#include "test_transfer.moc"
