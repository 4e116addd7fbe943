#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// One program per user: the first start listens on a local socket named for
// the user (and the home folder, whose database it serves); a later start
// hands its request (a word to look up, or none) to it and ends. A socket
// left by an instance that crashed is taken over, never a reason to refuse
// to start. Needs QtCore and QtNetwork only: the handing over works without
// a display.
namespace SingleInstance {

// The socket's name for the user running the program.
QString socketName();

// What a later start asks of the running instance: a word to look up (empty
// for none) and program files to open (absolute paths: the running
// instance has a working folder of its own).
struct Request {
    QString word;
    QStringList programs;
};

// The most a request carries: longer words, more files or longer paths are
// refused whole.
inline constexpr int kMaxWordLength = 1024;
inline constexpr int kMaxPrograms = 64;
inline constexpr int kMaxPathLength = 4096;

// Hands the request to the running instance: true once it has taken it.
// False when none listens (or it did not answer in time). An empty word
// and no programs only bring the window forward.
bool handOver(const Request& request, const QString& name = socketName(), int timeoutMs = 2000);
inline bool handOver(const QString& word, const QString& name = socketName(),
                     int timeoutMs = 2000) {
    return handOver(Request{word, {}}, name, timeoutMs);
}

// The running instance's side.
class Server : public QObject {
    Q_OBJECT
public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Listens on the name, taking over a socket that nobody answers on.
    // False when another instance answers there (or the socket cannot be
    // made).
    bool listen(const QString& name = socketName());
    QString fullServerName() const;

signals:
    // A later start's request; an empty word and no programs only ask for
    // the window.
    void requested(const QString& word, const QStringList& programs);

private:
    void accept();
    QLocalServer* m_server = nullptr;
};

} // namespace SingleInstance
