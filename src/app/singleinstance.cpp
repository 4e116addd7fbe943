#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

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

bool acceptable(const Request& request) {
    if (request.word.size() > kMaxWordLength || request.programs.size() > kMaxPrograms)
        return false;
    for (const QString& path : request.programs) {
        if (path.size() > kMaxPathLength || !QDir::isAbsolutePath(path))
            return false;
    }
    return true;
}

} // namespace

QString socketName() {
    // Named for the user and for the home folder whose database the program
    // serves; the folder goes in as a short hash, keeping the name short
    // enough for a socket path.
    const QByteArray home =
        QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    return QStringLiteral("tamsareferences-%1-%2")
        .arg(static_cast<qulonglong>(::getuid()))
        .arg(QString::fromLatin1(home));
}

bool handOver(const Request& request, const QString& name, int timeoutMs) {
    if (!acceptable(request))
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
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

Server::Server(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    // Only the user's own processes may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &Server::accept);
}

Server::~Server() = default;

bool Server::listen(const QString& name) {
    // Someone answers there: another instance runs. (Listening with socket
    // options would quietly replace its socket.)
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    // Nobody answers: what is there is the socket of an instance that ended
    // without removing it. Take it over.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString Server::fullServerName() const {
    return m_server->fullServerName();
}

void Server::accept() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
            // (the socket admits no other), a word and readable-sized paths
            // to files that are merely opened for reading.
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
}

} // namespace SingleInstance
