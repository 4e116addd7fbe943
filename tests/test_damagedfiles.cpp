// Start-up against damaged and hostile files, through the database module
// and the real reference window: whatever stands where the command database
// should be, the program tells the user what the engine said, ends with a
// failure status or opens normally, never hangs, and leaves the user's file
// byte for byte as it was.

#include "beldbutil.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using testsupport::TempHome;

namespace {

const QString kQuit = QStringLiteral("quit:1");
constexpr uid_t kNobody = 65534;

// The line below the engine's words that names the file (as %FILE%, put in
// by the test that knows it) and says what happened.
QString explanationFor(int code, const QString& message) {
    const QString moveAside = QStringLiteral(" Move it aside (or restore a backup of it) and start "
                                             "the program again: a new database is then made.");
    switch (code) {
    case 1:
        if (message.startsWith(QLatin1String("no such")))
            return QStringLiteral("\"%FILE%\" does not hold the command table: it is empty, "
                                  "damaged or not a command database.") +
                   moveAside;
        return {};
    case 8:
        return QStringLiteral("\"%FILE%\" cannot be written: the file or its folder is read-only.");
    case 10:
        return QStringLiteral("The disk that holds \"%FILE%\" could not be read or written. The "
                              "file may be fine; check the disk or its connection and try again.");
    case 11:
    case 26:
        return QStringLiteral("\"%FILE%\" is damaged or is not a command database.") + moveAside;
    case 14:
        return QStringLiteral("\"%FILE%\" could not be opened.");
    default:
        return {};
    }
}

QString databaseError(int code, const QString& message) {
    const QString explanation = explanationFor(code, message);
    return QStringLiteral("message:Database Error: %1\n\n%2").arg(code).arg(message) +
           (explanation.isEmpty() ? QString() : QStringLiteral("\n\n") + explanation);
}

// The expected messages with the database file's name put in.
QStringList naming(QStringList messages, const QString& file) {
    for (QString& message : messages)
        message.replace(QStringLiteral("%FILE%"), QDir::toNativeSeparators(file));
    return messages;
}

// What a refused save adds below the engine's words.
const QString kNotSaved =
    QStringLiteral("\n\nThe command was not saved. What you typed is still in the fields.");

QByteArray randomBytes(int size, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// A command database of many pages: 300 commands with 1 KB explanations.
QByteArray multiPageDatabase(const QString& scratchFolder) {
    const QString path = QDir(scratchFolder).filePath(QStringLiteral("multipage.rsd"));
    QList<testsupport::CommandFixture> commands;
    for (int i = 0; i < 300; ++i) {
        commands.append({QStringLiteral("CMD%1").arg(i), QStringLiteral("分類"),
                         QStringLiteral("要約"), true, true, QStringLiteral("CMD%1\r").arg(i),
                         QStringLiteral("説明の文です。").repeated(50)});
    }
    testsupport::createCommandDatabase(path, commands);
    QByteArray bytes = testsupport::readAll(path);
    QFile::remove(path);
    return bytes;
}

// A database file made by some other program: a table, but not ours.
QByteArray databaseWithTable(const QString& scratchFolder, const char* createStatement) {
    const QString path = QDir(scratchFolder).filePath(QStringLiteral("other.rsd"));
    {
        store::Database db;
        db.setDatabaseFile(path);
        if (!db.createDatabaseFile())
            qFatal("cannot make the other program's database");
        for (const QString& statement : QString::fromUtf8(createStatement).split(u';')) {
            if (!db.sqlExecute(statement))
                qFatal("cannot make the other program's table");
        }
        // Where the other program's table has no such column, it stays empty.
        static_cast<void>(db.sqlExecute(
            QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name) VALUES ('THEIRS')")));
    }
    QByteArray bytes = testsupport::readAll(path);
    QFile::remove(path);
    return bytes;
}

// What stands at a path, to compare before and after: the bytes of a file,
// or the kind of thing it is.
QByteArray stateOf(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink())
        return "link to " + QFile::encodeName(info.symLinkTarget());
    if (info.isDir())
        return "folder holding " + QDir(path)
                                       .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                       .join(QLatin1Char(','))
                                       .toUtf8();
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
        return "named pipe";
    if (!info.exists())
        return "nothing";
    return "file " + testsupport::readAll(path);
}

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

// What a helper process said, line by line.
QStringList outputLines(QProcess& process) {
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestDamagedFiles : public QObject {
    Q_OBJECT

private slots:
    void init() {
        QGuiApplication::setQuitOnLastWindowClosed(false);
        RbDB::gRbDB.reset();
    }
    void cleanup() {
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
    }

    void damagedFileIsReportedAndKept_data();
    void damagedFileIsReportedAndKept();
    void damagedCommandPagesEndTheStart();
    void damagedLongTextEndsTheStart();
    void damagedTemplateIsNotLeftBehind_data();
    void damagedTemplateIsNotLeftBehind();
    void readOnlyFileOpensAndRefusesSaves_data();
    void readOnlyFileOpensAndRefusesSaves();
    void writableFileSaysNothing();
    void failedCreateLeavesNothingBehind();
    void writeTransactionOfAnotherProgram();
    void exclusiveLockOfAnotherProgram();
    void commandThatCannotBeReadLeavesNothingToEdit();
    void aDiskThatFailsIsNotCalledADamagedFile();
};

void TestDamagedFiles::damagedFileIsReportedAndKept_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QTemporaryDir scratch;
    const QByteArray multiPage = multiPageDatabase(scratch.path());
    const QString noTable = databaseError(1, QStringLiteral("no such table: ROBOBASIC_COMMAND"));
    const QString malformed = databaseError(11, QStringLiteral("database disk image is malformed"));
    const QString notADatabase = databaseError(26, QStringLiteral("file is not a database"));
    const QString cannotOpen = databaseError(14, QStringLiteral("unable to open database file"));

    // To SQLite an empty file is a database without tables.
    QTest::newRow("zero-length file") << "file" << QByteArray() << noTable;
    QTest::newRow("cut to half its pages")
        << "file" << multiPage.left(multiPage.size() / 2) << malformed;
    QTest::newRow("cut inside its first page") << "file" << multiPage.left(1000) << malformed;
    QTest::newRow("cut inside the header") << "file" << multiPage.left(50) << malformed;
    QTest::newRow("random bytes") << "file" << randomBytes(64 * 1024, 8) << notADatabase;
    QTest::newRow("a database without the command table")
        << "file"
        << databaseWithTable(scratch.path(), "CREATE TABLE NOTES (Text); CREATE TABLE "
                                             "ROBOBASIC_COMMANDS (Name); CREATE TABLE "
                                             "ROBOBASIC_COMMAND_OLD (Name)")
        << noTable;
    QTest::newRow("a command table of another shape")
        << "file"
        << databaseWithTable(scratch.path(),
                             "CREATE TABLE ROBOBASIC_COMMAND (CommandID integer PRIMARY KEY, "
                             "Name varchar)")
        << databaseError(1, QStringLiteral("no such column: Classify"));
    QTest::newRow("a folder") << "folder" << QByteArray() << cannotOpen;
    // The template cannot be copied through the link and no database can be
    // made where it points; the link stays for when the drive is back.
    QTest::newRow("a link into a folder that is not there")
        << "dangling link" << QByteArray()
        << QStringLiteral(
               "message:Database Error\n\nThere was an error when creating the database.");
    QTest::newRow("a named pipe") << "named pipe" << QByteArray()
                                  << databaseError(10, QStringLiteral("disk I/O error"));
}

void TestDamagedFiles::damagedFileIsReportedAndKept() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TempHome home;
    // A good template beside it, which must not be used.
    testsupport::createCommandDatabase(home.templateFile(), {{QStringLiteral("TEMPLATE")}});
    const QString file = home.databaseFile();
    const QString folder = QFileInfo(file).path();
    QDir().mkpath(folder);
    if (kind == QLatin1String("file")) {
        testsupport::writeAll(file, bytes);
    } else if (kind == QLatin1String("folder")) {
        QDir().mkpath(file);
        testsupport::writeAll(QDir(file).filePath(QStringLiteral("inside.txt")), "kept");
    } else if (kind == QLatin1String("dangling link")) {
        // Say, a database kept on a drive that is not mounted today.
        QVERIFY(
            QFile::link(QDir(home.path()).filePath(QStringLiteral("drive/commands.rsd")), file));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    const QByteArray before = stateOf(file);
    const QStringList entriesBefore = folderEntries(folder);
    platform::ScriptedPersonGuard person;

    QVERIFY(!RbDB::OpenRbDBWindow());

    QCOMPARE(person->log, naming({message, kQuit}, file));
    QVERIFY(!RbCmdRfcWin::existing());
    QVERIFY(RbDB::gRbDB && !RbDB::gRbDB->isConnected());
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
    QCOMPARE(stateOf(file), before);
    // Nothing made beside it either: no journal, no copy of the template.
    QCOMPARE(folderEntries(folder), entriesBefore);
}

void TestDamagedFiles::damagedCommandPagesEndTheStart() {
    // Damage past the schema shows only when a read reaches it. Start-up
    // reads the command table as the list does, so a damaged page of it is
    // reported there instead of leaving the list silently empty and taking
    // writes into a damaged file.
    const QTemporaryDir scratch;
    const QByteArray good = multiPageDatabase(scratch.path());
    const int pageSize = 4096;
    const int pages = int(good.size() / pageSize);
    QVERIFY(pages > 20);
    for (quint32 seed = 1; seed <= 6; ++seed) {
        TempHome home;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        QByteArray damaged = good;
        // Any page but the first two (the schema and the table's root).
        const int page = 2 + int(seed * 7 % quint32(pages - 2));
        damaged.replace(page * pageSize, pageSize, randomBytes(pageSize, seed));
        testsupport::writeAll(home.databaseFile(), damaged);
        platform::ScriptedPersonGuard person;

        QVERIFY(!RbDB::OpenRbDBWindow());
        QCOMPARE(
            person->log,
            naming({databaseError(11, QStringLiteral("database disk image is malformed")), kQuit},
                   home.databaseFile()));
        QVERIFY(!RbCmdRfcWin::existing());
        QCOMPARE(testsupport::readAll(home.databaseFile()), damaged);
    }
}

void TestDamagedFiles::damagedLongTextEndsTheStart() {
    // The end of a long explanation lives on pages of its own, which neither
    // the schema nor the list reads: only showing that command would. The
    // start-up's check of the whole file finds the damage before the user
    // can save anything into the file.
    TempHome home;
    QDir().mkpath(QFileInfo(home.databaseFile()).path());
    QList<testsupport::CommandFixture> commands;
    for (int i = 0; i < 20; ++i)
        commands.append(testsupport::CommandFixture(QStringLiteral("CMD%1").arg(i)));
    const QString longText = QStringLiteral("長い説明の行です。\r").repeated(2000);
    commands.append(
        testsupport::CommandFixture(QStringLiteral("LONG"), {}, {}, true, true, {}, longText));
    testsupport::createCommandDatabase(home.databaseFile(), commands);
    QByteArray damaged = testsupport::readAll(home.databaseFile());
    // One of the last pages written, which hold the end of the long
    // explanation one after another, each pointing to the next.
    damaged.replace(damaged.size() - 3 * 4096, 4096, randomBytes(4096, 21));
    testsupport::writeAll(home.databaseFile(), damaged);
    const QStringList entriesBefore = folderEntries(QFileInfo(home.databaseFile()).path());
    platform::ScriptedPersonGuard person;

    QVERIFY(!RbDB::OpenRbDBWindow());

    QCOMPARE(person->log,
             naming({databaseError(11, QStringLiteral("database disk image is malformed")), kQuit},
                    home.databaseFile()));
    QVERIFY(!RbCmdRfcWin::existing());
    QVERIFY(RbDB::gRbDB && !RbDB::gRbDB->isConnected());
    QCOMPARE(testsupport::readAll(home.databaseFile()), damaged);
    QCOMPARE(folderEntries(QFileInfo(home.databaseFile()).path()), entriesBefore);
}

void TestDamagedFiles::damagedTemplateIsNotLeftBehind_data() {
    QTest::addColumn<QByteArray>("templateBytes");
    QTest::addColumn<QString>("message");
    const QTemporaryDir scratch;
    const QByteArray multiPage = multiPageDatabase(scratch.path());
    QTest::newRow("empty") << QByteArray()
                           << databaseError(1, QStringLiteral("no such table: ROBOBASIC_COMMAND"));
    QTest::newRow("cut short") << multiPage.left(multiPage.size() / 3)
                               << databaseError(11,
                                                QStringLiteral("database disk image is malformed"));
    QTest::newRow("random bytes") << randomBytes(8192, 3)
                                  << databaseError(26, QStringLiteral("file is not a database"));
}

void TestDamagedFiles::damagedTemplateIsNotLeftBehind() {
    QFETCH(QByteArray, templateBytes);
    QFETCH(QString, message);
    TempHome home;
    testsupport::writeAll(home.templateFile(), templateBytes);
    {
        platform::ScriptedPersonGuard person;
        QVERIFY(!RbDB::OpenRbDBWindow());
        QCOMPARE(person->log, naming({message, kQuit}, home.databaseFile()));
        QVERIFY(!RbCmdRfcWin::existing());
    }
    // The copy made from it is gone again, so that the next start, once the
    // installation is mended, copies the template afresh.
    QVERIFY(!QFileInfo::exists(home.databaseFile()));
    QVERIFY(folderEntries(QFileInfo(home.databaseFile()).path()).isEmpty());
    QCOMPARE(testsupport::readAll(home.templateFile()), templateBytes);

    RbDB::gRbDB.reset();
    QFile::remove(home.templateFile());
    testsupport::createCommandDatabase(home.templateFile(), {{QStringLiteral("MENDED")}});
    platform::ScriptedPersonGuard person;
    QVERIFY(RbDB::OpenRbDBWindow());
    QCOMPARE(person->log, QStringList());
    QCOMPARE(RbCmdRfcWin::existing()->rowText(0), QStringLiteral("MENDED"));
}

void TestDamagedFiles::readOnlyFileOpensAndRefusesSaves_data() {
    QTest::addColumn<QFile::Permissions>("filePermissions");
    QTest::addColumn<QFile::Permissions>("folderPermissions");
    QTest::addColumn<QString>("saveError");
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                   QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions writeNone = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const QFile::Permissions exec = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QTest::newRow("file not writable")
        << (all & ~writeNone & ~exec) << all
        << QStringLiteral(
               "Database Error: 8\\n\\nattempt to write a readonly database\\n\\n\"%FILE%\" "
               "cannot be written: the file or its folder is read-only.");
    QTest::newRow("folder not writable")
        << (all & ~exec) << (all & ~writeNone)
        << QStringLiteral(
               "Database Error: 8\\n\\nattempt to write a readonly database\\n\\n\"%FILE%\" "
               "cannot be written: the file or its folder is read-only.");
}

void TestDamagedFiles::readOnlyFileOpensAndRefusesSaves() {
    // Write permission does not bind root, so the start-up runs in a second
    // process as an ordinary user.
    QFETCH(QFile::Permissions, filePermissions);
    QFETCH(QFile::Permissions, folderPermissions);
    QFETCH(QString, saveError);
    TempHome home;
    const QString folder = QFileInfo(home.databaseFile()).path();
    QDir().mkpath(folder);
    testsupport::createCommandDatabase(home.databaseFile(), {{QStringLiteral("READ ME")}});
    const QByteArray before = testsupport::readAll(home.databaseFile());
    QVERIFY(QFile::setPermissions(home.databaseFile(), filePermissions));
    QVERIFY(QFile::setPermissions(folder, folderPermissions));
    // The other user must reach the file through the test's folders.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther;
    QVERIFY(QFile::setPermissions(home.path(), open));
    const uid_t user = getuid() == 0 ? kNobody : getuid();

    QProcess helper;
    helper.start(QStringLiteral(TAMSA_TESTHELPER),
                 {QStringLiteral("start-as-user"), QString::number(user), home.resources()});
    QVERIFY(helper.waitForFinished(60000));
    const QStringList output = outputLines(helper);
    QVERIFY(QFile::setPermissions(folder, open | QFile::WriteOwner));
    if (helper.exitCode() == 77)
        QSKIP(qPrintable(QStringLiteral("cannot run as an unprivileged user here: ") +
                         output.value(0)));
    QCOMPARE(helper.exitCode(), 0);

    // Start-up says once that changes cannot be saved, and browsing works;
    // a save is still refused with the engine's words, and what was typed
    // stays in the fields for the user to keep elsewhere.
    QCOMPARE(
        output,
        (QStringList{QStringLiteral("window shown"), QStringLiteral("name field TYPED BY THE USER"),
                     QStringLiteral("save button enabled"),
                     QStringLiteral("log message:The command reference \"%1\" can be "
                                    "browsed, but changes cannot be saved: the file or its "
                                    "folder cannot be written.")
                         .arg(home.databaseFile()),
                     QStringLiteral("log message:") +
                         QString(saveError).replace(QStringLiteral("%FILE%"), home.databaseFile()) +
                         QString(kNotSaved).replace(QLatin1Char('\n'), QStringLiteral("\\n"))}));
    QCOMPARE(testsupport::readAll(home.databaseFile()), before);
}

void TestDamagedFiles::writableFileSaysNothing() {
    // The same start as the user who owns the file: no word about saving.
    TempHome home;
    QDir().mkpath(QFileInfo(home.databaseFile()).path());
    testsupport::createCommandDatabase(home.databaseFile(), {{QStringLiteral("MINE")}});
    platform::ScriptedPersonGuard person;
    QVERIFY(RbDB::OpenRbDBWindow());
    QCOMPARE(person->log, QStringList());
}

void TestDamagedFiles::failedCreateLeavesNothingBehind() {
    // A first run on a full disk, with no template to copy: the new file can
    // be made, but not the table in it. The start ends with the create
    // error, and the next start, with room again, creates the database.
    TempHome home;
    const QString folder = QFileInfo(home.databaseFile()).path();
    QProcess helper;
    helper.start(QStringLiteral(TAMSA_TESTHELPER),
                 {QStringLiteral("start-on-full-disk"), home.resources()});
    QVERIFY(helper.waitForFinished(60000));
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(outputLines(helper),
             (QStringList{QStringLiteral("no window"), QStringLiteral("log beep"),
                          QStringLiteral("log message:Database file is not found..."),
                          QStringLiteral("log message:Database Error\\n\\nThere was an error "
                                         "when creating the database."),
                          QStringLiteral("log quit:1")}));
    QCOMPARE(folderEntries(folder), QStringList());

    platform::ScriptedPersonGuard person;
    QVERIFY(RbDB::OpenRbDBWindow());
    QCOMPARE(person->log, (QStringList{QStringLiteral("beep"),
                                       QStringLiteral("message:Database file is not found...")}));
    QVERIFY(RbCmdRfcWin::existing());
    QCOMPARE(RbCmdRfcWin::existing()->rowCount(), 0);
    QCOMPARE(folderEntries(folder), QStringList{RbDB::kDatabaseFileName});
}

void TestDamagedFiles::writeTransactionOfAnotherProgram() {
    TempHome home;
    QDir().mkpath(QFileInfo(home.databaseFile()).path());
    testsupport::createCommandDatabase(home.databaseFile(), {{QStringLiteral("MINE")}});
    const QByteArray before = testsupport::readAll(home.databaseFile());
    QProcess other;
    other.start(QStringLiteral(TAMSA_TESTHELPER),
                {QStringLiteral("hold-lock"), home.databaseFile(), QStringLiteral("write")});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(outputLines(other), QStringList{QStringLiteral("locked")});
    platform::ScriptedPersonGuard person;

    // Reading goes on beside another program's write transaction.
    QVERIFY(RbDB::OpenRbDBWindow());
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    QCOMPARE(window->rowText(0), QStringLiteral("MINE"));
    NewCmd(window)->click();
    NameEF(window)->setText(QStringLiteral("TYPED"));
    SaveCmd(window)->click();
    // A save waits a while for the other program, then says why it failed
    // and keeps what was typed.
    QCOMPARE(person->log,
             QStringList{databaseError(5, QStringLiteral("database is locked")) + kNotSaved});
    QCOMPARE(NameEF(window)->text(), QStringLiteral("TYPED"));
    QVERIFY(SaveCmd(window)->isEnabled());
    QCOMPARE(testsupport::readAll(home.databaseFile()), before);

    // Once the other program is done, the same save goes through.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    SaveCmd(window)->click();
    QCOMPARE(person->log.size(), 1);
    QCOMPARE(window->rowCount(), 2);
    QCOMPARE(window->rowText(1), QStringLiteral("TYPED"));
}

void TestDamagedFiles::exclusiveLockOfAnotherProgram() {
    TempHome home;
    QDir().mkpath(QFileInfo(home.databaseFile()).path());
    testsupport::createCommandDatabase(home.databaseFile(), {{QStringLiteral("MINE")}});
    const QByteArray before = testsupport::readAll(home.databaseFile());
    QProcess other;
    other.start(QStringLiteral(TAMSA_TESTHELPER),
                {QStringLiteral("hold-lock"), home.databaseFile(), QStringLiteral("exclusive")});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(outputLines(other), QStringList{QStringLiteral("locked")});
    platform::ScriptedPersonGuard person;

    // Not even the schema can be read: start-up waits a while, reports it
    // and ends, without a window.
    QVERIFY(!RbDB::OpenRbDBWindow());
    QCOMPARE(person->log,
             (QStringList{databaseError(5, QStringLiteral("database is locked")), kQuit}));
    QVERIFY(!RbCmdRfcWin::existing());

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    QCOMPARE(testsupport::readAll(home.databaseFile()), before);
}

// A command that cannot be read when it is chosen (another program holds the
// file) is reported, and the page shows no other command in its place: 編集
// has nothing to open.
void TestDamagedFiles::commandThatCannotBeReadLeavesNothingToEdit() {
    TempHome home;
    QDir().mkpath(QFileInfo(home.databaseFile()).path());
    testsupport::createCommandDatabase(home.databaseFile(),
                                       {{QStringLiteral("FIRST")}, {QStringLiteral("SECOND")}});
    platform::ScriptedPersonGuard person;
    QVERIFY(RbDB::OpenRbDBWindow());
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    QVERIFY(window);
    QVERIFY(CmdEF(window)->toPlainText().contains(QStringLiteral("FIRST")));

    QProcess other;
    other.start(QStringLiteral(TAMSA_TESTHELPER),
                {QStringLiteral("hold-lock"), home.databaseFile(), QStringLiteral("exclusive")});
    QVERIFY(other.waitForReadyRead(30000));
    QCOMPARE(outputLines(other), QStringList{QStringLiteral("locked")});
    window->selectRow(1);
    QCOMPARE(person->log, QStringList{databaseError(5, QStringLiteral("database is locked"))});
    QVERIFY(!CmdEF(window)->toPlainText().contains(QStringLiteral("FIRST")));
    QVERIFY(!EditCmd(window)->isEnabled());
    QCOMPARE(NameEF(window)->text(), QString());

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(30000));
    // Once the file can be read again, choosing the row shows it.
    window->selectRow(0);
    window->selectRow(1);
    QVERIFY(CmdEF(window)->toPlainText().contains(QStringLiteral("SECOND")));
    QVERIFY(EditCmd(window)->isEnabled());
}

// The engine calls a page the disk failed to give "malformed": the message
// tells a disk that cannot be read from a damaged file by reading the file.
void TestDamagedFiles::aDiskThatFailsIsNotCalledADamagedFile() {
    TempHome home;
    const QString damaged = QDir(home.path()).filePath(QStringLiteral("damaged.rsd"));
    testsupport::writeAll(damaged, QByteArray(4096, 'q'));
    const QString malformed = QStringLiteral("database disk image is malformed");
    QVERIFY(
        BelDbUtil::explanationOf(11, malformed, damaged).contains(QStringLiteral("is damaged")));
    // A file whose reading fails with an I/O error (reading a process's
    // memory at its start does), as a failing disk's does.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFileInfo::exists(unreadable))
        QSKIP("no /proc on this system");
    const QString explained = BelDbUtil::explanationOf(11, malformed, unreadable);
    QVERIFY2(explained.contains(QStringLiteral("could not be read or written")),
             qPrintable(explained));
}

QTEST_MAIN(TestDamagedFiles)
#include "test_damagedfiles.moc"
