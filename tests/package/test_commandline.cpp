// The program's command line, run as a user runs it: --help and --version
// answer without a display and without touching the user's files; anything
// else it does not know is refused before a window or the database is used.
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs the program with a fresh home folder and an environment without any
// display: no X11 or Wayland display and no Qt platform unless one is given.
// The sanitizers' settings go along, for runs of an instrumented build.
Run runProgram(const QString& home, const QStringList& arguments, const QString& platform = {}) {
    QProcessEnvironment environment;
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    for (const QString& name : system.keys()) {
        if (name.endsWith(QStringLiteral("SAN_OPTIONS")))
            environment.insert(name, system.value(name));
    }
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(TAMSA_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList filesUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");

        const QStringList help = {QStringLiteral("Usage:"), QStringLiteral("-h, --help"),
                                  QStringLiteral("-v, --version"),
                                  QStringLiteral("ROBOBASIC_COMMAND.rsd")};
        const QStringList version = {
            QStringLiteral("TamsaReferences %1\n").arg(QStringLiteral(TAMSA_VERSION_STRING))};
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << help;
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << help;
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
        QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
        // Qt's own options do not stand in the way of the answer.
        QTest::newRow("--version beside a Qt option")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("--version")}
            << version;
    }

    void answersWithoutDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QTemporaryDir home;
        QVERIFY(home.isValid());

        const Run run = runProgram(home.path(), arguments);

        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        if (expected.size() == 1 && expected.front().endsWith(QLatin1Char('\n')))
            QCOMPARE(run.out, expected.front());
        for (const QString& part : expected)
            QVERIFY2(run.out.contains(part), qPrintable(part + QStringLiteral(" in:\n") + run.out));
        // Nothing is created in the home folder: no Documents folder, no
        // database, not even a settings or cache file.
        QCOMPARE(filesUnder(home.path()), QStringList());
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("complaint");

        QTest::newRow("unknown long option")
            << QStringList{QStringLiteral("--bogus")} << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("unknown short option")
            << QStringList{QStringLiteral("-x")} << QStringLiteral("Unknown option 'x'");
        QTest::newRow("a file name")
            << QStringList{QStringLiteral("ROBOBASIC_COMMAND.rsd")}
            << QStringLiteral("Unexpected argument 'ROBOBASIC_COMMAND.rsd'");
    }

    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, complaint);
        QTemporaryDir home;
        QVERIFY(home.isValid());

        const Run run = runProgram(home.path(), arguments, QStringLiteral("offscreen"));

        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("tamsareferences: ") + complaint),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("--help")));
        // Refused before the database is provisioned.
        QVERIFY(!QDir(home.filePath(QStringLiteral("Documents"))).exists());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
