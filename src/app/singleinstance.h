#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

// One program per user: the first start claims the instance (an exclusive
// lock on a file beside the socket, taken before anything else) and listens
// on a local socket named for the user and the home folder, whose database
// it serves; a later start hands its request (a word to look up, or none) to
// it and ends. Both live in a folder only the user can write: the user's
// runtime folder, or else a folder of the user's own in the temporary
// folder, checked for owner and mode before use. Each side checks that the
// other runs as the same user before anything is sent or taken. Needs QtCore
// and QtNetwork only: the handing over works without a display.
namespace SingleInstance {

// The socket's full path for the user running the program; empty when no
// folder fit for it can be had (then every start runs on its own).
QString socketName();

// What a later start asks of the running instance: a word to look up (empty
// for none) and program files to open (absolute paths: the running
// instance has a working folder of its own).
struct Request {
    QString word;
    QStringList programs;
};

// The most a request carries: longer words, more files or longer paths are
// refused whole, and so is a word holding a control character.
inline constexpr int kMaxWordLength = 1024;
inline constexpr int kMaxPrograms = 64;
inline constexpr int kMaxPathLength = 4096;
// A connection that has not sent a whole request by then is closed.
inline constexpr int kRequestTimeoutMs = 3000;
// Connections served at once; more are closed as they come.
inline constexpr int kMaxConnections = 8;

bool acceptable(const Request& request);

// The claim on the instance: held by the first start for as long as it runs.
class Claim {
public:
    // The claim for the socket `name`; nothing when another process holds
    // it (or the lock file cannot be had).
    static std::unique_ptr<Claim> take(const QString& name = socketName());
    ~Claim();
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    QString name() const { return m_name; }

private:
    Claim(QString name, int fd) : m_name(std::move(name)), m_fd(fd) {}
    QString m_name;
    int m_fd = -1;
};

// Hands the request to the running instance: true once it has taken it.
// False when none listens, when what listens runs as another user (it is
// sent nothing), or when it did not answer in time. An empty word and no
// programs only bring the window forward.
bool handOver(const Request& request, const QString& name = socketName(), int timeoutMs = 2000);
inline bool handOver(const QString& word, const QString& name = socketName(),
                     int timeoutMs = 2000) {
    return handOver(Request{word, {}}, name, timeoutMs);
}

// Whether the process at the other end of the connected local socket runs
// as this process's user.
bool peerIsThisUser(int socketDescriptor);

// The running instance's side.
class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Claims the instance and listens on the name. False when another
    // instance holds the claim (or the socket cannot be made).
    bool listen(const QString& name = socketName());
    // Listens under a claim already taken.
    bool listen(std::unique_ptr<Claim> claim);
    QString fullServerName() const;
    // The connections open now.
    int connectionCount() const { return m_connections; }

signals:
    // A later start's request; an empty word and no programs only ask for
    // the window.
    void requested(const QString& word, const QStringList& programs);

private:
    void accept();
    void serve(QLocalSocket* socket);
    void keepListening();
    QLocalServer* m_server = nullptr;
    QTimer* m_watch = nullptr;
    std::unique_ptr<Claim> m_claim;
    int m_connections = 0;
};

} // namespace SingleInstance
