// Provisioning and opening the command database at start-up: the database
// module and what start-up does with its report.
#include "beldbutil.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "scriptedperson.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::TempHome;

namespace {

// The log takes beeps, messages and quits alike, so a start compared with this empty list showed
// nothing, beeped at nothing and asked for no quit.
const QStringList kNoMessages;

// Makes a one-entry template at the path and returns the file's bytes as they lie on disk, so that
// a test can compare the user's copy byte for byte. Tests that drop the result just need a
// template to be there.
QByteArray templateBytes(const QString& path) {
    testsupport::createCommandDatabase(path, {{QStringLiteral("DIM...AS"), QStringLiteral("宣言"),
                                               QStringLiteral("変数を宣言する。")}});
    return testsupport::readAll(path);
}

// Reads sqlite_master without a filter, so views, triggers and indexes give rows too. A result of
// one statement therefore says that the file holds that one object and nothing else.
QStringList tableStatements(const QString& file) {
    QStringList result;
    for (const QStringList& row :
         testsupport::queryRows(file, QStringLiteral("SELECT sql FROM sqlite_master")))
        result << row.value(0);
    return result;
}

// Runs the first start's provisioning in a child process whose files may
// not grow past `limit` bytes (a disk that fills up as the template is
// copied), and gives back what the person was told, one line each, after
// the outcome ("true" or "false").
QStringList initializeUnderFileSizeLimit(rlim_t limit, const QString& report) {
    // RLIMIT_FSIZE holds for a whole process, so the start runs in a child; the test process can
    // then go on writing its own files without the limit.
    const pid_t child = fork();
    if (child == 0) {
        // By default SIGXFSZ ends a process that writes past its limit. Ignored, the write fails
        // with an error instead, which is how the code under test would see a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // This guard lives in the child's own memory and the parent cannot read its log. That is
        // why the outcome travels back through the report file.
        platform::ScriptedPersonGuard person;
        rlimit fileSize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        const bool opened = RbDB::Initialize();
        // _exit below runs no destructors, so the database is released by hand, and while the
        // limit still holds, so that writes made on closing would fall under it too.
        RbDB::gRbDB.reset();
        // The report is tiny, and written without the limit in the way.
        fileSize = {RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        QStringList lines{opened ? QStringLiteral("true") : QStringLiteral("false")};
        lines += person->log;
        // The messages contain line feeds themselves ("Database Error\n\nThere was ..."), so the
        // parts are joined by a NUL character, which the parent splits on again.
        testsupport::writeAll(report, lines.join(QChar(0)).toUtf8());
        // The child holds a copy of the test program. _exit leaves without running its exit
        // handlers or flushing output buffered before the fork, which would otherwise appear
        // twice.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed or left with another exit code gives this single text. It matches no
    // expected outcome, so the caller's comparison fails and prints it.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {QStringLiteral("child failed")};
    return QString::fromUtf8(testsupport::readAll(report)).split(QChar(0));
}

} // namespace

// Start-up tests around the global RbDB::gRbDB. OpenDatabase stands for the whole start, where a
// failure gives a message and then a quit; Initialize is the module alone, which gives the message
// and no quit. Each test works in a temporary home, and its scripted person records what would
// have been shown.
class TestRbDB : public QObject {
    Q_OBJECT

private slots:
    // The quit setting starts as false, so a test that finds it true afterwards knows that the
    // start turned it on. Failed starts are expected to leave it false.
    void init() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        RbDB::gRbDB.reset();
    }
    // Also runs after a check that failed and left its test early, so a database still open there
    // does not reach the next test.
    void cleanup() { RbDB::gRbDB.reset(); }

    void firstRunCopiesTheTemplate() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        const QByteArray shipped = templateBytes(home.templateFile());

        QVERIFY(RbDB::OpenDatabase());

        for (const QString& folder :
             {QStringLiteral("Belvane Utilities"), QStringLiteral("Belvane Utilities/Tamsa"),
              QStringLiteral("Belvane Utilities/Tamsa/Explanations")})
            QVERIFY(QFileInfo(QDir(home.documents()).filePath(folder)).isDir());
        QCOMPARE(person->log, kNoMessages);
        QVERIFY(RbDB::gRbDB && RbDB::gRbDB->isConnected());
        // Turned on by a start that succeeded; init had set it to false.
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
        // Closed first, so that the comparison sees the file as the program leaves it. Equal bytes
        // mean that opening the copy wrote nothing of its own into it.
        RbDB::gRbDB->close();
        QCOMPARE(testsupport::readAll(home.databaseFile()), shipped);
        QCOMPARE(RbDB::databaseFilePath(), home.databaseFile());
    }

    void firstRunWithoutTemplateCreatesAnEmptyDatabase() {
        TempHome home;
        platform::ScriptedPersonGuard person;

        QVERIFY(RbDB::OpenDatabase());

        QCOMPARE(person->log,
                 (QStringList{QStringLiteral("beep"),
                              QStringLiteral("message:Database file is not found...")}));
        QVERIFY(RbDB::gRbDB->isConnected());
        // SQLite keeps the statement's text as written, but for the leading
        // keywords, which it spells in capitals.
        QVERIFY(RbDB::kCreateTableStatement.startsWith(QStringLiteral("create table ")));
        // "create table " is 13 characters long, so mid(13) leaves the text from the table's name
        // on. The check above on the beginning of the statement keeps that number right.
        QCOMPARE(
            tableStatements(home.databaseFile()),
            QStringList{QStringLiteral("CREATE TABLE ") + RbDB::kCreateTableStatement.mid(13)});
        auto rows = RbDB::gRbDB->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        // A result that exists shows that the table is there; eof before any step shows that it
        // has no rows.
        QVERIFY(rows && rows->eof());
        QVERIFY(QGuiApplication::quitOnLastWindowClosed());
    }

    void aCutShortCreationLeavesNoEmptyDatabase() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        // What a first start killed half way through creating the database
        // leaves: only the file under construction, never the real one.
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        // (The single name older versions used, and the name of a start
        // that no longer runs.)
        const QStringList leftovers{home.databaseFile() + QStringLiteral(".new"),
                                    home.databaseFile() + QStringLiteral(".new-4194305-0badf00d")};
        for (const QString& leftover : leftovers)
            testsupport::writeAll(leftover, QByteArray());

        QVERIFY(RbDB::OpenDatabase());
        QVERIFY(RbDB::gRbDB->isConnected());
        // Listing the folder, rather than asking for the two leftovers by name, also catches a
        // construction file that this start itself might leave under another name.
        QCOMPARE(QDir(QFileInfo(home.databaseFile()).path()).entryList(QDir::Files),
                 QStringList{QFileInfo(home.databaseFile()).fileName()});
        // SQLite takes a file of zero bytes for a valid, empty database. A leftover taken over as
        // it was would open without error but hold no table, and this count would be 0.
        QCOMPARE(tableStatements(home.databaseFile()).size(), 1);
        auto rows = RbDB::gRbDB->sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND"));
        QVERIFY(rows && rows->eof());
    }

    void laterRunLeavesTheFileAndTemplateAlone_data() {
        QTest::addColumn<bool>("templatePresent");
        QTest::newRow("template present") << true;
        QTest::newRow("template missing") << false;
    }
    void laterRunLeavesTheFileAndTemplateAlone() {
        QFETCH(bool, templatePresent);
        TempHome home;
        platform::ScriptedPersonGuard person;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::createCommandDatabase(home.databaseFile(),
                                           {{QStringLiteral("MINE"), QStringLiteral("user")}});
        const QByteArray before = testsupport::readAll(home.databaseFile());
        if (templatePresent) {
            // A template that would fail loudly if anything read it.
            testsupport::writeAll(home.templateFile(), QByteArray(2048, 'x'));
        }

        QVERIFY(RbDB::OpenDatabase());
        QCOMPARE(person->log, kNoMessages);
        auto rows = RbDB::gRbDB->sqlSelect(QStringLiteral("SELECT Name FROM ROBOBASIC_COMMAND"));
        // idxField counts columns from 1, so this is Name, the one column selected.
        QCOMPARE(rows->idxField(1).stringValue(), QStringLiteral("MINE"));
        // The result is released before the connection is closed, because SQLite cannot fully
        // close a connection that still has an unfinished statement.
        rows.reset();
        RbDB::gRbDB->close();
        QCOMPARE(testsupport::readAll(home.databaseFile()), before);
    }

    void existingFoldersAndTheirContentsStay() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        templateBytes(home.templateFile());
        const QString belvane =
            QDir(home.documents()).filePath(QStringLiteral("Belvane Utilities"));
        // Only the top folder exists beforehand: the start has to make the rest below it without
        // clearing what is already there.
        QDir().mkpath(belvane);
        testsupport::writeAll(QDir(belvane).filePath(QStringLiteral("notes.txt")), "keep me");

        QVERIFY(RbDB::OpenDatabase());
        QCOMPARE(testsupport::readAll(QDir(belvane).filePath(QStringLiteral("notes.txt"))),
                 QByteArray("keep me"));
        QVERIFY(QFileInfo::exists(home.databaseFile()));
    }

    void missingDocumentsFolderIsCreated() {
        // With false the temporary home comes without its Documents folder, so the start has to
        // make that one as well.
        TempHome home(false);
        platform::ScriptedPersonGuard person;
        templateBytes(home.templateFile());
        QVERIFY(RbDB::OpenDatabase());
        QVERIFY(QFileInfo::exists(home.databaseFile()));
        QCOMPARE(person->log, kNoMessages);
    }

    void damagedDatabaseIsReportedAndKept_data() {
        QTest::addColumn<QByteArray>("bytes");
        // Two kinds of damage: a file that is plainly something else, and one that begins like a
        // database but has nonsense after its signature. Both must end in the same report.
        QTest::newRow("text") << QByteArray(512, 'z');
        QByteArray header("SQLite format 3");
        // SQLite's signature is 16 bytes: these 15 characters and a zero byte. The constructor
        // stops at the literal's end, so the zero is added separately.
        header.append('\0');
        QTest::newRow("truncated header") << header + QByteArray(100, '\xff');
    }
    void damagedDatabaseIsReportedAndKept() {
        QFETCH(QByteArray, bytes);
        TempHome home;
        platform::ScriptedPersonGuard person;
        // A good template lies ready, and still it must not be copied over the damaged file, which
        // may hold the user's work.
        templateBytes(home.templateFile());
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::writeAll(home.databaseFile(), bytes);

        QVERIFY(!RbDB::OpenDatabase());
        QCOMPARE(person->log.size(), 2);
        // This looser check comes before the full comparison because it prints the whole message
        // when the error number, 26 for "not a database", is a different one.
        QVERIFY2(person->log[0].startsWith(QStringLiteral("message:Database Error: 26\n\n")),
                 qPrintable(person->log[0]));
        QCOMPARE(person->log[0],
                 QStringLiteral("message:Database Error: 26\n\nfile is not a database\n\n\"%1\" is "
                                "damaged or is not a command database. Move it aside (or restore "
                                "a backup of it) and start the program again: a new database is "
                                "then made.")
                     .arg(QDir::toNativeSeparators(home.databaseFile())));
        QCOMPARE(person->log[1], QStringLiteral("quit:1"));
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        // A failed start leaves the database object in place but not connected, so the pointer can
        // be followed here.
        QVERIFY(!RbDB::gRbDB->isConnected());
        QCOMPARE(testsupport::readAll(home.databaseFile()), bytes);
    }

    void theModuleReportsAndLeavesQuittingToTheProgram() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::writeAll(home.databaseFile(), QByteArray(512, 'z'));

        // The same damage as in the test before, but through Initialize: one message and no quit,
        // since ending the program is left to OpenDatabase.
        QVERIFY(!RbDB::Initialize());
        QCOMPARE(person->log.size(), 1);
        QVERIFY2(person->log[0].startsWith(
                     QStringLiteral("message:Database Error: 26\n\nfile is not a database\n\n")),
                 qPrintable(person->log[0]));
        QCOMPARE(person->quitCount, 0);
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    }

    void directoryInPlaceOfTheFile() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        // mkpath turns the last part of the path into a folder too, so a directory now bears the
        // database file's name. SQLite answers with 14, its code for a file it cannot open.
        QDir().mkpath(home.databaseFile());
        QVERIFY(!RbDB::OpenDatabase());
        QCOMPARE(person->log.size(), 2);
        QVERIFY2(person->log[0].startsWith(QStringLiteral("message:Database Error: 14\n\n")),
                 qPrintable(person->log[0]));
        QCOMPARE(person->log[1], QStringLiteral("quit:1"));
        QVERIFY(QFileInfo(home.databaseFile()).isDir());
    }

    void unwritableDocumentsEndsTheProgram_data() {
        QTest::addColumn<bool>("templatePresent");
        QTest::addColumn<QStringList>("expected");
        const QString createError = QStringLiteral(
            "message:Database Error\n\nThere was an error when creating the database.");
        // A copy that fails gives the same error as a failed creation, and at once: no beep and no
        // notice come first, so the start did not go on to try an empty database instead.
        QTest::newRow("template present, copy fails")
            << true << QStringList{createError, QStringLiteral("quit:1")};
        QTest::newRow("template missing")
            << false
            << QStringList{QStringLiteral("beep"),
                           QStringLiteral("message:Database file is not found..."), createError,
                           QStringLiteral("quit:1")};
    }
    void unwritableDocumentsEndsTheProgram() {
        QFETCH(bool, templatePresent);
        QFETCH(QStringList, expected);
        // A plain file where the Documents folder should be: no folder under
        // it can be made (permissions would not stop a test run as root).
        TempHome home(false);
        testsupport::writeAll(home.documents(), "not a folder");
        if (templatePresent)
            templateBytes(home.templateFile());
        platform::ScriptedPersonGuard person;

        QVERIFY(!RbDB::OpenDatabase());
        // The whole log is compared, which also fixes the order: the notice about the missing
        // file, then the error, then the quit.
        QCOMPARE(person->log, expected);
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        QVERIFY(!RbDB::gRbDB->isConnected());
        QCOMPARE(testsupport::readAll(home.documents()), QByteArray("not a folder"));
    }

    void reopeningAfterTheFileWasRemovedCopiesAgain() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        const QByteArray shipped = templateBytes(home.templateFile());
        QVERIFY(RbDB::OpenDatabase());
        store::Database* first = RbDB::gRbDB.get();
        // Closed but not reset: the second start finds the global object still there and must look
        // at the file again rather than rely on it.
        RbDB::gRbDB->close();
        QFile::remove(home.databaseFile());

        QVERIFY(RbDB::OpenDatabase());
        // The start may make a new object or connect the old one again. The earlier pointer is
        // compared and not followed, as its object may be gone by now.
        QVERIFY(RbDB::gRbDB.get() != first || RbDB::gRbDB->isConnected());
        QVERIFY(RbDB::gRbDB->isConnected());
        RbDB::gRbDB->close();
        QCOMPARE(testsupport::readAll(home.databaseFile()), shipped);
        QCOMPARE(person->log, kNoMessages);
    }

    void readOnlyTemplateGivesAWritableCopy() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        templateBytes(home.templateFile());
        // A copy that took over the template's permissions, as QFile::copy does, would leave the
        // user a database that cannot be changed.
        QFile::setPermissions(home.templateFile(),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(RbDB::OpenDatabase());
        // The permission bit is looked at, as a trial write would succeed for root whatever the
        // bits say.
        QVERIFY(QFile::permissions(home.databaseFile()) & QFile::WriteOwner);
    }

    // A first start that cannot copy the template (the disk fills up) ends
    // like one that cannot create the database, and leaves nothing behind:
    // the next start copies again and the shipped reference arrives.
    void aFailedTemplateCopyEndsTheStartAndIsTriedAgain() {
        TempHome home;
        // A template of several pages, larger than the limit below.
        testsupport::createCommandDatabase(
            home.templateFile(),
            {{QStringLiteral("DIM...AS"), QStringLiteral("宣言"), QString(20000, u'x')},
             {QStringLiteral("GOTO"), QStringLiteral("分岐"), QString(20000, u'y')}});
        const QByteArray shipped = testsupport::readAll(home.templateFile());
        // At least twice the 8192 bytes allowed below, so that the copy breaks off part way
        // instead of fitting after all.
        QVERIFY(shipped.size() > 16384);
        const QString report = QDir(home.path()).filePath(QStringLiteral("report"));

        const QStringList told = initializeUnderFileSizeLimit(8192, report);

        QCOMPARE(told, (QStringList{QStringLiteral("false"),
                                    QStringLiteral("message:Database Error\n\nThere was an error "
                                                   "when creating the database.")}));
        const QString folder = QFileInfo(home.databaseFile()).path();
        // Hidden files are listed too, so a partial copy under a name with a leading dot would
        // also be found.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The parent's own guard, made now for the second start, which runs in this process
        // without a limit.
        platform::ScriptedPersonGuard person;
        QVERIFY(RbDB::OpenDatabase());
        RbDB::gRbDB->close();
        QCOMPARE(person->log, kNoMessages);
        QCOMPARE(testsupport::readAll(home.databaseFile()), shipped);
    }

    // The user's file is data, never code: a trigger it holds is not run by
    // the program's writes.
    void aTriggerInTheFileIsNotRun() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        testsupport::createCommandDatabase(
            home.databaseFile(),
            {{QStringLiteral("GOTO")}, {QStringLiteral("GOSUB")}, {QStringLiteral("RETURN")}});
        {
            // The block ends this connection before the start opens the same file.
            store::Database crafted;
            crafted.setDatabaseFile(home.databaseFile());
            QVERIFY(crafted.connect());
            // If it ran, changing the entry with CommandID 1 would delete the other two of the
            // three entries. The count of 3 at the end shows that it did not.
            QVERIFY(crafted.sqlExecute(
                QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON ROBOBASIC_COMMAND BEGIN "
                               "DELETE FROM ROBOBASIC_COMMAND WHERE CommandID <> NEW.CommandID; "
                               "END")));
            QVERIFY(crafted.sqlExecute(QStringLiteral("CREATE TABLE EXTRA (x integer)")));
        }

        QVERIFY(RbDB::OpenDatabase());
        store::CommandStore commands(*RbDB::gRbDB);
        // Goes through the same store class as an ordinary edit, so the write being tested is a
        // normal UPDATE, the event that the trigger waits for.
        store::CommandStore::Found found = commands.find(1);
        QCOMPARE(found.outcome, store::CommandStore::Outcome::Done);
        found.command.explanation = QStringLiteral("edited");
        QCOMPARE(commands.update(found.command), store::CommandStore::Outcome::Done);
        RbDB::gRbDB->close();

        QCOMPARE(person->log, kNoMessages);
        QCOMPARE(testsupport::queryValue(home.databaseFile(),
                                         QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND")),
                 QStringLiteral("3"));
        QCOMPARE(
            testsupport::queryValue(
                home.databaseFile(),
                QStringLiteral("SELECT Explanation FROM ROBOBASIC_COMMAND WHERE CommandID = 1")),
            QStringLiteral("edited"));
    }

    // A command "table" that is a view is refused at the start, before
    // anything reads it: a view over a query without end would otherwise
    // hold every start forever.
    void aCommandViewIsRefusedWithoutRunningIt() {
        TempHome home;
        platform::ScriptedPersonGuard person;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        {
            store::Database crafted;
            crafted.setDatabaseFile(home.databaseFile());
            // Makes the file without a command table, so that its name is still free for the view.
            QVERIFY(crafted.createDatabaseFile());
            // The view has the table's column names, so a check of the names alone would let it
            // pass. The recursion has no end condition, but creating a view does not run its
            // query; the first full read would.
            QVERIFY(crafted.sqlExecute(QStringLiteral(
                "CREATE VIEW ROBOBASIC_COMMAND AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n) SELECT i AS CommandID, 'X' AS Name, '' AS Classify, '' AS "
                "Abstract, 1 AS MRC3000, 1 AS MRC2000, '' AS Structure, '' AS Explanation, '' AS "
                "Exsample FROM n")));
        }
        const QByteArray bytes = testsupport::readAll(home.databaseFile());

        // A start that counted or listed the commands before looking at their kind would not come
        // back from this call.
        QVERIFY(!RbDB::OpenDatabase());
        QCOMPARE(person->log.size(), 2);
        QVERIFY2(person->log[0].startsWith(QStringLiteral("message:Database Error: 1\n\n")),
                 qPrintable(person->log[0]));
        QVERIFY2(person->log[0].startsWith(QStringLiteral(
                     "message:Database Error: 1\n\nROBOBASIC_COMMAND is a view, not a table\n\n")),
                 qPrintable(person->log[0]));
        QCOMPARE(person->log[1], QStringLiteral("quit:1"));
        QCOMPARE(testsupport::readAll(home.databaseFile()), bytes);
    }

    void displayDatabaseErrorRollsBackOnlyAfterTheMessage_data() {
        QTest::addColumn<bool>("rollback");
        QTest::newRow("rollback") << true;
        QTest::newRow("no rollback") << false;
    }
    void displayDatabaseErrorRollsBackOnlyAfterTheMessage() {
        QFETCH(bool, rollback);
        TempHome home;
        platform::ScriptedPersonGuard person;
        // There is no template here, so this start has already logged a beep and a notice. The
        // check below therefore looks at the last entry of the log.
        QVERIFY(RbDB::OpenDatabase());
        store::Database& db = *RbDB::gRbDB;
        QVERIFY(db.sqlExecute(QStringLiteral("begin transaction")));
        QVERIFY(db.sqlExecute(QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name) VALUES ('X')")));
        // SQLite refuses this while preparing it, which leaves the transaction open with its
        // pending row. DisplayDatabaseError thus has both an error to show and something to roll
        // back.
        QVERIFY(!db.sqlExecute(QStringLiteral("INSERT INTO NO_TABLE VALUES (1)")));
        QVERIFY(db.error());
        bool openWhileShown = false;
        // Runs while the message is up and notes whether the transaction is still open at that
        // moment. This tells a rollback after the message from one before it.
        person->onMessage = [&](const QString&) { openWhileShown = db.inTransaction(); };

        BelDbUtil::DisplayDatabaseError(rollback, db);

        QCOMPARE(person->log.last(),
                 QStringLiteral("message:Database Error: 1\n\nno such table: NO_TABLE"));
        QVERIFY(openWhileShown);
        // With rollback true the transaction must be over now; with false it must still be open.
        QCOMPARE(!db.inTransaction(), rollback);
        // Ends the transaction in the "no rollback" case, so that the inserted row is gone and the
        // count is 0 in both cases.
        db.rollback();
        auto rows = db.sqlSelect(QStringLiteral("SELECT count(*) FROM ROBOBASIC_COMMAND"));
        QCOMPARE(rows->idxField(1).stringValue(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestRbDB)
#include "test_rbdb.moc"
