// A second process for the tests that need one: another program holding a
// lock on the database file, the program's store code killed in the middle
// of its writes, and a start-up as an unprivileged user. Each command prints
// what it has done on stdout, one line at a time, flushed at once, so the
// test knows exactly which writes had returned when it kills the process.
//
//   hold-lock <database> write|exclusive   holds a write transaction until
//                                          stdin closes
//   saves <database> <count>               inserts a command and writes it
//                                          back, one after another
//   import <database> <file>               imports the file through the
//                                          reference window's Load button,
//                                          then waits until stdin closes
//   start-as-user <uid> <resources>        drops to <uid>, starts as the
//                                          program does and tries one save
//   start-on-full-disk <resources>         starts as the program does with
//                                          no room for a single byte written
//   listen-as-user <uid> <socket>          drops to <uid>, listens there and
//                                          says how many bytes the first
//                                          connection sent before it closed
//   send-as-user <uid> <socket>            drops to <uid>, sends a request
//                                          for MOVE there, says the answer
//   initialize <resources>                 runs the database module's start
//                                          (the template copied on a fresh
//                                          home) and says how it ended
//   pose <resources> page|edit <name>      starts as the program does, shows
//                                          the command of that name (edit: in
//                                          edit mode at the smallest window)
//                                          and stays until stdin closes, for
//                                          the README's pictures

#include "app.h"
#include "commandstore.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "rbdbwindow.h"
#include "resourcefolder.h"
#include "scriptedperson.h"
#include "windowcontrols.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <QDataStream>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kUsage = 2;
constexpr int kCannotDropPrivileges = 77;

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A person's log, one line per call, line breaks shown as "\n".
void sayLog(const platform::ScriptedPerson& person) {
    for (QString entry : person.log)
        say(QStringLiteral("log ") + entry.replace(QLatin1Char('\n'), QStringLiteral("\\n")));
}

// Until the test closes our stdin (or kills us).
void waitForEndOfInput() {
    while (std::fgetc(stdin) != EOF) {
    }
}

int holdLock(const char* path, const char* mode) {
    store::Database db;
    db.setDatabaseFile(QString::fromLocal8Bit(path));
    if (!db.connect())
        return 1;
    const bool exclusive = std::strcmp(mode, "exclusive") == 0;
    const QString begin =
        exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE");
    if (!db.sqlExecute(begin) ||
        !db.sqlExecute(
            QStringLiteral("INSERT INTO ROBOBASIC_COMMAND (Name) VALUES ('OTHER PROGRAM')"))) {
        say(QStringLiteral("failed %1").arg(db.errorMessage()));
        return 1;
    }
    say(QStringLiteral("locked"));
    waitForEndOfInput();
    db.rollback();
    return 0;
}

// The same writes as the command editor: an insert of a new command, then a
// write-back of its row, each through the command store and reported once it
// returned without error.
int saves(const char* path, int count) {
    store::Database db;
    db.setDatabaseFile(QString::fromLocal8Bit(path));
    if (!db.connect())
        return 1;
    store::CommandStore commands(db);
    const QString body = QStringLiteral("説明の行です。\r").repeated(200);
    for (int i = 0; i < count; ++i) {
        reference::Command command;
        command.name = QStringLiteral("SAVE%1").arg(i);
        command.mrc2000 = false;
        command.explanation = body;
        const std::optional<qint64> id = commands.insert(command);
        if (!id)
            return 1;
        say(QStringLiteral("inserted %1").arg(*id));

        command.commandId = *id;
        command.exsample = QStringLiteral("UPDATED %1").arg(*id);
        if (commands.update(command) != store::CommandStore::Outcome::Done)
            return 1;
        say(QStringLiteral("updated %1").arg(*id));
    }
    return 0;
}

int importFile(int argc, char** argv, const char* path, const char* file) {
    App app(argc, argv);
    platform::ScriptedPersonGuard person;
    RbDB::gRbDB = std::make_unique<store::Database>();
    RbDB::gRbDB->setDatabaseFile(QString::fromLocal8Bit(path));
    if (!RbDB::gRbDB->connect())
        return 1;
    RbCmdRfcWin* window = RbCmdRfcWin::instance();
    person->fileAnswers.enqueue(QString::fromLocal8Bit(file));
    say(QStringLiteral("importing"));
    PushButton1(window)->click();
    sayLog(*person);
    say(QStringLiteral("imported"));
    // Still alive, so that the test can kill it right after the import.
    waitForEndOfInput();
    return 0;
}

bool dropTo(const char* uidText) {
    const uid_t uid = uid_t(std::strtoul(uidText, nullptr, 10));
    if (getuid() != uid && (setgroups(0, nullptr) != 0 || setgid(gid_t(uid)) != 0 ||
                            setuid(uid) != 0 || getuid() != uid)) {
        say(QStringLiteral("cannot drop privileges: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

sockaddr_un socketAddress(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

// Another user's program at the instance's socket name: all it ever gets is
// counted.
int listenAsUser(const char* uidText, const char* path) {
    if (!dropTo(uidText))
        return kCannotDropPrivileges;
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(path);
    ::unlink(path);
    if (::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 4) != 0) {
        say(QStringLiteral("cannot listen: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    ::chmod(path, 0777);
    say(QStringLiteral("listening"));
    const int connection = ::accept(server, nullptr, nullptr);
    qint64 received = 0;
    char buffer[4096];
    for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
        received += n;
    say(QStringLiteral("received %1").arg(received));
    ::close(connection);
    ::close(server);
    return 0;
}

int sendAsUser(const char* uidText, const char* path) {
    if (!dropTo(uidText))
        return kCannotDropPrivileges;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = socketAddress(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        say(QStringLiteral("cannot connect: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x54524c31) << QStringLiteral("MOVE");
    }
    // Refused at once, the write may find the connection gone.
    (void)::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    char answer = 0;
    say(::read(fd, &answer, 1) == 1 ? QStringLiteral("answer %1").arg(QLatin1Char(answer))
                                    : QStringLiteral("answer none"));
    ::close(fd);
    return 0;
}

int initialize(int argc, char** argv, const char* resources) {
    App app(argc, argv);
    platform::setResourceFolderOverride(QString::fromLocal8Bit(resources));
    platform::ScriptedPersonGuard person;
    say(RbDB::Initialize() ? QStringLiteral("initialized") : QStringLiteral("failed"));
    sayLog(*person);
    return 0;
}

int startAsUser(int argc, char** argv, const char* uidText, const char* resources) {
    const uid_t uid = uid_t(std::strtoul(uidText, nullptr, 10));
    if (getuid() != uid && (setgroups(0, nullptr) != 0 || setgid(gid_t(uid)) != 0 ||
                            setuid(uid) != 0 || getuid() != uid)) {
        say(QStringLiteral("cannot drop privileges: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return kCannotDropPrivileges;
    }
    App app(argc, argv);
    platform::setResourceFolderOverride(QString::fromLocal8Bit(resources));
    platform::ScriptedPersonGuard person;
    if (!RbDB::OpenRbDBWindow()) {
        say(QStringLiteral("no window"));
        sayLog(*person);
        return 0;
    }
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    say(QStringLiteral("window %1").arg(window && window->isVisible() ? "shown" : "missing"));
    NewCmd(window)->click();
    NameEF(window)->setText(QStringLiteral("TYPED BY THE USER"));
    SaveCmd(window)->click();
    say(QStringLiteral("name field %1").arg(NameEF(window)->text()));
    say(QStringLiteral("save button %1")
            .arg(SaveCmd(window)->isEnabled() ? "enabled" : "disabled"));
    sayLog(*person);
    return 0;
}

// A file size limit of zero stands in for a full disk: every write that
// would make a file longer fails with EFBIG (SIGXFSZ ignored, so the write
// returns the error instead of ending the process), while creating an empty
// file still works.
int startOnFullDisk(int argc, char** argv, const char* resources) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        say(QStringLiteral("cannot limit file sizes: %1")
                .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    App app(argc, argv);
    platform::setResourceFolderOverride(QString::fromLocal8Bit(resources));
    platform::ScriptedPersonGuard person;
    const bool opened = RbDB::OpenRbDBWindow();
    say(opened ? QStringLiteral("window shown") : QStringLiteral("no window"));
    sayLog(*person);
    return 0;
}

int pose(int argc, char** argv, const char* resources, const std::string& mode, const char* name) {
    App app(argc, argv);
    platform::setResourceFolderOverride(QString::fromLocal8Bit(resources));
    platform::ScriptedPersonGuard person;
    if (!RbDB::OpenRbDBWindow()) {
        say(QStringLiteral("no window"));
        return 1;
    }
    RbCmdRfcWin* window = RbCmdRfcWin::existing();
    window->move(0, 0);
    CommandSearchFor(window)->setText(QString::fromUtf8(name));
    window->selectRow(0);
    if (mode == "edit") {
        window->resizeContent(QSize(1, 1));
        EditCmd(window)->click();
    }
    QTimer::singleShot(1000, [] { say(QStringLiteral("posed")); });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "hold-lock" && argc == 4)
        return holdLock(argv[2], argv[3]);
    if (command == "saves" && argc == 4)
        return saves(argv[2], std::atoi(argv[3]));
    if (command == "import" && argc == 4)
        return importFile(argc, argv, argv[2], argv[3]);
    if (command == "start-as-user" && argc == 4)
        return startAsUser(argc, argv, argv[2], argv[3]);
    if (command == "start-on-full-disk" && argc == 3)
        return startOnFullDisk(argc, argv, argv[2]);
    if (command == "listen-as-user" && argc == 4)
        return listenAsUser(argv[2], argv[3]);
    if (command == "send-as-user" && argc == 4)
        return sendAsUser(argv[2], argv[3]);
    if (command == "initialize" && argc == 3)
        return initialize(argc, argv, argv[2]);
    if (command == "pose" && argc == 5)
        return pose(argc, argv, argv[2], argv[3], argv[4]);
    std::fprintf(stderr,
                 "usage: %s hold-lock|saves|import|start-as-user|start-on-full-disk|listen-as-user|"
                 "send-as-user|initialize|pose ...\n",
                 argv[0]);
    return kUsage;
}
