// Crash safety: the program's store code runs in a second process, which is
// killed with SIGKILL in the middle of its writes. Afterwards the database
// must pass SQLite's integrity check and hold every write that had returned
// before the kill. A save returns once it is written; the import returns,
// and commits, once the whole file is read: before that none of its entries
// is kept, after it all of them.

#include "checkedcall.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "scriptedperson.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

// The helper, started with the test's offscreen platform.
void startHelper(QProcess& helper, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    helper.setProcessEnvironment(environment);
    helper.start(QStringLiteral(TAMSA_TESTHELPER), arguments);
}

// Complete lines read so far; a line still being written stays in `pending`.
struct LineReader {
    QProcess& process;
    QByteArray pending;
    QStringList lines;

    void read() {
        pending += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
        }
    }
};

void killNow(QProcess& process) {
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
}

// Runs an SQL query and gives every row's columns joined by "|".
QStringList query(const QString& path, const char* sql) {
    QStringList rows;
    for (const QStringList& columns : testsupport::queryRows(path, QString::fromUtf8(sql)))
        rows << columns.join(QLatin1Char('|'));
    return rows;
}

QStringList integrityCheck(const QString& path) {
    return query(path, "PRAGMA integrity_check");
}

// A tagged text file of `entries` entries of about 700 bytes each.
QByteArray taggedText(int entries) {
    QString text;
    for (int i = 0; i < entries; ++i) {
        text += QStringLiteral("<COMMAND>\nIMPORTED%1\n分類\n要約の一行です。\n<STRACTURE>\n"
                               "IMPORTED%1 [値]\n<EXPLANATION>\n")
                    .arg(i) +
                QStringLiteral("説明の行です。サーボを動かします。\n").repeated(8) +
                QStringLiteral("<EXSAMPLE>\nIMPORTED%1 10 ' 例\n<----\n").arg(i);
    }
    return text.toUtf8();
}

struct CrashFixture {
    testsupport::TempHome home;
    QString database;
    CrashFixture() {
        database = QDir(home.path()).filePath(QStringLiteral("commands.rsd"));
        testsupport::createCommandDatabase(database, {{QStringLiteral("BEFORE")}});
    }
    QString writeFile(const QByteArray& bytes) const {
        QString path = QDir(home.path()).filePath(QStringLiteral("commands.txt"));
        testsupport::writeAll(path, bytes);
        return path;
    }
};

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedAmidSavesKeepsEveryReturnedWrite_data();
    void killedAmidSavesKeepsEveryReturnedWrite();
    void killedAmidImportKeepsNothingOfIt();
    void importThatReturnedIsKeptWhole();
};

void TestCrashSafety::killedAmidSavesKeepsEveryReturnedWrite_data() {
    QTest::addColumn<int>("linesBeforeKill");
    QTest::newRow("after the first insert") << 1;
    QTest::newRow("after 20 saves") << 40;
    QTest::newRow("after 150 saves") << 301;
}

void TestCrashSafety::killedAmidSavesKeepsEveryReturnedWrite() {
    QFETCH(int, linesBeforeKill);
    CrashFixture fixture;
    QProcess helper;
    startHelper(helper, {QStringLiteral("saves"), fixture.database, QStringLiteral("100000")});
    LineReader reader{helper, {}, {}};
    while (reader.lines.size() < linesBeforeKill) {
        QVERIFY2(helper.waitForReadyRead(30000), "the saves stopped before the kill");
        reader.read();
    }
    TAMSA_CHECKED(killNow(helper));
    // What the helper said before it died is still in the pipe.
    reader.read();
    QVERIFY(reader.lines.size() >= linesBeforeKill);

    QCOMPARE(integrityCheck(fixture.database), QStringList{QStringLiteral("ok")});
    const QStringList rows =
        query(fixture.database, "SELECT CommandID, Name, Exsample FROM ROBOBASIC_COMMAND "
                                "ORDER BY CommandID");
    QCOMPARE(rows.value(0), QStringLiteral("1|BEFORE|"));
    int inserted = 0;
    for (const QString& line : std::as_const(reader.lines)) {
        const QStringList words = line.split(u' ');
        QCOMPARE(words.size(), 2);
        const int id = words[1].toInt();
        // Saves give CommandIDs 2, 3, ... in order: row id-1 holds it.
        const QStringList columns = rows.value(id - 1).split(u'|');
        QCOMPARE(columns.value(0), words[1]);
        QCOMPARE(columns.value(1), QStringLiteral("SAVE%1").arg(id - 2));
        if (words[0] == QLatin1String("inserted"))
            ++inserted;
        else
            QCOMPARE(columns.value(2), QStringLiteral("UPDATED %1").arg(id));
    }
    // At most one insert more than were reported: the one that returned
    // just before the kill, unannounced.
    QVERIFY2(rows.size() == 1 + inserted || rows.size() == 2 + inserted,
             qPrintable(QStringLiteral("%1 rows for %2 inserts").arg(rows.size()).arg(inserted)));
}

void TestCrashSafety::killedAmidImportKeepsNothingOfIt() {
    CrashFixture fixture;
    // Far more than SQLite's page cache holds, so that the transaction's
    // pages reach the file itself before the kill, and the journal beside
    // it is what puts the file back.
    const QString file = fixture.writeFile(taggedText(8000));
    const qint64 sizeBefore = QFileInfo(fixture.database).size();
    const QString journal = fixture.database + QStringLiteral("-journal");
    QProcess helper;
    startHelper(helper, {QStringLiteral("import"), fixture.database, file});
    LineReader reader{helper, {}, {}};
    QElapsedTimer clock;
    clock.start();
    while (!(QFileInfo(fixture.database).size() > sizeBefore && QFileInfo::exists(journal))) {
        QVERIFY2(clock.elapsed() < 120000, "the import never wrote into the file");
        helper.waitForReadyRead(5);
        reader.read();
        QVERIFY2(!reader.lines.contains(QStringLiteral("imported")),
                 "the import finished before it could be interrupted");
    }
    TAMSA_CHECKED(killNow(helper));
    reader.read();
    QCOMPARE(reader.lines, QStringList{QStringLiteral("importing")});
    QVERIFY(QFileInfo::exists(journal));

    // The program's own start-up opens the file, which puts it back as it
    // was before the import began.
    {
        testsupport::TempHome home;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        QVERIFY(QFile::rename(fixture.database, home.databaseFile()));
        QVERIFY(QFile::rename(journal, home.databaseFile() + QStringLiteral("-journal")));
        QGuiApplication::setQuitOnLastWindowClosed(false);
        platform::ScriptedPersonGuard person;
        QVERIFY(RbDB::OpenRbDBWindow());
        RbCmdRfcWin* window = RbCmdRfcWin::existing();
        QCOMPARE(window->rowCount(), 1);
        QCOMPARE(window->rowText(0), QStringLiteral("BEFORE"));
        QCOMPARE(person->log, QStringList());
        window->close();
        delete window;
        RbDB::gRbDB.reset();
        QVERIFY(!QFileInfo::exists(home.databaseFile() + QStringLiteral("-journal")));
        QCOMPARE(integrityCheck(home.databaseFile()), QStringList{QStringLiteral("ok")});
        QCOMPARE(query(home.databaseFile(), "SELECT Name FROM ROBOBASIC_COMMAND"),
                 QStringList{QStringLiteral("BEFORE")});
    }
}

void TestCrashSafety::importThatReturnedIsKeptWhole() {
    CrashFixture fixture;
    const QString file = fixture.writeFile(taggedText(300));
    QProcess helper;
    startHelper(helper, {QStringLiteral("import"), fixture.database, file});
    LineReader reader{helper, {}, {}};
    while (!reader.lines.contains(QStringLiteral("imported"))) {
        QVERIFY2(helper.waitForReadyRead(60000), "the import did not return");
        reader.read();
    }
    // Killed right after the button's handler returned.
    TAMSA_CHECKED(killNow(helper));
    reader.read();
    // The file dialog, and no message: the import went through.
    QCOMPARE(reader.lines,
             (QStringList{QStringLiteral("importing"), QStringLiteral("log chooseFile:any"),
                          QStringLiteral("imported")}));

    QCOMPARE(integrityCheck(fixture.database), QStringList{QStringLiteral("ok")});
    const QStringList names =
        query(fixture.database, "SELECT Name FROM ROBOBASIC_COMMAND ORDER BY CommandID");
    QCOMPARE(names.size(), 301);
    QCOMPARE(names.first(), QStringLiteral("BEFORE"));
    QCOMPARE(names.value(1), QStringLiteral("IMPORTED0"));
    QCOMPARE(names.last(), QStringLiteral("IMPORTED299"));
}

QTEST_MAIN(TestCrashSafety)
#include "test_crashsafety.moc"
