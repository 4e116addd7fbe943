// The program's command line, run as a user runs it: --help and --version
// answer without a display and without touching the user's files; anything
// else it does not know is refused before a window or the database is used.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

// An environment without any display: no X11 or Wayland display and no Qt
// platform unless one is given. The sanitizers' settings go along, for runs
// of an instrumented build. The home folder's own temporary folder holds the
// socket of the one running program, apart from every other test's.
QProcessEnvironment programEnvironment(const QString& home, const QString& platform) {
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
    QDir(home).mkpath(QStringLiteral("tmp"));
    environment.insert(QStringLiteral("TMPDIR"), QDir(home).filePath(QStringLiteral("tmp")));
    // Without a runtime folder, the socket goes to a folder of the user's
    // own in TMPDIR.
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    return environment;
}

// Runs the program with a fresh home folder and an environment without any
// display (see programEnvironment).
Run runProgram(const QString& home, const QStringList& arguments, const QString& platform = {}) {
    const QProcessEnvironment environment = programEnvironment(home, platform);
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

// The socket the running program listens on, in the home's temporary
// folder; empty while there is none.
QString socketFile(const QString& home) {
    const QDir tmp(QDir(home).filePath(QStringLiteral("tmp/tamsareferences-%1").arg(::getuid())));
    // The instance's lock file beside it is made first: a slow start (under
    // the sanitizers) shows it alone for a while, and it is no socket.
    QStringList sockets =
        tmp.entryList({QStringLiteral("tamsareferences-*")}, QDir::System | QDir::Files);
    sockets.removeIf([](const QString& name) { return name.endsWith(QLatin1String(".lock")); });
    return sockets.isEmpty() ? QString() : tmp.filePath(sockets.first());
}

// Whether a program answers on the socket.
bool answers(const QString& socket) {
    QLocalSocket probe;
    probe.connectToServer(socket);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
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

        const QStringList help = {
            QStringLiteral("Usage:"), QStringLiteral("-h, --help"), QStringLiteral("-v, --version"),
            QStringLiteral("ROBOBASIC_COMMAND.rsd"), QStringLiteral("[PROGRAM...]")};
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
        QCOMPARE(filesUnder(home.path()),
                 QStringList{QDir(home.path()).filePath(QStringLiteral("tmp"))});
    }

    // --help fits a terminal of 80 columns in every language, a wide
    // (Japanese) character taking two; the usage line, which holds the
    // program's path, aside.
    void helpFitsEightyColumns_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("heading");
        QTest::newRow("C") << QStringLiteral("C.UTF-8") << QStringLiteral("Options:");
        QTest::newRow("English") << QStringLiteral("en_US.UTF-8") << QStringLiteral("Options:");
        QTest::newRow("Japanese") << QStringLiteral("ja_JP.UTF-8") << QStringLiteral("オプション:");
    }
    void helpFitsEightyColumns() {
        QFETCH(QString, locale);
        QFETCH(QString, heading);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = programEnvironment(home.path(), QString());
        environment.insert(QStringLiteral("LC_ALL"), locale);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAMSA_PROGRAM), {QStringLiteral("--help")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(heading));
        const auto columns = [](const QString& line) {
            int width = 0;
            for (const QChar c : line) {
                const char16_t u = c.unicode();
                const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                                  (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                                  (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                                  (u >= 0xFFE0 && u <= 0xFFE6);
                width += wide ? 2 : 1;
            }
            return width;
        };
        for (const QString& line : lines.mid(1))
            QVERIFY2(columns(line) <= 80,
                     qPrintable(QStringLiteral("%1 columns: ").arg(columns(line)) + line));
        // Every option and argument is still there, its text whole.
        for (const char* part : {"--check", "--format <FORMAT>", "--severity <SEVERITY>",
                                 "--device <DEVICE>", "--query <WORD>", "--lsp", "WORD", "PROGRAM"})
            QVERIFY2(lines.join(QLatin1Char('\n')).contains(QLatin1String(part)), part);
    }

    void refusesWhatItDoesNotKnow_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("complaint");

        QTest::newRow("unknown long option")
            << QStringList{QStringLiteral("--bogus")} << QStringLiteral("Unknown option 'bogus'");
        QTest::newRow("unknown short option")
            << QStringList{QStringLiteral("-x")} << QStringLiteral("Unknown option 'x'");
        // One word is looked up; a second is refused.
        QTest::newRow("two words")
            << QStringList{QStringLiteral("DIM"), QStringLiteral("ROBOBASIC_COMMAND.rsd")}
            << QStringLiteral("Unexpected argument 'ROBOBASIC_COMMAND.rsd'");
        QTest::newRow("a word and a query")
            << QStringList{QStringLiteral("--query"), QStringLiteral("DIM"), QStringLiteral("MOVE")}
            << QStringLiteral("Unexpected argument 'MOVE'");
        QTest::newRow("malformed link")
            << QStringList{QStringLiteral("tamsareferences:%ZZ")}
            << QStringLiteral("The link 'tamsareferences:%ZZ' has a '%'");
        QTest::newRow("link that is not UTF-8")
            << QStringList{QStringLiteral("tamsareferences:%FF")}
            << QStringLiteral("The link 'tamsareferences:%FF' does not decode as UTF-8");
        QTest::newRow("empty link") << QStringList{QStringLiteral("tamsareferences:")}
                                    << QStringLiteral("The link 'tamsareferences:' names no word");
        // The home folder holds the folder tmp: neither a program nor a word.
        QTest::newRow("a folder") << QStringList{QStringLiteral("tmp")}
                                  << QStringLiteral("'tmp' is a folder, not a program");
        QTest::newRow("a folder as a path")
            << QStringList{QStringLiteral("./tmp")} << QStringLiteral("'./tmp' is a folder");
        QTest::newRow("a program that is not there")
            << QStringList{QStringLiteral("walk.bas")}
            << QStringLiteral("There is no program file 'walk.bas'.");
    }

    void refusesWhatItDoesNotKnow() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, complaint);
        QTemporaryDir home;
        QVERIFY(home.isValid());

        QFETCH_GLOBAL(QString, platform);

        const Run run = runProgram(home.path(), arguments, platform);

        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(QStringLiteral("tamsareferences: ") + complaint),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("--help")));
        // Refused before the database is provisioned.
        QVERIFY(!QDir(home.filePath(QStringLiteral("Documents"))).exists());
    }

    // Every option is decided before a display is needed: the refusals come
    // the same with a display platform and without any.
    void initTestCase_data() {
        QTest::addColumn<QString>("platform");
        QTest::newRow("offscreen") << QStringLiteral("offscreen");
        QTest::newRow("no display") << QString();
    }

    // Without a display and without a running program there is nothing to
    // show on: said plainly, status 1, not Qt's abort.
    void saysItNeedsADisplay() {
        QFETCH_GLOBAL(QString, platform);
        if (!platform.isEmpty())
            QSKIP("needs no platform");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("DIM")}}) {
            const Run run = runProgram(home.path(), arguments);
            QCOMPARE(run.exitStatus, QProcess::NormalExit);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(QStringLiteral("cannot start without a display")),
                     qPrintable(run.err));
            QVERIFY(!QDir(home.filePath(QStringLiteral("Documents"))).exists());
        }
    }

    // One program per user: a killed program's socket is taken over by the
    // next start, and a start after that hands its word over, needing no
    // display, and ends with 0 while the first goes on.
    void takesOverAKilledInstancesSocket() {
        QFETCH_GLOBAL(QString, platform);
        if (platform.isEmpty())
            QSKIP("the program runs offscreen");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment offscreen = programEnvironment(home.path(), platform);

        QProcess crashed;
        crashed.setProcessEnvironment(offscreen);
        crashed.setWorkingDirectory(home.path());
        crashed.start(QStringLiteral(TAMSA_PROGRAM), {});
        QVERIFY(crashed.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!socketFile(home.path()).isEmpty(), 30000);
        const QString socket = socketFile(home.path());
        QTRY_VERIFY_WITH_TIMEOUT(answers(socket), 30000);
        crashed.kill();
        QVERIFY(crashed.waitForFinished());
        // The socket is left behind, and nobody answers on it.
        QVERIFY(QFileInfo::exists(socket));
        QVERIFY(!answers(socket));

        QProcess running;
        running.setProcessEnvironment(offscreen);
        running.setWorkingDirectory(home.path());
        running.start(QStringLiteral(TAMSA_PROGRAM), {QStringLiteral("DIM")});
        QVERIFY(running.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(answers(socket), 30000);
        QCOMPARE(running.state(), QProcess::Running);

        // Handed over without any display of its own: a word, nothing, and
        // a program file named relative to the later start's folder.
        QFile program(QDir(home.path()).filePath(QStringLiteral("walk.bas")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("MOTOR G6A\r\nMOVE G6A, 100, 76, 145, 93, 100, 100\r\nWAIT\r\n");
        program.close();
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("tamsareferences:%27%24DEVICE")}, QStringList{},
              QStringList{QStringLiteral("walk.bas")}}) {
            const Run second = runProgram(home.path(), arguments);
            QCOMPARE(second.exitStatus, QProcess::NormalExit);
            QCOMPARE(second.exitCode, 0);
            QCOMPARE(second.err, QString());
        }
        QCOMPARE(running.state(), QProcess::Running);

        running.terminate();
        if (!running.waitForFinished(10000)) {
            running.kill();
            running.waitForFinished();
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
