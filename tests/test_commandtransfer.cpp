// The transfers between the database and tagged text files, without a
// window: a real database file, real files, a scripted person.
#include "commandtransfer.h"
#include "database.h"
#include "scriptedperson.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Answer;

namespace {

QByteArray entry(const char* name, const char* example = "GOTO L1") {
    return QByteArray("<COMMAND>\n") + name + "\n分類\n要約\n<STRACTURE>\n" + name +
           "\n<EXPLANATION>\n説明\n<EXSAMPLE>\n" + example + "\n<----\n";
}

// Keeps duplicates and order, so a test sees a second MOVE as well as a missing one.
QStringList namesOf(const QString& file) {
    QStringList names;
    for (const reference::Command& command : testsupport::commandsOf(file))
        names << command.name;
    return names;
}

} // namespace

// init() gives each test and data row a database with the single command GOTO. The tests then
// queue the person's answers, run a CommandTransfer, and check three things against each other:
// the returned value, the log of what the person was told, and the file itself. The folder is
// shared by all tests, so files other than the database stay in it from one test to the next.
class TestCommandTransfer : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_file;
    // One object for all tests, opened anew by init(). It is declared after the folder and so
    // destroyed before the folder is removed.
    store::Database m_database;

    QString textFile(const QString& name, const QByteArray& bytes) {
        QString path = m_folder.filePath(name);
        testsupport::writeAll(path, bytes);
        return path;
    }

private slots:
    void init() {
        // The name comes from the test function alone, so all data rows of a function share it,
        // and the file of the row before has to be removed first.
        m_file = m_folder.filePath(QStringLiteral("%1.rsd").arg(QTest::currentTestFunction()));
        QFile::remove(m_file);
        testsupport::createCommandDatabase(m_file, {{"GOTO"}});
        // The object is still open on the file of the test before when it gets here.
        m_database.close();
        m_database.setDatabaseFile(m_file);
        QVERIFY(m_database.connect());
    }

    // The Load button says nothing on success; the menu's import counts
    // and names the first new command.
    void importingAFile() {
        // The transfers are never handed this object, yet what they ask and say lands in its log.
        // It has to exist before a transfer runs, and each test makes its own to start with an
        // empty log.
        platform::ScriptedPersonGuard person;
        const QString path = textFile("two.txt", entry("MOVE") + entry("WAIT"));
        reference::CommandTransfer(m_database).loadFile(path);
        QVERIFY(person->log.isEmpty());
        QCOMPARE(namesOf(m_file), (QStringList{"GOTO", "MOVE", "WAIT"}));

        // The same names with other texts: not already present.
        const std::optional<reference::CommandTransfer::Imported> imported =
            reference::CommandTransfer(m_database)
                .importFile(textFile("other.txt", entry("MOVE", "L2") + entry("WAIT", "L2")));
        QVERIFY(imported);
        QCOMPARE(imported->added, 2);
        // GOTO, MOVE and WAIT hold 1 to 3, so the first new command is 4.
        QCOMPARE(imported->firstCommandId, std::optional<qint64>(4));
        QCOMPARE(person->log.last(), QStringLiteral("message:2 件のコマンドを追加しました。"));
        QCOMPARE(person->progresses.size(), 1);
        // The bar covers the whole job: the reading up to the file's size,
        // then the commit, said as finishing, up to the end.
        const qint64 size = QFileInfo(m_folder.filePath(QStringLiteral("other.txt"))).size();
        // The end of the reading is reported as exactly the file's size, and the maximum lies
        // above it: the remainder stands for the commit, so the bar is not full while work is
        // still going on.
        QVERIFY(person->progressValues.contains(size));
        QCOMPARE(person->progressValues.last(), person->progresses[0].maximum);
        QVERIFY(person->progresses[0].maximum > size);
        // The bar never moves backwards, not even when the reading gives way to the commit.
        QVERIFY(std::is_sorted(person->progressValues.begin(), person->progressValues.end()));
        // The order is the dialog opening, the finishing text, then the count. The count comes
        // last because it may only be told once the commit has succeeded.
        QCOMPARE(person->log.size(), 3);
        QVERIFY(person->log[0].startsWith(QStringLiteral("progress:")));
        QCOMPARE(person->log[1].left(19), QStringLiteral("progress-finishing:"));
        QCOMPARE(namesOf(m_file), (QStringList{"GOTO", "MOVE", "WAIT", "MOVE", "WAIT"}));
    }

    // A cancel pressed once the commit has begun is too late: the dialog
    // said so, and the import goes through; the refill runs before the
    // count is told.
    void aCancelDuringTheFinishIsTooLate() {
        platform::ScriptedPersonGuard person;
        const QString path = textFile("late.txt", entry("MOVE") + entry("WAIT"));
        // One step past the file's size lies beyond the reading, so the cancel falls into the
        // commit.
        person->cancelProgressAt = QFileInfo(path).size() + 1;
        QStringList order;
        const std::optional<reference::CommandTransfer::Imported> imported =
            reference::CommandTransfer(m_database)
                .importFile(path, [&](const reference::CommandTransfer::Imported& done) {
                    // Copies the log as it stands when the callback runs. The result is "refill:2"
                    // followed by the two progress lines; a count told too early would make a
                    // fourth element.
                    order << QStringLiteral("refill:%1").arg(done.added);
                    order << person->log;
                });
        QVERIFY(imported);
        QCOMPARE(imported->added, 2);
        QCOMPARE(namesOf(m_file), (QStringList{"GOTO", "MOVE", "WAIT"}));
        // At the refill the finish had been said and the count not yet.
        QCOMPARE(order.size(), 3);
        QCOMPARE(order[0], QStringLiteral("refill:2"));
        // The last line of the copied log is the finishing text, while the whole log ends with the
        // count, which places the refill between the two.
        QVERIFY(order[2].startsWith(QStringLiteral("progress-finishing:")));
        QCOMPARE(person->log.last(), QStringLiteral("message:2 件のコマンドを追加しました。"));
    }

    // Refused and cancelled imports leave the table as it was, and say why.
    void importsThatKeepNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("said");
        QByteArray many;
        // A valid file throughout, so nothing but the cancel can keep its entries out.
        for (int i = 0; i < 200; ++i)
            many += entry("MOVE");
        QTest::newRow("cancelled")
            << many << true << QStringLiteral("読み込みをキャンセルしました。");
        // Bytes that are neither UTF-8 nor Shift_JIS.
        QTest::newRow("undecodable")
            << QByteArray("<COMMAND>\n\x81\x7f\xff\n<----\n") << false << QString();
    }
    void importsThatKeepNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, cancel);
        QFETCH(QString, said);
        platform::ScriptedPersonGuard person;
        if (cancel)
            person->cancelProgressAt = 1;
        const QString path = textFile("file.txt", bytes);
        // nullopt stands for an import that was refused or cancelled. An import that ran but had
        // nothing to add gives a value with added at 0 instead, as the "no tags" row further down
        // shows.
        QCOMPARE(reference::CommandTransfer(m_database).importFile(path), std::nullopt);
        QCOMPARE(namesOf(m_file), QStringList{"GOTO"});
        QVERIFY(person->log.last().startsWith(QStringLiteral("message:")));
        if (!said.isEmpty())
            QVERIFY(person->log.last().contains(said));
        // No refused or cancelled import may claim that commands were added.
        QVERIFY(!person->log.last().contains(QStringLiteral("追加しました")));
    }

    void aMissingFileIsNamed() {
        platform::ScriptedPersonGuard person;
        const QString path = m_folder.filePath(QStringLiteral("no such file.txt"));
        reference::CommandTransfer(m_database).loadFile(path);
        QCOMPARE(reference::CommandTransfer(m_database).importFile(path), std::nullopt);
        // One message from each way in: the loading that is silent on success must still speak up
        // on failure.
        QCOMPARE(person->log.size(), 2);
        for (const QString& line : std::as_const(person->log))
            QVERIFY(line.contains(QStringLiteral("no such file.txt")));
    }

    void theExportQuestionIsTyped_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<reference::CommandTransfer::ExportChoice>("choice");
        // The answer is the position of the button in the captions checked below, so 0 is all
        // commands and 1 the listed ones. Reordering the captions without the mapping would export
        // the wrong set.
        QTest::newRow("all") << 0 << reference::CommandTransfer::ExportChoice::All;
        QTest::newRow("listed") << 1 << reference::CommandTransfer::ExportChoice::Listed;
        QTest::newRow("cancel") << platform::kChoiceCancelled
                                << reference::CommandTransfer::ExportChoice::Cancelled;
    }
    void theExportQuestionIsTyped() {
        QFETCH(int, answer);
        QFETCH(reference::CommandTransfer::ExportChoice, choice);
        platform::ScriptedPersonGuard person;
        // Answers are queued before the question is asked, as the call returns only once it has
        // one.
        person->choiceAnswers << answer;
        QCOMPARE(reference::CommandTransfer::askWhichToExport(3), choice);
        QCOMPARE(person->choices[0].captions, (QStringList{QStringLiteral("すべてのコマンド"),
                                                           QStringLiteral("一覧のコマンド")}));
        // The space before the number keeps a count such as 13 from matching.
        QVERIFY(person->choices[0].explanation.contains(QStringLiteral(" 3 件")));
    }

    // An export reads back as the same commands; a command the format cannot
    // carry is named and left out only when the person agrees.
    void exportingAndReadingBack_data() {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("write the others") << Answer::Action;
        QTest::newRow("cancel") << Answer::Cancel;
    }
    void exportingAndReadingBack() {
        QFETCH(Answer, answer);
        platform::ScriptedPersonGuard person;
        // A name takes one line in the tagged format, so a name with a line break in it cannot be
        // written. The question shows the break as a space, which gives 「BAD NAME」.
        QVERIFY(m_database.sqlExecute(QStringLiteral(
            "INSERT INTO ROBOBASIC_COMMAND (Name, Exsample) VALUES ('BAD\rNAME', 'x')")));
        // Each answer has its own file. With a shared name, the file written in the first row
        // would still be there when the cancel row checks that none exists.
        const QString out = m_folder.filePath(QStringLiteral("out-%1.txt").arg(int(answer)));
        person->saveFileAnswers << out;
        person->confirmAnswers << answer;

        reference::CommandTransfer(m_database)
            .exportCommands(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));

        QCOMPARE(person->confirmations.size(), 1);
        QVERIFY(person->confirmations[0].message.contains(QStringLiteral("「BAD NAME」")));
        if (answer == Answer::Cancel) {
            // Cancelling gives up the whole export, not just the command that cannot be written.
            QVERIFY(!QFile::exists(out));
            return;
        }
        // Two commands were selected and one left out, so the count is of what was written.
        QCOMPARE(person->log.last(), QStringLiteral("message:1 件のコマンドを書き出しました。"));
        const QString copy = m_folder.filePath(QStringLiteral("copy.rsd"));
        QFile::remove(copy);
        // The copy starts without any command, so whatever it holds afterwards came from the
        // exported file.
        testsupport::createCommandDatabase(copy);
        store::Database other;
        other.setDatabaseFile(copy);
        QVERIFY(other.connect());
        reference::CommandTransfer(other).loadFile(out);
        const QList<reference::Command> original = testsupport::commandsOf(m_file);
        const QList<reference::Command> back = testsupport::commandsOf(copy);
        // original also holds BAD as its second command, so only its first one has a counterpart
        // in the copy.
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0].name, original[0].name);
        QCOMPARE(back[0].exsample, original[0].exsample);
    }

    // What gave no command is said: entries never closed (where the first
    // begins), a file without any tag; entries already present are passed
    // over and counted.
    void theCountSaysWhatWasNotAdded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("said");
        const QByteArray unclosed = "<COMMAND>\nHALF\n分類\n要約\n<STRACTURE>\nHALF\n";
        QTest::newRow("last entry unclosed")
            << entry("MOVE") + unclosed << 1
            << QStringLiteral(
                   "1 件のコマンドを追加しました。\n1 件の項目は終わりの印（<---- の行）"
                   "がないため、追加しませんでした。最初の項目は 12 行目から始まります。");
        // Two unclosed entries around a good one: the first is cut off by the next opening tag,
        // the second by the end of the file. Both are counted, but only the first is given a line
        // number.
        QTest::newRow("an entry dropped by the next name")
            << unclosed + entry("MOVE") + unclosed << 1
            << QStringLiteral(
                   "1 件のコマンドを追加しました。\n2 件の項目は終わりの印（<---- の行）"
                   "がないため、追加しませんでした。最初の項目は 1 行目から始まります。");
        // A file without tags is not an error: the import runs to its end and reports 0 commands,
        // together with the reason.
        QTest::newRow("no tags") << QByteArray("just some text\nand more\n") << 0
                                 << QStringLiteral(
                                        "0 件のコマンドを追加しました。\nこのファイルには"
                                        "タグの付いた項目（<COMMAND> で始まる項目）が"
                                        "ありません。");
        // Each repeat counts, so two GOTO entries give 2 passed over, and MOVE after them is still
        // added.
        QTest::newRow("already present")
            << entry("GOTO") + entry("GOTO") + entry("MOVE") << 1
            << QStringLiteral("1 件のコマンドを追加しました。\n2 件は同じ内容のコマンドがすでにある"
                              "ため、追加しませんでした。");
        QTest::newRow("same name, other text is added")
            << entry("GOTO", "GOTO L2") << 1 << QStringLiteral("1 件のコマンドを追加しました。");
    }
    void theCountSaysWhatWasNotAdded() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, added);
        QFETCH(QString, said);
        platform::ScriptedPersonGuard person;
        // The command already present, exactly as an import of it stores it.
        QVERIFY(m_database.sqlExecute(QStringLiteral("DELETE FROM ROBOBASIC_COMMAND")));
        reference::CommandTransfer(m_database).loadFile(textFile("present.txt", entry("GOTO")));
        QVERIFY(person->log.isEmpty());
        const QString path = textFile("file.txt", bytes);
        const std::optional<reference::CommandTransfer::Imported> imported =
            reference::CommandTransfer(m_database).importFile(path);
        QVERIFY(imported);
        QCOMPARE(imported->added, added);
        // The whole message is compared, so an extra remark about unclosed or present entries
        // fails the test too.
        QCOMPARE(person->log.last(), QStringLiteral("message:") + said);
        // The one command loaded beforehand plus the new ones; entries passed over leave no second
        // row.
        QCOMPARE(testsupport::commandsOf(m_file).size(), 1 + added);
    }

    // The disk fills up during an import (a file-size limit stands in for
    // it): the import says it failed and that nothing was added, never a
    // count of writes the engine then threw away; the file stays sound.
    void anImportThatFillsTheDiskAddsNothingAndSaysSo() {
        // Some 3 MB of entries against 32 KB of room, so the limit is certain to be met.
        QByteArray many;
        for (int i = 0; i < 3000; ++i)
            many += entry("MOVE", QByteArray(1000, 'x').constData());
        const QString path = textFile("many.txt", many);
        const QString report = m_folder.filePath(QStringLiteral("report"));
        // Measured from the present size: the pages already in the file can still be written, but
        // it can grow by only 32 KB.
        const rlim_t limit = rlim_t(QFileInfo(m_file).size() + 32 * 1024);
        // A file-size limit holds for the whole process, so the import runs in a child and the
        // test process keeps its own files unlimited. The child opens its own connection, because
        // an SQLite connection must not be carried over a fork.
        const pid_t child = fork();
        if (child == 0) {
            // By default this signal ends the process. Ignored, it lets the write fail with EFBIG,
            // which the engine can report.
            std::signal(SIGXFSZ, SIG_IGN);
            platform::ScriptedPersonGuard person;
            store::Database database;
            database.setDatabaseFile(m_file);
            // Opened before the limit is set, so that only the import meets it.
            bool ran = database.connect();
            rlimit fileSize{limit, limit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            std::optional<reference::CommandTransfer::Imported> imported;
            if (ran)
                imported = reference::CommandTransfer(database).importFile(path);
            database.close();
            fileSize = {RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            // The first part of the report is the added count, or "none" for a missing result; the
            // log follows. The parts are joined with a NUL character because the messages hold
            // line breaks themselves.
            QStringList lines{imported ? QString::number(imported->added) : QStringLiteral("none")};
            lines += person->log;
            testsupport::writeAll(report, lines.join(QChar(0)).toUtf8());
            // Leaves at once, without exit handlers or destructors. Returning instead would let
            // the child go on with the remaining tests and remove the folder the parent still
            // uses.
            _exit(0);
        }
        int status = 0;
        // The report is complete only after the child has ended, so it must not be read before
        // this.
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QStringList told = QString::fromUtf8(testsupport::readAll(report)).split(QChar(0));

        // The import did run, so there is a result, and its count is 0 although many inserts had
        // succeeded before the failing one.
        QCOMPARE(told.value(0), QStringLiteral("0"));
        const QString& last = told.last();
        // A file-size limit reads as a write error to the engine (EFBIG), a
        // full disk as "database or disk is full": either names the file.
        QVERIFY2(last.startsWith(QStringLiteral("message:Database Error: 13")) ||
                     last.startsWith(QStringLiteral("message:Database Error: 10")),
                 qPrintable(last));
        QVERIFY2(
            last.contains(
                QStringLiteral("The disk that holds \"%1\"").arg(QDir::toNativeSeparators(m_file))),
            qPrintable(last));
        QVERIFY2(
            last.endsWith(QStringLiteral("The import failed: no command was added from \"%1\".")
                              .arg(QDir::toNativeSeparators(path))),
            qPrintable(last));
        for (const QString& line : told)
            QVERIFY2(!line.contains(QStringLiteral("追加しました")), qPrintable(line));
        // The limit can strike in the middle of writing pages, so the file is checked as a whole
        // and not only for its rows.
        QCOMPARE(testsupport::queryValue(m_file, QStringLiteral("PRAGMA integrity_check")),
                 QStringLiteral("ok"));
        QCOMPARE(namesOf(m_file), QStringList{"GOTO"});
    }

    // The disk fills up during an export (a file-size limit stands in for
    // it): the message names the file and the disk's reason, never "Unknown
    // error", and no part-written file is left in its place.
    void anExportThatFillsTheDiskSaysWhy() {
        // About 200 KB of text in all, well above the 32 KB the child may write to one file.
        for (int i = 0; i < 200; ++i) {
            QVERIFY(m_database.sqlExecute(
                QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name, Explanation) VALUES "
                               "('CMD%1', '%2')")
                    .arg(i)
                    .arg(QString(1000, u'x'))));
        }
        const QString out = m_folder.filePath(QStringLiteral("export-full.txt"));
        // An export from before is in place, so the test can tell whether a failed export harms
        // the file it was to replace.
        testsupport::writeAll(out, "earlier export");
        const QString report = m_folder.filePath(QStringLiteral("export-report"));
        const pid_t child = fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            platform::ScriptedPersonGuard person;
            person->saveFileAnswers << out;
            // An absolute limit this time, as the exported file grows from nothing.
            rlimit fileSize{32 * 1024, 32 * 1024};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            reference::CommandTransfer(m_database)
                .exportCommands(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
            fileSize = {RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            testsupport::writeAll(report, person->log.join(QChar(0)).toUtf8());
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QStringList told = QString::fromUtf8(testsupport::readAll(report)).split(QChar(0));
        const QString& last = told.last();
        QVERIFY2(last.startsWith(QStringLiteral("message:The file \"%1\" could not be written.")
                                     .arg(QDir::toNativeSeparators(out))),
                 qPrintable(last));
        // The reason has to be taken from the failed write itself; a later step could leave only a
        // general text. "File too large" is the system's wording for EFBIG.
        QVERIFY2(!last.contains(QStringLiteral("Unknown error")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("File too large")), qPrintable(last));
        // The old content is untouched, so the new text must not have been written straight over
        // it.
        QCOMPARE(testsupport::readAll(out), QByteArray("earlier export"));
        // Finds leftovers that share the start of the target's name, such as a temporary file
        // beside it. The child's report is called export-report and so does not match.
        const QStringList left = QDir(m_folder.path()).entryList({QStringLiteral("export-full*")});
        QCOMPARE(left, QStringList{QStringLiteral("export-full.txt")});
    }

    // Only a regular file is imported: a pipe without a writer and a device
    // that never ends are refused at once, by name, and nothing is added.
    void onlyRegularFilesAreImported_data() {
        // For the device the kind is the path itself; the other two are words that the test turns
        // into a path in its folder.
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void onlyRegularFilesAreImported() {
        QFETCH(QString, kind);
        platform::ScriptedPersonGuard person;
        QString path = kind;
        if (kind == QLatin1String("fifo")) {
            path = m_folder.filePath(QStringLiteral("pipe.txt"));
            // mkfifo() fails when the name is already taken.
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("folder")) {
            // The name ends in .txt, so the refusal has to come from what the path is, not from
            // how it is called.
            path = m_folder.filePath(QStringLiteral("folder.txt"));
            QVERIFY(QDir().mkpath(path));
        }
        reference::CommandTransfer(m_database).loadFile(path);
        QCOMPARE(reference::CommandTransfer(m_database).importFile(path), std::nullopt);
        // One refusal from each of the two ways in.
        QCOMPARE(person->log.size(), 2);
        for (const QString& line : std::as_const(person->log)) {
            QVERIFY2(line.contains(QDir::toNativeSeparators(path)), qPrintable(line));
            QVERIFY2(line.contains(QStringLiteral("not a regular file")), qPrintable(line));
        }
        // The check comes before any progress is shown, and so before the reading: opening a pipe
        // without a writer would wait, and the device would give bytes for ever.
        QVERIFY(person->progresses.isEmpty());
        QCOMPARE(namesOf(m_file), QStringList{"GOTO"});
    }

    // An export onto the open database, or onto its journal, is refused
    // before anything is written: the database stays a database.
    void exportingOntoTheOpenDatabaseIsRefused_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("the file") << QStringLiteral("file");
        QTest::newRow("a link to it") << QStringLiteral("symlink");
        QTest::newRow("a hard link to it") << QStringLiteral("hardlink");
        QTest::newRow("its journal") << QStringLiteral("journal");
        QTest::newRow("its journal, through another path") << QStringLiteral("dotdot-journal");
    }
    void exportingOntoTheOpenDatabaseIsRefused() {
        QFETCH(QString, target);
        platform::ScriptedPersonGuard person;
        // Stays as it is for the "file" target, the plain case of the same path.
        QString path = m_file;
        if (target == QLatin1String("symlink")) {
            path = m_folder.filePath(QStringLiteral("link.txt"));
            QFile::remove(path);
            QVERIFY(QFile::link(m_file, path));
        } else if (target == QLatin1String("hardlink")) {
            // A hard link has a path of its own and points nowhere, so resolving links does not
            // reveal it. Only the identity of the file on disk does.
            path = m_folder.filePath(QStringLiteral("hard.txt"));
            QFile::remove(path);
            QCOMPARE(
                ::link(QFile::encodeName(m_file).constData(), QFile::encodeName(path).constData()),
                0);
        } else if (target == QLatin1String("journal")) {
            // SQLite names its rollback journal after the database with "-journal" added. None
            // exists between transactions, so there is no file to compare with and the name has to
            // be recognised.
            path = m_file + QStringLiteral("-journal");
        } else if (target == QLatin1String("dotdot-journal")) {
            // The folder must exist for "sub/.." to lead back here. The path then means the
            // journal but differs from it as text, so a plain comparison of strings would miss it.
            const QString sub = m_folder.filePath(QStringLiteral("sub"));
            QVERIFY(QDir().mkpath(sub));
            path = sub + QStringLiteral("/../") + QFileInfo(m_file).fileName() +
                   QStringLiteral("-journal");
        }
        // The whole file is compared byte for byte afterwards, which also catches damage that a
        // query would not notice.
        const QByteArray before = testsupport::readAll(m_file);
        person->saveFileAnswers << path;

        reference::CommandTransfer(m_database)
            .exportCommands(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));

        QCOMPARE(person->log.size(), 2);
        // The refusal names the path as the person chose it, not the database file it leads to.
        QVERIFY2(person->log[1].contains(QStringLiteral("Nothing was written")),
                 qPrintable(person->log[1]));
        QVERIFY(person->log[1].contains(QDir::toNativeSeparators(path)));
        QCOMPARE(testsupport::readAll(m_file), before);
        // Both journal targets end this way. A file left under that name could be taken by SQLite
        // for the journal of an interrupted write.
        if (target.endsWith(QLatin1String("journal")))
            QVERIFY(!QFile::exists(m_file + QStringLiteral("-journal")));
        // The database still works.
        QVERIFY(m_database.sqlExecute(
            QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name) VALUES ('WAIT')")));
        // The insert went through the connection that was open during the refused export, and it
        // reached the file under its usual name.
        QCOMPARE(namesOf(m_file), (QStringList{"GOTO", "WAIT"}));
    }
};

QTEST_GUILESS_MAIN(TestCommandTransfer)
#include "test_commandtransfer.moc"
