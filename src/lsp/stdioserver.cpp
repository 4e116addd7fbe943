#include "stdioserver.h"

#include "languageserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace lsp {

int runOverStdio(const QVector<reference::ReferenceEntry>& entries, int family) {
    // Standard output carries the protocol alone: written here and nowhere
    // else, whole messages at a time.
    const auto write = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    const auto log = [](const QString& line) {
        std::fprintf(stderr, "tamsareferences --lsp: %s\n", line.toLocal8Bit().constData());
    };
    LanguageServer server(entries, write, log);
    server.setFamily(family);
    int status = 1;
    // Standard input is read as it becomes readable, on this thread, where
    // the checks run too when typing pauses.
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &server, [&] {
        char buffer[65536];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (got <= 0) {
            // The client is gone without exit.
            notifier.setEnabled(false);
            status = server.endpoint().isShutDown() ? 0 : 1;
            QCoreApplication::exit(status);
            return;
        }
        server.feed(QByteArrayView(buffer, got));
        if (const std::optional<int> exit = server.endpoint().exitStatus()) {
            notifier.setEnabled(false);
            status = *exit;
            QCoreApplication::exit(status);
        }
    });
    QCoreApplication::exec();
    return status;
}

} // namespace lsp
