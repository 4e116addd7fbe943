// The one running program per user against what others hand it: a listener
// or a caller of another user, a folder that is not the user's own,
// connections that send nothing or too many at once, words with control
// characters, two starts at the same instant, and an end by a signal.
#include "singleinstance.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

int connectTo(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray request(const QString& word) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x54524c31) << word;
    return bytes;
}

// Whether the server closed the connection (a read sees its end).
bool closedByServer(int fd) {
    char byte = 0;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    // Closed with what was sent still unread, the end is a reset.
    return got == 0 || (got < 0 && errno == ECONNRESET);
}

// A folder that another user may write into, as the shared temporary
// folder is.
std::unique_ptr<QTemporaryDir> sharedFolder() {
    auto dir = std::make_unique<QTemporaryDir>();
    ::chmod(QFile::encodeName(dir->path()).constData(), 01777);
    return dir;
}

struct Helper {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    bool start(const QStringList& arguments, const QProcessEnvironment& environment = {}) {
        if (!environment.isEmpty())
            process->setProcessEnvironment(environment);
        process->start(QStringLiteral(TAMSA_TESTHELPER), arguments);
        return process->waitForStarted();
    }
    QString line(int timeoutMs = 10000) {
        while (!process->canReadLine()) {
            if (!process->waitForReadyRead(timeoutMs))
                return {};
        }
        return QString::fromUtf8(process->readLine()).trimmed();
    }
};

} // namespace

namespace {

// A home with the shipped template and a runtime folder of the user's
// own, for the program started as a process of its own, offscreen.
bool programEnvironment(const testsupport::TempHome& home, const QTemporaryDir& runtime,
                        QProcessEnvironment& environment) {
    if (!QFile::copy(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"),
                     home.templateFile()) ||
        !QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner))
        return false;
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return true;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    // The socket lives in a folder only the user can write: the runtime
    // folder when it is the user's own and closed to others, else a folder
    // of the user's own in the temporary folder; one found there that is
    // somebody else's, a link or open to others is not used at all.
    void theSocketIsInAFolderOfTheUsersOwn_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("own");
        QTest::addColumn<QString>("expected");
        QTest::newRow("runtime folder, 0700") << "0700"
                                              << ""
                                              << "runtime";
        QTest::newRow("runtime folder open to others, own folder made") << "0755"
                                                                        << ""
                                                                        << "own";
        QTest::newRow("no runtime folder, own folder made") << ""
                                                            << ""
                                                            << "own";
        QTest::newRow("own folder there already") << ""
                                                  << "0700"
                                                  << "own";
        QTest::newRow("own folder open to others") << ""
                                                   << "0777"
                                                   << "none";
        QTest::newRow("own folder is a link") << ""
                                              << "link"
                                              << "none";
        QTest::newRow("own folder is another user's") << ""
                                                      << "other"
                                                      << "none";
    }
    void theSocketIsInAFolderOfTheUsersOwn() {
        QFETCH(QString, runtime);
        QFETCH(QString, own);
        QFETCH(QString, expected);
        if (own == u"other" && ::getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir base;
        const QString runtimeFolder = base.filePath(QStringLiteral("run"));
        const QString temp = base.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temp));
        const QString ownFolder =
            temp + QStringLiteral("/tamsareferences-%1").arg(qulonglong(::getuid()));
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.toUtf8());
        if (runtime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            QVERIFY(QDir().mkpath(runtimeFolder));
            ::chmod(QFile::encodeName(runtimeFolder).constData(), runtime.toUInt(nullptr, 8));
            qputenv("XDG_RUNTIME_DIR", runtimeFolder.toUtf8());
        }
        if (own == u"link") {
            QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("elsewhere"))));
            QVERIFY(QFile::link(base.filePath(QStringLiteral("elsewhere")), ownFolder));
        } else if (!own.isEmpty()) {
            QVERIFY(QDir().mkpath(ownFolder));
            ::chmod(QFile::encodeName(ownFolder).constData(),
                    own == u"other" ? 0700 : own.toUInt(nullptr, 8));
            if (own == u"other")
                QCOMPARE(::chown(QFile::encodeName(ownFolder).constData(), kOtherUser, kOtherUser),
                         0);
        }
        const QString name = SingleInstance::socketName();
        qputenv("TMPDIR", oldTemp);
        if (oldRuntime.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", oldRuntime);

        if (expected == u"none") {
            QCOMPARE(name, QString());
            // Then no start claims an instance: each runs on its own.
            QVERIFY(!SingleInstance::Claim::take(name));
            return;
        }
        const QString folder = expected == u"runtime" ? runtimeFolder : ownFolder;
        QCOMPARE(QFileInfo(name).path(), folder);
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_mode & 077, 0u);
        QCOMPARE(status.st_uid, ::getuid());
    }

    // A listener of another user at the name is told nothing, not even the
    // word, and the start goes on as the first instance.
    void aListenerOfAnotherUserIsToldNothing() {
        if (::getuid() != 0)
            QSKIP("running as another user needs root");
        const auto dir = sharedFolder();
        const QString path = dir->filePath(QStringLiteral("instance"));
        Helper other;
        QVERIFY(other.start({QStringLiteral("listen-as-user"), QString::number(kOtherUser), path}));
        QCOMPARE(other.line(), QStringLiteral("listening"));

        QVERIFY(!SingleInstance::handOver(
            {QStringLiteral("MOVE"), {QStringLiteral("/home/victim/secret-plan.bas")}}, path,
            2000));
        QCOMPARE(other.line(), QStringLiteral("received 0"));
        QVERIFY(other.process->waitForFinished());

        SingleInstance::Server server;
        QVERIFY(server.listen(path));
    }

    // A caller of another user (the socket file opened to others) is closed
    // without an answer; nothing is shown.
    void aCallerOfAnotherUserIsRefused() {
        if (::getuid() != 0)
            QSKIP("running as another user needs root");
        const auto dir = sharedFolder();
        const QString path = dir->filePath(QStringLiteral("instance"));
        SingleInstance::Server server;
        QVERIFY(server.listen(path));
        ::chmod(QFile::encodeName(path).constData(), 0777);
        QSignalSpy requested(&server, &SingleInstance::Server::requested);
        Helper other;
        QVERIFY(other.start({QStringLiteral("send-as-user"), QString::number(kOtherUser), path}));
        // Waited for with the event loop running: the server answers in it.
        QTRY_VERIFY_WITH_TIMEOUT(other.process->state() == QProcess::NotRunning, 10000);
        QCOMPARE(QString::fromUtf8(other.process->readAllStandardOutput()).trimmed(),
                 QStringLiteral("answer none"));
        QTest::qWait(100);
        QCOMPARE(requested.size(), 0);
    }

    // Peers of the same user are known as such.
    void peersOfTheSameUserAreKnown() {
        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QVERIFY(SingleInstance::peerIsThisUser(pair[0]));
        ::close(pair[0]);
        ::close(pair[1]);
        QVERIFY(!SingleInstance::peerIsThisUser(-1));
    }

    // A connection that has not sent a whole request in time is closed;
    // connections beyond the cap are closed at once; the server still
    // serves afterwards.
    void idleAndExcessConnectionsAreClosed_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("half a request") << request(QStringLiteral("MOVE")).left(6);
    }
    void idleAndExcessConnectionsAreClosed() {
        QFETCH(QByteArray, sent);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance::Server server;
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &SingleInstance::Server::requested);
        QList<int> connections;
        for (int i = 0; i < SingleInstance::kMaxConnections + 4; ++i) {
            const int fd = connectTo(path);
            QVERIFY(fd >= 0);
            if (!sent.isEmpty())
                QCOMPARE(::write(fd, sent.constData(), size_t(sent.size())), ssize_t(sent.size()));
            connections << fd;
        }
        QTRY_COMPARE(server.connectionCount(), SingleInstance::kMaxConnections);
        QTRY_VERIFY(closedByServer(connections.last()));
        QVERIFY(!closedByServer(connections.first()));
        QTRY_COMPARE_WITH_TIMEOUT(server.connectionCount(), 0,
                                  SingleInstance::kRequestTimeoutMs + 3000);
        for (const int fd : std::as_const(connections)) {
            QVERIFY(closedByServer(fd));
            ::close(fd);
        }
        QCOMPARE(requested.size(), 0);

        bool handed = false;
        QThread* thread = QThread::create(
            [&] { handed = SingleInstance::handOver(QStringLiteral("MOVE"), path, 5000); });
        thread->start();
        QTRY_COMPARE(requested.size(), 1);
        thread->wait();
        delete thread;
        QVERIFY(handed);
    }

    // When no descriptor is left to accept a connection with, the server
    // is closed; it listens again as soon as it can, and later starts are
    // served.
    void keepsServingAfterAnAcceptFailure() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance::Server server;
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &SingleInstance::Server::requested);
        // A caller made now, told to connect once descriptors have run out.
        QProcess caller;
        caller.start(QStringLiteral("sh"),
                     {QStringLiteral("-c"), QStringLiteral("read go; exec \"$0\" \"$@\""),
                      QStringLiteral(TAMSA_TESTHELPER), QStringLiteral("send-as-user"),
                      QString::number(::getuid()), path});
        QVERIFY(caller.waitForStarted());
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit low = old;
        low.rlim_cur = rlim_t(lowest);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        caller.write("go\n");
        caller.waitForBytesWritten();
        QTest::qWait(500);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
        QTRY_VERIFY_WITH_TIMEOUT(caller.state() == QProcess::NotRunning, 10000);
        QCOMPARE(caller.readAll(), QByteArray("answer none\n"));
        // Listening again within a second, as a later start, which tries
        // for a few seconds, finds it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path), 3000);
        bool handed = false;
        QThread* thread = QThread::create(
            [&] { handed = SingleInstance::handOver(QStringLiteral("MOVE"), path, 5000); });
        thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(!requested.isEmpty(), 10000);
        thread->wait();
        delete thread;
        QVERIFY(handed);
    }

    // A word with a control character is refused, by the sender and by the
    // server, as on the command line.
    void wordsWithControlCharactersAreRefused_data() {
        QTest::addColumn<QString>("word");
        QTest::newRow("NUL and newline")
            << QStringLiteral("MO") + QChar(0) + QStringLiteral("VE\nrm -rf");
        QTest::newRow("escape") << QStringLiteral("\x1b[31mMOVE");
        QTest::newRow("C1 control") << QStringLiteral("MOVE") + QChar(0x9B);
        QTest::newRow("DEL") << QStringLiteral("MOVE\x7f");
    }
    void wordsWithControlCharactersAreRefused() {
        QFETCH(QString, word);
        QVERIFY(!SingleInstance::acceptable({word, {}}));
        QVERIFY(SingleInstance::acceptable({QStringLiteral("'$DEVICE"), {}}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instance"));
        SingleInstance::Server server;
        QVERIFY(server.listen(path));
        QSignalSpy requested(&server, &SingleInstance::Server::requested);
        QVERIFY(!SingleInstance::handOver(word, path, 500));
        const int fd = connectTo(path);
        const QByteArray bytes = request(word);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        QTRY_VERIFY(closedByServer(fd));
        ::close(fd);
        QCOMPARE(requested.size(), 0);
    }

    // Two first starts at the same instant on a fresh home: both end with
    // the one database, no error and no partial file.
    void twoStartsAtOnceMakeOneDatabase() {
        for (int trial = 0; trial < 5; ++trial) {
            testsupport::TempHome home;
            QVERIFY(QFile::copy(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"),
                                home.templateFile()));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), home.path());
            Helper first;
            Helper second;
            QVERIFY(first.start({QStringLiteral("initialize"), home.resources()}, environment));
            QVERIFY(second.start({QStringLiteral("initialize"), home.resources()}, environment));
            QVERIFY(first.process->waitForFinished(60000));
            QVERIFY(second.process->waitForFinished(60000));
            const QString firstSaid = QString::fromUtf8(first.process->readAllStandardOutput());
            const QString secondSaid = QString::fromUtf8(second.process->readAllStandardOutput());
            QCOMPARE(firstSaid, QStringLiteral("initialized\n"));
            QCOMPARE(secondSaid, QStringLiteral("initialized\n"));
            const QFileInfo database(home.databaseFile());
            QCOMPARE(database.dir().entryList(QDir::Files | QDir::Hidden),
                     QStringList{database.fileName()});
            QCOMPARE(testsupport::readAll(home.databaseFile()),
                     testsupport::readAll(home.templateFile()));
        }
    }

    // Two starts of the program at the same instant: one window; the later
    // start hands over and ends. SIGTERM or SIGINT then ends the running one
    // as closing its window does, leaving no socket behind.
    void twoProgramStartsAndAnEndBySignal_data() {
        QTest::addColumn<int>("endSignal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void twoProgramStartsAndAnEndBySignal() {
        QFETCH(int, endSignal);
        testsupport::TempHome home;
        QTemporaryDir runtime;
        QProcessEnvironment environment;
        QVERIFY(programEnvironment(home, runtime, environment));
        // The resources beside the program, as the build lays them out.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(home.path().toUtf8(), QCryptographicHash::Sha256)
                .toHex()
                .left(12));
        const QString socket = runtime.filePath(QStringLiteral("tamsareferences-") + hash);

        QProcess first;
        QProcess second;
        for (QProcess* start : {&first, &second}) {
            start->setProcessEnvironment(environment);
            start->start(QStringLiteral(TAMSA_PROGRAM), {QStringLiteral("MOVE")});
        }
        QVERIFY(first.waitForStarted());
        QVERIFY(second.waitForStarted());
        // One of them hands over and ends; the other runs on.
        QTRY_VERIFY_WITH_TIMEOUT(
            first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning, 20000);
        QProcess& ended = first.state() == QProcess::NotRunning ? first : second;
        QProcess& running = &ended == &first ? second : first;
        QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended.exitCode(), 0);
        QTest::qWait(500);
        QCOMPARE(running.state(), QProcess::Running);
        QVERIFY(QFileInfo::exists(socket));
        // Once its window is up (the welcome window has gone), the signal.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.databaseFile()), 20000);
        QTest::qWait(1000);
        ::kill(pid_t(running.processId()), endSignal);
        QVERIFY(running.waitForFinished(20000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(socket));
    }

    // A program started with SIGINT ignored (a background job of a script)
    // keeps it ignored; SIGTERM still ends it as a person would.
    void anIgnoredInterruptStaysIgnored() {
        testsupport::TempHome home;
        QTemporaryDir runtime;
        QProcessEnvironment environment;
        QVERIFY(programEnvironment(home, runtime, environment));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setChildProcessModifier([] { ::signal(SIGINT, SIG_IGN); });
        program.start(QStringLiteral(TAMSA_PROGRAM), {QStringLiteral("MOVE")});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.databaseFile()), 20000);
        QTest::qWait(1000);
        ::kill(pid_t(program.processId()), SIGINT);
        QTest::qWait(1000);
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
