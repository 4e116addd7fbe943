/*
 * Starts the built program with --check in a child process and compares its exit status, standard
 * output and standard error with what the fixture programs should give. Each test goes through
 * check(), which returns a Run, and each test or data row gets a fresh temporary home that is
 * dropped afterwards. The expected statuses are 0 when no finding reaches the severity threshold,
 * 1 when one does, and 2 when a file cannot be read or the arguments are refused. Findings are
 * expected on standard output and complaints on standard error, so the tests look at the two
 * apart.
 */
#include "boundedfile.h"
#include "database.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// `tamsareferences --check` as editors and build tools run it: the program
// itself in a process of its own, without a display, on a home folder of the
// test's own.
namespace {

// Absolute, because it is both the child's working directory and the prefix of a path that the
// test process itself opens as standard input.
const QString kFixtures = QStringLiteral(TAMSA_SOURCE_DIR "/tests/fixtures/programs");

struct Run {
    // Stays -1 when the child does not finish normally, which matches none of the expected
    // statuses 0, 1 and 2.
    int status = -1;
    // One entry for each non-empty line of standard output, so its size is the number of findings
    // in the plain text format.
    QStringList out;
    QString err;
};

// `input` is written to the standard input; `inputFile`, when given, is
// the standard input instead.
Run check(const QStringList& arguments, const QByteArray& input = {},
          const QString& inputFile = QString()) {
    QProcess process;
    // Copied at the time of the call, so variables that the test process has changed by then reach
    // the child too.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display at all: a check must not need one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The xcb platform cannot start without a display, so a check that created a GUI application
    // would abort here and show up as status -1.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    // Lets tests pass bare fixture names, which then come back unchanged at the start of each
    // finding, as in "faults_ja.bas:6:22:".
    process.setWorkingDirectory(kFixtures);
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    process.start(QStringLiteral(TAMSA_PROGRAM),
                  QStringList{QStringLiteral("--check")} + arguments);
    // Closing the channel gives the child its end of file. Without it, a program reading "-" would
    // wait for more input until the timeout below. This holds for empty input as well.
    if (inputFile.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // A crash or a run of more than 60 seconds gives a default Run, so a hang fails the caller's
    // status comparison instead of blocking the suite. Waiting also collects both output pipes, so
    // the child cannot stall on a full one.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    Run run;
    run.status = process.exitCode();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Skipping empty parts drops the piece after the last newline. Silent runs therefore compare
    // equal to an empty QStringList.
    run.out = out.split(u'\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestProgramCheckCli : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row as well as each plain test, so a file or database left in one home
    // cannot affect the next run.
    void init() { m_home = std::make_unique<testsupport::TempHome>(); }
    void cleanup() { m_home.reset(); }

    void soundProgramsGiveNothing_data();
    void soundProgramsGiveNothing();
    void faultsAtTheirLines();
    void filesThatCannotBeRead_data();
    void filesThatCannotBeRead();
    void standardInput();
    void noFileToCheck();
    void theUsersDatabaseIsTheReference();
    void severityThreshold_data();
    void severityThreshold();
    void standardInputAndDevice();
    void jsonAndSarif();
    void unknownOptionValues_data();
    void unknownOptionValues();

private:
    std::unique_ptr<testsupport::TempHome> m_home;
};

void TestProgramCheckCli::soundProgramsGiveNothing_data() {
    QTest::addColumn<QString>("file");
    for (const char* file : {"humanoid_ko_cp949.bas", "humanoid_ja_sjis.bas", "arm_c2000_utf8.bas"})
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestProgramCheckCli::soundProgramsGiveNothing() {
    QFETCH(QString, file);
    const Run run = check({file});
    // The output is compared before the status because QCOMPARE leaves the test at the first
    // mismatch; an unexpected finding is then shown itself, not just a differing number.
    QCOMPARE(run.out, QStringList());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
}

void TestProgramCheckCli::faultsAtTheirLines() {
    Run run = check({QStringLiteral("faults_ja.bas")});
    // The whole list is compared, so the order by line, the 1-based positions, the wording and the
    // rule codes are all fixed. A change to any message has to be made here too.
    QCOMPARE(run.out,
             (QStringList{
                 "faults_ja.bas:6:22: error: \"旋回\" is not a label of this program [RB101]",
                 QStringLiteral("faults_ja.bas:15:2: warning: servos 6, 7, 8 are moved here, "
                                "but they can be reached from the program's start without a "
                                "MOTOR that enables them [RB201]"),
                 "faults_ja.bas:17:8: error: \"後退\" is not a label of this program [RB101]",
                 QStringLiteral("faults_ja.bas:18:2: warning: BEEP is not available on the "
                                "MR-C3000 controllers this program is checked for [RB301]"),
                 QStringLiteral("faults_ja.bas:21:2: note: SPIN is not in the reference (the "
                                "reference may lack a newer keyword) [RB401]"),
                 QStringLiteral("faults_ja.bas:23:1: error: label \"予備\" is defined twice (first "
                                "on line 20) [RB102]"),
             }));
    // The three errors in the list decide this; the warnings and the note would leave the status
    // at 0.
    QCOMPARE(run.status, 1);

    // A warning alone is no error.
    run = check({QStringLiteral("faults_motor_cp949.bas")});
    QCOMPARE(run.out.size(), 1);
    QVERIFY2(run.out[0].startsWith(QStringLiteral("faults_motor_cp949.bas:5:2: warning: servos 0, "
                                                  "1, 2, 3, 4, 5 are moved here")),
             qPrintable(run.out[0]));
    QCOMPARE(run.status, 0);

    // Several files: each finding names its own.
    run = check({QStringLiteral("arm_c2000_utf8.bas"), QStringLiteral("faults_ja.bas")});
    // The first file adds no lines, so these are the same six findings as when faults_ja.bas is
    // checked alone.
    QCOMPARE(run.out.size(), 6);
    QVERIFY(run.out[0].startsWith(QStringLiteral("faults_ja.bas:6:22: error: ")));
    QCOMPARE(run.status, 1);
}

void TestProgramCheckCli::filesThatCannotBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    // No branch of the test creates anything for this kind, so the path simply does not exist.
    QTest::newRow("missing") << QStringLiteral("missing") << "No such file";
    QTest::newRow("undecodable") << QStringLiteral("undecodable") << "none of the encodings";
    QTest::newRow("directory") << QStringLiteral("directory") << "is a directory";
    QTest::newRow("named pipe") << QStringLiteral("fifo") << "not a regular file";
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << "not a regular file";
    QTest::newRow("link to /dev/zero") << QStringLiteral("link-to-zero") << "not a regular file";
    QTest::newRow("oversized") << QStringLiteral("oversized") << "too large for a program";
    QTest::newRow("growing") << QStringLiteral("growing") << "too large for a program";
}

// Makes one unreadable path for each kind and passes it ahead of a readable program with known
// faults. This shows that the failure is reported without ending the run, and that status 2 wins
// over the 1 those faults would give.
void TestProgramCheckCli::filesThatCannotBeRead() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QString path = QDir(m_home->path()).filePath(QStringLiteral("prog.bas"));
    QProcess writer;
    if (kind == QLatin1String("undecodable")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text before the two 0xFF bytes is plain ASCII, so only those bytes can make the
        // decoding fail.
        file.write("MOTOR G24\r\nMOVE G6A,100 ' \xFF\xFF\r\n");
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("fifo")) {
        // Nothing opens the pipe for writing, so a program that opened it for reading in the
        // ordinary blocking way would hang until check() gives up.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("/dev/zero")) {
        path = kind;
    } else if (kind == QLatin1String("link-to-zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (kind == QLatin1String("oversized")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MOVE G6A,100\r\n");
        // 2 to the power 36 bytes is 64 GiB. The cast is needed because the shift does not fit a
        // 32-bit int. Growing a file by resize writes no data, so file systems with sparse files
        // need hardly any disk space for it.
        QVERIFY(file.resize(qint64(1) << 36));
    } else if (kind == QLatin1String("growing")) {
        // Another program appending to it without end, as `yes >> prog.bas`.
        QFile(path).open(QIODevice::WriteOnly);
        // The path travels as the shell's $0, so it needs no quoting of its own inside the script.
        // With exec, yes takes the shell's place and kill() below stops the writer itself, not
        // just a shell around it.
        writer.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("exec yes MOVE >> \"$0\""), path});
        QVERIFY(writer.waitForStarted());
        // The check must start only once the file is past the limit; otherwise it could still read
        // a small, valid program. A new QFileInfo on each try avoids a cached size.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > reference::kProgramHardSizeLimit, 30000);
    }
    // The faults are still reported, the unreadable file named, and the
    // status says the file was not read.
    const Run run = check({path, QStringLiteral("faults_ja.bas")});
    // Stopped before the comparisons, since a failing one returns at once and the file would go on
    // growing until the QProcess is destroyed. For the other kinds no process was started and both
    // calls do nothing.
    writer.kill();
    writer.waitForFinished();
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(path) && run.err.contains(said), qPrintable(run.err));
    // One newline means one line of complaint: the failure is reported once, and the readable file
    // adds nothing to standard error.
    QCOMPARE(run.err.count(u'\n'), 1);
    QCOMPARE(run.out.size(), 6);
    for (const QString& line : run.out)
        QVERIFY(line.startsWith(QStringLiteral("faults_ja.bas:")));
}

// "-" is the standard input, read to the same bound as a file.
void TestProgramCheckCli::standardInput() {
    Run run = check({QStringLiteral("-")}, {}, kFixtures + QStringLiteral("/faults_ja.bas"));
    QCOMPARE(run.status, 1);
    QCOMPARE(run.out.size(), 6);
    // The findings match those of the named file, with "-" standing where the file name would be.
    QVERIFY2(run.out.first().startsWith(QStringLiteral("-:6:22: error: ")),
             qPrintable(run.out.first()));

    // An endless input: only a bound on the reading lets this run finish, and the status is that
    // of an unreadable file.
    run = check({QStringLiteral("-")}, {}, QStringLiteral("/dev/zero"));
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QStringLiteral("too large for a program")), qPrintable(run.err));
}

void TestProgramCheckCli::noFileToCheck() {
    const Run run = check({});
    QCOMPARE(run.status, 2);
    QCOMPARE(run.out, QStringList());
    QVERIFY2(run.err.contains(QStringLiteral("--check")), qPrintable(run.err));
}

// The user's own database is what the programs are checked against: a
// command taken out of it is no longer known.
void TestProgramCheckCli::theUsersDatabaseIsTheReference() {
    QVERIFY(QDir().mkpath(QFileInfo(m_home->databaseFile()).path()));
    QVERIFY(QFile::copy(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"),
                        m_home->databaseFile()));
    // QFile::copy carries the source's permissions over, so a read-only resource would give a copy
    // from which the DELETE below could not remove the row.
    QFile(m_home->databaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        store::Database database;
        database.setDatabaseFile(m_home->databaseFile());
        QVERIFY(database.connect());
        QVERIFY(database.sqlExecute(
            QStringLiteral("DELETE FROM ROBOBASIC_COMMAND WHERE Name = 'ACCEL'")));
    }
    // Taken after the delete, once the database object is gone, so that any later difference comes
    // from the checked program. If the open fails, the empty array cannot equal the database's
    // content at the end.
    const QByteArray before = [this] {
        QFile file(m_home->databaseFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const Run run = check({QStringLiteral("arm_c2000_utf8.bas")});
    // The same fixture gives no findings in soundProgramsGiveNothing, so this note comes from the
    // deleted row alone. As a note it stays below the default threshold, hence status 0.
    QCOMPARE(run.out, QStringList{"arm_c2000_utf8.bas:22:5: note: ACCEL is not in the reference "
                                  "(the reference may lack a newer keyword) [RB401]"});
    QCOMPARE(run.status, 0);
    // Read, never written.
    QFile after(m_home->databaseFile());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestProgramCheckCli::severityThreshold_data() {
    QTest::addColumn<QString>("severity");
    QTest::addColumn<int>("status");
    // faults_motor_cp949.bas has one warning and nothing else.
    QTest::newRow("error (the default)") << QString() << 0;
    QTest::newRow("warning") << QStringLiteral("--severity=warning") << 1;
    QTest::newRow("note") << QStringLiteral("--severity=note") << 1;
}

void TestProgramCheckCli::severityThreshold() {
    QFETCH(QString, severity);
    QFETCH(int, status);
    QStringList arguments{QStringLiteral("faults_motor_cp949.bas")};
    // The default row passes no option at all, not an empty one, which the program could take for
    // a file name.
    if (!severity.isEmpty())
        arguments.prepend(severity);
    const Run run = check(arguments);
    // The threshold changes only the exit status; the warning is printed in all three rows.
    QCOMPARE(run.out.size(), 1);
    QCOMPARE(run.status, status);
}

// "-" reads the program from the standard input; a program without
// '$DEVICE is checked without the family's rules, said once, or for the
// family --device names.
void TestProgramCheckCli::standardInputAndDevice() {
    const QByteArray program = "MOTOR 6\nBEEP\nMOVE 100,100,100,100,100,100,100\n";
    // Two programs are named, yet the note may appear only once, and it has to carry the number 2.
    Run run = check({QStringLiteral("-"), QStringLiteral("-")}, program);
    QCOMPARE(run.out, QStringList());
    QCOMPARE(run.err.count(QStringLiteral("note:")), 1);
    QVERIFY2(run.err.contains(QStringLiteral(": 2;")), qPrintable(run.err));
    QCOMPARE(run.status, 0);

    run = check({QStringLiteral("--device"), QStringLiteral("MRC2000"), QStringLiteral("-")},
                program);
    // Column 30 is the seventh value: MOVE and a space fill columns 1 to 5, and each value with
    // its comma takes four, so the seventh starts at 6 + 6 * 4 = 30. BEEP is not reported for this
    // family.
    QCOMPARE(run.out, QStringList{"-:3:30: error: MOVE gives 7 positions, but MOVE moves 6 "
                                  "servos [RB304]"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 1);

    // The other family turns the result round: BEEP is now the one finding and the seven positions
    // are accepted. This also covers the spelling of the option with an equals sign.
    run = check({QStringLiteral("--device=MRC3024"), QStringLiteral("-")}, program);
    QCOMPARE(run.out.size(), 1);
    QVERIFY2(run.out[0].startsWith(QStringLiteral("-:2:1: warning: BEEP")), qPrintable(run.out[0]));
}

void TestProgramCheckCli::jsonAndSarif() {
    Run run = check({QStringLiteral("--format=json"), QStringLiteral("faults_motor_cp949.bas")});
    QJsonParseError error;
    // Joining the lines again restores the document except for empty lines, which mean nothing
    // between JSON tokens.
    const QJsonDocument json = QJsonDocument::fromJson(run.out.join(u'\n').toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(json.array().size(), 1);
    const QJsonObject finding = json.array().at(0).toObject();
    // A missing key reads as an empty string or 0 in Qt's JSON classes, so an absent field fails
    // its comparison here just as a wrong one does.
    QCOMPARE(finding.value(QStringLiteral("file")).toString(),
             QStringLiteral("faults_motor_cp949.bas"));
    QCOMPARE(finding.value(QStringLiteral("line")).toInt(), 5);
    QCOMPARE(finding.value(QStringLiteral("column")).toInt(), 2);
    QCOMPARE(finding.value(QStringLiteral("endColumn")).toInt(), 6);
    QCOMPARE(finding.value(QStringLiteral("severity")).toString(), QStringLiteral("warning"));
    QCOMPARE(finding.value(QStringLiteral("code")).toString(), QStringLiteral("RB201"));
    QCOMPARE(finding.value(QStringLiteral("related")).toArray().size(), 1);

    run = check({QStringLiteral("--format=sarif"), QStringLiteral("faults_ja.bas")});
    // No parse error is asked for: text that does not parse gives an empty object, and the version
    // comparison then fails.
    const QJsonObject sarif = QJsonDocument::fromJson(run.out.join(u'\n').toUtf8()).object();
    QCOMPARE(sarif.value(QStringLiteral("version")).toString(), QStringLiteral("2.1.0"));
    const QJsonObject sarifRun = sarif.value(QStringLiteral("runs")).toArray().at(0).toObject();
    const QJsonArray results = sarifRun.value(QStringLiteral("results")).toArray();
    QCOMPARE(results.size(), 6);
    const QJsonObject first = results.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("ruleId")).toString(), QStringLiteral("RB101"));
    QCOMPARE(first.value(QStringLiteral("level")).toString(), QStringLiteral("error"));
    // A missing step in this chain gives an empty value instead of a crash, ending in 0 for line
    // and column. The expected 6 and 22 are the position that the text format prints for the same
    // finding.
    const QJsonObject region = first.value(QStringLiteral("locations"))
                                   .toArray()
                                   .at(0)
                                   .toObject()
                                   .value(QStringLiteral("physicalLocation"))
                                   .toObject()
                                   .value(QStringLiteral("region"))
                                   .toObject();
    QCOMPARE(region.value(QStringLiteral("startLine")).toInt(), 6);
    QCOMPARE(region.value(QStringLiteral("startColumn")).toInt(), 22);
    QCOMPARE(run.status, 1);
}

void TestProgramCheckCli::unknownOptionValues_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("format") << QStringList{"--format=xml", "faults_ja.bas"};
    QTest::newRow("severity") << QStringList{"--severity=fatal", "faults_ja.bas"};
    QTest::newRow("device") << QStringList{"--device=ARDUINO", "faults_ja.bas"};
}

void TestProgramCheckCli::unknownOptionValues() {
    QFETCH(QStringList, arguments);
    const Run run = check(arguments);
    QCOMPARE(run.status, 2);
    // faults_ja.bas would give six findings, so empty output shows that a bad option value stops
    // the run before anything is reported.
    QCOMPARE(run.out, QStringList());
    // The part after the first equals sign, such as "xml" from "--format=xml", has to be named in
    // the complaint.
    QVERIFY2(run.err.contains(arguments[0].section(u'=', 1)), qPrintable(run.err));
}

// Runs the tests under a QCoreApplication, so the test program needs no display either. The moc
// include below it is required because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TestProgramCheckCli)
#include "test_programcheckcli.moc"
