#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace SingleInstance {

namespace {

// What a request starts with, so that whatever else connects to the socket
// is not taken for one.
constexpr quint32 kMagic = 0x54524c31;             // "TRL1": a word
constexpr quint32 kMagicWithPrograms = 0x54524c32; // "TRL2": a word and program files
// The answer once the request is taken.
constexpr char kTaken = 'k';
// A request is one word, never a document.
constexpr qint64 kMaxRequestBytes =
    16 + 2 * (kMaxWordLength + qint64(kMaxPrograms) * (kMaxPathLength + 2));

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return true;
    }
    return false;
}

// A folder the user owns, that is not a link and that nobody else may
// enter: the user's runtime folder, or one of the user's own made in the
// temporary folder. Nothing, when the one found there is somebody else's.
QString userFolder() {
    const uid_t uid = ::getuid();
    const auto fit = [uid](const QByteArray& path) {
        struct stat status {};
        return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
               status.st_uid == uid && (status.st_mode & 077) == 0;
    };
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && fit(runtime))
        return QFile::decodeName(runtime);
    const QByteArray own = QFile::encodeName(
        QDir::tempPath() + QStringLiteral("/tamsareferences-") + QString::number(qulonglong(uid)));
    // Made if missing; one that is there already is checked like any other.
    ::mkdir(own.constData(), 0700);
    return fit(own) ? QFile::decodeName(own) : QString();
}

// A bare name lies in the temporary folder, as QLocalServer places it.
QString fullPath(const QString& name) {
    return name.contains(QLatin1Char('/')) ? name : QDir::temp().filePath(name);
}

} // namespace

bool acceptable(const Request& request) {
    if (request.word.size() > kMaxWordLength || request.programs.size() > kMaxPrograms ||
        hasControlCharacter(request.word))
        return false;
    for (const QString& path : request.programs) {
        if (path.size() > kMaxPathLength || !QDir::isAbsolutePath(path))
            return false;
    }
    return true;
}

bool peerIsThisUser(int socketDescriptor) {
#if defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           size == sizeof credentials && credentials.uid == ::getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(socketDescriptor, &uid, &gid) == 0 && uid == ::getuid();
#endif
}

std::unique_ptr<Claim> Claim::take(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    const QByteArray lock = QFile::encodeName(fullPath(name) + QStringLiteral(".lock"));
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid() ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<Claim>(new Claim(name, fd));
}

Claim::~Claim() {
    // The lock file stays: removing it could let a later start lock a file
    // that another start has just opened.
    ::close(m_fd);
}

QString socketName() {
    // Named for the user and for the home folder whose database the program
    // serves; the folder goes in as a short hash, keeping the name short
    // enough for a socket path.
    const QByteArray home =
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    const QString folder = userFolder();
    if (folder.isEmpty())
        return {};
    const QString name =
        QDir(folder).filePath(QStringLiteral("tamsareferences-%1").arg(QString::fromLatin1(home)));
    // A socket's path has room for about a hundred bytes.
    return QFile::encodeName(name).size() < 100 ? name : QString();
}

bool handOver(const Request& request, const QString& name, int timeoutMs) {
    if (!acceptable(request))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Whatever listens as another user is told nothing, not even the word.
    if (!peerIsThisUser(int(socket.socketDescriptor()))) {
        socket.abort();
        return false;
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        // A request without programs keeps the first form, which every
        // running version understands.
        if (request.programs.isEmpty())
            out << kMagic << request.word;
        else
            out << kMagicWithPrograms << request.word << request.programs; // count, then each
    }
    socket.write(bytes);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kTaken;
}

Server::Server(QObject* parent)
    : QObject(parent), m_server(new QLocalServer(this)), m_watch(new QTimer(this)) {
    // Only the user's own processes may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &Server::accept);
    // Should accepting fail (no descriptors left), the server closes; it is
    // opened again, so that later starts still find this one.
    m_watch->setInterval(1000);
    connect(m_watch, &QTimer::timeout, this, &Server::keepListening);
}

Server::~Server() {
    // The socket goes before the claim: a start that claims the instance
    // next must not see its own socket removed by this one.
    m_server->close();
}

bool Server::listen(const QString& name) {
    return listen(Claim::take(name));
}

bool Server::listen(std::unique_ptr<Claim> claim) {
    if (!claim)
        return false;
    // The claim is ours: what is at the name is the socket of an instance
    // that ended without removing it.
    QLocalServer::removeServer(claim->name());
    if (!m_server->listen(claim->name()))
        return false;
    m_claim = std::move(claim);
    m_watch->start();
    return true;
}

void Server::keepListening() {
    if (!m_claim || m_server->isListening())
        return;
    QLocalServer::removeServer(m_claim->name());
    m_server->listen(m_claim->name());
}

QString Server::fullServerName() const {
    return m_server->fullServerName();
}

void Server::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMaxConnections || !peerIsThisUser(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void Server::serve(QLocalSocket* socket) {
    ++m_connections;
    connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A whole request comes at once; a connection that sends nothing, or
    // part of one, is not kept waiting for more.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    const QPointer<QLocalSocket> guarded(socket);
    connect(socket, &QLocalSocket::readyRead, this, [this, guarded] {
        if (!guarded)
            return;
        if (guarded->bytesAvailable() > kMaxRequestBytes) {
            guarded->abort();
            return;
        }
        QDataStream in(guarded.data());
        in.setVersion(QDataStream::Qt_6_0);
        in.startTransaction();
        quint32 magic = 0;
        Request request;
        in >> magic >> request.word;
        bool refused =
            in.status() == QDataStream::Ok && magic != kMagic && magic != kMagicWithPrograms;
        if (magic == kMagicWithPrograms) {
            // The count is read and checked before anything is made for
            // it: a count from the peer never sizes an allocation.
            quint32 count = 0;
            in >> count;
            refused = refused || (in.status() == QDataStream::Ok && count > kMaxPrograms);
            for (quint32 i = 0; !refused && i < count && in.status() == QDataStream::Ok; ++i) {
                QString path;
                in >> path;
                request.programs << path;
            }
        }
        if (refused) {
            in.abortTransaction();
            guarded->abort();
            return;
        }
        if (!in.commitTransaction())
            return; // more to come
        // Only what a start of this program sends: the same user's
        // (checked on accepting), a word and readable-sized paths to files
        // that are merely opened for reading.
        if (!acceptable(request)) {
            guarded->abort();
            return;
        }
        guarded->putChar(kTaken);
        guarded->flush();
        guarded->disconnectFromServer();
        // Shown once this handler is done: showing may ask a question,
        // whose event loop must not run inside the socket's signal.
        QMetaObject::invokeMethod(
            this, [this, request] { emit requested(request.word, request.programs); },
            Qt::QueuedConnection);
    });
}

} // namespace SingleInstance
